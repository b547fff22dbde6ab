/*
 * Checks how returning goods of a saved purchase changes its lines, its totals, the stock and the
 * account payable, and that a refused return leaves the compared figures as they were. The fixture
 * saves purchases through the shared purchase helpers, looks up the stored line a return refers to
 * and hands the list to TDevolucionCompra; the tests then read the tables back with SQL. The
 * scripted dialog object supplies the confirmation and keeps the last message, so an answer has to
 * be queued before the call it is for.
 */
#include "ComprasPrueba.h"

#include "platform/db/Sql.h"
#include "purchasing/CuentasxPagar.h"
#include "purchasing/DevolucionesCompra.h"

#include <QSqlRecord>
#include <vector>

using namespace platform::db;

namespace {

// A purchase of 10 of product 1 and 4 of product 2, both at cost 10 + 16% IVA (11.60 a unit),
// total 162.40; products start with 5 in the main stock.
class DevolucionCompra : public prueba::ComprasPrueba {
protected:
    void SetUp() override {
        ComprasPrueba::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the products would be inserted into a fixture that was never prepared.
        if (IsSkipped())
            return;
        producto(1);
        producto(2);
    }
    // Gives the id of the saved purchase, or 0 after a non-fatal failure that prints the last
    // message. The counter gives each purchase its own document number, 101 for the first, so one
    // test can save several.
    int comprar(bool credito) {
        TCompra c = compra({{1, {10, 10}}, {2, {4, 10}}});
        c.Credito = credito;
        c.Documento = QString::number(++documento_);
        const auto g = guardar(c);
        EXPECT_TRUE(g) << dialogos.lastMessage().toStdString();
        return g ? g->Id : 0;
    }
    int documento_ = 100;
    // Ties the returned quantity to the stored line by its id. The lookup goes by purchase and
    // product alone, so it relies on a product having a single line in the purchase.
    TRenglonDevolucion renglon(int compra, int producto, double cantidad) {
        const int linea =
            scalar(ctx->cnn,
                   QStringLiteral("SELECT Id FROM Tbl_App_KardexCompras WHERE Saldo = :s AND Codigo = :c"),
                   {{QStringLiteral("s"), compra}, {QStringLiteral("c"), producto}})
                .toInt();
        return {compra, producto, QStringLiteral("Producto %1").arg(producto), cantidad, linea};
    }
    // The yes is queued first because Devolver runs to its end within the call, leaving no moment
    // to answer a question in between.
    bool devolver(const QList<TRenglonDevolucion>& r) {
        dialogos.queueYes();
        return TDevolucionCompra(*ctx).Devolver(r);
    }
    // Writes one "query = value" line for each figure after foto(), so comparing two texts also
    // shows which figure moved. COALESCE gives 0 for an empty table, where SUM alone gives NULL.
    QString estado() {
        QStringList partes{foto()};
        for (const char* sql : {
                 "SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexCompras",
                 "SELECT COALESCE(SUM(Subtotal + Total), 0) FROM Tbl_App_KardexCompras",
                 "SELECT COALESCE(SUM(Total), 0) FROM Tbl_App_SaldosCompras",
                 "SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv",
                 "SELECT COALESCE(SUM(Saldo + Cantidad), 0) FROM TblCtrl_CuentasxPagar",
             })
            partes << QString::fromLatin1(sql) + " = " + QString::number(numero(QString::fromLatin1(sql)));
        return partes.join(u'\n');
    }
};

TEST_P(DevolucionCompra, LinesTotalsStockAndPayableFollowTheReturn) {
    struct Caso {
        const char* nombre;
        bool credito;
        double uno, dos; // returned of products 1 and 2
        double total, saldo;
        bool pagado;
    };
    // From 162.40, returning 4 units takes off 46.40 and leaves 116; returning 4 of each product
    // takes off 92.80 and leaves 69.60; returning everything leaves 0 and a paid account. The -1
    // of the cash case is not compared, since that purchase has no account payable.
    for (const Caso& k : {
             Caso{"contado", false, 4, 0, 116, -1, false},
             Caso{"crédito parcial", true, 4, 4, 69.6, 69.6, false},
             Caso{"crédito total", true, 10, 4, 0, 0, true},
         }) {
        SCOPED_TRACE(k.nombre);
        const int id = comprar(k.credito);
        // Read anew in each round because the cases share one database and the earlier purchases
        // and returns have already moved the stock.
        const double antes1 = numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1"));
        QList<TRenglonDevolucion> r{renglon(id, 1, k.uno)};
        if (k.dos > 0)
            r << renglon(id, 2, k.dos);
        ASSERT_TRUE(devolver(r)) << dialogos.lastMessage().toStdString();
        EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Devolución realizada!"));
        const Params p{{QStringLiteral("s"), id}};
        EXPECT_DOUBLE_EQ(
            numero(
                QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexCompras WHERE Saldo = :s AND Codigo = 1"),
                p),
            10 - k.uno);
        // The line's subtotal carries taxes: with 4 of 10 units returned it is 6 x 11.60 = 69.60.
        EXPECT_NEAR(numero(QStringLiteral(
                               "SELECT Subtotal FROM Tbl_App_KardexCompras WHERE Saldo = :s AND Codigo = 1"),
                           p),
                    (10 - k.uno) * 11.6, 1e-9);
        // The returned line stays in the purchase, every line carries the new total.
        EXPECT_EQ(
            numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCompras WHERE Saldo = :s AND Total = "
                                  "(SELECT Total FROM Tbl_App_SaldosCompras WHERE Id = :s)"),
                   p),
            2);
        EXPECT_NEAR(numero(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCompras WHERE Id = :s"), p),
                    k.total, 1e-9);
        EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")),
                         antes1 - k.uno);
        // The return leaves its own record of the units taken back; ExAct holds the stock as it is
        // after the return, not before it.
        const auto inv =
            first(ctx->cnn,
                  QStringLiteral("SELECT Cantidad, Tipo, ExAct, Usuario, Corte, Nombre FROM "
                                 "Tbl_App_KardexComprasCanceladasInv WHERE Saldo = :s AND Codigo = 1"),
                  p);
        ASSERT_TRUE(inv);
        EXPECT_DOUBLE_EQ(inv->value(0).toDouble(), k.uno);
        EXPECT_EQ(inv->value(1).toString(), QStringLiteral("Cancelación"));
        EXPECT_DOUBLE_EQ(inv->value(2).toDouble(), antes1 - k.uno);
        EXPECT_EQ(inv->value(3).toInt(), 1);
        EXPECT_FALSE(inv->value(4).toBool());
        const auto cuenta = first(
            ctx->cnn,
            QStringLiteral("SELECT Cantidad, Saldo, Pagado FROM TblCtrl_CuentasxPagar WHERE Compra = :s"), p);
        // For a cash purchase the missing row is itself the expected result.
        EXPECT_EQ(bool(cuenta), k.credito);
        if (cuenta) {
            // Nothing has been paid on this account, so its amount and its balance both fall to
            // the purchase's new total.
            EXPECT_NEAR(cuenta->value(0).toDouble(), k.total, 1e-9);
            EXPECT_NEAR(cuenta->value(1).toDouble(), k.saldo, 1e-9);
            EXPECT_EQ(cuenta->value(2).toBool(), k.pagado);
        }
    }
}

TEST_P(DevolucionCompra, ReturnsInPartsLeaveTheLineOnItsDecimalsNotOnABinaryResidue) {
    // Each row: what a line of product 1 bought, the returns made of it one by one, and what the
    // line holds after them; the subtotal follows at 11.60 a unit, on four decimals.
    struct Caso {
        double comprado;
        std::vector<double> devoluciones;
        double resto, subtotal;
    };
    // Plain subtraction of doubles would not give these remainders: 0.3 - 0.1 - 0.2 is about
    // -2.8e-17 instead of 0, and 1.1 - 0.7 comes out slightly above 0.4.
    const Caso casos[] = {
        {0.3, {0.1, 0.2}, 0, 0}, {1.1, {0.7, 0.4}, 0, 0},      {1.1, {0.7}, 0.4, 4.64},
        {0.3, {0.1}, 0.2, 2.32}, {10.3, {0.1, 0.2, 5}, 5, 58},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comprado);
        TCompra k = compra({{1, {c.comprado, 10}}});
        k.Documento = QString::number(++documento_);
        const auto g = guardar(k);
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        // Each return is a call of its own, so the next one starts from the quantity the previous
        // one stored.
        for (double d : c.devoluciones)
            ASSERT_TRUE(devolver({renglon(g->Id, 1, d)})) << dialogos.lastMessage().toStdString();
        const auto linea = first(
            ctx->cnn, QStringLiteral("SELECT Cantidad, Subtotal FROM Tbl_App_KardexCompras WHERE Saldo = :s"),
            {{QStringLiteral("s"), g->Id}});
        ASSERT_TRUE(linea);
        // The comparison is exact; a tolerance would accept the very residue this test looks for.
        EXPECT_EQ(linea->value(0).toDouble(), c.resto);
        EXPECT_EQ(linea->value(1).toDouble(), c.subtotal);
    }
}

TEST_P(DevolucionCompra, RefusalsWriteNothing) {
    const int contado = comprar(false);
    const int credito = comprar(true);
    const int pagada = comprar(true);
    TCuentasxPagar cuentas(*ctx);
    const auto idCuenta = [&](int compra) {
        return scalar(ctx->cnn, QStringLiteral("SELECT Id FROM TblCtrl_CuentasxPagar WHERE Compra = :c"),
                      {{QStringLiteral("c"), compra}})
            .toInt();
    };
    // Without an amount the whole 162.40 is settled, which is what the "cuenta pagada" case needs.
    ASSERT_TRUE(cuentas.Pagar(idCuenta(pagada), std::nullopt, QDateTime(QDate(2026, 3, 2), QTime(9, 0))));
    // 100 of 162.40 paid: 62.40 left, less than 6 units at 11.60.
    ASSERT_TRUE(cuentas.Pagar(idCuenta(credito), 100, QDateTime(QDate(2026, 3, 2), QTime(9, 0))));
    const QString kExcede =
        QStringLiteral("La cantidad excede lo capturado en la compra, por favor verifícalo, Gracias!");
    struct Caso {
        const char* nombre;
        QList<TRenglonDevolucion> renglones;
        QString mensaje;
    };
    // The rows of 6 and 5 units each fit the line of 10 but add up to 11, so rows of the same line
    // must be counted together. A list that mixes two purchases is refused although each row fits
    // its own line.
    const Caso casos[] = {
        {"cero", {renglon(contado, 1, 0)}, QStringLiteral("La cantidad debe de ser mayor a cero, gracias.")},
        {"negativa",
         {renglon(contado, 1, -2)},
         QStringLiteral("La cantidad debe de ser mayor a cero, gracias.")},
        {"dos renglones exceden la línea", {renglon(contado, 1, 6), renglon(contado, 1, 5)}, kExcede},
        {"otra compra en la lista", {renglon(contado, 1, 1), renglon(credito, 1, 1)}, kExcede},
        {"cuenta pagada",
         {renglon(pagada, 1, 1)},
         QStringLiteral(
             "La cuenta por pagar de esta compra ya está pagada, no se puede hacer la devolución.")},
        {"excede el saldo",
         {renglon(credito, 1, 6)},
         QStringLiteral("La devolución excede el saldo de la cuenta por pagar de esta compra, por favor "
                        "verifícalo, Gracias!")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Taken again for each case; as a refusal writes nothing, the same three purchases serve
        // the whole table.
        const QString antes = estado();
        EXPECT_FALSE(devolver(k.renglones));
        EXPECT_EQ(dialogos.lastMessage(), k.mensaje);
        EXPECT_EQ(estado(), antes);
    }
    // Within the balance the same debt takes the return.
    EXPECT_TRUE(devolver({renglon(credito, 1, 5)})) << dialogos.lastMessage().toStdString();
    // 62.40 less 5 x 11.60 = 58.00 leaves 4.40.
    EXPECT_NEAR(numero(QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Compra = :c"),
                       {{QStringLiteral("c"), credito}}),
                4.4, 1e-9);
}

TEST_P(DevolucionCompra, TheListCheckCountsWhatIsAlreadyListed) {
    // The line holds 10 units, and the last argument of Rechazo is what the list already has: 4 +
    // 6 = 10 passes, 4.5 + 6 = 10.5 is refused, and so is a quantity of 0. A result that converts
    // to true means refusal.
    const TLineaCompraGuardada l{7, 1, QStringLiteral("x"), 10, 11.6};
    EXPECT_FALSE(TDevolucionCompra::Rechazo(l, 10, 0));
    EXPECT_FALSE(TDevolucionCompra::Rechazo(l, 4, 6));
    EXPECT_TRUE(TDevolucionCompra::Rechazo(l, 4.5, 6));
    EXPECT_TRUE(TDevolucionCompra::Rechazo(l, 0, 0));
}

QUVO_MOTORES(DevolucionCompra);

} // namespace
