/*
 * Pins how amounts are rounded, written and read, mostly with tables of inputs and expected
 * results. Two tie rules are kept apart: money and RedondeaDecimales send halves away from zero,
 * RedondeaDigitos sends them to the even digit. One test feeds a large generated set of amounts to
 * the integer rounding and to a reference that goes through text, and wants identical bits. The
 * rest cover text typed in a box or read from a file, and amounts checked before they are stored.
 */
#include "shell/Redondeo.h"

#include "platform/core/Decimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The half is judged on the short decimal text of the number, not on its binary value: 2.675 is
// held in binary slightly below that figure and still gives 2.68. An amount that rounds to zero
// loses its sign, so -0.001 is written 0.00.
TEST(Redondeo, MoneyHalvesGoAwayFromZeroOnTheDecimalText) {
    const struct {
        double v;
        const char* texto;
    } casos[] = {
        {0.125, "0.13"},   {2.675, "2.68"},           {1.005, "1.01"},
        {-2.675, "-2.68"}, {-0.125, "-0.13"},         {0.0, "0.00"},
        {-0.001, "0.00"},  {0.004999, "0.00"},        {0.005, "0.01"},
        {1.0 / 3, "0.33"}, {99.995, "100.00"},        {12345678.905, "12345678.91"},
        {1e-9, "0.00"},    {1160.0 * 0.16, "185.60"}, {0.1 + 0.2, "0.30"},
        {5, "5.00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatoMoneda(c.v), QString::fromLatin1(c.texto)) << c.v;
        EXPECT_DOUBLE_EQ(RedondeaMoneda(c.v), QString::fromLatin1(c.texto).toDouble()) << c.v;
    }
}

// At a tie the last digit kept ends up even: 0.125 gives 0.12 but 0.135 gives 0.14. Negative
// digits round left of the point, so at -2 1250 gives 1200 and 1350 gives 1400, and at -3 500
// gives 0 while 1500 gives 2000. Past the half there is no tie: 51 at -2 gives 100.
TEST(Redondeo, DigitsTiesGoToEven) {
    const struct {
        double v;
        int digitos;
        double esperado;
    } casos[] = {
        {0.125, 2, 0.12},     {0.135, 2, 0.14},    {2.675, 2, 2.68},     {2.665, 2, 2.66}, {1.0005, 3, 1.0},
        {1.0015, 3, 1.002},   {1.23456, 3, 1.235}, {-0.125, 2, -0.12},   {2.5, 0, 2.0},    {3.5, 0, 4.0},
        {1.23449, 4, 1.2345}, {0.00005, 4, 0.0},   {0.00015, 4, 0.0002}, {1250, -2, 1200}, {1350, -2, 1400},
        {0.1 + 0.2, 3, 0.3},  {5, -3, 0},          {499, -3, 0},         {500, -3, 0},     {1500, -3, 2000},
        {7, -2, 0},           {51, -2, 100},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(RedondeaDigitos(c.v, c.digitos), c.esperado) << c.v << " a " << c.digitos;
}

// What rounding gave when it read the rounded text back: the rounding on integers must match it
// to the last bit.
double porTexto(double v, int digitos, platform::Ties ties) {
    return std::strtod(platform::roundedDecimalText(v, digitos, ties).toLatin1().constData(), nullptr);
}

// The amounts a counter line and a ticket produce: prices times quantities, weighed quantities,
// IVA 0/8/16, IEPS rates and quotas, discounts, taxes taken back out of a total, cents and their
// halves, both signs; and neighbours one bit away from a half.
std::vector<double> montosDeMostrador() {
    const double precios[] = {0.01,   0.05,  0.1,   0.99,   1,      1.005,    2.675,     9.99,       10,
                              12.345, 17.24, 33.33, 99.995, 100.01, 1234.565, 99999.995, 1000000.005};
    const double cantidades[] = {1,     2,   3,     0.001, 0.125, 0.333, 0.5,
                                 0.755, 1.5, 2.675, 7.25,  12,    100,   999.999};
    const double ivas[] = {0, 8, 16};
    const double iepss[] = {0, 8, 26.5, 160};
    const double descuentos[] = {0, 12.5, 33.33, 100};
    std::vector<double> v;
    for (double precio : precios)
        for (double cantidad : cantidades)
            for (double iva : ivas)
                for (double ieps : iepss)
                    for (double descuento : descuentos) {
                        // With price 10, discount 12.5, quantity 2, IEPS 8 and IVA 16: bruto is
                        // 8.75, base 17.5, conIeps 18.9 and total 21.924, IVA being charged on top
                        // of IEPS. A discount of 100 makes bruto zero, which also puts -0 into the
                        // list.
                        const double bruto = precio * (1 - descuento / 100);
                        const double base = bruto * cantidad;
                        const double conIeps = base * (1 + ieps / 100);
                        const double total = conIeps * (1 + iva / 100);
                        // Some of these reach an amount by another order of operations, because
                        // IVA applied before the quantity, or a tax divided back out, can end on a
                        // different last bit. ieps * cantidad takes the rate as an amount per
                        // unit.
                        for (double x : {bruto, base, base * ieps / 100, conIeps * iva / 100, total,
                                         total / (1 + iva / 100), total / (1 + iva / 100) / (1 + ieps / 100),
                                         total - base, bruto * (1 + iva / 100) * cantidad, ieps * cantidad})
                            v.insert(v.end(), {x, -x});
                    }
    // A step of 41 shares no factor with 100, so the cents run through all their endings up to
    // about 2,000.00 in under 5,000 turns. For c = 41, medio is 0.415, followed by the doubles
    // just below and above it, 415, 0.000415, 0.41 and 0.41005.
    for (int c = 0; c < 200000; c += 41) {
        const double medio = (c + 0.5) / 100;
        for (double x : {medio, std::nextafter(medio, 0.0), std::nextafter(medio, 1e300), medio * 1000,
                         medio / 1000, c / 100.0, (c + 0.005) / 100})
            v.insert(v.end(), {x, -x});
    }
    return v;
}

TEST(Redondeo, IntegerRoundingMatchesTheTextToTheBit) {
    std::vector<double> montos = montosDeMostrador();
    // Any double at all, over every magnitude, and the edges of the integer path.
    std::mt19937_64 gen(86);
    for (int i = 0; i < 30000; ++i) {
        // Random bits read as a double can reach every exponent, subnormals included; infinities
        // and NaN are dropped here and come in by hand below.
        const double x = std::bit_cast<double>(gen());
        if (std::isfinite(x))
            montos.push_back(x);
        // The scale is a power of two from 2^-30 to 2^49, so these values stay within about 5.6e14
        // either side of zero, sizes that raw bits seldom hit.
        const double escala = std::ldexp(1.0, static_cast<int>(gen() % 80) - 30);
        montos.push_back(std::uniform_real_distribution<double>(-1, 1)(gen) * escala);
    }
    for (double x : {0.0, -0.0, 4e-3, 3.9999999999999e-3, 0.005, 1e13, std::nextafter(1e13, 0.0), 1e15, 1e11,
                     9999999999.995, 9999999999.99, 1234567890123.0625, 123456789012.03125, 0.045,
                     std::nan(""), HUGE_VAL, -HUGE_VAL, 5e-324})
        montos.push_back(x);
    const struct {
        int digitos;
        platform::Ties ties;
    } formas[] = {{2, platform::Ties::AwayFromZero},
                  {0, platform::Ties::AwayFromZero},
                  {4, platform::Ties::AwayFromZero},
                  {2, platform::Ties::ToEven},
                  {3, platform::Ties::ToEven}};
    for (const auto& f : formas) {
        int distintos = 0;
        for (double x : montos) {
            const double nuevo = platform::roundedDecimal(x, f.digitos, f.ties);
            const double viejo = porTexto(x, f.digitos, f.ties);
            // Bits are compared because == would take 0 and -0 as equal and a NaN as different
            // from itself. Past five differences the counter still rises but nothing more is
            // reported, so a broad failure does not flood the log.
            if (std::bit_cast<std::uint64_t>(nuevo) != std::bit_cast<std::uint64_t>(viejo) &&
                ++distintos <= 5)
                ADD_FAILURE() << std::hexfloat << x << " a " << f.digitos << " decimales: " << nuevo
                              << " en vez de " << viejo;
        }
        EXPECT_EQ(distintos, 0) << f.digitos << " decimales";
    }
    // RedondeaMoneda must give what the text gives at two decimals with halves away from zero.
    // Compared by value, the sign of a zero does not matter here.
    for (double x : montos)
        ASSERT_EQ(RedondeaMoneda(x), porTexto(x, 2, platform::Ties::AwayFromZero)) << x;
}

// Outer spaces are ignored, the $ may stand before or after the minus sign, and digits may be
// missing on one side of the point. Commas count only as thousands: 1,234.50 reads as 1234.5 while
// 1,2 and 12,34 give nothing.
TEST(Redondeo, MoneyTextReadOneWay) {
    const struct {
        const char* texto;
        std::optional<double> valor;
    } casos[] = {
        {"150", 150},
        {" 1234.5 ", 1234.5},
        {"$1,234.50", 1234.5},
        {"-$0.13", -0.13},
        {"$-0.13", -0.13},
        {".5", 0.5},
        {"5.", 5},
        {"1,234,567.891", 1234567.891},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2", std::nullopt},
        {"12,34", std::nullopt},
        {"--1", std::nullopt},
        {"inf", std::nullopt},
        {"١٢", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeeMoneda(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

// A file's figure is a plain decimal number or nothing: no exponent, base, word or separator.
TEST(Redondeo, FilesFiguresArePlainDecimalNumbers) {
    // Stricter than LeeMoneda, which takes the $ and thousands commas refused here. Outer spaces,
    // a leading + and a bare point at either end of the digits are still accepted, but not a space
    // between sign and digits.
    const struct {
        const char* texto;
        std::optional<double> valor;
    } casos[] = {
        {"12", 12},
        {" -0.5 ", -0.5},
        {"+3.", 3},
        {".25", 0.25},
        {"0", 0},
        {"1e3", std::nullopt},
        {"4.9e-324", std::nullopt},
        {"0x10", std::nullopt},
        {"NaN", std::nullopt},
        {"-inf", std::nullopt},
        {"1,000", std::nullopt},
        {"$5", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeeDecimal(QString::fromLatin1(c.texto)), c.valor) << c.texto;
}

TEST(Redondeo, DecimalsHalvesAwayFromZero) {
    // RedondeaDigitos sends the same ties to even: 2.5 at 0 gives 2 there and 3 here, 500 at -3
    // gives 0 there and 1000 here.
    EXPECT_DOUBLE_EQ(RedondeaDecimales(0.0125, 3), 0.013);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(-0.0125, 3), -0.013);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(5, -3), 0.0);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(500, -3), 1000.0);
}

TEST(Redondeo, MoneyBoxesShareOneSetOfRules) {
    // Three hundred nines still fit in a double, near 1e300, so the figure must be refused for
    // passing the cap and not as an invalid one.
    const QString nueves300(300, u'9');
    const struct {
        QString texto;
        // Decides about zero: 0 passes with Cero, 0.00 is refused with MayorACero.
        TMinimoMoneda minimo;
        // The most decimals the text may carry. Extra ones are refused, not rounded: 10.005 fails
        // at 2, while 1.2345 passes at 4.
        int decimales;
        std::optional<double> valor;
        const char* mensaje;
    } casos[] = {
        {QStringLiteral("150"), TMinimoMoneda::MayorACero, 2, 150, ""},
        {QStringLiteral(" $1,234.50 "), TMinimoMoneda::MayorACero, 2, 1234.5, ""},
        {QStringLiteral("9999999999.99"), TMinimoMoneda::MayorACero, 2, 9999999999.99, ""},
        {QStringLiteral("0"), TMinimoMoneda::Cero, 2, 0, ""},
        {QStringLiteral("1.2345"), TMinimoMoneda::MayorACero, 4, 1.2345, ""},
        {QStringLiteral(""), TMinimoMoneda::Cero, 2, std::nullopt,
         "Por favor captura la cantidad de \"Cantidad\", gracias!"},
        {QStringLiteral("  "), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "Por favor captura la cantidad de \"Cantidad\", gracias!"},
        {QStringLiteral("."), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {QStringLiteral("abc"), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {QStringLiteral("12\a"), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {QStringLiteral("10.005"), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" lleva a lo más dos decimales, por favor corrígela, gracias!"},
        {QStringLiteral("1.23456"), TMinimoMoneda::MayorACero, 4, std::nullopt,
         "La cantidad de \"Cantidad\" lleva a lo más 4 decimales, por favor corrígela, gracias!"},
        {QStringLiteral("-5"), TMinimoMoneda::Cero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no puede ser negativa, gracias!"},
        {QStringLiteral("0.00"), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" debe ser mayor a cero, gracias!"},
        {QStringLiteral("10000000000"), TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no puede pasar de $9,999,999,999.99, gracias!"},
        {QStringLiteral("99,999,999,999"), TMinimoMoneda::Cero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no puede pasar de $9,999,999,999.99, gracias!"},
        {nueves300, TMinimoMoneda::MayorACero, 2, std::nullopt,
         "La cantidad de \"Cantidad\" no puede pasar de $9,999,999,999.99, gracias!"},
    };
    for (const auto& c : casos) {
        // An accepted figure comes with an empty message, a refused one with no value and a
        // message that quotes the caption passed here.
        const TMonedaCaja r = LeeMonedaCaja(c.texto, QStringLiteral("Cantidad"), c.minimo, c.decimales);
        EXPECT_EQ(r.Cantidad, c.valor) << c.texto.toStdString();
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje)) << c.texto.toStdString();
    }
}

// A whole number stops where the whole-number columns do; a surcharge (interest, a markup) passes
// 100 but not below zero nor the money cap.
TEST(Redondeo, WholeNumbersAndSurchargesKeepTheirOwnRanges) {
    // 100.5 appears under two kinds: Recargo takes it, Porcentaje stops at 100. Entero stops at
    // 2147483647, the largest signed 32-bit number, and the next integer is refused.
    const struct {
        const char* texto;
        TTipoCifra tipo;
        std::optional<double> valor;
        const char* mensaje;
    } casos[] = {
        {"2147483647", TTipoCifra::Entero, 2147483647.0, ""},
        {"2147483648", TTipoCifra::Entero, std::nullopt,
         "La cantidad de \"Caja\" no puede pasar de 2,147,483,647, gracias!"},
        {"9,999,999,999", TTipoCifra::Entero, std::nullopt,
         "La cantidad de \"Caja\" no puede pasar de 2,147,483,647, gracias!"},
        {"120", TTipoCifra::Recargo, 120.0, ""},
        {"100.5", TTipoCifra::Recargo, 100.5, ""},
        {"9999999999", TTipoCifra::Recargo, 9999999999.0, ""},
        {"-1", TTipoCifra::Recargo, std::nullopt, "La cantidad de \"Caja\" no puede ser negativa, gracias!"},
        {"10000000000", TTipoCifra::Recargo, std::nullopt,
         "La cantidad de \"Caja\" no puede pasar de 9,999,999,999.99, gracias!"},
        {"100.5", TTipoCifra::Porcentaje, std::nullopt,
         "La cantidad de \"Caja\" no puede pasar de 100, gracias!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const TMonedaCaja r = LeeCifraCaja(QString::fromLatin1(c.texto), QStringLiteral("Caja"), c.tipo);
        EXPECT_EQ(r.Cantidad, c.valor);
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje));
    }
    // This reader takes no caption and gives no message: past the limit the result is just empty,
    // not a wrapped negative number.
    EXPECT_EQ(LeeEnteroCaja(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(LeeEnteroCaja(QStringLiteral("2147483648")), std::nullopt);
}

// An amount about to be stored: rounded to its decimals first, then held to its range, the message
// naming what it is and where it would land.
TEST(Redondeo, AnAmountToStoreIsRoundedThenHeldToItsRange) {
    const QString fuera =
        QStringLiteral(" y debe estar entre $0.00 y $9,999,999,999.99; no se guardó nada, gracias!");
    const QString fueraConSigno = QStringLiteral(
        " y debe estar entre -$9,999,999,999.99 y $9,999,999,999.99; no se guardó nada, gracias!");
    const struct {
        // Rounding first decides the edges: -0.004 becomes 0 and is accepted while -0.005 becomes
        // -0.01 and is refused; 9999999999.994 fits as 9999999999.99 while 9999999999.995 does
        // not. At 4 decimals that last one is still above the cap, and the message shows it with
        // two decimals as $10,000,000,000.00.
        double valor;
        TRangoMonto rango;
        int decimales;
        double guardado; // when it fits
        QString mensaje; // when it does not
    } casos[] = {
        {0.005, TRangoMonto::NoNegativo, 2, 0.01, {}},
        {0.1 + 0.2, TRangoMonto::NoNegativo, 2, 0.3, {}},
        {36.66663, TRangoMonto::NoNegativo, 4, 36.6666, {}},
        {-0.004, TRangoMonto::NoNegativo, 2, 0, {}},
        {9999999999.994, TRangoMonto::NoNegativo, 2, 9999999999.99, {}},
        {-9999999999.99, TRangoMonto::ConSigno, 2, -9999999999.99, {}},
        {-0.005, TRangoMonto::NoNegativo, 2, 0, QStringLiteral("El saldo quedaría en -$0.01") + fuera},
        {9999999999.995, TRangoMonto::NoNegativo, 2, 0,
         QStringLiteral("El saldo quedaría en $10,000,000,000.00") + fuera},
        {9999999999.995, TRangoMonto::NoNegativo, 4, 0,
         QStringLiteral("El saldo quedaría en $10,000,000,000.00") + fuera},
        {-19999999999.98, TRangoMonto::ConSigno, 2, 0,
         QStringLiteral("El saldo quedaría en -$19,999,999,999.98") + fueraConSigno},
        {std::nan(""), TRangoMonto::NoNegativo, 2, 0,
         QStringLiteral(
             "El saldo no es una cantidad y debe estar entre $0.00 y $9,999,999,999.99; no se guardó "
             "nada, gracias!")},
        {HUGE_VAL, TRangoMonto::ConSigno, 2, 0,
         QStringLiteral(
             "El saldo no es una cantidad y debe estar entre -$9,999,999,999.99 y $9,999,999,999.99; no "
             "se guardó nada, gracias!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const TMontoAGuardar m = MontoAGuardar(c.valor, QStringLiteral("El saldo"), c.rango, c.decimales);
        EXPECT_EQ(m.Mensaje, c.mensaje);
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(m.Valor, c.guardado);
            // 0 and -0 compare equal above, so the sign bit is checked apart: -0.004 must come out
            // as plain 0.
            EXPECT_EQ(std::signbit(m.Valor), c.guardado < 0) << "no -0 is stored";
            EXPECT_EQ(MontoValido(c.valor, QStringLiteral("El saldo"), c.rango, c.decimales), c.guardado);
        } else {
            // MontoValido applies the same rules but returns the amount itself, so a refusal has
            // to come as an exception.
            EXPECT_THROW(MontoValido(c.valor, QStringLiteral("El saldo"), c.rango, c.decimales),
                         std::runtime_error);
        }
    }
}

} // namespace
