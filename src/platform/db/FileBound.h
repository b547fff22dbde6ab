#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform::db {

// Runs a statement bound by `names` (each written in `sql` as ":name") with `values` on a SQLite
// session through the driver's own handle, the statement kept prepared on the session. Qt's
// driver binds each value by looking its name up, copies the values into lists of its own and
// keeps each row it reads in a cache: on a sale's many small statements that is a large share of
// the sale's time. Values reach the columns, and come back, as Qt's driver stores and reads them.
// Each function gives nullopt where it does not apply (PostgreSQL, a handle of another SQLite, a
// write that gives rows or a read that gives none, a placeholder not among `names`, a text of
// several statements, a value of a kind it does not bind): the caller runs the statement through
// Qt then. Each throws DbError with the failure's kind.

// The rows a write changed.
std::optional<int> execCountOnFile(Connection& cnn, const QString& sql, const QStringList& names,
                                   const QVariantList& values);
// The same with the values by name.
std::optional<int> execCountOnFile(Connection& cnn, const QString& sql, const QVariantMap& params);
// Up to `limit` rows of a read (every row when negative), each as its values in column order.
std::optional<QList<QVariantList>> rowValuesOnFile(Connection& cnn, const QString& sql,
                                                   const QVariantMap& params, qsizetype limit = -1);
// Every row of a read handed to `row` as it is stepped; false where it does not apply.
bool forEachRowOnFile(Connection& cnn, const QString& sql, const QVariantMap& params,
                      const std::function<void(const QVariantList&)>& row);

} // namespace platform::db
