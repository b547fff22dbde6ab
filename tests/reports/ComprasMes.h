#pragma once

#include "platform/db/Connection.h"

// Around the fixed month of sales (VentasMes): suppliers, salespeople, customers, purchases, stock
// movements and price changes, for the purchases, per-product, profit and per-customer reports.
//
// Suppliers 1 "Distribuidora Norte" (Refresco) and 2 "Abarrotes Sur" (Pan); Galletas has none.
// Refresco: barcode 7501000000011, supplier code REF-01, cost 5.00; Pan: 7501000000028, PAN-02,
// 2.50; Galletas' barcode is "1", Refresco's Id. Salespeople 1 "Carlos Méndez" (notes 1 and 3)
// and 2 "Diana Ruiz" (note 2); note 4 has none. Customers 1 "Ana López" (category 1 "Mayoristas";
// notes 1, 3 and 8), 2 "Bruno Díaz" (notes 2 and 6), 3 "Carmen Ruiz" (never bought), 4 "Daniel
// Soto" (note 5 only); note 4 has no customer. Note 3 also gives away one Pan at no price, and
// note 8 sells one Refresco on 05/01/2027 10:00.
//
//   purchase  stamped               supplier  user  lines                       total
//   1         03/11/2026 10:00:00   1         1     Refresco 1 x 10, Pan 2 x 3   16.00
//   2         03/11/2026 16:00:00   2         2     Refresco 9 x 20             180.00
//   3         30/11/2026 23:59:59   99 (gone) 1     Galletas 5 x 12, #77 1 x 4   64.00
//   4         31/10/2026 12:00:00   1         1     Pan 10 x 3                   30.00
//   5         01/12/2026 00:00:00   2         1     Refresco 1 x 10              10.00
//
// Refresco's stock after each movement of November: 18, 15 (sales 1 and 3), 16, 25 (purchases 1
// and 2), 28 (an adjustment of +3 by Beatriz on 15/11/2026 12:00). Price history: Refresco's cost
// 5.50 and price 1 11.00 on 05/11/2026 09:00 (and a cost of 4.00 on 20/10/2026), Pan's price 1
// 5.50 on 10/11/2026 by Beatriz.
namespace prueba {

// Writes the month of sales and everything above.
void escribirComprasMes(platform::db::Connection& cnn);

} // namespace prueba
