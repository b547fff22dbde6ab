/*
 * Builds a single query over sale headers and stores its rows, with the two period dates as text.
 * The SQL is appended in order: the fixed part ends in an open AND, the salesperson list completes
 * it, the new-customer condition may follow, and ORDER BY closes it. The params grow with the
 * text, so the query runs only when both are finished.
 */
#include "reports/RepVentasXVendedor.h"

#include "reports/ConsultaReporte.h"

using namespace reportes;

void DatosVentasXVendedor(TContexto& ctx, const TFiltroVentasXVendedor& f,
                          platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const TLimites limites = LimitesDelPeriodo(f.Desde, f.Hasta);
    platform::db::Params params = ParametrosPeriodo(limites);
    // The commission is summed in a subquery, so a sale with several Kardex lines stays one row:
    // lines with Comision 5 and 7 give Sumcot 12.
    QString sql = QStringLiteral(
        "SELECT A.Id AS id, A.Total AS total, A.Fecha AS fecha, (SELECT MAX(C.Nombre) FROM Tbl_App_Clientes "
        "C WHERE C.Id = A.Cliente) AS cliente, A.Cliente AS clienteId, (SELECT MAX(V.Nombre) FROM "
        "Tbl_App_Vendedores V WHERE V.Id = A.Vendedor) AS Vendedor, (SELECT SUM(Y.Comision) FROM "
        "Tbl_App_Kardex Y WHERE Y.Saldo = A.Id) AS Sumcot, CASE WHEN A.Credito THEN 'Credito' ELSE "
        "'Contado' END AS TipoNota, (SELECT MAX(G.Nombre) FROM Tbl_App_CategoriasClientes G WHERE G.Id = "
        "B.Categoria) AS CategoriaCliente FROM Tbl_App_Saldos A LEFT JOIN Tbl_App_Clientes B ON A.Cliente = "
        "B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta' AND ");
    sql += EnLista(QStringLiteral("A.Vendedor"), QStringLiteral("vendedor"), f.Vendedores, params);
    // For a period from 1 March, a customer with a header of 20 February drops out, while one
    // whose first header is of 3 March keeps all the sales of the period.
    if (f.SoloClientesNuevos) {
        // A customer with any earlier header, of any kind, is not new.
        sql += QStringLiteral(
            " AND NOT EXISTS (SELECT 1 FROM Tbl_App_Saldos V WHERE V.Cliente = A.Cliente AND V.Fecha < "
            ":fecha3)");
        params.insert(QStringLiteral("fecha3"), limites.Desde);
    }
    // Customers without category first on both engines (PostgreSQL would put NULL last).
    const QString categoria = QStringLiteral("B.Categoria IS NOT NULL, B.Categoria");
    // False sorts before true, so cash sales precede credit ones in the second order. A.Id comes
    // last in both to settle ties.
    sql += f.PorVendedor
               ? QStringLiteral(" ORDER BY A.Vendedor, ") + categoria + QStringLiteral(", A.Id")
               : QStringLiteral(" ORDER BY A.Credito, ") + categoria + QStringLiteral(", A.Vendedor, A.Id");
    datos.setDataset(QStringLiteral("FDVentasXVendedor"), Consultar(cnn, sql, params));
    datos.setVariable(QStringLiteral("Fecha1"), f.Desde.toString(QStringLiteral("dd/MM/yyyy")));
    datos.setVariable(QStringLiteral("Fecha2"), f.Hasta.toString(QStringLiteral("dd/MM/yyyy")));
}
