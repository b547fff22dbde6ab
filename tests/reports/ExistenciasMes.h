#pragma once

#include "platform/db/Connection.h"

// Around the fixed month of purchases and sales (ComprasMes): the catalogue with prices, stock
// and thresholds, warehouse stock, transfers, physical counts, lots, adjustments, customer
// categories and quotes, for the catalogue, stock and movement reports. IVA is 16 %.
//
//   id  product   family     supplier kind          taxable IEPS price1 cost stock min max  part
//   1   Refresco  Bebidas    Norte    unit          yes     -    10      5   28    30  50   P-300
//   2   Pan       Panadería  Sur      unit          no      -     5    2.50   0     5  10   P-100
//   3   Galletas  (none)     (none)   unit          yes     8    20     10   -2     0   0   -
//   4   Aceite    Bebidas    Norte    unit          yes     8   100     58    5     5  10   P-200
//   5   Levadura  Panadería  Sur      raw material  no      -     8      4    3     5  20   -
//   6   Canasta   Bebidas    Norte    composite     no      8    50      -    0     1   5   -
//   7   Entrega   Panadería  Sur      service       yes     -    30      -   -1     0   5   P-050
//   8   Jalapeño  Bebidas    Sur      fractional, inactive yes - 12.50   -    4    10  20   -
// Refresco's price 2 is 9.00; Canasta has no barcode, Aceite's is 7501000000042.
// Warehouses 1 "Bodega" (Refresco 7, Pan 0, Aceite -1) and 2 "Almacén D'Angelo" (Pan 3).
//
// Transfers between branches to 1 "Sucursal Centro": No. 1 on 10/11/2026 10:00 (Refresco 4,
// Pan 2), No. 2 on 30/11/2026 23:59:59 (Aceite 1), No. 3 on 01/12/2026 00:00:00 (Refresco 1).
// Between warehouses: Refresco 5 Principal → Bodega on 05/11 09:00 by Beatriz, Pan 2 Bodega →
// Principal on 06/11 12:00, Aceite 1 Principal → Almacén D'Angelo on 30/11 23:59:59, Refresco 1
// Bodega → Principal on 01/12/2026 00:00:00.
// Physical count of 20/11: Refresco -2 at 5.00, Pan +1 at 2.50 and product 99 (gone) -1 at 4.00;
// another of 01/12 counts Refresco -3. Lots: Refresco L-00 (31/10), L-01 (15/11), Pan L-02
// (30/11), Aceite L-04 (01/12). Adjustments besides Refresco's +3: Aceite +5 at 10 and -2 at 12,
// Pan +1 as "Pan" and -1 as "Pan blanco" at 2.50, and Aceite +100 on 01/12.
//
// Customer categories 1 "Mayoristas" (Ana López, Carmen Ruiz and 6 "Abel Ríos"), 2 "Menudeo"
// (5 "Elena Vega") and 3 "Gobierno" (nobody). Quotes: 1 "Cot. Fiesta" Activa by Carlos for Ana
// with three comments, 2 "Cot. Oficina" Postergada by Diana for Bruno without comments,
// 3 "Cot. Escuela" Cancelada without salesperson for Daniel with one comment, 4 "Cot. Boda"
// Aceptada by Carlos for Carmen with one comment.
namespace prueba {

// Writes the month of purchases and sales and everything above.
void escribirExistenciasMes(platform::db::Connection& cnn);
// Only what this file adds, over a database that already holds ComprasMes.
void escribirExistencias(platform::db::Connection& cnn);

} // namespace prueba
