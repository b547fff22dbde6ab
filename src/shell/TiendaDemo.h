#pragma once

#include "platform/db/Connection.h"

// The sample shop of a demo installation, so a new user can sell at once: a supplier, a few
// families, about twenty products with barcodes, prices and stock (one weighed, one with IEPS,
// one composite with its components), a customer with credit and one with tax data, the finance
// categories a withdrawal or an expense is booked under, a bank account, and invoicing switched on
// for a test issuer whose certificate and key are written to `carpetaCertificado` (the invoice
// preview works; stamping still needs a provider account). The catalogue counters move past them.
// On the workstation's configuration `cfg` every document goes to the preview, as a demo machine
// has no ticket printer. A main database that already has products is left alone. All of it in
// one transaction per database. Throws platform::db::DbError or std::runtime_error.
void CrearTiendaDemo(platform::db::Connection& cnn, platform::db::Connection& cfg,
                     const QString& carpetaCertificado);
