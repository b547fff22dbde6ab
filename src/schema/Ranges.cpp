#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace schema {

namespace {

// The names of the range guards `cnn` already holds, lower case: PostgreSQL's CHECK constraints;
// SQLite's CHECK constraints written in each table's statement, and the triggers that stand for
// them on a table that got its ranges after its rows.
QSet<QString> guardsHeld(platform::db::Connection& cnn) {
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

QStringList installRanges(platform::db::Connection& cnn, Database db,
                          const std::function<void(const QString&)>& installing) {
    const QSet<QString> held = guardsHeld(cnn);
    QSet<QString> missing;
    for (const QString& m : missingTablesAndColumns(cnn, db))
        missing.insert(m.toLower());
    const bool server = cnn.dialect().statementTriggers();
    const QLocale cifras(QLocale::English);
    QStringList outside;
    platform::db::Transaction tx(cnn);
    for (const Table& t : tablesOf(db)) {
        if (!t.viewSql.isEmpty() || missing.contains(t.name.toLower()))
            continue;
        if (!server && held.contains(triggerName(t, "i")))
            continue;
        QList<const Column*> lacking;
        for (const Column& c : t.columns)
            if (hasRange(c) && !held.contains(rangeName(t, c)) &&
                !missing.contains((t.name + u'.' + c.name).toLower()))
                lacking << &c;
        if (lacking.isEmpty())
            continue;
        if (installing)
            installing(QStringLiteral("Creando rangos de tabla ") + t.name);
        // One pass over the table counts what each column already holds outside its range: those
        // rows stay as they are, told to the user to correct, and only new values are refused.
        QStringList counts;
        for (const Column* c : lacking)
            counts << "SUM(CASE WHEN " + rangeCondition(*c, c->name) + " THEN 0 WHEN " + c->name +
                          " IS NULL THEN 0 ELSE 1 END)";
        const QVariantList found =
            platform::db::rowValues(cnn, "SELECT " + counts.join(QStringLiteral(", ")) + " FROM " + t.name)
                .value(0);
        for (qsizetype i = 0; i < lacking.size(); ++i) {
            const Column& c = *lacking[i];
            const qint64 n = found.value(i).toLongLong();
            if (n > 0)
                outside << QStringLiteral(
                               "%1.%2: %3 registro(s) con un valor fuera del rango permitido (de %4 "
                               "a %5); se conservan como están, corrígelos.")
                               .arg(t.name, c.name)
                               .arg(n)
                               .arg(cifras.toString(rangeMinimum(c), 'f', 2),
                                    cifras.toString(rangeMaximum(c), 'f', 2));
            // PostgreSQL checks every later write of the table and, where no row is outside, the
            // rows it holds as well.
            if (server)
                platform::db::exec(cnn, "ALTER TABLE " + t.name + " ADD " + rangeConstraint(t, c) +
                                            (n > 0 ? QStringLiteral(" NOT VALID") : QString()));
        }
        // SQLite adds no CHECK to a table it has: rewriting the table would refuse the rows
        // already outside, so triggers refuse what a later write brings instead.
        if (!server)
            for (const QString& sql : sqliteTriggers(t, lacking))
                platform::db::exec(cnn, sql);
    }
    tx.commit();
    return outside;
}

} // namespace schema
