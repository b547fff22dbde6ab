#include "platform/db/StatementCache.h"

namespace platform::db {

QSqlQuery* StatementCache::find(const QString& sql, const QStringList& names) {
    const auto it = entries_.find(sql);
    if (it == entries_.end() || it->second.names != names)
        return nullptr;
    return &it->second.query;
}

QSqlQuery& StatementCache::insert(const QString& sql, const QStringList& names, QSqlQuery query) {
    entries_.erase(sql);
    if (entries_.size() >= kMaximo)
        entries_.clear();
    return entries_.emplace(sql, Entry{names, std::move(query)}).first->second.query;
}

void StatementCache::remove(const QString& sql) {
    entries_.erase(sql);
}

void StatementCache::clear() {
    entries_.clear();
}

} // namespace platform::db
