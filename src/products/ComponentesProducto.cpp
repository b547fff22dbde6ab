/*
 * Maintains the component rows of composite products and keeps each composite's stored cost in
 * step with them. Agregar, Borrar and CambiarCantidad change a row and then finish in recalcular
 * within the same transaction; the last two share cambiarFila, which finds the composite from the
 * row. The cost must be summed after the change, or the old figure would be stored again. Lista,
 * Buscar and Costo only read.
 */
#include "products/ComponentesProducto.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"

using namespace platform::db;

TComponentesProducto::TComponentesProducto(TContexto& ctx) : ctx_(ctx) {}

QList<TComponente> TComponentesProducto::Lista(qint64 producto) {
    QList<TComponente> lista;
    // The LEFT JOIN keeps a row whose component product has been deleted: it is listed with idcomp
    // 0, and its own Id still lets it be removed.
    for (const QVariantList& r : rowValues(
             ctx_.cnn,
             QStringLiteral("SELECT A.Id, B.Id AS idcomp, B.Nombre AS nombreprod, A.Cantidad FROM "
                            "Tbl_App_Componentes A LEFT JOIN Tbl_App_Productos B ON A.Componente = B.Id "
                            "WHERE A.Producto = :producto ORDER BY A.Id DESC"),
             {{QStringLiteral("producto"), producto}}))
        lista.push_back(
            {r.value(0).toLongLong(), r.value(1).toLongLong(), text(r.value(2)), r.value(3).toDouble()});
    return lista;
}

std::optional<TProductoComponente> TComponentesProducto::Buscar(const QString& codigo) {
    // A code that is not a number searches for Id -1, which leaves the barcode to decide. For code
    // 12, product 12 comes before product 3 with barcode 12, because the CASE sorts the Id match
    // first.
    const auto r =
        firstValues(ctx_.cnn,
                    "SELECT A.Id, A.Nombre, B.Unidad AS nombreunidad FROM Tbl_App_Productos A LEFT JOIN "
                    "Tbl_App_Unidades B "
                    "ON A.Unidad = B.Id WHERE A.Id = :numero OR A.CodigoDeBarras " +
                        ctx_.cnn.dialect().ilike() +
                        " :numero3 ESCAPE '\\' ORDER BY CASE WHEN A.Id = :numero THEN 0 ELSE 1 END, A.Id",
                    {{QStringLiteral("numero"), IsStrANumber(codigo) ? IdCandidato(codigo) : -1},
                     {QStringLiteral("numero3"), likePattern(codigo, false)}});
    if (!r)
        return std::nullopt;
    return TProductoComponente{r->value(0).toLongLong(), text(r->value(1)), text(r->value(2))};
}

// Two units of a component costing 10 and half a unit of one costing 8 give 24. COALESCE turns the
// NULL sum of a product without components into 0.
double TComponentesProducto::Costo(qint64 producto) {
    // A component that no longer exists costs nothing.
    return scalar(
               ctx_.cnn,
               QStringLiteral("SELECT COALESCE(SUM(C.Cantidad * P.Costo), 0) FROM Tbl_App_Componentes C "
                              "JOIN Tbl_App_Productos P ON P.Id = C.Componente WHERE C.Producto = :producto"),
               {{QStringLiteral("producto"), producto}})
        .toDouble();
}

TCostoCompuesto TComponentesProducto::recalcular(qint64 producto) {
    // The composite's row is taken before its components are summed: a workstation changing them
    // at the same time waits here and then sums what this one committed, so neither sum leaves
    // the other's change out.
    exec(ctx_.cnn, "SELECT Id FROM Tbl_App_Productos WHERE Id = :id" + ctx_.cnn.dialect().forUpdate(),
         {{QStringLiteral("id"), producto}});
    // The figure handed back is the one FijarCosto returns, not the sum passed to it.
    return {producto, TCatalogoProductos(ctx_).FijarCosto(producto, Costo(producto))};
}

TCostoCompuesto TComponentesProducto::Agregar(qint64 producto, qint64 componente, double cantidad) {
    return enDocumentoCon(ctx_.cnn, [&] {
        // The number is drawn inside the transaction that inserts the row, so the two are kept or
        // undone together.
        const qint64 id = SiguienteConsecutivo(ctx_.cnn, 33);
        exec(ctx_.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Componentes (Id, Producto, Componente, Cantidad, Sincronizado) "
                 "VALUES (:id, :producto, :componente, :cantidad, FALSE)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("producto"), producto},
              {QStringLiteral("componente"), componente},
              {QStringLiteral("cantidad"), cantidad}});
        return recalcular(producto);
    });
}

std::optional<TCostoCompuesto> TComponentesProducto::cambiarFila(qint64 id,
                                                                 const std::function<void()>& cambio) {
    return enDocumentoCon(ctx_.cnn, [&]() -> std::optional<TCostoCompuesto> {
        // The composite is read before cambio runs, because Borrar removes the row that names it.
        // An invalid value means the row is already gone: cambio is not run and no cost is
        // written.
        const QVariant producto =
            scalar(ctx_.cnn, QStringLiteral("SELECT Producto FROM Tbl_App_Componentes WHERE Id = :id"),
                   {{QStringLiteral("id"), id}});
        if (!producto.isValid())
            return std::nullopt;
        cambio();
        return recalcular(producto.toLongLong());
    });
}

std::optional<TCostoCompuesto> TComponentesProducto::Borrar(qint64 id) {
    // The cost is summed again without this row: in a composite of 2 x 10 and 0.5 x 8, deleting
    // the second row takes the sum from 24 to 20.
    return cambiarFila(id, [&] {
        registro::BorrarSiLibre(ctx_.cnn, QStringLiteral("Tbl_App_Componentes"),
                                QStringLiteral("Componentes"), id, [] { return false; });
    });
}

std::optional<TCostoCompuesto> TComponentesProducto::CambiarCantidad(qint64 id, double cantidad) {
    return cambiarFila(id, [&] {
        // The cloud copy takes the row again.
        exec(ctx_.cnn,
             QStringLiteral(
                 "UPDATE Tbl_App_Componentes SET Cantidad = :cantidad, Sincronizado = FALSE WHERE Id = :id"),
             {{QStringLiteral("id"), id}, {QStringLiteral("cantidad"), cantidad}});
    });
}
