#include "ProductosPrueba.h"

#include <gtest/gtest.h>

namespace {

class Precio : public prueba::ProductosPrueba {};

TEST_P(Precio, NetAndGrossPricesStackTheTaxes) {
    struct Caso {
        const char* nombre;
        double ieps;
        int tipoIeps;
        double ish;
        bool gravable;
        double precio, descuento, iva;
        double neto, brutoDeNeto;
    } casos[] = {
        {"iepsRate", 8, 0, 0, true, 100, 0, 16, 125.28, 100},
        {"iepsPerUnit", 8, 1, 0, true, 100, 0, 16, 125.28, 100},
        {"ishOnly", 0, 0, 3, true, 100, 0, 16, 119.48, 100},
        {"ishAndIepsRate", 8, 0, 3, true, 100, 0, 16, 111 * 1.16, 100},
        // With an amount and ISH together the amount comes off after the division.
        {"iepsPerUnitAndIsh", 5, 1, 3, true, 100, 0, 16, 125.28, 108 / 1.03 - 5},
        {"notTaxableWithDiscount", 0, 0, 0, false, 100, 10, 16, 90, 90},
        {"discountOnTaxes", 0, 0, 0, true, 100, 10, 16, 104.4, 90},
    };
    int id = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TProducto p = cargar(id++, {{QStringLiteral("IEPS"), c.ieps},
                                          {QStringLiteral("TipoIEPS"), c.tipoIeps},
                                          {QStringLiteral("ISH"), c.ish},
                                          {QStringLiteral("Grabable"), c.gravable}});
        EXPECT_NEAR(p.PrecioNeto(c.precio, c.descuento, c.iva), c.neto, 1e-9);
        EXPECT_NEAR(p.PrecioBruto(c.neto, c.iva), c.brutoDeNeto, 1e-9);
    }
}

TEST_P(Precio, EachLevelReadsItsOwnPriceAndDollarsGoThroughTheRate) {
    QVariantMap campos;
    for (int k = 1; k <= 10; ++k)
        campos.insert(QStringLiteral("Precio%1").arg(k), 10.0 * k);
    const TProducto pesos = cargar(1, campos);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(pesos.PrecioNeto(static_cast<TPrecios>(k), 0, 16), 11.6 * (k + 1), 1e-9)
            << "level " << k + 1;
        EXPECT_NEAR(pesos.Precio(static_cast<TPrecios>(k)), 10.0 * (k + 1), 1e-9);
    }
    EXPECT_NEAR(pesos.Precio10(), 100, 1e-9);

    ctx->ConfTipoCambio = 20;
    const TProducto dolares = cargar(2, {{QStringLiteral("Precio2"), 10}, {QStringLiteral("Dolares"), true}});
    EXPECT_NEAR(dolares.PrecioNeto(QVPrecio_2, 10, 16), 208.8, 1e-9);
    EXPECT_NEAR(pesos.PrecioNeto(QVPrecio_2, 10, 16), 20.88, 1e-9);
}

QUVO_MOTORES(Precio);

} // namespace
