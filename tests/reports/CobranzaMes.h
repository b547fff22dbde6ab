#pragma once

#include "platform/db/Connection.h"
#include "support/Instalacion.h"

#include <QDate>

// The fixed month of sales (VentasMes.h) with who sold, to whom, what each line earned in
// commission and which supplier it came from, three more credit sales and the credit rows of
// the four, and some quote lines.
//
// Salespeople 1 "Carlos", 2 "Ana", 3 "Beto" (no sales). Customer categories 1 "Mayoreo" and
// 2 "Menudeo". Customers 7 "Ferretería Sol" (Mayoreo), 8 "Abarrotes Luna" (Menudeo), 9 "Cocina
// Rosa" (no category). Suppliers 1 "Refrescos del Norte", 2 "Panificadora Sur", 3 "Dulces Centro"
// (no lines). Product 4 "Chicle" is never sold. Price 1 over cost: Refresco 10.00/5.00,
// Pan 5.00/3.00, Galletas 20.00/16.00, Chicle 0.00/1.50.
//
//   note  stamped           seller  customer  lines (supplier, commission)      credit rows
//   1     01/11 00:00:00    1       7         2 Refresco (1, 1.00)
//   2     01/11 13:30:00    2       8         Pan (2, 0.25), Galletas (2, 1.24)  -
//                                             the Galletas line is seller 1's
//   3     02/11 09:15:00    0       9         3 Refresco at 11.00 (1, 0.70)
//   4     30/11 23:59:59    2       7         4 Pan (none, 1.00)                10.00 paid 30/11,
//                                                                               10.00 unpaid
//   5     31/10 23:59:59    1       7         Refresco (1, 0.40)
//   6     01/12 00:00:00    2       8         Pan (2, 0.20)
//   10    15/10 12:00:00    2       7         3 Refresco (1, 1.50)              17.40 paid 05/11,
//                                                                               17.40 paid 10/11
//   11    05/11 10:00:00    1       9         Galletas (1, 2.00)                24.80 paid 20/11
//   12    03/11 12:00:00    2       8         2 Pan (2, 0.50)                   5.00 paid 25/11,
//                                                                               5.00 paid 02/12
// Notes 4, 10, 11 and 12 are credit sales. Quote lines: 10 Refresco on 12/11 (1), 2 Galletas on
// 30/11 (2), 3 Pan on 20/10 (2).
namespace prueba {

void escribirCobranzaMes(platform::db::Connection& cnn);

// A fresh installation holding the month above; November 2026 is the period the tests ask for.
class PruebaCobranza : public PruebaBase {
protected:
    void SetUp() override;
    static inline const QDate kDesde{2026, 11, 1};
    static inline const QDate kHasta{2026, 11, 30};
};

} // namespace prueba
