/*
 * Checks how stock moves: a product's main figure lives in its own row, each other warehouse has a
 * row in Tbl_App_Existencias, and a composite passes its movement on to its components. Movements
 * are made one by one through TProducto::ModExistencia, together through TLoteExistencias, or
 * directly through TExistencias, and the tests require the same figures, totals and errors from
 * the first two. A batch is filled with Agregar, run with Aplicar and only then asked for its
 * totals. Other tests cover rounding to four decimals, failed movements inside an open document,
 * and sessions that compete for the same rows.
 */
#include "ProductosPrueba.h"

#include "platform/db/Transaction.h"
#include "products/Existencias.h"
#include "products/LoteExistencias.h"
#include "shell/Sistema.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <thread>

using namespace platform::db;

namespace {

class Existencias : public prueba::ProductosPrueba {
protected:
    // Loads the product afresh for each movement and answers what ModExistencia returns: the
    // product's total over main stock and warehouses, or the last component's total for a
    // composite. Warehouse 0 is the main stock. With `en` the movement runs on another session's
    // context.
    double mover(int id, int almacen, double cantidad, TContexto* en = nullptr) {
        TProducto p(en ? *en : *ctx);
        EXPECT_TRUE(p.SelProductoParaGuardarVenta(QString::number(id)));
        return p.ModExistencia(QVVenta, almacen, cantidad, 1);
    }
    qint64 filasAviso() {
        return scalar(ctx->CnnCom, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_AvisosInventarios"))
            .toLongLong();
    }
};

TEST_P(Existencias, SimpleProductMovesOneWarehouseAndAnswersTheTotal) {
    alta(1, {{QStringLiteral("Existencia"), 10}, {QStringLiteral("TipoProducto"), 2}});
    // The first movement into a warehouse creates its row.
    EXPECT_DOUBLE_EQ(mover(1, 3, -2), 8);
    // The new row starts from 0 and may go negative: 0 - 2 = -2, while the total is 10 - 2 = 8.
    EXPECT_EQ(existenciaAlmacen(1, 3), -2);
    EXPECT_DOUBLE_EQ(mover(1, 3, 5), 13);
    EXPECT_EQ(existenciaAlmacen(1, 3), 3);
    // The main stock becomes 10 - 1.25 = 8.75, and the 3 in warehouse 3 bring the total to 11.75.
    EXPECT_DOUBLE_EQ(mover(1, 0, -1.25), 11.75);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 8.75);
    // Stock keeps four decimals.
    EXPECT_DOUBLE_EQ(mover(1, 0, 1.0 / 3), 12.0833);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 9.0833);
    // The single row is warehouse 3's: movements of warehouse 0 change the product's own
    // Existencia and create no row.
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Existencias WHERE Producto = 1"))
                  .toInt(),
              1);
    EXPECT_FALSE(scalar(ctx->cnn, QStringLiteral("SELECT ExSincronizado FROM Tbl_App_Productos WHERE Id = 1"))
                     .toBool());

    TProducto p(*ctx);
    ASSERT_TRUE(p.SelProductoParaVenta(QStringLiteral("1"), QVT_Id));
    // A warehouse without a row, such as 4, reads as 0, and the call without an argument adds main
    // stock and warehouses: 9.0833 + 3.
    EXPECT_DOUBLE_EQ(p.Existencia(0), 9.0833);
    EXPECT_DOUBLE_EQ(p.Existencia(3), 3);
    EXPECT_DOUBLE_EQ(p.Existencia(4), 0);
    EXPECT_DOUBLE_EQ(p.Existencia(), 12.0833);
    // The loaded main stock follows the object's own movements.
    p.ModExistencia(QVVenta, 0, -0.0833, 2);
    EXPECT_DOUBLE_EQ(p.Existencia(0), 9);
}

TEST_P(Existencias, StockKeepsFourDecimalsWithExactHalvesToTheEvenNeighbour) {
    // 10 + 0.00125 = 10.00125 lies halfway and goes to 10.0012 because 2 is even, while 10.00135
    // goes to 10.0014 because 3 is odd. None of these halves exists exactly in binary, so the
    // rounding has to treat the figure as the decimal it stands for.
    const struct {
        double inicial, cantidad, principal, almacen;
    } casos[] = {
        {10, 0.00125, 10.0012, 0.0012},  {10, 0.00135, 10.0014, 0.0014}, {0, 0.00015, 0.0002, 0.0002},
        {0, -0.00125, -0.0012, -0.0012}, {2, 0.00035, 2.0004, 0.0004},   {1, 0.00003, 1, 0},
    };
    int id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicial << " + " << c.cantidad);
        alta(id, {{QStringLiteral("Existencia"), c.inicial}});
        mover(id, 0, c.cantidad);
        EXPECT_DOUBLE_EQ(existenciaPrincipal(id), c.principal);
        // Warehouse 6 has no row for this product yet, so here the quantity is rounded on its own,
        // starting from 0 instead of `inicial`.
        mover(id, 6, c.cantidad);
        // No case expects -99, so a missing row is told apart from the stored 0 of the last case.
        EXPECT_DOUBLE_EQ(existenciaAlmacen(id, 6).value_or(-99), c.almacen);
        ++id;
    }
    // A returned composite: 1.005 units of 0.25 each put back 0.25125 of the component.
    alta(50, {{QStringLiteral("TipoProducto"), 3}});
    alta(51, {{QStringLiteral("Existencia"), 10}, {QStringLiteral("TipoProducto"), 2}});
    componente(50, 51, 0.25);
    // 10 + 0.25125 = 10.25125 is again a half and goes down to the even 10.2512.
    EXPECT_DOUBLE_EQ(mover(50, 0, 1.005), 10.2512);
}

TEST_P(Existencias, CompositeMovesItsComponentsIntoNewWarehouseRows) {
    alta(1, {{QStringLiteral("TipoProducto"), 3}, {QStringLiteral("Existencia"), 100}});
    alta(2, {{QStringLiteral("Existencia"), 10}});
    alta(3, {{QStringLiteral("Existencia"), 4}, {QStringLiteral("TipoProducto"), 2}});
    componente(1, 2, 2);
    componente(1, 3, 0.5);

    EXPECT_DOUBLE_EQ(mover(1, 0, -3), 2.5); // the last component's total
    // Three composites take 3 x 2 = 6 from product 2 and 3 x 0.5 = 1.5 from product 3.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 4);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(3), 2.5);
    // The composite's own figure is left as it was, even though it holds one.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 100);

    // Two units put 2 x 2 = 4 and 2 x 0.5 = 1 into warehouse 4. The answer is product 3's total,
    // 2.5 in main stock plus 1, and the composite gets no warehouse row of its own.
    EXPECT_DOUBLE_EQ(mover(1, 4, 2), 3.5);
    EXPECT_EQ(existenciaAlmacen(2, 4), 4);
    EXPECT_EQ(existenciaAlmacen(3, 4), 1);
    EXPECT_FALSE(existenciaAlmacen(1, 4));
}

// A document's lines moved together end as the same lines moved one by one: the totals each line
// answers, the figures and the warehouse rows made on the way, with a product on several lines, a
// composite, a service and a figure that needs rounding.
TEST_P(Existencias, LinesMovedTogetherEndAsMovedOneByOne) {
    alta(1, {{QStringLiteral("Existencia"), 10}, {QStringLiteral("TipoProducto"), 2}});
    alta(2, {{QStringLiteral("Existencia"), 5}});
    alta(3, {{QStringLiteral("TipoProducto"), 3}});
    alta(4, {{QStringLiteral("TipoProducto"), 5}, {QStringLiteral("Existencia"), 7}});
    componente(3, 1, 0.5);
    componente(3, 2, 2);
    mover(2, 4, 3); // a warehouse row that exists before the document
    // Later lines build on earlier ones, also when these reach a product as a component. Product 1
    // goes 10 - 2 = 8, then 8 - 0.5 = 7.5 through composite 3, then 7.8333 with its second line,
    // and the batch has to answer these same totals in between.
    const struct {
        int producto, almacen;
        double cantidad;
    } lineas[] = {{1, 0, -2}, {2, 4, 1.00005}, {3, 0, -1},   {1, 0, 1.0 / 3},
                  {4, 0, -1}, {1, 6, 2},       {2, 0, -0.5}, {3, 6, 1}};
    // The warehouse rows are sorted by Id but the Id is not selected: a batch must create them in
    // the same order, while the numbers they get may differ.
    const auto estado = [this] {
        return rowValues(ctx->cnn,
                         QStringLiteral("SELECT Id, Existencia, ExSincronizado FROM Tbl_App_Productos "
                                        "ORDER BY Id")) +
               rowValues(ctx->cnn, QStringLiteral("SELECT Producto, Almacen, Existencia, Sincronizado FROM "
                                                  "Tbl_App_Existencias ORDER BY Id"));
    };
    std::vector<double> totales;
    QList<QVariantList> unoPorUno;
    {
        // This transaction is never committed. Its movements have to vanish with the block, or the
        // batches below would start from other stock than the single movements did.
        Transaction documento(ctx->cnn);
        for (const auto& l : lineas)
            totales.push_back(mover(l.producto, l.almacen, l.cantidad));
        unoPorUno = estado();
    }
    // The main figures read by the batch, or handed over as a sale reads them with its products: those
    // of none, of product 1 only, of every product.
    for (const int entregadas : {0, 1, 4}) {
        SCOPED_TRACE(entregadas);
        Transaction documento(ctx->cnn);
        // unique_ptr keeps each product at a fixed address while the vector grows, and the vector,
        // declared before the batch, is destroyed after it.
        std::vector<std::unique_ptr<TProducto>> productos;
        TLoteExistencias lote(*ctx);
        for (const auto& l : lineas) {
            productos.push_back(std::make_unique<TProducto>(*ctx));
            ASSERT_TRUE(productos.back()->SelProductoParaGuardarVenta(QString::number(l.producto)));
            lote.Agregar(*productos.back(), QVVenta, l.almacen, l.cantidad, 1);
            // Compared with the product's Id, so 1 hands over product 1 alone and 4 hands over all
            // of them. A product on several lines is handed over once for each line.
            if (l.producto <= entregadas)
                lote.PrincipalLeida(l.producto, productos.back()->Existencia(0));
        }
        lote.Aplicar();
        // Total(i) follows the order of the Agregar calls, one figure per line. A composite's line
        // counts as one, whatever its number of components.
        for (size_t i = 0; i < totales.size(); ++i)
            EXPECT_DOUBLE_EQ(lote.Total(i), totales[i]) << "line " << i;
        EXPECT_EQ(estado(), unoPorUno);
    }
}

TEST_P(Existencias, SumsLandOnTheRoundedFigureNotOnABinaryResidue) {
    // Each row: the stock a product starts with, the movements made of it, and the stock they leave,
    // exactly, whether moved one by one in the main stock or a warehouse, or together in one batch.
    struct Caso {
        double inicial;
        std::vector<double> movimientos;
        double queda;
    };
    // In binary 0.1 + 0.2 gives 0.30000000000000004, and 0.7 + 0.1 - 0.8 gives a tiny negative
    // number instead of 0. Such a residue must not reach the stored figure.
    const Caso casos[] = {
        {0, {0.1, 0.2}, 0.3},
        {1.1, {-0.7, -0.4}, 0},
        {0, {0.7, 0.1, -0.8}, 0},
        {0, {25.5, -0.3, -0.1, -12.35}, 12.75},
        {0, {100.3, -0.1, -0.2, -50}, 50},
    };
    int id = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicial << " and " << c.movimientos.size() << " movements");
        ++id;
        alta(id, {{QStringLiteral("Existencia"), c.inicial}});
        // Gives warehouse 6 the same starting figure as the main stock, so both go through the
        // same sums.
        mover(id, 6, c.inicial);
        for (double m : c.movimientos) {
            mover(id, 0, m);
            mover(id, 6, m);
        }
        // EXPECT_EQ compares exactly. EXPECT_DOUBLE_EQ allows a few units in the last place and
        // would accept 0.30000000000000004 for 0.3.
        EXPECT_EQ(existenciaPrincipal(id), c.queda);
        EXPECT_EQ(existenciaAlmacen(id, 6).value_or(-99), c.queda);

        // The first product has already been moved, so the batch gets a new one with the same
        // start. All its lines are for this one product, so each must continue from the figure the
        // line before it left.
        ++id;
        alta(id, {{QStringLiteral("Existencia"), c.inicial}});
        {
            Transaction documento(ctx->cnn);
            std::vector<std::unique_ptr<TProducto>> productos;
            TLoteExistencias lote(*ctx);
            for (double m : c.movimientos) {
                productos.push_back(std::make_unique<TProducto>(*ctx));
                ASSERT_TRUE(productos.back()->SelProductoParaGuardarVenta(QString::number(id)));
                lote.Agregar(*productos.back(), QVVenta, 0, m, 1);
            }
            lote.Aplicar();
            documento.commit();
        }
        EXPECT_EQ(existenciaPrincipal(id), c.queda);
    }
}

// A component gone from the catalogue fails the lines moved together as it fails one by one.
TEST_P(Existencias, LinesMovedTogetherFailOnAProductThatIsGone) {
    alta(1, {{QStringLiteral("TipoProducto"), 3}});
    alta(2, {{QStringLiteral("Existencia"), 10}});
    componente(1, 2, 1);
    componente(1, 99, 1);
    Transaction documento(ctx->cnn);
    TProducto p(*ctx);
    ASSERT_TRUE(p.SelProductoParaGuardarVenta(QStringLiteral("1")));
    TLoteExistencias lote(*ctx);
    // Stands outside the try: the batch must accept the composite without complaint, and the
    // missing component 99 must come out in Aplicar.
    lote.Agregar(p, QVVenta, 0, -1, 1);
    try {
        lote.Aplicar();
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Posible error con la base de datos en el post de existencias, por "
                                 "favor reporta este error a soporte QUVO Vozeda, Gracias!"));
    }
}

// A figure the storage refuses is told by the product and the field, whichever way it moved: one by
// one into the main figure or a warehouse row, or with other lines of a document.
TEST_P(Existencias, ARefusedFigureNamesTheProductAndTheField) {
    // The main stock starts just under the upper limit of 9,999,999,999.99, so adding 5 gives
    // 10,000,000,004 and is refused. The warehouse case exceeds the limit by its own quantity,
    // 2e10, in a row that starts from nothing.
    alta(1, {{QStringLiteral("Nombre"), QStringLiteral("Refresco pieza")},
             {QStringLiteral("Existencia"), 9999999999.0}});
    alta(2, {{QStringLiteral("Nombre"), QStringLiteral("Sal")}, {QStringLiteral("Existencia"), 10}});
    const QString fuera =
        QStringLiteral("Producto \"Refresco pieza\": El valor de Existencia está fuera del rango "
                       "permitido (de -9,999,999,999.99 a 9,999,999,999.99).");
    const struct {
        const char* como;
        std::function<void()> mover;
    } casos[] = {
        {"main", [&] { mover(1, 0, 5); }},
        {"warehouse", [&] { mover(1, 3, 2e10); }},
        {"together",
         [&] {
             TProducto sal(*ctx), refresco(*ctx);
             ASSERT_TRUE(sal.SelProductoParaGuardarVenta(QStringLiteral("2")));
             ASSERT_TRUE(refresco.SelProductoParaGuardarVenta(QStringLiteral("1")));
             TLoteExistencias lote(*ctx);
             // The valid line goes in first, so the message has to name the product whose figure
             // was refused and not simply the first of the batch.
             lote.Agregar(sal, QVVenta, 0, -1, 1);
             lote.Agregar(refresco, QVVenta, 0, 5, 1);
             lote.Aplicar();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // Each case gets its own transaction because PostgreSQL, after a failed statement, refuses
        // any other until a rollback.
        Transaction documento(ctx->cnn);
        try {
            c.mover();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.falla(), Falla::Rango);
            EXPECT_EQ(e.message(), fuera);
        }
    }
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 9999999999.0);
    // Product 2 had a valid line of -1 in the batch; it was undone with the document, so the stock
    // is 10 and not 9.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 10);
}

TEST_P(Existencias, ServicesAndEmptyCompositesMoveNothing) {
    // With these two settings at 1, the count of notices at the end also shows that a movement
    // that changes no figure writes no notice.
    ctx->Configuracion->ConfAvisosInventarios.SetDat(1, QStringLiteral("1"));
    ctx->Configuracion->ConfAvisosInventarios.SetDat(3, QStringLiteral("1"));
    alta(1, {{QStringLiteral("TipoProducto"), 5}, {QStringLiteral("Existencia"), 7}});
    alta(2, {{QStringLiteral("TipoProducto"), 3}});
    // Kind 5 moves nothing although the product holds 7, and a composite without components has
    // nothing to pass the movement to. Both answer 0, not a total.
    EXPECT_EQ(mover(1, 0, -1), 0);
    EXPECT_EQ(mover(2, 0, -1), 0);
    TProducto generico(*ctx);
    ASSERT_TRUE(generico.SelProductoParaGuardarVenta(QStringLiteral("00")));
    EXPECT_EQ(generico.ModExistencia(QVVenta, 0, -1, 1), 0);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 7);
    EXPECT_EQ(filasAviso(), 0);
}

TEST_P(Existencias, FailedMovementRaisesAndKeepsNothingOfTheDocument) {
    alta(1, {{QStringLiteral("TipoProducto"), 3}});
    alta(2, {{QStringLiteral("Existencia"), 10}});
    alta(5, {{QStringLiteral("Existencia"), 10}});
    componente(1, 2, 1);
    componente(1, 99, 1); // a component that no longer exists

    Transaction documento(ctx->cnn);
    // Product 5 moves first in the same document, to show that the failure below undoes the
    // composite's own movement and nothing before it.
    EXPECT_DOUBLE_EQ(mover(5, 0, -1), 9);
    try {
        mover(1, 0, -1);
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Posible error con la base de datos en el post de existencias, por "
                                 "favor reporta este error a soporte QUVO Vozeda, Gracias!"));
    }
    // All components or none; the document is still the caller's to commit or roll back.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 10);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(5), 9);
    documento.rollback();
    EXPECT_DOUBLE_EQ(existenciaPrincipal(5), 10);
}

TEST_P(Existencias, AProductDeletedBeforeTheSaveMovesNothing) {
    ctx->Configuracion->ConfAvisosInventarios.SetDat(1, QStringLiteral("1"));
    ctx->Configuracion->ConfAvisosInventarios.SetDat(3, QStringLiteral("1"));
    TProducto p(*ctx);
    ASSERT_FALSE(p.SelProductoParaGuardarVenta(QStringLiteral("42")));
    // The object is used although its load found nothing. It must answer 0 instead of raising, and
    // must not create a warehouse row for a product that does not exist.
    EXPECT_EQ(p.ModExistencia(QVVenta, 0, -1, 1), 0);
    EXPECT_EQ(p.ModExistencia(QVVenta, 3, -1, 1), 0);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Existencias")).toInt(), 0);
    EXPECT_EQ(filasAviso(), 0);
}

TEST_P(Existencias, AStockChangedSinceTheProductWasLoadedIsReadAgain) {
    alta(1, {{QStringLiteral("Existencia"), 10}});
    alta(2, {});
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = NULL WHERE Id = 2"));
    TProducto p(*ctx), vacio(*ctx);
    ASSERT_TRUE(p.SelProductoParaGuardarVenta(QStringLiteral("1")));
    ASSERT_TRUE(vacio.SelProductoParaGuardarVenta(QStringLiteral("2")));
    // Another workstation sells three after the load: the movement starts from what is stored.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 7 WHERE Id = 1"));
    // 7 - 1 = 6. Starting from the 10 that was loaded would store 9 and bring back the three units
    // the other workstation sold.
    EXPECT_DOUBLE_EQ(p.ModExistencia(QVVenta, 0, -1, 1), 6);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 6);
    EXPECT_DOUBLE_EQ(p.Existencia(0), 6);
    // The second movement on the same object starts from the 6 the first one left: 6 - 1.5 = 4.5.
    EXPECT_DOUBLE_EQ(p.ModExistencia(QVVenta, 0, -1.5, 1), 4.5);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 4.5);
    // No stock yet counts as none.
    EXPECT_DOUBLE_EQ(vacio.ModExistencia(QVVenta, 0, -2, 1), -2);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), -2);
}

TEST_P(Existencias, ProductLoadedWithoutItsKindCannotMoveStock) {
    alta(1, {{QStringLiteral("Existencia"), 10}});
    TProducto p(*ctx);
    ASSERT_TRUE(p.SelProducto(QStringLiteral("1"), QVT_Id, QVP_AgregarProductoVenta));
    // The kind decides whether a movement goes to the product, to its components or nowhere, so
    // without it the call is refused before anything is written. It raises logic_error and not
    // DbError because the fault lies in how the caller loaded the product.
    EXPECT_THROW(p.ModExistencia(QVVenta, 0, -1, 0), std::logic_error);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 10);
}

TEST_P(Existencias, TwoWorkstationsMovingTheSameProductLoseNothing) {
    alta(1, {{QStringLiteral("Existencia"), 1000}});
    constexpr int kVeces = 40;
    auto estacion = [&](double cantidad) {
        try {
            // Each thread opens its own context, since a Qt connection belongs to the thread that
            // created it. Warehouse 2 has no row at first, so the two threads also compete to
            // create it.
            const std::unique_ptr<TContexto> propio = instalacion->abrir();
            for (int i = 0; i < kVeces; ++i) {
                mover(1, 0, cantidad, propio.get());
                mover(1, 2, cantidad, propio.get());
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a(estacion, -1.0);
    std::thread b(estacion, -0.5);
    a.join();
    b.join();
    // 40 x (1 + 0.5) = 60 leaves 940 in main stock and -60 in the warehouse. Any lost update would
    // leave a higher figure.
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 1000 - kVeces * 1.5);
    EXPECT_EQ(existenciaAlmacen(1, 2), -kVeces * 1.5);
}

// A lock held by another workstation is told as one, so the document around the move is written
// again instead of failing.
TEST_P(Existencias, ALockMetWhileMovingStaysRetryable) {
    alta(1, {{QStringLiteral("Existencia"), 10}});
    const std::unique_ptr<TContexto> otro = instalacion->abrir();
    Transaction suya(otro->cnn);
    // A plain SELECT in PostgreSQL does not hold the row against writers, so the dialect's locking
    // clause is added. Where that clause is empty, the open transaction itself is what blocks the
    // move.
    scalar(otro->cnn, QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1") +
                          otro->cnn.dialect().forUpdate());
    const bool sqlite = ctx->cnn.engine() == Engine::SQLite;
    std::optional<Transaction> nuestra;
    if (sqlite) {
        // The move's own transaction meets the other's write lock at once.
        sql(QStringLiteral("PRAGMA busy_timeout = 0"));
    } else {
        // SET LOCAL lasts until its transaction ends, so one has to be open first and the move
        // then runs inside it. The wait for the lock is cut to 1 ms.
        nuestra.emplace(ctx->cnn);
        sql(QStringLiteral("SET LOCAL lock_timeout = 1"));
    }
    try {
        mover(1, 0, -1);
        ADD_FAILURE() << "the move went through another workstation's lock";
    } catch (const DbError& e) {
        // transient() is what lets a caller tell a lock, worth another try, from an error that
        // would come back.
        EXPECT_TRUE(e.transient()) << e.message().toStdString();
    }
    // Ends our transaction first, which also drops its lock_timeout. On SQLite the optional is
    // empty and nothing happens here.
    nuestra.reset();
    suya.rollback();
    if (sqlite)
        sql(QStringLiteral("PRAGMA busy_timeout = 10000"));
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 10);
}

TEST_P(Existencias, TheQuickMainStockWriteWaitsForTheFigureItWasGiven) {
    alta(1, {{QStringLiteral("Existencia"), 10}});
    Connection& cnn = ctx->cnn;
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET ExSincronizado = TRUE WHERE Id = 1"));
    // Another workstation moved it since: nothing is written.
    EXPECT_FALSE(TExistencias::CambiarPrincipalSiIgual(cnn, 1, 9, 5));
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 10);
    EXPECT_TRUE(
        scalar(cnn, QStringLiteral("SELECT ExSincronizado FROM Tbl_App_Productos WHERE Id = 1")).toBool());

    const TExistencias::TMovida almacen = TExistencias::Mover(cnn, 1, 4, 2.5);
    // A movement answers the figure of the place it touched and the product's total, here 2.5 and
    // 10 + 2.5.
    EXPECT_DOUBLE_EQ(almacen.Existencia, 2.5);
    EXPECT_DOUBLE_EQ(almacen.Total, 12.5);
    // The stored figure is the expected 10, so 7.5 is written and the flag is cleared in the same
    // call.
    EXPECT_EQ(TExistencias::CambiarPrincipalSiIgual(cnn, 1, 10, 7.5), std::optional<double>(10));
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 7.5);
    EXPECT_FALSE(
        scalar(cnn, QStringLiteral("SELECT ExSincronizado FROM Tbl_App_Productos WHERE Id = 1")).toBool());
    const TExistencias::TMovida principal = TExistencias::Mover(cnn, 1, 0, -0.5);
    // 7.5 - 0.5 = 7 in main stock, and with the 2.5 of warehouse 4 the total is 9.5.
    EXPECT_DOUBLE_EQ(principal.Existencia, 7);
    EXPECT_DOUBLE_EQ(principal.Total, 9.5);

    EXPECT_DOUBLE_EQ(TExistencias::Total(cnn, 1), 9.5);
    EXPECT_DOUBLE_EQ(TExistencias::DeAlmacen(cnn, 1, 0), 7);
    EXPECT_DOUBLE_EQ(TExistencias::DeAlmacen(cnn, 1, 4), 2.5);
    EXPECT_DOUBLE_EQ(TExistencias::DeAlmacen(cnn, 1, 5), 0);
    // Reading an unknown product answers 0, but moving one raises.
    EXPECT_DOUBLE_EQ(TExistencias::Total(cnn, 99), 0);
    EXPECT_THROW(TExistencias::Mover(cnn, 99, 0, 1), DbError);
}

// A document takes its products' rows and their components' by key: a catalogue many times bigger
// than the document is not read for it.
TEST_P(Existencias, ADocumentLocksItsProductsAndComponentsReadingOnlyTheirRows) {
    if (ctx->cnn.dialect().forUpdate().isEmpty())
        GTEST_SKIP() << "the transaction already holds the whole database";
    constexpr int kCatalogo = 3000;
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Costo, TipoProducto, Grabable, "
            "Existencia, Inactivo, TasaCero, UnidadSAT) SELECT n, 'Producto ' || n, 10, 7, 1, TRUE, "
            "100, FALSE, FALSE, 'H87' FROM generate_series(1, :n) AS g(n)"),
        {{QStringLiteral("n"), kCatalogo}});
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET TipoProducto = 3 WHERE Id = 2600"));
    componente(2600, 10, 1);
    componente(2600, 2999, 2);
    // Gives the planner the table's real size and spread of values. Without these statistics it
    // might choose to read the whole table, and the row count below would no longer judge the lock
    // query.
    sql(QStringLiteral("ANALYZE"));
    // Every row read of the catalogue and its indexes by this transaction so far.
    const auto leidas = [this] {
        // These functions count for the current transaction only, so the difference between two
        // calls inside it is what was read in between. The indexes are included, so reading a
        // whole index shows up as well.
        return scalar(ctx->cnn,
                      QStringLiteral(
                          "SELECT SUM(pg_stat_get_xact_tuples_returned(c.oid) + "
                          "pg_stat_get_xact_tuples_fetched(c.oid)) FROM pg_class c WHERE c.oid = "
                          "'tbl_app_productos'::regclass OR c.oid IN (SELECT indexrelid FROM pg_index "
                          "WHERE indrelid = 'tbl_app_productos'::regclass)"))
            .toLongLong();
    };
    const std::unique_ptr<TContexto> otro = instalacion->abrir();
    const struct {
        // Pairs of product and warehouse. Composite 2600 brings in its components 10 and 2999, a
        // repeated 5 is locked once, 0 has no row to lock, and a line for warehouse 3 still locks
        // the products' rows.
        std::vector<std::pair<int, int>> filas;
        std::set<int> tomadas;
    } casos[] = {
        {{{77, 0}, {5, 0}, {2500, 0}}, {5, 77, 2500}},
        {{{2600, 0}, {5, 0}, {5, 0}, {0, 0}}, {5, 10, 2600, 2999}},
        {{{2600, 3}, {5, 0}}, {5, 10, 2600, 2999}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - casos));
        Transaction nuestra(ctx->cnn);
        const qint64 antes = leidas();
        TExistencias::Bloquear(ctx->cnn, c.filas);
        // Reading the catalogue in full would count at least 3000 rows; the limit is 300.
        EXPECT_LT(leidas() - antes, kCatalogo / 10);
        // What another workstation cannot take now is what the document holds.
        Transaction suya(otro->cnn);
        // SKIP LOCKED leaves out rows held by another transaction instead of waiting for them, so
        // the Ids missing from the answer are those that Bloquear took.
        std::set<int> libres;
        for (const QVariantList& r :
             rowValues(otro->cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos FOR UPDATE SKIP LOCKED")))
            libres.insert(r.value(0).toInt());
        std::set<int> tomadas;
        for (int id = 1; id <= kCatalogo; ++id)
            if (!libres.count(id))
                tomadas.insert(id);
        EXPECT_EQ(tomadas, c.tomadas);
    }
}

// gtest runs a TEST_P body only for parameters registered for its suite, and GetParam() then gives
// the engine.
QUVO_MOTORES(Existencias);

} // namespace
