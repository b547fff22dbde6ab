#pragma once

#include <QSqlDatabase>
#include <QString>

namespace platform::db {

// Whether `text` matches the LIKE `pattern` (% any run, _ one character, `escape` makes the next
// character literal), comparing letters without regard to case in every alphabet (É = é, Ñ = ñ).
bool likeMatches(const QString& pattern, const QString& text, QChar escape = QChar());

// Replaces SQLite's LIKE on an open connection with likeMatches, so LIKE ignores the case of
// accented letters as PostgreSQL's ILIKE does, not only of A to Z; and adds fold_accents(text),
// Dialect::foldAccents on SQLite.
void installSqliteLike(QSqlDatabase& db);

} // namespace platform::db
