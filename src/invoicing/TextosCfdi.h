#pragma once

#include <QString>

// The text forms of numbers in an electronic invoice and its original string: "." as the
// decimal separator, no thousands separator, rounded on the decimal text (halves away from zero).

// Exactly two decimals: 10 → "10.00".
QString TextoImporte(double valor);
// Exactly six decimals, as tax rates are written: 0.16 → "0.160000".
QString TextoTasa(double valor);
// Fifteen significant digits without trailing zeros or point: 10 → "10", 10.5 → "10.5".
QString TextoNumero(double valor);

// Rounding to two, three and six decimals, halves away from zero.
double r2(double valor);
double r3(double valor);
double r6(double valor);
