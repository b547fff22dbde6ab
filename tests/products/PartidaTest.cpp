#include "ProductosPrueba.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

const QString kConEstimulo = QStringLiteral("90000001");
const QString kSinEstimulo = QStringLiteral("90000002");

struct CasoPartida {
    const char* nombre;
    double q, b, v, d;
    double ieps = 0;
    int tipoIeps = 0;
    double ish = 0;
    bool gravable = true;
    QString clave = kConEstimulo;
    // expected
    double cantidad, subtotal, iepsCant, ishCant, ivaPorc, ivaCant, total, precioBruto, precioNeto, descuento;
};

class Partida : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        claveSat(kConEstimulo, true);
        claveSat(kSinEstimulo, false);
    }
};

TEST_P(Partida, GivenPriceLinesHoldToTheCent) {
    // clang-format off
    const CasoPartida casos[] = {
        {"plain", 2, 86.21, 16, 0, 0, 0, 0, true, kConEstimulo, 2, 172.42, 0, 0, 16, 27.59, 200.01, 86.21, 100.00, 0},
        {"discount", 2, 86.21, 16, 10, 0, 0, 0, true, kConEstimulo, 2, 155.18, 0, 0, 16, 24.83, 180.01, 77.59, 90.00, 20.00},
        {"discount15", 1, 100, 16, 15, 0, 0, 0, true, kConEstimulo, 1, 85, 0, 0, 16, 13.60, 98.60, 85, 98.60, 17.40},
        {"iepsIshRates", 3, 10, 16, 0, 8, 0, 3, true, kConEstimulo, 3, 30, 2.40, 0.90, 16, 5.33, 38.63, 10, 12.88, 0},
        {"iepsPerUnit", 4, 20, 16, 0, 1.5, 1, 0, true, kConEstimulo, 4, 80, 6, 0, 16, 13.76, 99.76, 20, 24.94, 0},
        {"borderWithStimulus", 1, 100, 8, 0, 0, 0, 0, true, kConEstimulo, 1, 100, 0, 0, 8, 8, 108, 100, 108, 0},
        {"borderWithoutStimulus", 1, 100, 8, 0, 0, 0, 0, true, kSinEstimulo, 1, 100, 0, 0, 16, 16, 116, 100, 116, 0},
        {"keyMissingFromCatalogue", 1, 100, 8, 0, 0, 0, 0, true, QStringLiteral("99999999"), 1, 100, 0, 0, 16, 16, 116, 100, 116, 0},
        {"emptyKeyKeepsRate", 1, 100, 8, 0, 0, 0, 0, true, QString(), 1, 100, 0, 0, 8, 8, 108, 100, 108, 0},
        {"notTaxable", 1, 100, 16, 0, 0, 0, 0, false, kConEstimulo, 1, 100, 0, 0, 0, 0, 100, 100, 100, 0},
        {"zeroRatePassed", 1, 100, 0, 0, 0, 0, 0, true, kSinEstimulo, 1, 100, 0, 0, 0, 0, 100, 100, 100, 0},
        {"fraction", 0.75, 19.99, 16, 0, 0, 0, 0, true, kConEstimulo, 0.75, 14.99, 0, 0, 16, 2.40, 17.39, 19.99, 23.19, 0},
        {"negativeDiscountIgnored", 1, 100, 16, -5, 0, 0, 0, true, kConEstimulo, 1, 100, 0, 0, 16, 16, 116, 100, 116, 0},
        {"quantityTieToEvenUp", 1.0015, 10, 16, 0, 0, 0, 0, false, kConEstimulo, 1.002, 10.02, 0, 0, 0, 0, 10.02, 10, 10, 0},
        {"quantityTieToEvenDown", 2.0005, 10, 16, 0, 0, 0, 0, false, kConEstimulo, 2, 20, 0, 0, 0, 0, 20, 10, 10, 0},
        {"zeroQuantity", 0, 50, 16, 0, 0, 0, 0, true, kConEstimulo, 0, 0, 0, 0, 0, 0, 0, 50, 58, 0},
        // Ties: the subtotal and the discount go to the even cent, money amounts away from zero.
        {"subtotalTieToEven", 0.5, 10.25, 16, 0, 0, 0, 0, false, kConEstimulo, 0.5, 5.12, 0, 0, 0, 0, 5.12, 10.25, 10.25, 0},
        {"ishTieAwayFromZero", 1, 1.5, 16, 0, 0, 0, 3, false, kConEstimulo, 1, 1.5, 0, 0.05, 0, 0, 1.55, 1.5, 1.55, 0},
        {"returnedIshTieAwayFromZero", -1, 1.5, 16, 0, 0, 0, 3, false, kConEstimulo, -1, -1.5, 0, -0.05, 0, 0, -1.55, 1.5, 1.55, 0},
        {"discountTieToEven", 1, 100.25, 16, 10, 0, 0, 0, false, kConEstimulo, 1, 90.23, 0, 0, 0, 0, 90.23, 90.23, 90.23, 10.02},
        // A quota per unit is charged whole on the units whatever the discount: past the price
        // before taxes only the price goes, and the discount is what was actually taken.
        {"quotaWholeWhileThePriceLasts", 2, 13.37, 16, 50, 6.4555, 1, 0, true, QString(), 2, 6.92, 12.911, 0, 16, 3.17, 23.001, 3.46, 11.5055, 23},
        {"quotaWholePastThePrice", 2, 13.37, 16, 80, 6.4555, 1, 0, true, QString(), 2, 0, 12.911, 0, 16, 2.07, 14.981, 0, 7.4855, 31.02},
        {"quotaChargedWhenGivenAway", 2, 13.37, 16, 100, 6.4555, 1, 0, true, QString(), 2, 0, 12.911, 0, 16, 2.07, 14.981, 0, 7.4855, 31.02},
        {"quotaUntaxedWholePastThePrice", 1, 10, 16, 90, 6.4555, 1, 0, false, QString(), 1, 0, 6.4555, 0, 0, 0, 6.4555, 0, 6.4555, 10},
        // Goods given back keep their rate beside their negative taxes, a quota included.
        {"returnAtNegativePrice", 2, -27.53, 16, 0, 26.5, 0, 0, true, QString(), 2, -55.06, -14.59, 0, 16, -11.14, -80.79, -27.53, -40.40, 0},
        {"returnAtNegativeQuantity", -2, 27.53, 16, 0, 26.5, 0, 0, true, QString(), -2, -55.06, -14.59, 0, 16, -11.14, -80.79, 27.53, 40.40, 0},
        {"quotaReturnAtNegativePrice", 2, -13.37, 16, 0, 6.4555, 1, 0, true, QString(), 2, -26.74, -12.911, 0, 16, -6.34, -45.991, -13.37, -22.9955, 0},
    };
    // clang-format on
    int id = 1;
    for (const CasoPartida& c : casos) {
        SCOPED_TRACE(c.nombre);
        TProducto p = cargar(id++, {{QStringLiteral("IEPS"), c.ieps},
                                    {QStringLiteral("TipoIEPS"), c.tipoIeps},
                                    {QStringLiteral("ISH"), c.ish},
                                    {QStringLiteral("Grabable"), c.gravable},
                                    {QStringLiteral("ClaveSAT"), c.clave}});
        const TPartida r = p.CalcularPartida(c.q, c.b, c.v, c.d);
        EXPECT_NEAR(r.Cantidad, c.cantidad, 1e-9);
        EXPECT_NEAR(r.DescuentoPorcentaje, c.d, 1e-9);
        EXPECT_NEAR(r.Subtotal, c.subtotal, 1e-9);
        EXPECT_NEAR(r.IEPSPorcentaje, c.ieps, 1e-9);
        EXPECT_NEAR(r.IEPSCantidad, c.iepsCant, 1e-9);
        EXPECT_NEAR(r.ISHPorcentaje, c.ish, 1e-9);
        EXPECT_NEAR(r.ISHCantidad, c.ishCant, 1e-9);
        EXPECT_NEAR(r.IVAPorcentaje, c.ivaPorc, 1e-9);
        EXPECT_NEAR(r.IVACantidad, c.ivaCant, 1e-9);
        EXPECT_NEAR(r.Total, c.total, 1e-9);
        EXPECT_NEAR(r.PrecioBruto, c.precioBruto, 1e-9);
        EXPECT_NEAR(r.PrecioNeto, c.precioNeto, 1e-9);
        EXPECT_NEAR(r.DescuentoCantidad, c.descuento, 1e-9);
    }
}

TEST_P(Partida, PriceLevelLinesAreNotRoundedAndKeepTheRatePassed) {
    ctx->ConfTipoCambio = 20;
    TProducto ieps = cargar(1, {{QStringLiteral("Precio2"), 50},
                                {QStringLiteral("IEPS"), 8},
                                {QStringLiteral("ClaveSAT"), kConEstimulo}});
    TPartida r = ieps.CalcularPartida(2, QVPrecio_2, 16, 10);
    EXPECT_NEAR(r.Subtotal, 90, 1e-9);
    EXPECT_NEAR(r.IEPSCantidad, 7.2, 1e-9);
    EXPECT_NEAR(r.IVACantidad, 15.552, 1e-9);
    EXPECT_NEAR(r.Total, 112.752, 1e-9);
    EXPECT_NEAR(r.DescuentoCantidad, 125.28 - 112.752, 1e-9);
    EXPECT_EQ(r.PrecioBruto, 0);
    EXPECT_EQ(r.PrecioNeto, 0);
    EXPECT_EQ(r.IVAPorcentaje, 16);

    // Dollar prices go through the exchange rate; a key without the stimulus forces the amount
    // to 16 % while the rate shown stays the one passed.
    TProducto dolares = cargar(2, {{QStringLiteral("Precio1"), 5},
                                   {QStringLiteral("Dolares"), true},
                                   {QStringLiteral("ClaveSAT"), kSinEstimulo}});
    r = dolares.CalcularPartida(1, QVPrecio_1, 8, 0);
    EXPECT_NEAR(r.Subtotal, 100, 1e-9);
    EXPECT_NEAR(r.IVACantidad, 16, 1e-9);
    EXPECT_EQ(r.IVAPorcentaje, 8);
    EXPECT_NEAR(r.Total, 116, 1e-9);
    EXPECT_NEAR(r.DescuentoCantidad, -8, 1e-9);

    TProducto ish = cargar(3, {{QStringLiteral("Precio3"), 19.99},
                               {QStringLiteral("ISH"), 3},
                               {QStringLiteral("Grabable"), false}});
    r = ish.CalcularPartida(0.75, QVPrecio_3, 16, 0);
    EXPECT_NEAR(r.Subtotal, 14.99, 1e-9);
    EXPECT_NEAR(r.ISHCantidad, 14.99 * 0.03, 1e-9);
    EXPECT_EQ(r.IVACantidad, 0);
    EXPECT_NEAR(r.Total, 14.99 * 1.03, 1e-9);
}

TEST_P(Partida, StimulusKeyIsReadOnceAndCatalogueErrorsReachTheCaller) {
    TProducto p = cargar(1, {{QStringLiteral("ClaveSAT"), kSinEstimulo}});
    EXPECT_NEAR(p.CalcularPartida(1, 100.0, 8, 0).Total, 116, 1e-9);
    ctx->CnnAne.close();
    // Re-pricing the same line needs no second read.
    EXPECT_NEAR(p.CalcularPartida(2, 100.0, 8, 0).Total, 232, 1e-9);
    TProducto otro = cargar(2, {{QStringLiteral("ClaveSAT"), kConEstimulo}});
    EXPECT_THROW(otro.CalcularPartida(1, 100.0, 8, 0), DbError);
    // Untaxed lines never read the catalogue.
    EXPECT_NEAR(otro.CalcularPartida(1, 100.0, 0, 0).Total, 100, 1e-9);
}

// A generic line with IVA keeps the rate where its IVA rounds to nothing, so that its invoice
// declares it taxed and not exempt; the generic line without IVA keeps none.
TEST_P(Partida, AGenericLineWithIVAKeepsItsRateWhereItsIVARoundsToNothing) {
    const struct {
        const char* clave;
        double precio, ivaPorc, ivaCant;
    } casos[] = {{"00", 0.01, 16, 0}, {"00", 0.03, 16, 0}, {"00", 1, 16, 0.16}, {"0", 0.02, 0, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.clave) + " " + std::to_string(k.precio));
        TProducto p(*ctx);
        p.SelProductoParaVenta(QString::fromLatin1(k.clave), QVT_Id);
        const TPartida r = p.CalcularPartida(1, k.precio, 16, 0);
        EXPECT_DOUBLE_EQ(r.IVAPorcentaje, k.ivaPorc);
        EXPECT_DOUBLE_EQ(r.IVACantidad, k.ivaCant);
        EXPECT_DOUBLE_EQ(r.Total, k.precio + k.ivaCant);
    }
}

QUVO_MOTORES(Partida);

} // namespace
