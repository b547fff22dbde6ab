/*
 * Checks the delivery note report and the daily report against a month of prepared rows. Tables of
 * cases pair a period or a user with the rows expected; each case fills a fresh ReportData, and
 * prueba::filas turns the chosen columns into text. For the daily report a map from dataset name
 * to column list decides what is compared, so the expected rows are keyed by those same names. The
 * last test changes a stored row first and then looks at the column names and the product totals.
 */
#include "BalanceMes.h"
#include "DatosPrueba.h"
#include "reports/RepDiario.h"
#include "reports/RepRemisiones.h"
#include "shell/Contexto.h"

#include <QMap>

using platform::report::ReportData;

namespace {

class RepRemisionesDiarioTest : public prueba::PruebaBalance {};

TEST_P(RepRemisionesDiarioTest, RemisionesEmitidasYCanceladasDelPeriodo) {
    const struct {
        QDate desde, hasta;
        QStringList emitidas, canceladas;
    } casos[] = {
        // Delivery note 1 was charged as a sale; note 2's customer no longer exists. Note 4,
        // issued in October, was cancelled in November.
        {kDesde,
         kHasta,
         {"1|Dulcería Mar|Administrador|Si|23.20", "2|null|Beatriz|No|5.00"},
         {"4|Papelería Río|Administrador|Beatriz|15.00"}},
        {QDate(2026, 12, 1),
         QDate(2026, 12, 31),
         {"3|Dulcería Mar|Administrador|No|10.00"},
         {"5|Papelería Río|Administrador|Beatriz|15.00"}},
    };
    for (const auto& c : casos) {
        ReportData d;
        // One call fills both datasets. A cancelled note is placed by the day of its cancellation,
        // not of its issue, and shows the user who issued it and the one who cancelled it in
        // separate columns.
        DatosRemisiones(*ctx, c.desde, c.hasta, d);
        EXPECT_EQ(prueba::filas(d, "DSREmisiones", {"Id", "NomCliente", "NomUsuario", "Cobrada", "Total"}),
                  c.emitidas);
        EXPECT_EQ(prueba::filas(d, "DSREmisionesCanceladas",
                                {"Id", "NomCliente", "NomUsuario", "NomUsuarioCancelacion", "Total"}),
                  c.canceladas);
    }
}

// Each dataset of the daily report as "its fields", per user chosen.
const QMap<QString, QStringList> kCamposDiario{
    {"DSVentasContado", {"A.Id", "Nombre", "Cantidad", "Subtotal", "A.Total"}},
    {"DSVentasCredito", {"A.Id", "Nombre", "Cantidad", "Subtotal", "NomCliente"}},
    {"DSTotalCred", {"tottarjeta", "totcheque", "totefe"}},
    {"DSApartados", {"A.Id", "Nombre", "Cantidad", "NomCliente"}},
    {"DSTotApartados", {"tottarjeta", "totcheque", "totefe"}},
    {"DSPAgosApartados", {"Apartado", "Total", "TotalAde", "NomCliente"}},
    {"DSPAgosCreditos", {"Documento", "Cantidad", "Saldocred", "InfoExtraPago", "NomCliente"}},
    {"DSTotalesPAgosCreditos", {"TotalPagado"}},
    {"FdCancelaciones", {"Id", "Total", "NomCliente"}},
    {"FDVentasFamilia", {"Codigo", "Nombre", "Cantidad", "PrecioPromedio", "SubTotalVentas", "NomFamilia"}},
};

// The note total repeats on each line of the note: note 2 shows 29.80 beside both Pan at 5.00 and
// Galletas at 24.80, so summing that column over the rows would count it twice. The family totals
// take the cash lines only: Refresco is 2.00 + 3.00 = 5.00 units and 23.20 + 34.80 = 58.00, while
// the Pan and Refresco sold on credit are left out.
TEST_P(RepRemisionesDiarioTest, ElDiarioPorUsuarioYDeTodos) {
    const struct {
        // An empty optional means all users; a number keeps to that user's rows. The credit
        // payments then go from 11.60 + 5.00 + 24.80 = 41.40 down to the 5.00 of user 2.
        std::optional<int> usuario;
        QMap<QString, QStringList> filas;
    } casos[] = {
        // Everyone: note 23 has no lines and still stands; a layaway payment that is no "Abono"
        // is left out; Galletas has no family.
        {std::nullopt,
         {{"DSVentasContado",
           {"1|Refresco|2.00|23.20|23.20", "2|Pan|1.00|5.00|29.80", "2|Galletas|1.00|24.80|29.80",
            "3|Refresco|3.00|34.80|34.80", "23|null|null|null|0.00"}},
          {"DSVentasCredito",
           {"4|Pan|4.00|20.00|PUBLICO EN GENERAL", "20|Refresco|2.00|23.20|Dulcería Mar",
            "21|Pan|3.00|15.00|Papelería Río"}},
          {"DSTotalCred", {"0.00|20.00|3.00"}},
          {"DSApartados", {"1|Refresco|4.00|Dulcería Mar"}},
          {"DSTotApartados", {"0.00|0.00|10.00"}},
          {"DSPAgosApartados", {"1|20.00|46.40|Dulcería Mar", "2|5.00|10.00|Papelería Río"}},
          {"DSPAgosCreditos",
           {"20|11.60|0.00|Transferencia|Dulcería Mar", "21|5.00|7.00|Abono|Papelería Río",
            "22|24.80|0.00||Dulcería Mar"}},
          {"DSTotalesPAgosCreditos", {"41.40"}},
          {"FdCancelaciones", {"24|11.60|Papelería Río"}},
          {"FDVentasFamilia",
           {"3|Galletas|1.00|24.80|24.80|null", "1|Refresco|5.00|11.60|58.00|Bebidas",
            "2|Pan|1.00|5.00|5.00|Panadería"}}}},
        // Beatriz made no layaway: the totals hold one row of empty sums, not zeros.
        {2,
         {{"DSVentasContado", {"2|Pan|1.00|5.00|29.80", "2|Galletas|1.00|24.80|29.80"}},
          {"DSVentasCredito", {"4|Pan|4.00|20.00|PUBLICO EN GENERAL", "21|Pan|3.00|15.00|Papelería Río"}},
          {"DSTotalCred", {"0.00|20.00|3.00"}},
          {"DSApartados", {}},
          {"DSTotApartados", {"null|null|null"}},
          {"DSPAgosApartados", {"2|5.00|10.00|Papelería Río"}},
          {"DSPAgosCreditos", {"21|5.00|7.00|Abono|Papelería Río"}},
          {"DSTotalesPAgosCreditos", {"5.00"}},
          {"FdCancelaciones", {"24|11.60|Papelería Río"}},
          {"FDVentasFamilia", {"3|Galletas|1.00|24.80|24.80|null", "2|Pan|1.00|5.00|5.00|Panadería"}}}},
    };
    for (const auto& c : casos) {
        ReportData d;
        DatosDiario(*ctx, {kDesde, kHasta, c.usuario}, d);
        // The expected keys drive the comparison. A name missing from kCamposDiario would give an
        // empty column list, so a dataset added to the cases needs its entry there too. In a
        // failure message, usuario 0 stands for everyone.
        for (auto it = c.filas.cbegin(); it != c.filas.cend(); ++it)
            EXPECT_EQ(prueba::filas(d, it.key(), kCamposDiario.value(it.key())), it.value())
                << it.key().toStdString() << " usuario " << c.usuario.value_or(0);
        EXPECT_EQ(d.variable(QStringLiteral("Rango")).toString(),
                  QStringLiteral("Del 01/nov/2026 al 30/nov/2026"));
    }
}

TEST_P(RepRemisionesDiarioTest, LasNotasTraenCadaColumnaConElAliasDondeAmbasTablasLaTienen) {
    // The same product sold under another name is another row of the per-product totals.
    sql(QStringLiteral("UPDATE Tbl_App_Kardex SET Nombre = 'Refresco 600 ml' WHERE Saldo = 3"));
    ReportData d;
    DatosDiario(*ctx, {kDesde, kHasta, 1}, d);
    const QStringList columnas = d.dataset(QStringLiteral("DSVentasContado"))->fields();
    // A count of exactly 1 rejects a missing column as well as a repeated one. The names are
    // compared with case, so A.SubTotal and Subtotal are two different columns and both must be
    // there.
    for (const char* c : {"A.Id", "B.Id", "A.Total", "B.Total", "A.SubTotal", "Subtotal", "Cantidad",
                          "Nombre", "Cambio", "EfectivoPagado", "PrecioSIVA", "NomCliente"})
        EXPECT_EQ(columnas.count(QString::fromLatin1(c)), 1) << c;
    EXPECT_FALSE(columnas.contains(QStringLiteral("Id")));
    EXPECT_EQ(prueba::filas(d, "FDVentasFamilia", {"Nombre", "Cantidad"}),
              QStringList({"Refresco|2.00", "Refresco 600 ml|3.00"}));
}

QUVO_MOTORES(RepRemisionesDiarioTest);

} // namespace
