/*
 * Checks the rows that the layaway, exchange and extra-data reports put into their datasets. Each
 * case uses a fresh report container, runs the data functions for a period and compares the chosen
 * columns, joined by bars, as an ordered list. In the expected text a null reads as null and an
 * empty text as nothing between two bars, and the tests rely on that difference.
 */
#include "reports/RepApartados.h"
#include "BalanceMes.h"
#include "DatosPrueba.h"
#include "reports/RepCambios.h"
#include "reports/RepDatosExtras.h"
#include "shell/Contexto.h"

using platform::report::ReportData;

namespace {

class RepApartadosTest : public prueba::PruebaBalance {};

TEST_P(RepApartadosTest, ApartadosPorCreacionOVencimiento) {
    const QStringList campos{"Saldo",      "Nombre",     "NomCliente", "TelCliente",
                             "RefCliente", "NomUsuario", "NomFamilia", "B.Total"};
    const struct {
        bool porVencimiento;
        QStringList filas;
    } casos[] = {
        // A line whose layaway is gone is listed by its own date, with nothing of a customer.
        {false,
         {"99|Galletas|null|null||null|null|null",
          "1|Refresco|Dulcería Mar|555-0101|Frente al parque|Administrador|Bebidas|46.40"}},
        // Layaway 2, due in November, with its October line.
        {true, {"2|Pan|Papelería Río|null||Beatriz|Panadería|10.00"}},
    };
    for (const auto& c : casos) {
        ReportData d;
        DatosApartados(*ctx, {kDesde, kHasta, c.porVencimiento}, d);
        EXPECT_EQ(prueba::filas(d, "DSApartados", campos), c.filas) << c.porVencimiento;
    }
}

TEST_P(RepApartadosTest, CambiosYDatosExtrasDelPeriodo) {
    const struct {
        QDate desde, hasta;
        QStringList cambios, extras;
    } casos[] = {
        // Note 2's extra data holds no field; note 3's holds an empty text, which counts.
        {kDesde,
         kHasta,
         {"1|Entrada|Pan|5.00|Beatriz|19.80", "1|Salida|Galletas|24.80|Beatriz|19.80"},
         {"1|Placas ABC-123|null|null|Refresco", "1|null|null|Rojo|null", "3|null||null|null"}},
        {QDate(2026, 12, 1),
         QDate(2026, 12, 31),
         {"2|Entrada|Refresco|11.60|Beatriz|19.80"},
         {"6|Diciembre|null|null|null"}},
    };
    for (const auto& c : casos) {
        ReportData d;
        DatosCambios(*ctx, c.desde, c.hasta, d);
        // Both functions fill the same container, so each must leave the other's dataset in place.
        DatosDatosExtras(*ctx, c.desde, c.hasta, d);
        EXPECT_EQ(
            prueba::filas(d, "DSCambios", {"Saldo", "A.Tipo", "Nombre", "Precio", "NomUsuario", "B.Total"}),
            c.cambios);
        // Extra data 1 gives two rows, so an Id does not identify a row in this dataset.
        EXPECT_EQ(prueba::filas(d, "DSDatosExtras", {"A.Id", "Campo1", "Campo5", "Campo25", "ProductoNom"}),
                  c.extras);
    }
}

QUVO_MOTORES(RepApartadosTest);

} // namespace
