/*
 * Checks the price arithmetic against worked figures: adding taxes under two rounding modes,
 * taking them off again, margins over the cost, the picker's own formula and the limits on IEPS.
 * The two parameterized suites build a TPreciosProducto from the taxes of each table row and
 * compare its answer with the row's figure. The plain tests call static functions and need no
 * object. No test leaves state behind for another.
 */
#include "products/PreciosProducto.h"
#include "products/BusquedaProductos.h"
#include "products/CatalogoProductos.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Redondeo = TPreciosProducto::Redondeo;

struct CasoImpuestos {
    // Becomes the test's name through the lambda at the end of the table, so it must be unique
    // there and hold no spaces.
    const char* caso;
    // Filled in this order: VAT percentage, whether VAT applies, IEPS as text, whether that IEPS
    // is an amount per unit instead of a percentage, and ISH as text.
    TImpuestosProducto impuestos;
    double precio;
    double porPartes; // the display and the price boxes
    double soloTotal; // the margin, cost and tax-option handlers
};

class ConImpuestos : public ::testing::TestWithParam<CasoImpuestos> {};

TEST_P(ConImpuestos, AddsTheTaxesRoundedAsEachHandlerRoundsThem) {
    const CasoImpuestos& c = GetParam();
    const TPreciosProducto t(c.impuestos);
    // PorPartes rounds each tax to cents before adding: 10.03 at 8 % gives 0.80, VAT on 10.83
    // gives 1.73, total 12.56. SoloTotal rounds once at the end: 10.03 * 1.08 * 1.16 = 12.5656, so
    // 12.57.
    EXPECT_DOUBLE_EQ(t.ConImpuestos(c.precio, Redondeo::PorPartes), c.porPartes);
    EXPECT_DOUBLE_EQ(t.ConImpuestos(c.precio, Redondeo::SoloTotal), c.soloTotal);
}

// ISH is worked out on the bare price, not on the amount per unit, and then enters the VAT base:
// 10 + 0.30 + 1.50 = 11.80, and 11.80 * 1.16 = 13.688 gives 13.69.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConImpuestos,
    ::testing::Values(
        CasoImpuestos{"Iva", {16, true, {}, false, {}}, 100, 116, 116},
        CasoImpuestos{
            "TasaOchoSobreDiezTres", {16, true, QStringLiteral("8"), false, {}}, 10.03, 12.56, 12.57},
        CasoImpuestos{"CuotaUnoCincuenta", {16, true, QStringLiteral("1.50"), true, {}}, 10, 13.34, 13.34},
        CasoImpuestos{
            "CuotaConIsh", {16, true, QStringLiteral("1.50"), true, QStringLiteral("3")}, 10, 13.69, 13.69},
        CasoImpuestos{
            "IepsCeroNoCuenta", {16, true, QStringLiteral("0"), false, QStringLiteral("0")}, 10, 11.6, 11.6},
        CasoImpuestos{
            "IepsCeroPuntoCeroCuentaConCero", {16, true, QStringLiteral("0.00"), false, {}}, 10, 11.6, 11.6},
        CasoImpuestos{"SinIvaSoloIeps", {16, false, QStringLiteral("8"), false, {}}, 10, 10.8, 10.8},
        CasoImpuestos{"IshSobreElImporte", {16, true, {}, false, QStringLiteral("3")}, 10.05, 12.01, 12.01}),
    [](const auto& info) { return std::string(info.param.caso); });

struct CasoInverso {
    const char* caso;
    TImpuestosProducto impuestos;
    double conImpuestos;
    double sinImpuestos;
};

class SinImpuestos : public ::testing::TestWithParam<CasoInverso> {};

// VAT is divided out first, then the percentages of IEPS and ISH added together: 12.83 / 1.16 /
// 1.11 = 9.964, so 9.96. With an amount per unit and ISH the trip back from 13.69 does not land on
// 10: 13.69 / 1.16 / 1.03 - 1.50 = 9.958.
TEST_P(SinImpuestos, TakesTheTaxesOff) {
    const CasoInverso& c = GetParam();
    EXPECT_DOUBLE_EQ(TPreciosProducto(c.impuestos).SinImpuestos(c.conImpuestos), c.sinImpuestos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, SinImpuestos,
    ::testing::Values(
        CasoInverso{"CostoConIva", {16, true, {}, false, {}}, 58, 50},
        CasoInverso{"CuotaVuelveAlPrecio", {16, true, QStringLiteral("1.50"), true, {}}, 13.34, 10},
        // The amount per unit comes off after the division by 1.03.
        CasoInverso{
            "CuotaDespuesDelIsh", {16, true, QStringLiteral("1.50"), true, QStringLiteral("3")}, 13.69, 9.96},
        CasoInverso{"TasaEIsh", {16, true, QStringLiteral("8"), false, QStringLiteral("3")}, 12.83, 9.96},
        CasoInverso{"SinGravable", {16, false, {}, false, {}}, 58, 58}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST(PreciosProducto, MarginsOverTheCostBeforeTaxes) {
    EXPECT_DOUBLE_EQ(TPreciosProducto::Margen(100, 50, 58), 100);
    EXPECT_DOUBLE_EQ(TPreciosProducto::Margen(67.5, 50, 58), 35);
    // A zero third argument gives margin 0 whatever the cost; when only the cost before taxes is
    // zero, the division has no answer and throws.
    EXPECT_DOUBLE_EQ(TPreciosProducto::Margen(10, 3, 0), 0);
    EXPECT_THROW(TPreciosProducto::Margen(10, 0, 5), std::domain_error);

    EXPECT_DOUBLE_EQ(TPreciosProducto::PrecioDeMargen(QStringLiteral("35"), 12.40), 16.74);
    EXPECT_DOUBLE_EQ(TPreciosProducto::PrecioDeMargen(QStringLiteral("35"), 50), 67.5);
    // With no margin, or a margin of 0, the cost comes back unrounded: 12.345 keeps its third
    // decimal.
    EXPECT_DOUBLE_EQ(TPreciosProducto::PrecioDeMargen(QString(), 12.40), 12.40);
    EXPECT_DOUBLE_EQ(TPreciosProducto::PrecioDeMargen(QStringLiteral("0"), 12.345), 12.345);
}

TEST(PreciosProducto, ThePickersPriceWithTaxesPutsVatOnPricePlusIeps) {
    // Nothing is rounded to cents here: 10 * 1.08 * 1.16 = 12.528. A third argument of 1 turns the
    // IEPS into an amount per unit: (10 + 1.50) * 1.16 = 13.34.
    EXPECT_DOUBLE_EQ(TBusquedaProductos::PrecioConIVA(10, 8, 0, true, 16), 12.528);
    EXPECT_DOUBLE_EQ(TBusquedaProductos::PrecioConIVA(10, 1.5, 1, true, 16), 13.34);
    EXPECT_DOUBLE_EQ(TBusquedaProductos::PrecioConIVA(10, 8, 0, false, 16), 10.8);
    EXPECT_DOUBLE_EQ(TBusquedaProductos::PrecioConIVA(10, 0, 0, true, 16), 11.6);
}

TEST(PreciosProducto, IepsRatesAndQuotaLimits) {
    // Rates must match a fixed list, so 8.5 fails between the valid 8 and 9; amounts per unit need
    // only lie in a range that includes both ends.
    const struct {
        double ieps;
        bool cuota;
        bool valido;
    } casos[] = {{30.40, false, true}, {16, false, false},  {0, false, true},
                 {160, false, true},   {8.5, false, false}, {66.5062, true, true},
                 {66.51, true, false}, {0, true, true},     {-1, true, false}};
    for (const auto& c : casos)
        EXPECT_EQ(TCatalogoProductos::ErrorIEPS(c.ieps, c.cuota).isEmpty(), c.valido)
            << c.ieps << (c.cuota ? " cuota" : " tasa");
    EXPECT_EQ(
        TCatalogoProductos::ErrorIEPS(16, false),
        QStringLiteral("El IEPS capturado no es correcto, los únicos valores válidos para Tasa de IEPS son "
                       "los siguientes: 26.5% 30% 53% 50% 160% 30.4% 25% 9% 8% 7% 6% 3% 0%"));
    EXPECT_EQ(
        TCatalogoProductos::ErrorIEPS(66.51, true),
        QStringLiteral(
            "El IEPS capturado no es correcto, el rango permitido para cuota de IEPS es de 0 a 66.5062"));
}

} // namespace
