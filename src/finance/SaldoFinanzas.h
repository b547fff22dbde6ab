#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

// Moves the balance of a bank account or a liability by `cantidad`, on the caller's transaction.
// The balance is read (held against other sessions until the transaction ends), the new one worked
// out and rounded to the centavo, and written only when it stays within ±MonedaMaxima; otherwise
// std::runtime_error says which balance would pass it, and nothing is written. `tabla` and
// `nombre` (the SQL expression that names the row to the user) are fixed in code; `que` opens the
// message ("El saldo de la cuenta"). A row that is gone is left alone, as the update would.
void MoverSaldoFinanzas(platform::db::Connection& cnn, const QString& tabla, const QString& nombre,
                        const QString& que, const QVariant& id, double cantidad);
