/*
 * Builds one dataset of a period's notes joined with their extra data, keeping the rows where at
 * least one of 25 fields is not null.
 */
#include "reports/RepDatosExtras.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using namespace reportes;

void DatosDatosExtras(TContexto& ctx, const QDate& desde, const QDate& hasta,
                      platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Saldos")},
                             {QStringLiteral("B"), QStringLiteral("Tbl_App_SaldosDatosExtras")}});
    QStringList algunCampo;
    // The bound has to follow the table's Campo columns. A note without an extra row has them all
    // null after the LEFT JOIN, so this test drops it.
    for (int i = 1; i <= 25; ++i)
        algunCampo << QStringLiteral("B.Campo%1 IS NOT NULL").arg(i);
    datos.setDataset(
        QStringLiteral("DSDatosExtras"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_Saldos A LEFT JOIN Tbl_App_SaldosDatosExtras B ON A.Id "
                                   "= B.Nota WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND (") +
                        algunCampo.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY A.Id, B.Id"),
                    ParametrosPeriodo(LimitesDelPeriodo(desde, hasta))));
}
