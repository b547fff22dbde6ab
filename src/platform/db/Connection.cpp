#include "platform/db/Connection.h"

#include "platform/core/Log.h"
#include "platform/db/ServerWait.h"
#include "platform/db/SessionLost.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteCheckpoint.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/db/SqliteLike.h"
#include "platform/db/StatementCache.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <thread>

namespace platform::db {

Falla fallaPostgres(const QString& code) {
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
        code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return Falla::Perdida;
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
        return Falla::Bloqueo;
    if (code == QLatin1String("53100"))
        return Falla::DiscoLleno;
    if (code == QLatin1String("25006"))
        return Falla::SoloLectura;
    if (code == QLatin1String("58030"))
        return Falla::EntradaSalida;
    if (code.startsWith(QLatin1String("23")))
        return Falla::Restriccion;
    return Falla::Otra;
}

Falla fallaSqlite(int codigo) {
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Falla::Bloqueo;
    case SQLITE_FULL:
        return Falla::DiscoLleno;
    case SQLITE_READONLY:
        return Falla::SoloLectura;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return Falla::EntradaSalida;
    case SQLITE_CONSTRAINT:
        return Falla::Restriccion;
    default:
        return Falla::Otra;
    }
}

namespace {
std::atomic<ConstraintText> constraintTextSet{nullptr};
} // namespace

void setConstraintText(ConstraintText describe) {
    constraintTextSet.store(describe);
}

ConstraintText constraintText() {
    return constraintTextSet.load();
}

DbError engineError(const QString& engineText, const QString& sql, Falla falla) {
    if (const ConstraintText describe = constraintText(); describe && falla == Falla::Restriccion)
        if (const QString text = describe(engineText); !text.isEmpty())
            return DbError(text, Falla::Rango);
    return DbError(engineText + QStringLiteral(" [") + sql + u']', falla);
}

QString textoDeFalla(Falla falla) {
    switch (falla) {
    case Falla::DiscoLleno:
        return QStringLiteral("El disco donde está la base de datos está lleno. Libera espacio en ese "
                              "disco y vuelve a intentarlo.");
    case Falla::SoloLectura:
        return QStringLiteral("La base de datos no acepta cambios: el archivo o su carpeta son de solo "
                              "lectura. Revisa sus permisos y vuelve a intentarlo.");
    case Falla::EntradaSalida:
        return QStringLiteral("El disco donde está la base de datos falló al leer o escribir. Revisa el "
                              "disco y vuelve a intentarlo.");
    case Falla::Restriccion:
        return QStringLiteral("La base de datos rechazó los datos porque repiten o contradicen otros ya "
                              "guardados (por ejemplo, un número de documento repetido).");
    case Falla::Incierta:
        return QStringLiteral("Se perdió la conexión con la base de datos justo al guardar y no se pudo "
                              "saber si quedó guardado: puede estar guardado. Cuando la conexión vuelva, "
                              "búscalo en su consulta antes de capturarlo otra vez, para no guardarlo dos "
                              "veces.");
    case Falla::Bloqueo:
        return QStringLiteral("La base de datos está ocupada: otro programa u otra caja la tuvo tomada más "
                              "tiempo del que se puede esperar. Espera a que termine (o cierra ese programa) "
                              "y vuelve a intentarlo.");
    case Falla::Otra:
    case Falla::Perdida:
    case Falla::Rango: // its own message names the column
        break;
    }
    return {};
}

QString textoNoGuardado(const QString& nadaGuardado, const DbError& e) {
    if (e.falla() == Falla::Incierta)
        return e.message();
    return nadaGuardado + (e.transient() ? textoDeFalla(Falla::Bloqueo) : e.message());
}

QString textoSinConexion(const Dialect& dialect) {
    return dialect.servesOverNetwork()
               ? QStringLiteral("No hay conexión con el servidor de la base de datos. Revisa la red y el "
                                "servidor, y vuelve a intentarlo.")
               : QStringLiteral("No se pudo abrir la base de datos. Revisa que su archivo y su carpeta estén "
                                "disponibles, y vuelve a intentarlo.");
}

namespace {
QString uniqueName(const QString& role) {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("quvo_%1_%2").arg(role).arg(++counter);
}

quint32 bigEndian(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<quint8>(b.at(at + i));
    return v;
}

// A file that would not open: a full disk, a read-only file or a disk error by its name; anything
// else as a session that may open on another try.
DbError errorAlAbrir(const QSqlError& e) {
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    const Falla f = ok ? fallaSqlite(codigo) : Falla::Otra;
    const bool delDisco = f == Falla::DiscoLleno || f == Falla::SoloLectura || f == Falla::EntradaSalida;
    return DbError(e.text(), delDisco ? f : Falla::Perdida);
}

// What the file's own header says, read as plain bytes: SQLite would take an empty file for a new
// database and write to it, and reports a cut-short one only when a missing page is reached.
void checkSqliteFile(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile())
        throw FileError(QStringLiteral("No existe la base de datos %1").arg(path), FileFault::Missing);
    const qint64 size = fi.size();
    if (size == 0)
        throw FileError(QStringLiteral("La base de datos %1 está vacía").arg(path), FileFault::Empty);
    // A file some connection has open was judged when it was opened, and must not be opened here
    // besides: closing another descriptor of it would drop that connection's locks.
    if (QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm")))
        return;
    const auto damaged = [&path](const QString& why) {
        return FileError(QStringLiteral("La base de datos %1 está dañada: %2").arg(path, why),
                         FileFault::Damaged);
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw damaged(f.errorString());
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw damaged(QStringLiteral("no es un archivo de SQLite"));
    qint64 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        throw damaged(QStringLiteral("el archivo no es válido"));
    // The page count is trusted only when written by a library that keeps it.
    const qint64 pages = bigEndian(header, 28, 4);
    const bool countValid = bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    if (size % pageSize != 0 || (countValid && size < pages * pageSize))
        throw damaged(QStringLiteral("el archivo está cortado"));
}

} // namespace

Connection::Connection(const QString& role, int pageCacheKiB)
    : role_(role), name_(uniqueName(role)), pageCacheKiB_(pageCacheKiB),
      statements_(std::make_unique<StatementCache>()) {}

namespace {
// Connections whose session was lost, by address: each is removed by its own close().
std::mutex perdidasMutex;
std::set<const Connection*> perdidas;
} // namespace

bool sessionLost(const Connection& cnn) {
    const std::lock_guard<std::mutex> l(perdidasMutex);
    return perdidas.count(&cnn) > 0;
}

void setSessionLost(const Connection& cnn, bool lost) {
    const std::lock_guard<std::mutex> l(perdidasMutex);
    if (lost)
        perdidas.insert(&cnn);
    else
        perdidas.erase(&cnn);
}

Connection::~Connection() {
    close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool Connection::isOpen() const {
    return db_.isOpen();
}

void Connection::open(const Target& target, const QStringList& ownTables) {
    openImpl(target, false, ownTables);
}

void Connection::create(const Target& target) {
    openImpl(target, true);
}

void Connection::reopen() {
    const Target t = target_;
    close();
    try {
        openImpl(t, false);
    } catch (const DbError&) {
        setSessionLost(*this, true);
        throw;
    }
}

void Connection::close() {
    setSessionLost(*this, false);
    // Prepared statements belong to the session: they go before it does.
    statements_->clear();
    memo_.clear();
    if (db_.isOpen())
        db_.close();
    checkpoint_.reset(); // after the session, whose commits wake it
    depth_ = 0;
    pending_.clear(); // whatever waited for a commit died with the session
}

void Connection::forget() {
    // Qt warns of a removed connection while a handle of it is alive: ours goes first.
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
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

namespace {
// The driver takes a session whose first statements (its settings) failed for an open one, warning
// only: one cut for want of an answer, or lost meanwhile, is closed and told as not opened.
bool openServer(QSqlDatabase& db) {
    if (!db.open())
        return false;
    if (!serverSessionBroken(db))
        return true;
    db.close();
    return false;
}

// Why a server session did not open, in the driver's words when it has some.
DbError noAbrio(const QSqlDatabase& db) {
    const QString why = db.lastError().text().trimmed();
    return DbError(why.isEmpty()
                       ? QStringLiteral("El servidor de la base de datos no respondió al abrir la sesión")
                       : why,
                   Falla::Perdida);
}
} // namespace

void Connection::openImpl(const Target& target, bool mayCreate, const QStringList& ownTables) {
    if (target.engine == Engine::PostgreSQL) {
        QSqlDatabase db = prepareServer(target);
        const ServerWait wait(db, answerWaitMs_);
        if (!openServer(db))
            throw noAbrio(db);
        return;
    }
    close();
    forget();
    target_ = target;
    answerWaitMs_ = 0;
    ++generation_;
    if (target.location.isEmpty())
        throw FileError(QStringLiteral("No existe la base de datos %1").arg(target.location),
                        FileFault::Missing);
    if (!mayCreate)
        checkSqliteFile(target.location);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    QSqlDatabase& db = db_;
    db.setDatabaseName(target.location);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw errorAlAbrir(db.lastError());
    QSqlQuery q(db);
    const bool enUso = QFileInfo::exists(target.location + QStringLiteral("-wal")) ||
                       QFileInfo::exists(target.location + QStringLiteral("-shm"));
    if (!mayCreate && !enUso) {
        // Read before anything is written: the schema must be readable, and ours when asked.
        // A file another connection has open is one that connection already read.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const QSqlError e = q.lastError();
            const QString why = e.text();
            q.finish();
            db.close();
            // A full or failing disk is no damage of the file: say what it is.
            if (const DbError d = errorAlAbrir(e); d.falla() != Falla::Perdida)
                throw d;
            throw FileError(QStringLiteral("La base de datos %1 está dañada: %2").arg(target.location, why),
                            FileFault::Damaged);
        }
        bool ours = ownTables.isEmpty();
        while (!ours && q.next())
            ours = ownTables.contains(q.value(0).toString(), Qt::CaseInsensitive);
        q.finish();
        if (!ours) {
            db.close();
            throw FileError(QStringLiteral("La base de datos %1 no tiene ninguna de las tablas esperadas")
                                .arg(target.location),
                            FileFault::Foreign);
        }
    }
    // WAL with full sync: a power cut loses no committed sale; readers never block the writer.
    // A log that grew past its usual size (a long import, a reader holding it back) is cut
    // back when it starts again. The page cache is the size the connection's owner gave it.
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
          QStringLiteral("PRAGMA journal_size_limit=67108864"),
          QStringLiteral("PRAGMA cache_size=-%1").arg(pageCacheKiB_)}) {
        if (!q.exec(pragma)) {
            const DbError e = errorAlAbrir(q.lastError());
            q.finish();
            db.close();
            throw e;
        }
    }
    q.finish(); // a function cannot be replaced while a statement is running
    // Our LIKE and checkpoint take the driver's handle: only when the driver runs our SQLite.
    if (driverHandleUsable()) {
        installSqliteLike(db);
        checkpoint_ = std::make_unique<SqliteCheckpoint>(target.location);
        checkpoint_->install(db);
    }
}

ServerSessionLimits serverSessionLimits() {
    ServerSessionLimits l;
    const auto leer = [](const char* variable, int& valor) {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue(variable, &ok);
        if (ok && v > 0)
            valor = v;
    };
    leer("QUVO_DB_LOCK_TIMEOUT_MS", l.lockWaitMs);
    leer("QUVO_DB_IDLE_IN_TRANSACTION_MS", l.idleInTransactionMs);
    leer("QUVO_DB_TCP_USER_TIMEOUT_MS", l.tcpUserTimeoutMs);
    leer("QUVO_DB_ANSWER_TIMEOUT_MS", l.answerWaitMs);
    return l;
}

namespace {
// libpq's connection options: our keepalives and user timeout find a server gone; the server's,
// sent as session settings with its limits, find a workstation gone.
QString serverConnectOptions(const ServerSessionLimits& l) {
    const int connectSeconds = std::clamp((l.answerWaitMs + 999) / 1000, 2, 10);
    return QStringLiteral("connect_timeout=%7;keepalives=1;keepalives_idle=%3;keepalives_interval=%4;"
                          "keepalives_count=%5;tcp_user_timeout=%6;options='-c lock_timeout=%1 "
                          "-c idle_in_transaction_session_timeout=%2 -c tcp_keepalives_idle=%3 "
                          "-c tcp_keepalives_interval=%4 -c tcp_keepalives_count=%5 -c tcp_user_timeout=%6'")
        .arg(l.lockWaitMs)
        .arg(l.idleInTransactionMs)
        .arg(l.keepaliveIdleSeconds)
        .arg(l.keepaliveIntervalSeconds)
        .arg(l.keepaliveCount)
        .arg(l.tcpUserTimeoutMs)
        .arg(connectSeconds);
}
} // namespace

QSqlDatabase Connection::prepareServer(const Target& target) {
    close();
    forget();
    target_ = target;
    ++generation_;
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db_.setDatabaseName(target.location);
    const ServerSessionLimits limits = serverSessionLimits();
    answerWaitMs_ = limits.answerWaitMs;
    db_.setConnectOptions(serverConnectOptions(limits));
    return db_;
}

std::vector<std::exception_ptr> Connection::openTogether(const std::vector<Opening>& openings) {
    std::vector<std::exception_ptr> errors(openings.size());
    const bool server = std::all_of(openings.begin(), openings.end(),
                                    [](const Opening& o) { return o.target.engine == Engine::PostgreSQL; });
    if (!server || openings.size() < 2) {
        for (size_t i = 0; i < openings.size(); ++i) {
            try {
                openings[i].connection->open(openings[i].target, openings[i].ownTables);
            } catch (...) {
                errors[i] = std::current_exception();
                break;
            }
        }
        return errors;
    }
    // The drivers are made here, so they belong to this thread; the helper threads only connect
    // them, and nothing else touches a driver until they are joined.
    std::vector<QSqlDatabase> dbs;
    for (const Opening& o : openings)
        dbs.push_back(o.connection->prepareServer(o.target));
    std::vector<char> opened(openings.size(), 0);
    std::vector<std::thread> helpers;
    const auto open = [&dbs, &opened, &openings](size_t i) {
        const ServerWait wait(dbs[i], openings[i].connection->answerWaitMs());
        opened[i] = openServer(dbs[i]);
    };
    for (size_t i = 1; i < dbs.size(); ++i)
        helpers.emplace_back(open, i);
    open(0);
    for (std::thread& t : helpers)
        t.join();
    for (size_t i = 0; i < dbs.size(); ++i)
        if (!opened[i])
            errors[i] = std::make_exception_ptr(noAbrio(dbs[i]));
    return errors;
}

} // namespace platform::db
