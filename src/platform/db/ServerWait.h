#pragma once

#include <QSqlDatabase>
#include <memory>

namespace platform::db {

// Bounds one wait on an open PostgreSQL session. While it lives, a call on `db` (a statement, the
// reading of its rows) that has not returned after `limitMs` has its socket shut: the driver then returns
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

// One round of reconnection on this thread: from the moment a session was found lost, every wait
// on a server (ServerWait, the opening of a session, a pause between tries) ends by `limitMs` after
// it began, whatever the new sessions do, so the whole round is told to the user within one bound.
// Rounds nest as one: an inner round keeps the outer one's end.
class ServerRound {
public:
    explicit ServerRound(int limitMs);
    ~ServerRound();
    ServerRound(const ServerRound&) = delete;
    ServerRound& operator=(const ServerRound&) = delete;

    // Whether a round runs on this thread, and whether it has no time left.
    static bool active();
    static bool over();
    // `limitMs`, or less when the round of this thread ends sooner; never less than 1.
    static int bound(int limitMs);

private:
    bool outermost_ = false;
};

// Ends the server session behind `db` at once, without a word to the server: what is called on it
// afterwards (a prepared statement's release, a rollback) fails at once instead of waiting for an
// answer from a server that may never give one. Nothing for a file.
void shutServerSession(const QSqlDatabase& db);

// Whether the server session behind `db` is broken (its connection lost or cut), whatever label
// the driver gave the failure.
bool serverSessionBroken(const QSqlDatabase& db);

} // namespace platform::db
