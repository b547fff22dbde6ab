#include "purchasing/Compra.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TLineaCompra linea(double cantidad, double costo, bool gravable = true, double ieps = 0) {
    TLineaCompra l;
    l.Codigo = 1;
    l.Cantidad = cantidad;
    l.CostoFactura = costo;
    l.Datos.Gravable = gravable;
    l.Datos.IEPS = ieps;
    return l;
}

TCompra compra(std::vector<TLineaCompra> lineas, double iva = 16) {
    TCompra c;
    c.IVAConf = iva;
    c.Lineas = std::move(lineas);
    return c;
}

struct Esperado {
    double subtotal, iva, ieps, descuento;
    std::vector<double> reales;
    std::vector<double> sugeridos = {};
};

struct Caso {
    const char* nombre;
    TCompra c;
    TConfCompra conf;
    Esperado e;
};

TEST(CalcTot, TotalsRealCostsAndSuggestedPrices) {
    auto con = [](TCompra c, const std::function<void(TCompra&)>& f) {
        f(c);
        return c;
    };
    TLineaCompra margen30 = linea(1, 10);
    margen30.Datos.PorcentajeGananciaP1 = 30;
    TLineaCompra familia = linea(1, 10);
    familia.Datos.PorcentajeFamilia = 50;
    TLineaCompra ponderado = linea(10, 7, false);
    ponderado.Datos.Existencia = 10;
    ponderado.Datos.Costo = 5;
    TLineaCompra todaLaExistencia = ponderado;
    todaLaExistencia.Cantidad = -10;
    todaLaExistencia.CostoFactura = 3;
    TLineaCompra sinExistencia = ponderado;
    sinExistencia.Datos.Existencia = 0;
    TLineaCompra sinEstimulo = linea(1, 100);
    sinEstimulo.Datos.TasaIVA = 16;

    const Caso casos[] = {
        {"taxed line", compra({linea(2, 10)}), {}, {20, 3.2, 0, 0, {11.6}}},
        {"freight by share of the subtotal",
         con(compra({linea(1, 30, false), linea(2, 35, false)}), [](TCompra& c) { c.Flete = 10; }),
         {},
         {100, 0, 0, 0, {33, 38.5}}},
        {"freight and other costs after a discount",
         con(compra({linea(1, 30, false), linea(1, 70, false)}),
             [](TCompra& c) {
                 c.Flete = 6;
                 c.OtrosGastos = 4;
                 c.DescuentoPorcentaje = 10;
             }),
         {},
         {90, 0, 0, 10, {30, 70}}},
        {"IVA of a line without IEPS after one with it",
         compra({linea(1, 100, true, 8), linea(1, 100)}),
         {},
         {200, 33.28, 8, 0, {125.28, 116}}},
        {"discount of 100 or more is dropped",
         con(compra({linea(1, 10, false)}), [](TCompra& c) { c.DescuentoPorcentaje = 100; }),
         {},
         {10, 0, 0, 0, {10}}},
        {"quantity 0 counts as 1", compra({linea(0, 10, false)}), {}, {10, 0, 0, 0, {10}}},
        {"costs without taxes",
         con(compra({linea(2, 10, true, 8)}),
             [](TCompra& c) {
                 c.CostosConImpuestos = false;
                 c.Flete = 2;
             }),
         {},
         {20, 0, 0, 0, {11}}},
        {"weighted average with the stock held", compra({ponderado}), {true, false}, {70, 0, 0, 0, {6}}},
        {"no average without stock", compra({sinExistencia}), {true, false}, {70, 0, 0, 0, {7}}},
        {"no average when the line takes all the stock",
         compra({todaLaExistencia}),
         {true, false},
         {-30, 0, 0, 0, {3}}},
        {"a SAT key without stimulus is taxed at 16", compra({sinEstimulo}, 8), {}, {100, 16, 0, 0, {116}}},
        {"IVA on every cost with the override",
         compra({linea(1, 10, false)}),
         {false, true},
         {10, 0, 0, 0, {11.6}, {11.6}}},
        {"suggested with taxes", compra({margen30}), {}, {10, 1.6, 0, 0, {11.6}, {15.08}}},
        {"suggested without taxes",
         con(compra({margen30}), [](TCompra& c) { c.PreciosConImpuestos = false; }),
         {},
         {10, 1.6, 0, 0, {11.6}, {13}}},
        {"family margin when the product has none",
         con(compra({familia}), [](TCompra& c) { c.PreciosConImpuestos = false; }),
         {},
         {10, 1.6, 0, 0, {11.6}, {15}}},
        {"no lines", compra({}), {}, {0, 0, 0, 0, {}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TCompra c = caso.c;
        c.CalcTot(caso.conf);
        EXPECT_NEAR(c.Total, caso.e.subtotal, 1e-9);
        EXPECT_NEAR(c.Iva, caso.e.iva, 1e-9);
        EXPECT_NEAR(c.IEPS, caso.e.ieps, 1e-9);
        EXPECT_NEAR(c.Descuento, caso.e.descuento, 1e-9);
        EXPECT_NEAR(c.TotalFactura(), caso.e.subtotal + caso.e.iva + caso.e.ieps, 1e-9);
        ASSERT_EQ(c.Lineas.size(), caso.e.reales.size());
        for (size_t i = 0; i < c.Lineas.size(); ++i) {
            ASSERT_TRUE(c.Lineas[i].CostoReal);
            EXPECT_DOUBLE_EQ(*c.Lineas[i].CostoReal, caso.e.reales[i]) << "línea " << i;
        }
        for (size_t i = 0; i < caso.e.sugeridos.size(); ++i)
            EXPECT_DOUBLE_EQ(c.Lineas[i].Precio1Sugerido.value_or(-1), caso.e.sugeridos[i]) << "línea " << i;
    }
}

TEST(CalcTot, KeepsTheLineTotalsAndTheDiscountBox) {
    TCompra c = compra({linea(0, 12.5, false)});
    c.DescuentoPorcentaje = 150;
    c.CalcTot({});
    EXPECT_EQ(c.Lineas[0].Cantidad, 1);
    EXPECT_EQ(c.Lineas[0].TotalFactura, 12.5);
    EXPECT_EQ(c.DescuentoPorcentaje, 0);
}

TEST(CalcTot, AutomaticPricesFollowTheSuggestionAtTheWindowsDecimals) {
    TLineaCompra l = linea(3, 10);
    l.Datos.PorcentajeGananciaP1 = 33.333;
    l.Precios = {1, 2, 3, 4, 5};
    for (const auto& [decimales4, esperado] : {std::pair{false, 15.47}, {true, 15.4666}}) {
        TCompra c = compra({l});
        c.PreciosAutomaticos = true;
        c.Decimales4 = decimales4;
        c.CalcTot({});
        // 11.6 × 1.33333 with its taxes of 16 % back on.
        EXPECT_DOUBLE_EQ(c.Lineas[0].Precios[0], esperado);
        EXPECT_DOUBLE_EQ(*c.Lineas[0].Precio1Sugerido, esperado);
        EXPECT_EQ(c.Lineas[0].Precios[1], 2);
        EXPECT_FALSE(c.Lineas[0].BajoSugerido());
    }
}

TEST(CalcTot, MoneyTextsAtTwoOrFourDecimals) {
    const struct {
        double v;
        int dec;
        const char* texto;
    } casos[] = {
        {1234.5, 2, "$1,234.50"}, {1234.5, 4, "$1,234.5000"}, {0.125, 2, "$0.13"},
        {-2.675, 2, "-$2.68"},    {-0.001, 2, "$0.00"},       {1234567.12345, 4, "$1,234,567.1235"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoMonedaCompra(c.v, c.dec), QString::fromLatin1(c.texto)) << c.v;
}

} // namespace
