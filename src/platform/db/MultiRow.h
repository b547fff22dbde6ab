#pragma once

#include "platform/db/Sql.h"

#include <vector>

namespace platform::db {

// Runs one statement for many rows: `head`, then `row` once per element of `rows` joined by ", ",
// then `tail`. Each copy of `row` binds its placeholders (":name", each named once) from its own
// Params, so every value stays bound. The rows go in blocks of a power of two, largest first and
// under the engines' limits on parameters, and the last 16 or fewer in one block of their own
// size, so a few statement texts stay prepared whatever the count: a document of n rows costs
// about log2(n) round trips instead of n, and one of a few rows a single one.
// Gives the rows affected; throws DbError as execCount does.
//   execRows(cnn, "INSERT INTO T (A, B) VALUES", "(:a, :b)", "", filas);
int execRows(Connection& cnn, const QString& head, const QString& row, const QString& tail,
             const std::vector<Params>& rows);

// The same for an UPDATE … FROM (VALUES …) keyed on the rows' ids, which must be distinct: the
// last block is padded with copies of its last row, which change nothing more, so up to 1024
// rows take one statement. Gives the rows changed.
//   updateRows(cnn, "UPDATE T SET A = v.column2 FROM (VALUES", "(CAST(:id AS INTEGER), CAST(:a AS "
//              "DOUBLE PRECISION))", ") AS v WHERE T.Id = v.column1", filas);
int updateRows(Connection& cnn, const QString& head, const QString& row, const QString& tail,
               const std::vector<Params>& rows);

// A bound list "(:id0, :id1, …)" of the values for an IN condition, its values added to `params`
// under `prefix`0, `prefix`1, …; padded to a power of two with the last value, so a few statement
// texts serve every length. `values` must not be empty.
QString inList(const QVariantList& values, Params& params, const QString& prefix = QStringLiteral("id"));

} // namespace platform::db
