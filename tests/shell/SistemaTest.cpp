#include "shell/Sistema.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Sistema : public prueba::PruebaBase {
protected:
    TSistema& conf() { return *ctx->Configuracion; }
    qint64 cuenta(Connection& c, const QString& sql, const Params& p = {}) {
        return scalar(c, sql, p).toLongLong();
    }
};

TEST_P(Sistema, NamedSettingsLocalAndGlobalAreIndependent) {
    // On a single machine the workstation file is the main file; point cnn2 at a file of its own.
    const QString propia = instalacion->raiz() + QStringLiteral("Compartido/estacion.db");
    {
        Connection c(QStringLiteral("crear"));
        c.create(Target::sqlite(propia));
        exec(c, QStringLiteral(
                    "CREATE TABLE tbl_app_ConfiguracionV3 (Nombre VARCHAR(255), Valor VARCHAR(255))"));
        exec(c, QStringLiteral("CREATE UNIQUE INDEX ux ON tbl_app_ConfiguracionV3 (Nombre)"));
    }
    ctx->cnn2.open(Target::sqlite(propia));

    EXPECT_EQ(conf().LeerConf(QStringLiteral("EVOHost"), QVLocal), QString());
    EXPECT_EQ(cuenta(ctx->cnn2, QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfiguracionV3")), 0);

    conf().GuardarConf(QStringLiteral("EVOHost"), QStringLiteral("10.0.0.1"), QVLocal);
    conf().GuardarConf(QStringLiteral("EVOHost"), QStringLiteral("O'Hara 'x'"), QVLocal);
    conf().GuardarConf(QStringLiteral("EVOHost"), QStringLiteral("global"), QVGlobal);
    EXPECT_EQ(conf().LeerConf(QStringLiteral("EVOHost"), QVLocal), QStringLiteral("O'Hara 'x'"));
    EXPECT_EQ(conf().LeerConf(QStringLiteral("EVOHost"), QVGlobal), QStringLiteral("global"));
    EXPECT_EQ(cuenta(ctx->cnn2, QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfiguracionV3")), 1);
    EXPECT_EQ(cuenta(ctx->cnn,
                     QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfiguracionV3 WHERE Nombre = 'EVOHost'")),
              1);
    // A key is data, not SQL.
    EXPECT_EQ(conf().LeerConf(QStringLiteral("x' OR '1'='1"), QVGlobal), QString());
}

TEST_P(Sistema, GeneralGroupsWithoutRowAnswerTheirStartingValues) {
    EXPECT_EQ(conf().UltimaFechaDeInicio.Dat(1), QStringLiteral("nil"));
    EXPECT_EQ(conf().DecimalesSistema.Dat(1), QStringLiteral("2"));
    EXPECT_EQ(conf().DecimalesSistema.Dat(2), QStringLiteral("nil"));
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(conf().ConfFacturacion33.Dat(n), QString());
}

TEST_P(Sistema, GroupWriteCreatesOneRowThenEditsIt) {
    conf().ConfPagoTarjetas.SetDat(3, QStringLiteral("tres"));
    conf().ConfPagoTarjetas.SetDat(4, QStringLiteral("cuatro"));
    const auto fila = first(
        ctx->cnn, QStringLiteral("SELECT Dato3, Dato4, Dato5 FROM tbl_app_ConfiguracionV2 WHERE Id = 3"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(0).toString(), QStringLiteral("tres"));
    EXPECT_EQ(fila->value(1).toString(), QStringLiteral("cuatro"));
    EXPECT_TRUE(fila->value(2).isNull());
    EXPECT_EQ(cuenta(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfiguracionV2 WHERE Id = 3")),
              1);
    EXPECT_EQ(conf().ConfPagoTarjetas.Dat(3), QStringLiteral("tres"));
}

TEST_P(Sistema, ValuesAreCachedOnceRead) {
    conf().ConfAvisosInventarios.SetDat(4, QStringLiteral("Al inicio del día"));
    TConfigAvisos otra(ctx->cnn, 2);
    EXPECT_EQ(otra.Dat(4), QStringLiteral("Al inicio del día"));
    exec(ctx->cnn, QStringLiteral("UPDATE tbl_app_ConfAvisos SET Dato4 = 'Por cada producto' WHERE Id = 2"));
    EXPECT_EQ(otra.Dat(4), QStringLiteral("Al inicio del día"));
    // A notice group without a row reads empty texts.
    EXPECT_EQ(conf().ConfAvisosCompras.Dat(1), QString());

    TConfGeneral g(ctx->cnn, 7);
    EXPECT_EQ(g.Dat(1), QStringLiteral("nil"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO tbl_app_ConfiguracionV2 (Id, Dato1) VALUES (7, 'nuevo')"));
    EXPECT_EQ(g.Dat(1), QStringLiteral("nil"));
}

TEST_P(Sistema, NoticeRecipientsAreNeverDuplicated) {
    TConfigAvisos& g = conf().ConfAvisosInventarios;
    EXPECT_FALSE(g.RecibeAviso(0));
    g.GuardarConfUsuario(5, true);
    g.GuardarConfUsuario(5, true);
    EXPECT_TRUE(g.RecibeAviso(5));
    EXPECT_EQ(cuenta(ctx->cnn,
                     QStringLiteral(
                         "SELECT COUNT(*) FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = 2 AND Usuario = 5")),
              1);
    EXPECT_FALSE(g.Usuarios.contains(5)); // the list is as loaded at start
    TConfigAvisos nueva(ctx->cnn, 2);
    EXPECT_TRUE(nueva.Usuarios.contains(5));
    EXPECT_TRUE(nueva.RecibeAviso(5));
    g.GuardarConfUsuario(5, false);
    EXPECT_FALSE(g.RecibeAviso(5));
    EXPECT_EQ(cuenta(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ConfAvisosUsuarios")), 0);
}

QUVO_MOTORES(Sistema);

} // namespace
