#include "schema/Schema.h"

#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Tables.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace schema {

using platform::db::ColumnType;

QString version() {
    return QStringLiteral("8.1");
}

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa[i].trimmed().toInt() : 0;
        const int y = i < pb.size() ? pb[i].trimmed().toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool isVersion(const QString& v) {
    static const QRegularExpression forma(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    return forma.match(v.trimmed()).hasMatch();
}

const Column* Table::column(const QString& n) const {
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

// Refusals by a range constraint reach the user naming the column, whatever path wrote the row.
[[maybe_unused]] const bool rangeRefusalsNamed = (platform::db::setConstraintText(&rangeRefusalIn), true);

[[noreturn]] void fail(int line, const QString& text, const QString& why) {
    throw std::runtime_error(
        QStringLiteral("schema line %1 (%2): %3").arg(line).arg(text, why).toStdString());
}

Database databaseNamed(const QString& word, int line, const QString& text) {
    if (word == QLatin1String("main"))
        return Database::Main;
    if (word == QLatin1String("com"))
        return Database::Com;
    if (word == QLatin1String("ane"))
        return Database::Ane;
    if (word == QLatin1String("cfg"))
        return Database::Config;
    fail(line, text, QStringLiteral("unknown database ") + word);
}

QStringList columnList(const QString& rest) {
    QStringList cols;
    for (const QString& c : rest.split(u',', Qt::SkipEmptyParts))
        cols << c.trimmed();
    return cols;
}

Column parseColumn(const QString& body, int line, const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\w+)\s+(\w+)(?:\((\d+)\))?((?:\s+(?:key|null|notnull|nonneg))*)(?:\s+default\s+(.+))?$)"));
    const auto m = re.match(body);
    if (!m.hasMatch())
        fail(line, text, QStringLiteral("bad column"));
    Column c;
    c.name = m.captured(1);
    const QString type = m.captured(2);
    c.length = m.captured(3).toInt();
    const QStringList flags = m.captured(4).split(u' ', Qt::SkipEmptyParts);
    static const QHash<QString, ColumnType> types = {
        {QStringLiteral("autoid"), ColumnType::AutoId}, {QStringLiteral("int"), ColumnType::Integer},
        {QStringLiteral("bigint"), ColumnType::BigInt}, {QStringLiteral("double"), ColumnType::Double},
        {QStringLiteral("money"), ColumnType::Money},   {QStringLiteral("text"), ColumnType::Text},
        {QStringLiteral("memo"), ColumnType::Memo},     {QStringLiteral("datetime"), ColumnType::DateTime},
        {QStringLiteral("bool"), ColumnType::Boolean},  {QStringLiteral("blob"), ColumnType::Blob}};
    if (!types.contains(type))
        fail(line, text, QStringLiteral("unknown type ") + type);
    c.type = types.value(type);
    c.primaryKey = flags.contains(QLatin1String("key")) || c.type == ColumnType::AutoId;
    c.notNull = flags.contains(QLatin1String("notnull"));
    c.nonNegative = flags.contains(QLatin1String("nonneg"));
    if (c.nonNegative && c.type != ColumnType::Money && c.type != ColumnType::Double)
        fail(line, text, QStringLiteral("only money and double columns take nonneg"));
    const bool noDefault = flags.contains(QLatin1String("null"));
    c.defaultValue = m.captured(5).trimmed();
    // Numbers start at 0 and yes/no at false, as the old database's fields did, so sums and
    // tests on rows written with few columns behave.
    if (c.defaultValue.isEmpty() && !noDefault && !c.primaryKey) {
        switch (c.type) {
        case ColumnType::Integer:
        case ColumnType::BigInt:
        case ColumnType::Double:
        case ColumnType::Money:
            c.defaultValue = QStringLiteral("0");
            break;
        case ColumnType::Boolean:
            c.defaultValue = QStringLiteral("FALSE");
            break;
        default:
            break;
        }
    }
    return c;
}

QString indexName(const QString& prefix, const QString& table, const QStringList& cols) {
    QString n = (prefix + '_' + table + '_' + cols.join(u'_')).toLower();
    if (n.size() > 60) {
        const QByteArray h = QCryptographicHash::hash(n.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
        n = n.left(50) + '_' + QString::fromLatin1(h);
    }
    return n;
}

// The trigram index of a table's searched columns. SQLite: a full-text table over the table's rows
// (its integer key as rowid) that triggers keep in step, filled once when an older file gets it.
// PostgreSQL: one pg_trgm index per column, and one over each folded copy of a foldSearch column
// (see foldedStatements). SQLite's full-text table holds a foldSearch column's folded copy in its
// place, worked out in its triggers from the column itself: the table's own triggers may set the copy
// after the text table's have run, and an external-content table must be told, to take a row out,
// the very values it was given.
QStringList searchStatements(const Table& t, const platform::db::Dialect& dialect) {
    QStringList out;
    if (dialect.trigramInLike()) {
        out << QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm");
        for (const QString& c : t.search)
            out << "CREATE INDEX IF NOT EXISTS " + indexName(QStringLiteral("tx"), t.name, {c}) + " ON " +
                       t.name + " USING gin (" + c + " gin_trgm_ops)";
        for (const Table::FoldedSearch& f : t.foldSearch)
            out << "CREATE INDEX IF NOT EXISTS " + indexName(QStringLiteral("tx"), t.name, {f.folded}) +
                       " ON " + t.name + " USING gin (" + f.folded + " gin_trgm_ops)";
        return out;
    }
    QString key;
    for (const Column& c : t.columns)
        if (c.primaryKey)
            key = c.name;
    const QString fts = platform::db::Dialect::trigramTable(t.name);
    const QStringList columnas = searchedColumns(t, dialect);
    const QString cols = columnas.join(QStringLiteral(", "));
    auto values = [&](const char* row) {
        QStringList v;
        // A column the text table holds under its folded copy's name is given folded.
        for (qsizetype k = 0; k < t.search.size(); ++k) {
            const QString valor = QString::fromLatin1(row) + '.' + t.search[k];
            v << (columnas[k] != t.search[k] ? dialect.foldForSearch(valor) : valor);
        }
        return v.join(QStringLiteral(", "));
    };
    const QString insert =
        "INSERT INTO " + fts + " (rowid, " + cols + ") VALUES (new." + key + ", " + values("new") + ");";
    const QString remove = "INSERT INTO " + fts + " (" + fts + ", rowid, " + cols +
                           ") VALUES ('delete', old." + key + ", " + values("old") + ");";
    out << "CREATE VIRTUAL TABLE IF NOT EXISTS " + fts + " USING fts5(" + cols + ", content='" + t.name +
               "', content_rowid='" + key + "', tokenize='trigram')";
    out << "INSERT INTO " + fts + " (" + fts + ") SELECT 'rebuild' WHERE NOT EXISTS (SELECT 1 FROM " + fts +
               "_docsize) AND EXISTS (SELECT 1 FROM " + t.name + ')';
    const QString trigger = "CREATE TRIGGER IF NOT EXISTS " + fts;
    out << trigger + "_ai AFTER INSERT ON " + t.name + " BEGIN " + insert + " END";
    out << trigger + "_ad AFTER DELETE ON " + t.name + " BEGIN " + remove + " END";
    // Only a real change rewrites the text index: the editor writes every column back on each save,
    // and an index rewrite per save cost more than the save itself.
    QStringList cambios{"old." + key + " IS NOT new." + key};
    for (const QString& c : t.search)
        cambios << "old." + c + " IS NOT new." + c;
    out << "DROP TRIGGER IF EXISTS " + fts + "_au";
    out << trigger + "_au AFTER UPDATE OF " + key + ", " + t.search.join(QStringLiteral(", ")) + " ON " +
               t.name + " WHEN " + cambios.join(QStringLiteral(" OR ")) + " BEGIN " + remove + ' ' + insert +
               " END";
    return out;
}

// The pieces of a table's short-text columns (see shortTextTable), kept by triggers, filled once
// when an older file gets them. PostgreSQL counts positions with generate_series; SQLite, whose
// triggers take no WITH, reads them from a small table, and marks a longer value as holding anything.
constexpr int kShortTextPositions = 255;

// SQLite's pieces of `row`'s short-text columns as (Texto, Columna) arms of a UNION ALL; `from`
// names the rows when there is one, ending in ", ". SQLite's lower() folds ASCII alone, a character
// at a time, so each piece is folded by itself; the searches' LIKE folds the Kelvin sign to k and
// the long s to s as well, so those two are folded here too.
QString sqliteShortTextArms(const Table& t, const QString& row, const QString& from, const QString& guard) {
    const QString positions = t.name + QStringLiteral("_Posiciones");
    const QString last = QString::number(kShortTextPositions);
    QStringList out;
    for (const QString& c : t.shortTexts) {
        const QString value = row + '.' + c;
        for (int length : {1, 2})
            out << "SELECT replace(replace(lower(substr(" + value + ", P.N, " + QString::number(length) +
                       QStringLiteral(")), '\u212A', 'k'), '\u017F', 's'), '") + c + "' FROM " + from +
                       positions + " P WHERE P.N " + (length == 1 ? "<=" : "<") + " length(" + value + ')' +
                       guard;
        out << "SELECT '', '" + c + "'" + (from.isEmpty() ? QString() : " FROM " + from.chopped(2)) +
                   " WHERE length(" + value + ") > " + last + guard;
    }
    return out.join(QStringLiteral(" UNION ALL "));
}

// The folded copies of a table's foldSearch columns: set by a trigger whenever the row is written,
// whoever writes it (an older build, an import, a copy that brings its own value), and filled once
// for the rows an older file holds. PostgreSQL sets the new row before it is stored; SQLite, whose
// triggers cannot, writes the row again only where the value it got is not the folded one.
QStringList foldedStatements(const Table& t, const platform::db::Dialect& dialect) {
    QStringList out;
    for (const Table::FoldedSearch& f : t.foldSearch) {
        const QString nombre = t.name + '_' + f.folded;
        if (dialect.statementTriggers()) {
            const QString funcion = nombre.toLower();
            out << "CREATE OR REPLACE FUNCTION " + funcion +
                       "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW." + f.folded +
                       " := " + dialect.foldForSearch("NEW." + f.column) + "; RETURN NEW; END $$";
            out << "DROP TRIGGER IF EXISTS " + nombre + " ON " + t.name;
            out << "CREATE TRIGGER " + nombre + " BEFORE INSERT OR UPDATE OF " + f.column + ", " + f.folded +
                       " ON " + t.name + " FOR EACH ROW EXECUTE FUNCTION " + funcion + "()";
        } else {
            const QString plegado = dialect.foldForSearch("new." + f.column);
            const QString poner = " WHEN new." + f.folded + " IS NOT " + plegado + " BEGIN UPDATE " + t.name +
                                  " SET " + f.folded + " = " + plegado + " WHERE rowid = new.rowid; END";
            out << "CREATE TRIGGER IF NOT EXISTS " + nombre + "_ai AFTER INSERT ON " + t.name + poner;
            out << "CREATE TRIGGER IF NOT EXISTS " + nombre + "_au AFTER UPDATE OF " + f.column + ", " +
                       f.folded + " ON " + t.name + poner;
        }
        out << "UPDATE " + t.name + " SET " + f.folded + " = " + dialect.foldForSearch(f.column) + " WHERE " +
                   f.folded + " IS NULL AND " + f.column + " IS NOT NULL";
    }
    return out;
}

QStringList shortTextStatements(const Table& t, const platform::db::Dialect& dialect) {
    const QString pieces = shortTextTable(t.name);
    const QString table =
        "CREATE TABLE IF NOT EXISTS " + pieces +
        " (\n  Texto VARCHAR(8) NOT NULL,\n  Columna VARCHAR(40) NOT NULL,\n  PRIMARY KEY (Texto, "
        "Columna)\n)";
    QStringList out;
    if (dialect.statementTriggers()) {
        out << table;
        // The pieces of `row`'s columns as (Texto, Columna); `from` reads the rows, if any.
        auto select = [&](const QString& row, const QString& from, const QString& guard) -> QString {
            QStringList values;
            for (const QString& c : t.shortTexts)
                values << "('" + c + "', lower(" + row + '.' + c + "))";
            return "SELECT DISTINCT substr(X.T, N.N, L.L), X.Columna FROM " + from + "(VALUES " +
                   values.join(QStringLiteral(", ")) +
                   ") X (Columna, T) CROSS JOIN LATERAL generate_series(1, char_length(X.T)) N (N) CROSS "
                   "JOIN "
                   "(VALUES (1), (2)) L (L) WHERE N.N + L.L - 1 <= char_length(X.T)" +
                   guard;
        };
        const QString function = pieces.toLower();
        const QString added = function + QStringLiteral("_nuevos");
        const QString insert = "INSERT INTO " + pieces + " (Texto, Columna) ";
        // In one order, so two sessions adding the same new pieces wait for each other, never in a ring.
        out << "CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                   insert + select(QStringLiteral("NEW"), {}, {}) +
                   " ORDER BY 1, 2 ON CONFLICT DO NOTHING; RETURN NULL; END $$";
        // Inserts are taken once per statement: a multi-row insert (an import) then sorts out the
        // pieces of all its rows together instead of repeating them row by row. The planner guesses
        // a thousand positions per text, a cost that would have each statement compiled by JIT.
        out << "CREATE OR REPLACE FUNCTION " + added +
                   "() RETURNS trigger LANGUAGE plpgsql SET jit = off AS $$ BEGIN " + insert +
                   select(QStringLiteral("R"), QStringLiteral("Nuevos R CROSS JOIN LATERAL "), {}) +
                   " ORDER BY 1, 2 ON CONFLICT DO NOTHING; RETURN NULL; END $$";
        QStringList changed;
        for (const QString& c : t.shortTexts)
            changed << "OLD." + c + " IS DISTINCT FROM NEW." + c;
        out << "DROP TRIGGER IF EXISTS " + pieces + "_ai ON " + t.name;
        out << "CREATE TRIGGER " + pieces + "_ai AFTER INSERT ON " + t.name +
                   " REFERENCING NEW TABLE AS Nuevos FOR EACH STATEMENT EXECUTE FUNCTION " + added + "()";
        out << "DROP TRIGGER IF EXISTS " + pieces + "_au ON " + t.name;
        out << "CREATE TRIGGER " + pieces + "_au AFTER UPDATE OF " + t.shortTexts.join(QStringLiteral(", ")) +
                   " ON " + t.name + " FOR EACH ROW WHEN (" + changed.join(QStringLiteral(" OR ")) +
                   ") EXECUTE FUNCTION " + function + "()";
        out << insert +
                   select(QStringLiteral("R"), t.name + " R CROSS JOIN LATERAL ",
                          " AND NOT EXISTS (SELECT 1 FROM " + pieces + ')') +
                   " ON CONFLICT DO NOTHING";
        return out;
    }
    const QString positions = t.name + QStringLiteral("_Posiciones");
    const QString last = QString::number(kShortTextPositions);
    out << table + " WITHOUT ROWID";
    out << "CREATE TABLE IF NOT EXISTS " + positions + " (N INTEGER PRIMARY KEY)";
    out << "INSERT INTO " + positions +
               " (N) WITH RECURSIVE P (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM P WHERE N < " + last +
               ") SELECT N FROM P WHERE NOT EXISTS (SELECT 1 FROM " + positions + ')';
    const auto arms = [&t](const QString& row, const QString& from, const QString& guard) {
        return sqliteShortTextArms(t, row, from, guard);
    };
    // The statements that write products carry no conflict clause of their own (SQLite would apply
    // it to the trigger's statements instead of this one).
    auto insert = [&](const QString& select) -> QString {
        return "INSERT OR IGNORE INTO " + pieces + " (Texto, Columna) " + select;
    };
    const QString trigger = "CREATE TRIGGER IF NOT EXISTS " + pieces;
    QStringList changed;
    for (const QString& c : t.shortTexts)
        changed << "old." + c + " IS NOT new." + c;
    const QString added = insert(arms(QStringLiteral("new"), {}, {}));
    out << trigger + "_ai AFTER INSERT ON " + t.name + " BEGIN " + added + "; END";
    out << trigger + "_au AFTER UPDATE OF " + t.shortTexts.join(QStringLiteral(", ")) + " ON " + t.name +
               " WHEN " + changed.join(QStringLiteral(" OR ")) + " BEGIN " + added + "; END";
    out << insert(
        arms(QStringLiteral("R"), t.name + " R, ", " AND NOT EXISTS (SELECT 1 FROM " + pieces + ')'));
    return out;
}

// The key and the name column of a table's first holders (see firstHoldersTable).
std::pair<QString, QString> firstHoldersColumns(const Table& t) {
    QString key, column;
    for (const Column& c : t.columns)
        if (c.primaryKey)
            key = c.name;
    for (const Table::FoldedSearch& f : t.foldSearch)
        if (f.folded == t.firstHolders)
            column = f.column;
    return {key, column};
}

// Lowers the kept row of each piece the new rows hold when one of them sorts before it; a piece not
// kept yet gets it. One statement, so the per-row trigger reads and writes each piece's row once.
QString firstHoldersUpsert(const QString& pieces) {
    return " ON CONFLICT (Texto) DO UPDATE SET Nombre = EXCLUDED.Nombre, Id = EXCLUDED.Id WHERE "
           "EXCLUDED.Nombre < " +
           pieces + ".Nombre OR (EXCLUDED.Nombre = " + pieces + ".Nombre AND EXCLUDED.Id < " + pieces +
           ".Id)";
}

// SQLite's pieces (Texto, Nombre, Id) of the rows `from` gives as R with columns F (the folded
// name), Nombre and Id: its triggers work the folded name out from the name itself, as the text
// table's do (its copy may be set after them), folding the two letters outside ASCII that its LIKE
// folds to ASCII. The folded name is as long as the name (each fold is a letter for a letter, and
// SQLite's lower() folds ASCII only), so `length` may be given the name to spare folding it again.
// The rows are read first (CROSS JOIN keeps that order): with the positions outside, a bulk save's
// rows were looked up and folded once per position.
QString sqliteFirstHolderPieces(const QString& table, const QString& from, const QString& length) {
    return "SELECT replace(replace(substr(R.F, P.N, 3), '" + QString(QChar(0x212A)) + "', 'k'), '" +
           QString(QChar(0x017F)) + "', 's') AS Texto, R.Nombre, R.Id FROM " + from + " R CROSS JOIN " +
           table + "_Posiciones P WHERE P.N <= max(" + length + " - 2, min(" + length +
           ", 1)) UNION ALL SELECT '', R.Nombre, R.Id FROM " + from + " R WHERE " + length + " > " +
           QString::number(kShortTextPositions + 2);
}

// SQLite's first holder of each piece of the table's rows that `filter` (a condition on T) leaves.
QString sqliteFirstHolders(const Table& t, const platform::db::Dialect& dialect, const QString& filter) {
    const auto [key, column] = firstHoldersColumns(t);
    const QString rows = "(SELECT " + dialect.foldForSearch("T." + column) + " AS F, T." + column +
                         " AS Nombre, T." + key + " AS Id FROM " + t.name + " T" +
                         (filter.isEmpty() ? QString() : " WHERE " + filter) + ')';
    return "SELECT Texto, Nombre, Id FROM (SELECT X.Texto, X.Nombre, X.Id, ROW_NUMBER() OVER (PARTITION BY "
           "X.Texto ORDER BY X.Nombre, X.Id) AS Orden FROM (" +
           sqliteFirstHolderPieces(t.name, rows, QStringLiteral("length(R.F)")) + ") X) Y WHERE Orden = 1";
}

// The first holders of each three-character piece of a folded name, or of the whole of a shorter one
// (see firstHoldersTable). A row's pieces are added when new and lowered when a row sorting before the one
// kept holds them; a row taken out or renamed leaves its pieces' rows as they are, still no later than any
// holder.
QStringList firstHoldersStatements(const Table& t, const platform::db::Dialect& dialect) {
    const auto [key, column] = firstHoldersColumns(t);
    const QString pieces = firstHoldersTable(t.name);
    QStringList out;
    out << "CREATE TABLE IF NOT EXISTS " + pieces +
               " (\n  Texto VARCHAR(12) NOT NULL PRIMARY KEY,\n  Nombre VARCHAR(250),\n  Id INTEGER NOT "
               "NULL\n)" +
               (dialect.statementTriggers() ? QString() : QStringLiteral(" WITHOUT ROWID"));
    // Kept by an earlier build, without the short names: filled again (see fillFirstHolders).
    out << "DELETE FROM " + pieces + " WHERE NOT EXISTS (SELECT 1 FROM " + pieces + " WHERE Texto = '" +
               firstHoldersShortMark() + "')";
    if (dialect.statementTriggers()) {
        // The folded copy is set before the row is stored. `rows` gives R; each piece once, with
        // the first of its holders among them, in the pieces' order, so two sessions adding the
        // same new pieces wait for each other, never in a ring.
        const auto upsert = [&](const QString& row, const QString& from) -> QString {
            return "INSERT INTO " + pieces +
                   " (Texto, Nombre, Id) SELECT DISTINCT ON (X.T) X.T, X.Nombre, X.Id FROM (SELECT substr(" +
                   row + '.' + t.firstHolders + ", N.N, 3), " + row + '.' + column + ", " + row + '.' + key +
                   " FROM " + from + "generate_series(1, greatest(char_length(" + row + '.' + t.firstHolders +
                   ") - 2, CAST(sign(char_length(" + row + '.' + t.firstHolders +
                   ")) AS INTEGER))) N (N)) X (T, Nombre, Id) ORDER BY X.T, X.Nombre, X.Id" +
                   firstHoldersUpsert(pieces);
        };
        const QString function = pieces.toLower();
        const QString added = function + QStringLiteral("_nuevos");
        out << "CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                   upsert(QStringLiteral("NEW"), {}) + "; RETURN NULL; END $$";
        // Inserts are taken once per statement, as the short texts' are: a bulk save's block of
        // rows sorts out its pieces together instead of row by row.
        out << "CREATE OR REPLACE FUNCTION " + added +
                   "() RETURNS trigger LANGUAGE plpgsql SET jit = off AS $$ BEGIN " +
                   upsert(QStringLiteral("R"), QStringLiteral("Nuevos R CROSS JOIN LATERAL ")) +
                   "; RETURN NULL; END $$";
        out << "DROP TRIGGER IF EXISTS " + pieces + "_ai ON " + t.name;
        out << "CREATE TRIGGER " + pieces + "_ai AFTER INSERT ON " + t.name +
                   " REFERENCING NEW TABLE AS Nuevos FOR EACH STATEMENT EXECUTE FUNCTION " + added + "()";
        out << "DROP TRIGGER IF EXISTS " + pieces + "_au ON " + t.name;
        out << "CREATE TRIGGER " + pieces + "_au AFTER UPDATE OF " + column + ", " + t.firstHolders + ", " +
                   key + " ON " + t.name + " FOR EACH ROW WHEN (OLD." + t.firstHolders +
                   " IS DISTINCT FROM NEW." + t.firstHolders + " OR OLD." + column +
                   " IS DISTINCT FROM NEW." + column + " OR OLD." + key + " IS DISTINCT FROM NEW." + key +
                   ") EXECUTE FUNCTION " + function + "()";
        return out;
    }
    // SQLite's triggers take no WITH, so the positions come from the short texts' table of them.
    const QString positions = t.name + QStringLiteral("_Posiciones");
    const QString last = QString::number(kShortTextPositions);
    out << "CREATE TABLE IF NOT EXISTS " + positions + " (N INTEGER PRIMARY KEY)";
    out << "INSERT INTO " + positions +
               " (N) WITH RECURSIVE P (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM P WHERE N < " + last +
               ") SELECT N FROM P WHERE NOT EXISTS (SELECT 1 FROM " + positions + ')';
    // One upsert of the new row's pieces. Its conflict clause is its own: a statement writing products
    // with OR IGNORE or OR REPLACE lends that to a trigger's plain INSERT, never to an upsert.
    const QString nueva = "(SELECT " + dialect.foldForSearch("new." + column) + " AS F, new." + column +
                          " AS Nombre, new." + key + " AS Id)";
    const QString added = "INSERT INTO " + pieces +
                          " (Texto, Nombre, Id) SELECT DISTINCT Texto, Nombre, Id FROM (" +
                          sqliteFirstHolderPieces(t.name, nueva, "length(new." + column + ')') +
                          ") WHERE TRUE" + firstHoldersUpsert(pieces) + ';';
    // Replaced, not kept, so a database made with an earlier body gets this one.
    for (const char* suffix : {"_ai", "_au"})
        out << "DROP TRIGGER IF EXISTS " + pieces + QLatin1String(suffix);
    const QString trigger = "CREATE TRIGGER " + pieces;
    out << trigger + "_ai AFTER INSERT ON " + t.name + " BEGIN " + added + " END";
    out << trigger + "_au AFTER UPDATE OF " + column + ", " + key + " ON " + t.name + " WHEN old." + column +
               " IS NOT new." + column + " OR old." + key + " IS NOT new." + key + " BEGIN " + added + " END";
    return out;
}

} // namespace

QStringList searchedColumns(const Table& t, const platform::db::Dialect& dialect) {
    if (dialect.trigramInLike())
        return t.search;
    QStringList out;
    for (const QString& c : t.search) {
        QString columna = c;
        for (const Table::FoldedSearch& f : t.foldSearch)
            if (f.column == c)
                columna = f.folded;
        out << columna;
    }
    return out;
}

QString firstHoldersTable(const QString& table) {
    return table + QStringLiteral("_Primeros");
}

bool fillFirstHolders(platform::db::Connection& cnn, const Table& t,
                      const std::function<void(qint64, qint64)>& avance) {
    namespace db = platform::db;
    if (t.firstHolders.isEmpty())
        return false;
    const QString pieces = firstHoldersTable(t.name);
    if (db::first(cnn, "SELECT 1 FROM " + pieces + " LIMIT 1"))
        return false;
    const auto [key, column] = firstHoldersColumns(t);
    const bool sqlite = !cnn.dialect().statementTriggers();
    const QString where = " WHERE " + t.firstHolders + " IS NOT NULL AND " + column + " IS NOT NULL";
    const qint64 total = db::scalar(cnn, "SELECT COUNT(*) FROM " + t.name + where).toLongLong();
    const QString marca =
        "INSERT INTO " + pieces + " (Texto, Id) VALUES ('" + firstHoldersShortMark() + "', 0)";
    if (total == 0) {
        db::exec(cnn, marca);
        return false;
    }
    if (avance)
        avance(0, total);
    // A piece's three characters, 21 bits each (each one more than its code, so a shorter name's whole
    // text ends in none); the mark of a name too long for its pieces apart.
    constexpr quint64 kLargo = ~quint64(0);
    struct Primero {
        QVariant nombre;
        QVariant id;
    };
    QHash<quint64, qsizetype> vistas;
    std::vector<Primero> primeros;
    QVariantList dudosas;
    QSqlQuery q = db::exec(cnn, "SELECT " + t.firstHolders + ", " + column + ", " + key + " FROM " + t.name +
                                    where + " ORDER BY " + column + ", " + key);
    qint64 leidas = 0;
    QList<uint> letras;
    while (q.next()) {
        const QVariant nombre = q.value(1);
        const QString plegado = q.value(0).toString();
        if (avance && ++leidas % 20000 == 0)
            avance(leidas, total);
        // A text SQLite may hold otherwise than it reads back: its pieces are cut by the database,
        // as its trigger cuts them.
        if (sqlite &&
            (db::storedValueOnly(plegado) || db::storedValueOnly(nombre) || plegado.contains(QChar(0)))) {
            dudosas << q.value(2);
            continue;
        }
        // Characters as the engines count them: code points. SQLite's LIKE also folds the Kelvin
        // sign and the long s, which its lower() leaves.
        letras = plegado.toUcs4();
        if (sqlite)
            for (uint& c : letras)
                c = c == 0x212A ? uint(u'k') : c == 0x017F ? uint(u's') : c;
        qsizetype posiciones = std::max(letras.size() - 2, std::min<qsizetype>(letras.size(), 1));
        if (sqlite && letras.size() > kShortTextPositions + 2) {
            posiciones = kShortTextPositions;
            if (!vistas.contains(kLargo)) {
                vistas.insert(kLargo, qsizetype(primeros.size()));
                primeros.push_back({nombre, q.value(2)});
            }
        }
        for (qsizetype k = 0; k < posiciones; ++k) {
            quint64 pieza = 0;
            for (qsizetype n = k; n < k + 3; ++n)
                pieza = pieza << 21 | (n < letras.size() ? letras[n] + 1 : 0);
            if (!vistas.contains(pieza)) {
                vistas.insert(pieza, qsizetype(primeros.size()));
                primeros.push_back({nombre, q.value(2)});
            }
        }
    }
    q.finish();
    std::vector<db::Params> filas;
    filas.reserve(size_t(vistas.size()));
    for (auto it = vistas.cbegin(); it != vistas.cend(); ++it) {
        QString texto;
        if (it.key() != kLargo) {
            char32_t c[3];
            qsizetype n = 0;
            for (const int corrimiento : {42, 21, 0})
                if (const quint64 letra = it.key() >> corrimiento & 0x1FFFFF; letra != 0)
                    c[n++] = char32_t(letra - 1);
            texto = QString::fromUcs4(c, n);
        } else {
            texto = QStringLiteral("");
        }
        const Primero& p = primeros[size_t(it.value())];
        filas.push_back({{QStringLiteral("texto"), texto},
                         {QStringLiteral("nombre"), p.nombre},
                         {QStringLiteral("id"), p.id}});
    }
    if (!filas.empty())
        db::execRows(cnn, "INSERT INTO " + pieces + " (Texto, Nombre, Id) VALUES", "(:texto, :nombre, :id)",
                     {}, filas);
    // The rows left to the database, through the trigger's own statement.
    for (const QVariant& id : dudosas)
        db::exec(cnn,
                 "INSERT INTO " + pieces + " (Texto, Nombre, Id) " +
                     sqliteFirstHolders(t, cnn.dialect(), "T." + key + " = :id") + firstHoldersUpsert(pieces),
                 {{QStringLiteral("id"), id}});
    db::exec(cnn, marca);
    if (avance)
        avance(total, total);
    return true;
}

QString firstHoldersShortMark() {
    return QStringLiteral("cortos");
}

QString shortTextTable(const QString& table) {
    return table + QStringLiteral("_Cortos");
}

QString shortTextInsertTrigger(const QString& table) {
    return shortTextTable(table) + QStringLiteral("_ai");
}

bool shortTextPieces(const QString& value, QSet<quint64>& pieces) {
    const auto folded = [](char32_t c) -> quint64 {
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        else if (c == U'\u212A')
            c = U'k';
        else if (c == U'\u017F')
            c = U's';
        return quint64(c) + 1;
    };
    // Characters as SQLite counts them: whole code points of the UTF-8 it stores.
    QVarLengthArray<quint64, 512> found;
    quint64 before = 0;
    qsizetype n = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        char32_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            u = QChar::surrogateToUcs4(c, value.at(++i));
        else if (c.isSurrogate() || u == 0)
            return false;
        const quint64 now = folded(u);
        // The piece of two that starts at the character before, within the positions kept.
        if (n > 0 && n <= kShortTextPositions)
            found.append(before << 32 | now);
        if (++n <= kShortTextPositions)
            found.append(now);
        before = now;
    }
    if (n > kShortTextPositions)
        found.append(0);
    for (const quint64 piece : found)
        pieces.insert(piece);
    return true;
}

QString shortTextPiece(quint64 piece) {
    const char32_t chars[] = {char32_t((piece >> 32) - 1), char32_t((piece & 0xFFFFFFFF) - 1)};
    if (piece == 0)
        return QStringLiteral("");
    return piece >> 32 ? QString::fromUcs4(chars, 2) : QString::fromUcs4(chars + 1, 1);
}

QString shortTextRowStatement(const Table& t) {
    QString key;
    for (const Column& c : t.columns)
        if (c.primaryKey)
            key = c.name;
    return "INSERT OR IGNORE INTO " + shortTextTable(t.name) + " (Texto, Columna) " +
           sqliteShortTextArms(t, QStringLiteral("R"), t.name + " R, ", " AND R." + key + " = :id");
}

QList<Table> parseTables(const QString& source) {
    QList<Table> out;
    const QStringList lines = source.split(u'\n');
    QHash<QString, int> seen;
    bool inView = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        if (inView) {
            if (text.trimmed() == QLatin1String("end"))
                inView = false;
            else
                out.last().viewSql += text.trimmed() + u'\n';
            continue;
        }
        const int comment = text.indexOf(QLatin1String("--"));
        if (comment >= 0)
            text = text.left(comment);
        const QString body = text.simplified();
        if (body.isEmpty())
            continue;
        const int lineNo = i + 1;
        if (body.startsWith(QLatin1String("table ")) || body.startsWith(QLatin1String("view "))) {
            QStringList words = body.split(u' ');
            if (words.size() < 3)
                fail(lineNo, body, QStringLiteral("a table needs a name and its databases"));
            Table t;
            t.name = words.at(1);
            if (seen.contains(t.name.toLower()))
                fail(lineNo, body, QStringLiteral("table defined twice"));
            seen.insert(t.name.toLower(), 1);
            for (int w = 2; w < words.size(); ++w)
                t.databases << databaseNamed(words.at(w), lineNo, body);
            out << t;
            inView = words.at(0) == QLatin1String("view");
            continue;
        }
        if (out.isEmpty())
            fail(lineNo, body, QStringLiteral("column outside a table"));
        Table& t = out.last();
        if (!t.viewSql.isEmpty())
            fail(lineNo, body, QStringLiteral("line after a view"));
        if (body.startsWith(QLatin1String("unique "))) {
            t.uniques << columnList(body.mid(7));
        } else if (body.startsWith(QLatin1String("index "))) {
            t.indexes << columnList(body.mid(6));
        } else if (body.startsWith(QLatin1String("foldindex "))) {
            t.foldIndexes << columnList(body.mid(10));
        } else if (body.startsWith(QLatin1String("search "))) {
            t.search << columnList(body.mid(7));
        } else if (body.startsWith(QLatin1String("foldsearch "))) {
            const QStringList partes = body.mid(11).simplified().split(u' ');
            if (partes.size() != 3 || partes.at(1) != QLatin1String("into"))
                fail(lineNo, body, QStringLiteral("foldsearch <column> into <folded column>"));
            t.foldSearch << Table::FoldedSearch{partes.at(0), partes.at(2)};
        } else if (body.startsWith(QLatin1String("shorttext "))) {
            t.shortTexts << columnList(body.mid(10));
        } else if (body.startsWith(QLatin1String("firstholders "))) {
            t.firstHolders = body.mid(13).trimmed();
        } else if (body.startsWith(QLatin1String("fillfactor "))) {
            bool ok = false;
            t.fillFactor = body.mid(11).trimmed().toInt(&ok);
            if (!ok || t.fillFactor < 10 || t.fillFactor > 100)
                fail(lineNo, body, QStringLiteral("a fill factor is a percent from 10 to 100"));
        } else if (body.startsWith(QLatin1String("vacuuminserts "))) {
            bool ok = false;
            t.vacuumInserts = body.mid(14).trimmed().toInt(&ok);
            if (!ok || t.vacuumInserts < 1)
                fail(lineNo, body, QStringLiteral("the inserts before a vacuum are a whole number above 0"));
        } else {
            Column c = parseColumn(body, lineNo, body);
            if (t.column(c.name))
                fail(lineNo, body, QStringLiteral("column defined twice"));
            t.columns << c;
        }
    }
    for (const Table& t : out) {
        QList<QStringList> indexed = t.uniques + t.indexes;
        indexed << t.foldIndexes << t.search << t.shortTexts;
        for (const QStringList& cols : indexed)
            for (const QString& c : cols)
                if (!t.column(c))
                    throw std::runtime_error(
                        QStringLiteral("schema: index on unknown column %1.%2").arg(t.name, c).toStdString());
        for (const Table::FoldedSearch& f : t.foldSearch) {
            if (!t.search.contains(f.column))
                throw std::runtime_error(QStringLiteral("schema: %1.%2 is not a search column")
                                             .arg(t.name, f.column)
                                             .toStdString());
            if (!t.column(f.folded))
                throw std::runtime_error(QStringLiteral("schema: folded column %1.%2 unknown")
                                             .arg(t.name, f.folded)
                                             .toStdString());
        }
        if (!t.firstHolders.isEmpty() &&
            std::none_of(t.foldSearch.cbegin(), t.foldSearch.cend(),
                         [&t](const Table::FoldedSearch& f) { return f.folded == t.firstHolders; }))
            throw std::runtime_error(QStringLiteral("schema: %1.%2 is no folded search column")
                                         .arg(t.name, t.firstHolders)
                                         .toStdString());
    }
    if (inView)
        throw std::runtime_error("schema: a view without its end line");
    return out;
}

const QList<Table>& tables() {
    static const QList<Table> all = [] {
        QString source;
        for (const char* part :
             {tablesSystem(), tablesTopups(), tablesProducts(), tablesSales(), tablesCash(), tablesCards(),
              tablesInvoicing(), tablesPurchasing(), tablesFinance()})
            source += QString::fromUtf8(part) + '\n';
        return parseTables(source);
    }();
    return all;
}

QList<Table> tablesOf(Database db) {
    QList<Table> out;
    for (const Table& t : tables())
        if (t.databases.contains(db))
            out << t;
    return out;
}

QStringList missingTablesAndColumns(platform::db::Connection& cnn, Database db) {
    // One catalogue query for every column: this runs on each start of the program.
    const QString sql = cnn.dialect().allColumnsQuery();
    QHash<QString, QSet<QString>> existentes;
    for (const QVariantList& r : platform::db::rowValues(cnn, sql))
        existentes[r.at(0).toString().toLower()].insert(r.at(1).toString().toLower());
    QStringList faltan;
    for (const Table& t : tablesOf(db)) {
        if (!t.viewSql.isEmpty())
            continue;
        const auto it = existentes.constFind(t.name.toLower());
        if (it == existentes.constEnd()) {
            faltan << t.name;
            continue;
        }
        for (const Column& c : t.columns)
            if (!it->contains(c.name.toLower()))
                faltan << t.name + u'.' + c.name;
    }
    return faltan;
}

const Table* findTable(const QString& name) {
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString columnDefinition(const Column& c, const platform::db::Dialect& dialect, bool ownKey) {
    QString d = c.name + ' ' + dialect.columnType(c.type, c.length);
    if (ownKey)
        d += QStringLiteral(" PRIMARY KEY");
    if (c.notNull)
        d += QStringLiteral(" NOT NULL");
    if (!c.defaultValue.isEmpty())
        d += " DEFAULT " + c.defaultValue;
    return d;
}

QString columnDefinition(const Table& t, const Column& c, const platform::db::Dialect& dialect, bool ownKey) {
    QString d = columnDefinition(c, dialect, ownKey);
    if (hasRange(c) && !dialect.oneCheckPerTable())
        d += ' ' + rangeConstraint(t, c);
    return d;
}

bool hasRange(const Column& c) {
    return c.type == ColumnType::Money || c.type == ColumnType::Double;
}

double rangeMinimum(const Column& c) {
    return c.nonNegative ? 0.0 : -kRangeCap;
}

double rangeMaximum(const Column&) {
    return kRangeCap;
}

QString rangeName(const Table& t, const Column& c) {
    return indexName(QStringLiteral("rg"), t.name, {c.name});
}

QString rangeCondition(const Column& c, const QString& value) {
    // The bounds are written as the decimal texts a person reads, so both engines compare against
    // the same number (PostgreSQL's NUMERIC and SQLite's REAL both take 9999999999.99 exactly).
    const QString tope = QString::number(kRangeCap, 'f', 2);
    return value + " BETWEEN " + (c.nonNegative ? QStringLiteral("0") : '-' + tope) + " AND " + tope;
}

QString rangeConstraint(const Table& t, const Column& c) {
    return "CONSTRAINT " + rangeName(t, c) + " CHECK (" + rangeCondition(c, c.name) + ')';
}

QString rangeRefusal(const QString& name) {
    struct Rango {
        QString columna;
        QString rango;
    };
    static const QHash<QString, Rango> rangos = [] {
        QHash<QString, Rango> out;
        for (const Table& t : tables())
            for (const Column& c : t.columns)
                if (hasRange(c))
                    out.insert(rangeName(t, c), {c.name, rangeText(c)});
        return out;
    }();
    const auto it = rangos.constFind(name.toLower());
    if (it == rangos.constEnd())
        return {};
    return QStringLiteral("El valor de %1 está fuera del rango permitido (%2).").arg(it->columna, it->rango);
}

namespace {

// The range columns of `t` gathered by type and by lower end: the table's one CHECK compares each
// group's greatest and least value with its bounds, a handful of expressions for the server to
// prepare where one per column cost it most of the statement.
QString tableRangeCondition(const Table& t) {
    const QString tope = QString::number(kRangeCap, 'f', 2);
    QStringList parts;
    for (const ColumnType type : {ColumnType::Money, ColumnType::Double}) {
        QStringList all, nonNegative, signedOnes;
        for (const Column& c : t.columns) {
            if (!hasRange(c) || c.type != type)
                continue;
            all << c.name;
            (c.nonNegative ? nonNegative : signedOnes) << c.name;
        }
        if (all.isEmpty())
            continue;
        parts << "GREATEST(" + all.join(QStringLiteral(", ")) + ") <= " + tope;
        if (!nonNegative.isEmpty())
            parts << "LEAST(" + nonNegative.join(QStringLiteral(", ")) + ") >= 0";
        if (!signedOnes.isEmpty())
            parts << "LEAST(" + signedOnes.join(QStringLiteral(", ")) + ") >= -" + tope;
    }
    return parts.join(QStringLiteral(" AND "));
}

// A value of the server's list of a refused row, by the column it stands for: "null" for any; a
// number for an amount; otherwise any single piece but a text's, which may hold ", " itself.
bool pieceFits(const Column& c, const QString& piece) {
    if (piece == QLatin1String("null"))
        return true;
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression number(
        QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?|NaN|-?Infinity)$"));
    switch (c.type) {
    case ColumnType::AutoId:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return whole.match(piece).hasMatch();
    case ColumnType::Money:
    case ColumnType::Double:
        return number.match(piece).hasMatch();
    case ColumnType::Boolean:
        return piece == QLatin1String("t") || piece == QLatin1String("f");
    default:
        return true;
    }
}

bool takesSeveralPieces(const Column& c) {
    return c.type == ColumnType::Text || c.type == ColumnType::Memo;
}

bool outsideRange(const Column& c, const QString& piece) {
    if (piece == QLatin1String("null"))
        return false;
    bool ok = false;
    const double v = piece.toDouble(&ok);
    return !ok || !(v >= rangeMinimum(c) && v <= rangeMaximum(c));
}

// The column of `t` whose value the server's list of a refused row holds outside its range. The
// list follows the table's columns in order, texts unquoted: each piece is matched to a column by
// its form, a text taking as many pieces as the others leave it. Null when the list does not fit.
const Column* refusedColumn(const Table& t, const QString& engineText) {
    const qsizetype detail = engineText.indexOf(u'\n');
    if (detail < 0)
        return nullptr;
    // The list is the detail line's, between its first and its last parenthesis (a driver may add
    // its own words, in parentheses too, on the lines after).
    const qsizetype open = engineText.indexOf(u'(', detail);
    if (open < 0)
        return nullptr;
    const qsizetype end = engineText.indexOf(u'\n', open);
    const qsizetype close = engineText.lastIndexOf(u')', end < 0 ? -1 : end);
    if (close <= open)
        return nullptr;
    const QStringList pieces = engineText.mid(open + 1, close - open - 1).split(QStringLiteral(", "));
    const qsizetype n = t.columns.size(), m = pieces.size();
    // fits[i][j]: columns from i on can take the pieces from j on.
    std::vector<std::vector<char>> fits(static_cast<size_t>(n + 1), std::vector<char>(size_t(m + 1), 0));
    fits[size_t(n)][size_t(m)] = 1;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const Column& c = t.columns[i];
        for (qsizetype j = m - 1; j >= 0; --j) {
            if (takesSeveralPieces(c)) {
                for (qsizetype k = j + 1; k <= m && !fits[size_t(i)][size_t(j)]; ++k)
                    fits[size_t(i)][size_t(j)] = fits[size_t(i + 1)][size_t(k)];
            } else {
                fits[size_t(i)][size_t(j)] = pieceFits(c, pieces[j]) && fits[size_t(i + 1)][size_t(j + 1)];
            }
        }
    }
    if (!fits[0][0])
        return nullptr;
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Column& c = t.columns[i];
        if (takesSeveralPieces(c)) {
            qsizetype k = j + 1;
            while (!fits[size_t(i + 1)][size_t(k)])
                ++k;
            j = k;
            continue;
        }
        if (hasRange(c) && outsideRange(c, pieces[j]))
            return &c;
        ++j;
    }
    return nullptr;
}

} // namespace

QString tableRangeName(const Table& t) {
    const QString condition = tableRangeCondition(t);
    if (condition.isEmpty())
        return {};
    // Named after what it holds, so a build that declares another column replaces it.
    const QString h = QString::fromLatin1(
        QCryptographicHash::hash(condition.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return QStringLiteral("rg_") + t.name.toLower().left(48) + QLatin1Char('_') + h;
}

QString tableRangeConstraint(const Table& t) {
    const QString condition = tableRangeCondition(t);
    if (condition.isEmpty())
        return {};
    return "CONSTRAINT " + tableRangeName(t) + " CHECK (" + condition + ')';
}

QString rangeRefusalIn(const QString& engineText) {
    static const QRegularExpression name(QStringLiteral("\\b(rg_\\w+)"));
    const QString refused = name.match(engineText).captured(1).toLower();
    if (refused.isEmpty())
        return {};
    if (QString column = rangeRefusal(refused); !column.isEmpty())
        return column;
    static const QHash<QString, const Table*> checks = [] {
        QHash<QString, const Table*> out;
        for (const Table& t : tables())
            if (const QString n = tableRangeName(t); !n.isEmpty())
                out.insert(n, &t);
        return out;
    }();
    const Table* t = checks.value(refused);
    if (!t)
        return {};
    if (const Column* c = refusedColumn(*t, engineText))
        return rangeRefusal(rangeName(*t, *c));
    return QStringLiteral("Un valor de %1 está fuera del rango permitido.").arg(t->name);
}

QString rangeText(const Column& c) {
    const QLocale cifras(QLocale::English);
    return QStringLiteral("de %1 a %2")
        .arg(cifras.toString(rangeMinimum(c), 'f', 2), cifras.toString(rangeMaximum(c), 'f', 2));
}

QString createTableStatement(const Table& t, const platform::db::Dialect& dialect, const QString& as,
                             bool ranges) {
    QStringList defs;
    int keys = 0;
    for (const Column& c : t.columns)
        if (c.primaryKey && c.type != ColumnType::AutoId)
            ++keys;
    QStringList keyCols;
    for (const Column& c : t.columns) {
        const bool ownKey = c.primaryKey && c.type != ColumnType::AutoId && keys == 1;
        if (c.primaryKey && c.type != ColumnType::AutoId && keys > 1)
            keyCols << c.name;
        defs << (ranges ? columnDefinition(t, c, dialect, ownKey) : columnDefinition(c, dialect, ownKey));
    }
    if (!keyCols.isEmpty())
        defs << "PRIMARY KEY (" + keyCols.join(QStringLiteral(", ")) + ')';
    if (ranges && dialect.oneCheckPerTable())
        if (const QString check = tableRangeConstraint(t); !check.isEmpty())
            defs << check;
    return "CREATE TABLE IF NOT EXISTS " + (as.isEmpty() ? t.name : as) + " (\n  " +
           defs.join(QStringLiteral(",\n  ")) + "\n)";
}

QString uniqueIndexName(const Table& t, const QStringList& columns) {
    return indexName(QStringLiteral("ux"), t.name, columns);
}

QString viewStatement(const Table& t) {
    return "CREATE VIEW " + t.name + " AS\n" + t.viewSql.trimmed();
}

QString viewSignature(const Table& t) {
    return QString::fromLatin1(
        QCryptographicHash::hash(viewStatement(t).toUtf8(), QCryptographicHash::Sha1).toHex());
}

QStringList tableStatements(const Table& t, const platform::db::Dialect& dialect, bool ranges) {
    QStringList out;
    out << createTableStatement(t, dialect, {}, ranges);
    // Apart from the CREATE, so an older database's table gets it too; only pages written later
    // keep the room, and rows move to them as they are updated.
    if (t.fillFactor > 0 && dialect.tableStorageParameters())
        out << "ALTER TABLE " + t.name + " SET (fillfactor = " + QString::number(t.fillFactor) + ')';
    if (t.vacuumInserts > 0 && dialect.tableStorageParameters())
        out << "ALTER TABLE " + t.name +
                   " SET (autovacuum_vacuum_insert_threshold = " + QString::number(t.vacuumInserts) +
                   ", autovacuum_vacuum_insert_scale_factor = 0)";
    for (const QStringList& u : t.uniques)
        out << "CREATE UNIQUE INDEX IF NOT EXISTS " + uniqueIndexName(t, u) + " ON " + t.name + " (" +
                   u.join(QStringLiteral(", ")) + ')';
    for (const QStringList& ix : t.indexes)
        out << "CREATE INDEX IF NOT EXISTS " + indexName(QStringLiteral("ix"), t.name, ix) + " ON " + t.name +
                   " (" + ix.join(QStringLiteral(", ")) + ')';
    for (const QString& c : t.foldIndexes)
        out << "CREATE INDEX IF NOT EXISTS " + indexName(QStringLiteral("fx"), t.name, {c}) + " ON " +
                   t.name + " (" + dialect.foldCase(c) + ')';
    if (!t.foldSearch.isEmpty())
        out << foldedStatements(t, dialect);
    if (!t.search.isEmpty())
        out << searchStatements(t, dialect);
    if (!t.shortTexts.isEmpty())
        out << shortTextStatements(t, dialect);
    if (!t.firstHolders.isEmpty())
        out << firstHoldersStatements(t, dialect);
    return out;
}

QStringList createStatements(const QList<Table>& tables, Database db, const platform::db::Dialect& dialect,
                             bool ranges) {
    QStringList out;
    QStringList views;
    for (const Table& t : tables) {
        if (!t.databases.contains(db))
            continue;
        if (!t.viewSql.isEmpty()) {
            // Views go last, after the tables they read; replaced so a new build's view wins.
            views << dialect.replaceView(t.name, t.viewSql.trimmed());
            // The server keeps the view rewritten: its comment tells the update which text made it.
            // The digest is hex digits computed here, nothing typed.
            if (dialect.rewritesViews())
                views << "COMMENT ON VIEW " + t.name + " IS '" + viewSignature(t) + '\'';
            continue;
        }
        out << tableStatements(t, dialect, ranges);
    }
    return out + views;
}

QStringList createStatements(Database db, const platform::db::Dialect& dialect) {
    return createStatements(tables(), db, dialect);
}

void createDatabase(platform::db::Connection& cnn, Database db) {
    platform::db::Transaction tx(cnn);
    for (const QString& stmt : createStatements(db, cnn.dialect()))
        platform::db::exec(cnn, stmt);
    for (const Table& t : tablesOf(db))
        fillFirstHolders(cnn, t);
    insertDefaultRows(cnn, db);
    tx.commit();
}

} // namespace schema
