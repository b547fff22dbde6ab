#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <functional>

namespace platform::db {

// Rolls back unless committed. Nested guards on one connection become savepoints, so a
// routine that wants its own transaction still joins the caller's document.
// SQLite transactions start IMMEDIATE: the write lock is taken at once, so two writers wait
// on each other instead of failing when a reader tries to upgrade.
class Transaction {
public:
    // A read of several statements (a report) takes one snapshot: every statement sees the same
    // data, and the snapshot ends when the read does, instead of holding SQLite's write-ahead log
    // until the session's next write. SQLite begins it deferred, PostgreSQL at REPEATABLE READ.
    // Inside another transaction it is a savepoint like any other.
    enum class Modo { Escritura, Lectura };
    explicit Transaction(Connection& cnn, Modo modo = Modo::Escritura);
    // A writing transaction whose first statement is the write `sql`; `filas` gets the rows it
    // changed. On a server the BEGIN and the statement go in one round trip. When the statement
    // fails, the transaction is rolled back and the failure thrown.
    Transaction(Connection& cnn, const QString& sql, const Params& params, int& filas);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

    // Transactions open on this thread, on any of its connections. Nothing may wait on a person
    // while one is: every till waiting on its rows would wait too.
    static int openCount();
    // Runs `task` at once when no transaction is open on this thread, else once the last one ends,
    // committed or rolled back: what goes wrong inside is told after. A task that throws is logged.
    static void whenNoneOpen(std::function<void()> task);

private:
    void opened();
    void ended();

    Connection& cnn_;
    int level_;
    int generation_;
    bool active_ = true;
    bool counted_ = false;
};

} // namespace platform::db
