/*
 * Fills the purchases report in its two forms from the purchase headers and their lines. The
 * general form sums header totals per day and per supplier, then lists the lines together with
 * their header; the detailed form groups the lines by product. The family filter touches only the
 * line queries, so the sums per day and supplier need not match the lines shown. Column names held
 * by both tables are handled in one place, which builds the SQL aliases and the dataset names side
 * by side.
 */
#include "reports/RepCompras.h"

#include "reports/ConsultaReporte.h"

using platform::report::ReportData;
using namespace reportes;

namespace {

// A purchase line's columns, then its header's; a name both tables hold is handed over qualified
// by the table's alias, as the templates address it.
const QStringList kRepComprasLinea{"Id",       "Codigo", "Nombre", "Precio",      "Cantidad",
                                   "Subtotal", "Total",  "Fecha",  "Tipo",        "Saldo",
                                   "Usuario",  "Corte",  "ExAct",  "CostoFactura"};
// A column added here or to the line list can change the name of its namesake in the other: once
// both hold it, both are handed over qualified, and a template using the plain name no longer
// finds it.
const QStringList kRepComprasCabecera{"Id",       "Total",   "Fecha",    "Tipo",  "Proveedor",   "Documento",
                                      "TipoPago", "Almacen", "Usuario",  "Flete", "OtrosGastos", "Descuento",
                                      "IVA",      "IVATot",  "Subtotal", "IEPS",  "Serie",       "UUID"};

// Compared without regard to case, so names differing only in capitals still count as shared.
bool repComprasComun(const QString& columna, const QStringList& otra) {
    return otra.contains(columna, Qt::CaseInsensitive);
}

// Statement columns as A_x / B_x and the names the dataset hands them under.
void repComprasColumnas(const QString& alias, const QStringList& propias, const QStringList& otras,
                        QStringList& sql, QStringList& nombres) {
    // Both lists grow by one entry per column and are matched by position later. For alias A, "Id"
    // is in both tables and gives "A.Id AS A_Id" with the name "A.Id"; "Codigo" is only in the
    // line and gives "A.Codigo AS A_Codigo" with the name "Codigo".
    for (const QString& c : propias) {
        sql << alias + QStringLiteral(".") + c + QStringLiteral(" AS ") + alias + QStringLiteral("_") + c;
        nombres << (repComprasComun(c, otras) ? alias + QStringLiteral(".") + c : c);
    }
}

// The condition on the families chosen; none chosen matches nothing.
QString repComprasFamilias(const QString& columna, const QList<qint64>& familias,
                           platform::db::Params& params) {
    // The result is appended right after an existing WHERE condition, which is why the list brings
    // its own AND. The family values go into `params`, so this must run before the query that uses
    // them.
    return familias.isEmpty()
               ? kNinguna
               : QStringLiteral(" AND ") + EnLista(columna, QStringLiteral("familia"), familias, params);
}

// MAX makes the subquery return exactly one value, null when the product does not exist; a null
// never matches the family list.
const QString kRepComprasFamiliaLinea =
    QStringLiteral("(SELECT MAX(P.Familia) FROM Tbl_App_Productos P WHERE P.Id = A.Codigo)");

} // namespace

void DatosComprasGeneral(TContexto& ctx, const TFiltroCompras& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto& d = cnn.dialect();
    const platform::db::Params periodo = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // Works on header totals alone. The selected day parts and the grouped ones must come from the
    // same date column, and the ORDER BY relies on the names ano, mes and dia. A day without
    // purchases gives no row.
    datos.setDataset(QStringLiteral("FDComprasDia"),
                     Consultar(cnn,
                               QStringLiteral("SELECT ") + DiaMesAno(d, QStringLiteral("Fecha")) +
                                   QStringLiteral(", SUM(Total) AS venta FROM Tbl_App_SaldosCompras WHERE "
                                                  "Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Compra' "
                                                  "GROUP BY ") +
                                   PartesDelDia(d, QStringLiteral("Fecha")) +
                                   QStringLiteral(" ORDER BY ano, mes, dia"),
                               periodo));
    // A purchase whose supplier no longer exists counts under an empty name.
    datos.setDataset(
        QStringLiteral("FDComprasProveedortot"),
        Consultar(cnn,
                  QStringLiteral("SELECT COALESCE(B.Nombre, '') AS nombre, SUM(A.Total) AS total FROM "
                                 "Tbl_App_SaldosCompras A LEFT JOIN Tbl_App_Proveedores B ON A.Proveedor = "
                                 "B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Compra' GROUP "
                                 "BY B.Nombre ORDER BY SUM(A.Total) DESC, COALESCE(B.Nombre, '')"),
                  periodo));

    // From here to the query, `columnas` and `nombres` must stay the same length and in the same
    // order, because the names are handed over apart from the SQL: line columns, header columns,
    // then the two looked-up names.
    QStringList columnas, nombres;
    repComprasColumnas(QStringLiteral("A"), kRepComprasLinea, kRepComprasCabecera, columnas, nombres);
    repComprasColumnas(QStringLiteral("B"), kRepComprasCabecera, kRepComprasLinea, columnas, nombres);
    columnas << QStringLiteral("(SELECT MAX(P.Nombre) FROM Tbl_App_Proveedores P WHERE P.Id = B.Proveedor)")
             << QStringLiteral("(SELECT MAX(U.Nombre) FROM Tbl_App_Usuarios U WHERE U.Id = A.Usuario)");
    nombres << QStringLiteral("NomProveedor") << QStringLiteral("usuarionom");
    // A copy, so the family values are added without touching the period parameters shared by the
    // queries above.
    platform::db::Params params = periodo;
    // A line whose product no longer exists has no family and is left out.
    const QString familias = repComprasFamilias(kRepComprasFamiliaLinea, f.Familias, params);
    // Despite the left join, a line without a header is dropped, since B.Tipo is then null and
    // fails the test. The period applies to the line's date, not the header's.
    datos.setDataset(
        QStringLiteral("FDComrasProveedor"),
        ConsultarComo(cnn,
                      QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                          QStringLiteral(" FROM Tbl_App_KardexCompras A LEFT JOIN "
                                         "Tbl_App_SaldosCompras B ON A.Saldo = B.Id WHERE A.Fecha "
                                         "BETWEEN :fecha1 AND :fecha2 AND B.Tipo = 'Compra'") +
                          familias + QStringLiteral(" ORDER BY A.Fecha, A.Saldo, A.Id"),
                      params, nombres));
}

// Grouping is by product code, so a product bought under several names gives one row with the
// alphabetically last name. For the average, 10 units at 5 and 1 unit at 8 give a PromCosto of
// 6.5, while the amount paid per unit would be about 5.27.
void DatosComprasDetallado(TContexto& ctx, const TFiltroCompras& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // Here the family is read from the joined product row. A line whose product is missing has a
    // null family there and drops out, as in the general form.
    const QString familias = repComprasFamilias(QStringLiteral("B.Familia"), f.Familias, params);
    // Every line of the period counts, whatever its header; the cost is the plain average of the
    // lines' prices, not weighted by quantity.
    datos.setDataset(
        QStringLiteral("DSDetallado"),
        Consultar(
            cnn,
            QStringLiteral("SELECT T.IdProd, MAX(T.Producto) AS NProducto, MAX(T.NFamilia) AS "
                           "NomFamilia, SUM(T.CantProds) AS CantComprada, AVG(T.Costo) AS PromCosto, "
                           "SUM(T.TotProducto) AS SumTotal FROM (SELECT A.Codigo AS IdProd, A.Nombre AS "
                           "Producto, (SELECT MAX(F.Nombre) FROM Tbl_App_Familias F WHERE F.Id = "
                           "B.Familia) AS NFamilia, A.Cantidad AS CantProds, A.Precio AS Costo, "
                           "A.Subtotal AS TotProducto FROM Tbl_App_KardexCompras A LEFT JOIN "
                           "Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND "
                           ":fecha2") +
                familias +
                QStringLiteral(") T GROUP BY T.IdProd ORDER BY COALESCE(MAX(T.NFamilia), ''), T.IdProd"),
            params));
}
