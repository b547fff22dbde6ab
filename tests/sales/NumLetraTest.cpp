/*
 * Pins down how amounts are spelt in Spanish words. A parameterised table feeds NumLetra whole
 * amounts in both modes, a second test covers arguments it rejects, and a third covers
 * ImporteConLetra, which adds pesos and cents. Rejection shows up as an ordinary returned string,
 * so callers have to compare text to notice it.
 */
#include "shell/NumLetra.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct CasoLetra {
    double importe;
    int modo;
    const char* letra;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoLetra. Fixed notation keeps large amounts readable in failure messages instead of switching
// to an exponent.
void PrintTo(const CasoLetra& c, std::ostream* os) {
    *os << std::fixed << c.importe << " modo " << c.modo;
}

class Letra : public ::testing::TestWithParam<CasoLetra> {};

TEST_P(Letra, Palabras) {
    const CasoLetra& c = GetParam();
    // Cents are dropped here, not rounded: 0.99 gives CERO and 123.45 gives CIENTO VEINTITRES.
    // Mode 1 ends in UN where mode 2 ends in UNA.
    EXPECT_EQ(NumLetra(c.importe, 1, c.modo), QString::fromUtf8(c.letra));
}

// The two literals join into one string, so the space after MILLONES is needed to separate the
// words.
const char* const kMaximo = "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES "
                            "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE";

INSTANTIATE_TEST_SUITE_P(
    Tabla, Letra,
    ::testing::Values(
        CasoLetra{0, 1, "CERO"}, CasoLetra{0.99, 1, "CERO"}, CasoLetra{1, 1, "UN"}, CasoLetra{10, 1, "DIEZ"},
        CasoLetra{15, 1, "QUINCE"}, CasoLetra{16, 1, "DIECISEIS"}, CasoLetra{20, 1, "VEINTE"},
        CasoLetra{21, 1, "VEINTIUN"}, CasoLetra{29, 1, "VEINTINUEVE"}, CasoLetra{35, 1, "TREINTA Y CINCO"},
        CasoLetra{90, 1, "NOVENTA"}, CasoLetra{100, 1, "CIEN"}, CasoLetra{101, 1, "CIENTO UN"},
        CasoLetra{110, 1, "CIENTO DIEZ"}, CasoLetra{123.45, 1, "CIENTO VEINTITRES"},
        CasoLetra{500, 1, "QUINIENTOS"}, CasoLetra{999, 1, "NOVECIENTOS NOVENTA Y NUEVE"},
        CasoLetra{1000, 1, "MIL"}, CasoLetra{1001, 1, "MIL UN"}, CasoLetra{1100, 1, "MIL CIEN"},
        CasoLetra{2000, 1, "DOS MIL"}, CasoLetra{11000, 1, "ONCE MIL"}, CasoLetra{21000, 1, "VEINTIUN MIL"},
        CasoLetra{100000, 1, "CIEN MIL"}, CasoLetra{101000, 1, "CIENTO UN MIL"},
        CasoLetra{345678, 1, "TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO"},
        CasoLetra{1000000, 1, "UN MILLON"}, CasoLetra{1000001, 1, "UN MILLON UN"},
        CasoLetra{1001000, 1, "UN MILLON MIL"}, CasoLetra{2500000, 1, "DOS MILLONES QUINIENTOS MIL"},
        CasoLetra{21000000, 1, "VEINTIUN MILLONES"}, CasoLetra{100000000, 1, "CIEN MILLONES"},
        CasoLetra{1000000000, 1, "MIL MILLONES"}, CasoLetra{1001000000, 1, "MIL UN MILLONES"},
        CasoLetra{5000000000, 1, "CINCO MIL MILLONES"}, CasoLetra{21000000000, 1, "VEINTIUN MIL MILLONES"},
        CasoLetra{999999999999.99, 1, kMaximo},
        // Feminine forms: units and hundreds of the thousands and the units, never of the millions.
        CasoLetra{1, 2, "UNA"}, CasoLetra{21, 2, "VEINTIUNA"}, CasoLetra{200, 2, "DOSCIENTAS"},
        CasoLetra{100, 2, "CIEN"}, CasoLetra{1000, 2, "MIL"}, CasoLetra{21000, 2, "VEINTIUNA MIL"},
        CasoLetra{1200000, 2, "UN MILLON DOSCIENTAS MIL"}, CasoLetra{300000000, 2, "TRESCIENTOS MILLONES"}));

TEST(NumLetra, FueraDeRangoEsError) {
    const QString error = QStringLiteral("ERROR EN ARGUMENTOS");
    EXPECT_EQ(NumLetra(1000000000000.00), error); // one cent above the largest amount
    // Rounding to cents comes before the range check: this becomes 1000000000000.00, while
    // 999999999999.99 in the table still passes.
    EXPECT_EQ(NumLetra(999999999999.995), error);
    EXPECT_EQ(NumLetra(-0.01), error);
    EXPECT_EQ(NumLetra(-5), error);
    // NaN compares false with every number, so a plain test for too small or too large would let
    // it through.
    EXPECT_EQ(NumLetra(std::numeric_limits<double>::quiet_NaN()), error);
    // The second argument is held at its only accepted value here, 1, with 0 and 3 refused; the
    // mode is bounded in the same way below.
    EXPECT_EQ(NumLetra(5, 0, 1), error);
    EXPECT_EQ(NumLetra(5, 3, 1), error);
    EXPECT_EQ(NumLetra(5, 1, 0), error);
    EXPECT_EQ(NumLetra(5, 1, 3), error);
    // Below a hundredth of a cent a negative amount is zero.
    EXPECT_EQ(NumLetra(-0.00001), QStringLiteral("CERO"));
}

TEST(NumLetra, ImporteConPesosYCentavos) {
    const struct {
        double importe;
        const char* texto;
    } casos[] = {
        {123.45, "CIENTO VEINTITRES PESOS 45/100 M.N."},
        {1000, "MIL PESOS 00/100 M.N."},
        {0.5, "CERO PESOS 50/100 M.N."},
        {21.07, "VEINTIUN PESOS 07/100 M.N."},
        // Cents are the money rounding's: halves away from zero, carried into the pesos.
        {2.675, "DOS PESOS 68/100 M.N."},
        {999.995, "MIL PESOS 00/100 M.N."},
        // The sign is dropped: a refund is spelt as its amount.
        {-150.25, "CIENTO CINCUENTA PESOS 25/100 M.N."},
    };
    // Streaming the amount identifies the failing row, since all rows share one test.
    for (const auto& c : casos)
        EXPECT_EQ(ImporteConLetra(c.importe), QString::fromUtf8(c.texto)) << c.importe;
}

} // namespace
