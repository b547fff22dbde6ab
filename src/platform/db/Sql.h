#pragma once

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform::db {

// Named parameters, written without the colon: {{"id", 5}}.
using Params = QVariantMap;

// Runs one statement with bound parameters; throws DbError on failure. The returned query is
// positioned before the first row and prepared for this call alone. The functions below keep
// their statements prepared on the connection and run them again with new values: prefer them
// (execCount for a write) on paths that run often.
QSqlQuery exec(Connection& cnn, const QString& sql, const Params& params = {});
// First row, if any.
std::optional<QSqlRecord> first(Connection& cnn, const QString& sql, const Params& params = {});
// Every row, read at once (the statement stays prepared for the next call, unlike exec's).
QList<QSqlRecord> rows(Connection& cnn, const QString& sql, const Params& params = {});
// The rows `q` has left, as records. The drivers describe every column again for each record they
// are asked for (a name, a type, a table per column): the description is taken once, and each row
// only sets its values in a copy of it.
QList<QSqlRecord> records(QSqlQuery& q);
// The same, each row as its values in the statement's column order: for callers that read
// columns by position, without building a record (names and all) per row.
std::optional<QVariantList> firstValues(Connection& cnn, const QString& sql, const Params& params = {});
QList<QVariantList> rowValues(Connection& cnn, const QString& sql, const Params& params = {});
// The same rows handed to `row` one by one as they are read, none kept: for reads of thousands
// of rows, which rowValues would hold all at once. The read is open while `row` runs, so `row`
// runs no statement on `cnn`. `start` runs before the first row, and again when a lost session
// makes the read start over on a new one: it forgets what earlier rows gave.
void forEachRow(Connection& cnn, const QString& sql, const Params& params, const std::function<void()>& start,
                const std::function<void(const QVariantList&)>& row);
// First column of the first row; an invalid QVariant when there is no row.
QVariant scalar(Connection& cnn, const QString& sql, const Params& params = {});
// Rows changed by an INSERT, UPDATE or DELETE.
int execCount(Connection& cnn, const QString& sql, const Params& params = {});
// Runs an INSERT … RETURNING <id column> and gives the new id.
qint64 insertReturningId(Connection& cnn, const QString& sql, const Params& params = {});
// Runs a script of statements separated by ";\n" (schema and fixtures only).
void execScript(Connection& cnn, const QString& script);

// A typed text made a LIKE pattern that matches it literally: % _ and \ are escaped with \, so
// the statement must say ESCAPE '\'. `contains` wraps it in % for a search anywhere in the value.
// A half of a pair standing alone is sent as U+FFFD, as the UTF-8 sent to a server carries it.
QString likePattern(const QString& text, bool contains);

// A page that starts after a row compares with that row's value as stored, not as it was read:
// SQLite gives a text holding invalid UTF-8 back with U+FFFD in its place, which sorts elsewhere.
// The expression reads `expr` from the row of `from` whose `key` is `fila`, or `leido` when that
// row is gone; both values go into `p` under names starting with `nombre`. Fixed texts only in
// `expr`, `from` and `key`; the subquery's aliases shadow the outer statement's. A text that reads
// back as it is stored is bound under `nombre` itself (see storedValueOnly).
// Whether a value read back may differ from the bytes stored: a text holding U+FFFD or a lone
// surrogate.
bool storedValueOnly(const QVariant& leido);
// storedValue's subquery, its values bound as :<nombre>fila and :<nombre>previo.
QString storedValueExpr(const QString& expr, const QString& from, const QString& key, const QString& nombre);
QString storedValue(const QString& expr, const QString& from, const QString& key, const QVariant& fila,
                    const QVariant& leido, Params& p, const QString& nombre);

// Whether the value is NULL or missing.
bool isNull(const QVariant& v);
// Text of a value, "" for NULL (as the old field access did).
QString text(const QVariant& v);

// Takes the next number of a counter: the row's value is the number taken and the row keeps
// value + 1. One UPDATE … RETURNING, so two workstations never draw the same number; call it
// inside the document's transaction so a rolled-back document gives its number back.
// `table`, `valueColumn` and `keyColumn` are identifiers fixed in code, never user text.
qint64 nextCounter(Connection& cnn, const QString& table, const QString& valueColumn,
                   const QString& keyColumn = {}, const QVariant& key = {});

} // namespace platform::db
