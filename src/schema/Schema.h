#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace schema {

// The four databases of an installation. A single-machine installation keeps the workstation's
// configuration in the main file: its tables are a subset of the main ones.
enum class Database { Main, Com, Ane, Config };

struct Column {
    QString name;
    platform::db::ColumnType type = platform::db::ColumnType::Text;
    int length = 0;
    bool primaryKey = false;
    bool notNull = false;
    QString defaultValue;     // SQL literal; empty = none
    bool nonNegative = false; // a money or double column held within 0 … kRangeCap instead of ± it
};

// Every money and double column (prices, costs, balances, amounts, quantities, percents) holds
// values within ± this, or within 0 … this when declared `nonneg`; both engines refuse any other.
// The largest amount a money box takes, so whatever a window lets through the storage keeps.
inline constexpr double kRangeCap = 9999999999.99;

struct Table {
    QString name;
    QString viewSql; // non-empty for a view: its SELECT
    QList<Database> databases;
    QList<Column> columns;
    QList<QStringList> uniques;
    QList<QStringList> indexes;
    QStringList foldIndexes; // case-insensitive equality on one column
    QStringList search;      // columns searched anywhere in their text, through a trigram index
    // A search column kept a second time in `folded`, lowered and without its accents, by triggers
    // on both engines, so that a search regardless of accents and case compares it as it stands.
    struct FoldedSearch {
        QString column;
        QString folded;
    };
    QList<FoldedSearch> foldSearch;
    QStringList shortTexts; // columns whose one- and two-character pieces are kept (see shortTextTable)
    QString firstHolders;   // a foldSearch copy whose three-character pieces' first rows are kept (see
                            // firstHoldersTable)
    int fillFactor = 0;     // PostgreSQL's percent of each page filled by inserts; 0 leaves its default
    int vacuumInserts = 0;  // rows PostgreSQL inserts before its vacuum visits them; 0 leaves its default
    const Column* column(const QString& name) const;
};

// Whether the storage holds `c` within a range, and its bounds.
bool hasRange(const Column& c);
double rangeMinimum(const Column& c);
double rangeMaximum(const Column& c);
// The name of the CHECK constraint (SQLite: of the triggers that stand for it on an older file)
// that holds column `c` of `t` in its range.
QString rangeName(const Table& t, const Column& c);
// `CONSTRAINT <name> CHECK (...)`, as a column definition or ALTER TABLE … ADD writes it.
QString rangeConstraint(const Table& t, const Column& c);
// The condition a value of `c` meets, written over `value` (a column, or new.<column> in a trigger).
QString rangeCondition(const Column& c, const QString& value);
// The range of `c` as the user reads it: "de 0.00 a 9,999,999,999.99".
QString rangeText(const Column& c);
// What the user reads when the engine refused a row by the range constraint `name` (any case):
// the column and its range in Spanish; empty for a name no range constraint has.
QString rangeRefusal(const QString& name);
// The same from the engine's whole text of a refusal: a column's constraint by its name; the one
// check of a table (oneCheckPerTable) by the column of the refused row, as the server lists it,
// whose value is outside its range. Empty for a refusal by no range constraint.
QString rangeRefusalIn(const QString& engineText);
// Where the dialect holds a table's ranges in one CHECK (Dialect::oneCheckPerTable): its name,
// which changes with the columns it holds, and `CONSTRAINT <name> CHECK (...)`. Empty for a table
// without range columns.
QString tableRangeName(const Table& t);
QString tableRangeConstraint(const Table& t);
// The table that keeps each value the update brought inside its range (installRanges).
inline constexpr const char* kValoresFueraDeRango = "Tbl_App_ValoresFueraDeRango";

// The schema version this build creates and the updater stamps (row 12).
QString version();
// Compares dotted version numbers as numbers, part by part ("8.10" > "8.9"); <0, 0 or >0.
// Only meaningful for texts isVersion accepts (and the empty text, the oldest).
int compareVersions(const QString& a, const QString& b);
// Dotted whole numbers ("8.1", "7.5.10"), blanks around allowed: anything else ("v9", "8.1.abc",
// "-1", a part too large for an int) is no version at all and must not be compared as one.
bool isVersion(const QString& v);

// Every table of every database, parsed once from the table sources.
const QList<Table>& tables();
QList<Table> tablesOf(Database db);
const Table* findTable(const QString& name);

// The one- and two-character pieces every row of `table` holds in its `shortTexts` columns, lowered
// as the engine's lower() does (SQLite also folds the two letters outside ASCII whose case fold is
// ASCII), one row per piece and column (Texto, Columna): triggers add what an insert or a change
// brings and nothing is taken out, so a piece missing here is held by no row, and a text too short
// for the trigram index is known absent at once. Texto '' marks a column holding a value longer than
// the pieces are kept for. Only pieces of plain ASCII texts may be asked for.
QString shortTextTable(const QString& table);
// For each three-character piece of a table's `firstHolders` column (the folded copy of a name, its
// Kelvin sign and long s folded too on SQLite, as the searches' LIKE folds them), the least (name,
// key) of a row that held it (Texto, Nombre, Id): triggers lower it when a row is added or renamed,
// and nothing raises it, so no row holding the piece sorts before it. A text's holders all hold each
// of its pieces: the name order's walk for them may start at the greatest of their pieces' rows.
// Texto '' marks a name longer than SQLite's triggers cut pieces from, which may hold any. A name
// of one or two characters keeps its whole text as its piece, so that a shorter text's holders may be
// looked for too, where the table holds the row firstHoldersShortMark (Id 0, no name) that says so.
QString firstHoldersTable(const QString& table);
QString firstHoldersShortMark();
// Fills a table's first holders from the rows it holds when it keeps none (an older database's, or
// one whose pieces were taken away); `avance` hears the rows read of the total as it starts, now and
// then, and at the end. The rows are read once in the name order and each piece kept for the first
// row that holds it, instead of sorting every piece of every name. True when it filled.
bool fillFirstHolders(platform::db::Connection& cnn, const Table& t,
                      const std::function<void(qint64 leidas, qint64 total)>& avance = {});
// The name of the trigger that adds an inserted row's pieces.
QString shortTextInsertTrigger(const QString& table);
// The pieces SQLite's triggers keep for one text `value` of a column, each as a number (its one or
// two characters; 0 for the mark of a longer text) that shortTextPiece gives as text: false, with
// nothing added, for a value whose stored text could differ from it (a lone surrogate or a NUL),
// whose pieces only the database can tell (see shortTextRowStatement).
bool shortTextPieces(const QString& value, QSet<quint64>& pieces);
QString shortTextPiece(quint64 piece);
// SQLite: the statement that adds the pieces of the row whose key is :id, as the triggers do.
QString shortTextRowStatement(const Table& t);
// The columns a table's trigram index is asked about by name: its `search` columns, and on SQLite,
// whose text table holds a folded copy in place of its column, the copy's name for each column a
// `foldSearch` folds (the names SQLite's text table has).
QStringList searchedColumns(const Table& t, const platform::db::Dialect& dialect);

// CREATE TABLE / CREATE INDEX statements for one database on one engine; every statement
// tolerates an existing object, so an older file can be brought up to date.
QStringList createStatements(Database db, const platform::db::Dialect& dialect);
// The same for another list of tables (an older build's, parsed with parseTables); `ranges` false
// leaves out the range constraints, as builds before them made their tables.
QStringList createStatements(const QList<Table>& tables, Database db, const platform::db::Dialect& dialect,
                             bool ranges = true);

// One table's pieces, for bringing an existing database up to the schema: its CREATE TABLE
// (under another name when `as` is given), the column as ALTER TABLE … ADD COLUMN writes it,
// the name of a unique index, a view's CREATE VIEW, and every statement that creates the table
// with its indexes and text search (each tolerating what exists).
// `ranges` false leaves out the range constraints, for a copy of rows an older build may have
// stored outside them (they are installed afterwards, see installRanges).
QString createTableStatement(const Table& t, const platform::db::Dialect& dialect, const QString& as = {},
                             bool ranges = true);
QString columnDefinition(const Column& c, const platform::db::Dialect& dialect, bool ownKey = false);
// The same with the column's range constraint, when it has one.
QString columnDefinition(const Table& t, const Column& c, const platform::db::Dialect& dialect,
                         bool ownKey = false);
QString uniqueIndexName(const Table& t, const QStringList& columns);
QString viewStatement(const Table& t);
// The digest of viewStatement(t), that a server which rewrites a view's text keeps as its comment.
QString viewSignature(const Table& t);
QStringList tableStatements(const Table& t, const platform::db::Dialect& dialect, bool ranges = true);

// What `cnn` lacks of today's tables of `db`: a missing table by its name, a missing column of a
// table it has as "Table.Column", in the schema's order and spelling (views are not compared).
// Empty when it holds them all.
QStringList missingTablesAndColumns(platform::db::Connection& cnn, Database db);

// The names of the range guards `cnn` holds, lower case: PostgreSQL's CHECK constraints; SQLite's
// CHECK constraints written in each table's statement, and the triggers that stand for them on a
// table that got its ranges after its rows.
QSet<QString> rangeGuards(platform::db::Connection& cnn);
// The range columns of `t` whose guard `held` (from rangeGuards) lacks: with `oneCheck`
// (Dialect::oneCheckPerTable) all of them unless the table's one CHECK of today is held; else those
// without their own CHECK, unless the triggers installRanges gives an older table are held.
QList<const Column*> rangesLacking(const Table& t, const QSet<QString>& held, bool oneCheck = false);
// How many rows of `t` hold a value outside the range of each of `columns`, in their order.
QList<qint64> rowsOutsideRange(platform::db::Connection& cnn, const Table& t,
                               const QList<const Column*>& columns);

// Replaces every value of `columns` of `t` outside its range by 0, which every range holds and
// which leaves the row's documents nothing to carry past a bound (a stock or a price at a bound
// would make the next purchase or sale refused), after keeping each as it was, with its row's key
// and name, in kValoresFueraDeRango. One statement for the table, so guards an older build left,
// which check the whole row, see it all inside. How many values it replaced. Lets SQLite's update
// write such a table anew with its CHECKs, as a new installation has them.
int bringInsideRanges(platform::db::Connection& cnn, const Table& t, const QList<const Column*>& columns);
// Gives the existing tables of `db` the range guards they lack or hold in an older layout (an older
// build made them without, or one per column on the server): PostgreSQL one CHECK per table in
// place of any older ones; SQLite, which adds no CHECK to a table it has, triggers that refuse what
// a write brings. A value already outside its range is first replaced by 0 and kept, as it was, in
// kValoresFueraDeRango, so no row holds one a later write must carry. The
// lines returned name every kept value whose row still holds what was put in its place, on every
// run until corrected. One transaction; `installing` hears each table before it is changed.
QStringList installRanges(platform::db::Connection& cnn, Database db,
                          const std::function<void(const QString&)>& installing = {});
// The lines installRanges ends with: one for each kept value whose row still holds what was put in
// its place (a row written since with another value is marked corrected and named no more).
QStringList keptOutsideRanges(platform::db::Connection& cnn);

// Creates the tables of `db` and, when the settings table is still empty, the rows a new
// installation needs; all in one transaction.
void createDatabase(platform::db::Connection& cnn, Database db);

// The rows of a new installation (called by createDatabase).
void insertDefaultRows(platform::db::Connection& cnn, Database db);

// Parses table source text (exposed for tests); throws std::runtime_error on a malformed line.
QList<Table> parseTables(const QString& source);

} // namespace schema
