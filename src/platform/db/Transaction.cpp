#include "platform/db/Transaction.h"

#include "platform/core/Log.h"
#include "platform/db/ServerBound.h"
#include "platform/db/Sql.h"

namespace platform::db {

namespace {
QString savepoint(int level) {
    return QStringLiteral("sp_quvo_%1").arg(level);
}
} // namespace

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
}

Transaction::Transaction(Connection& cnn, const QString& sql, const Params& params, int& filas)
    : cnn_(cnn), level_(cnn.depth_), generation_(cnn.generation_) {
    if (level_ == 0) {
        if (const std::optional<int> n = beginWithOnServer(cnn_, sql, params.keys(), params.values())) {
            ++cnn_.depth_;
            filas = *n;
            return;
        }
    }
    const bool lite = cnn_.engine() == Engine::SQLite;
    exec(cnn_, level_ > 0 ? "SAVEPOINT " + savepoint(level_)
               : lite     ? QStringLiteral("BEGIN IMMEDIATE")
                          : QStringLiteral("BEGIN"));
    ++cnn_.depth_;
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
