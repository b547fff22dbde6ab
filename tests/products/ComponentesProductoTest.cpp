/*
 * Checks that a composite product's stored cost stays equal to the sum of its components'
 * quantities times their costs, whichever way the components change. Each test works through
 * TComponentesProducto on the fixture's database and then reads the product, history, cloud queue
 * or counter tables with plain SQL, so the result is judged by what was stored and not just by
 * what the call answered. The tests start from the same three products and run once per database
 * engine. The last one uses a second session and a thread to make two changes overlap.
 */
#include "ProductosPrueba.h"

#include "products/ComponentesProducto.h"

#include "platform/db/Transaction.h"
#include "shell/Contexto.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;

namespace {

class ComponentesProducto : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A fatal assertion inside the base SetUp returns from that function only, so without this
        // check the inserts below would run on a fixture that was never prepared.
        if (HasFatalFailure())
            return;
        // The composite (TipoProducto 3) starts at cost 0 with both sync flags set, so a test can
        // see the cost being filled in and the flags being cleared. The two products after it are
        // its components, at 12.50 and 4.00.
        alta(10, {{QStringLiteral("TipoProducto"), 3},
                  {QStringLiteral("Costo"), 0.0},
                  {QStringLiteral("Sincronizado"), true},
                  {QStringLiteral("ExSincronizado"), true}});
        alta(11, {{QStringLiteral("Nombre"), QStringLiteral("Harina")},
                  {QStringLiteral("Costo"), 12.5},
                  {QStringLiteral("Unidad"), 2}});
        alta(12, {{QStringLiteral("Nombre"), QStringLiteral("Azúcar")},
                  {QStringLiteral("Costo"), 4.0},
                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")}});
    }
    double costo(int id) {
        return valor(QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    }
    QStringList historial() {
        QStringList r;
        QSqlQuery q = exec(ctx->cnn, QStringLiteral("SELECT Producto, Tipo, Valor, Modulo FROM "
                                                    "Tbl_Hist_PreciosyCostos ORDER BY Id"));
        // QString::number drops trailing zeros, so a stored 12.00 reads as 12. The four-argument
        // arg() fills the markers in one pass, so a % inside a value is not replaced a second
        // time.
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toString(), q.value(1).toString(),
                          QString::number(q.value(2).toDouble()), q.value(3).toString());
        return r;
    }
    QStringList acciones() {
        QStringList r;
        QSqlQuery q =
            exec(ctx->cnn, QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones "
                                          "ORDER BY Id"));
        while (q.next())
            r << QStringLiteral("%1/%2/%3/%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
        return r;
    }
    qint64 consecutivo(int id) {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toLongLong();
    }
    // Makes every insert into Tbl_Hist_PreciosyCostos fail.
    void bloquearHistorial() {
        if (GetParam() == Engine::SQLite) {
            sql(QStringLiteral("CREATE TRIGGER bloqueo BEFORE INSERT ON Tbl_Hist_PreciosyCostos "
                               "BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
            return;
        }
        // PostgreSQL takes a trigger's body from a separate function, and a trigger there is per
        // statement unless FOR EACH ROW is given.
        sql(QStringLiteral(
            "CREATE FUNCTION bloqueo() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'bloqueada'; "
            "END $$ LANGUAGE plpgsql"));
        sql(QStringLiteral("CREATE TRIGGER bloqueo BEFORE INSERT ON Tbl_Hist_PreciosyCostos FOR EACH ROW "
                           "EXECUTE FUNCTION bloqueo()"));
    }
};

TEST_P(ComponentesProducto, EveryChangeOfComponentsWritesTheCompositesCostWithItsHistoryAndFlags) {
    TComponentesProducto c(*ctx);
    // Counter 33 holds the Id the next component row takes: two additions use primero and primero
    // + 1 and leave it at primero + 2.
    const qint64 primero = consecutivo(33);
    TCostoCompuesto r = c.Agregar(10, 12, 3);
    EXPECT_DOUBLE_EQ(r.Costo, 12);
    // The 3 x 4.00 = 12 already there plus 2 x 12.50 = 25 makes 37.
    r = c.Agregar(10, 11, 2);
    EXPECT_EQ(r.Producto, 10);
    EXPECT_DOUBLE_EQ(r.Costo, 37);
    EXPECT_DOUBLE_EQ(costo(10), 37);
    EXPECT_EQ(consecutivo(33), primero + 2);

    // The newest first, with the component's name.
    const QList<TComponente> lista = c.Lista(10);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Id, primero + 1);
    EXPECT_EQ(lista[0].idcomp, 11);
    EXPECT_EQ(lista[0].nombreprod, QStringLiteral("Harina"));
    EXPECT_DOUBLE_EQ(lista[0].Cantidad, 2);
    EXPECT_EQ(lista[1].Id, primero);
    EXPECT_EQ(lista[1].nombreprod, QStringLiteral("Azúcar"));

    // Deleting the 2 x 12.50 leaves 3 x 4.00, and the deletion is queued for the cloud copy.
    ASSERT_TRUE(c.Borrar(primero + 1).has_value());
    EXPECT_DOUBLE_EQ(costo(10), 12);
    EXPECT_EQ(acciones(), QStringList{QStringLiteral("Componentes/B/N/%1").arg(primero + 1)});
    // A quantity typed in the grid counts as well.
    r = c.CambiarCantidad(primero, 5).value();
    EXPECT_DOUBLE_EQ(r.Costo, 20);
    EXPECT_DOUBLE_EQ(costo(10), 20);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Componentes WHERE Id = :id"),
                           {{QStringLiteral("id"), primero}})
                         .toDouble(),
                     5);

    EXPECT_EQ(historial(),
              (QStringList{QStringLiteral("10 Costo 12 Ajustes"), QStringLiteral("10 Costo 37 Ajustes"),
                           QStringLiteral("10 Costo 12 Ajustes"), QStringLiteral("10 Costo 20 Ajustes")}));
    // Both flags were true in SetUp, so false can only come from the changes above. A column name
    // cannot be a bound parameter, hence arg().
    for (const char* bandera : {"Sincronizado", "ExSincronizado"})
        EXPECT_FALSE(
            valor(QStringLiteral("SELECT %1 FROM Tbl_App_Productos WHERE Id = 10").arg(bandera)).toBool())
            << bandera;
    // The same quantity again changes no cost and adds no history.
    c.CambiarCantidad(primero, 5);
    EXPECT_EQ(historial().size(), 4);

    // A row already gone is left alone.
    EXPECT_FALSE(c.Borrar(primero + 1).has_value());
    EXPECT_FALSE(c.CambiarCantidad(primero + 1, 9).has_value());
    EXPECT_EQ(acciones().size(), 1);
}

// One component is added while the history still accepts rows; after that, each change reaches its
// cost and has to be undone whole: row, quantity, cost, counter and queue entry.
TEST_P(ComponentesProducto, AChangeWhoseCostCannotBeWrittenLeavesNothingBehind) {
    TComponentesProducto c(*ctx);
    c.Agregar(10, 12, 3);
    const qint64 fila = c.Lista(10).front().Id;
    bloquearHistorial();
    const qint64 siguiente = consecutivo(33);
    const struct {
        const char* caso;
        std::function<void()> cambio;
    } casos[] = {
        {"add", [&] { c.Agregar(10, 11, 2); }},
        {"delete", [&] { c.Borrar(fila); }},
        {"quantity", [&] { c.CambiarCantidad(fila, 7); }},
    };
    // The cases share one database without a reset, because each must leave the single row at
    // quantity 3 and the cost at 3 x 4.00 = 12.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        EXPECT_THROW(k.cambio(), DbError);
        ASSERT_EQ(c.Lista(10).size(), 1);
        EXPECT_DOUBLE_EQ(c.Lista(10).front().Cantidad, 3);
        EXPECT_DOUBLE_EQ(costo(10), 12);
        EXPECT_EQ(consecutivo(33), siguiente);
        EXPECT_TRUE(acciones().isEmpty());
    }
    // A composite that is gone takes no components.
    EXPECT_THROW(c.Agregar(99, 12, 1), DbError);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Componentes WHERE Producto = 99")).toInt(),
              0);
}

// Used as LIKE patterns, 750% and 75_1 would both match the barcode 7501, so finding nothing shows
// they are compared as plain text. A product's name is no code either.
TEST_P(ComponentesProducto, ACodeNamesAProductByIdOrBarcodeTakenLiterally) {
    const struct {
        const char* codigo;
        qint64 id;
        const char* unidad;
    } casos[] = {
        {"11", 11, "Kilogramo"}, {"7501", 12, "Pieza"}, {"750%", 0, ""},
        {"75_1", 0, ""},         {"Harina", 0, ""},     {"-11", 0, ""},
    };
    // Gives the two products that are found different units, so the unit name is checked against
    // the right product.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Unidad = 1 WHERE Id = 12"));
    TComponentesProducto c(*ctx);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        const auto p = c.Buscar(QString::fromUtf8(k.codigo));
        EXPECT_EQ(p.has_value(), k.id != 0);
        if (p) {
            EXPECT_EQ(p->Id, k.id);
            EXPECT_EQ(p->nombreunidad, QString::fromUtf8(k.unidad));
        }
    }
    // An Id wins over another product's barcode.
    alta(13, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("11")}});
    EXPECT_EQ(c.Buscar(QStringLiteral("11"))->Id, 11);
}

// Two workstations changing one composite's components at once: the later sum counts the earlier
// one's change, so the cost is that of both.
TEST_P(ComponentesProducto, TwoSessionsChangingComponentsAtOnceLeaveTheCostOfBoth) {
    TComponentesProducto componentes(*ctx);
    componentes.Agregar(10, 11, 2);
    componentes.Agregar(10, 12, 3);
    const auto ids = componentes.Lista(10); // newest first
    ASSERT_EQ(ids.size(), 2);
    const qint64 azucar = ids.at(0).Id, harina = ids.at(1).Id;
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    // Opened before the change, so the new quantity and cost stay uncommitted, and their locks
    // held, until the commit below.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    TComponentesProducto(*otra).CambiarCantidad(harina, 4);

    // A Qt database connection may be used only in the thread that created it, so the thread opens
    // its own context. An exception leaving the thread would end the whole process, hence the
    // catch.
    std::thread nuestra([this, azucar] {
        try {
            const std::unique_ptr<TContexto> propia = instalacion->abrir();
            TComponentesProducto(*propia).CambiarCantidad(azucar, 5);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    // The other session commits only once ours waits on the composite it holds.
    esperarSesionBloqueada();
    // The commit has to come before join(): our thread is waiting for this transaction, and
    // joining first would leave it waiting on a lock nobody releases.
    suya->commit();
    suya.reset();
    nuestra.join();
    // 50 + 20 = 70. Had our sum used the flour quantity from before the other commit, it would be
    // 2 x 12.50 + 20 = 45.
    EXPECT_DOUBLE_EQ(costo(10), 4 * 12.5 + 5 * 4.0);
}

QUVO_MOTORES(ComponentesProducto);

} // namespace
