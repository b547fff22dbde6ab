/*
 * Plays a document's queued stock movements in memory and then stores the figures they end with.
 * Agregar turns each product into the rows to move, and aplicar reads the current stock once,
 * walks the queue in order so that each movement starts from what the one before left, and writes
 * the changed main figures and warehouse rows in batches. What it writes are final figures, not
 * differences, so the rows must stay taken from the read to the write. Total and Principal answer
 * from what that walk leaves behind, so they are asked after Aplicar.
 */
#include "products/LoteExistencias.h"

#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace platform::db;

TLoteExistencias::TLoteExistencias(TContexto& ctx) : ctx_(ctx) {}

std::size_t TLoteExistencias::Agregar(TProducto& producto, TTipoMovimiento tipo, int almacen, double cantidad,
                                      int documento) {
    // A product for which PorMover gives no rows is queued all the same, with mueve false and a
    // total of 0, so the index handed back stays valid for Total.
    Movimiento m{&producto, tipo, almacen, cantidad, documento, {}, false, 0};
    try {
        if (auto filas = producto.PorMover(cantidad)) {
            m.filas = std::move(*filas);
            m.mueve = true;
        }
    } catch (const DbError& e) {
        TProducto::FallaDeExistencias(producto.Id(), producto.Nombre(), almacen, e);
    }
    movimientos_.push_back(std::move(m));
    return movimientos_.size() - 1;
}

// Empty when the movements touched just warehouse rows of the product, or before Aplicar has run.
std::optional<double> TLoteExistencias::Principal(int producto) const {
    const auto it = principales_.find(producto);
    if (it == principales_.end())
        return std::nullopt;
    return it->second;
}

// The queue is not emptied afterwards, so a batch is applied once: a second call would play the
// same movements again.
void TLoteExistencias::Aplicar(const std::set<int>& propias) {
    if (movimientos_.empty())
        return;
    try {
        aplicar(propias);
    } catch (const DbError& e) {
        // A refused figure is told by the product whose movement took it past its range.
        const Movimiento& m = movimientos_[fuera_.value_or(0)];
        TProducto::FallaDeExistencias(m.producto->Id(), m.producto->Nombre(), m.almacen, e);
    }
    // The notices come after the writes, so a batch that failed announces nothing. Each carries
    // the total reached at its own movement, not the product's final one.
    for (const Movimiento& m : movimientos_)
        if (m.mueve && !m.filas.empty())
            m.producto->AvisarAlConfirmar(m.total, m.cantidad, m.documento, m.tipo);
}

namespace {

// One warehouse row of a product as the batch keeps it.
struct LoteExistenciasFila {
    int almacen = 0;
    double existencia = 0;
    // Marks the rows to write back; the others are read just to add up the totals.
    bool cambiada = false;
};

// A product's figures: its main stock (when its row exists) and its warehouse rows in Id order,
// rows the batch makes going last, as the engine would number them.
struct LoteExistenciasProducto {
    // Stays false when the product's row was neither read nor given through PrincipalLeida. A
    // movement of the main stock then fails, while one of a warehouse counts the main stock as 0.
    bool conFila = false;
    double principal = 0;
    bool principalCambiada = false;
    std::vector<LoteExistenciasFila> almacenes;

    // Finds the warehouse's row or starts one at 0, noting it in `nuevas` so it is inserted in
    // that order. The push_back may move the vector, so a reference from an earlier call must not
    // be kept across this one.
    LoteExistenciasFila& almacen(int a, std::vector<std::pair<int, int>>& nuevas, int producto) {
        for (LoteExistenciasFila& f : almacenes)
            if (f.almacen == a)
                return f;
        nuevas.emplace_back(producto, a);
        almacenes.push_back({a, 0, false});
        return almacenes.back();
    }
    // The engine's sum of the warehouse rows, skipping one warehouse (0 skips none).
    double sumaAlmacenes(int sin) const {
        double s = 0;
        for (const LoteExistenciasFila& f : almacenes)
            if (f.almacen != sin)
                s += f.existencia;
        return s;
    }
};

} // namespace

void TLoteExistencias::aplicar(const std::set<int>& propias) {
    Connection& cnn = ctx_.cnn;
    std::map<int, LoteExistenciasProducto> productos;
    // Indexing makes one empty entry per product, however many movements name it.
    for (const Movimiento& m : movimientos_)
        for (const auto& f : m.filas)
            productos[f.first];
    if (productos.empty())
        return;
    QVariantList ids, porLeer;
    for (auto& [id, p] : productos) {
        ids << id;
        if (const auto l = leidas_.find(id); l != leidas_.end()) {
            p.conFila = true;
            p.principal = l->second;
        } else {
            porLeer << id;
        }
    }
    // Main figures not read yet first, then every warehouse row by Id: one round trip.
    Params params;
    QString sql;
    if (!porLeer.isEmpty())
        sql = QStringLiteral("SELECT 0, Id, Existencia, 0 AS Orden FROM Tbl_App_Productos WHERE Id IN ") +
              inList(porLeer, params) + QStringLiteral(" UNION ALL ");
    sql += QStringLiteral(
               "SELECT Almacen, Producto, Existencia, Id FROM Tbl_App_Existencias WHERE Producto IN ") +
           inList(ids, params, QStringLiteral("pr")) + QStringLiteral(" ORDER BY 4");
    // The fourth column tells the two halves apart: the main rows carry a fixed 0 there, which
    // also sorts them first, and the warehouse rows carry their own Id.
    for (const QVariantList& r : rowValues(cnn, sql, params)) {
        LoteExistenciasProducto& p = productos[r.value(1).toInt()];
        const int almacen = r.value(0).toInt();
        if (r.value(3).toLongLong() == 0) {
            p.conFila = true;
            p.principal = r.value(2).toDouble();
        } else {
            p.almacenes.push_back({almacen, r.value(2).toDouble(), false});
        }
    }

    std::vector<std::pair<int, int>> nuevas;
    fuera_.reset();
    // Notes just the first movement past the cap and throws nothing, leaving the refusal to the
    // write. The negated comparison also catches a NaN, which no comparison accepts. The index
    // comes from the address, so `m` must be the element of movimientos_ itself and not a copy.
    const auto fuera = [&](const Movimiento& m, double v) {
        if (!fuera_ && !(std::abs(v) <= schema::kRangeCap))
            fuera_ = static_cast<std::size_t>(&m - movimientos_.data());
    };
    for (Movimiento& m : movimientos_) {
        for (const auto& [id, cantidad] : m.filas) {
            LoteExistenciasProducto& p = productos[id];
            if (m.almacen == 0) {
                if (!p.conFila)
                    throw DbError(QStringLiteral("No existe el producto %1").arg(id));
                // Rounded at every step, not once at the end, to give the figures of movements
                // made one by one. With 10 in the main stock and 3 and 4 in two warehouses, moving
                // -2 leaves 8 here and a total of 15.
                p.principal = RedondeaDigitos(p.principal + cantidad, 4);
                p.principalCambiada = true;
                fuera(m, p.principal);
                m.total = p.principal + p.sumaAlmacenes(0);
            } else {
                LoteExistenciasFila& f = p.almacen(m.almacen, nuevas, id);
                f.existencia = RedondeaDigitos(f.existencia + cantidad, 4);
                f.cambiada = true;
                fuera(m, f.existencia);
                // The moved warehouse is skipped in the sum because its new figure is already the
                // first term. In a composite each component overwrites the total, so the last
                // one's stays.
                m.total = f.existencia + p.sumaAlmacenes(m.almacen) + (p.conFila ? p.principal : 0.0);
            }
        }
    }

    std::vector<Params> principales, almacenes;
    for (const auto& [id, p] : productos) {
        if (!p.principalCambiada)
            continue;
        // Kept for the products in `propias` too, since the caller takes the figure from Principal
        // to write it.
        principales_[id] = p.principal;
        if (!propias.count(id))
            principales.push_back({{QStringLiteral("id"), id}, {QStringLiteral("existencia"), p.principal}});
    }
    // Rows the batch makes go in the order they were first moved, as one by one would number them.
    for (const auto& [id, almacen] : nuevas)
        for (const LoteExistenciasFila& f : productos[id].almacenes)
            if (f.almacen == almacen)
                almacenes.push_back({{QStringLiteral("producto"), id},
                                     {QStringLiteral("almacen"), almacen},
                                     {QStringLiteral("existencia"), f.existencia}});
    // Rows that already existed follow, through the same INSERT: they meet the conflict on product
    // and warehouse and are updated. The new ones are left out here because they were added above.
    for (const auto& [id, p] : productos)
        for (const LoteExistenciasFila& f : p.almacenes) {
            const bool nueva =
                std::find(nuevas.begin(), nuevas.end(), std::pair<int, int>(id, f.almacen)) != nuevas.end();
            if (f.cambiada && !nueva)
                almacenes.push_back({{QStringLiteral("producto"), id},
                                     {QStringLiteral("almacen"), f.almacen},
                                     {QStringLiteral("existencia"), f.existencia}});
        }
    // The VALUES list has no column names of its own, so its columns are column1 (the Id) and
    // column2 (the stock). The casts fix their types for the join and the assignment.
    if (!principales.empty())
        updateRows(
            cnn,
            QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = v.column2, ExSincronizado = FALSE "
                           "FROM (VALUES"),
            QStringLiteral("(CAST(:id AS INTEGER), CAST(:existencia AS DOUBLE PRECISION))"),
            QStringLiteral(") AS v WHERE Tbl_App_Productos.Id = v.column1"), principales);
    if (!almacenes.empty())
        execRows(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) "
                           "VALUES"),
            QStringLiteral("(:producto, :almacen, :existencia, FALSE)"),
            QStringLiteral("ON CONFLICT (Producto, Almacen) DO UPDATE SET Existencia = "
                           "excluded.Existencia, Sincronizado = FALSE"),
            almacenes);
}
