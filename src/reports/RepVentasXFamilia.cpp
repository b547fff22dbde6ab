/*
 * Builds the SQL for profit per product and stores the rows in the report's datasets.
 * DatosGanancias binds the period, lets gananciasFiltros extend the same params with the user and
 * credit conditions, and then runs one or two queries chosen by f.Por. The two family cases use
 * ConsultaVentasPorProducto, and the supplier and salesperson detail uses gananciasPor. The column
 * lists and conditions are plain text that expects the Kardex lines under the alias C, so a query
 * that takes them must keep that alias.
 */
#include "reports/RepVentasXFamilia.h"

#include "reports/ConsultaReporte.h"
#include "sales/LineasVenta.h"

using platform::db::Params;
using platform::report::ReportData;
using namespace reportes;

// Costo is per unit, so it is multiplied by the quantity: 2 units with Subtotal 232 and Costo 100
// give a total of 232 and a ganancia of 232 - 100 * 2 = 32.
const QString kImportesGananciaConImpuestos =
    QStringLiteral("SUM(C.Cantidad) AS vendidos, SUM(C.Subtotal) AS total, SUM(C.Subtotal - C.Costo * "
                   "C.Cantidad) AS ganancia");

namespace {

// The length is written into the text so that the select list and the GROUP BY hold the same
// expression; with two different lengths the selected name would be neither grouped nor
// aggregated.
QString gananciasNombre(int largo) {
    return QStringLiteral("SUBSTR(C.Nombre, 1, %1)").arg(largo);
}

// The cost is taken as including IVA at the line's rate and reduced by it.
const QString kGananciasAntesIVA =
    QStringLiteral("SUM(C.Cantidad) AS vendidos, SUM(%1) AS total, SUM(%1 - C.Costo / (1 + (COALESCE(C.Iva, "
                   "0) / 100)) * C.Cantidad) AS ganancia")
        .arg(ImporteSinImpuestos(QStringLiteral("C.")));

// Subqueries by product Id, so the codes need no place in the GROUP BY. MAX makes each give one
// value, which is null when the product is gone.
const QString kGananciasCodigos =
    QStringLiteral("(SELECT MAX(P.CodigoDeBarras) FROM Tbl_App_Productos P WHERE P.Id = C.Codigo) AS "
                   "CodigoBarras, (SELECT MAX(P.CodigoProveedor) FROM Tbl_App_Productos P WHERE P.Id = "
                   "C.Codigo) AS CodigodeProveedor");

// The user filter and the credit exclusion, on the lines C. A line whose note is gone is no
// credit sale.
QString gananciasFiltros(const TFiltroGanancias& f, Params& params) {
    // Filtro receives params, so this text has to be built before a query runs with them.
    QString s = Filtro(QStringLiteral("C.Usuario"), QStringLiteral("usuario"), f.Usuario, params);
    if (f.IgnorarCredito)
        s += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Tbl_App_Saldos X WHERE X.Id = C.Saldo AND "
                            "X.Credito = TRUE)");
    return s;
}

// Lines C with their product B, the product's family F and `union` joined, grouped by `grupo`
// (besides the product's code and name).
QString gananciasPor(const QString& columnas, const QString& union_, const QString& condiciones,
                     const QString& grupo, const QString& orden) {
    // `grupo` is either empty or ends in a comma and a space, because C.Codigo follows it
    // directly. `union_` brings its own JOIN words, and what `columnas` selects must be grouped or
    // aggregated.
    return QStringLiteral("SELECT ") + kImportesGananciaConImpuestos +
           QStringLiteral(", C.Codigo AS codigo, ") + kGananciasCodigos + QStringLiteral(", ") +
           gananciasNombre(250) + QStringLiteral(" AS producto, MAX(F.Nombre) AS NomFamilia, ") + columnas +
           QStringLiteral(" FROM Tbl_App_Kardex C LEFT JOIN Tbl_App_Productos B ON C.Codigo = B.Id LEFT JOIN "
                          "Tbl_App_Familias F ON B.Familia = F.Id ") +
           union_ +
           QStringLiteral(
               " WHERE C.Fecha BETWEEN :fecha1 AND :fecha2 AND C.Tipo = 'Venta' AND C.Precio <> 0") +
           condiciones + QStringLiteral(" GROUP BY ") + grupo + QStringLiteral("C.Codigo, ") +
           gananciasNombre(250) + QStringLiteral(" ORDER BY ") + orden;
}

} // namespace

QString ConsultaVentasPorProducto(const QString& importes, const QString& condiciones, int largoNombre) {
    // Grouping by code and cut name gives a product sold under two names two rows, each with its
    // own sums; names that differ only after `largoNombre` characters fall together. `condiciones`
    // is joined straight to the WHERE clause, so it must be empty or start with a space and AND.
    const QString nombre = gananciasNombre(largoNombre);
    // Products without family sort first on both engines.
    return QStringLiteral("SELECT ") + importes + QStringLiteral(", C.Codigo AS codigo, ") +
           kGananciasCodigos + QStringLiteral(", ") + nombre +
           QStringLiteral(
               " AS producto, MAX(D.Nombre) AS familia FROM Tbl_App_Kardex C LEFT JOIN "
               "Tbl_App_Productos B ON C.Codigo = B.Id LEFT JOIN Tbl_App_Familias D ON B.Familia = "
               "D.Id WHERE C.Fecha BETWEEN :fecha1 AND :fecha2 AND C.Tipo = 'Venta'") +
           condiciones + QStringLiteral(" GROUP BY C.Codigo, ") + nombre +
           QStringLiteral(" ORDER BY COALESCE(MAX(D.Nombre), ''), ") + nombre + QStringLiteral(", C.Codigo");
}

void DatosGanancias(TContexto& ctx, const TFiltroGanancias& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    const QString filtros = gananciasFiltros(f, params);
    switch (f.Por) {
    // A null Precio drops the line as well, since NULL <> 0 is not true in SQL.
    case TGananciasPor::Familia:
        datos.setDataset(
            QStringLiteral("FDVentasFamilia"),
            Consultar(cnn,
                      ConsultaVentasPorProducto(kImportesGananciaConImpuestos,
                                                QStringLiteral(" AND C.Precio <> 0") + filtros, 250),
                      params));
        return;
    // The cost loses its tax here: Costo 116 with Iva 16 counts as 116 / 1.16 = 100 a unit, and a
    // null Iva counts as 0. The price test moves to PrecioSIVA accordingly.
    case TGananciasPor::FamiliaAntesIVA:
        datos.setDataset(
            QStringLiteral("FDVentasFamilia"),
            Consultar(cnn,
                      ConsultaVentasPorProducto(kGananciasAntesIVA,
                                                QStringLiteral(" AND C.PrecioSIVA <> 0") + filtros, 250),
                      params));
        return;
    case TGananciasPor::Proveedor: {
        // The product's current supplier; a product without one (or whose supplier is gone) counts
        // under an empty name.
        const QString proveedor = QStringLiteral("LEFT JOIN Tbl_App_Proveedores D ON B.Proveedor = D.Id");
        datos.setDataset(
            QStringLiteral("FDVentasProveedor"),
            Consultar(cnn,
                      gananciasPor(QStringLiteral("COALESCE(MAX(D.Nombre), '') AS Proveedor"), proveedor,
                                   filtros, {},
                                   QStringLiteral("COALESCE(MAX(D.Nombre), ''), producto, codigo")),
                      params));
        // One row per supplier over the same lines as the detail above, since period, type, price
        // test and filters are the same. Grouping by Id keeps two suppliers with the same name
        // apart, while COALESCE gathers the lines without a supplier under 0.
        datos.setDataset(
            QStringLiteral("DSResumenProveedores"),
            Consultar(
                cnn,
                QStringLiteral("SELECT ") + kImportesGananciaConImpuestos +
                    QStringLiteral(", COALESCE(MAX(D.Nombre), '') AS Proveedor FROM Tbl_App_Kardex C LEFT "
                                   "JOIN Tbl_App_Productos B ON C.Codigo = B.Id ") +
                    proveedor +
                    QStringLiteral(" WHERE C.Fecha BETWEEN :fecha1 AND :fecha2 AND C.Tipo = 'Venta' AND "
                                   "C.Precio <> 0") +
                    filtros +
                    QStringLiteral(" GROUP BY COALESCE(D.Id, 0) ORDER BY COALESCE(MAX(D.Nombre), '')"),
                params));
        return;
    }
    // The salesperson comes from the line, not from the product. A product sold by two people
    // gives two rows, which the order by product name keeps close together.
    case TGananciasPor::Vendedor:
        datos.setDataset(
            QStringLiteral("DSGanXVendedor"),
            Consultar(
                cnn,
                gananciasPor(QStringLiteral("C.Vendedor AS Codigovendedor, MAX(V.Nombre) AS Vendedor"),
                             QStringLiteral("LEFT JOIN Tbl_App_Vendedores V ON C.Vendedor = V.Id"), filtros,
                             QStringLiteral("C.Vendedor, "),
                             QStringLiteral("producto, COALESCE(MAX(B.Familia), 0), C.Vendedor, codigo")),
                params));
        return;
    }
}
