// The snapshot of payables and receivables the program takes as it closes.
#include "finance/SaldosAlCerrar.h"
#include "finance/RegistrarFinanzas.h"

#include "platform/core/Clock.h"
#include "shell/Contexto.h"
#include "shell/FrmPrincipal.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/Principal.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Has no milliseconds, since the expected rows are built with Qt::ISODate, which writes whole
// seconds.
const QDateTime kCierre(QDate(2025, 6, 10), QTime(21, 30));

// The history's rows as "Fecha|SaldoXPagar|SaldoXCobrar".
QStringList historial(Connection& cnn) {
    // Rows come in the order they were written. The sums pass through double, so 120.50 and 120.5
    // give the same text on both engines.
    QStringList r;
    for (const QVariantList& f : rowValues(
             cnn, QStringLiteral("SELECT Fecha, SaldoXPagar, SaldoXCobrar FROM Tbl_Hist_CuentasXPagarXCobrar "
                                 "ORDER BY Id")))
        r << f.value(0).toDateTime().toString(Qt::ISODate) + u'|' + QString::number(f.value(1).toDouble()) +
                 u'|' + QString::number(f.value(2).toDouble());
    return r;
}

// One id runs through both tables, and it restarts at 1 on each call, so a second call needs the
// tables emptied first. The balance equals the amount: nothing has been paid yet.
void deudas(Connection& cnn, const QList<double>& porPagar, const QList<double>& porCobrar) {
    int id = 0;
    for (double saldo : porPagar)
        prueba::insertar(cnn, QStringLiteral("TblCtrl_CuentasxPagar"),
                         {{QStringLiteral("Id"), ++id},
                          {QStringLiteral("Cantidad"), saldo},
                          {QStringLiteral("Saldo"), saldo}});
    for (double saldo : porCobrar)
        prueba::insertar(cnn, QStringLiteral("Tbl_App_Credito"),
                         {{QStringLiteral("Id"), ++id},
                          {QStringLiteral("Cantidad"), saldo},
                          {QStringLiteral("Saldo"), saldo}});
}

class SaldosAlCerrar : public prueba::PruebaBase {};

// Both sums go into a single row, even with no debts at all, where 0 is expected and not NULL. The
// third case adds 30.25 and 0.75 to 31.
TEST_P(SaldosAlCerrar, OneRowWithBothTotalsAndZeroForNone) {
    const struct {
        QList<double> porPagar, porCobrar;
        const char* fila;
    } casos[] = {
        {{}, {}, "|0|0"},
        {{100.5, 20}, {}, "|120.5|0"},
        {{}, {30.25, 0.75}, "|0|31"},
        {{10}, {5}, "|10|5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        // The cases share one database. Old debts would add to the sums and clash with the ids
        // that deudas reuses, and an old history row would break the comparison with a list of
        // one.
        sql(QStringLiteral("DELETE FROM TblCtrl_CuentasxPagar"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Credito"));
        sql(QStringLiteral("DELETE FROM Tbl_Hist_CuentasXPagarXCobrar"));
        deudas(ctx->cnn, c.porPagar, c.porCobrar);
        GuardarSaldos(ctx->cnn, kCierre);
        EXPECT_EQ(historial(ctx->cnn),
                  QStringList{kCierre.toString(Qt::ISODate) + QString::fromLatin1(c.fila)});
    }
}

TEST_P(SaldosAlCerrar, AClosedDatabaseGetsNoSnapshotAndNoError) {
    platform::Clock::set(kCierre);
    // This first call, with the database open, proves that a row is written under these same
    // conditions. The second, after the close, must add nothing to it.
    GuardarSaldosAlCerrar(*ctx);
    ctx->cnn.close();
    EXPECT_NO_THROW(GuardarSaldosAlCerrar(*ctx));
    platform::Clock::set({});
    // Opened again just to look: the one row is still the first call's.
    ctx->cnn.open(ctx->destinoBase(QStringLiteral("QUVO_Tendalo.db")));
    EXPECT_EQ(historial(ctx->cnn), QStringList{kCierre.toString(Qt::ISODate) + QStringLiteral("|0|0")});
}

QUVO_MOTORES(SaldosAlCerrar);

// Starts the main window with finance registered, so the closing test goes through the real hookup
// and never calls the snapshot itself.
class CierreConFinanzas : public prueba::PrincipalPrueba {
protected:
    CierreConFinanzas() : PrincipalPrueba(RegistrarFinanzas) {}
};

// Finance hands its snapshot to the main window: closing the program takes it, once, at the
// clock's time.
TEST_P(CierreConFinanzas, ClosingTheProgramTakesTheSnapshot) {
    deudas(p->cnn, {250}, {40, 60});
    platform::Clock::set(kCierre);
    p->show();
    // The close happens while the clock stands at kCierre because the row takes its date from
    // there. The receivables of 40 and 60 must arrive as 100.
    const bool cerrada = p->close();
    platform::Clock::set({});
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(historial(p->cnn), QStringList{kCierre.toString(Qt::ISODate) + QStringLiteral("|250|100")});
}

QUVO_MOTORES(CierreConFinanzas);

} // namespace
