/*
 * Builds the sales-by-customer report in one of four forms: totals per customer, per customer and
 * month, per family and customer, or per customer and product. The entry point turns the period
 * into bound parameters, picks one statement by the form asked for and stores its rows under that
 * form's dataset name. The first two statements are put together by functions because they share
 * the customer's columns and need computed or dialect-dependent expressions; the other two are
 * constants. The last two forms also set the period as a printable text.
 */
#include "reports/RepVentasPorCliente.h"

#include "reports/ConsultaReporte.h"

#include <QLocale>

using platform::report::ReportData;
using namespace reportes;

namespace {

// The customer's columns the general and monthly forms carry, each the group's MAX.
const QStringList kPorClienteDatos{"Direccion=DIreccionCompleta",
                                   "Correo",
                                   "Telefono",
                                   "RazonSocial",
                                   "RFC",
                                   "Colonia",
                                   "Ciudad",
                                   "Estado",
                                   "CP",
                                   "LimiteCredito",
                                   "DiasCredito",
                                   "NumeroExt",
                                   "NumeroInt",
                                   "Localidad"};

// An entry "column=alias" renames its column: "Direccion=DIreccionCompleta" gives MAX(B.Direccion)
// AS DIreccionCompleta, while plain "Correo" gives MAX(B.Correo) AS Correo. The MAX lets the
// columns stand outside GROUP BY. The customers' table must have the alias B in the statement, and
// the text has no comma at either end, so the caller supplies them.
QString porClienteDatos() {
    QStringList r;
    for (const QString& c : kPorClienteDatos) {
        const qsizetype igual = c.indexOf(u'=');
        const QString columna = igual < 0 ? c : c.left(igual);
        r << QStringLiteral("MAX(B.") + columna + QStringLiteral(") AS ") +
                 (igual < 0 ? c : c.mid(igual + 1));
    }
    return r.join(QStringLiteral(", "));
}

// The inner query groups the notes by customer and the outer one looks up the category's name from
// the grouped result. A note whose customer is no longer in the catalogue still counts, with a
// null name and category 0; a note without customer is left out.
QString porClienteGeneral() {
    // A customer without category counts as category 0 and comes first.
    return QStringLiteral("SELECT T.*, (SELECT MAX(K.Nombre) FROM Tbl_App_CategoriasClientes K WHERE K.Id = "
                          "T.Categoria) AS NomCategoria FROM (SELECT MAX(B.Nombre) AS Cliente, A.Cliente AS "
                          "ClienteId, SUM(A.Total) AS CompraTotal, SUM(") +
           TotalDeNota(QStringLiteral("A"), QStringLiteral("SubTotal")) +
           QStringLiteral(") AS SubTotalCliente, SUM(") +
           TotalDeNota(QStringLiteral("A"), QStringLiteral("TotalIVA")) +
           QStringLiteral(") AS TotalIVACliente, SUM(") +
           TotalDeNota(QStringLiteral("A"), QStringLiteral("TotalIEPS")) +
           QStringLiteral(") AS TotalIEPSCliente, SUM(") +
           TotalDeNota(QStringLiteral("A"), QStringLiteral("TotalISH")) +
           QStringLiteral(") AS TotalISHCliente, ") + porClienteDatos() +
           QStringLiteral(", COALESCE(MAX(B.Categoria), 0) AS Categoria FROM Tbl_App_Saldos A LEFT JOIN "
                          "Tbl_App_Clientes B ON A.Cliente = B.Id WHERE A.Cliente IS NOT NULL AND A.Fecha "
                          "BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta' GROUP BY A.Cliente) T ORDER BY "
                          "T.Categoria, T.CompraTotal DESC, T.ClienteId");
}

QString porClienteMensual(const platform::db::Dialect& d) {
    // The same text goes into the select list and into GROUP BY, so the two must stay identical
    // for the statement to be valid. The year is grouped as well, or January of two years would
    // add up in one row.
    const QString mes = d.datePart(QStringLiteral("month"), QStringLiteral("A.Fecha"));
    const QString ano = d.datePart(QStringLiteral("year"), QStringLiteral("A.Fecha"));
    // A customer who never bought is listed once, without month; one whose purchases all lie
    // outside the period is not listed. Months run in calendar order across a change of year.
    return QStringLiteral("SELECT SUM(A.Total) AS sumtotal, B.Id AS id, ") + mes +
           QStringLiteral(" AS mes, ") + ano + QStringLiteral(" AS ano, MAX(B.Nombre) AS ClienteNom, ") +
           porClienteDatos() +
           QStringLiteral(" FROM Tbl_App_Clientes B LEFT JOIN Tbl_App_Saldos A ON A.Cliente = B.Id WHERE "
                          "(A.Fecha BETWEEN :fecha1 AND :fecha2 OR A.Fecha IS NULL) GROUP BY B.Id, ") +
           mes + QStringLiteral(", ") + ano + QStringLiteral(" ORDER BY B.Id, ano, mes");
}

// Lines without customer form the group of an empty customer.
const QString kPorClienteFamilia = QStringLiteral(
    "SELECT SUM(A.Subtotal) AS Total, S.Cliente AS cliente, B.Familia AS Familia, (SELECT MAX(F.Nombre) FROM "
    "Tbl_App_Familias F WHERE F.Id = B.Familia) AS NomFamilia, (SELECT MAX(C.Nombre) FROM Tbl_App_Clientes C "
    "WHERE C.Id = S.Cliente) AS NomCliente FROM Tbl_App_Kardex A LEFT JOIN Tbl_App_Saldos S ON A.Saldo = "
    "S.Id "
    "LEFT JOIN Tbl_App_Productos B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY "
    "S.Cliente, B.Familia ORDER BY COALESCE(B.Familia, -1), COALESCE(S.Cliente, -1)");

// AVG(Z.Precio) is the mean over lines, not weighted by quantity: 1 unit at 10 and 9 units at 20
// give 15. The name is part of the group, so a code sold under two names gives two rows, and names
// that differ only after character 250 fall together. Sorting a null customer as -1 fixes its
// place whatever the engine does with nulls.
const QString kPorClienteDetallado = QStringLiteral(
    "SELECT Z.Codigo, S.Cliente AS Cliente, SUBSTR(Z.Nombre, 1, 250) AS Producto, MAX(C.Nombre) AS NCliente, "
    "AVG(Z.Precio) AS PromPrecio, SUM(Z.Cantidad) AS SumaCantidad, SUM(Z.Subtotal) AS Sumatotal FROM "
    "Tbl_App_Kardex Z LEFT JOIN Tbl_App_Saldos S ON Z.Saldo = S.Id LEFT JOIN Tbl_App_Clientes C ON S.Cliente "
    "= C.Id WHERE Z.Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY S.Cliente, Z.Codigo, SUBSTR(Z.Nombre, 1, 250) "
    "ORDER BY COALESCE(S.Cliente, -1), Producto, Z.Codigo");

} // namespace

void DatosVentasPorCliente(TContexto& ctx, const TFiltroVentasPorCliente& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    const platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // A fixed locale keeps the month's abbreviation in Spanish whatever the machine's settings.
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    const QString fecharep = QStringLiteral(" Del ") + es.toString(f.Desde, QStringLiteral("dd/MMM/yyyy")) +
                             QStringLiteral(" Al ") + es.toString(f.Hasta, QStringLiteral("dd/MMM/yyyy"));
    // Each form fills only its own dataset, so a template must match the form asked for. There is
    // no default branch: a new form needs its own case, or the report data stays as it came.
    switch (f.Forma) {
    case TVentasPorClienteForma::General:
        datos.setDataset(QStringLiteral("FDVentasXCliente"), Consultar(cnn, porClienteGeneral(), params));
        return;
    case TVentasPorClienteForma::Mensual:
        datos.setDataset(QStringLiteral("DSVentasxMes"),
                         Consultar(cnn, porClienteMensual(cnn.dialect()), params));
        return;
    case TVentasPorClienteForma::PorFamilia:
        datos.setDataset(QStringLiteral("DSPorFamilia"), Consultar(cnn, kPorClienteFamilia, params));
        datos.setVariable(QStringLiteral("fecharep"), fecharep);
        return;
    case TVentasPorClienteForma::Detallado:
        datos.setDataset(QStringLiteral("DSDetallado"), Consultar(cnn, kPorClienteDetallado, params));
        datos.setVariable(QStringLiteral("fecharep"), fecharep);
        return;
    }
}
