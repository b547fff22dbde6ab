/*
 * Reads the credit tables for three reports and hands each one over as a single dataset. The
 * unpaid documents and the receipts go through TColumnasUnidas, which supplies the column list, so
 * their statement text starts at FROM; the follow-up writes out a union of payments and notes
 * itself. Names and other single values are looked up inside the column list instead of being
 * joined, so they cannot change the number of rows. The three functions share no state and can run
 * in any order.
 */
#include "reports/RepCreditos.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using platform::report::ReportData;
using namespace reportes;

namespace {

QString repCreditosNombre(const QString& tabla, const QString& clave) {
    return Buscado(tabla, QStringLiteral("Nombre"), clave);
}

} // namespace

void DatosSaldosClientes(TContexto& ctx, const TFiltroSaldosClientes& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // The salesperson is the note's; a note without one gives an empty name, which sorts first.
    const QString vendedor = repCreditosNombre(
        QStringLiteral("Tbl_App_Vendedores"),
        Buscado(QStringLiteral("Tbl_App_Saldos"), QStringLiteral("Vendedor"), QStringLiteral("A.Documento")));
    // These aliases have to match the ones in the FROM clause written below.
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Credito")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_Clientes")}});
    c.Agregar(
         Buscado(QStringLiteral("Tbl_App_Saldos"), QStringLiteral("Factura"), QStringLiteral("A.Documento")),
         QStringLiteral("Factura"))
        .Agregar(vendedor, QStringLiteral("NomVendedor"));
    platform::db::Params params;
    QString resto =
        QStringLiteral("FROM Tbl_App_Credito A LEFT JOIN Tbl_App_Clientes B ON A.Cliente = B.Id WHERE "
                       "A.Pagado = FALSE");
    // Condition and value are added together: without PorVencimiento the text has no :fecha and
    // `params` stays empty.
    if (f.PorVencimiento) {
        // Strictly before the day's last second: a document due at 23:59:59 is not overdue yet.
        resto += QStringLiteral(" AND A.FechaVencimiento < :fecha");
        params.insert(QStringLiteral("fecha"), LimitesDelPeriodo(f.Fecha, f.Fecha).Hasta);
    }
    // The last part is always appended, so the comma after the salesperson never ends the list.
    // COALESCE sorts a missing name with the empty ones, because database engines differ on where
    // they put nulls.
    resto += QStringLiteral(" ORDER BY ");
    if (f.PorVendedor)
        resto += QStringLiteral("COALESCE(") + vendedor + QStringLiteral(", ''), ");
    resto += QStringLiteral("COALESCE(B.Nombre, ''), A.FechaVencimiento, A.Id");
    datos.setDataset(QStringLiteral("FDSaldosClientes"), c.Consultar(cnn, resto, params));
}

void DatosPagosCreditos(TContexto& ctx, const QDate& desde, const QDate& hasta, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_SaldosCredito")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_KardexCredito")}});
    c.Agregar(repCreditosNombre(QStringLiteral("Tbl_App_Clientes"), QStringLiteral("A.Cliente")),
              QStringLiteral("NomCliente"));
    // A receipt with three payments comes out three times with its own columns repeated, so its
    // amounts must not be summed over the rows.
    datos.setDataset(
        QStringLiteral("DSPagosCredito"),
        c.Consultar(cnn,
                    QStringLiteral("FROM Tbl_App_SaldosCredito A LEFT JOIN Tbl_App_KardexCredito B ON "
                                   "B.Saldo = A.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER "
                                   "BY A.Fecha, A.Cliente, A.Id, B.Id"),
                    ParametrosPeriodo(LimitesDelPeriodo(desde, hasta))));
}

void DatosSeguimientoCreditos(TContexto& ctx, const TFiltroSeguimientoCreditos& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // One of two fixed column names, used in both halves of the union: with D. in the first, where
    // B has a Fecha too, and bare in the second, whose subquery reads a single table.
    const QString fecha = f.PorLiquidacion ? QStringLiteral("FechaLiquidacion") : QStringLiteral("Fecha");
    const QString usuario = QStringLiteral("Tbl_App_Usuarios");
    const QString cliente = QStringLiteral("Tbl_App_Clientes");
    // A payment belongs to the one credit document it paid, so a note sold in instalments lists
    // each payment once; the note's own row stands once for all its documents of the period,
    // settled only when every one of them is.
    const QString pagos =
        QStringLiteral("SELECT B.Documento AS Nota, ") +
        Buscado(QStringLiteral("Tbl_App_Saldos"), QStringLiteral("Total"), QStringLiteral("B.Documento")) +
        QStringLiteral(
            " AS Total, B.Cantidad AS Pago, B.Efectivo AS Efectivo, B.Tarjeta AS Tarjeta, B.Cheque AS "
            "Cheque, B.Fecha AS Fecha, ") +
        repCreditosNombre(usuario, QStringLiteral("B.Usuario")) +
        QStringLiteral(" AS NomUsuario, D.Fecha AS FechaCreacion, D.FechaLiquidacion AS FechaLiquidacion, ") +
        repCreditosNombre(cliente, QStringLiteral("B.Cliente")) +
        QStringLiteral(" AS NomCliente, B.Cliente AS ClienteId, ") +
        Buscado(QStringLiteral("Tbl_App_SaldosCredito"), QStringLiteral("InfoExtra"),
                QStringLiteral("B.Saldo")) +
        QStringLiteral(
            " AS InfoExtraDato FROM Tbl_App_KardexCredito B INNER JOIN Tbl_App_Credito D ON D.Id = "
            "B.Credito WHERE D.") +
        fecha + QStringLiteral(" BETWEEN :fecha1 AND :fecha2");
    // COUNT(FechaLiquidacion) skips nulls. Three documents with two settled count 2 against 3, so
    // the note's settlement date is null; once the third is settled, the latest of the three dates
    // is shown. With PorLiquidacion the BETWEEN has already dropped the null dates, so the counts
    // always agree.
    const QString notas =
        QStringLiteral(
            "SELECT A.Id AS Nota, A.Total AS Total, A.Total - A.Cambio AS Pago, A.EfectivoPagado AS "
            "Efectivo, A.Tarjeta AS Tarjeta, A.Cheque AS Cheque, A.Fecha AS Fecha, ") +
        repCreditosNombre(usuario, QStringLiteral("A.Usuario")) +
        QStringLiteral(
            " AS NomUsuario, C.FechaCreacion AS FechaCreacion, C.FechaLiquidacion AS FechaLiquidacion, ") +
        repCreditosNombre(cliente, QStringLiteral("A.Cliente")) +
        QStringLiteral(
            " AS NomCliente, A.Cliente AS ClienteId, A.InfoExtra AS InfoExtraDato FROM Tbl_App_Saldos A "
            "INNER JOIN (SELECT Documento, MIN(Fecha) AS FechaCreacion, CASE WHEN "
            "COUNT(FechaLiquidacion) = COUNT(*) THEN MAX(FechaLiquidacion) END AS FechaLiquidacion FROM "
            "Tbl_App_Credito WHERE ") +
        fecha + QStringLiteral(" BETWEEN :fecha1 AND :fecha2 GROUP BY Documento) C ON C.Documento = A.Id");
    // UNION ALL pairs columns by position, so both halves must keep the same 13 columns in the
    // same order. A plain UNION would merge two payments that are equal in every column.
    datos.setDataset(QStringLiteral("DSSeguimiento"),
                     Consultar(cnn,
                               QStringLiteral("SELECT * FROM (") + pagos + QStringLiteral(" UNION ALL ") +
                                   notas + QStringLiteral(") T ORDER BY T.Nota, T.Fecha"),
                               ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta))));
}
