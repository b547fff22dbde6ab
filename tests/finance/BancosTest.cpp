// Bank accounts: balances and their history through a month of movements, edits and deletions,
// and the edit that fails half-way.
#include "finance/Bancos.h"

#include "platform/core/Clock.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::db;

namespace {

// Start of the run and time the clock is frozen at. Snapshots are later looked up by their exact
// stamp, so the steps derive their dates from this value.
const QDateTime kInicio(QDate(2025, 5, 1), QTime(9, 0));

// Each test starts with two accounts: 1, written straight into the table with 50, and b, created
// through TBancos with nothing in it. The different starting balances make a mix-up between the
// accounts show.
class Bancos : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        platform::Clock::set(kInicio);
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_CuentasBancos"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Banco"), QStringLiteral("Banorte")},
                          {QStringLiteral("Cuenta"), QStringLiteral("0123")},
                          {QStringLiteral("Saldo"), 50}});
        // Account 1 was inserted by hand and never moved the counter, so the counter is put past
        // it; otherwise the account created next could collide with Id 1.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 2 WHERE Id = 12"));
        // The second account comes from the catalogue, with no balance given.
        b = TBancos::GuardarCuenta(*ctx, {{QStringLiteral("id"), 0},
                                          {QStringLiteral("banco"), QStringLiteral("Santander")},
                                          {QStringLiteral("cuenta"), QStringLiteral("9988")}});
    }
    void TearDown() override {
        // The clock is set through a static call and outlives the fixture, so the frozen time has
        // to be cleared here or it would carry over into later tests.
        platform::Clock::set({});
        PruebaBase::TearDown();
    }
    // Reads the stored balance anew on every call. A NULL balance would also come out as 0.
    double saldo(qint64 cuenta) {
        return valor(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = :id"),
                     {{QStringLiteral("id"), cuenta}})
            .toDouble();
    }
    // "cuenta=saldo" of every snapshot row stamped `fecha`.
    QStringList historial(const QDateTime& fecha) {
        QStringList r;
        // Fecha is matched exactly, so a snapshot is found just when it was stamped with this very
        // time. A second snapshot at the same time would lengthen the list and fail the
        // comparison.
        for (const QSqlRecord& f : rows(
                 ctx->cnn,
                 QStringLiteral("SELECT Cuenta, Saldo FROM Tbl_Hist_Bancos WHERE Fecha = :f ORDER BY Cuenta"),
                 {{QStringLiteral("f"), fecha}}))
            r << QStringLiteral("%1=%2").arg(f.value(0).toInt()).arg(f.value(1).toDouble());
        return r;
    }
    QStringList lista(const QString& consulta) {
        QStringList r;
        for (const QSqlRecord& f : rows(ctx->cnn, consulta))
            r << text(f.value(0));
        // The queries passed in carry no ORDER BY, so the rows are sorted here to make two
        // readings comparable.
        r.sort();
        return r;
    }
    // Id of the second account, known once SetUp has run. It comes from the counter, so tests use
    // this instead of a literal.
    qint64 b = 0;
};

TEST_P(Bancos, NewAccountStartsAtZeroWithTheNextCounter) {
    EXPECT_EQ(
        b, valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 12")).toLongLong() -
               1);
    // Checked apart from the amount because saldo() turns NULL into 0 and would hide a missing
    // balance.
    EXPECT_FALSE(isNull(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = :id"),
                              {{QStringLiteral("id"), b}})));
    EXPECT_EQ(saldo(b), 0);
}

TEST_P(Bancos, AMonthOfMovementsKeepsBalancesAndOneSnapshotPerChange) {
    enum Accion { Nuevo, Cambiar, Borrar };
    struct Paso {
        Accion accion;
        int movimiento; // the step whose movement is changed or deleted
        // Account and direction the movement has after the step; deletions ignore both.
        bool enB;
        bool deposito;
        double cantidad;
        // Balances expected once the step is done, for both accounts even when just one of them
        // moves.
        double saldoA, saldoB;
        double guardado; // the stored signed amount (changes and new ones)
    };
    // A starts at 50 and B at 0. Step 1 takes back the 100 and applies -30: 150 - 100 - 30 = 20.
    // Step 3 gives A its 30 back, 20 + 30 = 50, and charges B, 500.13 - 30 = 470.13. At the end
    // -0.01 and 1234.56 remain, adding up to 1234.55, the same as (49.99 - 50) + 1234.56.
    const Paso pasos[] = {
        {Nuevo, -1, false, true, 100, 150, 0, 100},           // 0: deposit 100 on A
        {Cambiar, 0, false, false, 30, 20, 0, -30},           // 1: it becomes a withdrawal of 30
        {Nuevo, -1, true, true, 500.125, 20, 500.13, 500.13}, // stored, and added, to the centavo
        {Cambiar, 0, true, false, 30, 50, 470.13, -30},       // 3: the withdrawal moves from A to B
        {Nuevo, -1, false, false, 0.01, 49.99, 470.13, -0.01},
        {Borrar, 0, false, false, 0, 49.99, 500.13, 0}, // 5: deleting the withdrawal gives 30 back to B
        {Borrar, 2, false, false, 0, 49.99, 0, 0},
        {Nuevo, -1, true, true, 1234.56, 49.99, 1234.56, 1234.56},
    };
    // Indexed by step, not by movement, which is how Paso::movimiento refers back.
    std::vector<qint64> ids;
    for (size_t i = 0; i < std::size(pasos); ++i) {
        const Paso& p = pasos[i];
        SCOPED_TRACE(i);
        // Three days between steps give each its own stamp, so historial(ahora) sees the snapshot
        // of this step alone.
        const QDateTime ahora = kInicio.addDays(static_cast<int>(i) * 3);
        platform::Clock::set(ahora);
        qint64 id = 0;
        if (p.accion == Borrar) {
            TBancos::BorrarMovimiento(*ctx, ids[p.movimiento]);
        } else {
            TMovimientoBanco m;
            // Id 0 saves a new movement; any other Id edits that one.
            m.Id = p.accion == Cambiar ? ids[p.movimiento] : 0;
            m.Cuenta = p.enB ? static_cast<int>(b) : 1;
            m.Deposito = p.deposito;
            m.Cantidad = p.cantidad;
            m.Concepto = QStringLiteral("Paso %1").arg(i);
            m.Fecha = ahora;
            id = TBancos::GuardarMovimiento(*ctx, m);
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Bancos WHERE Id = :id"),
                                   {{QStringLiteral("id"), id}})
                                 .toDouble(),
                             p.guardado);
            EXPECT_EQ(valor(QStringLiteral("SELECT Tipo FROM Tbl_App_Bancos WHERE Id = :id"),
                            {{QStringLiteral("id"), id}})
                          .toInt(),
                      p.deposito ? 2 : 1);
        }
        // Every step pushes one entry to keep indexes aligned: a change repeats the Id of its
        // movement and a deletion leaves a 0 that no later step refers to.
        ids.push_back(p.accion == Cambiar ? ids[p.movimiento] : id);
        EXPECT_DOUBLE_EQ(saldo(1), p.saldoA);
        EXPECT_DOUBLE_EQ(saldo(b), p.saldoB);
        // The snapshot holds both accounts, including the one the step did not touch.
        EXPECT_EQ(historial(ahora), (QStringList{QStringLiteral("1=%1").arg(p.saldoA),
                                                 QStringLiteral("%1=%2").arg(b).arg(p.saldoB)}));
    }
    // What is left in the table adds up to what the accounts gained since the start.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_Bancos")).toDouble(),
                     (saldo(1) - 50) + saldo(b));
}

TEST_P(Bancos, RefusedOrFailedEditsLeaveEverythingAsItWas) {
    TMovimientoBanco m{0, 1, true, 100, QStringLiteral("Depósito"), kInicio};
    m.Id = TBancos::GuardarMovimiento(*ctx, m);
    // Balances, movements and number of snapshots as text, so one comparison covers all that an
    // edit could alter.
    const auto antes = [&] {
        return lista(QStringLiteral("SELECT Id || ':' || Saldo FROM Tbl_App_CuentasBancos")) +
               lista(QStringLiteral("SELECT Cuenta || ':' || Cantidad || ':' || Tipo FROM Tbl_App_Bancos")) +
               lista(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Bancos"));
    };
    const QStringList estado = antes();

    struct Caso {
        const char* nombre;
        int cuenta;
        double cantidad;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{"sin cuenta", 0, 10, "Elige la cuenta del movimiento, gracias"},
          Caso{"cuenta borrada", 77, 10, "Elige la cuenta del movimiento, gracias"},
          Caso{"sin cantidad", 1, 0, "Escribe la cantidad del movimiento, gracias"},
          Caso{"negativa", static_cast<int>(b), -5, "Escribe la cantidad del movimiento, gracias"}}) {
        SCOPED_TRACE(c.nombre);
        // Each case edits the stored movement instead of adding one, so a refusal that came after
        // taking the old 100 back would show in the balances.
        TMovimientoBanco cambio = m;
        cambio.Cuenta = c.cuenta;
        cambio.Cantidad = c.cantidad;
        try {
            TBancos::GuardarMovimiento(*ctx, cambio);
            // Reached only when nothing was thrown; without it an accepted edit could pass
            // unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.texto));
        }
        EXPECT_EQ(antes(), estado);
    }

    // The snapshot fails after the old amount was taken back and the new one applied.
    sql(QStringLiteral("DROP TABLE Tbl_Hist_Bancos"));
    // Account, direction and amount change together, so any half left applied shows: A would drop
    // to 50 or B to -40. Both must stay at 150 and 0.
    TMovimientoBanco cambio = m;
    cambio.Cuenta = static_cast<int>(b);
    cambio.Deposito = false;
    cambio.Cantidad = 40;
    EXPECT_ANY_THROW(TBancos::GuardarMovimiento(*ctx, cambio));
    EXPECT_ANY_THROW(TBancos::BorrarMovimiento(*ctx, m.Id));
    EXPECT_DOUBLE_EQ(saldo(1), 150);
    EXPECT_DOUBLE_EQ(saldo(b), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Bancos WHERE Id = :id"),
                    {{QStringLiteral("id"), m.Id}})
                  .toDouble(),
              100);
}

TEST_P(Bancos, DepositsOfAReceiptOrASaleAreTakenBackByTheirKey) {
    // The last two arguments are the receipt and the sale: this deposit belongs to sale 5, the
    // next one to receipt 9.
    DepositarEnBanco(ctx->cnn, 1, 200, QStringLiteral("Pago Nota No. 5 Cliente: Ana"), kInicio, {}, 5);
    DepositarEnBanco(ctx->cnn, static_cast<int>(b), 80, QStringLiteral("Recibo"), kInicio, 9);
    DepositarEnBanco(ctx->cnn, 1, 10, QStringLiteral("Pago Nota No. 6 Cliente: Ana"), kInicio, {}, 6);
    EXPECT_DOUBLE_EQ(saldo(1), 260);
    EXPECT_EQ(RevertirDepositosVenta(ctx->cnn, 5, kInicio.addDays(1)), 1);
    // A second reversal finds nothing, returns 0 and must not subtract the 200 again: 260 - 200
    // stays at 60.
    EXPECT_EQ(RevertirDepositosVenta(ctx->cnn, 5, kInicio.addDays(1)), 0);
    EXPECT_DOUBLE_EQ(saldo(1), 60);
    EXPECT_EQ(RevertirDepositosRecibo(ctx->cnn, 9, kInicio.addDays(2)), 1);
    EXPECT_DOUBLE_EQ(saldo(b), 0);
    EXPECT_EQ(lista(QStringLiteral("SELECT Concepto FROM Tbl_App_Bancos")),
              QStringList{QStringLiteral("Pago Nota No. 6 Cliente: Ana")});
    // The clock never left kInicio, so the stamp comes from the date passed in. B still shows 80
    // because its receipt is reversed a day later.
    EXPECT_EQ(historial(kInicio.addDays(1)),
              (QStringList{QStringLiteral("1=60"), QStringLiteral("%1=80").arg(b)}));
}

TEST_P(Bancos, FilterBindsWhatIsTypedAndSortsByTheClickedColumn) {
    const auto mov = [&](int cuenta, bool deposito, double cantidad, const QString& concepto,
                         const QDateTime& f) {
        TBancos::GuardarMovimiento(*ctx, {0, cuenta, deposito, cantidad, concepto, f});
    };
    // The times sit on the edges of the day: its first second, its last, and the midnight that
    // already belongs to the next.
    mov(1, true, 100, QStringLiteral("Venta 50% O'Brien"), QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
    mov(1, false, 30, QStringLiteral("Luz"), QDateTime(QDate(2025, 5, 1), QTime(23, 59, 59)));
    mov(static_cast<int>(b), true, 1000, QStringLiteral("Venta 500"),
        QDateTime(QDate(2025, 5, 2), QTime(0, 0)));

    struct Caso {
        const char* nombre;
        TFiltroBancos filtro;
        QStringList conceptos; // by amount
    };
    TFiltroBancos dia;
    dia.Del = dia.Al = QDate(2025, 5, 1);
    TFiltroBancos porcentaje;
    // Taken as a wildcard, the % would let "Venta 500" through as well.
    porcentaje.Concepto = QStringLiteral("50%");
    TFiltroBancos comilla;
    // Typed in lower case to match "O'Brien", so the search must ignore case besides coping with
    // the quote.
    comilla.Concepto = QStringLiteral("o'brien");
    TFiltroBancos soloDe;
    // A lower limit without an upper one filters nothing: the 30 and the 100 are expected too.
    soloDe.De = 500;
    TFiltroBancos rango;
    // Both ends are included, and the withdrawal stored as -30 counts by its size, so it falls
    // within 30 to 100.
    rango.De = 30;
    rango.A = 100;
    TFiltroBancos retiros;
    retiros.Tipo = 1;
    TFiltroBancos cuentaB;
    cuentaB.Cuenta = static_cast<int>(b);
    for (const Caso& c : {Caso{"todo", {}, {"Luz", "Venta 50% O'Brien", "Venta 500"}},
                          Caso{"un día entero", dia, {"Luz", "Venta 50% O'Brien"}},
                          Caso{"% literal", porcentaje, {"Venta 50% O'Brien"}},
                          Caso{"comilla", comilla, {"Venta 50% O'Brien"}},
                          Caso{"solo De", soloDe, {"Luz", "Venta 50% O'Brien", "Venta 500"}},
                          Caso{"De y A", rango, {"Luz", "Venta 50% O'Brien"}},
                          Caso{"retiros", retiros, {"Luz"}}, Caso{"cuenta", cuentaB, {"Venta 500"}}}) {
        SCOPED_TRACE(c.nombre);
        QStringList r;
        for (const QSqlRecord& f :
             rows(ctx->cnn, TBancos::Consulta(c.filtro) + TBancos::Orden(QStringLiteral("cantidad"), false),
                  TBancos::Parametros(c.filtro)))
            r << text(f.value(QStringLiteral("Concepto")));
        EXPECT_EQ(r, c.conceptos);
    }
    const auto primero = [&](const QString& columna, bool desc) {
        // Takes the concept by position, so it depends on the column order of Consulta.
        return text(rows(ctx->cnn, TBancos::Consulta({}) + TBancos::Orden(columna, desc)).first().value(4));
    };
    EXPECT_EQ(primero(QStringLiteral("Cuenta"), true), QStringLiteral("Venta 500"));
    EXPECT_EQ(primero(QStringLiteral("fecha"), false), QStringLiteral("Venta 50% O'Brien"));
    // Both sales begin with "Venta 50"; the next character decides, and 0 sorts after %.
    EXPECT_EQ(primero(QStringLiteral("concepto"), true), QStringLiteral("Venta 500"));
}

QUVO_MOTORES(Bancos);

} // namespace
