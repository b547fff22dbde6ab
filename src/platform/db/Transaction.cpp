#include "platform/db/Transaction.h"

#include "platform/core/Log.h"
#include "platform/db/ServerBound.h"
#include "platform/db/Sql.h"

namespace platform::db {

namespace {
QString savepoint(int level) {
    return QStringLiteral("sp_quvo_%1").arg(level);
}

struct OpenOnThread {
    int count = 0;
    std::vector<std::function<void()>> waiting;
};
thread_local OpenOnThread openOnThread;

void runTask(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        logWarning(QStringLiteral("whenNoneOpen"), QString::fromUtf8(e.what()));
    }
}

// Ends the transaction's count however commit() or rollback() leaves, thrown errors included.
struct EndOnExit {
    std::function<void()> end;
    ~EndOnExit() { end(); }
};
} // namespace

int Transaction::openCount() {
    return openOnThread.count;
}

void Transaction::whenNoneOpen(std::function<void()> task) {
    if (openOnThread.count == 0)
        runTask(task);
    else
        openOnThread.waiting.push_back(std::move(task));
}

void Transaction::opened() {
    if (level_ != 0)
        return;
    counted_ = true;
    ++openOnThread.count;
}

void Transaction::ended() {
    if (!counted_)
        return;
    counted_ = false;
    if (--openOnThread.count > 0)
        return;
    auto tasks = std::move(openOnThread.waiting);
    openOnThread.waiting.clear();
    for (const auto& t : tasks)
        runTask(t);
}

Transaction::Transaction(Connection& cnn, Modo modo)
    : cnn_(cnn), level_(cnn.depth_), generation_(cnn.generation_) {
    const bool lite = cnn_.engine() == Engine::SQLite;
    if (level_ == 0 && modo == Modo::Lectura)
        exec(cnn_, lite ? QStringLiteral("BEGIN DEFERRED")
                        : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
    else if (level_ == 0)
        exec(cnn_, lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        exec(cnn_, "SAVEPOINT " + savepoint(level_));
    ++cnn_.depth_;
    opened();
}

Transaction::Transaction(Connection& cnn, const QString& sql, const Params& params, int& filas)
    : cnn_(cnn), level_(cnn.depth_), generation_(cnn.generation_) {
    if (level_ == 0) {
        if (const std::optional<int> n = beginWithOnServer(cnn_, sql, params.keys(), params.values())) {
            ++cnn_.depth_;
            opened();
            filas = *n;
            return;
        }
    }
    const bool lite = cnn_.engine() == Engine::SQLite;
    exec(cnn_, level_ > 0 ? "SAVEPOINT " + savepoint(level_)
               : lite     ? QStringLiteral("BEGIN IMMEDIATE")
                          : QStringLiteral("BEGIN"));
    ++cnn_.depth_;
    opened();
    try {
        filas = execCount(cnn_, sql, params);
    } catch (const DbError&) {
        try {
            rollback();
        } catch (const DbError& r) {
            logWarning(QStringLiteral("Transaction"), r.message());
        }
        throw;
    }
}

Transaction::~Transaction() {
    if (!active_)
        return;
    try {
        rollback();
    } catch (const DbError& e) {
        logWarning(QStringLiteral("Transaction"), e.message());
    }
}

void Transaction::commit() {
    if (!active_)
        throw DbError(QStringLiteral("La transacción ya terminó"));
    active_ = false;
    const EndOnExit end{[this] { ended(); }};
    if (generation_ != cnn_.generation_ || !cnn_.isOpen()) {
        // The level ends with the session that held it, so the statements after it run outside
        // any transaction again; a session opened since keeps its own count.
        if (generation_ == cnn_.generation_ && cnn_.depth_ > level_) {
            cnn_.depth_ = level_;
            std::erase_if(cnn_.pending_,
                          [this](const Connection::PendingTask& p) { return p.depth > level_; });
        }
        throw DbError(QStringLiteral("Se perdió la conexión durante la transacción"), true);
    }
    --cnn_.depth_;
    if (level_ > 0) {
        exec(cnn_, "RELEASE SAVEPOINT " + savepoint(level_));
        // The savepoint's tasks now wait for the level that holds it.
        for (auto& p : cnn_.pending_)
            if (p.depth > level_)
                p.depth = level_;
        return;
    }
    auto tasks = std::move(cnn_.pending_);
    cnn_.pending_.clear();
    exec(cnn_, QStringLiteral("COMMIT"));
    // What runs once it is stored runs outside it.
    ended();
    for (auto& p : tasks) {
        try {
            p.task();
        } catch (const std::exception& e) {
            logWarning(QStringLiteral("afterCommit"), QString::fromUtf8(e.what()));
        }
    }
}

void Transaction::rollback() {
    if (!active_)
        return;
    active_ = false;
    const EndOnExit end{[this] { ended(); }};
    if (generation_ != cnn_.generation_ || !cnn_.isOpen()) {
        // The level ends with the session that held it, so the statements after it run outside
        // any transaction again; a session opened since keeps its own count.
        if (generation_ == cnn_.generation_ && cnn_.depth_ > level_) {
            cnn_.depth_ = level_;
            std::erase_if(cnn_.pending_,
                          [this](const Connection::PendingTask& p) { return p.depth > level_; });
        }
        return; // the server already dropped the transaction
    }
    --cnn_.depth_;
    std::erase_if(cnn_.pending_, [this](const Connection::PendingTask& p) { return p.depth > level_; });
    if (level_ == 0) {
        exec(cnn_, QStringLiteral("ROLLBACK"));
    } else {
        exec(cnn_, "ROLLBACK TO SAVEPOINT " + savepoint(level_));
        exec(cnn_, "RELEASE SAVEPOINT " + savepoint(level_));
    }
}

} // namespace platform::db
