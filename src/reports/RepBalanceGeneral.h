#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

class TContexto;

// The balance sheet at one date: the merchandise value per family, the fixed assets after
// depreciation, the bank balances, the liabilities and the totals payable and receivable.

// A fixed asset's value `meses` month boundaries after its purchase: straight line from the price
// to the resale value over its life in months, and the resale value once the life is over. A life
// of 0 (or less) keeps the price.
double ValorActivo(double precio, double reventa, int vida, int meses);
// The month boundaries passed from `desde` to `hasta` (1 March to 31 March: 0; 31 March to
// 1 April: 1).
int MesesEntre(const QDate& desde, const QDate& hasta);

// The snapshots every run of the balance sheet takes first, in one transaction stamped with the
// clock: the merchandise value per family, the totals payable and receivable, and the day's
// merchandise snapshot when the day has none yet. A failure of the payables and receivables row
// alone is skipped and answered false (the window warns); any other failure stores nothing and
// reaches the caller.
bool GuardarInstantaneasBalance(TContexto& ctx);

// FDMercancias, FDActivos, FDBancos, FDPasivos, FDCuentasXPagarXCobrar and the variable FechaRep,
// each read from the latest history row of the chosen day (merchandise) or up to its end.
void DatosBalanceGeneral(TContexto& ctx, const QDate& fecha, platform::report::ReportData& datos);
