#include "reports/RepTopVentas.h"

#include "reports/ConsultaReporte.h"

using namespace reportes;

namespace {

// The product row with its three sums over every line of the period, whatever the line's kind;
// one pass over the lines instead of three correlated sums per product.
QString rankingTopVentas(const QString& condicion, const QString& medida) {
    return QStringLiteral(
               "SELECT A.*, T.CantidadVendidos, T.TotalGanancia, T.TotalVendido FROM Tbl_App_Productos A "
               "LEFT JOIN (SELECT Y.Codigo, SUM(Y.Cantidad) AS CantidadVendidos, SUM(Y.Subtotal - "
               "(Y.Cantidad "
               "* Y.Costo)) AS TotalGanancia, SUM(Y.Subtotal) AS TotalVendido FROM Tbl_App_Kardex Y WHERE "
               "Y.Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY Y.Codigo) T ON T.Codigo = A.Id") +
           condicion + QStringLiteral(" ORDER BY T.") + medida + QStringLiteral(" IS NULL, T.") + medida +
           QStringLiteral(" DESC, A.Id");
}

} // namespace

void DatosTopVentas(TContexto& ctx, const TFiltroTopVentas& f, platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // Products never sold keep their null sums and come last on both engines.
    datos.setDataset(QStringLiteral("DSCantVendidos"),
                     Consultar(cnn, rankingTopVentas({}, QStringLiteral("CantidadVendidos")), params));
    // Skipped, the profit ranking still gives its columns; its lines are looked for on a day
    // without sales so the skip costs nothing.
    platform::db::Params ganancia =
        f.ConGanancia ? params : ParametrosPeriodo(LimitesDelPeriodo(QDate(1, 1, 1), QDate(1, 1, 1)));
    ganancia.insert(QStringLiteral("bloquea"), f.ConGanancia ? 1 : 0);
    datos.setDataset(
        QStringLiteral("DSTopGanancia"),
        Consultar(cnn,
                  rankingTopVentas(QStringLiteral(" WHERE 1 = :bloquea"), QStringLiteral("TotalGanancia")),
                  ganancia));
    datos.setDataset(QStringLiteral("DSTopVentas"),
                     Consultar(cnn, rankingTopVentas({}, QStringLiteral("TotalVendido")), params));
    const QString porcentaje =
        QStringLiteral("CASE WHEN A.Precio1 > 0 THEN ((A.Precio1 - A.Costo) * 100) / A.Precio1 ELSE 0.0 END");
    datos.setDataset(
        QStringLiteral("DsTopVentasGananciasporcentaje"),
        Consultar(cnn,
                  QStringLiteral("SELECT A.*, (SELECT MAX(F.Nombre) FROM Tbl_App_Familias F WHERE F.Id = "
                                 "A.Familia) AS NomFamilia, (SELECT MAX(P.Nombre) FROM Tbl_App_Proveedores P "
                                 "WHERE P.Id = A.Proveedor) AS NomProveedor, (A.Precio1 - A.Costo) AS "
                                 "GananciaTot, ") +
                      porcentaje +
                      QStringLiteral(" AS PorcentajeGanancia FROM Tbl_App_Productos A ORDER BY ") +
                      porcentaje + QStringLiteral(" DESC, A.Id"),
                  {}));
}
