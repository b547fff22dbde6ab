/*
 * Keeps four tables keyed by text, for Qt queries, statements on SQLite's own handle, names of
 * server statements and built texts, plus the text of the last moment. A caller looks up first and
 * inserts on a miss; nothing here prepares or runs SQL. Each table empties itself whole when an
 * insert finds it at kMaximo, so a pointer or reference from an earlier call lasts only until its
 * entry is removed or its table cleared.
 */
#include "platform/db/StatementCache.h"

#include <algorithm>
#include <sqlite3.h>

namespace platform::db {

StatementCache::Entry* StatementCache::find(const QString& sql, const QStringList& names) {
    const auto it = entries_.find(sql);
    if (it == entries_.end() || it->second.names != names)
        return nullptr;
    return &it->second;
}

StatementCache::Entry* StatementCache::find(const QString& sql, const QVariantMap& params) {
    const auto it = entries_.find(sql);
    if (it == entries_.end() || it->second.names.size() != params.size())
        return nullptr;
    // A QVariantMap gives its keys sorted, so this matches only entries whose names were stored in
    // that order. The size check above keeps the comparison from running past the end of names.
    if (!std::equal(params.keyBegin(), params.keyEnd(), it->second.names.cbegin()))
        return nullptr;
    return &it->second;
}

StatementCache::Entry& StatementCache::insert(const QString& sql, const QStringList& names, QSqlQuery query) {
    // Erased before the count, so replacing one of 256 entries leaves 255 and doesn't empty the
    // table.
    entries_.erase(sql);
    if (entries_.size() >= kMaximo)
        entries_.clear();
    Entry e{names, {}, std::move(query)};
    e.placeholders.reserve(static_cast<size_t>(names.size()));
    for (const QString& n : names)
        e.placeholders.push_back(u':' + n);
    return entries_.emplace(sql, std::move(e)).first->second;
}

void StatementCache::remove(const QString& sql) {
    entries_.erase(sql);
}

void StatementCache::clear() {
    // texts_ stays: it holds plain text, tied to no session.
    entries_.clear();
    servers_.clear();
    files_.clear();
}

std::size_t StatementCache::size() const {
    std::size_t n = entries_.size() + servers_.size();
    // An entry without a statement only records that the driver runs that SQL, so it is not
    // counted.
    for (const auto& [sql, f] : files_)
        n += f.stmt ? 1 : 0;
    return n;
}

void StatementCache::FinalizeStatement::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

StatementCache::FileStatement* StatementCache::findFile(const QString& sql) {
    const auto it = files_.find(sql);
    return it == files_.end() ? nullptr : &it->second;
}

StatementCache::FileStatement& StatementCache::insertFile(const QString& sql, FileStatement statement) {
    // Dropping the old entry finalizes its statement through the unique_ptr.
    files_.erase(sql);
    if (files_.size() >= kMaximo)
        files_.clear();
    return files_.emplace(sql, std::move(statement)).first->second;
}

const StatementCache::ServerStatement* StatementCache::findServer(const QString& sql) const {
    const auto it = servers_.find(sql);
    return it == servers_.end() ? nullptr : &it->second;
}

const StatementCache::ServerStatement& StatementCache::insertServer(const QString& sql,
                                                                    const QStringList& names) {
    if (servers_.size() >= kMaximo)
        servers_.clear();
    // The counter rises before use: the first name is quvo_1, and inserting the same SQL again
    // gives it a new one.
    ServerStatement s{QByteArrayLiteral("quvo_") + QByteArray::number(++serverNames_), names};
    return servers_.insert_or_assign(sql, std::move(s)).first->second;
}

void StatementCache::removeServer(const QString& sql) {
    servers_.erase(sql);
}

const StatementCache::Text* StatementCache::findText(const QString& key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

const StatementCache::Text& StatementCache::insertText(const QString& key, Text text) {
    if (texts_.size() >= kMaximo)
        texts_.clear();
    return texts_.insert_or_assign(key, std::move(text)).first->second;
}

const QString& StatementCache::momentText(const QDateTime& moment) {
    // The text is the wall time, and the offset unless the moment is local: the same time kind, wall time
    // and offset make the same text. Told apart so, a local moment is never converted to UTC, which
    // asks the C library for the zone (and the system for its file) on every comparison.
    const Qt::TimeSpec clase = moment.timeSpec();
    // The null check makes the first call build its text even if the moment equals the default
    // moment_.
    if (clase != moment_.timeSpec() || moment.date() != moment_.date() || moment.time() != moment_.time() ||
        (clase != Qt::LocalTime && moment.offsetFromUtc() != moment_.offsetFromUtc()) ||
        momentText_.isNull()) {
        moment_ = moment;
        momentText_ = moment.toString(Qt::ISODateWithMs);
    }
    return momentText_;
}

} // namespace platform::db
