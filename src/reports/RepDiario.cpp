/*
 * Fills the report with cash and credit sales, apartados and their payments, credit payments,
 * cancellations and sales by item, each as its own dataset, plus the period as text. One set of
 * parameters, the dates and the optional user, is completed first and then reused by every
 * statement. The listings go through TColumnasUnidas with looked-up names added. The separate sums
 * each read a single table, because a listing that joins lines repeats the parent's amounts on
 * each line.
 */
#include "reports/RepDiario.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

#include <QLocale>

using platform::report::ReportData;
using namespace reportes;

namespace {

QString repDiarioCliente(const QString& clave) {
    return Buscado(QStringLiteral("Tbl_App_Clientes"), QStringLiteral("Nombre"), clave);
}

// A note with its lines: every column of both, the line's Subtotal under its plain name.
platform::report::Dataset repDiarioNotas(platform::db::Connection& cnn, bool credito, const QString& usuario,
                                         const platform::db::Params& params) {
    // The LEFT JOIN keeps a note without lines, and a note with three lines takes three rows with
    // its own columns repeated.
    TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Saldos")},
                       {QStringLiteral("B"), QStringLiteral("Tbl_App_Kardex")}});
    c.Plano(QStringLiteral("B"), QStringLiteral("Subtotal"))
        .Agregar(repDiarioCliente(QStringLiteral("A.Cliente")), QStringLiteral("NomCliente"));
    // `usuario` is condition text written for alias A; the value it refers to must already be in
    // `params`.
    return c.Consultar(
        cnn,
        QStringLiteral("FROM Tbl_App_Saldos A LEFT JOIN Tbl_App_Kardex B ON B.Saldo = A.Id WHERE "
                       "A.Credito = ") +
            (credito ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
            QStringLiteral(" AND A.Fecha BETWEEN :fecha1 AND :fecha2") + usuario +
            QStringLiteral(" ORDER BY A.Id, B.Id"),
        params);
}

} // namespace

void DatosDiario(TContexto& ctx, const TFiltroDiario& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // The two Filtro calls below also work on `params`, so they have to come before the first
    // statement runs.
    platform::db::Params params = ParametrosPeriodo(LimitesDelPeriodo(f.Desde, f.Hasta));
    // Every statement takes the same user; only the alias it is written with differs.
    const QString deA = Filtro(QStringLiteral("A.Usuario"), QStringLiteral("usuario"), f.Usuario, params);
    // For the statements that read one table without an alias; it shares its placeholder and value
    // with `deA`, so one set of parameters fits both forms.
    const QString propio = Filtro(QStringLiteral("Usuario"), QStringLiteral("usuario"), f.Usuario, params);
    const auto consultar = [&](const QString& sql) { return Consultar(cnn, sql, params); };

    datos.setDataset(QStringLiteral("DSVentasContado"), repDiarioNotas(cnn, false, deA, params));
    datos.setDataset(QStringLiteral("DSVentasCredito"), repDiarioNotas(cnn, true, deA, params));
    // Read from the notes alone: a note with 100 on card and three lines shows 100 three times in
    // DSVentasCredito and counts once here. A period without credit notes still gives one row,
    // with null sums.
    datos.setDataset(
        QStringLiteral("DSTotalCred"),
        consultar(QStringLiteral("SELECT SUM(Tarjeta) AS tottarjeta, SUM(Cheque) AS totcheque, "
                                 "SUM(EfectivoPagado) AS totefe FROM Tbl_App_Saldos WHERE Credito "
                                 "= TRUE AND Fecha BETWEEN :fecha1 AND :fecha2") +
                  propio));

    TColumnasUnidas apartados({{QStringLiteral("A"), QStringLiteral("Tbl_App_SaldosApartados")},
                               {QStringLiteral("B"), QStringLiteral("Tbl_App_KardexApartados")}});
    apartados.Agregar(repDiarioCliente(QStringLiteral("A.Cliente")), QStringLiteral("NomCliente"));
    datos.setDataset(QStringLiteral("DSApartados"),
                     apartados.Consultar(cnn,
                                         QStringLiteral("FROM Tbl_App_SaldosApartados A LEFT JOIN "
                                                        "Tbl_App_KardexApartados B ON B.Saldo = A.Id WHERE "
                                                        "A.Fecha BETWEEN :fecha1 AND :fecha2") +
                                             deA + QStringLiteral(" ORDER BY A.Id, B.Id"),
                                         params));
    // The column names match DSTotalCred, but totefe adds up Efectivo here and EfectivoPagado
    // there.
    datos.setDataset(
        QStringLiteral("DSTotApartados"),
        consultar(QStringLiteral("SELECT SUM(Tarjeta) AS tottarjeta, SUM(Cheque) AS totcheque, "
                                 "SUM(Efectivo) AS totefe FROM Tbl_App_SaldosApartados WHERE Fecha "
                                 "BETWEEN :fecha1 AND :fecha2") +
                  propio));

    // TotalAde is the Total of the apartado the payment belongs to, found through A.Apartado, so
    // two payments on an apartado of 500 both show 500 and the column must not be summed.
    TColumnasUnidas abonos({{QStringLiteral("A"), QStringLiteral("Tbl_App_SaldosPagosApartados")}});
    abonos.Agregar(repDiarioCliente(QStringLiteral("A.Cliente")), QStringLiteral("NomCliente"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_SaldosApartados"), QStringLiteral("Total"),
                         QStringLiteral("A.Apartado")),
                 QStringLiteral("TotalAde"));
    datos.setDataset(
        QStringLiteral("DSPAgosApartados"),
        abonos.Consultar(cnn,
                         QStringLiteral("FROM Tbl_App_SaldosPagosApartados A WHERE A.Tipo = 'Abono' "
                                        "AND A.Fecha BETWEEN :fecha1 AND :fecha2") +
                             deA + QStringLiteral(" ORDER BY A.Id"),
                         params));

    // Two different keys are followed: A.Credito leads to the credit document, whose Saldo is read
    // as it stands when the report runs, not as it was after that payment, and A.Saldo leads to
    // the Tbl_App_SaldosCredito row with the extra text.
    TColumnasUnidas pagos({{QStringLiteral("A"), QStringLiteral("Tbl_App_KardexCredito")}});
    pagos.Agregar(repDiarioCliente(QStringLiteral("A.Cliente")), QStringLiteral("NomCliente"))
        .Agregar(
            Buscado(QStringLiteral("Tbl_App_Credito"), QStringLiteral("Saldo"), QStringLiteral("A.Credito")),
            QStringLiteral("Saldocred"))
        .Agregar(Buscado(QStringLiteral("Tbl_App_SaldosCredito"), QStringLiteral("InfoExtra"),
                         QStringLiteral("A.Saldo")),
                 QStringLiteral("InfoExtraPago"));
    // Ordering by document first keeps the payments of one document together.
    datos.setDataset(
        QStringLiteral("DSPAgosCreditos"),
        pagos.Consultar(cnn,
                        QStringLiteral("FROM Tbl_App_KardexCredito A WHERE A.Fecha BETWEEN :fecha1 "
                                       "AND :fecha2") +
                            deA + QStringLiteral(" ORDER BY A.Documento, A.Id"),
                        params));
    // Uses the same period and user as DSPAgosCreditos, so it totals the Cantidad of those rows:
    // payments of 300 and 200 give 500.
    datos.setDataset(
        QStringLiteral("DSTotalesPAgosCreditos"),
        consultar(QStringLiteral("SELECT SUM(Cantidad) AS TotalPagado FROM Tbl_App_KardexCredito "
                                 "WHERE Fecha BETWEEN :fecha1 AND :fecha2") +
                  propio));

    TColumnasUnidas canceladas({{QStringLiteral("A"), QStringLiteral("Tbl_App_SaldosCanceladas")}});
    canceladas.Agregar(repDiarioCliente(QStringLiteral("A.Cliente")), QStringLiteral("NomCliente"));
    // The day of the cancellation decides: a note sold on Monday and cancelled on Wednesday is in
    // Wednesday's report.
    datos.setDataset(QStringLiteral("FdCancelaciones"),
                     canceladas.Consultar(cnn,
                                          QStringLiteral("FROM Tbl_App_SaldosCanceladas A WHERE "
                                                         "A.FechaCancelacion BETWEEN :fecha1 AND :fecha2") +
                                              deA + QStringLiteral(" ORDER BY A.Id"),
                                          params));

    // Grouped by code and name: one code sold under two names gives two rows.
    datos.setDataset(
        QStringLiteral("FDVentasFamilia"),
        consultar(
            QStringLiteral("SELECT T.Codigo, T.Nombre, T.Cantidad, T.PrecioPromedio, T.SubTotalVentas, ") +
            Buscado(QStringLiteral("Tbl_App_Familias"), QStringLiteral("Nombre"),
                    QStringLiteral("P.Familia")) +
            QStringLiteral(" AS NomFamilia FROM (SELECT B.Codigo AS Codigo, B.Nombre AS Nombre, "
                           "SUM(B.Cantidad) AS Cantidad, AVG(B.Precio) AS PrecioPromedio, SUM(B.Subtotal) "
                           "AS SubTotalVentas FROM Tbl_App_Saldos A INNER JOIN Tbl_App_Kardex B ON B.Saldo "
                           "= A.Id WHERE A.Credito = FALSE AND A.Fecha BETWEEN :fecha1 AND :fecha2") +
            deA +
            QStringLiteral(" GROUP BY B.Codigo, B.Nombre) T LEFT JOIN Tbl_App_Productos P ON P.Id = "
                           "T.Codigo ORDER BY COALESCE(P.Familia, 0), T.Codigo, T.Nombre")));

    // A fixed locale gives Spanish month names whatever the machine's settings; with MMM the month
    // is written in its short form.
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    const QString formato = QStringLiteral("dd/MMM/yyyy");
    const QString rango = QStringLiteral("Del ") + es.toString(f.Desde, formato) + QStringLiteral(" al ") +
                          es.toString(f.Hasta, formato);
    datos.setVariable(QStringLiteral("Rango"), rango);
}
