/*
 * Checks the three credit reports: customer balances, payments applied to credits, and the
 * follow-up of each credit note. The tests share the data that PruebaBalance writes and only read
 * it, varying the dates and flags passed to the report functions. Results are compared as
 * "|"-joined rows in order, and the follow-up test builds part of its rows by hand because it
 * formats dates itself.
 */
#include "reports/RepCreditos.h"
#include "BalanceMes.h"
#include "DatosPrueba.h"
#include "reports/ConsultaReporte.h"
#include "shell/Contexto.h"

using platform::report::ReportData;

namespace {

// Adds nothing to PruebaBalance; the separate type gives these tests their own suite name for
// TEST_P and QUVO_MOTORES.
class RepCreditosTest : public prueba::PruebaBalance {};

TEST_P(RepCreditosTest, SaldosDeClientesVencidosOTodosYPorVendedor) {
    // The salesperson is null for customer 22, so a customer without one must still be listed.
    const QStringList ambos{"21|Dulcería Mar|11.60|0|Elena Vega", "22|Papelería Río|7.00|0|null"};
    const struct {
        QDate fecha;
        bool porVencimiento, porVendedor;
        QStringList filas;
    } casos[] = {
        // Due at 23:59:59 of the day is not overdue yet; due at noon of the day is.
        {kHasta, true, false, {}},
        {QDate(2026, 12, 5), true, false, ambos},
        {QDate(2026, 11, 1), false, false, ambos},
        // Without salesperson comes first.
        {QDate(2026, 11, 1),
         false,
         true,
         {"22|Papelería Río|7.00|0|null", "21|Dulcería Mar|11.60|0|Elena Vega"}},
    };
    // The date matters only with porVencimiento: 1 November without it lists both customers, while
    // the last day of the period with it lists none because nothing is overdue yet.
    for (const auto& c : casos) {
        ReportData d;
        DatosSaldosClientes(*ctx, {c.fecha, c.porVencimiento, c.porVendedor}, d);
        EXPECT_EQ(prueba::filas(d, "FDSaldosClientes", {"A.Id", "Nombre", "Saldo", "Factura", "NomVendedor"}),
                  c.filas)
            << c.fecha.day() << c.porVencimiento << c.porVendedor;
    }
}

TEST_P(RepCreditosTest, PagosACreditosUnaFilaPorPagoAplicado) {
    ReportData d;
    // A.Cantidad is the amount of the receipt and B.Cantidad the part applied to a credit. Receipt
    // 4 has no applied part, so its document and B.Cantidad are null while its own 50.00 remains.
    DatosPagosCreditos(*ctx, kDesde, kHasta, d);
    // Receipt 4 applied nothing and still stands.
    EXPECT_EQ(
        prueba::filas(d, "DSPagosCredito",
                      {"A.Id", "Documento", "B.Cantidad", "A.Cantidad", "NomCliente", "InfoExtra"}),
        QStringList({"3|22|24.80|24.80|Dulcería Mar|", "1|20|11.60|11.60|Dulcería Mar|Transferencia",
                     "2|21|5.00|5.00|Papelería Río|Abono", "4|null|null|50.00|Papelería Río|Anticipo"}));
}

TEST_P(RepCreditosTest, SeguimientoDeCadaNotaConSusPagosUnaVezCadaUno) {
    // porLiquidacion switches the period from the date of the sale to the date of settlement. Note
    // 21, sold in November but still owed, therefore leaves the second case, and note 22 enters
    // it. Once a note is chosen its payments come along even from outside the period: the October
    // case shows the payment of 3 November.
    const struct {
        QDate desde, hasta;
        bool porLiquidacion;
        QStringList filas;
    } casos[] = {
        // Note 20 was sold in two instalments: its row and its payment stand once; it is not
        // settled while one instalment is owed.
        {kDesde,
         kHasta,
         false,
         {"20|05/11 10:00|0.00|23.20|Administrador|Dulcería Mar|",
          "20|12/11 09:00|11.60|23.20|Administrador|Dulcería Mar|12/11",
          "21|10/11 11:00|3.00|15.00|Beatriz|Papelería Río|",
          "21|25/11 17:00|5.00|15.00|Beatriz|Papelería Río|"}},
        // Note 22's credit was created in October and settled in November.
        {kDesde,
         kHasta,
         true,
         {"20|05/11 10:00|0.00|23.20|Administrador|Dulcería Mar|12/11",
          "20|12/11 09:00|11.60|23.20|Administrador|Dulcería Mar|12/11",
          "22|15/10 12:00|0.00|24.80|Administrador|Dulcería Mar|03/11",
          "22|03/11 08:00|24.80|24.80|Administrador|Dulcería Mar|03/11"}},
        {QDate(2026, 10, 1),
         QDate(2026, 10, 31),
         false,
         {"22|15/10 12:00|0.00|24.80|Administrador|Dulcería Mar|03/11",
          "22|03/11 08:00|24.80|24.80|Administrador|Dulcería Mar|03/11"}},
    };
    for (const auto& c : casos) {
        ReportData d;
        DatosSeguimientoCreditos(*ctx, {c.desde, c.hasta, c.porLiquidacion}, d);
        const platform::report::Dataset* ds = d.dataset(QStringLiteral("DSSeguimiento"));
        ASSERT_TRUE(ds);
        // Formats the plain columns of all rows at once; the loop below picks them up by the same
        // row index, so both must walk the dataset in the same order.
        const QStringList cifras = prueba::filas(*ds, {"Pago", "Total", "NomUsuario", "NomCliente"});
        QStringList filas;
        // Dates go through ComoFecha and a fixed format so that the text does not depend on how
        // the database returns them. A note that is not settled has no date to print, and its row
        // ends in a bare "|".
        for (int i = 0; i < ds->rowCount(); ++i)
            filas << QStringList{ds->value(i, QStringLiteral("Nota")).toString(),
                                 reportes::ComoFecha(ds->value(i, QStringLiteral("Fecha")))
                                     .toString(QStringLiteral("dd/MM HH:mm")),
                                 cifras.at(i),
                                 reportes::ComoFecha(ds->value(i, QStringLiteral("FechaLiquidacion")))
                                     .toString(QStringLiteral("dd/MM"))}
                         .join(u'|');
        EXPECT_EQ(filas, c.filas) << c.desde.month() << c.porLiquidacion;
    }
}

QUVO_MOTORES(RepCreditosTest);

} // namespace
