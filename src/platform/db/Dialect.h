#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

enum class Engine { SQLite, PostgreSQL };

enum class ColumnType { AutoId, Integer, BigInt, Double, Money, Text, Memo, DateTime, Boolean, Blob };

// Every difference between the two engines' SQL lives here, so no caller tests the engine.
class Dialect {
public:
    static const Dialect& of(Engine engine);

    Engine engine() const { return engine_; }
    QString name() const;

    // Case-insensitive LIKE operator.
    QString ilike() const;
    // SQL expression for the database server's local date time (prefer binding the clock's value).
    QString now() const;
    // Calendar parts of a date column: "year", "month", "day", "hour".
    QString datePart(const QString& part, const QString& expr) const;
    // The date (without time) of a date-time expression, comparable with a bound QDate.
    QString dateOf(const QString& expr) const;
    // Text of a numeric expression, for concatenations.
    QString toText(const QString& expr) const;
    // After rows were inserted with explicit values in an AutoId column: the statement that moves
    // the generator past them (empty when the engine needs none).
    QString resyncAutoId(const QString& table, const QString& column) const;
    // Tail of a SELECT that reads rows about to be decided on and written back, so no other
    // session may decide on them until this transaction ends. SQLite needs none: its
    // transactions take the write lock before the first read (see Transaction).
    QString forUpdate() const;
    // A statement that makes the transactions binding the same number to :turno take turns until
    // each ends, for writers that read what they will number; empty on SQLite, whose writers take
    // turns already (see Transaction).
    QString takeTurns() const;
    // A statement that bounds, for the rest of the transaction, how long one statement waits on a
    // lock another session holds, to the text bound to :limite ("20s"; "0" lifts the bound); a
    // bound lock wait fails as a lock. Empty on SQLite, whose waits are bound by the busy timeout.
    QString lockWaitLimit() const;
    // Whether the database is a server reached over the network and shared by several
    // workstations, rather than a file of this machine: what the user is told when it is lost,
    // and the few behaviours the two editions always had apart.
    bool servesOverNetwork() const { return engine_ == Engine::PostgreSQL; }
    // A statement that makes the rest of the current transaction read one snapshot and write
    // nothing; empty where a transaction already is one snapshot (SQLite).
    QString snapshotReadOnly() const;
    // Appended to a derived table's SELECT so the planner keeps it apart instead of merging it
    // into the outer query; empty where no planner needs the fence.
    QString optimizerFence() const;
    // Whether GROUP BY hashes its groups beside a stream of rows, so one grouped read is cheaper
    // than grouping and then reading the rows' keys again from an index (PostgreSQL); SQLite
    // groups by sorting a copy, where the second read costs less.
    bool groupsByHashing() const { return engine_ == Engine::PostgreSQL; }
    // Whether an ascending ORDER BY puts NULLs last (PostgreSQL); SQLite puts them first.
    bool nullsSortLast() const { return engine_ == Engine::PostgreSQL; }
    // A comma-separated text aggregate of `expr` over a group's rows.
    QString textAggregate(const QString& expr) const;
    // Whether a whole column of values can be bound as one array (ANY, unnest), so a long list
    // is one statement whatever its length; else it goes in blocks of bound values.
    bool bindsArrays() const { return engine_ == Engine::PostgreSQL; }
    // The bound value for an array of ids: "{1,2,3}".
    static QString idArray(const std::vector<qint64>& ids);
    // Whether the engine finds a named bound value by walking the statement's list of names, so
    // a statement of thousands of values costs their square: such statements go in small parts.
    bool namesBoundLinearly() const { return engine_ == Engine::SQLite; }
    // Whether a VALUES list takes its types from its contents, so each bound value needs a cast
    // to its column's type; SQLite converts on storing, as it does any bound value.
    bool typesValueLists() const { return engine_ == Engine::PostgreSQL; }
    // Whether an UPDATE that changes nothing still writes a new version of the row, with an entry
    // in every index when its page is full: such updates skip unchanged rows themselves.
    bool rewritesUnchangedRows() const { return engine_ == Engine::PostgreSQL; }
    // Whether a trigger can run once per statement over all its new rows and call a stored
    // function (PostgreSQL); SQLite's triggers hold their statements and run once per row.
    bool statementTriggers() const { return engine_ == Engine::PostgreSQL; }
    // Whether a table's value checks are cheaper as one: the server prepares each CHECK again for
    // every statement that writes the table, where SQLite builds them into the kept statement.
    bool oneCheckPerTable() const { return engine_ == Engine::PostgreSQL; }
    // Whether tables take storage parameters (fill factor, autovacuum thresholds).
    bool tableStorageParameters() const { return engine_ == Engine::PostgreSQL; }
    // The statements that create view `name` over `select`, replacing an older one.
    QStringList replaceView(const QString& name, const QString& select) const;
    // A query giving (table name, column name) for every column of every table.
    QString allColumnsQuery() const;
    // The statement that takes an AutoId column's next value back to 1, undone with the
    // transaction that runs it (unlike resyncAutoId on the server).
    QString restartAutoId(const QString& table, const QString& column) const;
    // Whether the engine describes its objects in the standard information schema and its own
    // catalogues; SQLite keeps them in sqlite_master and the table_info pragma.
    bool hasInformationSchema() const { return engine_ == Engine::PostgreSQL; }
    // Whether ALTER TABLE changes a column's type or identity and a table's key in place, and the
    // declared types are enforced; SQLite keeps declared types as affinities and writes a table
    // anew to change it.
    bool altersColumns() const { return engine_ == Engine::PostgreSQL; }
    // Whether the engine stores a view's statement rewritten, not as it was given: then only a
    // mark of our own (a comment) tells which text made it.
    bool rewritesViews() const { return engine_ == Engine::PostgreSQL; }
    // The statement that drops view `name` and whatever is built on it.
    QString dropView(const QString& name) const;
    // A statement that keeps the rest of the transaction from reporting every object a schema
    // statement skips as existing; empty where nothing is reported.
    QString quietNotices() const;
    // Column type in CREATE TABLE; length only applies to Text.
    QString columnType(ColumnType type, int length = 0) const;

    // Text search through a table's trigram index: SQLite keeps it in a full-text table of this
    // name beside the table, PostgreSQL in pg_trgm indexes on the columns themselves.
    static QString trigramTable(const QString& table) { return table + QStringLiteral("_Texto"); }
    // The shortest text a trigram index serves; shorter ones need another way.
    static constexpr int kTrigramMinimo = 3;
    // Whether the engine's ILIKE uses the trigram index by itself (then trigramFilter is empty).
    bool trigramInLike() const { return engine_ == Engine::PostgreSQL; }
    // A condition narrowing `idExpr` (the table's integer key) to the rows whose `columns` may
    // hold the text bound to `param` (give it trigramQuery's value); the caller's LIKE still
    // decides. Empty where the engine's ILIKE uses the index by itself.
    QString trigramFilter(const QString& table, const QString& idExpr, const QString& param) const;
    // The bound value for trigramFilter: `text` literally, anywhere in one of `columns`.
    static QString trigramQuery(const QStringList& columns, const QString& text);
    // The expression a case-insensitive equality compares and its index holds.
    QString foldCase(const QString& expr) const;
    // `expr` with Spanish's accented vowels, ü and ñ (either case) taken to their plain letters, so
    // a search for "maria" finds "María". A server may lack unaccent: PostgreSQL's is plain SQL,
    // SQLite's a function of the program's connections (not for views or indexes in the file), or
    // plain replace() calls where the driver runs another SQLite.
    QString foldAccents(const QString& expr) const;
    // `expr` lowered (SQLite's lower() takes ASCII alone) with its accents folded as foldAccents
    // does, in built-in SQL alone: what a trigger keeps in a folded search column, whatever
    // connection writes the row. A LIKE of that column finds what a case-insensitive LIKE of the
    // folded column found.
    QString foldForSearch(const QString& expr) const;
    // A condition: the folded search column `foldedColumn` (see foldForSearch) holds the LIKE pattern
    // bound to :`param` regardless of case and accents, as likeIgnoringAccents of its column does.
    QString likeFolded(const QString& foldedColumn, const QString& param) const;
    // A condition: `expr` holds the LIKE pattern bound to :`param` (escaped with a backslash, see
    // likePattern), regardless of case and of accents. Both sides are folded alike, so it reads
    // as many rows as the plain case-insensitive LIKE did.
    QString likeIgnoringAccents(const QString& expr, const QString& param) const;
    // `text` folded as foldAccents folds a column, for a value bound beside a folded column.
    static QString foldedText(const QString& text);
    // Whether a folded text holds a letter an accented one folds to (a e i o u n, either case):
    // without one, a row's accents cannot change what a LIKE of it finds, and the column needs no
    // folding.
    static bool accentsMatter(const QString& foldedText);
    // Every text a row may hold where the folded `text` was typed: each letter an accented one
    // folds to also stands as each of those accented letters, in lower case, and in upper case too
    // when `upperToo`; other characters stand as they are.
    static QStringList accentVariants(const QString& text, bool upperToo);

private:
    explicit Dialect(Engine e) : engine_(e) {}
    Engine engine_;
};

} // namespace platform::db
