#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace platform::db {

// Runs a write bound by `names` (each written once in `sql` as ":name") with `values` on a
// PostgreSQL session through the driver's own libpq connection, the values sent beside a
// statement prepared once per session. Qt's driver writes each value into an EXECUTE statement as
// a literal, which the server parses and evaluates as an expression on every run: for a block of
// hundreds of rows, most of the server's time. The values reach the columns as Qt's driver would
// store them. What the driver left unread of its last statement is discarded first, as the driver
// does before its own next statement. Gives the rows affected, or nullopt where it does not apply
// (SQLite, a value of a kind it does not send, a placeholder not in `names`): the caller runs the
// statement through Qt then. Throws DbError with the failure's kind.
std::optional<int> execCountOnServer(Connection& cnn, const QString& sql, const QStringList& names,
                                     const QVariantList& values);

// Opens a transaction on a PostgreSQL session that is in none and runs the write `sql` as its
// first statement, both sent together in one round trip (libpq's pipeline). Gives the rows it
// changed; when it fails, the transaction it opened is rolled back and the failure thrown as
// execCountOnServer's. nullopt where that does not apply, as execCountOnServer's: then nothing was
// sent, and the caller opens the transaction itself.
std::optional<int> beginWithOnServer(Connection& cnn, const QString& sql, const QStringList& names,
                                     const QVariantList& values);

} // namespace platform::db
