#pragma once

#include "platform/db/Connection.h"
#include "support/Instalacion.h"

#include <QDate>

// Beside the fixed month of sales (VentasMes.h): delivery notes, credit sales with their
// instalments and payments, layaways, exchanges, cancellations, extra sale data and the finance
// history that the delivery-note, daily, cash-flow, balance-sheet, credit, layaway, exchange and
// extra-data reports read. Its ids stay clear of the other fixtures', so it can lie over any.
//
// Customers 20 "Dulcería Mar" (salesperson 20 "Elena Vega") and 21 "Papelería Río".
//
//   note  stamped          user  customer  lines        total   credit documents (Id: amount, due, paid)
//   20    05/11 10:00      1     20        2 Refresco   23.20   20: 11.60, 20/11 12:00, by receipt 1 on 12/11
//                                                               21: 11.60, 05/12, unpaid
//   21    10/11 11:00      2     21        3 Pan        15.00   22: 12.00, 30/11 23:59:59, 5.00 paid by
//                                                               receipt 2 on 25/11 (3.00 paid at the sale)
//   22    15/10 12:00      1     20        Galletas     24.80   23: 24.80, 30/10 12:00, by receipt 3 on 03/11
//   23    20/11 12:00      1     -         no lines      0.00   (a cash note)
// Receipts: 1 12/11 09:00 (20, "Transferencia"), 2 25/11 17:00 (21, "Abono"), 3 03/11 08:00 (20),
// 4 28/11 12:00 (21, 50.00, applied to nothing).
//
// Cancelled note 24 (sold 28/10, cancelled 02/11 10:00, user 2, 11.60) and 25 (cancelled 01/12).
// Delivery notes: 1 03/11 (customer 20, user 1, 23.20, charged), 2 15/11 (customer 99 missing,
// user 2, 5.00, open), 3 01/12; cancelled 4 (issued 20/10, cancelled 10/11 by user 2, 15.00) and
// 5 (cancelled 01/12).
// Layaways: 1 08/11 (customer 20, user 1, due 08/12, 46.40, 10.00 cash) with 4 Refresco on 08/11;
// 2 20/10 (customer 21, user 2, due 19/11, 10.00, 5.00 card) with 2 Pan on 20/10; a line of
// Galletas on 15/11 of layaway 99, which does not exist. Payments: "Abono" 20.00 on layaway 1
// (18/11, user 1), "Abono" 5.00 on layaway 2 (05/11, user 2), the opening "Apartado" of 1.
// Exchange 1 (06/11 12:00, user 2): Pan in, Galletas out; exchange 2 on 02/12.
// Extra data: note 1 twice ("Placas ABC-123"; Campo25 "Rojo"), note 2 all NULL, note 3 Campo5 ''
// (empty text), note 6 (December).
//
// Finance: categories 1 "Renta", 2 "Servicios", 3 "Otros ingresos"; movements 05/11 Renta
// -500.00, 10/11 category 9 (missing) -10.00, 12/11 Servicios -116.00 (100 + 16), 20/11 Otros
// ingresos 200.00, 25/11 Servicios -58.00, 02/12 Renta -500.00. Payables balances 300.00 and
// 150.50, paid 100.00 on 07/11, 50.00 on 30/11 23:00 and 20.00 on 01/12.
// Stock: Refresco 10 at 5.00, Pan 20 at 2.50 (Bebidas 50.00, Panadería 50.00). Snapshots of
// 15/11: Bebidas 100.00 at 10:00 and 120.00 at 12:00, Panadería 50.00 at 10:00.
// Assets: 1 Camioneta 120000/30000, 60 months, 10/01/2026; 2 Computadora 12000/2000, 24 months,
// 15/06/2023; 3 Báscula 3000/500, life 0, 01/11/2026; 4 Vitrina 5000/1000, 12 months, 03/11/2026;
// 5 Refrigerador 8000/800, 36 months, 01/12/2026.
// Banks: 1 Banorte 0123 (1000 on 01/11, 1500 on 14/11, 900 on 20/11), 2 Inbursa 9876 (300 on 25/11).
// Liabilities: 1 Préstamo (50000 on 01/10, 48000 on 01/11), 2 Tarjeta empresarial (7000 on 16/11).
// Payables and receivables history: 400/60 on 10/11, 300/30 on 20/11.
namespace prueba {

void escribirBalanceMes(platform::db::Connection& cnn);

// A fresh installation with the month of sales and the rows above; November 2026 is the period.
class PruebaBalance : public PruebaBase {
protected:
    void SetUp() override;
    static inline const QDate kDesde{2026, 11, 1};
    static inline const QDate kHasta{2026, 11, 30};
};

} // namespace prueba
