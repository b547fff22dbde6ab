#pragma once

#include "platform/db/Connection.h"

namespace platform::db {

// Rolls back unless committed. Nested guards on one connection become savepoints, so a
// routine that wants its own transaction still joins the caller's document.
// SQLite transactions start IMMEDIATE: the write lock is taken at once, so two writers wait
// on each other instead of failing when a reader tries to upgrade.
class Transaction {
public:
    explicit Transaction(Connection& cnn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Connection& cnn_;
    int level_;
    int generation_;
    bool active_ = true;
};

} // namespace platform::db
