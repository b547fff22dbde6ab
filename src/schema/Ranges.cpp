/*
 * Keeps numeric columns inside the ranges the schema declares, on databases that already hold
 * data. installRanges drives the work: it reads which guards the database has, asks rangesLacking
 * what each table still needs, has bringInsideRanges set outside values to 0 and record the old
 * ones, and then adds the guard. That guard is one CHECK per table where the dialect wants it so,
 * and a pair of triggers on SQLite. The recorded values come back as lines for the owner, until
 * the row no longer holds the replacement. Values must be brought inside before the guard goes in,
 * and both steps share one transaction.
 */
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace schema {

using platform::db::ColumnType;

// Gives the names in lower case, because callers look them up with contains(), which is
// case-sensitive. A name built for a lookup must therefore be lower case too.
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
    // SQLite has no catalogue of CHECK constraints, so their names are taken from the stored
    // CREATE TABLE text: "CONSTRAINT rg_a_b CHECK" gives "rg_a_b". A range constraint whose name
    // lacks the rg_ prefix would not be found.
    static const QRegularExpression check(QStringLiteral(R"(CONSTRAINT\s+(rg_\w+)\s+CHECK)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QVariantList& r : platform::db::rowValues(
             cnn, QStringLiteral(
                      "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'trigger')"))) {
        // For a trigger the name alone is enough. Unrelated triggers enter the set as well, which
        // does no harm since it is only searched for exact names.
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
// Builds that kept the rows already outside named them `_i` and `_u`: those are replaced once the
// rows are brought inside.
QString triggerName(const Table& t, const char* event) {
    return QStringLiteral("rg_") + t.name.toLower() + QLatin1Char('_') + QLatin1String(event);
}

// Each column adds one SELECT to the body, which aborts the write when the new value is outside.
// For a NULL value the condition is NULL, and so is its NOT, so no row is selected and the write
// passes, just as a CHECK lets NULL through.
QStringList sqliteTriggers(const Table& t, const QList<const Column*>& columns) {
    QStringList refusals;
    for (const Column* c : columns)
        // The same words SQLite gives for a refused CHECK, so the refusal reads the same either way.
        refusals << "SELECT RAISE(ABORT, 'CHECK constraint failed: " + rangeName(t, *c) + "') WHERE NOT (" +
                        rangeCondition(*c, "new." + c->name) + ");";
    const QString body = " BEGIN " + refusals.join(u' ') + " END";
    return {"CREATE TRIGGER IF NOT EXISTS " + triggerName(t, "ai") + " BEFORE INSERT ON " + t.name + body,
            "CREATE TRIGGER IF NOT EXISTS " + triggerName(t, "au") + " BEFORE UPDATE ON " + t.name + body};
}

// The pointers lead into `t`, which must outlive the list. The order is that of the table's
// columns, and the stored Fila relies on it: bringInsideRanges writes the key values in this order
// and keptUncorrected reads them back by position.
QList<const Column*> keyColumns(const Table& t) {
    QList<const Column*> out;
    for (const Column& c : t.columns)
        if (c.primaryKey)
            out << &c;
    return out;
}

// The column that names a row to the owner (a product's, a customer's, a liability's name, an
// account's number), if the table has one.
const Column* nameColumn(const Table& t) {
    // The first match wins, in this order. A column of one of these names that isn't text is
    // passed over, and the next name is tried.
    for (const char* n : {"Nombre", "Descripcion", "Cuenta", "Concepto"})
        if (const Column* c = t.column(QLatin1String(n)); c && c->type == ColumnType::Text)
            return c;
    return nullptr;
}

// One line for each kept value whose row still holds what the update put in its place (a row whose
// owner means that value marks it Corregido); the others are marked corrected and named no more.
QStringList keptUncorrected(platform::db::Connection& cnn) {
    QStringList out;
    const QList<QVariantList> kept = platform::db::rowValues(
        cnn, QStringLiteral("SELECT Id, Tabla, Fila, Nombre, Columna, Valor, Puesto FROM ") +
                 QLatin1String(kValoresFueraDeRango) +
                 QStringLiteral(" WHERE Corregido = FALSE ORDER BY Id"));
    for (const QVariantList& r : kept) {
        const Table* t = findTable(r.value(1).toString());
        const Column* c = t ? t->column(r.value(4).toString()) : nullptr;
        // A table or column the schema no longer has can't be looked up, so its record is left as
        // it stands and gives no line.
        if (!t || !c)
            continue;
        const QList<const Column*> keys = keyColumns(*t);
        const QStringList fila = r.value(2).toString().split(u'\t');
        QStringList where, named;
        platform::db::Params p;
        // Rebuilds the row's key from the tab-separated Fila. With two keys and "7<tab>3", the
        // first column is compared with 7 as :k0 and the second with 3 as :k1.
        for (qsizetype k = 0; k < keys.size() && k < fila.size(); ++k) {
            const QString marca = QStringLiteral("k%1").arg(k);
            where << keys[k]->name + " = :" + marca;
            // Fila holds text, so whole-number keys are turned back into numbers before they are
            // bound; other keys are bound as text.
            const bool entero = keys[k]->type == ColumnType::Integer || keys[k]->type == ColumnType::BigInt ||
                                keys[k]->type == ColumnType::AutoId;
            p.insert(marca, entero ? QVariant(fila[k].toLongLong()) : QVariant(fila[k]));
            named << keys[k]->name + u' ' + fila[k];
        }
        // Stays true for a table without a primary key: its row can't be found again, so the value
        // goes on being reported.
        bool sigue = true;
        if (!where.isEmpty()) {
            const QVariant ahora = platform::db::scalar(cnn,
                                                        "SELECT " + c->name + " FROM " + t->name + " WHERE " +
                                                            where.join(QStringLiteral(" AND ")),
                                                        p);
            // Compares with a tolerance, since the column may come back as a floating-point number
            // and Puesto is text. With "0.00" stored, 0.004 still counts as the replacement while
            // 0.01 or 12.5 counts as the owner's own value. An invalid or NULL result also ends
            // the reporting.
            sigue = ahora.isValid() && !ahora.isNull() &&
                    std::abs(ahora.toDouble() - r.value(6).toString().toDouble()) < 0.005;
        }
        if (!sigue) {
            platform::db::exec(cnn,
                               QStringLiteral("UPDATE ") + QLatin1String(kValoresFueraDeRango) +
                                   QStringLiteral(" SET Corregido = TRUE WHERE Id = :id"),
                               {{QStringLiteral("id"), r.value(0)}});
            continue;
        }
        const QString nombre = r.value(3).toString();
        // All seven texts go into a single arg() call, which replaces the markers in one pass.
        // With chained calls, a product name containing "%3" would be taken for a marker.
        out << QStringLiteral("%1%2 (%3): %4 valía %5, fuera del rango permitido (%6); se dejó en %7, "
                              "corrígelo.")
                   .arg(t->name, nombre.isEmpty() ? QString() : " \"" + nombre + '"',
                        named.join(QStringLiteral(", ")), c->name, r.value(5).toString(), rangeText(*c),
                        r.value(6).toString());
    }
    return out;
}

} // namespace

QList<const Column*> rangesLacking(const Table& t, const QSet<QString>& held, bool oneCheck) {
    QList<const Column*> out;
    // The table's single CHECK, or its insert trigger, stands for the whole table, so finding it
    // means nothing is lacking. The older `_i` trigger isn't accepted here, which is what sends
    // such a table through installRanges again.
    if (oneCheck ? held.contains(tableRangeName(t)) : held.contains(triggerName(t, "ai")))
        return out;
    // With triggers, a column whose own CHECK is in the CREATE TABLE text is left out. With one
    // check per table, every column with a range is returned, because the new constraint has to
    // cover them all.
    for (const Column& c : t.columns)
        if (hasRange(c) && (oneCheck || !held.contains(rangeName(t, c))))
            out << &c;
    return out;
}

// Returns one count per column, in the order of `columns`, and changes nothing.
QList<qint64> rowsOutsideRange(platform::db::Connection& cnn, const Table& t,
                               const QList<const Column*>& columns) {
    QList<qint64> out;
    if (columns.isEmpty())
        return out;
    // One pass over the table for every column.
    QStringList counts;
    // With a range of 0 to 100, the values 5, NULL and 250 add 0, 0 and 1. NULL needs its own
    // branch because the condition is not true for it and it would otherwise be counted as
    // outside.
    for (const Column* c : columns)
        counts << "SUM(CASE WHEN " + rangeCondition(*c, c->name) + " THEN 0 WHEN " + c->name +
                      " IS NULL THEN 0 ELSE 1 END)";
    const QVariantList found =
        platform::db::rowValues(cnn, "SELECT " + counts.join(QStringLiteral(", ")) + " FROM " + t.name)
            .value(0);
    // SUM over an empty table is NULL, which converts to 0.
    for (qsizetype i = 0; i < columns.size(); ++i)
        out << found.value(i).toLongLong();
    return out;
}

// Returns the number of values replaced, not of rows: a row with two columns outside counts twice.
// `columns` must not be empty, or the WHERE clause would have no condition. The code relies on 0
// lying inside each range, as that is what it writes.
int bringInsideRanges(platform::db::Connection& cnn, const Table& t, const QList<const Column*>& columns) {
    const QList<const Column*> keys = keyColumns(t);
    const Column* name = nameColumn(t);
    QStringList select, outside, sets;
    for (const Column* k : keys)
        select << k->name;
    select << (name ? name->name : QStringLiteral("NULL"));
    // One row may be outside in one column and fine in another, so the CASE expressions decide
    // column by column. The select gives NULL for a value that needs no change, and the update
    // writes such a value back as it was.
    for (const Column* c : columns) {
        const QString inside = rangeCondition(*c, c->name);
        select << "CASE WHEN " + inside + " OR " + c->name + " IS NULL THEN NULL ELSE CAST(" + c->name +
                      " AS TEXT) END";
        outside << "NOT (" + inside + ')';
        sets << c->name + " = CASE WHEN " + inside + " OR " + c->name + " IS NULL THEN " + c->name +
                    " ELSE 0 END";
    }
    const QString where = " WHERE " + outside.join(QStringLiteral(" OR "));
    const QList<QVariantList> found = platform::db::rowValues(
        cnn, "SELECT " + select.join(QStringLiteral(", ")) + " FROM " + t.name + where);
    if (found.isEmpty())
        return 0;
    // The updater may bring a table inside before it makes the tables an older build lacked.
    if (const Table* kept = findTable(QLatin1String(kValoresFueraDeRango)))
        platform::db::exec(cnn, createTableStatement(*kept, cnn.dialect()));
    // The '0.00' stored as Puesto must match the 0 the update writes, because keptUncorrected
    // compares the two to tell whether the owner has changed the value.
    const QString keep = QStringLiteral("INSERT INTO ") + QLatin1String(kValoresFueraDeRango) +
                         QStringLiteral(" (Tabla, Fila, Nombre, Columna, Valor, Puesto, Fecha, Corregido) "
                                        "VALUES (:tabla, :fila, :nombre, :columna, :valor, '0.00', ") +
                         cnn.dialect().now() + QStringLiteral(", FALSE)");
    int kept = 0;
    // Each row holds the keys, then the name, then one entry per column. With two keys and two
    // columns, the keys are at 0 and 1, the name at 2 and the values at 3 and 4.
    for (const QVariantList& r : found) {
        QStringList fila;
        for (qsizetype k = 0; k < keys.size(); ++k)
            fila << r.value(k).toString();
        const QVariant nombre = r.value(keys.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QVariant valor = r.value(keys.size() + 1 + i);
            if (valor.isNull())
                continue;
            platform::db::exec(cnn, keep,
                               {{QStringLiteral("tabla"), t.name},
                                {QStringLiteral("fila"), fila.join(u'\t')},
                                {QStringLiteral("nombre"), nombre.isNull() ? QVariant(QString()) : nombre},
                                {QStringLiteral("columna"), columns[i]->name},
                                {QStringLiteral("valor"), valor.toString()}});
            ++kept;
        }
    }
    // Runs after the old values are recorded, since it overwrites them. It uses the same WHERE as
    // the select, so it touches the same rows.
    platform::db::exec(cnn, "UPDATE " + t.name + " SET " + sets.join(QStringLiteral(", ")) + where);
    return kept;
}

// Can be run again: a table whose guard is already held is skipped. The lines returned cover
// values kept by earlier runs too, not just those replaced now.
QStringList installRanges(platform::db::Connection& cnn, Database db,
                          const std::function<void(const QString&)>& installing) {
    const QSet<QString> held = rangeGuards(cnn);
    QSet<QString> missing;
    // Holds table names and "table.column" names in lower case; the lookups below build both forms
    // the same way.
    for (const QString& m : missingTablesAndColumns(cnn, db))
        missing.insert(m.toLower());
    const platform::db::Dialect& dialect = cnn.dialect();
    const bool oneCheck = dialect.oneCheckPerTable();
    platform::db::Transaction tx(cnn);
    // Where the values brought inside are kept, made here when the caller did not.
    if (missing.contains(QString::fromLatin1(kValoresFueraDeRango).toLower()))
        if (const Table* kept = findTable(QLatin1String(kValoresFueraDeRango)))
            for (const QString& sql : tableStatements(*kept, dialect))
                platform::db::exec(cnn, sql);
    for (const Table& t : tablesOf(db)) {
        if (!t.viewSql.isEmpty() || missing.contains(t.name.toLower()))
            continue;
        QList<const Column*> lacking;
        for (const Column* c : rangesLacking(t, held, oneCheck))
            if (!missing.contains((t.name + u'.' + c->name).toLower()))
                lacking << c;
        if (lacking.isEmpty())
            continue;
        // The server's one CHECK needs every column it names.
        if (oneCheck && std::any_of(t.columns.begin(), t.columns.end(),
                                    [&](const Column& c) { return hasRange(c) && !lacking.contains(&c); }))
            continue;
        // Told before the table's work starts, so the caller can show progress. An empty function
        // is allowed.
        if (installing)
            installing(QStringLiteral("Creando rangos de tabla ") + t.name);
        // Must come before the guard. PostgreSQL refuses to add a CHECK that an existing row
        // breaks, and the SQLite update trigger tests the whole new row, so an old value left
        // outside would block even a change to another column.
        bringInsideRanges(cnn, t, lacking);
        if (oneCheck) {
            // Every older guard of the table goes in the statement that adds today's, which reads
            // the rows once to see them all inside.
            QStringList changes;
            // The backslash makes the underscore literal; on its own it would match any character
            // in LIKE. The name is lowered because PostgreSQL folds unquoted names to lower case.
            for (const QVariantList& r : platform::db::rowValues(
                     cnn,
                     QStringLiteral(
                         "SELECT conname FROM pg_constraint WHERE conrelid = to_regclass(lower(:t)) "
                         "AND contype = 'c' AND conname LIKE 'rg\\_%'"),
                     {{QStringLiteral("t"), t.name}}))
                changes << "DROP CONSTRAINT " + r.value(0).toString();
            changes << "ADD " + tableRangeConstraint(t);
            platform::db::exec(cnn, "ALTER TABLE " + t.name + ' ' + changes.join(QStringLiteral(", ")));
            continue;
        }
        // SQLite adds no CHECK to a table it has: triggers refuse what a later write brings.
        for (const char* older : {"i", "u"})
            platform::db::exec(cnn, "DROP TRIGGER IF EXISTS " + triggerName(t, older));
        // Covers only the lacking columns, as the others have a CHECK of their own in the table.
        for (const QString& sql : sqliteTriggers(t, lacking))
            platform::db::exec(cnn, sql);
    }
    // Stays before the commit because it may also write, marking records as Corregido.
    const QStringList outside = keptUncorrected(cnn);
    tx.commit();
    return outside;
}

// Not a pure read: it marks the records whose row has changed since, so they are absent from later
// calls.
QStringList keptOutsideRanges(platform::db::Connection& cnn) {
    return keptUncorrected(cnn);
}

} // namespace schema
