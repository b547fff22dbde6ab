#pragma once

#include <QString>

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

private:
    explicit Dialect(Engine e) : engine_(e) {}
    Engine engine_;
};

} // namespace platform::db
