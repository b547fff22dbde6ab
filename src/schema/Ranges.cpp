#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace schema {

QSet<QString> rangeGuards(platform::db::Connection& cnn) {
    QSet<QString> out;
    if (cnn.dialect().statementTriggers()) {
        for (const QVariantList& r :
             platform::db::rowValues(cnn, QStringLiteral("SELECT c.conname FROM pg_constraint c JOIN "
                                                         "pg_namespace n ON n.oid = c.connamespace WHERE "
                                                         "c.contype = 'c' AND n.nspname = current_schema()")))
            out.insert(r.at(0).toString().toLower());
        return out;
    }
    static const QRegularExpression check(QStringLiteral(R"(CONSTRAINT\s+(rg_\w+)\s+CHECK)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QVariantList& r : platform::db::rowValues(
             cnn, QStringLiteral(
                      "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'trigger')"))) {
        if (r.at(0).toString() == QLatin1String("trigger")) {
            out.insert(r.at(1).toString().toLower());
            continue;
        }
        for (auto it = check.globalMatch(r.at(2).toString()); it.hasNext();)
            out.insert(it.next().captured(1).toLower());
    }
    return out;
}

namespace {

// SQLite's two triggers that hold the columns of `t` an older build created without their CHECK.
QString triggerName(const Table& t, const char* event) {
    return QStringLiteral("rg_") + t.name.toLower() + QLatin1Char('_') + QLatin1String(event);
}

QStringList sqliteTriggers(const Table& t, const QList<const Column*>& columns) {
    QStringList refusals;
    for (const Column* c : columns)
        // The same words SQLite gives for a refused CHECK, so the refusal reads the same either way.
        refusals << "SELECT RAISE(ABORT, 'CHECK constraint failed: " + rangeName(t, *c) + "') WHERE NOT (" +
                        rangeCondition(*c, "new." + c->name) + ");";
    const QString body = " BEGIN " + refusals.join(u' ') + " END";
    return {"CREATE TRIGGER IF NOT EXISTS " + triggerName(t, "i") + " BEFORE INSERT ON " + t.name + body,
            "CREATE TRIGGER IF NOT EXISTS " + triggerName(t, "u") + " BEFORE UPDATE ON " + t.name + body};
}

} // namespace

QList<const Column*> rangesLacking(const Table& t, const QSet<QString>& held) {
    QList<const Column*> out;
    if (held.contains(triggerName(t, "i")))
        return out;
    for (const Column& c : t.columns)
        if (hasRange(c) && !held.contains(rangeName(t, c)))
            out << &c;
    return out;
}

QList<qint64> rowsOutsideRange(platform::db::Connection& cnn, const Table& t,
                               const QList<const Column*>& columns) {
    QList<qint64> out;
    if (columns.isEmpty())
        return out;
    // One pass over the table for every column.
    QStringList counts;
    for (const Column* c : columns)
        counts << "SUM(CASE WHEN " + rangeCondition(*c, c->name) + " THEN 0 WHEN " + c->name +
                      " IS NULL THEN 0 ELSE 1 END)";
    const QVariantList found =
        platform::db::rowValues(cnn, "SELECT " + counts.join(QStringLiteral(", ")) + " FROM " + t.name)
            .value(0);
    for (qsizetype i = 0; i < columns.size(); ++i)
        out << found.value(i).toLongLong();
    return out;
}

QStringList installRanges(platform::db::Connection& cnn, Database db,
                          const std::function<void(const QString&)>& installing) {
    const QSet<QString> held = rangeGuards(cnn);
    QSet<QString> missing;
    for (const QString& m : missingTablesAndColumns(cnn, db))
        missing.insert(m.toLower());
    const bool server = cnn.dialect().statementTriggers();
    QStringList outside;
    platform::db::Transaction tx(cnn);
    for (const Table& t : tablesOf(db)) {
        if (!t.viewSql.isEmpty() || missing.contains(t.name.toLower()))
            continue;
        QList<const Column*> lacking;
        for (const Column* c : rangesLacking(t, held))
            if (!missing.contains((t.name + u'.' + c->name).toLower()))
                lacking << c;
        if (lacking.isEmpty())
            continue;
        if (installing)
            installing(QStringLiteral("Creando rangos de tabla ") + t.name);
        // The rows already outside a range stay as they are, told to the user to correct; only
        // new values are refused.
        const QList<qint64> found = rowsOutsideRange(cnn, t, lacking);
        QStringList constraints;
        for (qsizetype i = 0; i < lacking.size(); ++i) {
            const Column& c = *lacking[i];
            const qint64 n = found.value(i);
            if (n > 0)
                outside << QStringLiteral(
                               "%1.%2: %3 registro(s) con un valor fuera del rango permitido (%4); "
                               "se conservan como están, corrígelos.")
                               .arg(t.name, c.name)
                               .arg(n)
                               .arg(rangeText(c));
            // PostgreSQL checks every later write of the table and, where no row is outside, the
            // rows it holds as well.
            constraints << "ADD " + rangeConstraint(t, c) +
                               (n > 0 ? QStringLiteral(" NOT VALID") : QString());
        }
        // All in one statement, so the rows are read once for every constraint.
        if (server)
            platform::db::exec(cnn, "ALTER TABLE " + t.name + ' ' + constraints.join(QStringLiteral(", ")));
        // SQLite adds no CHECK to a table it has, and writing the table anew would refuse the rows
        // already outside: triggers refuse what a later write brings instead.
        if (!server)
            for (const QString& sql : sqliteTriggers(t, lacking))
                platform::db::exec(cnn, sql);
    }
    tx.commit();
    return outside;
}

} // namespace schema
