#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace platform::db {

// A text value as every statement binds it: without its NUL characters, which would cut it short
// on its way to the server, and with each half of a pair standing alone as U+FFFD, which SQLite
// would otherwise join with the character after it; any other value as it is.
QVariant boundText(const QVariant& v);
// Whether boundText changes the text `s`.
bool textMended(const QString& s);

// execCount with the values beside their names, in one order: for statements built in code with
// many placeholders, which a map would sort and look up name by name.
int execCountBound(Connection& cnn, const QString& sql, const QStringList& names, const QVariantList& values);

// execRows (MultiRow.h) with each row given as its values in the order `row` names its
// placeholders: a document's many rows build no map of names each.
int execRowValues(Connection& cnn, const QString& head, const QString& row, const QString& tail,
                  const std::vector<QVariantList>& rows);
// updateRows (MultiRow.h) likewise.
int updateRowValues(Connection& cnn, const QString& head, const QString& row, const QString& tail,
                    const std::vector<QVariantList>& rows);

} // namespace platform::db
