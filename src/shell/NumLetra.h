#pragma once

#include <QString>

// The amount in upper-case Spanish words, whole part only, without accents: 21 → "VEINTIUN",
// 2500000 → "DOS MILLONES QUINIENTOS MIL". `mNum` runs from 0 to 999,999,999,999.99 and is
// taken to four decimals before its whole part is read. `iIdioma` 1 is Spanish; `iModo` 1
// gives the masculine forms ("UN", "DOSCIENTOS"), 2 the feminine ones ("UNA", "DOSCIENTAS").
// An amount or a choice out of range gives "ERROR EN ARGUMENTOS". Tickets, delivery notes,
// invoices and receipts all spell their totals through this one routine.
QString NumLetra(double mNum, int iIdioma = 1, int iModo = 1);

// The printed amount line: the words of the amount taken to cents and without its sign, then
// " PESOS ", the two cent digits and "/100 M.N." (123.45 → "CIENTO VEINTITRES PESOS 45/100 M.N.").
QString ImporteConLetra(double importe);
