#pragma once

#include <QSqlDatabase>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform::db {

// Copies a SQLite file's write-ahead log back into the file from a thread of its own, with a
// handle of its own. SQLite's automatic checkpoint runs inside the commit that fills the log, so
// one sale in a few dozen paid for copying and flushing the pages of all the others. Readers and
// writers go on while it runs. The log starts again from its beginning only when a transaction
// begins with every frame copied, which back-to-back commits never leave the thread time for: once
// it has copied the bulk, the next commit copies the few frames added meanwhile. Should the thread
// fall behind or be gone, every commit past a ceiling copies by itself, so the log starts again as
// soon as no reader holds an older snapshot (no checkpoint can copy past one without making the
// sale wait for it). Once every frame is in the file and no reader holds the log, the thread empties
// the log file, so that it shrinks back while the program runs.
class SqliteCheckpoint {
public:
    // Log pages that wake the thread (about 40 MB; SQLite's own checkpoint comes at a tenth of
    // it), so that the commits that finish a copy, each paying two flushes, stay under one in a
    // hundred even back to back; and pages past which the committing connection copies by itself
    // whatever the thread did.
    static constexpr int kWakePages = 10000;
    static constexpr int kCeiling = 20000;
    // Passes of one wake-up that catch up with commits made during the previous one.
    static constexpr int kPasses = 8;
    // Log pages (about 160 MB) past which the thread waits, up to kLimitWaitMs, for the readers
    // that hold the log to finish, so that it can empty it: readers that always overlap would
    // otherwise keep it growing for as long as the program runs. Commits wait meanwhile.
    static constexpr int kLimitPages = 40000;
    static constexpr int kLimitWaitMs = 1000;

    SqliteCheckpoint(const QString& file, int pages = kWakePages, int ceiling = kCeiling,
                     int limit = kLimitPages);
    // Stops and joins the thread; call after the connection it watches was closed.
    ~SqliteCheckpoint();
    SqliteCheckpoint(const SqliteCheckpoint&) = delete;
    SqliteCheckpoint& operator=(const SqliteCheckpoint&) = delete;

    // Replaces the automatic checkpoint of the open connection `db` by this one. Takes the
    // driver's handle: only where driverHandleUsable().
    void install(const QSqlDatabase& db);
    // Checkpoints the thread has run.
    int checkpointsDone() const;
    // Waits up to `ms` for the thread to have run `count` checkpoints; whether it has.
    bool waitForCheckpoints(int count, int ms) const;

private:
    static int onCommit(void* self, ::sqlite3* db, const char* base, int pages);
    void wake();
    void run();

    QByteArray file_;
    int pages_;
    int ceiling_;
    int limit_;
    std::thread thread_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    mutable std::condition_variable doneCv_;
    bool pending_ = false;
    bool stop_ = false;
    int done_ = 0;
    // Passes done when the thread was woken for the log now over the mark (-1: not woken).
    int awaited_ = -1;
};

} // namespace platform::db
