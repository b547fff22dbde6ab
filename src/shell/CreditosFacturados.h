#pragma once

namespace platform::db {
class Connection;
}

// Fixes what each invoiced credit owed as its invoice took it (Tbl_App_Credito.CantidadFacturada)
// where it was never kept, as on rows stored before it was, or brought by a restore: worked out
// from the invoice's own stored amounts. A credit its invoice took alone, nothing paid before,
// owed the invoice's total; any other, its amount with what goods given back took off it since
// the invoice. A note whose invoice was cancelled, and none issued since, owes in that invoice's
// terms. A credit its invoice left at the charge, withholdings on, drops to the invoice's total
// as the invoice's store lowers it. Credits of notes never invoiced stay without it.
void CompletaCantidadFacturada(platform::db::Connection& cnn);
// Whether some invoiced credit still lacks it (CompletaCantidadFacturada has work).
bool FaltaCantidadFacturada(platform::db::Connection& cnn);
