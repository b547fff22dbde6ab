/*
 * Fills the dataset and variables of the report of sales or quotes by supplier. The filter chooses
 * which line table is read; the period and the supplier ids are bound as parameters, and the
 * totals come from one grouped statement. The two dates are then written out as text for the
 * heading.
 */
#include "reports/DatosVentasProveedor.h"

#include "reports/ConsultaReporte.h"

#include <QLocale>

using namespace reportes;

namespace {

// "05/nov/2026": the short month without the locale's dot.
QString fechaVentasProveedor(const QDate& d) {
    // The month is put in separately because QDate's own month names do not follow this locale.
    const QString mes =
        QLocale(QLocale::Spanish, QLocale::Mexico).monthName(d.month(), QLocale::ShortFormat).remove(u'.');
    return d.toString(QStringLiteral("dd/")) + mes + d.toString(QStringLiteral("/yyyy"));
}

} // namespace

void DatosVentasProveedor(TContexto& ctx, const TFiltroVentasProveedor& f,
                          platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // Starts with the period; EnLista adds the supplier ids while the statement is being put
    // together, so the query can run only after that.
    platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // The table is one of two names fixed here, never the user's text.
    const QString lineas =
        f.Cotizaciones ? QStringLiteral("Tbl_App_KardexCotizaciones") : QStringLiteral("Tbl_App_Kardex");
    // Grouped by the line's supplier too: the same product bought from two suppliers is two rows,
    // each under its own supplier.
    const QString sql =
        QStringLiteral(
            "SELECT (SELECT MAX(P.Marca) FROM Tbl_App_Productos P WHERE P.Id = A.Codigo) AS Marca, "
            "(SELECT MAX(P.CodigoProveedor) FROM Tbl_App_Productos P WHERE P.Id = A.Codigo) AS "
            "CodProveedor, A.Codigo AS codigo, A.Nombre AS producto, SUM(A.Cantidad) AS vendidos, "
            "SUM(A.Subtotal) AS totaldinero, MAX(B.Nombre) AS proveedornom, A.Precio AS Precio, "
            "A.Costo AS Costo, A.Proveedor AS proveedor FROM ") +
        lineas +
        QStringLiteral(" A LEFT JOIN Tbl_App_Proveedores B ON A.Proveedor = B.Id WHERE A.Fecha BETWEEN "
                       ":fecha1 AND :fecha2 AND ") +
        EnLista(QStringLiteral("A.Proveedor"), QStringLiteral("proveedor"), f.Proveedores, params) +
        QStringLiteral(" GROUP BY A.Proveedor, A.Codigo, A.Nombre, A.Precio, A.Costo ORDER BY MAX(B.Nombre), "
                       "A.Proveedor, A.Nombre, A.Precio, A.Costo");
    // Three units sold at 10 and two at 12 give two rows, with `vendidos` 3 and 2. The LEFT JOIN
    // keeps lines whose supplier is no longer in the catalogue, with `proveedornom` NULL.
    datos.setDataset(QStringLiteral("FDVentasXProveedor"), Consultar(cnn, sql, params));
    datos.setVariable(QStringLiteral("Fecha1"), fechaVentasProveedor(f.Desde));
    datos.setVariable(QStringLiteral("Fecha2"), fechaVentasProveedor(f.Hasta));
    datos.setVariable(QStringLiteral("tipo"),
                      f.Cotizaciones ? QStringLiteral("Cotizaciones") : QStringLiteral("Ventas"));
}
