// The small settings: checked whole before anything is written, then copied into the context.
#include "admin/ConfPequenas.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// These tests save each small setting through ConfPequenas and then read the tables back with conf
// or valor, next to the copy kept in the context. A good value is stored or seeded before most of
// the bad ones, so an unchanged row shows that a refusal wrote nothing. Refusals come back in
// three ways, depending on the method: false, a message where success is an empty string, or a
// thrown DbError. The bodies are parameterised and run for the engines that QUVO_MOTORES supplies
// at the end.
class ConfPequenasPrueba : public prueba::PruebaBase {
protected:
    // The value is compared as text, so a number reads back as "12" whatever type the column has.
    QString conf(int id) {
        return valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toString();
    }
};

TEST_P(ConfPequenasPrueba, AWalletBoxThatIsNoWholeNumberWritesNothing) {
    // 13 differs from the 12 about to be typed, so a context changed before the whole form was
    // checked would show.
    ctx->MonLonCod = 13;
    // The date is not among the four boxes; the save takes it from the context and stores it in
    // row 89.
    ctx->MonFecha = QStringLiteral("2026-01-01");
    // Row 86 belongs to the second box, the one that is about to hold "x".
    const QString antes = conf(86);
    // The first box is good and only the second is bad. A save that wrote box by box would already
    // have put 12 in the context before it met the "x".
    EXPECT_FALSE(ConfPequenas::GuardarMonedero(
        *ctx, {QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("77")}));
    EXPECT_EQ(ctx->MonLonCod, 13);
    EXPECT_EQ(conf(86), antes);

    // A value with a quote is stored as typed, never spliced into the statement.
    ASSERT_TRUE(ConfPequenas::GuardarMonedero(
        *ctx, {QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("7'7")}));
    EXPECT_EQ(ctx->MonLonCod, 12);
    EXPECT_EQ(ctx->MonIde, QStringLiteral("7'7"));
    // Rows 85 to 88 take the boxes in their typed order and row 89 the context's date, so a
    // shifted id shows up as a value in the wrong place.
    EXPECT_EQ((QStringList{conf(85), conf(86), conf(87), conf(88), conf(89)}),
              (QStringList{QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("7'7"), QStringLiteral("2026-01-01")}));

    // The switch is separate from the boxes: it writes row 84 and the context at once, without
    // another save of the form.
    ConfPequenas::ActivarMonedero(*ctx, false);
    EXPECT_EQ(conf(84), QStringLiteral("0"));
    EXPECT_EQ(ctx->MonAct, 0);
}

// The rate every dollar amount is multiplied by: more than zero and at most TipoCambioMaximo, through
// the one check. A rate of -5, 0, "NaN", "inf" or 1e300 would ring a $10 dollar product up at -$50, at
// $0.00 or at no number at all.
TEST_P(ConfPequenasPrueba, ABadExchangeRateWritesNothing) {
    // An empty string means saved. 17.25 is the value that has to survive the bad rates below.
    ASSERT_EQ(ConfPequenas::GuardarTipoCambio(*ctx, QStringLiteral("17.25")), QString());
    const QString caja = QStringLiteral("La cantidad de \"Tipo de Cambio\" ");
    // Each text fails for its own reason and must get its own message. 1000.01 is one hundredth
    // over the limit, and 17.12345 is in range but has five decimals. 1e300 is answered as not
    // valid and not as too large, so the kind of text is judged before its size.
    const struct {
        const char* texto;
        QString mensaje;
    } malos[] = {
        {"", QStringLiteral("Por favor captura la cantidad de \"Tipo de Cambio\", gracias!")},
        {"abc", caja + QStringLiteral("no es válida, por favor corrígela, gracias!")},
        {"17,2,5", caja + QStringLiteral("no es válida, por favor corrígela, gracias!")},
        {"-5", caja + QStringLiteral("no puede ser negativa, gracias!")},
        {"0", caja + QStringLiteral("debe ser mayor a cero, gracias!")},
        {"NaN", caja + QStringLiteral("no es válida, por favor corrígela, gracias!")},
        {"inf", caja + QStringLiteral("no es válida, por favor corrígela, gracias!")},
        {"1e300", caja + QStringLiteral("no es válida, por favor corrígela, gracias!")},
        {"1000.01", caja + QStringLiteral("no puede pasar de 1,000.00, gracias!")},
        {"17.12345", caja + QStringLiteral("lleva a lo más 4 decimales, por favor corrígela, gracias!")},
    };
    // No good rate is saved between the cases, so a single bad text that got through would also
    // break the checks of those after it.
    for (const auto& m : malos) {
        SCOPED_TRACE(m.texto);
        EXPECT_EQ(ConfPequenas::GuardarTipoCambio(*ctx, QString::fromLatin1(m.texto)), m.mensaje);
        // The rate is held both as text and as a number in the context, and a refusal has to leave
        // the two in agreement.
        EXPECT_EQ(ConfPequenas::TipoCambio(*ctx), QStringLiteral("17.25"));
        EXPECT_DOUBLE_EQ(ctx->ConfTipoCambio, 17.25);
    }
    // The limit itself is allowed: 1000 is stored while 1000.01 was refused.
    EXPECT_EQ(ConfPequenas::GuardarTipoCambio(*ctx, QStringLiteral("1000")), QString());
    EXPECT_DOUBLE_EQ(ctx->ConfTipoCambio, 1000);
}

// Families' wallet percentages and the instalment plans' numbers go through the same check.
TEST_P(ConfPequenasPrueba, WalletPercentagesAndPlansStayInRange) {
    // The family starts at 5, a value that none of the bad texts could produce.
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, PorcentajeMonedero) VALUES (900, 'F', 5)"));
    for (const char* malo : {"-5", "100.5", "nan", "1e300", "abc"}) {
        SCOPED_TRACE(malo);
        EXPECT_FALSE(ConfPequenas::GuardarPorcentajeFamilia(*ctx, 900, QString::fromLatin1(malo)));
    }
    // One read after the loop is enough, because a bad text that had been stored would have
    // replaced the 5.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT PorcentajeMonedero FROM Tbl_App_Familias WHERE Id = 900")).toDouble(),
        5);
    // The same family accepts 12.5, so the refusals above came from the values and not from the
    // id.
    EXPECT_TRUE(ConfPequenas::GuardarPorcentajeFamilia(*ctx, 900, QStringLiteral("12.5")));
    // Every plan has a valid name and a single number, which leaves that number as the only cause
    // of the refusal. There is no id, so each one would be a new row.
    for (const auto& [campo, texto] : {std::pair{"intereses", "-1"}, std::pair{"enganche", "150"},
                                       std::pair{"meses", "-6"}, std::pair{"intereses", "inf"}}) {
        SCOPED_TRACE(campo);
        // Plans report a bad number by throwing, unlike the family percentage, which returns
        // false.
        EXPECT_THROW(
            ConfPequenas::GuardarPlazo(*ctx, {{QStringLiteral("nombre"), QStringLiteral("Plazo")},
                                              {QString::fromLatin1(campo), QString::fromLatin1(texto)}}),
            DbError);
    }
    // A count of zero shows that the number is checked before the insert and not after it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Plazos")).toInt(), 0);
}

TEST_P(ConfPequenasPrueba, WorkOrderCaptionsKeepFieldsBeyondThirteen) {
    // Campo14 is set by SQL because the record that is read and saved below does not carry it.
    sql(QStringLiteral("UPDATE Tbl_App_OrdenesDeTrabajo_Campos SET Campo14 = 'Serie'"));
    ConfPequenas::TCamposOrden c = ConfPequenas::LeerCamposOrden(*ctx);
    ASSERT_EQ(c.Campos.size(), ConfPequenas::kCamposEditables);
    // Every caption is different, so two columns swapped by the save or by the read would not
    // compare equal.
    for (int i = 0; i < c.Campos.size(); ++i)
        c.Campos[i] = QStringLiteral("Campo %1").arg(i + 1);
    // Only the number of fields to show changes between the two saves: 14 is refused and 5
    // accepted, with the same captions.
    c.CamposAMostrar = 14;
    EXPECT_FALSE(ConfPequenas::GuardarCamposOrden(*ctx, c));
    c.CamposAMostrar = 5;
    ASSERT_TRUE(ConfPequenas::GuardarCamposOrden(*ctx, c));
    const ConfPequenas::TCamposOrden leidos = ConfPequenas::LeerCamposOrden(*ctx);
    EXPECT_EQ(leidos.CamposAMostrar, 5);
    EXPECT_EQ(leidos.Campos, c.Campos);
    // A save that rewrote the whole row would have blanked this caption or replaced it.
    EXPECT_EQ(valor(QStringLiteral("SELECT Campo14 FROM Tbl_App_OrdenesDeTrabajo_Campos")).toString(),
              QStringLiteral("Serie"));
}

TEST_P(ConfPequenasPrueba, PlansRefuseNumbersThatAreNot) {
    // With no id the plan is inserted and its new id returned. The empty down payment is accepted,
    // so a box left blank is not a bad number.
    const qint64 id = ConfPequenas::GuardarPlazo(*ctx, {{QStringLiteral("nombre"), QStringLiteral("6 meses")},
                                                        {QStringLiteral("meses"), QStringLiteral("6")},
                                                        {QStringLiteral("intereses"), QStringLiteral("10.5")},
                                                        {QStringLiteral("enganche"), QString()}});
    // With an id the same call changes the stored plan, here with a word where a number belongs.
    EXPECT_THROW(ConfPequenas::GuardarPlazo(
                     *ctx, {{QStringLiteral("id"), id}, {QStringLiteral("meses"), QStringLiteral("seis")}}),
                 DbError);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Meses FROM Tbl_App_Plazos WHERE Id = :id"), {{QStringLiteral("id"), id}})
            .toInt(),
        6);
    // Id 0 asks for a new medium; the returned id is the one to delete.
    const qint64 medio = ConfPequenas::GuardarMedio(*ctx, 0, QStringLiteral("Radio"));
    ConfPequenas::BorrarMedio(*ctx, medio);
    ConfPequenas::BorrarPlazo(*ctx, id);
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Plazos")).toInt() +
                  valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Mercadotecnia")).toInt(),
              0);
}

// Interest is a surcharge on the plan's total, not a share of it: a 24-month plan at 120 % is a
// real plan. The months are a whole number the column holds, or the plan is refused by the box.
TEST_P(ConfPequenasPrueba, APlansInterestMayPassAHundredAndItsMonthsFitTheirColumn) {
    const qint64 id =
        ConfPequenas::GuardarPlazo(*ctx, {{QStringLiteral("nombre"), QStringLiteral("24 meses")},
                                          {QStringLiteral("meses"), QStringLiteral("24")},
                                          {QStringLiteral("intereses"), QStringLiteral("120")},
                                          {QStringLiteral("enganche"), QString()}});
    // The row is queried again on every call, so the checks after each refused save see the table
    // as it is then.
    const auto fila = [&] {
        return platform::db::first(
            ctx->cnn, QStringLiteral("SELECT Meses, Intereses FROM Tbl_App_Plazos WHERE Id = :id"),
            {{QStringLiteral("id"), id}});
    };
    // The result may hold no row, so this has to pass before the lines below dereference it.
    ASSERT_TRUE(fila());
    EXPECT_EQ(fila()->value(0).toLongLong(), 24);
    EXPECT_DOUBLE_EQ(fila()->value(1).toDouble(), 120);
    // 2147483648 is one more than a signed 32-bit integer holds. The interest has a far higher
    // limit than 100 and still may not be negative.
    const struct {
        const char* campo;
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"meses", "2147483648",
         "La cantidad de \"Cantidad de Meses\" no puede pasar de 2,147,483,647, gracias!"},
        {"intereses", "-1", "La cantidad de \"Intereses (%)\" no puede ser negativa, gracias!"},
        {"intereses", "10000000000",
         "La cantidad de \"Intereses (%)\" no puede pasar de 9,999,999,999.99, gracias!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            // The box under test comes last, under a key already given, and its text has to
            // replace the good one: 24 months first, then 2147483648.
            ConfPequenas::GuardarPlazo(*ctx, {{QStringLiteral("id"), id},
                                              {QStringLiteral("nombre"), QStringLiteral("24 meses")},
                                              {QStringLiteral("meses"), QStringLiteral("24")},
                                              {QStringLiteral("intereses"), QStringLiteral("120")},
                                              {QString::fromLatin1(c.campo), QString::fromLatin1(c.texto)}});
            // Getting here means that nothing was thrown. The failure is recorded without leaving
            // the loop, so the row is still checked.
            ADD_FAILURE() << "saved";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensaje));
        }
        // This is a change to an existing plan, so a refusal must keep the earlier 24 and 120.
        EXPECT_EQ(fila()->value(0).toLongLong(), 24);
        EXPECT_DOUBLE_EQ(fila()->value(1).toDouble(), 120);
    }
}

// Parameterised tests do not run until they are instantiated, so a new TEST_P above needs nothing
// more than this line.
QUVO_MOTORES(ConfPequenasPrueba);

} // namespace
