/*
 * Checks that payment method captions convert to text and back without loss.
 */
#include "sales/MetodoPago.h"

#include <gtest/gtest.h>

TEST(MetodoPago, CaptionsRoundTripAndNilHasNone) {
    // QVNil must lie outside this range, because its caption is empty and would fail the
    // assertion.
    for (int i = 0; i <= static_cast<int>(TMetodoPago::QVMonedero); ++i) {
        const auto medio = static_cast<TMetodoPago>(i);
        ASSERT_FALSE(CaptionPago(medio).isEmpty());
        EXPECT_EQ(MetodoDeCaption(CaptionPago(medio)), medio);
    }
    EXPECT_TRUE(CaptionPago(TMetodoPago::QVNil).isEmpty());
    EXPECT_EQ(CaptionPago(TMetodoPago::QVTarjetaDebito), QString::fromUtf8("Tarjeta Débito"));
    EXPECT_FALSE(MetodoDeCaption(QStringLiteral("efectivo")).has_value());
}
