#include "platform/db/SqliteCheckpoint.h"

#include "platform/core/Log.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace platform::db {

SqliteCheckpoint::SqliteCheckpoint(const QString& file, int paginas)
    : file_(file.toUtf8()), paginas_(paginas) {}

SqliteCheckpoint::~SqliteCheckpoint() {
    {
        const std::lock_guard<std::mutex> l(m_);
        parar_ = true;
    }
    cv_.notify_all();
    if (hilo_.joinable())
        hilo_.join();
}

void SqliteCheckpoint::install(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    sqlite3* handle = h.isValid() ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
    if (handle)
        sqlite3_wal_hook(handle, &SqliteCheckpoint::alConfirmar, this);
}

int SqliteCheckpoint::hechos() const {
    const std::lock_guard<std::mutex> l(m_);
    return hechos_;
}

int SqliteCheckpoint::alConfirmar(void* self, sqlite3* db, const char* base, int paginas) {
    auto* c = static_cast<SqliteCheckpoint*>(self);
    if (paginas < c->paginas_)
        return SQLITE_OK;
    // The log starts again from its beginning only when a transaction begins with every frame in
    // the file. Back-to-back commits never leave the thread that moment, so once it has copied
    // the bulk, the committing connection copies the few frames added meanwhile by itself.
    bool copiado = paginas >= kTope;
    {
        const std::lock_guard<std::mutex> l(c->m_);
        if (c->esperado_ >= 0 && c->hechos_ > c->esperado_) {
            copiado = true;
            c->esperado_ = -1;
        }
    }
    if (copiado)
        sqlite3_wal_checkpoint_v2(db, base, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else
        c->avisar();
    return SQLITE_OK;
}

void SqliteCheckpoint::avisar() {
    {
        const std::lock_guard<std::mutex> l(m_);
        pendiente_ = true;
        if (esperado_ < 0)
            esperado_ = hechos_;
        if (!hilo_.joinable())
            hilo_ = std::thread(&SqliteCheckpoint::correr, this);
    }
    cv_.notify_one();
}

void SqliteCheckpoint::correr() {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file_.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        logWarning(QStringLiteral("SqliteCheckpoint"), QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_close(h);
        return; // the committing connections' own checkpoint past kTope still bounds the log
    }
    // The copy flushes the log before and the file after, as a commit does.
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cv_.wait(l, [this] { return pendiente_ || parar_; });
        if (parar_)
            break;
        pendiente_ = false;
        l.unlock();
        // Commits made while it copied leave frames behind, and the log starts again from its
        // beginning only once every frame is in the file: catch up with them too.
        for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
            int log = 0, copiados = 0;
            const int rc = sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copiados);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                logWarning(QStringLiteral("SqliteCheckpoint"), QString::fromUtf8(sqlite3_errmsg(h)));
            if (rc != SQLITE_OK || copiados >= log)
                break;
        }
        l.lock();
        ++hechos_;
    }
    l.unlock();
    sqlite3_close(h);
}

} // namespace platform::db
