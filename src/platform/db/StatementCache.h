#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

// The statements a session has prepared, by their SQL text, so that running one again only binds
// and executes: SQLite skips the parsing and PostgreSQL keeps a named statement on the server (one
// round trip per execution instead of prepare, execute and deallocate).
// Only Sql.cpp's functions that read their rows at once use it, and they finish each query: an
// unfinished read would hold SQLite's snapshot of the session.
class StatementCache {
public:
    // More distinct statements than any window runs: past it the cache starts again.
    static constexpr std::size_t kMaximo = 256;

    struct Entry {
        QStringList names;
        // The names as the statement writes them (":name"), made once: binding builds no text.
        std::vector<QString> placeholders;
        QSqlQuery query;
    };

    // The prepared statement for `sql` bound by `names`, or nullptr. Other names mean other values
    // to clear, so they get a query of their own.
    Entry* find(const QString& sql, const QStringList& names);
    // The same for the names of `params`, compared in place.
    Entry* find(const QString& sql, const QVariantMap& params);
    Entry& insert(const QString& sql, const QStringList& names, QSqlQuery query);
    void remove(const QString& sql);
    void clear();
    // Statements kept prepared, by Qt's driver and by our own calls.
    std::size_t size() const;

    // A statement text built in code from a template (many rows of placeholders), kept by `key`
    // with the names of its placeholders, so running it again builds neither.
    struct Text {
        QString sql;
        QStringList names;
        // The names one row of the template binds, in its order, and for each of them in sorted
        // order its place in the row: a row's values are then read off its map in one pass.
        QStringList fields;
        std::vector<qsizetype> placeOfSorted;
    };
    const Text* findText(const QString& key) const;
    const Text& insertText(const QString& key, Text text);

    // A statement prepared on the server through the driver's own connection (see ServerBound.h),
    // under a name of its own, taking the values of `names` in order.
    struct ServerStatement {
        QByteArray name;
        QStringList names;
    };
    const ServerStatement* findServer(const QString& sql) const;
    // Prepares nothing: records `sql` under a name not used before on this connection.
    const ServerStatement& insertServer(const QString& sql, const QStringList& names);
    void removeServer(const QString& sql);

    // A statement prepared on a SQLite session through the driver's own handle (see FileBound.h),
    // with the place among its parameters of each of `names`. Without a statement when the driver
    // runs it instead (its parameters are not `names`), so it is not tried again.
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* s) const;
    };
    struct FileStatement {
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> stmt;
        QStringList names;
        std::vector<int> places;
        bool rows = false; // it gives rows
    };
    FileStatement* findFile(const QString& sql);
    FileStatement& insertFile(const QString& sql, FileStatement statement);

    // The text SQLite stores for a moment bound to a statement, as Qt's driver writes it (ISO with
    // milliseconds), kept for the last moment: a document binds one moment on each of its lines.
    const QString& momentText(const QDateTime& moment);

private:
    std::unordered_map<QString, Entry> entries_;
    std::unordered_map<QString, Text> texts_;
    std::unordered_map<QString, ServerStatement> servers_;
    // Finalized by clear(), which the connection calls before it closes the session: SQLite does
    // not close a session that still has statements.
    std::unordered_map<QString, FileStatement> files_;
    // Never reset: a name left prepared on the session by a cleared entry is not taken again.
    quint64 serverNames_ = 0;
    QDateTime moment_;
    QString momentText_;
};

} // namespace platform::db
