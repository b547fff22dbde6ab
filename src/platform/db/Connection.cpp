#include "platform/db/Connection.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteCheckpoint.h"
#include "platform/db/SqliteLike.h"
#include "platform/db/SqliteWalBuffer.h"
#include "platform/db/StatementCache.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::db {

namespace {
QString uniqueName(const QString& role) {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("quvo_%1_%2").arg(role).arg(++counter);
}

// SQLite builds a small in-memory table for every statement with RETURNING and frees it at once.
// glibc hands that memory back to the system each time and takes it again on the next statement;
// on a machine with several cores every round costs a TLB flush on all of them, which made half of
// a sale's save. Keeping a few megabytes at the top of the heap ends the back and forth.
void keepHeapTop() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
        mallopt(M_TOP_PAD, 1024 * 1024);
    });
#endif
}
} // namespace

Connection::Connection(const QString& role)
    : role_(role), name_(uniqueName(role)), statements_(std::make_unique<StatementCache>()) {}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const {
    return QSqlDatabase::contains(name_) && database().isOpen();
}

void Connection::open(const Target& target) {
    openImpl(target, false);
}

void Connection::create(const Target& target) {
    openImpl(target, true);
}

void Connection::reopen() {
    const Target t = target_;
    close();
    openImpl(t, false);
}

void Connection::close() {
    // Prepared statements belong to the session: they go before it does.
    statements_->clear();
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    checkpoint_.reset(); // after the session, whose commits wake it
    depth_ = 0;
    pending_.clear(); // whatever waited for a commit died with the session
}

void Connection::afterCommit(std::function<void()> task) {
    if (depth_ == 0) {
        try {
            task();
        } catch (const std::exception& e) {
            logWarning(QStringLiteral("afterCommit"), QString::fromUtf8(e.what()));
        }
        return;
    }
    pending_.push_back({depth_, std::move(task)});
}

void Connection::openImpl(const Target& target, bool mayCreate) {
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    target_ = target;
    ++generation_;
    if (target.engine == Engine::SQLite) {
        keepHeapTop();
        const QFileInfo fi(target.location);
        if (target.location.isEmpty() || (!mayCreate && !fi.isFile()))
            throw DbError(QStringLiteral("No existe la base de datos %1").arg(target.location));
        installSqliteWalBuffer();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(target.location);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            throw DbError(db.lastError().text(), true);
        // WAL with full sync: a power cut loses no committed sale; readers never block the writer.
        QSqlQuery q(db);
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            if (!q.exec(QString::fromLatin1(pragma))) {
                const QString why = q.lastError().text();
                db.close();
                throw DbError(why, true);
            }
        }
        installSqliteLike(db);
        checkpoint_ = std::make_unique<SqliteCheckpoint>(target.location);
        checkpoint_->install(db);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setDatabaseName(target.location);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        throw DbError(db.lastError().text(), true);
}

} // namespace platform::db
