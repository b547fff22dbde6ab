/*
 * Checks the best-seller report: three rankings of the whole catalogue by units, profit and money
 * sold, plus a list of margins by product. The helper datos runs the report over the fixed period
 * with or without profit, and the tests compare rows in order, since the order is the ranking.
 */
#include "reports/RepTopVentas.h"
#include "CobranzaMes.h"
#include "DatosPrueba.h"
#include "shell/Contexto.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepTopVentasTest : public prueba::PruebaCobranza {
protected:
    ReportData datos(bool conGanancia) {
        ReportData d;
        DatosTopVentas(*ctx, {kDesde, kHasta, conGanancia}, d);
        return d;
    }
};

// The three rankings share these columns, so a product shows the same figures in each and only its
// place changes: Pan leads by units with 7.00 but comes third by profit with 17.50.
const QStringList kSumasTop{"Id", "Nombre", "CantidadVendidos", "TotalGanancia", "TotalVendido"};

TEST_P(RepTopVentasTest, CadaRankingOrdenaTodoElCatalogoPorSuCifra) {
    const ReportData d = datos(true);
    // Chicle was never sold: it is in every ranking, last, with null sums.
    const struct {
        const char* dataset;
        QStringList filas;
    } rankings[] = {
        {"DSCantVendidos",
         {"2|Pan|7.00|17.50|35.00", "1|Refresco|5.00|33.00|58.00", "3|Galletas|2.00|29.60|49.60",
          "4|Chicle|null|null|null"}},
        {"DSTopGanancia",
         {"1|Refresco|5.00|33.00|58.00", "3|Galletas|2.00|29.60|49.60", "2|Pan|7.00|17.50|35.00",
          "4|Chicle|null|null|null"}},
        {"DSTopVentas",
         {"1|Refresco|5.00|33.00|58.00", "3|Galletas|2.00|29.60|49.60", "2|Pan|7.00|17.50|35.00",
          "4|Chicle|null|null|null"}},
    };
    for (const auto& r : rankings)
        EXPECT_EQ(filas(d, QString::fromLatin1(r.dataset), kSumasTop), r.filas) << r.dataset;
    // The product's own columns come along.
    EXPECT_EQ(filas(d, "DSTopVentas", {"Familia", "Precio1"}).value(0), QStringLiteral("1|10.00"));
}

TEST_P(RepTopVentasTest, SinLaGananciaSuRankingQuedaVacioYLosOtrosSiguen) {
    const ReportData d = datos(false);
    const platform::report::Dataset* ganancia = d.dataset(QStringLiteral("DSTopGanancia"));
    ASSERT_TRUE(ganancia);
    // Leaving out the profit empties the rows but keeps the dataset and its columns, so a lookup
    // of TotalGanancia still finds the field.
    EXPECT_EQ(ganancia->rowCount(), 0);
    EXPECT_GE(ganancia->fieldIndex(QStringLiteral("TotalGanancia")), 0);
    EXPECT_EQ(filas(d, "DSCantVendidos", {"Id"}), QStringList({"2", "1", "3", "4"}));
    EXPECT_EQ(filas(d, "DSTopVentas", {"Id"}), QStringList({"1", "3", "2", "4"}));
}

// The percentage is taken on the price, not on the cost: Refresco earns 5.00 on a price of 10.00,
// which is 50.00. Rows go by that percentage, so Galletas with 4.00 at 20.00 comes after Pan with
// 2.00 at 40.00.
TEST_P(RepTopVentasTest, ElMargenDelPrecioUnoSobreElCostoSinPeriodo) {
    // A product without price 1 has no margin and loses its whole cost.
    EXPECT_EQ(filas(datos(false), "DsTopVentasGananciasporcentaje",
                    {"Nombre", "NomFamilia", "NomProveedor", "GananciaTot", "PorcentajeGanancia"}),
              QStringList({"Refresco|Bebidas|Refrescos del Norte|5.00|50.00",
                           "Pan|Panadería|Panificadora Sur|2.00|40.00",
                           "Galletas|null|Panificadora Sur|4.00|20.00", "Chicle|null|null|-1.50|0.00"}));
}

QUVO_MOTORES(RepTopVentasTest);

} // namespace
