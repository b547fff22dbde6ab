/*
 * Checks the report of sales by customer in four forms: totals per customer, by month, by family
 * and by product. SetUp writes the purchase rows, and datos runs the report from 1 November 2026
 * to an end date that a test can move. Each case names the form, the dataset to read and the
 * columns to compare, and the rows must match in order.
 */
#include "reports/RepVentasPorCliente.h"
#include "ComprasMes.h"
#include "DatosPrueba.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepPorClienteTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirComprasMes(ctx->cnn);
    }
    ReportData datos(TVentasPorClienteForma forma, QDate hasta = QDate(2026, 11, 30)) {
        ReportData d;
        DatosVentasPorCliente(*ctx, {QDate(2026, 11, 1), hasta, forma}, d);
        return d;
    }
};

// The figures agree across the forms: Bruno's 25.00 + 3.20 + 1.60 = 29.80 in the general form is
// also his 24.80 + 5.00 by family. The detailed form lists a customer's products by name, so Ana's
// Pan, code 2, comes before her Refresco, code 1, and a line sold at 0.00 still has its row.
TEST_P(RepPorClienteTest, CadaFormaDaLoQueCompraronLosClientes) {
    struct Caso {
        TVentasPorClienteForma forma;
        // A later end date brings in January 2027, which must follow November 2026: sorting by
        // month number alone would put 1 before 11.
        QDate hasta;
        const char* dataset;
        QStringList campos, filas;
    };
    const QDate nov(2026, 11, 30);
    const Caso casos[] = {
        // Sales only, and only of a customer: note 4 has none. No category counts as 0 and comes first.
        {TVentasPorClienteForma::General,
         nov,
         "FDVentasXCliente",
         {"ClienteId", "Cliente", "CompraTotal", "SubTotalCliente", "TotalIVACliente", "TotalIEPSCliente",
          "Categoria", "NomCategoria", "RFC", "Telefono"},
         {"2|Bruno Díaz|29.80|25.00|3.20|1.60|0|null|null|null",
          "1|Ana López|58.00|50.00|8.00|0.00|1|Mayoristas|LOAA800101AB1|555-0101"}},
        // Every customer who never bought is listed once without month; Daniel bought only in
        // October and is left out.
        {TVentasPorClienteForma::Mensual,
         nov,
         "DSVentasxMes",
         {"id", "ClienteNom", "mes", "ano", "sumtotal"},
         {"0|PUBLICO EN GENERAL|null|null|null", "1|Ana López|11|2026|58.00", "2|Bruno Díaz|11|2026|29.80",
          "3|Carmen Ruiz|null|null|null"}},
        // Months in calendar order across the change of year.
        {TVentasPorClienteForma::Mensual,
         QDate(2027, 1, 31),
         "DSVentasxMes",
         {"id", "mes", "ano", "sumtotal"},
         {"0|null|null|null", "1|11|2026|58.00", "1|1|2027|11.60", "2|11|2026|29.80", "2|12|2026|5.00",
          "3|null|null|null"}},
        // Every line of the period, the one without customer under an empty customer.
        {TVentasPorClienteForma::PorFamilia,
         nov,
         "DSPorFamilia",
         {"Familia", "NomFamilia", "cliente", "NomCliente", "Total"},
         {"0|null|2|Bruno Díaz|24.80", "1|Bebidas|1|Ana López|58.00", "2|Panadería|null|null|20.00",
          "2|Panadería|1|Ana López|0.00", "2|Panadería|2|Bruno Díaz|5.00"}},
        {TVentasPorClienteForma::Detallado,
         nov,
         "DSDetallado",
         {"Cliente", "NCliente", "Codigo", "Producto", "SumaCantidad", "PromPrecio", "Sumatotal"},
         {"null|null|2|Pan|4.00|5.00|20.00", "1|Ana López|2|Pan|1.00|0.00|0.00",
          "1|Ana López|1|Refresco|5.00|11.60|58.00", "2|Bruno Díaz|3|Galletas|1.00|24.80|24.80",
          "2|Bruno Díaz|2|Pan|1.00|5.00|5.00"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(filas(datos(c.forma, c.hasta), QString::fromLatin1(c.dataset), c.campos), c.filas)
            << c.dataset;
}

TEST_P(RepPorClienteTest, ElPeriodoDeLasFormasPorFamiliaYDetalladaVaEnFecharep) {
    for (TVentasPorClienteForma forma :
         {TVentasPorClienteForma::PorFamilia, TVentasPorClienteForma::Detallado})
        EXPECT_EQ(datos(forma).variable(QStringLiteral("fecharep")).toString(),
                  QStringLiteral(" Del 01/nov/2026 Al 30/nov/2026"));
    // The general form must leave fecharep undefined, not merely empty. In the two forms that set
    // it, the leading space is part of the expected text.
    EXPECT_FALSE(datos(TVentasPorClienteForma::General).hasVariable(QStringLiteral("fecharep")));
}

QUVO_MOTORES(RepPorClienteTest);

} // namespace
