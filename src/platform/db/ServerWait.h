#pragma once

#include <QSqlDatabase>
#include <memory>

namespace platform::db {

// Bounds one wait on a PostgreSQL session. While it lives, a call on `db` (its opening, a statement,
// the reading of its rows) that has not returned after `limitMs` has its socket shut: the driver then returns
// as from a lost session, which the retry door opens again. A server that accepted and then froze (a stopped
// process, a paused machine, a silent proxy) is otherwise waited for without end: the kernel at its
// end acknowledges whatever is sent, so neither the keepalives nor the user timeout ever fire.
// Nothing is watched for SQLite.
class ServerWait {
public:
    ServerWait(const QSqlDatabase& db, int limitMs);
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Whether the wait outlasted its limit and the session was cut.
    bool expired() const;
    // The server answered (a row of a long read came): the innermost wait of this thread starts
    // its limit again, so a read that streams for long is not cut while the server keeps answering.
    static void answered();

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
    ServerWait* outer_;
};

// Whether the server session behind `db` is broken (its connection lost or cut), whatever label
// the driver gave the failure.
bool serverSessionBroken(const QSqlDatabase& db);

} // namespace platform::db
