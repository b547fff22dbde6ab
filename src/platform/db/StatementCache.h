#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <unordered_map>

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

    // The prepared query for `sql` bound by `names`, or nullptr. Other names mean other values
    // to clear, so they get a query of their own.
    QSqlQuery* find(const QString& sql, const QStringList& names);
    QSqlQuery& insert(const QString& sql, const QStringList& names, QSqlQuery query);
    void remove(const QString& sql);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        QStringList names;
        QSqlQuery query;
    };
    std::unordered_map<QString, Entry> entries_;
};

} // namespace platform::db
