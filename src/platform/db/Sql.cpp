#include "platform/db/Sql.h"

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/db/FileBound.h"
#include "platform/db/ServerBound.h"
#include "platform/db/ServerWait.h"
#include "platform/db/SessionLost.h"
#include "platform/db/SqlBound.h"
#include "platform/db/StatementCache.h"

#include <QSqlError>

namespace platform::db {

namespace {
bool sqlite(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE");
}

// Qt labels a failed statement on a closed session a connection error; one whose connection broke
// under it (cut for want of an answer, or reset) carries no code of the server's.
Falla fallaDeQtPostgres(const QSqlError& e, const QSqlDatabase& db) {
    if (e.type() == QSqlError::ConnectionError || !db.isOpen() || serverSessionBroken(db))
        return Falla::Perdida;
    return fallaPostgres(e.nativeErrorCode());
}

Falla fallaDe(const QSqlError& e, const QSqlDatabase& db) {
    if (!sqlite(db))
        return fallaDeQtPostgres(e, db);
    if (!db.isOpen())
        return Falla::Perdida;
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    return ok ? fallaSqlite(codigo) : Falla::Otra;
}

DbError errorOf(const QSqlError& e, const QSqlDatabase& db, const QString& sql) {
    return engineError(e.text(), sql, fallaDe(e, db));
}

} // namespace

// A NUL cuts a text short on its way to the server; it never means anything in a shop's data.
QVariant withoutNul(const QVariant& v) {
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    return s.contains(QChar(0)) ? QVariant(QString(s).remove(QChar(0))) : v;
}

namespace {

QSqlDatabase openDatabase(Connection& cnn) {
    QSqlDatabase db = cnn.database();
    if (!db.isOpen())
        throw DbError(textoSinConexion(cnn.dialect()), Falla::Perdida);
    return db;
}

QStringView firstWord(const QString& sql) {
    const QStringView s = QStringView(sql).trimmed();
    qsizetype n = 0;
    while (n < s.size() && s[n].isLetter())
        ++n;
    return s.left(n);
}

// Statements worth keeping prepared. The server cannot prepare DDL or transaction control, and
// those run seldom.
bool reusable(const QString& sql) {
    const QStringView w = firstWord(sql);
    for (const char* k : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A changed table may change what a prepared statement returns (PostgreSQL then refuses it).
bool changesSchema(const QString& sql) {
    const QStringView w = firstWord(sql);
    for (const char* k : {"CREATE", "ALTER", "DROP"})
        if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Runs the session's prepared statement for `sql`, preparing it the first time under the names
// `find` did not match; `bind` gives it this run's values.
template <typename Find, typename Names, typename Bind>
QSqlQuery& runPrepared(Connection& cnn, const QString& sql, Find find, Names names, Bind bind) {
    QSqlDatabase db = openDatabase(cnn);
    StatementCache& cache = cnn.statements();
    StatementCache::Entry* e = find(cache);
    if (!e) {
        QSqlQuery fresh(db);
        fresh.setForwardOnly(true);
        if (!fresh.prepare(sql))
            throw errorOf(fresh.lastError(), db, sql);
        e = &cache.insert(sql, names(), std::move(fresh));
    }
    bind(*e);
    if (!e->query.exec()) {
        const DbError err = errorOf(e->query.lastError(), db, sql);
        cache.remove(sql);
        throw err;
    }
    return e->query;
}

// A value as bound to a kept statement. Qt's SQLite driver formats a moment anew for every value;
// the same text made once per moment stores the same.
QVariant boundValue(Connection& cnn, const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime && cnn.engine() == Engine::SQLite) {
        const QDateTime* moment = static_cast<const QDateTime*>(v.constData());
        if (moment->isValid())
            return cnn.statements().momentText(*moment);
    }
    return withoutNul(v);
}

QSqlQuery& runPrepared(Connection& cnn, const QString& sql, const Params& params) {
    return runPrepared(
        cnn, sql, [&](StatementCache& c) { return c.find(sql, params); }, [&] { return params.keys(); },
        [&](StatementCache::Entry& e) {
            size_t k = 0;
            for (auto it = params.cbegin(); it != params.cend(); ++it, ++k)
                e.query.bindValue(e.placeholders[k], boundValue(cnn, it.value()));
        });
}

QSqlQuery& runPrepared(Connection& cnn, const QString& sql, const QStringList& names,
                       const QVariantList& values) {
    return runPrepared(
        cnn, sql, [&](StatementCache& c) { return c.find(sql, names); }, [&] { return names; },
        [&](StatementCache::Entry& e) {
            for (qsizetype k = 0; k < values.size(); ++k)
                e.query.bindValue(e.placeholders[static_cast<size_t>(k)], boundValue(cnn, values[k]));
        });
}

QSqlQuery execOnce(Connection& cnn, const QString& sql, const Params& params);

// A session lost outside any transaction (a restarted server) is opened again at once, so the
// windows and documents of this workstation do not fail on it until the program restarts. A read
// is run again on the new session; a write is not, since its answer may be what was lost, and its
// caller (a document's retry) decides. A session that could not be opened again is tried again by
// the next statement; a connection closed on purpose is left closed.
template <typename Run> auto reconnecting(Connection& cnn, const QString& sql, Run bare) {
    // Each try, its rows read, waits on the server no longer than the session's limit.
    const auto run = [&] {
        const ServerWait wait(cnn.database(), cnn.answerWaitMs());
        return bare();
    };
    const bool wasOpen = cnn.isOpen();
    const bool open = cnn.transactionDepth() == 0 && (wasOpen || sessionLost(cnn));
    try {
        return run();
    } catch (const DbError& e) {
        if (!e.connectionLost())
            throw;
        // The driver may have closed it: it is still a lost session, not one closed on purpose.
        if (wasOpen && !cnn.isOpen())
            setSessionLost(cnn, true);
        if (!open)
            throw;
        logWarning(QStringLiteral("Sql"),
                   QStringLiteral("reconexión de %1: %2").arg(cnn.role(), e.message()));
        try {
            cnn.reopen();
        } catch (const DbError& r) {
            // The driver's words name the connection and the server's state: the log keeps them,
            // the user reads what to do.
            logWarning(QStringLiteral("Sql"), r.message());
            throw DbError(textoSinConexion(cnn.dialect()), Falla::Perdida);
        }
        if (firstWord(sql).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
            throw;
    }
    return run();
}

// Runs `sql` and hands the query to `read`; a prepared query is finished afterwards, so it keeps
// no read open on the session. `run` runs it prepared.
template <typename Run, typename Read>
auto withPrepared(Connection& cnn, const QString& sql, const Params& params, Run run, Read read) {
    return reconnecting(cnn, sql, [&] {
        if (!reusable(sql)) {
            QSqlQuery q = execOnce(cnn, sql, params);
            return read(q);
        }
        QSqlQuery& q = run();
        struct Finish {
            QSqlQuery& q;
            ~Finish() { q.finish(); }
        } finish{q};
        return read(q);
    });
}

template <typename Read>
auto withQuery(Connection& cnn, const QString& sql, const Params& params, Read read) {
    return withPrepared(
        cnn, sql, params, [&]() -> QSqlQuery& { return runPrepared(cnn, sql, params); }, read);
}

} // namespace

QSqlQuery exec(Connection& cnn, const QString& sql, const Params& params) {
    return reconnecting(cnn, sql, [&] { return execOnce(cnn, sql, params); });
}

namespace {
QSqlQuery execOnce(Connection& cnn, const QString& sql, const Params& params) {
    // The caller keeps this query as long as it likes, so it is never one of the cached ones.
    QSqlDatabase db = openDatabase(cnn);
    if (changesSchema(sql))
        cnn.statements().clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Without parameters run it directly: the server cannot prepare DDL or transaction control.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw errorOf(q.lastError(), db, sql);
        return q;
    }
    if (!q.prepare(sql))
        throw errorOf(q.lastError(), db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(u':' + it.key(), withoutNul(it.value()));
    if (!q.exec())
        throw errorOf(q.lastError(), db, sql);
    return q;
}
} // namespace

std::optional<QSqlRecord> first(Connection& cnn, const QString& sql, const Params& params) {
    return withQuery(cnn, sql, params, [](QSqlQuery& q) -> std::optional<QSqlRecord> {
        if (!q.next())
            return std::nullopt;
        return q.record();
    });
}

QList<QSqlRecord> rows(Connection& cnn, const QString& sql, const Params& params) {
    return withQuery(cnn, sql, params, [](QSqlQuery& q) { return records(q); });
}

QList<QSqlRecord> records(QSqlQuery& q) {
    QList<QSqlRecord> out;
    if (!q.next())
        return out;
    const QSqlRecord primera = q.record();
    const int columnas = static_cast<int>(primera.count());
    out << primera;
    while (q.next()) {
        QSqlRecord r = primera;
        for (int i = 0; i < columnas; ++i)
            r.setValue(i, q.value(i));
        out << r;
    }
    return out;
}

namespace {
QVariantList valuesOf(const QSqlQuery& q, int columns) {
    QVariantList v;
    v.reserve(columns);
    for (int i = 0; i < columns; ++i)
        v << q.value(i);
    return v;
}

// Whether `sql` may run on the session's own SQLite statements (FileBound.h).
bool kept(const Connection& cnn, const QString& sql) {
    return cnn.engine() == Engine::SQLite && reusable(sql);
}

std::optional<QList<QVariantList>> rowsOnFile(Connection& cnn, const QString& sql, const Params& params,
                                              qsizetype limit) {
    if (!kept(cnn, sql))
        return std::nullopt;
    return reconnecting(cnn, sql, [&] { return rowValuesOnFile(cnn, sql, params, limit); });
}
} // namespace

std::optional<QVariantList> firstValues(Connection& cnn, const QString& sql, const Params& params) {
    if (std::optional<QList<QVariantList>> r = rowsOnFile(cnn, sql, params, 1))
        return r->isEmpty() ? std::nullopt : std::optional<QVariantList>(r->takeFirst());
    return withQuery(cnn, sql, params, [](QSqlQuery& q) -> std::optional<QVariantList> {
        if (!q.next())
            return std::nullopt;
        return valuesOf(q, q.record().count());
    });
}

QList<QVariantList> rowValues(Connection& cnn, const QString& sql, const Params& params) {
    if (std::optional<QList<QVariantList>> r = rowsOnFile(cnn, sql, params, -1))
        return std::move(*r);
    return withQuery(cnn, sql, params, [](QSqlQuery& q) {
        QList<QVariantList> out;
        int columns = -1;
        while (q.next()) {
            ServerWait::answered();
            if (columns < 0)
                columns = q.record().count();
            out << valuesOf(q, columns);
        }
        return out;
    });
}

void forEachRow(Connection& cnn, const QString& sql, const Params& params, const std::function<void()>& start,
                const std::function<void(const QVariantList&)>& row) {
    if (kept(cnn, sql) && reconnecting(cnn, sql, [&] {
            start();
            return forEachRowOnFile(cnn, sql, params, row);
        }))
        return;
    withQuery(cnn, sql, params, [&](QSqlQuery& q) {
        start();
        QVariantList values;
        while (q.next()) {
            ServerWait::answered();
            if (values.isEmpty())
                values.resize(q.record().count());
            for (qsizetype c = 0; c < values.size(); ++c)
                values[c] = q.value(static_cast<int>(c));
            row(values);
        }
    });
}

QVariant scalar(Connection& cnn, const QString& sql, const Params& params) {
    if (std::optional<QList<QVariantList>> r = rowsOnFile(cnn, sql, params, 1))
        return r->isEmpty() ? QVariant() : r->first().value(0);
    return withQuery(cnn, sql, params, [](QSqlQuery& q) { return q.next() ? q.value(0) : QVariant(); });
}

int execCount(Connection& cnn, const QString& sql, const Params& params) {
    if (kept(cnn, sql))
        if (const std::optional<int> n =
                reconnecting(cnn, sql, [&] { return execCountOnFile(cnn, sql, params); }))
            return *n;
    return withQuery(cnn, sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); });
}

int execCountBound(Connection& cnn, const QString& sql, const QStringList& names,
                   const QVariantList& values) {
    Q_ASSERT(names.size() == values.size());
    if (!reusable(sql)) {
        Params params;
        for (qsizetype k = 0; k < names.size(); ++k)
            params.insert(names[k], values[k]);
        return execCount(cnn, sql, params);
    }
    if (cnn.engine() == Engine::PostgreSQL)
        if (const std::optional<int> n =
                reconnecting(cnn, sql, [&] { return execCountOnServer(cnn, sql, names, values); }))
            return *n;
    if (kept(cnn, sql))
        if (const std::optional<int> n =
                reconnecting(cnn, sql, [&] { return execCountOnFile(cnn, sql, names, values); }))
            return *n;
    return withPrepared(
        cnn, sql, {}, [&]() -> QSqlQuery& { return runPrepared(cnn, sql, names, values); },
        [](QSqlQuery& q) { return q.numRowsAffected(); });
}

qint64 insertReturningId(Connection& cnn, const QString& sql, const Params& params) {
    return withQuery(cnn, sql, params, [&sql](QSqlQuery& q) {
        if (!q.next())
            throw DbError(QStringLiteral("La inserción no devolvió el Id [") + sql + ']');
        return q.value(0).toLongLong();
    });
}

void execScript(Connection& cnn, const QString& script) {
    const QStringList parts = script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString stmt = part.trimmed();
        if (!stmt.isEmpty())
            exec(cnn, stmt);
    }
}

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

QString text(const QVariant& v) {
    return isNull(v) ? QString() : v.toString();
}

qint64 nextCounter(Connection& cnn, const QString& table, const QString& valueColumn,
                   const QString& keyColumn, const QVariant& key) {
    QString sql = "UPDATE " + table + " SET " + valueColumn + " = COALESCE(" + valueColumn + ", 0) + 1";
    Params params;
    if (!keyColumn.isEmpty()) {
        sql += " WHERE " + keyColumn + " = :key";
        params.insert(QStringLiteral("key"), key);
    }
    sql += " RETURNING " + valueColumn;
    const QVariant taken = scalar(cnn, sql, params);
    if (!taken.isValid())
        throw DbError(
            QStringLiteral("No existe el consecutivo %1.%2 %3").arg(table, valueColumn, key.toString()));
    return taken.toLongLong() - 1;
}

bool storedValueOnly(const QVariant& leido) {
    if (leido.typeId() != QMetaType::QString)
        return false;
    const QString t = leido.toString();
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t.at(k);
        if (c == QChar::ReplacementCharacter)
            return true;
        if (c.isHighSurrogate() && k + 1 < t.size() && t.at(k + 1).isLowSurrogate())
            ++k;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

QString storedValue(const QString& expr, const QString& from, const QString& key, const QVariant& fila,
                    const QVariant& leido, Params& p, const QString& nombre) {
    // A text without U+FFFD or a lone surrogate is bound as it is, the same bytes: the server plans
    // the page for its value, as it always did.
    if (!storedValueOnly(leido)) {
        p.insert(nombre, leido);
        return ':' + nombre;
    }
    p.insert(nombre + QStringLiteral("fila"), fila);
    p.insert(nombre + QStringLiteral("previo"), leido);
    return storedValueExpr(expr, from, key, nombre);
}

QString storedValueExpr(const QString& expr, const QString& from, const QString& key, const QString& nombre) {
    return "COALESCE((SELECT " + expr + " FROM " + from + " WHERE " + key + " = :" + nombre +
           "fila), :" + nombre + "previo)";
}

QString likePattern(const QString& text, bool contains) {
    QString p;
    p.reserve(text.size() + 4);
    for (const QChar c : withWholeCharacters(text)) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return contains ? QLatin1Char('%') + p + QLatin1Char('%') : p;
}

} // namespace platform::db
