/*
 * Builds the SQL text that has to differ between SQLite and PostgreSQL; the methods only return
 * strings and run nothing. One shared object per engine answers, and callers splice its pieces
 * into their statements. Expressions, table and column names go in exactly as given, while values
 * travel as named parameters. Where an engine needs no such clause or statement the answer is an
 * empty string, which callers must be ready for. The accent tables in the middle serve both the
 * SQL builders and the in-memory text functions, so both fold alike.
 */
#include "platform/db/Dialect.h"
#include "platform/db/SqliteLibrary.h"

#include "platform/core/Text.h"

#include <QStringList>
#include <iterator>
#include <string>

namespace platform::db {

// Each object is built once, on first use, and lives until the program exits, so callers may keep
// the reference.
const Dialect& Dialect::of(Engine engine) {
    static const Dialect sqlite(Engine::SQLite);
    static const Dialect pg(Engine::PostgreSQL);
    return engine == Engine::SQLite ? sqlite : pg;
}

QString Dialect::name() const {
    return engine_ == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString Dialect::ilike() const {
    return engine_ == Engine::SQLite ? QStringLiteral("LIKE") : QStringLiteral("ILIKE");
}

// The leading space lets it be appended straight to a SELECT. SQLite has no row locks: a writer
// locks the whole file.
QString Dialect::forUpdate() const {
    return engine_ == Engine::SQLite ? QString() : QStringLiteral(" FOR UPDATE");
}

// Sessions asking for the same :turno queue here until the holder's transaction ends; there is no
// unlock, and outside a transaction the lock would go with the statement itself.
QString Dialect::takeTurns() const {
    return engine_ == Engine::SQLite ? QString() : QStringLiteral("SELECT pg_advisory_xact_lock(:turno)");
}

// The final true limits the setting to the current transaction. set_config is used because a plain
// SET accepts no bound parameter.
QString Dialect::lockWaitLimit() const {
    return engine_ == Engine::SQLite ? QString()
                                     : QStringLiteral("SELECT set_config('lock_timeout', :limite, true)");
}

// Both give local time, but LOCALTIMESTAMP stays at the transaction's start however long it runs.
QString Dialect::now() const {
    return engine_ == Engine::SQLite ? QStringLiteral("datetime('now','localtime')")
                                     : QStringLiteral("LOCALTIMESTAMP");
}

QString Dialect::datePart(const QString& part, const QString& expr) const {
    if (engine_ == Engine::PostgreSQL)
        return "CAST(EXTRACT(" + part.toUpper() + " FROM " + expr + ") AS INTEGER)";
    // Year is the default for a part that is not month, day or hour. strftime gives padded text,
    // so the CAST below turns '07' into 7.
    QString fmt = QStringLiteral("%Y");
    if (part.compare(QLatin1String("month"), Qt::CaseInsensitive) == 0)
        fmt = QStringLiteral("%m");
    else if (part.compare(QLatin1String("day"), Qt::CaseInsensitive) == 0)
        fmt = QStringLiteral("%d");
    else if (part.compare(QLatin1String("hour"), Qt::CaseInsensitive) == 0)
        fmt = QStringLiteral("%H");
    return "CAST(strftime('" + fmt + "', " + expr + ") AS INTEGER)";
}

QString Dialect::dateOf(const QString& expr) const {
    if (engine_ == Engine::SQLite)
        return "date(" + expr + ")";
    return "CAST(" + expr + " AS DATE)";
}

QString Dialect::toText(const QString& expr) const {
    return "CAST(" + expr + " AS TEXT)";
}

// The false makes setval's number the next one handed out: a highest id of 41 gives 42, an empty
// table gives 1. The column name is matched literally, hence the lower case, as unquoted names are
// stored. SQLite follows explicit ids by itself.
QString Dialect::resyncAutoId(const QString& table, const QString& column) const {
    if (engine_ == Engine::SQLite)
        return {};
    return "SELECT setval(pg_get_serial_sequence('" + table.toLower() + "', '" + column.toLower() +
           "'), COALESCE(MAX(" + column + "), 0) + 1, false) FROM " + table;
}

// Must run before the transaction's first query; from then on its reads all see the same snapshot.
QString Dialect::snapshotReadOnly() const {
    return engine_ == Engine::SQLite
               ? QString()
               : QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
}

// Goes at the end of a subquery: PostgreSQL does not merge one with an OFFSET into the outer
// query, so it is planned apart.
QString Dialect::optimizerFence() const {
    return engine_ == Engine::SQLite ? QString() : QStringLiteral(" OFFSET 0");
}

QString Dialect::textAggregate(const QString& expr) const {
    if (engine_ == Engine::SQLite)
        return "group_concat(" + expr + ", ',')";
    return "string_agg(CAST(" + expr + " AS TEXT), ',')";
}

// Writes a PostgreSQL array literal, such as {4,7,9}, or {} for no ids. One parameter carries the
// whole list, so the statement's text need not change with its length.
QString Dialect::idArray(const std::vector<qint64>& ids) {
    QString lista = QStringLiteral("{");
    for (size_t k = 0; k < ids.size(); ++k)
        lista += (k > 0 ? QStringLiteral(",") : QString()) + QString::number(ids[k]);
    return lista + u'}';
}

// SQLite has no CREATE OR REPLACE VIEW, so the statements must run in the order listed.
// PostgreSQL's replacement only accepts new columns at the end; other changes need dropView first.
QStringList Dialect::replaceView(const QString& name, const QString& select) const {
    if (engine_ == Engine::SQLite)
        return {"DROP VIEW IF EXISTS " + name, "CREATE VIEW " + name + " AS\n" + select};
    return {"CREATE OR REPLACE VIEW " + name + " AS\n" + select};
}

// Yields one table and column pair per row. PostgreSQL's catalogue also lists system columns
// (attnum below 1) and keeps dropped ones, so both are filtered out.
QString Dialect::allColumnsQuery() const {
    if (engine_ == Engine::SQLite)
        return QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE "
                              "m.type = 'table'");
    return QStringLiteral("SELECT c.relname, a.attname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                          "c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.relkind IN "
                          "('r', 'p') AND n.nspname = current_schema() AND a.attnum > 0 AND NOT "
                          "a.attisdropped");
}

// Meant for an emptied table: with rows left, SQLite goes on from the highest id, while PostgreSQL
// restarts at 1 and would collide with them.
QString Dialect::restartAutoId(const QString& table, const QString& column) const {
    if (engine_ == Engine::SQLite)
        return "DELETE FROM sqlite_sequence WHERE lower(name) = '" + table.toLower() + '\'';
    return "ALTER TABLE " + table + " ALTER COLUMN " + column + " RESTART WITH 1";
}

// CASCADE also removes the views built on this one, which must then be created again.
QString Dialect::dropView(const QString& name) const {
    return "DROP VIEW IF EXISTS " + name +
           (engine_ == Engine::SQLite ? QString() : QStringLiteral(" CASCADE"));
}

QString Dialect::quietNotices() const {
    return engine_ == Engine::SQLite ? QString() : QStringLiteral("SET LOCAL client_min_messages = warning");
}

// The search table's rowid must equal idExpr, as that is what ties its matches to the rows. An
// empty answer means no condition to add, so it must not be joined with a bare AND.
QString Dialect::trigramFilter(const QString& table, const QString& idExpr, const QString& param) const {
    if (trigramInLike())
        return {};
    const QString fts = trigramTable(table);
    return idExpr + " IN (SELECT rowid FROM " + fts + " WHERE " + fts + " MATCH :" + param + ')';
}

// Limits the phrase to the given columns: columns a and b with the text 5" give {a b} : "5""".
QString Dialect::trigramQuery(const QStringList& columns, const QString& text) {
    // One phrase: quotes doubled, so nothing typed is read as query syntax, and no half of a pair
    // standing alone to take the closing quote with it.
    QString phrase = platform::withWholeCharacters(text);
    phrase.replace(u'"', QStringLiteral("\"\""));
    return '{' + columns.join(u' ') + QStringLiteral("} : \"") + phrase + u'"';
}

QString Dialect::foldCase(const QString& expr) const {
    return "lower(" + expr + ')';
}

namespace {
// Each accented letter and its plain one, at the same position.
constexpr char16_t kAcentos[] =
    u"\u00e1\u00e9\u00ed\u00f3\u00fa\u00fc\u00f1\u00c1\u00c9\u00cd\u00d3\u00da\u00dc\u00d1";
constexpr char16_t kLlanas[] = u"aeiouunAEIOUUN";
// A new pair must keep the layout: lower case in the first half, its capital at the same place in
// the second. With 14 letters, kMinusculas is (15 - 1) / 2 = 7, the terminator discounted.
static_assert(sizeof kAcentos == sizeof kLlanas);
// The lower-case letters come first in both, their capitals after.
constexpr qsizetype kMinusculas = (std::size(kLlanas) - 1) / 2;
} // namespace

QString Dialect::foldAccents(const QString& expr) const {
    const QString acentos = QString::fromUtf16(kAcentos);
    const QString llanas = QString::fromUtf16(kLlanas);
    if (engine_ == Engine::PostgreSQL)
        return "translate(" + expr + ", '" + acentos + "', '" + llanas + "')";
    // SQLite has no translate(), and fourteen nested replace() copied every name fourteen times:
    // the connection's own function (see installSqliteLike) copies a name without them once.
    if (driverHandleUsable())
        return "fold_accents(" + expr + ')';
    // A driver running another SQLite gets no function of ours: its replace() works on whole
    // characters of UTF-8 text too.
    QString out = expr;
    // Each turn wraps the previous expression, so the first letter's replace() ends up innermost.
    for (qsizetype k = 0; k < acentos.size(); ++k)
        out = "replace(" + out + ", '" + acentos.at(k) + "', '" + llanas.at(k) + "')";
    return out;
}

// Uses built-in functions only, so the expression does not depend on what the connection has
// installed. Accents go first because SQLite's built-in lower() changes only ASCII: É becomes E,
// then e.
QString Dialect::foldForSearch(const QString& expr) const {
    const QString acentos = QString::fromUtf16(kAcentos);
    const QString llanas = QString::fromUtf16(kLlanas);
    if (engine_ == Engine::PostgreSQL)
        return "lower(translate(" + expr + ", '" + acentos + "', '" + llanas + "'))";
    QString out = expr;
    for (qsizetype k = 0; k < acentos.size(); ++k)
        out = "replace(" + out + ", '" + acentos.at(k) + "', '" + llanas.at(k) + "')";
    return "lower(" + out + ')';
}

// The column must already hold text folded as foldForSearch does, since only the pattern is folded
// here. `param` comes without its colon, and a literal % or _ in its value needs a backslash
// before it.
QString Dialect::likeFolded(const QString& foldedColumn, const QString& param) const {
    // SQLite's LIKE ignores case by itself.
    const QString patron =
        engine_ == Engine::PostgreSQL ? foldForSearch(':' + param) : foldAccents(':' + param);
    return foldedColumn + " LIKE " + patron + " ESCAPE '\\'";
}

QString Dialect::likeIgnoringAccents(const QString& expr, const QString& param) const {
    return foldAccents(expr) + ' ' + ilike() + ' ' + foldAccents(':' + param) + " ESCAPE '\\'";
}

// Replaces one character by one, so length and case stay the same. An accent stored as a separate
// combining character is left alone.
QString Dialect::foldedText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const qsizetype k = QStringView(kAcentos).indexOf(c);
        if (k >= 0)
            c = QChar(kLlanas[k]);
    }
    return out;
}

// False when no letter has an accented form, as in "KB-20", so accents cannot change what matches.
// Expects plain letters: an accented one is not counted.
bool Dialect::accentsMatter(const QString& foldedText) {
    for (const QChar c : foldedText)
        if (QStringView(u"aeiounAEIOUN").contains(c))
            return true;
    return false;
}

// Builds every combination letter by letter, so the list multiplies: "un" gives 3 x 2 = 6
// spellings, or 5 x 3 = 15 with upperToo, which adds accented capitals but no plain ones. Keep the
// text short and already unaccented. Empty text gives one empty string.
QStringList Dialect::accentVariants(const QString& text, bool upperToo) {
    QStringList out{QString()};
    for (const QChar c : text) {
        QString formas(c);
        for (qsizetype k = 0; k < (upperToo ? 2 * kMinusculas : kMinusculas); ++k)
            if (QChar(kLlanas[k]).toLower() == c.toLower())
                formas += QChar(kAcentos[k]);
        QStringList siguiente;
        for (const QString& antes : out)
            for (const QChar f : formas)
                siguiente << antes + f;
        out = siguiente;
    }
    return out;
}

QString Dialect::columnType(ColumnType type, int length) const {
    const bool lite = engine_ == Engine::SQLite;
    switch (type) {
    // Already declares the primary key, so the table must not name another. BY DEFAULT lets a row
    // bring its own id, which PostgreSQL's sequence does not notice; resyncAutoId catches it up.
    case ColumnType::AutoId:
        return lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                    : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::BigInt:
        return QStringLiteral("BIGINT");
    case ColumnType::Double:
        return lite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Money:
        // Money is computed in doubles and rounded on the decimal text; the column keeps
        // four decimals as the old currency type did.
        return lite ? QStringLiteral("REAL") : QStringLiteral("NUMERIC(19,4)");
    // Only this type reads `length`; zero or less means 255. SQLite accepts the declaration but
    // does not enforce the limit.
    case ColumnType::Text:
        return length > 0 ? QStringLiteral("VARCHAR(%1)").arg(length) : QStringLiteral("VARCHAR(255)");
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    case ColumnType::DateTime:
        return lite ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP");
    case ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnType::Blob:
        return lite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    }
    return QStringLiteral("TEXT");
}

} // namespace platform::db
