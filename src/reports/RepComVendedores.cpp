#include "reports/RepComVendedores.h"

#include "reports/ConsultaReporte.h"

using namespace reportes;

namespace {

// The lines of `A` that earn commission in the period; with `soloPagadas` a credit sale counts
// only when none of its credit rows is unpaid, and then once, however many rows it has.
QString condicionComisiones(bool soloPagadas) {
    QString c =
        QStringLiteral(" WHERE A.Vendedor <> 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta'");
    if (soloPagadas)
        c += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Tbl_App_Credito B WHERE B.Documento = A.Saldo "
                            "AND NOT COALESCE(B.Pagado, FALSE))");
    return c;
}

const QString kNomVendedorCom =
    QStringLiteral("(SELECT MAX(V.Nombre) FROM Tbl_App_Vendedores V WHERE V.Id = A.Vendedor) AS NomVendedor");

} // namespace

void DatosComVendedores(TContexto& ctx, const TFiltroComVendedores& f, platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    const QString condicion = condicionComisiones(f.SoloPagadas);
    datos.setDataset(
        QStringLiteral("FdComVendedores"),
        Consultar(cnn,
                  QStringLiteral("SELECT SUM(A.Comision) AS totalComision, A.Vendedor AS "
                                 "vendedor, ") +
                      kNomVendedorCom +
                      QStringLiteral(", A.Saldo AS Saldo, MAX(A.Fecha) AS fecha, MAX(A.Total) AS "
                                     "totalnota FROM Tbl_App_Kardex A") +
                      condicion +
                      QStringLiteral(" GROUP BY A.Saldo, A.Vendedor ORDER BY A.Vendedor, A.Saldo"),
                  params));
    // A line whose product is gone has no family; it is listed with the products without one.
    datos.setDataset(
        QStringLiteral("DsResumenFamilias"),
        Consultar(
            cnn,
            QStringLiteral("SELECT SUM(A.Comision) AS totalComision, A.Vendedor AS vendedor, ") +
                kNomVendedorCom +
                QStringLiteral(", MAX(A.Fecha) AS fecha, SUM(A.Subtotal) AS totalnotas, SUM(A.Cantidad) "
                               "AS Cantidad, COALESCE(B.Familia, 0) AS Familia, MAX(F.Nombre) AS NomFamilia "
                               "FROM Tbl_App_Kardex A LEFT JOIN Tbl_App_Productos B ON A.Codigo = B.Id "
                               "LEFT JOIN Tbl_App_Familias F ON F.Id = B.Familia") +
                condicion +
                QStringLiteral(" GROUP BY A.Vendedor, COALESCE(B.Familia, 0) ORDER BY A.Vendedor, "
                               "COALESCE(B.Familia, 0)"),
            params));
}
