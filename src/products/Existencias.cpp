/*
 * Reads, changes and locks product stock, which is kept in two places: the product's own row for
 * warehouse 0, and a row of Tbl_App_Existencias for each product in another warehouse. Mover and
 * CambiarPrincipalSiIgual write one figure and get the product's total over all warehouses from
 * the same statement. Bloquear takes the row locks of a whole document beforehand, in one fixed
 * order. Nothing here opens a transaction, so the caller's decides how long the locks last and
 * whether the changes are kept.
 */
#include "products/Existencias.h"

#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <algorithm>
#include <map>

using namespace platform::db;

double TExistencias::Total(Connection& cnn, int producto) {
    // Each part has its own COALESCE because a missing product or a product without warehouse rows
    // gives NULL, and NULL plus a number is NULL. Main stock 5 with warehouse rows of 3 and 2
    // gives 10.
    return scalar(cnn,
                  QStringLiteral(
                      "SELECT COALESCE((SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id), 0) + "
                      "COALESCE((SELECT SUM(Existencia) FROM Tbl_App_Existencias WHERE Producto = "
                      ":producto), 0)"),
                  {{QStringLiteral("id"), producto}, {QStringLiteral("producto"), producto}})
        .toDouble();
}

// A product without a row in the warehouse answers 0, just like one whose stock there is 0.
double TExistencias::DeAlmacen(Connection& cnn, int producto, int almacen) {
    if (almacen != 0)
        return scalar(cnn,
                      QStringLiteral("SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = :producto "
                                     "AND Almacen = :almacen"),
                      {{QStringLiteral("producto"), producto}, {QStringLiteral("almacen"), almacen}})
            .toDouble();
    return scalar(cnn, QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                  {{QStringLiteral("id"), producto}})
        .toDouble();
}

// Writes the main stock only if it still is what the caller read, with NULL counted as 0. With
// anterior 5, nueva 8 and 4 units in other warehouses, the answer is 12, as RETURNING sees the new
// figure. If a sale has left 4 in the meantime, the WHERE matches no row and nothing is written.
std::optional<double> TExistencias::CambiarPrincipalSiIgual(Connection& cnn, int producto, double anterior,
                                                            double nueva) {
    const QVariant total =
        scalar(cnn,
               QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = :existencia, ExSincronizado = FALSE "
                              "WHERE Id = :id AND COALESCE(Existencia, 0) = :anterior RETURNING Existencia + "
                              "COALESCE((SELECT SUM(Existencia) FROM Tbl_App_Existencias WHERE Producto = "
                              ":producto), 0)"),
               {{QStringLiteral("existencia"), nueva},
                {QStringLiteral("id"), producto},
                {QStringLiteral("anterior"), anterior},
                {QStringLiteral("producto"), producto}});
    // No row came back: the stock has changed or the product does not exist, and the caller cannot
    // tell which from this answer.
    if (!total.isValid())
        return std::nullopt;
    return total.toDouble();
}

// The first statement locks the row and answers its stock; the new figure is rounded here, where
// exact halves go to the even neighbour on either engine.
TExistencias::TMovida TExistencias::Mover(Connection& cnn, int producto, int almacen, double cantidad) {
    // A warehouse row is created with 0 the first time. When it exists, the conflict branch
    // touches only Sincronizado, which is enough to lock the row and have its stock returned; DO
    // NOTHING would return no row. This relies on Producto and Almacen being unique together.
    const auto fila =
        almacen == 0
            ? first(cnn,
                    QStringLiteral("UPDATE Tbl_App_Productos SET ExSincronizado = FALSE WHERE Id = :id "
                                   "RETURNING Id, Existencia"),
                    {{QStringLiteral("id"), producto}})
            : first(
                  cnn,
                  QStringLiteral(
                      "INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) VALUES "
                      "(:producto, :almacen, 0, FALSE) ON CONFLICT (Producto, Almacen) DO UPDATE SET "
                      "Sincronizado = FALSE RETURNING Id, Existencia"),
                  {{QStringLiteral("producto"), producto}, {QStringLiteral("almacen"), almacen}});
    // Only warehouse 0 can get here, when no product has that Id; the warehouse statement returns
    // a row whether it inserts or updates.
    if (!fila)
        throw DbError(QStringLiteral("No existe el producto %1").arg(producto));
    // A negative cantidad takes stock out, and there is no floor at 0. Rounding to four decimals
    // keeps binary residue from building up: 0.1 + 0.2 is stored as 0.3.
    const double nueva = RedondeaDigitos(fila->value(1).toDouble() + cantidad, 4);
    // The subqueries read rows this statement does not change, so both engines agree on them.
    const QVariant total =
        almacen == 0
            ? scalar(cnn,
                     QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = :existencia WHERE Id = :id "
                                    "RETURNING Existencia + COALESCE((SELECT SUM(Existencia) FROM "
                                    "Tbl_App_Existencias WHERE Producto = :producto), 0)"),
                     {{QStringLiteral("existencia"), nueva},
                      {QStringLiteral("id"), fila->value(0)},
                      {QStringLiteral("producto"), producto}})
            : scalar(cnn,
                     QStringLiteral(
                         "UPDATE Tbl_App_Existencias SET Existencia = :existencia WHERE Id = :id RETURNING "
                         "Existencia + COALESCE((SELECT SUM(Existencia) FROM Tbl_App_Existencias WHERE "
                         "Producto = :producto AND Id <> :fila), 0) + COALESCE((SELECT Existencia FROM "
                         "Tbl_App_Productos WHERE Id = :producto2), 0)"),
                     {{QStringLiteral("existencia"), nueva},
                      {QStringLiteral("id"), fila->value(0)},
                      {QStringLiteral("producto"), producto},
                      {QStringLiteral("fila"), fila->value(0)},
                      {QStringLiteral("producto2"), producto}});
    // The first figure is the warehouse's, the second the product's. Taking 2 from a warehouse
    // holding 10, with 4 in another and 5 in the main one, gives 8 and 17.
    return {nueva, total.toDouble()};
}

void TExistencias::Bloquear(Connection& cnn, std::vector<std::pair<int, int>> filas) {
    const QString paraCambiar = cnn.dialect().forUpdate();
    // An empty clause means the engine has no row locks to take, so the reads below would achieve
    // nothing.
    if (paraCambiar.isEmpty())
        return;
    // Lines without a positive product number have no row to lock. Dropping them first also
    // ensures that the lists built below are not empty.
    std::erase_if(filas, [](const std::pair<int, int>& f) { return f.first <= 0; });
    if (filas.empty())
        return;
    // A few statements for the whole document, not one per row: the components of all its
    // products at once, then its products' rows and each warehouse's rows, each read in key
    // order, which is the order they are locked in.
    QVariantList ids;
    for (const auto& f : filas)
        ids << f.first;
    if (std::all_of(filas.begin(), filas.end(), [](const std::pair<int, int>& f) { return f.second == 0; })) {
        // Only product rows to take: the products and their components in one statement, in key
        // order, one round trip for a counter's sale.
        Params p;
        const QString enProductos = inList(ids, p);
        // This list goes in under "c" because both lists add their parameters to the same p.
        const QString enComponentes = inList(ids, p, QStringLiteral("c"));
        // Only a server that takes row locks gets here. Both sets are read by their keys, then the
        // rows by theirs: an IN or OR over the two sets is answered by scanning the catalogue.
        rowValues(
            cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id = ANY(ARRAY(SELECT Id FROM "
                           "Tbl_App_Productos WHERE Id IN ") +
                enProductos +
                QStringLiteral(" UNION ALL SELECT Componente FROM Tbl_App_Componentes WHERE Producto IN ") +
                enComponentes + QStringLiteral(")) ORDER BY Id") + paraCambiar,
            p);
        return;
    }
    // Components are looked up one level deep: the components of a component are not followed.
    Params pc;
    const QString enComponentes = inList(ids, pc);
    std::vector<std::pair<int, int>> componentes;
    for (const QVariantList& r :
         rowValues(cnn,
                   QStringLiteral("SELECT Producto, Componente FROM Tbl_App_Componentes WHERE Producto IN ") +
                       enComponentes,
                   pc))
        componentes.emplace_back(r.value(0).toInt(), r.value(1).toInt());
    // The count is taken before the loop because the loop appends to filas; going on to the
    // appended rows would follow components of components, without end if two products contained
    // each other. Indexes are used since growth can invalidate iterators. A line for product 7 in
    // warehouse 2, made of 3 and 4, adds 3 and 4 in warehouse 2.
    const size_t pedidas = filas.size();
    for (size_t i = 0; i < pedidas; ++i)
        for (const auto& [producto, componente] : componentes)
            if (producto == filas[i].first && componente > 0)
                filas.emplace_back(componente, filas[i].second);
    // Sorting puts equal pairs side by side for unique, and rows of one product side by side for
    // the comparison with productos.last() below. It also leaves each warehouse's list in product
    // order.
    std::sort(filas.begin(), filas.end());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());

    QVariantList productos;
    // A map, so that warehouses are visited in ascending number. Two documents sharing rows then
    // lock products first and warehouses in the same sequence, and one waits for the other instead
    // of both waiting on each other.
    std::map<int, QVariantList> porAlmacen;
    for (const auto& [producto, almacen] : filas) {
        if (productos.isEmpty() || productos.last().toInt() != producto)
            productos << producto;
        if (almacen != 0)
            porAlmacen[almacen] << producto;
    }
    // The product rows are locked even for lines that move stock only in another warehouse.
    Params pp;
    rowValues(cnn,
              QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id IN ") + inList(productos, pp) +
                  QStringLiteral(" ORDER BY Id") + paraCambiar,
              pp);
    for (const auto& [almacen, deAlmacen] : porAlmacen) {
        Params pa{{QStringLiteral("almacen"), almacen}};
        // Only rows that exist can be locked here; a product's first row in a warehouse is created
        // later by Mover.
        rowValues(
            cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Existencias WHERE Almacen = :almacen AND Producto IN ") +
                inList(deAlmacen, pa) + QStringLiteral(" ORDER BY Producto") + paraCambiar,
            pa);
    }
}
