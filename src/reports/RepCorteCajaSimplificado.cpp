/*
 * Builds the report's three datasets and two text variables for one period and leaves them in
 * `datos`. The filter's dates become one pair of limits that all three statements share. The user
 * condition is text whose value Filtro receives `params` for, so a statement that includes the
 * text has to run with those same parameters. Sold items are grouped from the Kardex lines, while
 * the payment sums come from the notes in Saldos.
 */
#include "reports/RepCorteCajaSimplificado.h"

#include "reports/ConsultaReporte.h"

using namespace reportes;

void DatosCorteCajaSimplificado(TContexto& ctx, const TFiltroCorteSimplificado& f,
                                platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const TLimites limites = LimitesDelPeriodo(f.Desde.date(), f.Hasta.date());
    platform::db::Params params = ParametrosPeriodo(limites);
    const QString usuario = Filtro(QStringLiteral("A.Usuario"), QStringLiteral("usuario"), f.Usuario, params);
    // Names are cut at 255 characters on both engines, so long names group alike.
    const QString nombre = QStringLiteral("SUBSTR(A.Nombre, 1, 255)");
    // One row per code, name, price, special price and family: an item sold at 10 and later at 9
    // takes two rows. PrecioEspecial can be multiplied by the summed quantity because it is a
    // grouping key, so 3 units with a special price of 8 give Especial 24.
    datos.setDataset(
        QStringLiteral("FDCorteCajaSimplificado"),
        Consultar(
            cnn,
            QStringLiteral("SELECT A.Codigo AS Codigo, MAX(B.CodigoDeBarras) AS CodBarras, "
                           "MAX(B.CodigoProveedor) AS CodProveedor, A.Precio AS precio, A.PrecioEspecial * "
                           "SUM(A.Cantidad) AS Especial, ") +
                nombre +
                QStringLiteral(" AS Producto, SUM(A.Cantidad) AS Cant, SUM(A.Subtotal) AS Total, "
                               "MAX(A.Fecha) AS Fec, (SELECT MAX(F.Nombre) FROM Tbl_App_Familias F WHERE "
                               "F.Id = B.Familia) AS NomFam, B.Familia AS Familia FROM Tbl_App_Kardex A LEFT "
                               "JOIN Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Tipo = 'Venta' AND "
                               "A.Fecha BETWEEN :fecha1 AND :fecha2") +
                usuario + QStringLiteral(" GROUP BY A.Codigo, ") + nombre +
                QStringLiteral(", A.Precio, A.PrecioEspecial, B.Familia ORDER BY ") +
                (f.OrdenarPorCantidad ? QStringLiteral("SUM(A.Cantidad) DESC, ") + nombre : nombre) +
                QStringLiteral(", A.Precio"),
            params));

    // The per-user totals only make sense for "Todos"; otherwise they hold no row.
    const bool sinTotales = f.Usuario.has_value() || f.ExcluirTotalesUsuario;
    // The GROUP BY matters once kNinguna is added: a grouped query without input gives no row,
    // where a bare SUM would give one row of nulls.
    datos.setDataset(
        QStringLiteral("DSTotalUsuarios"),
        Consultar(
            cnn,
            QStringLiteral("SELECT A.Usuario AS IdUsuario, MAX(U.Nombre) AS NUsuario, SUM(A.Subtotal) AS "
                           "SumaTotal FROM Tbl_App_Kardex A LEFT JOIN Tbl_App_Usuarios U ON U.Id = A.Usuario "
                           "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2") +
                (sinTotales ? kNinguna : QString()) +
                QStringLiteral(" GROUP BY A.Usuario ORDER BY A.Usuario, SUM(A.Subtotal) DESC"),
            ParametrosPeriodo(limites)));

    // The statement below has no GROUP BY, so a period without notes still gives one row, with
    // null sums.
    platform::db::Params pagos = ParametrosPeriodo(limites);
    datos.setDataset(
        QStringLiteral("DSMETODOSPAGO"),
        Consultar(cnn,
                  QStringLiteral("SELECT SUM(A.EfectivoPagado) AS Efectivo, SUM(A.Tarjeta) AS Tarjeta, "
                                 "SUM(A.Cheque) AS Cheque FROM Tbl_App_Saldos A WHERE A.Fecha BETWEEN "
                                 ":fecha1 AND :fecha2") +
                      Filtro(QStringLiteral("A.Usuario"), QStringLiteral("usuario"), f.Usuario, pagos),
                  pagos));

    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm");
    const QString periodo = QStringLiteral("Del ") + f.Desde.toString(formato) + QStringLiteral(" Al ") +
                            f.Hasta.toString(formato);
    datos.setVariable(QStringLiteral("Fecha"), periodo);
    // This name is only printed; the rows depend on f.Usuario, so the caller has to keep the two
    // in step.
    datos.setVariable(QStringLiteral("Usuario"), f.NombreUsuario);
}
