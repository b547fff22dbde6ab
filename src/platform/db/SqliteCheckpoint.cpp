#include "platform/db/SqliteCheckpoint.h"

#include "platform/core/Log.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace platform::db {

SqliteCheckpoint::SqliteCheckpoint(const QString& file, int pages, int ceiling, int limit)
    : file_(file.toUtf8()), pages_(pages), ceiling_(ceiling), limit_(limit) {}

SqliteCheckpoint::~SqliteCheckpoint() {
    {
        const std::lock_guard<std::mutex> l(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SqliteCheckpoint::install(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    sqlite3* handle = h.isValid() ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
    if (handle)
        sqlite3_wal_hook(handle, &SqliteCheckpoint::onCommit, this);
}

int SqliteCheckpoint::checkpointsDone() const {
    const std::lock_guard<std::mutex> l(m_);
    return done_;
}

bool SqliteCheckpoint::waitForCheckpoints(int count, int ms) const {
    std::unique_lock<std::mutex> l(m_);
    return doneCv_.wait_for(l, std::chrono::milliseconds(ms), [this, count] { return done_ >= count; });
}

int SqliteCheckpoint::onCommit(void* self, sqlite3* db, const char* base, int pages) {
    auto* c = static_cast<SqliteCheckpoint*>(self);
    bool copyHere = pages >= c->ceiling_;
    if (!copyHere && pages < c->pages_)
        return SQLITE_OK;
    // The log starts again from its beginning only when a transaction begins with every frame in
    // the file. Back-to-back commits never leave the thread that moment, so once it has copied
    // the bulk, the committing connection copies the few frames added meanwhile by itself.
    {
        const std::lock_guard<std::mutex> l(c->m_);
        if (c->awaited_ >= 0 && c->done_ > c->awaited_) {
            copyHere = true;
            c->awaited_ = -1;
        }
    }
    if (!copyHere) {
        c->wake();
        return SQLITE_OK;
    }
    int log = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, base, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    // All of a large log copied: the thread empties the file if no reader holds it; this commit
    // does not wait.
    if (rc == SQLITE_OK && pages >= c->pages_ && log > 0 && copied >= log)
        c->wake();
    return SQLITE_OK;
}

void SqliteCheckpoint::wake() {
    {
        const std::lock_guard<std::mutex> l(m_);
        pending_ = true;
        if (awaited_ < 0)
            awaited_ = done_;
        if (!thread_.joinable())
            thread_ = std::thread(&SqliteCheckpoint::run, this);
    }
    cv_.notify_one();
}

void SqliteCheckpoint::run() {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file_.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        logWarning(QStringLiteral("SqliteCheckpoint"), QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_close(h);
        return; // the committing connections' own checkpoint past the ceiling still bounds the log
    }
    // The copy flushes the log before and the file after, as a commit does.
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cv_.wait(l, [this] { return pending_ || stop_; });
        if (stop_)
            break;
        pending_ = false;
        l.unlock();
        // Commits made while it copied leave frames behind, and the log starts again from its
        // beginning only once every frame is in the file: catch up with them too.
        int rc = SQLITE_OK, log = 0, copied = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            rc = sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                logWarning(QStringLiteral("SqliteCheckpoint"), QString::fromUtf8(sqlite3_errmsg(h)));
            if (rc != SQLITE_OK || copied >= log)
                break;
        }
        // The log starts again empty only when no reader holds it. Below the limit that is tried
        // without waiting (a busy reader or writer leaves it for the next wake-up); past it the
        // thread waits for the readers, holding new commits back meanwhile.
        const bool overLimit = log >= limit_;
        if (rc == SQLITE_OK && log > 0 && (copied >= log || overLimit)) {
            sqlite3_busy_timeout(h, overLimit ? kLimitWaitMs : 0);
            sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_busy_timeout(h, 0);
        }
        l.lock();
        ++done_;
        doneCv_.notify_all();
    }
    l.unlock();
    sqlite3_close(h);
}

} // namespace platform::db
