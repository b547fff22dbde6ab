// The small settings: checked whole before anything is written, then copied into the context.
#include "admin/ConfPequenas.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class ConfPequenasPrueba : public prueba::PruebaBase {
protected:
    QString conf(int id) {
        return valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toString();
    }
};

TEST_P(ConfPequenasPrueba, AWalletBoxThatIsNoWholeNumberWritesNothing) {
    ctx->MonLonCod = 13;
    ctx->MonFecha = QStringLiteral("2026-01-01");
    const QString antes = conf(86);
    EXPECT_FALSE(ConfPequenas::GuardarMonedero(
        *ctx, {QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("77")}));
    EXPECT_EQ(ctx->MonLonCod, 13);
    EXPECT_EQ(conf(86), antes);

    // A value with a quote is stored as typed, never spliced into the statement.
    ASSERT_TRUE(ConfPequenas::GuardarMonedero(
        *ctx, {QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("7'7")}));
    EXPECT_EQ(ctx->MonLonCod, 12);
    EXPECT_EQ(ctx->MonIde, QStringLiteral("7'7"));
    EXPECT_EQ((QStringList{conf(85), conf(86), conf(87), conf(88), conf(89)}),
              (QStringList{QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("7'7"), QStringLiteral("2026-01-01")}));

    ConfPequenas::ActivarMonedero(*ctx, false);
    EXPECT_EQ(conf(84), QStringLiteral("0"));
    EXPECT_EQ(ctx->MonAct, 0);
}

TEST_P(ConfPequenasPrueba, ABadExchangeRateWritesNothing) {
    ASSERT_TRUE(ConfPequenas::GuardarTipoCambio(*ctx, QStringLiteral("17.25")));
    for (const char* malo : {"", "abc", "17,2,5"}) {
        EXPECT_FALSE(ConfPequenas::GuardarTipoCambio(*ctx, QString::fromLatin1(malo))) << malo;
        EXPECT_EQ(ConfPequenas::TipoCambio(*ctx), QStringLiteral("17.25"));
        EXPECT_DOUBLE_EQ(ctx->ConfTipoCambio, 17.25);
    }
}

TEST_P(ConfPequenasPrueba, WorkOrderCaptionsKeepFieldsBeyondThirteen) {
    sql(QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo_Campos SET Campo14 = 'Serie'"));
    ConfPequenas::TCamposOrden c = ConfPequenas::LeerCamposOrden(*ctx);
    ASSERT_EQ(c.Campos.size(), ConfPequenas::kCamposEditables);
    for (int i = 0; i < c.Campos.size(); ++i)
        c.Campos[i] = QStringLiteral("Campo %1").arg(i + 1);
    c.CamposAMostrar = 14;
    EXPECT_FALSE(ConfPequenas::GuardarCamposOrden(*ctx, c));
    c.CamposAMostrar = 5;
    ASSERT_TRUE(ConfPequenas::GuardarCamposOrden(*ctx, c));
    const ConfPequenas::TCamposOrden leidos = ConfPequenas::LeerCamposOrden(*ctx);
    EXPECT_EQ(leidos.CamposAMostrar, 5);
    EXPECT_EQ(leidos.Campos, c.Campos);
    EXPECT_EQ(valor(QStringLiteral("SELECT Campo14 FROM Tbl_App_OrdenesDeTrabajo_Campos")).toString(),
              QStringLiteral("Serie"));
}

TEST_P(ConfPequenasPrueba, PlansRefuseNumbersThatAreNot) {
    const qint64 id = ConfPequenas::GuardarPlazo(*ctx, {{QStringLiteral("nombre"), QStringLiteral("6 meses")},
                                                        {QStringLiteral("meses"), QStringLiteral("6")},
                                                        {QStringLiteral("intereses"), QStringLiteral("10.5")},
                                                        {QStringLiteral("enganche"), QString()}});
    EXPECT_THROW(ConfPequenas::GuardarPlazo(
                     *ctx, {{QStringLiteral("id"), id}, {QStringLiteral("meses"), QStringLiteral("seis")}}),
                 DbError);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Meses FROM Tbl_App_Plazos WHERE Id = :id"), {{QStringLiteral("id"), id}})
            .toInt(),
        6);
    const qint64 medio = ConfPequenas::GuardarMedio(*ctx, 0, QStringLiteral("Radio"));
    ConfPequenas::BorrarMedio(*ctx, medio);
    ConfPequenas::BorrarPlazo(*ctx, id);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Plazos")).toInt() +
                  valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Mercadotecnia")).toInt(),
              0);
}

QUVO_MOTORES(ConfPequenasPrueba);

} // namespace
