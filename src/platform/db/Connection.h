#pragma once

#include "platform/db/Dialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::db {

class Connection;
class SqliteCheckpoint;
class StatementCache;

// What kind of failure a database error is, read from the engine's own code: only a lost session
// and a lock may clear by trying again; the rest are told at once, each in its own words.
enum class Falla {
    Otra,          // an error in the statement or the data
    Perdida,       // the session is gone (server down, file closed): reopening may help
    Bloqueo,       // a lock, a deadlock or a serialization conflict: the same statements may pass
    DiscoLleno,    // no room left on the disk
    SoloLectura,   // the file or the server takes no writes
    EntradaSalida, // the disk failed to read or write
    Restriccion,   // a unique key, a foreign key or a check refused the row
    Rango,         // a value outside the range its column holds: the message names the column
    Incierta,      // the session was lost with the answer to COMMIT: the document may be stored
};

// A database failure. `connectionLost` tells the callers that retry whether reopening may help;
// `transient` that the same statements may succeed if tried again (a lock, a deadlock, a
// serialization conflict), unlike an error in the data or the statement.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, bool connectionLost = false, bool transient = false)
        : DbError(message, connectionLost ? Falla::Perdida
                           : transient    ? Falla::Bloqueo
                                          : Falla::Otra) {}
    DbError(const QString& message, Falla falla)
        : std::runtime_error(message.toStdString()), message_(message), falla_(falla) {}
    QString message() const { return message_; }
    Falla falla() const { return falla_; }
    bool connectionLost() const { return falla_ == Falla::Perdida; }
    bool transient() const { return falla_ == Falla::Bloqueo; }
    // Whether trying the whole transaction again may help.
    bool retryable() const { return connectionLost() || transient(); }

private:
    QString message_;
    Falla falla_;
};

// What the user reads when the engine refused a row by a constraint, from the engine's own text of
// the refusal: empty for a constraint it has no words for. The schema, which alone knows what its
// constraints hold, sets it once; a refusal it names is thrown as Falla::Rango with that text as its
// message.
using ConstraintText = QString (*)(const QString& engineText);
void setConstraintText(ConstraintText describe);
ConstraintText constraintText();
// The error every road to either engine throws for a failed statement: a refusal the schema names
// (constraintText) as Falla::Rango in the user's words, anything else as the engine's text with the
// statement, of kind `falla`.
DbError engineError(const QString& engineText, const QString& sql, Falla falla);

// What the user reads about a storage failure that no retry can clear (a full disk, a read-only
// file, a disk error, a refused row, a document that may be stored) or that outlasted every try (a
// lock another program or till held); empty for the other kinds.
QString textoDeFalla(Falla falla);
// A failed save told with the window's words for "nothing was stored" before the error's text,
// except when the document may be stored: then only what the error says of it. A lock is told as
// one, not by the engine's own words.
QString textoNoGuardado(const QString& nadaGuardado, const DbError& e);
// What the user reads when the database cannot be reached: its server over the network, or its
// file on this machine.
QString textoSinConexion(const Dialect& dialect);

// The kind of a failure from SQLite's result code (extended codes keep the primary in the low
// byte). Qt's driver labels every failed step a connection error, so its label is not read.
Falla fallaSqlite(int codigo);
// The same from PostgreSQL's SQLSTATE: class 08 and the shutdown states lose the session.
Falla fallaPostgres(const QString& sqlstate);

// What the server allows one session of ours, so no till waits without end on another: a wait
// for a row another session holds ends after `lockWaitMs` (a document then tries again, a few
// times, before the user is told), and a session left in the middle of a transaction by a
// workstation that went away is ended after `idleInTransactionMs`, which frees its rows. The tries
// a document makes outlast that second limit. Tests may set them shorter through the variables
// QUVO_DB_LOCK_TIMEOUT_MS, QUVO_DB_IDLE_IN_TRANSACTION_MS, QUVO_DB_TCP_USER_TIMEOUT_MS and
// QUVO_DB_ANSWER_TIMEOUT_MS, read when a session opens.
struct ServerSessionLimits {
    int lockWaitMs = 10000;
    int idleInTransactionMs = 60000;
    // TCP keepalives, both ends: a peer silent this long after the last answer is taken for gone.
    int keepaliveIdleSeconds = 30;
    int keepaliveIntervalSeconds = 10;
    int keepaliveCount = 3;
    // Both ends: data sent and not acknowledged this long (a statement or its answer on its way when
    // a cable is pulled) ends the session. Keepalives watch only a connection with nothing in flight,
    // and without this the system would send it again for about a quarter of an hour.
    int tcpUserTimeoutMs = 30000;
    // Our end: a call that has had no answer this long (a server that accepted and froze, whose
    // kernel still acknowledges what is sent) ends the session, as a lost one. Far above the
    // longest statement the program runs (a global invoice, a big import, a lock waited for). The
    // connection's own start is bounded by the same limit, in whole seconds from 2 to 10.
    int answerWaitMs = 120000;
};
ServerSessionLimits serverSessionLimits();

// Why an existing SQLite file was refused, before anything was written to it.
enum class FileFault {
    Missing, // no such file
    Empty,   // 0 bytes: not a database, though SQLite would take it for a new one
    Damaged, // not a SQLite file, or cut short, or unreadable
    Foreign, // a SQLite database without any of the tables asked for
};

class FileError : public DbError {
public:
    FileError(const QString& message, FileFault fault) : DbError(message), fault_(fault) {}
    FileFault fault() const { return fault_; }

private:
    FileFault fault_;
};

// Where a connection points: a SQLite file, or a database of the PostgreSQL server that the
// standard libpq environment (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGSERVICE) names.
struct Target {
    Engine engine = Engine::SQLite;
    QString location; // SQLite: file path; PostgreSQL: database name

    static Target sqlite(const QString& file) { return {Engine::SQLite, file}; }
    static Target postgres(const QString& database) { return {Engine::PostgreSQL, database}; }
    const Dialect& dialect() const { return Dialect::of(engine); }
    bool operator==(const Target&) const = default;
};

// One connection for Connection::openTogether.
struct Opening {
    Connection* connection;
    Target target;
    QStringList ownTables;
};

// One named connection of one thread. Several Connection objects may point at one target.
class Connection {
public:
    // SQLite's own page cache size: room for the pages of the lookups and short documents a
    // connection serves. Each connection's cache is memory of the process for as long as it is
    // open, filled as pages are read and never handed back.
    static constexpr int kDefaultPageCacheKiB = 2048;
    // `pageCacheKiB`: how much of a SQLite file's pages the session keeps (a server keeps its own).
    explicit Connection(const QString& role, int pageCacheKiB = kDefaultPageCacheKiB);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `target`; a SQLite file must already exist (a missing file is an error, never a
    // new empty database) and look whole: an empty, damaged or cut-short file throws FileError
    // before anything is written to it, and so does one that holds none of `ownTables` when
    // they are given. Throws DbError.
    void open(const Target& target, const QStringList& ownTables = {});
    // Opens each as open() would, and gives each one's error (empty when it opened), in order.
    // Server sessions start side by side, since each costs the server a process start; files
    // open one after another and the first failure ends the run, leaving the rest closed.
    static std::vector<std::exception_ptr> openTogether(const std::vector<Opening>& openings);
    // Opens a SQLite file, creating it when missing. Only installers and tests create files.
    void create(const Target& target);
    void close();
    void reopen();
    bool isOpen() const;

    const Target& target() const { return target_; }
    const Dialect& dialect() const { return Dialect::of(target_.engine); }
    Engine engine() const { return target_.engine; }
    QString role() const { return role_; }
    QSqlDatabase database() const { return db_; }

    // How long a call on this server session may wait for its answer (ServerWait.h); 0 for a file.
    int answerWaitMs() const { return answerWaitMs_; }

    // Transaction nesting depth, kept by Transaction.
    int transactionDepth() const { return depth_; }

    // Runs `task` once what is being written is committed: at once outside a transaction, after
    // the outermost COMMIT inside one, and never when the transaction (or the savepoint it was
    // asked in) rolls back or the session is lost. Work on another connection or a device that
    // must not outlive a rolled-back document goes here. A task that throws is logged.
    void afterCommit(std::function<void()> task);

    // The statements prepared on this session, reused by their SQL text (see Sql.h).
    StatementCache& statements() { return *statements_; }

    // Values a caller read on this session and keeps while it lasts, by a key of its own: for
    // catalogues nobody changes while the program runs, read once instead of on every document.
    // Emptied whenever the session closes or opens again.
    QHash<QString, QVariant>& memo() { return memo_; }

private:
    friend class Transaction;
    void openImpl(const Target& target, bool mayCreate, const QStringList& ownTables = {});
    // The server session's driver, made and set up but not connected yet.
    QSqlDatabase prepareServer(const Target& target);
    // Drops the driver from Qt's registry, so the name can be added again.
    void forget();

    struct PendingTask {
        int depth; // transaction level it belongs to
        std::function<void()> task;
    };
    std::vector<PendingTask> pending_;

    QString role_;
    QString name_;
    // Kept here, since Qt's registry of connections takes a lock and a lookup on every call.
    QSqlDatabase db_;
    Target target_;
    int depth_ = 0;
    int answerWaitMs_ = 0;
    int generation_ = 0; // bumped on every open, so guards of a closed session stay inert
    int pageCacheKiB_;
    std::unique_ptr<StatementCache> statements_;
    std::unique_ptr<SqliteCheckpoint> checkpoint_; // SQLite files only
    QHash<QString, QVariant> memo_;
};

} // namespace platform::db
