// Withdrawals: the row, the accumulated cash, the linked expense and its cancellation.
#include "cash/Retiros.h"

#include "PdfPrueba.h"
#include "VentasPrueba.h"
#include "report/SalidaFalsa.h"
#include "shell/Instalacion.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform::db;

namespace {

// Checks cash withdrawals against a real database: the withdrawal row, the cashier's accumulated
// cash, the linked finance movement, cancellation and the printed receipt. Tests seed the
// accumulated cash through the fixture, call TRetiros, then read the tables back with SQL, so they
// verify what was stored as well as what was returned. Settings on the shared ctx (exchange rate,
// current user, whether an expense is written, printing) steer TRetiros and have to be set before
// the call they affect.
class Retiros : public prueba::VentasPrueba {
protected:
    // The base SetUp goes first because ctx and the tables are used right after it. The rate 17.5
    // turns 100 dollars into 1750 pesos, and category 4 is the reason that the withdrawals below
    // pass.
    void SetUp() override {
        VentasPrueba::SetUp();
        ctx->ConfTipoCambio = 17.5;
        insertar(
            QStringLiteral("Tbl_App_CategoriasFinanzas"),
            {{QStringLiteral("Id"), 4}, {QStringLiteral("Categoria"), QStringLiteral("Gastos de caja")}});
    }
    // Inserts a row and never updates one, so a test that needs a second starting amount for the
    // same user has to delete the old row first.
    void acumulado(int usuario, double cantidad) {
        insertar(QStringLiteral("Tbl_Tmp_EfectivoAcumulado"),
                 {{QStringLiteral("Usuario"), usuario}, {QStringLiteral("CantidadAcumulada"), cantidad}});
    }
    QVariant acumuladoDe(int usuario) {
        return valor(
            QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = :u"),
            {{QStringLiteral("u"), usuario}});
    }
};

// The three withdrawals share one accumulated amount, so an error in one carries on to the next:
// 100 - 1750 = -1650, then -1900.5, then -1980.5.
TEST_P(Retiros, PesosYDolaresConYSinEgreso) {
    struct Caso {
        double cantidad;
        bool dolares;
        const char* egresos;
        double pesos;
        bool conMovimiento;
    };
    // Amount, dollars or not, the setting, the expected pesos, and whether an expense is expected.
    // Only the first is converted, 100 x 17.5 = 1750; the last has the setting at "0" and must
    // leave no movement.
    const Caso casos[] = {
        {100, true, "1", 1750, true}, {250.5, false, "1", 250.5, true}, {80, false, "0", 80, false}};
    acumulado(1, 100);
    double esperado = 100;
    for (const Caso& c : casos) {
        ctx->ConfRetirosAEgresos = QString::fromLatin1(c.egresos);
        const int id = TRetiros(*ctx).RegistrarRetiro({c.cantidad, c.dolares, QStringLiteral("Luis"), 4});
        esperado -= c.pesos;
        const auto r = filas(QStringLiteral("SELECT Cantidad, Responsable, Motivo, Usuario, Corte FROM "
                                            "Tbl_App_KardexRetiros WHERE Id = :id"),
                             {{QStringLiteral("id"), id}});
        // Fatal on purpose: r[0] below would be out of range if the withdrawal had not been
        // stored.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_DOUBLE_EQ(r[0].value(0).toDouble(), c.pesos);
        EXPECT_EQ(r[0].value(3).toInt(), 1) << "under the logged-in user, whoever takes it";
        EXPECT_FALSE(r[0].value(4).toBool());
        const auto m = filas(QStringLiteral("SELECT Cantidad, Tipo, Categoria, Titulo, Descripcion FROM "
                                            "Tbl_App_MovimientosFinanzas WHERE Retiro = :id"),
                             {{QStringLiteral("id"), id}});
        ASSERT_EQ(m.size(), c.conMovimiento ? 1u : 0u);
        if (c.conMovimiento) {
            // The movement carries the amount with its sign reversed: a withdrawal of 1750 is
            // stored as -1750 in the finances and as 1750 in its own row.
            EXPECT_DOUBLE_EQ(m[0].value(0).toDouble(), -c.pesos);
            EXPECT_EQ(m[0].value(1).toInt(), 1);
            EXPECT_EQ(m[0].value(2).toInt(), 4);
            EXPECT_EQ(m[0].value(4).toString(),
                      QStringLiteral("Retiro de Efectivo en Caja - Responsable: Luis"));
        }
        EXPECT_DOUBLE_EQ(acumuladoDe(1).toDouble(), esperado) << "may go below zero";
    }
}

// With no accumulated row for the user, the withdrawal still goes through, but it must not create
// one, which would start at a negative amount.
TEST_P(Retiros, SinAcumuladoNoCreaFila) {
    TRetiros(*ctx).RegistrarRetiro({50, false, QStringLiteral("Ana"), 4});
    EXPECT_FALSE(acumuladoDe(1).isValid());
}

// Two withdrawals with the same responsible person and reason make sure that the cancellation
// finds its expense by the withdrawal's Id and not by matching text.
TEST_P(Retiros, CancelarBorraSuEgresoYDevuelveElEfectivo) {
    ctx->ConfRetirosAEgresos = QStringLiteral("1");
    acumulado(1, 500);
    acumulado(2, 40);
    TRetiros retiros(*ctx);
    const int primero = retiros.RegistrarRetiro({100, false, QStringLiteral("Ana"), 4});
    const int segundo = retiros.RegistrarRetiro({30, false, QStringLiteral("Ana"), 4});
    // Cancelled by another cashier: the money goes back to the one who took it out.
    ctx->ConfUsuario = 2;
    ASSERT_TRUE(retiros.CancelarRetiro(primero));
    // 500 - 100 - 30 = 370, and the cancelled 100 comes back: 470. User 2, who cancels, keeps the
    // 40 seeded above.
    EXPECT_DOUBLE_EQ(acumuladoDe(1).toDouble(), 470);
    EXPECT_DOUBLE_EQ(acumuladoDe(2).toDouble(), 40);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Retiro FROM Tbl_App_MovimientosFinanzas")), segundo);
    EXPECT_FALSE(retiros.CancelarRetiro(primero)) << "already gone";
}

// Amounts are compared with EXPECT_EQ, not EXPECT_DOUBLE_EQ: in plain doubles 0.3 - 0.1 gives
// 0.19999999999999998, which the tolerant check would accept as 0.2. The stored value has to be
// the exact double nearest to the cents.
TEST_P(Retiros, ElAcumuladoQuedaEnCentavosSinResiduoBinario) {
    // Each row: the cashier's accumulated cash, the withdrawals taken one by one, what is left,
    // and what is back once the first of them is cancelled.
    struct Caso {
        double acumulado;
        std::vector<double> retiros;
        double queda, alCancelar;
    };
    const Caso casos[] = {
        {0.3, {0.1, 0.2}, 0, 0.1},
        {1.1, {0.7, 0.4}, 0, 0.7},
        {0.3, {0.1}, 0.2, 0.3},
        {100.1, {0.7, 0.4, 99}, 0, 0.7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acumulado);
        // The cases run in the same database, so the previous row for user 1 has to go before the
        // next starting amount is inserted.
        sql(QStringLiteral("DELETE FROM Tbl_Tmp_EfectivoAcumulado"));
        acumulado(1, c.acumulado);
        TRetiros retiros(*ctx);
        std::vector<int> ids;
        for (double r : c.retiros)
            ids.push_back(retiros.RegistrarRetiro({r, false, QStringLiteral("Ana"), 4}));
        EXPECT_EQ(acumuladoDe(1).toDouble(), c.queda);
        ASSERT_TRUE(retiros.CancelarRetiro(ids.front()));
        EXPECT_EQ(acumuladoDe(1).toDouble(), c.alCancelar);
    }
}

// Dropping the table makes the expense fail inside RegistrarRetiro. The DbError must reach the
// caller, with no withdrawal row left and the 500 untouched, so the writes stand or fall together.
TEST_P(Retiros, UnaFallaNoDejaNadaAMedias) {
    ctx->ConfRetirosAEgresos = QStringLiteral("1");
    acumulado(1, 500);
    // The expense cannot be written: the withdrawal and the accumulated cash stay as they were.
    sql(QStringLiteral("DROP TABLE Tbl_App_MovimientosFinanzas"));
    EXPECT_THROW(TRetiros(*ctx).RegistrarRetiro({100, false, QStringLiteral("Ana"), 4}), DbError);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRetiros")), 0);
    EXPECT_DOUBLE_EQ(acumuladoDe(1).toDouble(), 500);
}

// A server restart (or a closed file) just before each step: the withdrawal and its cancellation
// are written once on a new session.
TEST_P(Retiros, RegistrarYCancelarSobrevivenUnaSesionPerdida) {
    ctx->ConfRetirosAEgresos = QStringLiteral("1");
    acumulado(1, 500);
    TRetiros retiros(*ctx);
    // Lives outside the steps because the first lambda fills it and the second cancels that same
    // withdrawal; the steps therefore depend on their order.
    int id = 0;
    const QString estado = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Tbl_App_KardexRetiros), (SELECT COUNT(*) FROM "
        "Tbl_App_MovimientosFinanzas), (SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE "
        "Usuario = 1)");
    struct Paso {
        const char* nombre;
        std::function<void()> hacer;
        QList<double> esperado;
    };
    // Expected values are withdrawals, movements and accumulated cash. A retry that wrote twice
    // would show as 2 rows or as 300 instead of 400.
    const Paso pasos[] = {
        {"retiro",
         [&] {
             id = retiros.RegistrarRetiro({100, false, QStringLiteral("Ana"), 4});
         },
         {1, 1, 400}},
        {"cancelación", [&] { EXPECT_TRUE(retiros.CancelarRetiro(id)); }, {0, 0, 500}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // The session is lost before each step, not once for the test, so the cancellation has to
        // recover by itself too.
        prueba::perderSesion(ctx->cnn);
        EXPECT_NO_THROW(p.hacer());
        const auto r = filas(estado);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(
            (QList<double>{r[0].value(0).toDouble(), r[0].value(1).toDouble(), r[0].value(2).toDouble()}),
            p.esperado);
    }
}

// Zero copies must print nothing even with printing turned on; two copies give two print jobs with
// one prompt between them. The $1,750.00 in the text is the 100 dollars at 17.5, so the receipt
// shows pesos.
TEST_P(Retiros, ComprobanteEnPdf) {
    InstalarPlantillasDeFabrica(ctx->RutaSistema);
    sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Abarrotes La Esperanza' WHERE Id = 2"));
    const int id = TRetiros(*ctx).RegistrarRetiro({100, true, QStringLiteral("Luis Pérez"), 4});
    prueba::SalidaFalsa salida;
    ctx->ConfHImpRetiro = 1;
    ctx->ConfCImpRetiro = 0;
    TRetiros(*ctx).ImprimirRetiro(id);
    EXPECT_TRUE(salida.impresiones.empty()) << "no copies, nothing printed";
    ctx->ConfCImpRetiro = 2;
    ctx->ConfImpRetiro = 1;
    ctx->ConfNImpRetiro = QStringLiteral("Ticket80");
    TRetiros(*ctx).ImprimirRetiro(id);
    ASSERT_EQ(salida.impresiones.size(), 2u);
    EXPECT_EQ(salida.impresiones[0].impresora, QStringLiteral("Ticket80"));
    EXPECT_EQ(dialogos.messages().count(QStringLiteral("Imprimir la siguiente copia")), 1);
    const QString texto =
        prueba::TextoPdf(salida.impresiones[0].reporte, instalacion->raiz() + QStringLiteral("/r.pdf"));
    for (const char* parte : {"Abarrotes La Esperanza", "Retiro de Efectivo", "Motivo: Gastos de caja",
                              "Cantidad: $1,750.00", "Responsable: Luis Pérez"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << " en: " << texto.toStdString();
}

// The reasons offered are the finance categories, by name, each keeping its Id.
TEST_P(Retiros, LosMotivosSonLasCategoriasPorNombre) {
    // Added after category 4 and with a higher Id, so order of insertion or of Id would put it
    // last; only ordering by name puts it first.
    insertar(QStringLiteral("Tbl_App_CategoriasFinanzas"),
             {{QStringLiteral("Id"), 9}, {QStringLiteral("Categoria"), QStringLiteral("Agua")}});
    const TListaIds motivos = TRetiros(*ctx).Motivos();
    QStringList nombres;
    for (const TElementoId& m : motivos)
        nombres << m.Nombre;
    EXPECT_LT(nombres.indexOf(QStringLiteral("Agua")), nombres.indexOf(QStringLiteral("Gastos de caja")));
    const auto agua = std::find_if(motivos.cbegin(), motivos.cend(),
                                   [](const TElementoId& m) { return m.Nombre == QLatin1String("Agua"); });
    // Also backs the order check above: indexOf gives -1 for a missing name, which would count as
    // coming before the other.
    ASSERT_NE(agua, motivos.cend());
    EXPECT_EQ(agua->Id, 9);
}

// GoogleTest runs a TEST_P only for the parameters its suite is instantiated with; tests added to
// this fixture need no line of their own here.
QUVO_MOTORES(Retiros);

} // namespace
