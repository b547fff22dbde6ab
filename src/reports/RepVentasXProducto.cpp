/*
 * Runs one of four reports on chosen products, and finds products by a typed code.
 * DatosPorProducto turns the selection into a condition on the column given by porProductoColumna,
 * places it in the query from porProductoSql and stores the rows under the name from
 * porProductoDataset. The three switches go together: a new report needs a case in each, and its
 * column must use the alias of its query. BuscarProductosReporte stands apart and matches one text
 * against Id, barcode and supplier code.
 */
#include "reports/RepVentasXProducto.h"

#include "platform/db/Sql.h"
#include "reports/ConsultaReporte.h"
#include "reports/RepVentasXFamilia.h"
#include "shell/Numeros.h"

#include <QLocale>
#include <limits>

using platform::db::Params;
using platform::report::ReportData;
using namespace reportes;

namespace {

// `lista` continues the WHERE clause right after the period, before any GROUP BY or ORDER BY, so
// it must be empty or begin with a space and AND.
QString porProductoSql(TReportePorProducto r, const QString& lista) {
    switch (r) {
    case TReportePorProducto::SoloVentas:
        // No price condition is added here, unlike in the profit report, so units sold at price 0
        // count in vendidos.
        return ConsultaVentasPorProducto(kImportesGananciaConImpuestos, lista, 255);
    // The order keeps the movements of a product together by date, with NumMovimiento deciding
    // between equal dates.
    case TReportePorProducto::Movimientos:
        return QStringLiteral(
                   "SELECT A.CodProd, A.Fecha, A.NumMovimiento, A.TipoMovimiento, A.SaldoExistencia, "
                   "A.CantidadMov, A.NomUsuario, A.NomProd FROM View_App_KardexProducto A WHERE "
                   "A.Fecha BETWEEN :fecha1 AND :fecha2") +
               lista + QStringLiteral(" ORDER BY A.CodProd, A.Fecha, A.NumMovimiento");
    // PrecioVenta is the plain mean of the lines, not weighted by quantity: one line of 1 unit at
    // 10 and one of 9 units at 20 give 15.
    case TReportePorProducto::VentasVendedor:
        // Every line of the period whatever its type, with the product's current cost.
        return QStringLiteral(
                   "SELECT A.Vendedor, (SELECT MAX(V.Nombre) FROM Tbl_App_Vendedores V WHERE V.Id = "
                   "A.Vendedor) AS NomVendedor, A.Codigo, SUM(A.Cantidad) AS totalvendidos, B.Nombre "
                   "AS NombreProd, MAX(B.Descripcion) AS DescProd, AVG(B.Costo) AS CostoProd, "
                   "AVG(A.Precio) AS PrecioVenta, MAX(B.CodigoDeBarras) AS CodBarrasProd, "
                   "MAX(B.CodigoProveedor) AS CodProvProd FROM Tbl_App_Kardex A LEFT JOIN "
                   "Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2") +
               lista +
               QStringLiteral(" GROUP BY A.Vendedor, A.Codigo, B.Nombre ORDER BY A.Codigo, A.Vendedor");
    // Names and codes come from subqueries, so a change whose product or user is gone keeps its
    // row, with nulls in those columns.
    case TReportePorProducto::Cambios:
        return QStringLiteral(
                   "SELECT A.Id, A.Fecha, A.Tipo, A.Valor, A.Usuario, A.Modulo, A.Producto, (SELECT "
                   "MAX(P.Nombre) FROM Tbl_App_Productos P WHERE P.Id = A.Producto) AS ProductoNom, "
                   "(SELECT MAX(U.Nombre) FROM Tbl_App_Usuarios U WHERE U.Id = A.Usuario) AS "
                   "UsuarioNom, (SELECT MAX(P.CodigoDeBarras) FROM Tbl_App_Productos P WHERE P.Id = "
                   "A.Producto) AS CodBarras, (SELECT MAX(P.CodigoProveedor) FROM Tbl_App_Productos P "
                   "WHERE P.Id = A.Producto) AS CodProveedor FROM Tbl_Hist_PreciosyCostos A WHERE "
                   "A.Fecha BETWEEN :fecha1 AND :fecha2") +
               lista + QStringLiteral(" ORDER BY A.Producto, A.Tipo, A.Fecha, A.Id");
    }
    // Reached only with a value outside the enum.
    return {};
}

// The column each report narrows to the products chosen.
QString porProductoColumna(TReportePorProducto r) {
    switch (r) {
    case TReportePorProducto::SoloVentas:
        return QStringLiteral("C.Codigo");
    case TReportePorProducto::Movimientos:
        return QStringLiteral("A.CodProd");
    case TReportePorProducto::VentasVendedor:
        return QStringLiteral("A.Codigo");
    case TReportePorProducto::Cambios:
        return QStringLiteral("A.Producto");
    }
    return {};
}

const char* porProductoDataset(TReportePorProducto r) {
    switch (r) {
    case TReportePorProducto::SoloVentas:
        return "FDVentasProducto";
    case TReportePorProducto::Movimientos:
        return "DSMovimientos";
    case TReportePorProducto::VentasVendedor:
        return "DSVenVendedor";
    case TReportePorProducto::Cambios:
        return "DSCAmbiosPrecio";
    }
    return "";
}

} // namespace

void DatosPorProducto(TContexto& ctx, TReportePorProducto reporte, const TFiltroPorProducto& f,
                      ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // An empty list matches nothing.
    QString lista;
    // Without a selection `lista` stays empty and every product is reported. EnLista receives
    // params, so this step comes before the query that uses them.
    if (f.Productos)
        lista = f.Productos->isEmpty()
                    ? kNinguna
                    : QStringLiteral(" AND ") + EnLista(porProductoColumna(reporte),
                                                        QStringLiteral("producto"), *f.Productos, params);
    datos.setDataset(QString::fromLatin1(porProductoDataset(reporte)),
                     Consultar(cnn, porProductoSql(reporte, lista), params));
    // A fixed locale gives Spanish month names whatever the system's language: 5 March 2024
    // becomes 05/marzo/2024.
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    datos.setVariable(QStringLiteral("Fecha1"), es.toString(f.Desde, QStringLiteral("dd/MMMM/yyyy")));
    datos.setVariable(QStringLiteral("Fecha2"), es.toString(f.Hasta, QStringLiteral("dd/MMMM/yyyy")));
}

QList<TProductoReporte> BuscarProductosReporte(TContexto& ctx, const QString& codigo) {
    platform::db::Connection& cnn = ctx.cnn;
    bool ok = false;
    // ok is true only when the whole text reads as a 64-bit integer: 12 gives 12, while 12a ends
    // up as 0.
    const qint64 leido = IsStrANumber(codigo) ? codigo.toLongLong(&ok) : 0;
    // A barcode of thirteen digits is a number too, but no Id: compared with the Id column it
    // would overflow it.
    const qint64 numero =
        ok && leido >= std::numeric_limits<qint32>::min() && leido <= std::numeric_limits<qint32>::max()
            ? leido
            : 0;
    // Both code columns are compared with this one pattern, with the backslash as escape
    // character. The typed text is bound as a value and does not enter the SQL itself.
    const QString literal = platform::db::likePattern(codigo, false);
    const QString como = QStringLiteral(" ") + cnn.dialect().ilike() + QStringLiteral(" ");
    QList<TProductoReporte> r;
    // Several products may answer to one code, such as the product with Id 12 and another whose
    // supplier code is 12. A product that matches in two ways is still listed once, as the
    // conditions are joined by OR over one table.
    for (const QVariantList& fila : platform::db::rowValues(
             cnn,
             QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Productos WHERE Id = :numero OR CodigoDeBarras") +
                 como + QStringLiteral(":numero3 ESCAPE '\\' OR CodigoProveedor") + como +
                 QStringLiteral(":codigoprov ESCAPE '\\' ORDER BY Id"),
             {{QStringLiteral("numero"), static_cast<int>(numero)},
              {QStringLiteral("numero3"), literal},
              {QStringLiteral("codigoprov"), literal}}))
        r << TProductoReporte{fila.value(0).toLongLong(), platform::db::text(fila.value(1))};
    return r;
}
