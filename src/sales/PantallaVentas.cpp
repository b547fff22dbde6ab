/*
 * Holds small, independent queries for the sales screen, each run on the connection of the context
 * passed in and keeping no state between calls. Rows are read by position, so the column order of
 * each SELECT must match the order in which its results are used.
 */
#include "sales/PantallaVentas.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"

QList<TImpuestoVenta> ImpuestosVenta(TContexto& ctx) {
    QList<TImpuestoVenta> lista;
    for (const QVariantList& fila : platform::db::rowValues(
             ctx.cnn, QStringLiteral("SELECT Nombre, Porcentaje FROM Tbl_App_Impuestos ORDER BY Id")))
        lista.append({platform::db::text(fila.value(0)), fila.value(1).toDouble()});
    return lista;
}

// Deletes by module and user together, so the user's other rights and the same right of other
// users stay.
void QuitarPermisoPorAlmacen(TContexto& ctx) {
    platform::db::exec(
        ctx.cnn, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Modulo = :modulo AND Usuario = :usuario"),
        {{QStringLiteral("modulo"), static_cast<int>(ModAplicarPermisosPorAlmacen)},
         {QStringLiteral("usuario"), ctx.ConfUsuario}});
}

// An empty optional means that no such product exists; a product whose barcode is blank still
// returns a value.
std::optional<QString> CodigoDeBarrasProducto(TContexto& ctx, qint64 producto) {
    const auto r = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT CodigoDeBarras FROM Tbl_App_Productos WHERE Id = :id"),
        {{QStringLiteral("id"), producto}});
    if (!r)
        return std::nullopt;
    return platform::db::text(r->value(0));
}

TListaIds FamiliasVentasGraficas(TContexto& ctx) {
    return LeeListaIds(
        ctx.cnn,
        QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias WHERE MostrarVenGra = 1 ORDER BY Nombre"));
}

QList<TProductoBoton> ProductosVentasGraficas(TContexto& ctx, int familia) {
    QList<TProductoBoton> lista;
    // A NULL Inactivo counts as active through COALESCE. TipoProducto has no such default: a NULL
    // there does not pass the <> test, so that product is left out.
    for (const QVariantList& f : platform::db::rowValues(
             ctx.cnn,
             QStringLiteral("SELECT Id, Nombre, CodigoDeBarras FROM Tbl_App_Productos WHERE Familia = :f "
                            "AND TipoProducto <> 4 AND COALESCE(Inactivo, FALSE) = FALSE ORDER BY Nombre"),
             {{QStringLiteral("f"), familia}}))
        lista.append({f.value(0).toInt(), platform::db::text(f.value(1)), platform::db::text(f.value(2))});
    return lista;
}
