#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Money paid into a bank account: the deposit row, the account's new balance and the snapshot of
// every account's balance, on the caller's transaction. `recibo` is the credit payment receipt
// that made it (null for a sale), so undoing the receipt finds its deposit.
void DepositarEnBanco(platform::db::Connection& cnn, int cuenta, double cantidad, const QString& concepto,
                      const QDateTime& fecha, const QVariant& recibo = {});

// Takes back the deposits of a credit payment receipt: lowers each account by what was paid in,
// removes the rows and snapshots the balances. How many deposits there were.
int RevertirDepositosRecibo(platform::db::Connection& cnn, int recibo, const QDateTime& fecha);
