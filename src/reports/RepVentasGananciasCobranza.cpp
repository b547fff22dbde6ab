#include "reports/RepVentasGananciasCobranza.h"

#include "reports/ConsultaReporte.h"

using namespace reportes;

namespace {

// The columns both halves of the union share after the header's own.
const QString kCobranzaCalculadas = QStringLiteral(
    "(SELECT MAX(C.Nombre) FROM Tbl_App_Clientes C WHERE C.Id = A.Cliente) AS Nomcliente, %1 AS FechaLiq, "
    "(SELECT SUM(Y.Subtotal) - SUM(Y.Cantidad * Y.Costo) FROM Tbl_App_Kardex Y WHERE Y.Saldo = "
    "A.Id) AS Ganancia, (SELECT MAX(V.Nombre) FROM Tbl_App_Vendedores V WHERE V.Id = A.Vendedor) AS "
    "NomVendedor");

} // namespace

void DatosVentasCobranza(TContexto& ctx, const TFiltroVentasCobranza& f,
                         platform::report::ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const TLimites limites = LimitesDelPeriodo(f.Desde, f.Hasta);
    platform::db::Params params = ParametrosPeriodo(limites);
    params.insert(QStringLiteral("fecha3"), limites.Desde);
    params.insert(QStringLiteral("fecha4"), limites.Hasta);
    // Each half binds its own copy of the list.
    const QString contado =
        EnLista(QStringLiteral("A.Vendedor"), QStringLiteral("vendedor"), f.Vendedores, params);
    const QString credito =
        EnLista(QStringLiteral("A.Vendedor"), QStringLiteral("vendedorcredito"), f.Vendedores, params);
    // A credit sale is money in once every one of its credit rows is paid, on the day the last
    // one was settled; a sale in instalments is listed once.
    const QString sql =
        QStringLiteral("SELECT A.*, ") + kCobranzaCalculadas.arg(QStringLiteral("A.Fecha")) +
        QStringLiteral(
            " FROM Tbl_App_Saldos A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND NOT A.Credito AND ") +
        contado + QStringLiteral(" UNION ALL SELECT A.*, ") +
        kCobranzaCalculadas.arg(QStringLiteral("L.FechaLiq")) +
        QStringLiteral(
            " FROM Tbl_App_Saldos A JOIN (SELECT B.Documento, MAX(B.FechaLiquidacion) AS FechaLiq "
            "FROM Tbl_App_Credito B GROUP BY B.Documento HAVING MIN(CASE WHEN B.Pagado THEN 1 ELSE 0 "
            "END) = 1) L ON L.Documento = A.Id WHERE A.Credito AND L.FechaLiq BETWEEN :fecha3 AND "
            ":fecha4 AND ") +
        credito + QStringLiteral(" ORDER BY Vendedor, Id");
    datos.setDataset(QStringLiteral("DSVentasCobranza"), Consultar(cnn, sql, params));
    datos.setVariable(QStringLiteral("Fecha1"), f.Desde.toString(QStringLiteral("dd/MM/yyyy")));
    datos.setVariable(QStringLiteral("Fecha2"), f.Hasta.toString(QStringLiteral("dd/MM/yyyy")));
}
