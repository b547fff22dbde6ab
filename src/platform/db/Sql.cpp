#include "platform/db/Sql.h"

#include <QSqlError>

namespace platform::db {

namespace {
bool looksLost(const QSqlError& e, const QSqlDatabase& db) {
    return e.type() == QSqlError::ConnectionError || !db.isOpen();
}
} // namespace

QSqlQuery exec(Connection& cnn, const QString& sql, const Params& params) {
    QSqlDatabase db = cnn.database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("La conexión %1 no está abierta").arg(cnn.role()), true);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Without parameters run it directly: the server cannot prepare DDL or transaction control.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + ']', looksLost(q.lastError(), db));
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + ']', looksLost(q.lastError(), db));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(u':' + it.key(), it.value());
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + ']', looksLost(q.lastError(), db));
    return q;
}

std::optional<QSqlRecord> first(Connection& cnn, const QString& sql, const Params& params) {
    QSqlQuery q = exec(cnn, sql, params);
    if (!q.next())
        return std::nullopt;
    return q.record();
}

QVariant scalar(Connection& cnn, const QString& sql, const Params& params) {
    QSqlQuery q = exec(cnn, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

int execCount(Connection& cnn, const QString& sql, const Params& params) {
    return exec(cnn, sql, params).numRowsAffected();
}

qint64 insertReturningId(Connection& cnn, const QString& sql, const Params& params) {
    QSqlQuery q = exec(cnn, sql, params);
    if (!q.next())
        throw DbError(QStringLiteral("La inserción no devolvió el Id [") + sql + ']');
    return q.value(0).toLongLong();
}

void execScript(Connection& cnn, const QString& script) {
    const QStringList parts = script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString stmt = part.trimmed();
        if (!stmt.isEmpty())
            exec(cnn, stmt);
    }
}

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString text(const QVariant& v) { return isNull(v) ? QString() : v.toString(); }

qint64 nextCounter(Connection& cnn, const QString& table, const QString& valueColumn, const QString& keyColumn,
                   const QVariant& key) {
    QString sql = "UPDATE " + table + " SET " + valueColumn + " = COALESCE(" + valueColumn + ", 0) + 1";
    Params params;
    if (!keyColumn.isEmpty()) {
        sql += " WHERE " + keyColumn + " = :key";
        params.insert(QStringLiteral("key"), key);
    }
    sql += " RETURNING " + valueColumn;
    QSqlQuery q = exec(cnn, sql, params);
    if (!q.next())
        throw DbError(QStringLiteral("No existe el consecutivo %1.%2 %3").arg(table, valueColumn, key.toString()));
    return q.value(0).toLongLong() - 1;
}

QString likePattern(const QString& text, bool contains) {
    QString p;
    p.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return contains ? QLatin1Char('%') + p + QLatin1Char('%') : p;
}

} // namespace platform::db
