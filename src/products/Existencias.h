#pragma once

#include "platform/db/Connection.h"

#include <optional>
#include <utility>
#include <vector>

// A product's stock: the main figure on its own row (warehouse 0) and one row per other warehouse
// (Tbl_App_Existencias). Every call runs on the caller's connection, inside its transaction when
// there is one, and raises DbError when a statement fails.
class TExistencias {
public:
    // Over every warehouse; 0 for a product that is gone.
    static double Total(platform::db::Connection& cnn, int producto);
    // Of one warehouse (0 = the main stock); 0 when it has no row.
    static double DeAlmacen(platform::db::Connection& cnn, int producto, int almacen);

    // Writes `nueva` as the main stock only while the row still holds `anterior`; the product's
    // stock over every warehouse afterwards, or nothing (and nothing written) when it held another
    // figure.
    static std::optional<double> CambiarPrincipalSiIgual(platform::db::Connection& cnn, int producto,
                                                         double anterior, double nueva);

    struct TMovida {
        double Existencia = 0; // the warehouse's new figure
        double Total = 0;      // the product's stock over every warehouse
    };
    // Adds `cantidad` (negative takes stock out) to one warehouse. The row is locked before it is
    // read (a missing warehouse row is made at 0), so two workstations moving the same product
    // never lose a movement; the new figure is rounded to four decimals. Raises DbError when the
    // product is gone.
    static TMovida Mover(platform::db::Connection& cnn, int producto, int almacen, double cantidad);

    // Takes the rows a document is about to change for these (product, warehouse) pairs, with the
    // components of a composite: each product's row (its main stock, cost and prices) and its
    // warehouse's row, by product then warehouse. Every document that moves stock takes them first,
    // so two tills never wait on each other in a circle. Nothing to take where the transaction
    // already holds the whole database.
    static void Bloquear(platform::db::Connection& cnn, std::vector<std::pair<int, int>> filas);
};
