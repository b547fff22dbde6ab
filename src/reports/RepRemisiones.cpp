/*
 * Fills two datasets of delivery notes for one period, the notes issued in it and the notes
 * cancelled in it. Both go through the same column builder, which takes the table as an argument,
 * so a template finds the same added names in either. The two statements share one set of period
 * parameters and differ in the table and in the date column they test.
 */
#include "reports/RepRemisiones.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using namespace reportes;

namespace {

// Every column of the delivery note and the names a template prints; a missing user or customer
// leaves its name empty.
TColumnasUnidas repRemisionesColumnas(const QString& tabla) {
    TColumnasUnidas c({{QStringLiteral("R"), tabla}});
    // The expressions name the alias R, so the FROM clause handed to Consultar must use it too. A
    // note whose Activa is null falls to the ELSE and prints 'No'.
    c.Agregar(
         Buscado(QStringLiteral("Tbl_App_Usuarios"), QStringLiteral("Nombre"), QStringLiteral("R.Usuario")),
         QStringLiteral("NomUsuario"))
        .Agregar(QStringLiteral("CASE WHEN R.Activa = FALSE THEN 'Si' ELSE 'No' END"),
                 QStringLiteral("Cobrada"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_Clientes"), QStringLiteral("Nombre"),
                         QStringLiteral("R.Cliente")),
                 QStringLiteral("NomCliente"));
    return c;
}

} // namespace

void DatosRemisiones(TContexto& ctx, const QDate& desde, const QDate& hasta,
                     platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(desde, hasta));
    datos.setDataset(QStringLiteral("DSREmisiones"),
                     repRemisionesColumnas(QStringLiteral("Tbl_App_SaldosRemisiones"))
                         .Consultar(cnn,
                                    QStringLiteral("FROM Tbl_App_SaldosRemisiones R WHERE R.Fecha BETWEEN "
                                                   ":fecha1 AND :fecha2 ORDER BY R.Id"),
                                    params));
    // Built as a separate object because the cancelling user is added to it alone.
    TColumnasUnidas canceladas = repRemisionesColumnas(QStringLiteral("Tbl_App_SaldosRemisionesCanceladas"));
    canceladas.Agregar(Buscado(QStringLiteral("Tbl_App_Usuarios"), QStringLiteral("Nombre"),
                               QStringLiteral("R.UsuarioCancelacion")),
                       QStringLiteral("NomUsuarioCancelacion"));
    datos.setDataset(
        QStringLiteral("DSREmisionesCanceladas"),
        canceladas.Consultar(cnn,
                             QStringLiteral("FROM Tbl_App_SaldosRemisionesCanceladas R WHERE "
                                            "R.FechaCancelacion BETWEEN :fecha1 AND :fecha2 ORDER "
                                            "BY R.Id"),
                             params));
}
