/*
 * Checks how AutorizarTraspaso and AutorizarCompra turn a pending announcement into a document
 * with its kardex lines and stock movement. Announcements are written and read through
 * ctx->CnnCom, documents through ctx->cnn. The document number comes from counter 26 for transfers
 * and 19 for purchases, so the tests read the counter first and expect numbers relative to it.
 * Success marks the announcement Aceptado, a second attempt answers YaProcesado, and a failure
 * leaves both sides as they were.
 */
#include "ProductosPrueba.h"

#include "products/AutorizarAvisos.h"

#include <gtest/gtest.h>
#include <latch>
#include <thread>

using namespace platform::db;

namespace {

class AutorizarAvisos : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the code below could use a context that was never made.
        if (HasFatalFailure())
            return;
        // This user comes back as the last field of the kardex lines and as Usuario in the
        // purchase header.
        ctx->ConfUsuario = 1;
        // Starting stock is 10 for product 1 and 20 for product 2; the balances expected in the
        // tests are worked out from these.
        alta(1, {{QStringLiteral("Nombre"), QStringLiteral("Tornillo")},
                 {QStringLiteral("Existencia"), 10},
                 {QStringLiteral("TipoProducto"), 2},
                 {QStringLiteral("Costo"), 4.5}});
        alta(2, {{QStringLiteral("Nombre"), QStringLiteral("Tuerca")},
                 {QStringLiteral("Existencia"), 20},
                 {QStringLiteral("TipoProducto"), 2}});
    }
    // Writes a pending transfer (Aviso true, Aceptado false) with a line for each product and
    // quantity. Quantities are given as positive numbers; the direction comes from tipo, and
    // warehouse "0" means the main stock.
    void traspaso(int id, const QString& tipo, const QString& almOrigen, const QString& almDestino,
                  const QList<std::pair<int, double>>& lineas) {
        exec(ctx->CnnCom,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Traspasos (Id, SucOrigen, SucDestino, AlmOrigen, AlmDestino, Aviso, "
                 "Aceptado, Tipo) VALUES (:id, 'Centro', 'Norte', :ao, :ad, TRUE, FALSE, :tipo)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("ao"), almOrigen},
              {QStringLiteral("ad"), almDestino},
              {QStringLiteral("tipo"), tipo}});
        for (const auto& [producto, cantidad] : lineas)
            exec(ctx->CnnCom,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) VALUES (:t, :p, "
                     ":c)"),
                 {{QStringLiteral("t"), id},
                  {QStringLiteral("p"), producto},
                  {QStringLiteral("c"), cantidad}});
    }
    // Like traspaso, but with a destination alone, since a purchase has no warehouse to take stock
    // from.
    void compra(int id, const QString& almDestino, const QList<std::pair<int, double>>& lineas) {
        exec(ctx->CnnCom,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Compras (Id, SucDestino, AlmDestino, Aviso, Aceptado) VALUES (:id, "
                 "'Norte', :ad, TRUE, FALSE)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("ad"), almDestino}});
        for (const auto& [producto, cantidad] : lineas)
            exec(ctx->CnnCom,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_ComprasDetalle (Compra, Producto, Cantidad) VALUES (:c, :p, :q)"),
                 {{QStringLiteral("c"), id},
                  {QStringLiteral("p"), producto},
                  {QStringLiteral("q"), cantidad}});
    }
    // The counter holds the next number to give out: a document takes the value read before the
    // call, and the counter ends one higher.
    qint64 contador(int id) {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toLongLong();
    }
    // Any text other than "Traspasos" reads the purchases table, so a misspelt name would not show
    // up as an error.
    bool aceptado(const QString& tabla, int id) {
        return scalar(ctx->CnnCom,
                      tabla == QLatin1String("Traspasos")
                          ? QStringLiteral("SELECT Aceptado FROM Tbl_App_Traspasos WHERE Id = :id")
                          : QStringLiteral("SELECT Aceptado FROM Tbl_App_Compras WHERE Id = :id"),
                      {{QStringLiteral("id"), id}})
            .toBool();
    }
    // Lines of a kardex as "Codigo|Nombre|Cantidad|Saldo|ExAct|Usuario", in order.
    QStringList kardex(const QString& sql) {
        // The query must select the six columns in the order of the format. Numbers pass through
        // int or double, so 3.0 and 3 print alike whatever type the engine returns.
        QStringList l;
        for (const QSqlRecord& r : rows(ctx->cnn, sql))
            l << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(r.value(0).toInt())
                     .arg(text(r.value(1)))
                     .arg(r.value(2).toDouble())
                     .arg(r.value(3).toInt())
                     .arg(r.value(4).toDouble())
                     .arg(r.value(5).toInt());
        return l;
    }
    QStringList kardexTraspasos() {
        return kardex(QStringLiteral("SELECT Codigo, Nombre, Cantidad, Saldo, ExAct, Usuario FROM "
                                     "Tbl_App_KardexTraspasos ORDER BY Id"));
    }
    QStringList kardexCompras() {
        return kardex(QStringLiteral(
            "SELECT Codigo, Nombre, Cantidad, Saldo, ExAct, Usuario FROM Tbl_App_KardexCompras ORDER BY Id"));
    }
};

TEST_P(AutorizarAvisos, ATransferArrivingOrRequestedBecomesADocumentThatMovesStock) {
    const qint64 n = contador(26);
    // Sent to us into the main stock (warehouse 0): lines negative, stock in.
    traspaso(7, QStringLiteral("E"), QStringLiteral("2"), QStringLiteral("0"), {{1, 3}, {2, 1.5}});
    ASSERT_EQ(AutorizarTraspaso(*ctx, 7), TAutorizacion::Autorizado);
    EXPECT_TRUE(aceptado(QStringLiteral("Traspasos"), 7));
    // 10 + 3 and 20 + 1.5: the stock rises although the kardex lines carry -3 and -1.5.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 21.5);
    EXPECT_EQ(kardexTraspasos(), (QStringList{QStringLiteral("1|Tornillo|-3|%1|13|1").arg(n),
                                              QStringLiteral("2|Tuerca|-1.5|%1|21.5|1").arg(n)}));
    const auto cab =
        first(ctx->cnn,
              QStringLiteral("SELECT Tipo, SucursalOrigen, SucursalDestino, AlmacenOrigen, "
                             "AlmacenDestino, Total FROM Tbl_App_SaldosTraspasos WHERE Id = :id"),
              {{QStringLiteral("id"), n}});
    // Fatal, because the checks that follow dereference the header row.
    ASSERT_TRUE(cab);
    EXPECT_EQ(text(cab->value(0)), QStringLiteral("Venta"));
    EXPECT_EQ(text(cab->value(1)), QStringLiteral("Centro"));
    EXPECT_EQ(text(cab->value(2)), QStringLiteral("Norte"));
    EXPECT_EQ(text(cab->value(3)), QStringLiteral("2"));
    EXPECT_EQ(text(cab->value(4)), QStringLiteral("0"));
    EXPECT_EQ(contador(26), n + 1);

    // Requested from us, out of warehouse 3: lines positive, stock out of that warehouse.
    traspaso(8, QStringLiteral("S"), QStringLiteral("3"), QStringLiteral("0"), {{1, 2}});
    ASSERT_EQ(AutorizarTraspaso(*ctx, 8), TAutorizacion::Autorizado);
    // The test put nothing in warehouse 3, so taking 2 out leaves -2: a transfer is not refused
    // for lack of stock. The main stock stays at 13.
    EXPECT_EQ(existenciaAlmacen(1, 3), -2);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    // ExAct is the total over all the stock, not that of the warehouse moved: 13 in the main stock
    // and -2 in warehouse 3 give 11.
    EXPECT_EQ(kardexTraspasos().last(), QStringLiteral("1|Tornillo|2|%1|11|1").arg(n + 1));
    // Requested from the main stock.
    traspaso(9, QStringLiteral("S"), QStringLiteral("0"), QStringLiteral("4"), {{2, 0.5}});
    ASSERT_EQ(AutorizarTraspaso(*ctx, 9), TAutorizacion::Autorizado);
    // 21.5 - 0.5 leaves 21.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 21);
    // No stock row appears for destination warehouse 4, as a request from us only takes stock out
    // of the origin.
    EXPECT_EQ(existenciaAlmacen(2, 4), std::nullopt);
    // Three transfers were authorised, numbered n, n + 1 and n + 2.
    EXPECT_EQ(contador(26), n + 3);
}

TEST_P(AutorizarAvisos, APurchaseBecomesADocumentThatPutsStockIn) {
    const qint64 n = contador(19);
    // The first purchase goes to the main stock and the second to warehouse 3, to tell the stock
    // of a place from the total.
    compra(5, QStringLiteral("0"), {{1, 4}});
    compra(6, QStringLiteral("3"), {{2, 2}, {1, 1}});
    ASSERT_EQ(AutorizarCompra(*ctx, 5), TAutorizacion::Autorizado);
    ASSERT_EQ(AutorizarCompra(*ctx, 6), TAutorizacion::Autorizado);
    EXPECT_TRUE(aceptado(QStringLiteral("Compras"), 5));
    // 10 + 4. The single unit of product 1 in the second purchase goes to warehouse 3 and is not
    // counted here.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 14);
    EXPECT_EQ(existenciaAlmacen(2, 3), 2);
    // ExAct is again the total after the line: 10 + 4 = 14, then 20 + 2 = 22 and 14 + 1 = 15. The
    // two lines of the second purchase share the number n + 1.
    EXPECT_EQ(kardexCompras(), (QStringList{QStringLiteral("1|Tornillo|4|%1|14|1").arg(n),
                                            QStringLiteral("2|Tuerca|2|%1|22|1").arg(n + 1),
                                            QStringLiteral("1|Tornillo|1|%1|15|1").arg(n + 1)}));
    const auto cab = first(ctx->cnn,
                           QStringLiteral("SELECT Tipo, TipoPago, Almacen, Usuario, Proveedor FROM "
                                          "Tbl_App_SaldosCompras WHERE Id = :id"),
                           {{QStringLiteral("id"), n + 1}});
    ASSERT_TRUE(cab);
    EXPECT_EQ(text(cab->value(0)), QStringLiteral("Compra"));
    EXPECT_EQ(text(cab->value(1)), QStringLiteral("Contado"));
    EXPECT_EQ(cab->value(2).toInt(), 3);
    EXPECT_EQ(cab->value(3).toInt(), 1);
    // The announcement written by compra names no supplier, and the header then holds 0.
    EXPECT_EQ(cab->value(4).toInt(), 0);
    EXPECT_EQ(contador(19), n + 2);
}

// Two workstations answer the same notice at once: one writes the document, the other is told
// it was processed and writes nothing.
TEST_P(AutorizarAvisos, TwoWorkstationsAuthorisingTheSameAnnouncementWriteItOnce) {
    traspaso(7, QStringLiteral("E"), QStringLiteral("2"), QStringLiteral("0"), {{1, 3}});
    compra(5, QStringLiteral("0"), {{2, 1}});
    for (const bool esCompra : {false, true}) {
        SCOPED_TRACE(esCompra ? "compra" : "traspaso");
        // Holds both threads until each has its context open. Otherwise the first could finish
        // before the second had connected, and the two calls would never overlap.
        std::latch listos(2);
        // Each thread writes its own element, and the results are read after both joins, so the
        // arrays need no lock.
        TAutorizacion resultado[2] = {};
        bool fallo[2] = {};
        auto estacion = [&](int i) {
            // Each workstation has its own context and connections, made on its own thread.
            std::unique_ptr<TContexto> c = instalacion->abrir();
            c->ConfUsuario = 1;
            listos.arrive_and_wait();
            // An exception that leaves a thread's function ends the whole process, so a DbError is
            // kept as a flag and checked after the joins.
            try {
                resultado[i] = esCompra ? AutorizarCompra(*c, 5) : AutorizarTraspaso(*c, 7);
            } catch (const DbError&) {
                fallo[i] = true;
            }
        };
        std::thread a(estacion, 0), b(estacion, 1);
        a.join();
        b.join();
        EXPECT_FALSE(fallo[0] || fallo[1]);
        // Either workstation may win, so the results are counted rather than expected in an order:
        // one Autorizado and one YaProcesado.
        EXPECT_EQ((resultado[0] == TAutorizacion::Autorizado) + (resultado[1] == TAutorizacion::Autorizado),
                  1);
        EXPECT_EQ((resultado[0] == TAutorizacion::YaProcesado) + (resultado[1] == TAutorizacion::YaProcesado),
                  1);
    }
    EXPECT_EQ(kardexTraspasos().size(), 1);
    EXPECT_EQ(kardexCompras().size(), 1);
    // 10 + 3 and 20 + 1, applied once. A transfer written twice would have left 16.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 13);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 21);
    // And once more, later, from this one.
    EXPECT_EQ(AutorizarTraspaso(*ctx, 7), TAutorizacion::YaProcesado);
    EXPECT_EQ(AutorizarCompra(*ctx, 5), TAutorizacion::YaProcesado);
    EXPECT_EQ(kardexTraspasos().size(), 1);
}

// The document cannot be written (its line table is gone): nothing of it stays, its number is
// given back, and the announcement can be authorised again.
TEST_P(AutorizarAvisos, ADocumentThatFailsLeavesTheAnnouncementNotAccepted) {
    traspaso(7, QStringLiteral("E"), QStringLiteral("2"), QStringLiteral("0"), {{1, 3}});
    compra(5, QStringLiteral("0"), {{1, 1}});
    const qint64 n26 = contador(26), n19 = contador(19);
    // The line tables are renamed and the header tables are not, so the zero counts below prove
    // that a header does not outlive its failed lines.
    sql(QStringLiteral("ALTER TABLE Tbl_App_KardexTraspasos RENAME TO Tbl_App_KardexTraspasosAparte"));
    sql(QStringLiteral("ALTER TABLE Tbl_App_KardexCompras RENAME TO Tbl_App_KardexComprasAparte"));
    EXPECT_THROW(AutorizarTraspaso(*ctx, 7), DbError);
    EXPECT_THROW(AutorizarCompra(*ctx, 5), DbError);
    // The flag is read through CnnCom and the document through cnn, so both sides are checked for
    // having been undone.
    EXPECT_FALSE(aceptado(QStringLiteral("Traspasos"), 7));
    EXPECT_FALSE(aceptado(QStringLiteral("Compras"), 5));
    EXPECT_EQ(contador(26), n26);
    EXPECT_EQ(contador(19), n19);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasos")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")).toInt(), 0);
    // Still the starting stock; the two announcements would have brought it to 10 + 3 + 1 = 14.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 10);
}

QUVO_MOTORES(AutorizarAvisos);

} // namespace
