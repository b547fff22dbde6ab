#pragma once

#include <QString>
#include <optional>

// Money and number rounding, done on the decimal digits of the value (15 significant digits, as
// the old money format read it), so 2.675 is treated as the 2.675 the user typed, not as the
// binary 2.67499999….

// The money format "0.00": two decimals, halves away from zero (0.125 → "0.13", -2.675 → "-2.68").
QString FormatoMoneda(double valor);
// The value of FormatoMoneda read back.
double RedondeaMoneda(double valor);
// Rounds to `digitos` decimals (negative: tens, hundreds…) with halves to the even neighbour:
// RedondeaDigitos(0.125, 2) = 0.12, RedondeaDigitos(0.135, 2) = 0.14.
double RedondeaDigitos(double valor, int digitos);
// Rounds to `digitos` decimals with halves away from zero.
double RedondeaDecimales(double valor, int digitos);
// Money as the screens show it: the symbol, thousands separated by "," and two decimals, the
// amount rounded as FormatoMoneda does ("$1,234.50", "-$0.13").
QString TextoMoneda(double valor);

// Money or a plain amount as people and the screens write it: an optional minus, an optional "$",
// digits with or without thousands commas, and a decimal point ("1234.5", "$1,234.50",
// "-$0.13", " 150 "). Nothing for an empty text or anything else ("abc", "1e3", "1.2.3").
std::optional<double> LeeMoneda(const QString& texto);

// A number as a file or a peer writes it, the one reader of such numbers: an optional sign, digits
// and at most one decimal point ("12", "-0.5", "+3.", ".25"), blanks around it ignored. Nothing for
// anything else: an exponent ("1e3", "4.9e-324"), "0x10", "NaN", "inf", thousands separators, "$".
std::optional<double> LeeDecimal(const QString& texto);

// The largest amount a money box takes: it fits the money columns of both engines, sums included.
inline constexpr double MonedaMaxima = 9999999999.99;

// Where an amount about to be stored may lie: from 0 (prices, costs, payments, document totals), or
// from -MonedaMaxima for a balance the rules let go below zero (a bank account, a liability).
enum class TRangoMonto { NoNegativo, ConSigno };

// An amount as it will be stored: `Valor` rounded to `decimales` (the centavo; four for a price the
// catalogue keeps that way), and the message that refuses it when that value is not finite or lies
// outside its range, naming what it is: `que` "El saldo de la cuenta \"Banco 1\"" gives "El saldo de
// la cuenta "Banco 1" quedaría en $19,999,999,999.98 y debe estar entre $0.00 y
// $9,999,999,999.99; no se guardó nada, gracias!". Checked on the value written, never on what was
// typed before a running sum or a product worked it out.
struct TMontoAGuardar {
    double Valor = 0;
    QString Mensaje;
    bool Valido() const { return Mensaje.isEmpty(); }
};
TMontoAGuardar MontoAGuardar(double valor, const QString& que, TRangoMonto rango = TRangoMonto::NoNegativo,
                             int decimales = 2);
// MontoAGuardar's value, or its message thrown as std::runtime_error, for a core that refuses a
// document by throwing inside its transaction (nothing of it is written).
double MontoValido(double valor, const QString& que, TRangoMonto rango = TRangoMonto::NoNegativo,
                   int decimales = 2);

// The least a money box takes: more than zero, or zero as well.
enum class TMinimoMoneda { MayorACero, Cero };

// A money box read: the amount, or the message that tells the user what to correct.
struct TMonedaCaja {
    std::optional<double> Cantidad;
    QString Mensaje;
};

// Reads the text of the money box captioned `caja` as LeeMoneda does and holds it to the rules every
// money box shares: something typed, at most `decimales` decimals, not negative, not above
// MonedaMaxima, and more than zero unless `minimo` allows zero. The message names the box by its
// caption, never by what was typed in it.
TMonedaCaja LeeMonedaCaja(const QString& texto, const QString& caja,
                          TMinimoMoneda minimo = TMinimoMoneda::MayorACero, int decimales = 2);

// The most pesos a dollar is taken for: a rate above it is a typing slip, not a market.
inline constexpr double TipoCambioMaximo = 1000;

// What a number box of a form holds, and so what it takes.
enum class TTipoCifra {
    Moneda,             // money: not negative, at most two decimals, up to MonedaMaxima
    MonedaMayorACero,   // money that must be more than zero (a discount, a payment)
    Importe,            // a price or cost as the catalogue keeps it: money with up to four decimals
    Cantidad,           // a quantity: not negative, up to four decimals
    CantidadMayorACero, // a quantity that must be more than zero (what a line sells or moves)
    TipoCambio,         // pesos per dollar: more than zero, up to four decimals and TipoCambioMaximo
    Existencia,         // stock: a quantity that may be below zero
    Porcentaje,         // a percentage of a whole: 0 to 100, up to four decimals
    Recargo,            // a percent added over a base (interest, a markup over cost): not negative,
                        // up to four decimals and MonedaMaxima, past 100 as well
    Margen,             // a margin in percent over a cost: any sign, as the program computes it
    Entero,             // a whole number, not negative (days, units), up to EnteroMaximo
};

// The largest whole number a box takes: what the whole-number columns of both engines hold.
inline constexpr double EnteroMaximo = 2147483647;

// Reads the text of the number box captioned `caja` by its kind, with the message that names the box
// when the text is refused (nothing that is not a number in the kind's range is ever read as 0). An
// empty box is asked for, or, when `opcional`, gives no amount and no message. This is the one way a
// window or a settings page turns typed text into a number, and the way a stored setting is read
// back (scripts/check-layers refuses any other): "nan", "inf", "1e300" and thousands-separated
// texts out of range never pass.
TMonedaCaja LeeCifraCaja(const QString& texto, const QString& caja, TTipoCifra tipo, bool opcional = false);

// A whole number typed in a box that finds something (a note, a customer, a page): what
// LeeCifraCaja takes as TTipoCifra::Entero and an int holds; nothing for anything else, so the
// caller says "not found" its own way.
std::optional<int> LeeEnteroCaja(const QString& texto);
