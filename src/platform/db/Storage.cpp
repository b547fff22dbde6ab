#include "platform/db/Storage.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace platform::db {

namespace {

constexpr int kEsperaInicioMs = 30 * 1000;
constexpr int kEsperaProgramaMs = 6 * 60 * 60 * 1000;

// Server database names are identifiers and cannot be bound: only plain ones are accepted.
QString identificadorSeguro(const QString& nombre) {
    static const QRegularExpression ok(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!ok.match(nombre).hasMatch())
        throw DbError(QStringLiteral("Nombre de base de datos no válido para un respaldo: %1").arg(nombre));
    return nombre;
}

// The tables a database holds, by name, in order.
QStringList tablas(Connection& cnn) {
    const QString sql =
        cnn.engine() == Engine::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = 'public' ORDER BY table_name");
    QStringList nombres;
    for (const QVariantList& r : rowValues(cnn, sql))
        nombres << r.value(0).toString().toLower();
    return nombres;
}

// What was written reaches the disk before the file takes its name: a power cut then leaves the
// old backup or the whole new one.
void aDisco(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadWrite))
        throw DbError(QStringLiteral("No se pudo abrir la copia %1: %2").arg(archivo, f.errorString()));
#ifdef _WIN32
    const bool ok = ::_commit(f.handle()) == 0;
#else
    const bool ok = ::fsync(f.handle()) == 0;
#endif
    if (!ok)
        throw DbError(QStringLiteral("No se pudo escribir en el disco la copia %1").arg(archivo));
}

// Files a copy writes beside a partial of SQLite's: its journals.
const char* const kColas[] = {"-journal", "-wal", "-shm"};

// A lock on a file that the system lets go with the process that holds it, however it ends: a
// killed copy's lock is free at once, with no guess from the age of a file.
class CandadoArchivo {
public:
    // Takes the lock at `ruta`, creating the file; false when another holds it.
    bool tomar(const QString& ruta) {
        soltar();
#ifdef _WIN32
        const std::wstring nombre = ruta.toStdWString();
        HANDLE h = ::CreateFileW(nombre.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        OVERLAPPED o{};
        if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
            ::CloseHandle(h);
            return false;
        }
        handle_ = h;
        ruta_ = ruta;
        return true;
#else
        const QByteArray nombre = QFile::encodeName(ruta);
        const int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        // The file may have been removed by the one that held it, between our open and our lock:
        // the lock counts only on the file that still has the name.
        struct stat nuestro {
        }, conNombre{};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &nuestro) != 0 ||
            ::stat(nombre.constData(), &conNombre) != 0 || nuestro.st_ino != conNombre.st_ino ||
            nuestro.st_dev != conNombre.st_dev) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        ruta_ = ruta;
        return true;
#endif
    }
    // Lets go of the lock and removes its file.
    void soltar() {
        if (ruta_.isEmpty())
            return;
        QFile::remove(ruta_); // while held, so nobody takes a file about to go
#ifdef _WIN32
        ::CloseHandle(handle_);
#else
        ::close(fd_);
#endif
        ruta_.clear();
    }
    ~CandadoArchivo() {
        soltar();
    }

private:
    QString ruta_;
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

// A partial of a copy: a name of its own, claimed by a lock before anything is written under it, so
// a later copy tells one whose copy died (its lock is free) from one still being written. Removed
// with this object unless kept.
class Parcial {
public:
    // `prefijo` and six random letters make the name.
    explicit Parcial(const QString& prefijo) {
        for (int intento = 0; intento < 100; ++intento) {
            const QString nombre = prefijo + QUuid::createUuid().toString(QUuid::Id128).left(6);
            if (QFileInfo::exists(nombre) || !candado_.tomar(nombre + QStringLiteral(".lock")))
                continue;
            ruta_ = nombre;
            return;
        }
        throw DbError(QStringLiteral("No se pudo reservar un nombre para la copia %1").arg(prefijo));
    }
    ~Parcial() {
        if (!guardado_)
            quitar(ruta_);
    }
    Parcial(const Parcial&) = delete;
    Parcial& operator=(const Parcial&) = delete;

    const QString& ruta() const { return ruta_; }
    void guardar() { guardado_ = true; }

    // Removes what a partial at `ruta` left: the file or folder and a file's journals.
    static void quitar(const QString& ruta) {
        if (QFileInfo(ruta).isDir())
            QDir(ruta).removeRecursively();
        else
            QFile::remove(ruta);
        for (const char* cola : kColas)
            QFile::remove(ruta + QLatin1String(cola));
    }

    // Removes the partials in `carpeta` whose names match `patron` and whose copy is not running
    // any more (killed, or its machine switched off), with their lock files.
    static void barrer(const QString& carpeta, const QString& patron) {
        const QDir dir(carpeta);
        QSet<QString> vistos;
        const auto filtro = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System;
        for (QString nombre : dir.entryList({patron}, filtro)) {
            for (const QString& cola : {QStringLiteral(".lock"), QStringLiteral("-journal"),
                                        QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (nombre.endsWith(cola))
                    nombre.chop(cola.size());
            if (vistos.contains(nombre))
                continue;
            vistos.insert(nombre);
            const QString ruta = dir.filePath(nombre);
            CandadoArchivo candado;
            if (!candado.tomar(ruta + QStringLiteral(".lock")))
                continue; // its copy is still being written
            quitar(ruta);
            logWarning(QStringLiteral("Respaldo"),
                       QStringLiteral("se quitó lo que dejó una copia interrumpida: %1").arg(ruta));
        }
    }

private:
    CandadoArchivo candado_;
    QString ruta_;
    bool guardado_ = false;
};

// A file's copy is written as ".<name>.parcial-XXXXXX" beside it: whatever its name, the next copy to
// that folder finds what a killed one left there.
const QString kParcialesSqlite = QStringLiteral(".*.parcial-*");
// Where a server copy keeps its dump while it restores it.
const QString kComienzoVolcado = QStringLiteral("quvo-respaldo-");

// The copy is written under a name of its own beside `destino`, checked (it opens, passes the
// integrity check, holds the original's tables) and only then given its name: a copy cut short (the
// program killed, the disk full) never lies under a finished backup's name, and what it left is
// removed by the next copy to that folder.
void respaldarSqlite(const QString& origen, const QString& destino) {
    const QFileInfo final(destino);
    Parcial::barrer(final.path(), kParcialesSqlite);
    Parcial parcial(final.path() + QStringLiteral("/.") + final.fileName() + QStringLiteral(".parcial-"));
    const QString temporal = parcial.ruta();
    QStringList esperadas;
    {
        Connection fuente(QStringLiteral("respaldo"));
        fuente.open(Target::sqlite(origen));
        esperadas = tablas(fuente);
        exec(fuente, QStringLiteral("VACUUM INTO :destino"), {{QStringLiteral("destino"), temporal}});
    }
    {
        Connection copia(QStringLiteral("respaldo"));
        copia.open(Target::sqlite(temporal));
        const QString resultado = text(scalar(copia, QStringLiteral("PRAGMA integrity_check")));
        if (resultado.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("El respaldo %1 no pasó la revisión de integridad: %2")
                              .arg(destino, resultado));
        if (tablas(copia) != esperadas)
            throw DbError(
                QStringLiteral("El respaldo %1 no tiene las tablas de la base original").arg(destino));
    }
    aDisco(temporal);
    // Takes the place of a file of that name, if any, at once.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporal).toStdString(),
                            QFile::encodeName(destino).toStdString(), error);
    if (error)
        throw DbError(QStringLiteral("No se pudo dar su nombre al respaldo %1: %2")
                          .arg(destino, QString::fromLocal8Bit(error.message().c_str())));
    parcial.guardar();
    // Its journals were the partial's: the copy has none of its own.
    for (const char* cola : kColas)
        QFile::remove(temporal + QLatin1String(cola));
}

// A server copy's partial database is marked by its comment and claimed by a session lock of its
// copy's while it is written.
const QString kMarcaParcial = QStringLiteral("copia parcial de QUVO_Tendalo_8");
constexpr int kClaseParcial = 8202;
const QString kReservaParcial = QStringLiteral("SELECT pg_try_advisory_lock(:clase, hashtext(:nombre))");

// Drops the partial databases of copies that died (their lock is free), never one still written;
// from a session on the server's own database, where every copy takes its lock.
void barrerParcialesServidor(Connection& admin) {
    const QString sql = QStringLiteral(
        "SELECT d.datname FROM pg_database d JOIN pg_shdescription s ON s.objoid = d.oid AND s.classoid = "
        "'pg_database'::regclass WHERE s.description = :marca");
    for (const QVariantList& r : rowValues(admin, sql, {{QStringLiteral("marca"), kMarcaParcial}})) {
        const QString nombre = identificadorSeguro(r.value(0).toString());
        if (!nombre.endsWith(QLatin1String("_parcial")))
            continue;
        const Params reserva{{QStringLiteral("clase"), kClaseParcial}, {QStringLiteral("nombre"), nombre}};
        if (!scalar(admin, kReservaParcial, reserva).toBool())
            continue;
        const auto soltar = qScopeGuard([&] {
            try {
                exec(admin, QStringLiteral("SELECT pg_advisory_unlock(:clase, hashtext(:nombre))"), reserva);
            } catch (const DbError& e) {
                logWarning(QStringLiteral("Respaldo"), e.message());
            }
        });
        exec(admin, "DROP DATABASE IF EXISTS " + nombre + " WITH (FORCE)");
        logWarning(QStringLiteral("Respaldo"),
                   QStringLiteral("se quitó lo que dejó una copia interrumpida: %1").arg(nombre));
    }
}

// The server's own client programs, of the server's major version where several are installed.
QString programaPostgres(const QString& nombre, int versionServidor) {
    const QString deVersion =
        QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versionServidor / 10000) + nombre;
    if (QFileInfo(deVersion).isExecutable())
        return deVersion;
    const QString enRuta = QStandardPaths::findExecutable(nombre);
    if (enRuta.isEmpty())
        throw DbError(QStringLiteral("No se encontró el programa %1 de PostgreSQL").arg(nombre));
    return enRuta;
}

// Runs one of the server's client programs to its end; its own error text when it fails.
void correr(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_LINUX
    // It ends with the program that started it: a copy killed midway leaves no dump or restore
    // running on.
    const pid_t padre = ::getpid();
    p.setChildProcessModifier([padre] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != padre)
            ::_exit(127);
    });
#endif
    p.start(programa, argumentos);
    // A big database takes long; a program that never ends is still told.
    if (!p.waitForStarted(kEsperaInicioMs) || !p.waitForFinished(kEsperaProgramaMs)) {
        p.kill();
        p.waitForFinished(kEsperaInicioMs);
        throw DbError(
            QStringLiteral("%1 no terminó: %2").arg(QFileInfo(programa).fileName(), p.errorString()));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(QStringLiteral("%1 falló: %2")
                          .arg(QFileInfo(programa).fileName(),
                               QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}

// The server's own dump, taken in one snapshot while the other workstations go on working, is
// restored into a new database: unlike a copy from a template, nobody has to leave the original. The
// restore goes into a database of its own name, checked and renamed when whole, as a file's copy.
void respaldarPostgres(const QString& origen, const QString& destino) {
    const QString de = identificadorSeguro(origen);
    const QString a = identificadorSeguro(destino);
    const QString parcial = a.left(54) + QStringLiteral("_parcial");
    Connection admin(QStringLiteral("respaldo"));
    admin.open(Target::postgres(QStringLiteral("postgres")));
    barrerParcialesServidor(admin);
    // Held by this session while the copy runs, and let go with it however the copy ends.
    if (!scalar(admin, kReservaParcial,
                {{QStringLiteral("clase"), kClaseParcial}, {QStringLiteral("nombre"), parcial}})
             .toBool())
        throw DbError(QStringLiteral("Ya se está haciendo una copia a %1").arg(a));
    if (first(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"),
              {{QStringLiteral("n"), a}}))
        throw DbError(QStringLiteral("Ya existe la base de datos %1").arg(a));
    const int version = scalar(admin, QStringLiteral("SHOW server_version_num")).toInt();
    Parcial::barrer(QDir::tempPath(), kComienzoVolcado + u'*');
    const Parcial carpeta(QDir::tempPath() + u'/' + kComienzoVolcado);
    if (!QDir().mkdir(carpeta.ruta()))
        throw DbError(
            QStringLiteral("No se pudo crear una carpeta temporal para el respaldo: %1").arg(carpeta.ruta()));
    const QString archivo = carpeta.ruta() + QStringLiteral("/respaldo.dump");
    correr(programaPostgres(QStringLiteral("pg_dump"), version),
           {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
            QStringLiteral("--lock-wait-timeout=60000"), QStringLiteral("--file=") + archivo,
            QStringLiteral("--dbname=") + de});
    // What a copy cut short left behind.
    exec(admin, "DROP DATABASE IF EXISTS " + parcial + " WITH (FORCE)");
    exec(admin, "CREATE DATABASE " + parcial + " TEMPLATE template0 ENCODING 'UTF8'");
    // Marked as ours, so a later copy removes it if this one dies, and nobody else's.
    exec(admin, "COMMENT ON DATABASE " + parcial + " IS '" + kMarcaParcial + "'");
    try {
        correr(programaPostgres(QStringLiteral("pg_restore"), version),
               {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                QStringLiteral("--no-password"), QStringLiteral("--dbname=") + parcial, archivo});
        {
            Connection original(QStringLiteral("respaldo"));
            original.open(Target::postgres(de));
            Connection copia(QStringLiteral("respaldo"));
            copia.open(Target::postgres(parcial));
            if (tablas(copia) != tablas(original))
                throw DbError(
                    QStringLiteral("El respaldo %1 no tiene las tablas de la base original").arg(a));
        }
        // Whole now: no longer a partial for a later copy to remove.
        exec(admin, "COMMENT ON DATABASE " + parcial + " IS NULL");
        exec(admin, "ALTER DATABASE " + parcial + " RENAME TO " + a);
    } catch (const DbError&) {
        try {
            exec(admin, "DROP DATABASE IF EXISTS " + parcial + " WITH (FORCE)");
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("Respaldo"), e.message());
        }
        throw;
    }
}

// The server's own maintenance database, from which others are listed, made and dropped.
Target maintenance() {
    return Target::postgres(QStringLiteral("postgres"));
}

} // namespace

bool databaseExists(const Target& target) {
    if (target.engine == Engine::SQLite)
        return QFile::exists(target.location);
    Connection admin(QStringLiteral("storageAdmin"));
    admin.open(maintenance());
    return first(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"),
                 {{QStringLiteral("n"), target.location}})
        .has_value();
}

void dropDatabase(const Target& target) {
    if (target.engine == Engine::SQLite) {
        for (const char* tail : {"", "-wal", "-shm"})
            QFile::remove(target.location + QLatin1String(tail));
        return;
    }
    Connection admin(QStringLiteral("storageAdmin"));
    admin.open(maintenance());
    exec(admin, "DROP DATABASE IF EXISTS " + identificadorSeguro(target.location) + " WITH (FORCE)");
}

Target renamedTarget(const Target& target, const QString& databaseTail, const QString& fileTail,
                     const QString& fileExtension) {
    if (target.engine == Engine::PostgreSQL)
        return Target::postgres(target.location + databaseTail);
    const QFileInfo file(target.location);
    const QString extension = !fileExtension.isNull()   ? fileExtension
                              : file.suffix().isEmpty() ? QString()
                                                        : u'.' + file.suffix();
    return Target::sqlite(file.path() + u'/' + file.completeBaseName() + fileTail + extension);
}

Target firstFreeTarget(const Target& target) {
    if (target.engine == Engine::PostgreSQL) {
        Connection admin(QStringLiteral("storageAdmin"));
        admin.open(maintenance());
        QString name = target.location;
        for (int n = 2; first(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :nombre"),
                              {{QStringLiteral("nombre"), name}});
             ++n)
            name = target.location + u'_' + QString::number(n);
        return Target::postgres(name);
    }
    const QFileInfo file(target.location);
    const QString extension = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    const QString withoutExtension = file.path() + u'/' + file.completeBaseName();
    QString name = target.location;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = withoutExtension + u'_' + QString::number(n) + extension;
    return Target::sqlite(name);
}

void copyDatabase(const Target& from, const Target& to) {
    if (from.engine != to.engine)
        throw DbError(QStringLiteral("Un respaldo se hace en el mismo motor de base de datos"));
    if (from.engine == Engine::PostgreSQL)
        respaldarPostgres(from.location, to.location);
    else
        respaldarSqlite(from.location, to.location);
}

void removeStalePartials(Connection& cnn) {
    try {
        if (cnn.engine() == Engine::PostgreSQL) {
            // From the server's own database, as the copies do: a lock belongs to one database.
            Connection admin(QStringLiteral("respaldo"));
            admin.open(maintenance());
            barrerParcialesServidor(admin);
        } else {
            Parcial::barrer(QFileInfo(cnn.target().location).path(), kParcialesSqlite);
        }
        Parcial::barrer(QDir::tempPath(), kComienzoVolcado + u'*');
    } catch (const DbError& e) {
        logWarning(QStringLiteral("Respaldo"), e.message());
    }
}

NameClaim::NameClaim(const Target& list, const QString& name, int lockClass, const QString& lockFileName)
    : session_(QStringLiteral("nameClaim")) {
    if (list.engine == Engine::PostgreSQL) {
        session_.open(list);
        taken_ = scalar(session_, QStringLiteral("SELECT pg_try_advisory_lock(:clase, hashtext(:nombre))"),
                        {{QStringLiteral("clase"), lockClass}, {QStringLiteral("nombre"), name}})
                     .toBool();
        return;
    }
    file_ = std::make_unique<QLockFile>(QFileInfo(list.location).path() + u'/' + lockFileName);
    file_->setStaleLockTime(0);
    taken_ = file_->tryLock(0);
}

NameClaim::~NameClaim() = default;

} // namespace platform::db
