#include "platform/db/FileBound.h"

#include "platform/db/SqlBound.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/db/StatementCache.h"

#include <QDateTime>
#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>

namespace platform::db {

namespace {

sqlite3* fileHandle(const Connection& cnn) {
    const QSqlDatabase db = cnn.database();
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// The failure SQLite reports on `handle`, with the words Qt's driver adds to a failed run.
[[noreturn]] void fail(sqlite3* handle, int code, const QString& sql) {
    const auto* message = static_cast<const char16_t*>(sqlite3_errmsg16(handle));
    throw engineError(QString::fromUtf16(message) + QStringLiteral(" Unable to fetch row"), sql,
                      fallaSqlite(code));
}

// A text bound for the run only: the value lives until the statement is reset.
int bindText(sqlite3_stmt* s, int place, const QString& text, bool copy) {
    return sqlite3_bind_text16(s, place, text.utf16(), int(text.size() * sizeof(QChar)),
                               copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
}

// A moment or an hour as `text` gives it, NULL when null; one invalid otherwise is left to the
// driver.
template <typename T, typename Text> bool bindWhenValid(sqlite3_stmt* s, int place, const T& t, Text text) {
    if (!t.isValid())
        return t.isNull() && sqlite3_bind_null(s, place) == SQLITE_OK;
    return bindText(s, place, text(), true) == SQLITE_OK;
}

// Binds `v` as Qt's SQLite driver would: NULL for a null value, a null text, bytes or moment;
// numbers as numbers; a moment and a time as their ISO texts with milliseconds; any other
// kind as its text. False for a date or time that is invalid without being null, and for an
// identifier: the driver's own rules decide those.
bool bind(Connection& cnn, sqlite3_stmt* s, int place, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(s, place) == SQLITE_OK;
    int rc = SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        if (text.isNull())
            rc = sqlite3_bind_null(s, place);
        else if (text.contains(QChar(0)))
            rc = bindText(s, place, withoutNul(v).toString(), true);
        else
            rc = bindText(s, place, text, false);
        break;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        rc = sqlite3_bind_int(s, place, v.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(s, place, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(s, place, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
        rc = bytes.isNull()
                 ? sqlite3_bind_null(s, place)
                 : sqlite3_bind_blob(s, place, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime& moment = *static_cast<const QDateTime*>(v.constData());
        return bindWhenValid(s, place, moment, [&] { return cnn.statements().momentText(moment); });
    }
    case QMetaType::QDate:
        // A null date is also invalid: both decided by the driver.
        if (!static_cast<const QDate*>(v.constData())->isValid())
            return false;
        rc = bindText(s, place, v.toString(), true);
        break;
    case QMetaType::QTime: {
        const QTime& time = *static_cast<const QTime*>(v.constData());
        return bindWhenValid(s, place, time, [&] { return time.toString(u"hh:mm:ss.zzz"); });
    }
    case QMetaType::QUuid:
        return false;
    default:
        rc = bindText(s, place, v.toString(), true);
        break;
    }
    return rc == SQLITE_OK;
}

// The values of one run: by position beside their names, or by name.
struct ByPlace {
    const QStringList& names;
    const QVariantList& values;
};

bool sameNames(const QStringList& kept, const ByPlace& v) {
    return kept == v.names;
}
bool sameNames(const QStringList& kept, const QVariantMap& v) {
    return kept.size() == v.size() && std::equal(v.keyBegin(), v.keyEnd(), kept.cbegin());
}
QStringList namesOf(const ByPlace& v) {
    return v.names;
}
QStringList namesOf(const QVariantMap& v) {
    return v.keys();
}

bool bindAll(Connection& cnn, sqlite3_stmt* s, const std::vector<int>& places, const ByPlace& v) {
    for (qsizetype k = 0; k < v.values.size(); ++k)
        if (!bind(cnn, s, places[static_cast<size_t>(k)], v.values[k]))
            return false;
    return true;
}
bool bindAll(Connection& cnn, sqlite3_stmt* s, const std::vector<int>& places, const QVariantMap& v) {
    size_t k = 0;
    for (auto it = v.cbegin(); it != v.cend(); ++it, ++k)
        if (!bind(cnn, s, places[k], it.value()))
            return false;
    return true;
}

// The session's statement for `sql` bound by the names of `v`, prepared the first time; without
// one where the driver runs it.
template <typename Values>
const StatementCache::FileStatement& statementFor(Connection& cnn, const QString& sql, const Values& v) {
    StatementCache& cache = cnn.statements();
    if (StatementCache::FileStatement* f = cache.findFile(sql); f && sameNames(f->names, v))
        return *f;
    sqlite3* handle = fileHandle(cnn);
    StatementCache::FileStatement entry;
    entry.names = namesOf(v);
    if (handle) {
        sqlite3_stmt* raw = nullptr;
        const void* tail = nullptr;
        // A statement SQLite will not prepare is left to the driver, which reports it as it does;
        // so is a text of several, which the driver refuses.
        if (sqlite3_prepare16_v3(handle, sql.utf16(), int(sql.size() * sizeof(QChar)),
                                 SQLITE_PREPARE_PERSISTENT, &raw, &tail) == SQLITE_OK &&
            raw) {
            entry.stmt.reset(raw);
            entry.rows = sqlite3_column_count(raw) > 0;
            const auto* end = static_cast<const QChar*>(tail);
            const QStringView rest(end, sql.constData() + sql.size() - end);
            bool usable =
                rest.trimmed().isEmpty() && sqlite3_bind_parameter_count(raw) == int(entry.names.size());
            for (const QString& name : entry.names) {
                const int place = sqlite3_bind_parameter_index(raw, (u':' + name).toUtf8().constData());
                usable = usable && place > 0;
                entry.places.push_back(place);
            }
            if (!usable) {
                entry.stmt.reset();
                entry.places.clear();
            }
        }
    }
    return cache.insertFile(sql, std::move(entry));
}

bool applies(const Connection& cnn) {
    return cnn.engine() == Engine::SQLite && cnn.isOpen() && driverHandleUsable();
}

// Binds `v` to the session's statement for `sql` and hands it to `use`, when the statement gives
// rows as `rows` says; the statement is left reset, with nothing bound.
template <typename Values, typename Use>
auto onFile(Connection& cnn, const QString& sql, const Values& v, bool rows, Use use)
    -> std::optional<decltype(use(static_cast<sqlite3_stmt*>(nullptr)))> {
    if (!applies(cnn))
        return std::nullopt;
    const StatementCache::FileStatement& f = statementFor(cnn, sql, v);
    sqlite3_stmt* s = f.stmt.get();
    if (!s || f.rows != rows)
        return std::nullopt;
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{s};
    if (!bindAll(cnn, s, f.places, v))
        return std::nullopt;
    return use(s);
}

int changes(sqlite3_stmt* s, const QString& sql) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        fail(sqlite3_db_handle(s), rc, sql);
    return sqlite3_changes(sqlite3_db_handle(s));
}

// A column of the current row as Qt's driver gives it: whole numbers as 64 bits, other numbers as
// doubles, NULL as a null text.
QVariant valueOf(sqlite3_stmt* s, int c) {
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, c));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c)));
    default:
        return QVariant(QString(static_cast<const QChar*>(sqlite3_column_text16(s, c)),
                                sqlite3_column_bytes16(s, c) / qsizetype(sizeof(QChar))));
    }
}

// Up to `limit` rows (all when negative).
QList<QVariantList> valuesOf(sqlite3_stmt* s, const QString& sql, qsizetype limit) {
    QList<QVariantList> out;
    const int columns = sqlite3_column_count(s);
    int rc = SQLITE_DONE;
    while ((limit < 0 || out.size() < limit) && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << valueOf(s, c);
        out << std::move(row);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(sqlite3_db_handle(s), rc, sql);
    return out;
}

// Every row to `row`, its values in one list filled again for each.
bool eachRow(sqlite3_stmt* s, const QString& sql, const std::function<void(const QVariantList&)>& row) {
    const int columns = sqlite3_column_count(s);
    QVariantList values(columns);
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            values[c] = valueOf(s, c);
        row(values);
    }
    if (rc != SQLITE_DONE)
        fail(sqlite3_db_handle(s), rc, sql);
    return true;
}

} // namespace

std::optional<int> execCountOnFile(Connection& cnn, const QString& sql, const QStringList& names,
                                   const QVariantList& values) {
    if (names.size() != values.size())
        return std::nullopt;
    return onFile(cnn, sql, ByPlace{names, values}, false, [&](sqlite3_stmt* s) { return changes(s, sql); });
}

std::optional<int> execCountOnFile(Connection& cnn, const QString& sql, const QVariantMap& params) {
    return onFile(cnn, sql, params, false, [&](sqlite3_stmt* s) { return changes(s, sql); });
}

std::optional<QList<QVariantList>> rowValuesOnFile(Connection& cnn, const QString& sql,
                                                   const QVariantMap& params, qsizetype limit) {
    return onFile(cnn, sql, params, true, [&](sqlite3_stmt* s) { return valuesOf(s, sql, limit); });
}

bool forEachRowOnFile(Connection& cnn, const QString& sql, const QVariantMap& params,
                      const std::function<void(const QVariantList&)>& row) {
    return onFile(cnn, sql, params, true, [&](sqlite3_stmt* s) { return eachRow(s, sql, row); }).has_value();
}

} // namespace platform::db
