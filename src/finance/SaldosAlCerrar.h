#pragma once

#include <QDateTime>

class TContexto;

namespace platform::db {
class Connection;
}

// The day-by-day history of what the shop owes (payables) and is owed (customer credit): one row
// of Tbl_Hist_CuentasXPagarXCobrar stamped `fecha` with both totals (0 when there is none).
void GuardarSaldos(platform::db::Connection& cnn, const QDateTime& fecha);

// The snapshot the program takes as it closes, registered with the main window's closing tasks:
// nothing when the main database is not open (a start that failed).
void GuardarSaldosAlCerrar(TContexto& ctx);
