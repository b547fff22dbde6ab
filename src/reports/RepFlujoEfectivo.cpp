/*
 * Runs the queries of the cash flow report and of the sales tax report and leaves their datasets
 * in the ReportData it is given. Each entry point turns its two dates into the bounds :fecha1 and
 * :fecha2 once and uses them for all its queries, so its figures cover the same span. Both share
 * the helpers that load the movements with their categories and set the dates to print. No query
 * depends on the result of another.
 */
#include "reports/RepFlujoEfectivo.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"
#include "sales/LineasVenta.h"

using platform::report::ReportData;
using namespace reportes;

namespace {

// params must already hold fecha1 and fecha2. The left join keeps movements whose category is
// missing, and COALESCE gives them a definite text to sort by instead of a NULL.
void repFlujoMovimientos(platform::db::Connection& cnn, const platform::db::Params& params,
                         ReportData& datos) {
    const TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_MovimientosFinanzas")},
                             {QStringLiteral("B"), QStringLiteral("Tbl_App_CategoriasFinanzas")}});
    datos.setDataset(QStringLiteral("FDFlujoMovimientos"),
                     c.Consultar(cnn,
                                 QStringLiteral("FROM Tbl_App_MovimientosFinanzas A LEFT JOIN "
                                                "Tbl_App_CategoriasFinanzas B ON A.Categoria = B.Id WHERE "
                                                "A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY "
                                                "COALESCE(B.Categoria, ''), A.Fecha, A.Id"),
                                 params));
}

// These are texts for the template, separate from the SQL parameters of the same names.
void repFlujoVariables(const QDate& desde, const QDate& hasta, ReportData& datos) {
    datos.setVariable(QStringLiteral("fecha1"), desde.toString(QStringLiteral("dd/MM/yyyy")));
    datos.setVariable(QStringLiteral("fecha2"), hasta.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

void DatosFlujoEfectivo(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(desde, hasta));
    const auto poner = [&](const char* nombre, const QString& sql) {
        datos.setDataset(QString::fromLatin1(nombre), Consultar(cnn, sql, params));
    };
    // Grouping by the category's Id keeps two categories with the same name in separate rows. ABS
    // applies before the sum: movements of 100 and -30 give 130, not 70.
    poner(
        "FDGrafica",
        QStringLiteral("SELECT ") +
            Buscado(QStringLiteral("Tbl_App_CategoriasFinanzas"), QStringLiteral("Categoria"),
                    QStringLiteral("A.Categoria")) +
            QStringLiteral(" AS Categoria, A.Categoria AS IdCategoria, SUM(ABS(A.Cantidad)) AS total FROM "
                           "Tbl_App_MovimientosFinanzas A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY "
                           "A.Categoria ORDER BY A.Categoria"));
    // A SUM without GROUP BY returns one row even for a period without sales, with NULL as its
    // total; the same goes for the two payment queries below.
    poner("FDFlujoVentas",
          QStringLiteral("SELECT SUM(Total) AS totalventas FROM Tbl_App_Saldos WHERE Fecha "
                         "BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' AND Credito = FALSE"));
    repFlujoMovimientos(cnn, params, datos);
    poner("FDPagosCredito",
          QStringLiteral("SELECT SUM(Cantidad) AS total FROM Tbl_App_KardexCredito WHERE Fecha "
                         "BETWEEN :fecha1 AND :fecha2"));
    poner("FDKardexCXP",
          QStringLiteral("SELECT SUM(Cantidad) AS total FROM TblCtrl_KardexCuentasxPagar WHERE "
                         "Fecha BETWEEN :fecha1 AND :fecha2"));
    repFlujoVariables(desde, hasta, datos);
}

void DatosEgresosIVA(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(desde, hasta));
    // The test on B.Tipo drops lines whose sale is not found, despite the left join. Credit sales
    // count here, unlike in FDFlujoVentas, as Credito is not tested.
    datos.setDataset(
        QStringLiteral("DsVentasIVA"),
        Consultar(cnn,
                  QStringLiteral("SELECT SUM(A.TotalIVA) AS totalIvaK, SUM(") +
                      ImporteSinImpuestos(QStringLiteral("A.")) +
                      QStringLiteral(") AS SubTotalK, SUM(A.Subtotal) AS Total, "
                                     "SUM(A.TotalIEPS) AS TotalIEPSK FROM Tbl_App_Kardex A LEFT JOIN "
                                     "Tbl_App_Saldos B ON A.Saldo = B.Id WHERE A.Fecha BETWEEN :fecha1 "
                                     "AND :fecha2 AND B.Tipo = 'Venta'"),
                  params));
    repFlujoMovimientos(cnn, params, datos);
    repFlujoVariables(desde, hasta, datos);
}
