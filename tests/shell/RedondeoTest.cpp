#include "shell/Redondeo.h"

#include <gtest/gtest.h>

namespace {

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

TEST(Redondeo, DecimalsHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(RedondeaDecimales(0.0125, 3), 0.013);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(-0.0125, 3), -0.013);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(5, -3), 0.0);
    EXPECT_DOUBLE_EQ(RedondeaDecimales(500, -3), 1000.0);
}

TEST(Redondeo, MoneyBoxesShareOneSetOfRules) {
    const QString nueves300(300, u'9');
    const struct {
        QString texto;
        TMinimoMoneda minimo;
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
        const TMonedaCaja r = LeeMonedaCaja(c.texto, QStringLiteral("Cantidad"), c.minimo, c.decimales);
        EXPECT_EQ(r.Cantidad, c.valor) << c.texto.toStdString();
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje)) << c.texto.toStdString();
    }
}

} // namespace
