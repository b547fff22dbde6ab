/*
 * Checks how a scanned or typed code is taken apart: weight labels, a quantity before an asterisk,
 * codes between marks and wallet cards, along with the reading and display of numbers. The
 * functions are called directly with text and settings, without a screen. Those that may not
 * recognise their input return an empty optional, so the tests check for a value before reading
 * its parts.
 */
#include "PantallaPrueba.h"
#include "sales/CodigoVenta.h"
#include "shell/Redondeo.h"

#include <gtest/gtest.h>

namespace {

TConfPLU pluDeEjemplo() {
    TConfCampos c;
    prueba::PLUDeEjemplo(c);
    return ConfPLUDe(c);
}

struct CasoPLU {
    const char* codigo;
    bool etiqueta;
    const char* producto;
    const char* peso;
};

// "2000123015005" splits into the identifier 20, the product 00123, the weight 01500 and a last
// digit that is not used. The weight gets its point after two digits: "01.500". Both parts stay as
// text, so leading zeros are kept.
TEST(CodigoVenta, EtiquetaDePesoDeUnSoloFormato) {
    const CasoPLU casos[] = {
        {"2000123015005", true, "00123", "01.500"},
        {"2099999123456", true, "99999", "12.345"},
        {"2100123015005", false, "", ""}, // another identifier
        {"200012301500", false, "", ""},  // one character short
        {"AB00123015005", false, "", ""}, // a prefix that is no number is no label
        {"2-00123015005", false, "", ""},
        {" 200123015005", false, "", ""},
    };
    for (const CasoPLU& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto e = EtiquetaPLU(QString::fromLatin1(c.codigo), pluDeEjemplo());
        // Stops the test on a mismatch; when no label is expected, the body below is skipped.
        ASSERT_EQ(e.has_value(), c.etiqueta);
        if (e) {
            EXPECT_EQ(e->codigo, QString::fromLatin1(c.producto));
            EXPECT_EQ(e->peso, QString::fromLatin1(c.peso));
        }
    }
    TConfPLU apagado = pluDeEjemplo();
    apagado.PLUAct = 0;
    EXPECT_FALSE(EtiquetaPLU(QStringLiteral("2000123015005"), apagado));
    // A weight that is no number comes back as text; the screen refuses it.
    const auto raro = EtiquetaPLU(QStringLiteral("20001230x5005"), pluDeEjemplo());
    ASSERT_TRUE(raro);
    EXPECT_FALSE(LeeNumero(raro->peso));
}

TEST(CodigoVenta, EtiquetaDeFormatoGuardado) {
    // Positions count from 1: 02 is the prefix, 12345 starts at position 3 and 02500 at position
    // 8, read as "02.500". The two refusals below have another prefix and one character less.
    const TFormatoEAN13 f{13, 2, QStringLiteral("02"), 8, 2, 5, 3, 5};
    const auto e = EtiquetaEAN13(QStringLiteral("0212345025005"), f);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->codigo, QStringLiteral("12345"));
    EXPECT_EQ(e->peso, QStringLiteral("02.500"));
    EXPECT_FALSE(EtiquetaEAN13(QStringLiteral("2012345025005"), f));
    EXPECT_FALSE(EtiquetaEAN13(QStringLiteral("021234502500"), f));
}

TEST(CodigoVenta, CantidadMarcasYMonedero) {
    const auto c = SeparaCantidad(QStringLiteral("2*750"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cantidad, QStringLiteral("2"));
    EXPECT_EQ(c->codigo, QStringLiteral("750"));
    // The split is made at the first asterisk; later ones stay in the code.
    EXPECT_EQ(SeparaCantidad(QStringLiteral("1.5*00123*9"))->codigo, QStringLiteral("00123*9"));
    EXPECT_FALSE(SeparaCantidad(QStringLiteral("750")));

    EXPECT_EQ(CodigoEntreMarcas(QStringLiteral("RR15RR"), QStringLiteral("RR")), QStringLiteral("15"));
    EXPECT_EQ(CodigoEntreMarcas(QStringLiteral("CC7CC"), QStringLiteral("CC")), QStringLiteral("7"));
    EXPECT_FALSE(CodigoEntreMarcas(QStringLiteral("RR15"), QStringLiteral("RR")));
    // "RRR" begins and ends with RR, but the two marks would share the middle letter.
    EXPECT_FALSE(CodigoEntreMarcas(QStringLiteral("RRR"), QStringLiteral("RR")));

    const TConfMonedero m{1, 8, 2, 3, QStringLiteral("MX")};
    // MX must start at position 3 and the whole code must be 8 long.
    EXPECT_TRUE(EsTarjetaMonedero(QStringLiteral("00MX0001"), m));
    EXPECT_FALSE(EsTarjetaMonedero(QStringLiteral("MX000001"), m));
    EXPECT_FALSE(EsTarjetaMonedero(QStringLiteral("00MX00001"), m));
    EXPECT_FALSE(
        EsTarjetaMonedero(QStringLiteral("00MX0001"), TConfMonedero{0, 8, 2, 3, QStringLiteral("MX")}));
}

// Decimal text keeps the digits as they are, while money is rounded to cents with halves going
// away from zero: 0.125 gives $0.13 and -2.675 gives -$2.68. An amount that rounds to zero loses
// its minus sign, as -0.001 shows.
TEST(CodigoVenta, NumerosYDineroComoLosMuestraLaRejilla) {
    EXPECT_EQ(LeeNumero(QStringLiteral(" 1.5 ")), 1.5);
    EXPECT_FALSE(LeeNumero(QStringLiteral("uno")));
    EXPECT_FALSE(LeeNumero(QString()));
    const struct {
        double valor;
        const char* decimal;
        const char* moneda;
    } casos[] = {
        {0, "0", "$0.00"},
        {1.5, "1.5", "$1.50"},
        {2, "2", "$2.00"},
        {0.125, "0.125", "$0.13"},
        {1234.5, "1234.5", "$1,234.50"},
        {1234567.891, "1234567.891", "$1,234,567.89"},
        {-2.675, "-2.675", "-$2.68"},
        {-0.001, "-0.001", "$0.00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TextoDecimal(c.valor), QString::fromLatin1(c.decimal)) << c.valor;
        EXPECT_EQ(TextoMoneda(c.valor), QString::fromLatin1(c.moneda)) << c.valor;
    }
}

} // namespace
