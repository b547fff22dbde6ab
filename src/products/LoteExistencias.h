#pragma once

#include "products/Producto.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class TContexto;

// The stock movements of a document's lines, made as ModExistencia makes them one after another
// (the same figures and rounding, the same totals, the same notices after the commit) but read in
// one statement and written once per changed row, so a document of n lines costs a few round
// trips instead of n. The rows must already be taken by TExistencias::Bloquear in the document's
// transaction (SQLite holds the whole database).
class TLoteExistencias {
public:
    explicit TLoteExistencias(TContexto& ctx);

    // Queues the movement of `Cantidad` of a loaded product (which must outlive Aplicar) and gives
    // its index for Total(). Raises what ModExistencia raises for a product it cannot move.
    std::size_t Agregar(TProducto& producto, TTipoMovimiento tipo, int almacen, double cantidad,
                        int documento);
    // The main figure of `producto` as the caller read it in the document's transaction, after
    // TExistencias::Bloquear took its row: Aplicar then reads only its warehouse rows.
    void PrincipalLeida(int producto, double existencia) { leidas_[producto] = existencia; }
    // Moves every queued movement in order; raises DbError with the stock failure's text.
    void Aplicar() { Aplicar({}); }
    // The same, leaving the main figure of the products in `propias` unwritten: the caller writes
    // it (Principal) with its own columns of the product's row, so each row changes once.
    void Aplicar(const std::set<int>& propias);
    // The main figure a product ends with, when the movements changed it.
    std::optional<double> Principal(int producto) const;
    // What ModExistencia answers for movement `i`: the product's stock over every warehouse after
    // it (its last component's for a composite), 0 when nothing moved.
    double Total(std::size_t i) const { return movimientos_.at(i).total; }

private:
    struct Movimiento {
        TProducto* producto;
        TTipoMovimiento tipo;
        int almacen;
        double cantidad;
        int documento;
        std::vector<std::pair<int, double>> filas; // product and quantity, in ModExistencia's order
        bool mueve = false;
        double total = 0;
    };
    void aplicar(const std::set<int>& propias);

    TContexto& ctx_;
    std::vector<Movimiento> movimientos_;
    std::map<int, double> principales_; // the main figures moved, by product
    std::optional<std::size_t> fuera_;  // the first movement that took a figure past its range
    std::map<int, double> leidas_;      // the main figures the caller read, by product
};
