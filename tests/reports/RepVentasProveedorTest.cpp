/*
 * Checks the supplier report's rows and header variables against the month that the PruebaCobranza
 * fixture supplies. A case goes through datos, which fills a fresh ReportData, and filas then
 * turns the chosen columns of FDVentasXProveedor into bar-separated text. Whole lists are
 * compared, so the order of the rows counts as much as their figures.
 */
#include "CobranzaMes.h"
#include "DatosPrueba.h"
#include "reports/DatosVentasProveedor.h"
#include "shell/Contexto.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepVentasProveedorTest : public prueba::PruebaCobranza {
protected:
    ReportData datos(const QList<qint64>& proveedores, bool cotizaciones) {
        ReportData d;
        DatosVentasProveedor(*ctx, {kDesde, kHasta, proveedores, cotizaciones}, d);
        return d;
    }
};

const QStringList kColumnasProveedor{"proveedornom", "codigo", "producto", "Marca",      "CodProveedor",
                                     "Precio",       "Costo",  "vendidos", "totaldinero"};

// Rows run by supplier name, then product name, then price. The total is not the row's price times
// its quantity: the 3.00 Refresco at 11.00 are expected at 34.80, not 33.00.
TEST_P(RepVentasProveedorTest, LoVendidoOCotizadoPorProveedorProductoPrecioYCosto) {
    const struct {
        QList<qint64> proveedores;
        bool cotizaciones;
        QStringList filas;
    } casos[] = {
        // Galletas came from each supplier once: one row under each. Refresco sold at two
        // prices: two rows. Note 4's Pan has no supplier and is left out.
        {{1, 2, 3},
         false,
         {"Panificadora Sur|3|Galletas|null|null|24.80|10.00|1.00|24.80",
          "Panificadora Sur|2|Pan|null|null|5.00|2.50|3.00|15.00",
          "Refrescos del Norte|3|Galletas|null|null|24.80|10.00|1.00|24.80",
          "Refrescos del Norte|1|Refresco|Burbuja|RN-01|11.00|5.00|3.00|34.80",
          "Refrescos del Norte|1|Refresco|Burbuja|RN-01|11.60|5.00|2.00|23.20"}},
        {{2},
         false,
         {"Panificadora Sur|3|Galletas|null|null|24.80|10.00|1.00|24.80",
          "Panificadora Sur|2|Pan|null|null|5.00|2.50|3.00|15.00"}},
        {{3}, false, {}},
        // Quote lines of the period, whatever became of the quotes.
        {{1, 2, 3},
         true,
         {"Panificadora Sur|3|Galletas|null|null|24.80|10.00|2.00|49.60",
          "Refrescos del Norte|1|Refresco|Burbuja|RN-01|11.60|5.00|10.00|116.00"}},
    };
    // The supplier count and the quote flag are streamed so that a failure tells which case it
    // came from.
    for (const auto& c : casos)
        EXPECT_EQ(filas(datos(c.proveedores, c.cotizaciones), "FDVentasXProveedor", kColumnasProveedor),
                  c.filas)
            << c.proveedores.size() << c.cotizaciones;
}

// The same flag that picks sales or quotes as the source also sets the tipo label, so both values
// are run.
TEST_P(RepVentasProveedorTest, LasVariablesDicenElPeriodoYElTipo) {
    for (const bool cotizaciones : {false, true}) {
        const ReportData d = datos({1}, cotizaciones);
        EXPECT_EQ(d.variable(QStringLiteral("Fecha1")).toString(), QStringLiteral("01/nov/2026"));
        EXPECT_EQ(d.variable(QStringLiteral("Fecha2")).toString(), QStringLiteral("30/nov/2026"));
        EXPECT_EQ(d.variable(QStringLiteral("tipo")).toString(),
                  cotizaciones ? QStringLiteral("Cotizaciones") : QStringLiteral("Ventas"));
    }
}

QUVO_MOTORES(RepVentasProveedorTest);

} // namespace
