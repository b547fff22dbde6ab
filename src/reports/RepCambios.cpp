/*
 * Fills DSCambios with one joined query that gives a row per exchange line of the period, the
 * columns of both tables being gathered by TColumnasUnidas.
 */
#include "reports/RepCambios.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using namespace reportes;

void DatosCambios(TContexto& ctx, const QDate& desde, const QDate& hasta,
                  platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_KardexCambios")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_SaldosCambios")}});
    c.Agregar(
        Buscado(QStringLiteral("Tbl_App_Usuarios"), QStringLiteral("Nombre"), QStringLiteral("B.Usuario")),
        QStringLiteral("NomUsuario"));
    // The period is tested on the line's own date, and the left join keeps a line whose exchange
    // row is missing. Ordering by A.Saldo first keeps the lines of one exchange together.
    datos.setDataset(
        QStringLiteral("DSCambios"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_KardexCambios A LEFT JOIN Tbl_App_SaldosCambios B ON "
                                   "A.Saldo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY "
                                   "A.Saldo, A.Id"),
                    ParametrosPeriodo(LimitesDelPeriodo(desde, hasta))));
}
