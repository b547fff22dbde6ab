#include "platform/db/ServerWait.h"

#include "platform/core/Log.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace platform::db {

namespace {

using Clock = std::chrono::steady_clock;

PGconn* handleOf(QSqlDriver* driver) {
    if (!driver)
        return nullptr;
    const QVariant h = driver->handle();
    // Qt names the handle's type by libpq's struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

void shutSocket(int fd) {
#ifdef _WIN32
    ::shutdown(static_cast<SOCKET>(fd), SD_BOTH);
#else
    ::shutdown(fd, SHUT_RDWR);
#endif
}

} // namespace

struct ServerWait::Entry {
    QSqlDriver* driver = nullptr;
    Clock::time_point deadline;
    int limitMs = 0;
    bool expired = false;
};

namespace {

// One thread for the whole program watches every wait in flight; it sleeps until the nearest
// deadline and is woken when a wait starts.
class Watch {
public:
    void add(const std::shared_ptr<ServerWait::Entry>& e) {
        bool sooner = false;
        {
            const std::lock_guard l(m_);
            if (!started_) {
                started_ = true;
                std::thread([this] { run(); }).detach();
            }
            entries_.push_back(e);
            // Most waits end long before the watch wakes for an earlier one: it is not woken for them.
            sooner = e->deadline < wake_;
        }
        if (sooner)
            cv_.notify_one();
    }
    void remove(const std::shared_ptr<ServerWait::Entry>& e) {
        const std::lock_guard l(m_);
        std::erase(entries_, e);
    }
    bool expired(const ServerWait::Entry& e) {
        const std::lock_guard l(m_);
        return e.expired;
    }
    void extend(ServerWait::Entry& e, int ms) {
        const std::lock_guard l(m_);
        // Later than any the watch sleeps for: it need not wake.
        e.deadline = std::max(e.deadline, Clock::now() + std::chrono::milliseconds(ms));
    }

private:
    void run() {
        std::unique_lock l(m_);
        for (;;) {
            Clock::time_point next = Clock::time_point::max();
            for (const auto& e : entries_)
                if (!e->expired)
                    next = std::min(next, e->deadline);
            wake_ = next;
            if (next == Clock::time_point::max()) {
                cv_.wait(l);
                continue;
            }
            cv_.wait_until(l, next);
            const Clock::time_point now = Clock::now();
            for (const auto& e : entries_) {
                if (e->expired || e->deadline > now)
                    continue;
                // The waiting thread is inside the driver, which keeps the session until the call
                // returns, and it leaves this list (under the lock) before it can close it.
                // Only open sessions are watched: the handle was written by the opening, which
                // ended before this entry came in under the lock.
                PGconn* conn = handleOf(e->driver);
                const int fd = conn ? PQsocket(conn) : -1;
                e->expired = true;
                if (fd < 0)
                    continue; // nothing left to cut
                shutSocket(fd);
                logWarning(QStringLiteral("ServerWait"),
                           QStringLiteral("el servidor de la base de datos no respondió en %1 ms: se "
                                          "corta la sesión")
                               .arg(e->limitMs));
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool started_ = false;
    Clock::time_point wake_ = Clock::time_point::max(); // when the watch wakes next
    std::vector<std::shared_ptr<ServerWait::Entry>> entries_;
};

// Never destroyed: its thread may still be waiting when the program ends.
Watch& watch() {
    static Watch* w = new Watch;
    return *w;
}

bool isServer(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QPSQL");
}

} // namespace

thread_local ServerWait* innermost = nullptr;

namespace {
// The end of this thread's reconnection round; none while no round runs.
thread_local std::optional<Clock::time_point> roundEnd;
} // namespace

ServerRound::ServerRound(int limitMs) {
    if (roundEnd)
        return;
    outermost_ = true;
    roundEnd = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 1));
}

ServerRound::~ServerRound() {
    if (outermost_)
        roundEnd.reset();
}

bool ServerRound::active() {
    return roundEnd.has_value();
}

bool ServerRound::over() {
    return roundEnd && Clock::now() >= *roundEnd;
}

int ServerRound::bound(int limitMs) {
    if (!roundEnd)
        return limitMs;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*roundEnd - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 1, limitMs));
}

ServerWait::ServerWait(const QSqlDatabase& db, int limitMs) : outer_(innermost) {
    innermost = this;
    if (limitMs <= 0 || !isServer(db))
        return;
    limitMs = ServerRound::bound(limitMs);
    entry_ = std::make_shared<Entry>();
    entry_->driver = db.driver();
    entry_->limitMs = limitMs;
    entry_->deadline = Clock::now() + std::chrono::milliseconds(entry_->limitMs);
    watch().add(entry_);
}

ServerWait::~ServerWait() {
    innermost = outer_;
    if (entry_)
        watch().remove(entry_);
}

void ServerWait::answered() {
    if (innermost && innermost->entry_)
        watch().extend(*innermost->entry_, ServerRound::bound(innermost->entry_->limitMs));
}

bool ServerWait::expired() const {
    return entry_ && watch().expired(*entry_);
}

void shutServerSession(const QSqlDatabase& db) {
    if (!isServer(db))
        return;
    if (PGconn* conn = handleOf(db.driver()); conn && PQsocket(conn) >= 0)
        shutSocket(PQsocket(conn));
}

bool serverSessionBroken(const QSqlDatabase& db) {
    if (!isServer(db))
        return false;
    PGconn* conn = handleOf(db.driver());
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

} // namespace platform::db
