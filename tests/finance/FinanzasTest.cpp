// Expenses and other incomes, liabilities, assets and the cheque colours, below the windows.
#include "finance/Bancos.h"
#include "finance/Cheques.h"
#include "finance/MovimientosFinanzas.h"
#include "finance/Pasivos.h"

#include "platform/core/Clock.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/ProxyCorte.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::db;

namespace {

// Tests use this instant both as the stopped clock and as the date of what they save, so a
// snapshot or a due date can be compared to the second.
const QDateTime kAhora(QDate(2025, 6, 10), QTime(12, 0));

// Shared ground for the tests below the windows: two categories, one account holding 800 and a
// clock stopped at kAhora. The expected balances start from that 800, so changing it here breaks
// figures such as 684 (800 - 116) and 800.01 further down.
class Finanzas : public prueba::PruebaBase {
protected:
    // The base goes first because the inserts need the connection it leaves in ctx. The clock is
    // stopped before anything is saved, so what the saves date by the clock falls on kAhora.
    void SetUp() override {
        PruebaBase::SetUp();
        platform::Clock::set(kAhora);
        // Written straight into the table, past the counter that numbers new categories. A test
        // that adds a category through the program must first move that counter beyond 2, as
        // guardarTodo does.
        for (const auto& [id, nombre] : {std::pair{1, "Luz"}, std::pair{2, "Renta"}})
            prueba::insertar(
                ctx->cnn, QStringLiteral("Tbl_App_CategoriasFinanzas"),
                {{QStringLiteral("Id"), id}, {QStringLiteral("Categoria"), QString::fromUtf8(nombre)}});
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_CuentasBancos"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Banco"), QStringLiteral("Banorte")},
                          {QStringLiteral("Cuenta"), QStringLiteral("0123")},
                          {QStringLiteral("Saldo"), 800}});
    }
    // The clock is set through a static call, so a time left in place would outlive this test. It
    // is handed back before the base takes the connection down.
    void TearDown() override {
        platform::Clock::set({});
        PruebaBase::TearDown();
    }
    // Reads the first row of a query as text, column by column, so a whole row compares with one
    // list. Going through double makes 116 and 116.00 read alike whatever type the engine returns.
    // NULL or words come out as "0", so text columns are read with valor instead. Numbers keep six
    // significant digits.
    QStringList fila(const QString& consulta, const Params& p = {}) {
        QStringList r;
        // No row leaves the list empty, which differs from a row of zeros: a query that finds
        // nothing cannot pass for a balance of 0.
        if (const auto f = first(ctx->cnn, consulta, p))
            for (int i = 0; i < f->count(); ++i)
                r << QString::number(f->value(i).toDouble());
        return r;
    }
    // Amounts go in positive, for an expense too; Guardar gives them their sign from Retiro. Id
    // and CuentaBanco keep the struct's defaults, so a test that wants a change or a bank booking
    // sets them itself. The description is derived from the title: "CFE" gives "CFE del mes".
    static TMovimientoFinanzas movimiento(const QString& titulo, bool retiro, double sub, double iva,
                                          const QDateTime& fecha, int categoria = 1) {
        TMovimientoFinanzas m;
        m.Titulo = titulo;
        m.Categoria = categoria;
        m.Retiro = retiro;
        m.SubTotal = sub;
        m.IVA = iva;
        m.Total = sub + iva;
        m.Descripcion = titulo + QStringLiteral(" del mes");
        m.Fecha = fecha;
        return m;
    }
    // Three tests share this sequence of saves and differ just in how `perdida` cuts the
    // connection, so the expected figures are the same for all three.
    void guardarTodo(prueba::PerdidaDeSesion& perdida);
};

// An expense of 100 plus 16 is booked on account 1, then changed and deleted. The booking happens
// once, on the first save: 800 - 116 = 684, and the balance stays at 684 through the two later
// steps.
TEST_P(Finanzas, MovementBookedOnABankSignsEverythingAndEditsLeaveTheBankAlone) {
    TMovimientoFinanzas m = movimiento(QStringLiteral("CFE"), true, 100, 16, kAhora);
    m.CuentaBanco = 1;
    // The id is kept because the change below is recognised by it; saving with an id of its own
    // rewrites that row and adds none.
    m.Id = TMovimientosFinanzas::Guardar(*ctx, m);
    // Retiro turns the three amounts negative together, so total = subtotal + IVA still holds on
    // the stored row: -100 + -16 = -116. Tipo is 1 for an expense and 2 for an income.
    EXPECT_EQ(fila(QStringLiteral("SELECT Cantidad, SubTotal, IVA, Tipo FROM Tbl_App_MovimientosFinanzas")),
              (QStringList{"-116", "-100", "-16", "1"}));
    EXPECT_EQ(fila(QStringLiteral("SELECT Cantidad, Tipo, Cuenta FROM Tbl_App_Bancos")),
              (QStringList{"-116", "1", "1"}));
    // The bank row takes its concept from the title and the description joined by a hyphen, so
    // "CFE" and "CFE del mes" become one text.
    EXPECT_EQ(text(valor(QStringLiteral("SELECT Concepto FROM Tbl_App_Bancos"))),
              QStringLiteral("CFE-CFE del mes"));
    EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), QStringList{"684"});
    // The snapshot holds the balance after the movement, 684, not the 800 it started from. There
    // is one account here, so one row.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Bancos WHERE Saldo = 684")).toInt(), 1);

    // A change turns it into an income of 50 and moves no bank money.
    TMovimientoFinanzas cambio = movimiento(QStringLiteral("CFE"), false, 50, 0, kAhora, 2);
    cambio.Id = m.Id;
    // The account is given again on purpose. If a change booked it, the balance would move away
    // from 684, to 734 with the 50 added on top.
    cambio.CuentaBanco = 1;
    TMovimientosFinanzas::Guardar(*ctx, cambio);
    EXPECT_EQ(fila(QStringLiteral(
                  "SELECT Cantidad, SubTotal, IVA, Tipo, Categoria FROM Tbl_App_MovimientosFinanzas")),
              (QStringList{"50", "50", "0", "2", "2"}));
    EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), QStringList{"684"});
    // Deleting the movement does not undo its booking: the account keeps 684 instead of returning
    // to 800, and the bank row stays. That row has to be deleted on the bank side to give the
    // money back.
    TMovimientosFinanzas::Borrar(*ctx, m.Id);
    EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), QStringList{"684"});
    EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Bancos")), QStringList{"1"});
}

// Each refusal is checked by its exact text, which shows which check stopped it, and then by the
// tables, which must look as they did before. The cases run on one database, so a row that slipped
// in would also fail the cases after it.
TEST_P(Finanzas, RefusedMovementsWriteNothing) {
    struct Caso {
        const char* nombre;
        int categoria, cuenta;
        double subtotal, iva;
        const char* texto;
    };
    const char* const tope = "El total del movimiento no puede pasar de $9,999,999,999.99, gracias!";
    // The cap is held on subtotal plus IVA: 9,000,000,000 and 1,440,000,000 are each below it, yet
    // their sum of 10,440,000,000 is refused. An account of 0 means no bank, which is why the
    // first case can fail on its category alone, while 9 names an account that does not exist.
    for (const Caso& c :
         {Caso{"sin categoría", 0, 0, 10, 0, "Elige la categoría del movimiento, gracias"},
          Caso{"cuenta que no existe", 1, 9, 10, 0, "Elige la cuenta del movimiento, gracias"},
          Caso{"banco sin cantidad", 1, 1, 0, 0, "Escribe la cantidad del movimiento, gracias"},
          Caso{"subtotal e IVA pasan el tope", 1, 0, 9000000000, 1440000000, tope},
          Caso{"pasa el tope", 1, 1, 15000000000, 0, tope}}) {
        SCOPED_TRACE(c.nombre);
        TMovimientoFinanzas m = movimiento(QStringLiteral("X"), true, c.subtotal, c.iva, kAhora, c.categoria);
        m.CuentaBanco = c.cuenta;
        // A plain try is used because the message must be read. Reaching the line after Guardar
        // means the movement was accepted, and that is recorded as a failure without ending the
        // loop.
        try {
            TMovimientosFinanzas::Guardar(*ctx, m);
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.texto));
        }
        EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")), QStringList{"0"});
        EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Bancos")), QStringList{"0"});
        EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), QStringList{"800"});
    }
    // The bank part failing takes the movement with it.
    sql(QStringLiteral("DROP TABLE Tbl_Hist_Bancos"));
    // This movement passes the checks above, so what fails is the missing snapshot table, after
    // the save has begun. The balance must read 800, not 810, and the movement must be gone. The
    // test ends here because the table stays dropped.
    TMovimientoFinanzas m = movimiento(QStringLiteral("X"), false, 10, 0, kAhora);
    m.CuentaBanco = 1;
    // The error comes from the database, not from a check of the program, so neither its type nor
    // its wording is tied down.
    EXPECT_ANY_THROW(TMovimientosFinanzas::Guardar(*ctx, m));
    EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")), QStringList{"0"});
    EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), QStringList{"800"});
}

// Three movements, an expense of 116, one of 5000 and an income of 20, are enough for each filter
// to keep a different set or to show that it keeps them all.
TEST_P(Finanzas, FilterCases) {
    // The dates sit on the edges of one day: 00:00:00, then 86399 seconds later at 23:59:59, then
    // the next midnight. A filter from June 1 to June 1 must take the first two and leave out the
    // third.
    const QDateTime dia(QDate(2025, 6, 1), QTime(0, 0));
    TMovimientosFinanzas::Guardar(*ctx, movimiento(QStringLiteral("Luz"), true, 100, 16, dia));
    TMovimientosFinanzas::Guardar(
        *ctx, movimiento(QStringLiteral("Renta 100%"), true, 5000, 0, dia.addSecs(86399), 2));
    TMovimientosFinanzas::Guardar(*ctx,
                                  movimiento(QStringLiteral("Intereses"), false, 20, 0, dia.addDays(1)));

    // An unset category list means no filtering, while a list that is set but empty means that
    // nothing is ticked and so nothing is shown. Mixing the two up would turn "none" into "all".
    TFiltroFinanzas todas;
    TFiltroFinanzas ninguna;
    ninguna.Categorias = QList<int>{};
    TFiltroFinanzas renta;
    // No category has the id 5. It adds nothing and does no harm, so the result is the one
    // movement of category 2.
    renta.Categorias = QList<int>{2, 5};
    TFiltroFinanzas primero;
    primero.Del = primero.Al = QDate(2025, 6, 1);
    TFiltroFinanzas soloDe;
    // A lower bound without its upper one is ignored. If it were applied, 1000 would leave just
    // the 5000 of the rent, but the three movements are expected.
    soloDe.De = 1000;
    TFiltroFinanzas rango;
    // The range looks at the size of the amount, not its sign, and takes in both ends: the income
    // of 20 meets the lower one and the stored -116 meets the upper one.
    rango.De = 20;
    rango.A = 116;
    TFiltroFinanzas ingresos;
    ingresos.Tipo = 2;
    TFiltroFinanzas titulo;
    titulo.Titulo = QStringLiteral("0%");
    TFiltroFinanzas descripcion;
    // The stored text is "Luz del mes", so the search has to ignore case and accept a part of the
    // description, on both kinds of engine alike.
    descripcion.Descripcion = QStringLiteral("LUZ DEL");
    struct Caso {
        const char* nombre;
        TFiltroFinanzas filtro;
        QStringList titulos;
    };
    for (const Caso& c :
         {Caso{"todo", todas, {"Intereses", "Luz", "Renta 100%"}},
          Caso{"ninguna categoría marcada", ninguna, {}}, Caso{"categorías marcadas", renta, {"Renta 100%"}},
          Caso{"del 1 al 1", primero, {"Luz", "Renta 100%"}},
          Caso{"solo De", soloDe, {"Intereses", "Luz", "Renta 100%"}},
          Caso{"De y A en valor absoluto", rango, {"Intereses", "Luz"}},
          Caso{"ingresos", ingresos, {"Intereses"}}, Caso{"título literal", titulo, {"Renta 100%"}},
          Caso{"descripción", descripcion, {"Luz"}}}) {
        SCOPED_TRACE(c.nombre);
        QStringList r;
        // The query text and its parameters must come from the same filter, since the one names
        // the placeholders that the other fills. The order is added as a separate piece, and false
        // there means ascending, which gives the alphabetical lists expected above.
        for (const QSqlRecord& f : rows(ctx->cnn,
                                        TMovimientosFinanzas::Consulta(c.filtro) +
                                            TMovimientosFinanzas::Orden(QStringLiteral("titulo"), false),
                                        TMovimientosFinanzas::Parametros(c.filtro)))
            r << text(f.value(QStringLiteral("Titulo")));
        EXPECT_EQ(r, c.titulos);
    }
}

// Follows two liabilities through a chain of changes and leaves a third untouched. Each step
// starts from the balances the one before it left, so steps cannot be reordered or dropped without
// working out the later figures again.
TEST_P(Finanzas, LiabilitiesFollowTheirMovementsWithOneSnapshotPerChange) {
    const auto saldo = [&](qint64 id) {
        return valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Pasivos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    };
    // An id of 0 asks for a new liability, whose balance starts at its own amount. The ids come
    // back consecutive, and they are also the order in which the snapshot rows are read below.
    const qint64 a = TPasivos::Guardar(*ctx, {0, QStringLiteral("Préstamo"), 1000, kAhora});
    const qint64 b = TPasivos::Guardar(*ctx, {0, QStringLiteral("Tarjeta"), 200, kAhora});
    const qint64 c = TPasivos::Guardar(*ctx, {0, QStringLiteral("Proveedor"), 50, kAhora});
    EXPECT_EQ(b, a + 1);
    EXPECT_DOUBLE_EQ(saldo(a), 1000);

    // `hacer` receives the list of movement ids so that later steps can reach what earlier ones
    // created: position 0 is the payment and position 1 the raise. The two numbers are the
    // balances of a and b once the step is done.
    struct Paso {
        const char* nombre;
        std::function<void(std::vector<qint64>&)> hacer;
        double a, b;
    };
    std::vector<qint64> movs;
    const auto mov = [&](qint64 id, qint64 pasivo, bool pago, double cantidad) {
        return TPasivos::GuardarMovimiento(*ctx, {id, pasivo, pago, cantidad, kAhora});
    };
    // A change first takes back the old effect and then applies the new one. Lowering the payment:
    // 750 + 300 - 200 = 850. Moving it to the card: the loan gets its 200 back, 1050, and the card
    // goes from 200 to 0. Deleting the raise: 1050 - 50 = 1000.
    const Paso pasos[] = {
        {"pago de 300", [&](auto& m) { m.push_back(mov(0, a, true, 300)); }, 700, 200},
        {"aumento de 50", [&](auto& m) { m.push_back(mov(0, a, false, 50)); }, 750, 200},
        {"el pago baja a 200", [&](auto& m) { mov(m[0], a, true, 200); }, 850, 200},
        {"el pago pasa a la tarjeta", [&](auto& m) { mov(m[0], b, true, 200); }, 1050, 0},
        {"se borra el aumento", [&](auto& m) { TPasivos::BorrarMovimiento(*ctx, m[1]); }, 1000, 0},
        {"cambiar el importe del pasivo no mueve su saldo",
         [&](auto&) {
             TPasivos::Guardar(*ctx, {a, QStringLiteral("Préstamo"), 5000, kAhora});
         },
         1000, 0},
    };
    for (size_t i = 0; i < std::size(pasos); ++i) {
        SCOPED_TRACE(pasos[i].nombre);
        // Each step gets a minute of its own, starting one after kAhora where the liabilities were
        // created. The snapshot query can then pick the rows of this step by date alone.
        const QDateTime t = kAhora.addSecs(60 * (static_cast<int>(i) + 1));
        platform::Clock::set(t);
        pasos[i].hacer(movs);
        EXPECT_DOUBLE_EQ(saldo(a), pasos[i].a);
        EXPECT_DOUBLE_EQ(saldo(b), pasos[i].b);
        QStringList h;
        for (const QSqlRecord& f :
             rows(ctx->cnn,
                  QStringLiteral("SELECT Pasivo, Saldo FROM Tbl_Hist_Pasivos WHERE Fecha = :f "
                                 "ORDER BY Pasivo"),
                  {{QStringLiteral("f"), t}}))
            h << QStringLiteral("%1=%2").arg(f.value(0).toLongLong()).arg(f.value(1).toDouble());
        // A snapshot covers the liabilities that did not change as well: the supplier's 50 is
        // there after each step. Three rows also prove that moving a payment between two
        // liabilities takes one snapshot, not one for each side.
        EXPECT_EQ(
            h, (QStringList{QStringLiteral("%1=%2").arg(a).arg(pasos[i].a),
                            QStringLiteral("%1=%2").arg(b).arg(pasos[i].b), QStringLiteral("%1=50").arg(c)}));
    }
    // The raise was deleted, so one movement is left, the payment as last changed. A payment is
    // stored positive.
    EXPECT_EQ(fila(QStringLiteral("SELECT Cantidad FROM Tbl_App_MovimientosPasivos")), QStringList{"200"});

    // A refused or failed change leaves both balances where they were: no liability of nothing, no
    // payment above what is owed (a changed payment counts what it had taken).
    EXPECT_THROW(mov(movs[0], 0, true, 10), std::runtime_error);
    EXPECT_THROW(mov(movs[0], a, true, 0), std::runtime_error);
    EXPECT_THROW(TPasivos::Guardar(*ctx, {0, QStringLiteral("Nada"), 0, kAhora}), std::runtime_error);
    EXPECT_THROW(TPasivos::Guardar(*ctx, {0, QStringLiteral("Nueves"), 1e300, kAhora}), std::runtime_error);
    // The loan owes exactly 1000, so one centavo more is enough to be refused.
    EXPECT_THROW(mov(0, a, true, 1000.01), std::runtime_error);
    // The card owes 0, but this payment already took 200 from it. Giving that back first leaves 0
    // + 200 = 200 to pay, so 200.01 is refused and 200 passes on the next line. A new payment has
    // nothing to give back, and there even 0.01 is too much.
    EXPECT_THROW(mov(movs[0], b, true, 200.01), std::runtime_error);
    EXPECT_EQ(TPasivos::ValidarMovimiento(*ctx, {movs[0], b, true, 200, kAhora}), std::nullopt);
    EXPECT_EQ(TPasivos::ValidarMovimiento(*ctx, {0, b, true, 0.01, kAhora}),
              QStringLiteral(
                  "El pago es mayor al saldo del pasivo ($0.00), por favor corrige la cantidad, gracias"));
    sql(QStringLiteral("DROP TABLE Tbl_Hist_Pasivos"));
    // With the snapshot table gone the save fails late. Had it gone through, the card would owe
    // 200 again and the loan 1999; both must still read 1000 and 0.
    EXPECT_ANY_THROW(mov(movs[0], a, false, 999));
    EXPECT_DOUBLE_EQ(saldo(a), 1000);
    EXPECT_DOUBLE_EQ(saldo(b), 0);
}

// A running balance is held to its range on the sum it would store: a second raise or deposit at the
// cap is refused naming the liability or account, and nothing of it (movement, balance, snapshot) is
// written. A balance may go below zero only as far as the cap.
TEST_P(Finanzas, ABalanceThatWouldPassTheCapIsRefusedNamingItsAccount) {
    // The highest amount accepted, so a single movement of this size is valid by itself and the
    // refusals below can come from the resulting balance alone.
    constexpr double tope = 9999999999.99;
    const QString rango = QStringLiteral(
        " y debe estar entre -$9,999,999,999.99 y $9,999,999,999.99; no se guardó nada, gracias!");
    // The liability is born at the cap, so the first raise already passes it, with no movement
    // needed beforehand.
    const qint64 pasivo = TPasivos::Guardar(*ctx, {0, QStringLiteral("Hipoteca"), tope, kAhora});
    const auto banco = [&](bool deposito, double cantidad) {
        TBancos::GuardarMovimiento(*ctx, {0, 1, deposito, cantidad, QStringLiteral("Movimiento"), kAhora});
    };
    // The sums quoted in the messages are the balances that would have been stored: cap plus cap
    // is 19,999,999,999.98, the same below zero for withdrawals, and cap plus 0.01 is
    // 10,000,000,000.00. The last case calls DepositarEnBanco directly and must meet the same
    // limit.
    const struct {
        const char* caso;
        double saldoBanco; // the account's balance before the two movements
        std::function<void()> hacer;
        QString mensaje; // of the second time
    } casos[] = {
        {"a liability raised twice", 800,
         [&] {
             TPasivos::GuardarMovimiento(*ctx, {0, pasivo, false, tope, kAhora});
         },
         QStringLiteral("El saldo del pasivo \"Hipoteca\" quedaría en $19,999,999,999.98") + rango},
        {"two deposits at the cap", 0, [&] { banco(true, tope); },
         QStringLiteral("El saldo de la cuenta \"Banorte - 0123\" quedaría en $19,999,999,999.98") + rango},
        {"two withdrawals at the cap", 0, [&] { banco(false, tope); },
         QStringLiteral("El saldo de la cuenta \"Banorte - 0123\" quedaría en -$19,999,999,999.98") + rango},
        {"a sale's deposit on an account at the cap", tope,
         [&] { DepositarEnBanco(ctx->cnn, 1, 0.01, QStringLiteral("Pago Nota No. 5"), kAhora, {}, 5); },
         QStringLiteral("El saldo de la cuenta \"Banorte - 0123\" quedaría en $10,000,000,000.00") + rango},
    };
    // Puts both balances and the four row counts in one row, so a single comparison covers
    // whatever a refused save could leave behind. The liability's balance is read without an id,
    // which works while there is exactly one liability.
    const auto estado = [&] {
        return fila(QStringLiteral(
            "SELECT (SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = 1), (SELECT Saldo FROM "
            "Tbl_App_Pasivos), (SELECT COUNT(*) FROM Tbl_App_Bancos), (SELECT COUNT(*) FROM "
            "Tbl_App_MovimientosPasivos), (SELECT COUNT(*) FROM Tbl_Hist_Bancos), (SELECT COUNT(*) FROM "
            "Tbl_Hist_Pasivos)"));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets its starting balance by direct update, whatever the case before it left.
        // The 'f' format with two decimals writes the cap digit by digit instead of in exponent
        // form.
        sql(QStringLiteral("UPDATE Tbl_App_CuentasBancos SET Saldo = %1 WHERE Id = 1")
                .arg(c.saldoBanco, 0, 'f', 2));
        // A balance of 0 marks the cases that need a valid first movement. The other two start
        // with their liability or account already at the cap.
        if (c.saldoBanco == 0)
            c.hacer(); // the first time lands on the cap itself
        // Taken after the first movement, so what that one rightly wrote is not counted against
        // the refused one.
        const QStringList antes = estado();
        try {
            c.hacer();
            ADD_FAILURE() << "stored";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.mensaje);
        }
        EXPECT_EQ(estado(), antes);
    }
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Pasivos")).toDouble(), tope);
}

// What a movement stores, and so what its balance moves by, is its amount to the centavo: a typed
// 0.005 is the 0.01 the check took it for, never a fraction of a centavo.
TEST_P(Finanzas, MovementsAreStoredToTheCentavo) {
    // A double holds 100.005 as slightly less than that, yet 100.01 must be stored: the rounding
    // may not depend on the binary remainder. Adding the raise, stored as 0.01, gives a balance of
    // 100.02.
    const qint64 pasivo = TPasivos::Guardar(*ctx, {0, QStringLiteral("Tarjeta"), 100.005, kAhora});
    TPasivos::GuardarMovimiento(*ctx, {0, pasivo, false, 0.005, kAhora});
    TBancos::GuardarMovimiento(*ctx, {0, 1, true, 0.005, QStringLiteral("Centavo"), kAhora});
    // Subtotal and IVA are rounded on their own: 0.125 goes up to 0.13 and 0.0201 down to 0.02.
    // The total of 0.15 is their sum, so the stored row still adds up.
    TMovimientosFinanzas::Guardar(*ctx, movimiento(QStringLiteral("Luz"), true, 0.125, 0.0201, kAhora));
    EXPECT_EQ(fila(QStringLiteral("SELECT Cantidad, Saldo FROM Tbl_App_Pasivos")),
              (QStringList{"100.01", "100.02"}));
    // A raise is stored negative, the opposite sign of a payment.
    EXPECT_EQ(fila(QStringLiteral("SELECT Cantidad FROM Tbl_App_MovimientosPasivos")), QStringList{"-0.01"});
    EXPECT_EQ(fila(QStringLiteral("SELECT Cantidad FROM Tbl_App_Bancos")), QStringList{"0.01"});
    EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = 1")),
              QStringList{"800.01"});
    EXPECT_EQ(fila(QStringLiteral("SELECT SubTotal, IVA, Cantidad FROM Tbl_App_MovimientosFinanzas")),
              (QStringList{"-0.13", "-0.02", "-0.15"}));
}

TEST_P(Finanzas, AssetsNeedANameAndALifeOfAtLeastOneMonth) {
    struct Caso {
        const char* nombre;
        TActivo activo;
        const char* error; // nullptr: saved
    };
    // A name of one blank counts as no name. The two bad assets are complete except for the one
    // thing named, so each message can be tied to its check.
    for (const Caso& c :
         {Caso{"completo", {0, QStringLiteral("Camioneta"), 250000, 90000, 60, kAhora}, nullptr},
          Caso{"sin nombre", {0, QStringLiteral(" "), 1, 1, 12, kAhora}, "Faltan datos importantes, gracias"},
          Caso{"vida 0",
               {0, QStringLiteral("Mesa"), 1, 1, 0, kAhora},
               "El tiempo de vida debe ser de al menos un mes, gracias"}}) {
        SCOPED_TRACE(c.nombre);
        const auto error = TPasivos::ValidarActivo(c.activo);
        // Absence of an error and a nullptr both become an empty text, so a good and a bad asset
        // go through the same comparison.
        EXPECT_EQ(error.value_or(QString()), c.error ? QString::fromUtf8(c.error) : QString());
        if (!c.error) {
            const qint64 id = TPasivos::GuardarActivo(*ctx, c.activo);
            EXPECT_EQ(
                fila(QStringLiteral(
                         "SELECT Precio, PrecioReVenta, TiempoVida FROM Tbl_App_Activos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}}),
                (QStringList{"250000", "90000", "60"}));
            // The edit window reads it back as it was stored.
            const auto leido = TPasivos::Activo(*ctx, id);
            // The reads below go through this value, so the test stops here if nothing was found.
            ASSERT_TRUE(leido);
            EXPECT_EQ(leido->Nombre, c.activo.Nombre);
            EXPECT_DOUBLE_EQ(leido->Precio, c.activo.Precio);
            EXPECT_DOUBLE_EQ(leido->PrecioReVenta, c.activo.PrecioReVenta);
            EXPECT_EQ(leido->TiempoVida, c.activo.TiempoVida);
            EXPECT_EQ(leido->Fecha, c.activo.Fecha);
            // An id that was never handed out gives an empty result, not an exception.
            EXPECT_FALSE(TPasivos::Activo(*ctx, id + 1));
        } else {
            // Saving repeats the validation by itself, so a caller that skips ValidarActivo still
            // cannot store a bad asset.
            EXPECT_THROW(TPasivos::GuardarActivo(*ctx, c.activo), std::runtime_error);
        }
    }
}

// A cheque is coloured until 120 hours after it falls due: red when the balance is below the
// amount, green when it covers it. Later than that it has no colour, expressed as an invalid
// QColor.
TEST_P(Finanzas, ChequeColoursAroundTheWindowOf120Hours) {
    const QColor rojo(255, 119, 122), verde(155, 198, 26);
    struct Caso {
        const char* nombre;
        qint64 segundosVencido; // how long ago it fell due (negative: due in the future)
        QVariant saldo;
        double cantidad;
        QColor color;
    };
    // Four days are 96 hours, still inside. Exactly 120 hours is inside too, and one second more
    // is out. A missing balance counts as 0, so even a cheque of 0.01 turns red. A balance equal
    // to the amount is enough for green.
    for (const Caso& c : {Caso{"mañana, saldo corto", -86400, 800.0, 1000, rojo},
                          Caso{"mañana, saldo igual", -86400, 1000.0, 1000, verde},
                          Caso{"sin saldo cuenta 0", -86400, QVariant(), 0.01, rojo},
                          Caso{"hace 4 días", 4 * 86400, 800.0, 1000, rojo},
                          Caso{"justo 120 horas", 120 * 3600, 5000.0, 1000, verde},
                          Caso{"un segundo más", 120 * 3600 + 1, 800.0, 1000, QColor()},
                          Caso{"hace 6 días", 6 * 86400, 800.0, 1000, QColor()}}) {
        SCOPED_TRACE(c.nombre);
        // The due date is counted back from now, so a negative age lands in the future: -86400
        // gives tomorrow at noon.
        EXPECT_EQ(
            TCheques::Color(kAhora.addSecs(-c.segundosVencido), c.saldo, c.cantidad, platform::Clock::now()),
            c.color);
    }
}

TEST_P(Finanzas, ChequesNeedNumberAmountPayeeAndAnAccountAndMoveNoBalance) {
    // The fields in order are id, number, account, amount, payee, issue date and due date. This
    // complete cheque is the model that the bad ones below are copied from.
    TCheque c{0, QStringLiteral("0001"), 1, 1000, QStringLiteral("Lácteos"), kAhora, kAhora.addDays(1)};
    c.Id = TCheques::Guardar(*ctx, c);
    EXPECT_EQ(text(valor(QStringLiteral("SELECT Status FROM Tbl_App_Cheques"))), QStringLiteral("Activo"));
    EXPECT_EQ(text(first(ctx->cnn, TCheques::Consulta())->value(QStringLiteral("NomCuenta"))),
              QStringLiteral("0123 Banorte"));
    // Each function spoils one field of a copy of the good cheque. The copies carry the stored
    // cheque's id, so these are refused changes; the same Validar is asked first and Guardar must
    // then agree with it.
    for (const auto& [nombre, cambio] : std::vector<std::pair<const char*, std::function<void(TCheque&)>>>{
             {"sin número", [](TCheque& x) { x.NoCheque.clear(); }},
             {"sin cantidad", [](TCheque& x) { x.Cantidad = 0; }},
             {"sin proveedor", [](TCheque& x) { x.Proveedor = QStringLiteral(" "); }},
             {"sin cuenta", [](TCheque& x) { x.Cuenta = 0; }}}) {
        SCOPED_TRACE(nombre);
        TCheque x = c;
        cambio(x);
        EXPECT_TRUE(TCheques::Validar(*ctx, x).has_value());
        EXPECT_THROW(TCheques::Guardar(*ctx, x), std::runtime_error);
    }
    TCheques::Borrar(*ctx, c.Id);
    // Neither the cheque of 1000 nor its deletion touches the account: a cheque is a promise to
    // watch, not a bank movement.
    EXPECT_EQ(fila(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos")), QStringList{"800"});
}

// A server restart (or a closed file) just before each save: the save opens its session again and
// writes the whole document once, counters, balances and snapshots moving as in one save.
void Finanzas::guardarTodo(prueba::PerdidaDeSesion& perdida) {
    // The counters start past the rows the fixture wrote by hand.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 3 WHERE Id = 9"));
    // A counter holds the next number to hand out. Accounts use 12 and categories 9, so with one
    // and two rows written by hand they must stand at 2 and 3; otherwise the first new row would
    // collide with an existing id.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 2 WHERE Id = 12"));
    // Ids returned by one case and used by later ones, through capture by reference. The cases
    // must therefore run in the order of the list.
    qint64 cuenta = 0, banco = 0, pasivo = 0, pago = 0;
    const auto movBanco = [&](qint64 id, double cantidad) {
        return TBancos::GuardarMovimiento(*ctx, {id, 1, true, cantidad, QStringLiteral("Depósito"), kAhora});
    };
    const QString bancos = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas), (SELECT COUNT(*) FROM Tbl_App_Bancos), "
        "(SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = 1), (SELECT COUNT(*) FROM Tbl_Hist_Bancos)");
    // After the last liability is deleted there is nothing to sum and SUM gives NULL, which
    // COALESCE turns into 0.
    const QString pasivos = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Tbl_App_Pasivos), (SELECT COALESCE(SUM(Saldo), 0) FROM "
        "Tbl_App_Pasivos), (SELECT COUNT(*) FROM Tbl_App_MovimientosPasivos), (SELECT COUNT(*) FROM "
        "Tbl_Hist_Pasivos)");
    struct Caso {
        const char* nombre;
        std::function<void()> guardar;
        QString consulta;
        QStringList esperado;
    };
    // A save written twice would show in these figures: a repeated deposit of 16 would leave 716
    // and three bank rows instead of 700 and two. Bank snapshots grow by two per save because the
    // second case adds a second account. Changing the deposit to 20 gives 684 + 20 = 704.
    const Caso casos[] = {
        {"categoría nueva",
         [&] {
             TMovimientosFinanzas::GuardarCategoria(
                 *ctx, {{QStringLiteral("id"), 0}, {QStringLiteral("categoria"), QStringLiteral("Agua")}});
         },
         QStringLiteral(
             "SELECT COUNT(*), (SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 9) - MAX(Id) "
             "FROM Tbl_App_CategoriasFinanzas WHERE Categoria = 'Agua'"),
         {"1", "1"}},
        {"cuenta nueva",
         [&] {
             cuenta = TBancos::GuardarCuenta(*ctx, {{QStringLiteral("id"), 0},
                                                    {QStringLiteral("banco"), QStringLiteral("Santander")},
                                                    {QStringLiteral("cuenta"), QStringLiteral("9988")}});
         },
         QStringLiteral(
             "SELECT COUNT(*), MAX(Id), (SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 12) "
             "FROM Tbl_App_CuentasBancos"),
         {"2", "2", "3"}},
        {"gasto cargado al banco",
         [&] {
             TMovimientoFinanzas m = movimiento(QStringLiteral("CFE"), true, 100, 16, kAhora);
             m.CuentaBanco = 1;
             TMovimientosFinanzas::Guardar(*ctx, m);
         },
         bancos,
         {"1", "1", "684", "2"}},
        {"depósito", [&] { banco = movBanco(0, 16); }, bancos, {"1", "2", "700", "4"}},
        {"depósito cambiado", [&] { movBanco(banco, 20); }, bancos, {"1", "2", "704", "6"}},
        {"depósito borrado", [&] { TBancos::BorrarMovimiento(*ctx, banco); }, bancos, {"1", "1", "684", "8"}},
        {"pasivo nuevo",
         [&] {
             pasivo = TPasivos::Guardar(*ctx, {0, QStringLiteral("Préstamo"), 1000, kAhora});
         },
         pasivos,
         {"1", "1000", "0", "1"}},
        {"pasivo cambiado",
         [&] {
             TPasivos::Guardar(*ctx, {pasivo, QStringLiteral("Préstamo"), 1200, kAhora});
         },
         pasivos,
         {"1", "1000", "0", "2"}},
        {"pago",
         [&] {
             pago = TPasivos::GuardarMovimiento(*ctx, {0, pasivo, true, 300, kAhora});
         },
         pasivos,
         {"1", "700", "1", "3"}},
        {"pago cambiado",
         [&] {
             TPasivos::GuardarMovimiento(*ctx, {pago, pasivo, true, 200, kAhora});
         },
         pasivos,
         {"1", "800", "1", "4"}},
        {"pago borrado", [&] { TPasivos::BorrarMovimiento(*ctx, pago); }, pasivos, {"1", "1000", "0", "5"}},
        {"pasivo borrado", [&] { TPasivos::Borrar(*ctx, pasivo); }, pasivos, {"0", "0", "0", "5"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The loss is prepared just before the save and ended just after it, so the query below
        // counts with the disturbance over.
        perdida.antes();
        // The caller must not notice the lost connection at all: an exception here would tell the
        // user that a stored document had failed.
        EXPECT_NO_THROW(c.guardar());
        perdida.despues();
        EXPECT_EQ(fila(c.consulta), c.esperado);
    }
    // The id told to the caller has to be the one in the table. A retry that drew a second number
    // would return 3.
    EXPECT_EQ(cuenta, 2);
}

TEST_P(Finanzas, EverySaveSurvivesALostSessionAndIsWrittenOnce) {
    prueba::PerdidaDeSesion perdida(ctx->cnn, false);
    guardarTodo(perdida);
}

// The answer to each save's COMMIT is lost: each is found stored, told as stored, and written once.
TEST_P(Finanzas, EverySaveWhoseCommitAnswerIsLostIsStoredOnce) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    // The second argument chooses what is lost: true for the answer to COMMIT, false for the
    // session before the save. The skip above comes first because an engine that works on a file
    // has no such answer.
    prueba::PerdidaDeSesion perdida(ctx->cnn, true);
    guardarTodo(perdida);
}

// Each save's connection drops right after its COMMIT has gone to a server slow to commit: each
// waits for that COMMIT to end, is found stored, told as stored, and written once.
TEST_P(Finanzas, EachSaveCutWhileTheServerIsStillCommittingIsStoredOnce) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    prueba::PerdidaDeSesion perdida(ctx->cnn, prueba::PerdidaDeSesion::Modo::CommitLento);
    guardarTodo(perdida);
}

// Gives the TEST_P bodies the engines they run on; without it they would have no parameter to run
// with.
QUVO_MOTORES(Finanzas);

} // namespace
