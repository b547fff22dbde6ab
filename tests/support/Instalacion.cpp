#include "support/Instalacion.h"

#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include "platform/db/Sql.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

namespace prueba {

using platform::db::Engine;

std::vector<Engine> motores() {
    return {Engine::SQLite, Engine::PostgreSQL};
}

bool motorDisponible(Engine motor) {
    return motor == Engine::SQLite || qEnvironmentVariable("QUVO_TEST_PG") == QLatin1String("1");
}

std::string nombreMotor(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

namespace {

// Building an installation costs about a second and dozens of flushes to disk, and ctest runs
// every test in a process of its own. So each test executable builds its installations once (again
// when it is rebuilt: the report templates it carries and the first rows are its own) into a cache
// its processes share, and every test copies one: the files, and on the server
// CREATE DATABASE … TEMPLATE.
//
// Cache folder: <tmp>/quvo-plantillas/<exe>-<version>/{sqlite,postgres}/QUVO_Tendalo_8/, complete
// when "listo" sits next to it. Server templates: tq<exe><version>_quvo_…; a test's databases:
// t<pid>_<n>_quvo_…; a test's folder: <tmp>/quvo-plantillas/pruebas/<pid>-XXXXXX.

const QStringList kBases = {QStringLiteral("quvo_tendalo"), QStringLiteral("quvo_com_tendalo"),
                            QStringLiteral("quvo_ane_tendalo")};

QString carpetaCache() {
    return QDir::tempPath() + QStringLiteral("/quvo-plantillas/");
}

QString huella(const QByteArray& datos) {
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Md5).toHex().left(8));
}

bool procesoVivo(qint64 pid) {
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Database names are identifiers and cannot be bound: only plain ones get this far.
QString identificador(const QString& nombre) {
    static const QRegularExpression ok(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!ok.match(nombre).hasMatch())
        throw std::runtime_error("invalid PostgreSQL database name: " + nombre.toStdString());
    return nombre;
}

// The server the tests use, as far as the environment tells it apart from another one.
QString servidorDePrueba() {
    return qEnvironmentVariable("PGHOST") + u':' + qEnvironmentVariable("PGPORT") + u':' +
           qEnvironmentVariable("QUVO_PG_CLUSTER");
}

void abrirAdmin(platform::db::Connection& admin) {
    admin.open(platform::db::Target::postgres(QStringLiteral("postgres")));
}

QStringList basesQueCoinciden(platform::db::Connection& admin, const QString& patron) {
    QStringList nombres;
    for (const QVariantList& fila :
         platform::db::rowValues(admin, QStringLiteral("SELECT datname FROM pg_database WHERE datname ~ :p"),
                                 {{QStringLiteral("p"), patron}}))
        nombres << fila.value(0).toString();
    return nombres;
}

void soltarBase(platform::db::Connection& admin, const QString& nombre) {
    platform::db::exec(admin, "DROP DATABASE IF EXISTS " + identificador(nombre) + " WITH (FORCE)");
}

// Copying a server database from its template costs a checkpoint, a tenth of a second and more
// under load, and dropping one as much again; a test would wait for six. So a keeper process per
// template keeps a few copies ready (r<template>_<n>_<base>) and drops those of tests that have
// ended. A set is announced by the file "lista-<n>" in the template's reserve folder once it is
// whole; a test takes it by renaming the file to "tomada-<n>-<pid>", which is atomic, so two
// tests never take one set and taking it costs no session on the server. Without a ready set a
// test copies its own, as it does without a keeper.
// Keepers copy only for tests still to come: each test process announces how many it has left in
// "demanda-<pid>". A set nobody takes costs its copy and its drop for nothing, and most processes
// run a handful of tests.
constexpr int kReservaLista = 6;
constexpr qint64 kReservaOcioMs = 20000; // a keeper ends this long after the last claim
// Keepers per template, each making the sets whose number leaves its own remainder: the server
// copies several databases at once faster than one after another, and a busy run takes sets
// faster than one keeper makes them.
constexpr int kGuardianes = 3;

QString prefijoReserva(const QString& prefijoPlantilla) {
    return u'r' + prefijoPlantilla.mid(2); // tq<clave><version>_ -> r<clave><version>_
}

QString nombreReserva(const QString& reserva, int n, const QString& base) {
    return reserva + QString::number(n) + u'_' + base;
}

QString cerrojoGuardian(const QString& carpetaPlantilla, int guardian) {
    return carpetaPlantilla + QStringLiteral("reserva-%1.lock").arg(guardian);
}

// The reserve folder sits next to the keepers' lock files.
QString carpetaReservas(const QString& cerrojo) {
    return QFileInfo(cerrojo).absolutePath() + QStringLiteral("/reserva/");
}

// A set its test has finished with: its keeper drops it.
QString archivoHecho(const QString& carpeta, int n) {
    return carpeta + QStringLiteral("hecha-") + QString::number(n);
}

QString archivoListo(const QString& carpeta, int n) {
    return carpeta + QStringLiteral("lista-") + QString::number(n);
}

QString archivoTomado(const QString& carpeta, int n, qint64 pid) {
    return carpeta + QStringLiteral("tomada-%1-%2").arg(n).arg(pid);
}

// A set a keeper is copying: counted with the ready ones, so that keepers copying at once do not
// overshoot what is asked for.
QString archivoHaciendo(const QString& carpeta, int n) {
    return carpeta + QStringLiteral("haciendo-") + QString::number(n);
}

QString archivoDemanda(const QString& carpeta, qint64 pid) {
    return carpeta + QStringLiteral("demanda-") + QString::number(pid);
}

// Tests of this process still to start after the running one: each may take a ready set.
int pruebasPendientes() {
    const ::testing::UnitTest* u = ::testing::UnitTest::GetInstance();
    const int terminadas = u->successful_test_count() + u->failed_test_count() + u->skipped_test_count();
    return std::max(0, u->test_to_run_count() - terminadas - 1);
}

// Written whole under another name first: a keeper never reads half a number.
void anunciarDemanda(const QString& carpeta, qint64 pid, int pendientes) {
    const QString archivo = archivoDemanda(carpeta, pid);
    if (pendientes == 0) {
        QFile::remove(archivo);
        return;
    }
    QDir().mkpath(carpeta);
    const QString temporal = archivo + QStringLiteral(".tmp");
    QFile f(temporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(QByteArray::number(pendientes)) < 0)
        return; // without it keepers copy nothing more: tests copy their own
    f.close();
    std::error_code error;
    std::filesystem::rename(temporal.toStdString(), archivo.toStdString(), error);
}

// What the live test processes still ask for; the files of ended ones go.
int demandaViva(const QString& carpeta) {
    int total = 0;
    for (const QString& f : QDir(carpeta).entryList({QStringLiteral("demanda-*")}, QDir::Files)) {
        bool numero = false;
        const qint64 pid = f.mid(8).toLongLong(&numero);
        if (!numero)
            continue; // a file still being written
        QFile archivo(carpeta + f);
        if (!procesoVivo(pid)) {
            archivo.remove();
            continue;
        }
        if (archivo.open(QIODevice::ReadOnly))
            total += archivo.readAll().toInt();
    }
    return total;
}

// A copy takes well under a minute: an older mark is a keeper that died copying.
int setsHaciendose(const QString& carpeta) {
    const QDateTime reciente = QDateTime::currentDateTimeUtc().addSecs(-60);
    int n = 0;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({QStringLiteral("haciendo-*")}, QDir::Files))
        if (f.lastModified().toUTC() > reciente)
            ++n;
    return n;
}

// The sets announced as ready, by number.
std::vector<int> setsListos(const QString& carpeta) {
    std::vector<int> listos;
    for (const QString& f : QDir(carpeta).entryList({QStringLiteral("lista-*")}, QDir::Files))
        listos.push_back(f.mid(6).toInt());
    std::sort(listos.begin(), listos.end());
    return listos;
}

struct SetTomado {
    int n;
    qint64 pid; // 0 for a set its test has finished with
    QString archivo;
};

std::vector<SetTomado> setsTomados(const QString& carpeta) {
    static const QRegularExpression de(QStringLiteral("^(?:tomada-(\\d+)-(\\d+)|hecha-(\\d+))$"));
    std::vector<SetTomado> tomados;
    for (const QString& f :
         QDir(carpeta).entryList({QStringLiteral("tomada-*"), QStringLiteral("hecha-*")}, QDir::Files))
        if (const auto m = de.match(f); m.hasMatch())
            tomados.push_back({m.captured(3).isEmpty() ? m.captured(1).toInt() : m.captured(3).toInt(),
                               m.captured(2).toLongLong(), carpeta + f});
    return tomados;
}

// Takes a ready set for `pid`: its number, or none when none is left.
std::optional<int> tomarSet(const QString& carpeta, qint64 pid) {
    for (int n : setsListos(carpeta)) {
        std::error_code error;
        std::filesystem::rename(archivoListo(carpeta, n).toStdString(),
                                archivoTomado(carpeta, n, pid).toStdString(), error);
        if (!error)
            return n; // otherwise another test took it first
    }
    return std::nullopt;
}

void soltarSet(platform::db::Connection& admin, const QString& reserva, int n) {
    for (const QString& b : kBases)
        soltarBase(admin, nombreReserva(reserva, n, b));
}

// One keeper's sets whose test has finished with them or has ended. Cut short like the sweep
// below.
void soltarTomados(platform::db::Connection& admin, const QString& carpeta, const QString& reserva,
                   int guardian) {
    QElapsedTimer pasada;
    pasada.start();
    for (const SetTomado& t : setsTomados(carpeta)) {
        if (t.n % kGuardianes != guardian || (t.pid != 0 && procesoVivo(t.pid)))
            continue;
        soltarSet(admin, reserva, t.n);
        QFile::remove(t.archivo);
        if (pasada.elapsed() > 2000)
            return;
    }
}

bool reservaViva(const QString& cerrojo) {
    qint64 pid = 0;
    QString host, app;
    return QLockFile(cerrojo).getLockInfo(&pid, &host, &app) && procesoVivo(pid);
}

// As many keepers as the tests still to come can keep busy.
void arrancarReserva(const QString& prefijoPlantilla, const QString& carpetaPlantilla, int pendientes) {
    for (int k = 0; k < std::min(kGuardianes, pendientes); ++k) {
        const QString cerrojo = cerrojoGuardian(carpetaPlantilla, k);
        if (reservaViva(cerrojo))
            continue;
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUVO_RESERVA_PG"), prefijoPlantilla);
        env.insert(QStringLiteral("QUVO_RESERVA_CERROJO"), cerrojo);
        env.insert(QStringLiteral("QUVO_RESERVA_GUARDIAN"), QString::number(k));
        p.setProcessEnvironment(env);
        // No pipe of the test's: ctest waits for every holder of its output to end.
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.startDetached();
    }
}

// Databases of test processes that have ended. Every keeper and every template build sweeps, but
// one process at a time: drops of one database from several sessions queue behind each other, and
// a test building its template would wait behind all of them. A pass is cut short so a keeper gets
// back to its copies; the next pass drops the rest.
void soltarDeTerminados(platform::db::Connection& admin) {
    QLockFile cerrojo(carpetaCache() + QStringLiteral("barrido-servidor.lock"));
    if (!cerrojo.tryLock(0))
        return;
    static const QRegularExpression dePrueba(QStringLiteral("^t(\\d+)_\\d+_"));
    QElapsedTimer pasada;
    pasada.start();
    for (const QString& b : basesQueCoinciden(admin, QStringLiteral("^t[0-9]+_[0-9]+_"))) {
        if (!procesoVivo(dePrueba.match(b).captured(1).toLongLong()))
            soltarBase(admin, b);
        if (pasada.elapsed() > 2000)
            return;
    }
}

// What other processes left behind when they died before their end: test folders and databases
// of dead processes, and the caches of executables that are gone.
void barrerAbandonados() {
    QLockFile cerrojo(carpetaCache() + QStringLiteral("barrido.lock"));
    if (!cerrojo.tryLock(0))
        return; // another process is sweeping
    QDir pruebas(carpetaCache() + QStringLiteral("pruebas"));
    static const QRegularExpression dePid(QStringLiteral("^(\\d+)-"));
    for (const QString& d : pruebas.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const auto m = dePid.match(d); m.hasMatch() && !procesoVivo(m.captured(1).toLongLong()))
            QDir(pruebas.filePath(d)).removeRecursively();
    QStringList perdidas; // prefixes of caches whose executable is gone
    QDir cache(carpetaCache());
    for (const QString& d : cache.entryList({QStringLiteral("*-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A cache without its executable's path, or an empty one, is still being made: another
        // process is building its template.
        QFile origen(cache.filePath(d) + QStringLiteral("/origen"));
        if (!origen.open(QIODevice::ReadOnly))
            continue;
        const QString exe = QString::fromUtf8(origen.readAll());
        if (exe.isEmpty() || QFileInfo::exists(exe))
            continue;
        QDir(cache.filePath(d)).removeRecursively();
        perdidas << QStringLiteral("tq") + QString(d).remove(u'-') + u'_';
    }
    if (!motorDisponible(Engine::PostgreSQL))
        return;
    try {
        platform::db::Connection admin(QStringLiteral("barrido"));
        abrirAdmin(admin);
        soltarDeTerminados(admin);
        for (const QString& p : perdidas)
            for (const QString& b : basesQueCoinciden(admin, u'^' + p + u'|' + u'^' + prefijoReserva(p)))
                soltarBase(admin, b);
    } catch (const platform::db::DbError&) {
        // housekeeping only: the next sweep tries again
    }
}

struct Plantilla {
    QString raiz;    // installation root to copy
    QString prefijo; // its server databases (PostgreSQL)
    QString carpeta; // its cache folder, which holds the keepers' locks and ready sets
};

Plantilla construirPlantilla(Engine motor) {
    const QString exe = QCoreApplication::applicationFilePath();
    const QString clave = huella(exe.toUtf8());
    const QFileInfo info(exe);
    const QString version =
        huella(info.lastModified().toString(Qt::ISODateWithMs).toUtf8() + QByteArray::number(info.size()));
    const bool pg = motor == Engine::PostgreSQL;
    const QString carpeta = carpetaCache() + clave + u'-' + version + u'/';
    // A server's templates are kept per server: another cluster (a new throwaway one, say) has
    // none of them.
    const QString base =
        carpeta + (pg ? QStringLiteral("postgres-") + huella(servidorDePrueba().toUtf8()) + u'/'
                      : QStringLiteral("sqlite/"));
    const Plantilla plantilla{base + QStringLiteral("QUVO_Tendalo_8/"),
                              QStringLiteral("tq") + clave + version + u'_', base};
    if (QFile::exists(base + QStringLiteral("listo")))
        return plantilla;

    QDir().mkpath(carpetaCache());
    barrerAbandonados();
    QLockFile cerrojo(carpetaCache() + clave + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(10 * 60 * 1000);
    if (!cerrojo.lock())
        throw std::runtime_error("cannot lock the test installation cache");
    if (QFile::exists(base + QStringLiteral("listo")))
        return plantilla; // another process of this executable built it meanwhile

    // Earlier builds of this executable are of no use any more, nor a build cut short.
    QDir cache(carpetaCache());
    for (const QString& d :
         cache.entryList({clave + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (d != clave + u'-' + version)
            QDir(cache.filePath(d)).removeRecursively();
    QDir(base).removeRecursively();
    if (motorDisponible(Engine::PostgreSQL)) {
        platform::db::Connection admin(QStringLiteral("admin"));
        abrirAdmin(admin);
        for (const QString& b :
             basesQueCoinciden(admin, QStringLiteral("^tq") + clave + QStringLiteral("|^r") + clave))
            if (pg || !(b.startsWith(plantilla.prefijo) || b.startsWith(prefijoReserva(plantilla.prefijo))))
                soltarBase(admin, b);
    }
    // The executable's path, by which a sweep tells a cache whose executable is gone. Written
    // whole under another name first: each engine's template writes it again while the other's
    // is in use, and a sweep that read it half written would take the cache for an orphan.
    QDir().mkpath(carpeta);
    QSaveFile origen(carpeta + QStringLiteral("origen"));
    origen.setDirectWriteFallback(false);
    if (!origen.open(QIODevice::WriteOnly) || origen.write(exe.toUtf8()) < 0 || !origen.commit())
        throw std::runtime_error("cannot write " + origen.fileName().toStdString());

    TOpcionesInstalacion op;
    op.raiz = plantilla.raiz;
    op.postgres = pg;
    op.prefijoPostgres = pg ? plantilla.prefijo : QString();
    CrearInstalacion(op);
    if (pg) {
        // Copied while tests run: a session on it would make the copies fail.
        platform::db::Connection admin(QStringLiteral("admin"));
        abrirAdmin(admin);
        for (const QString& b : kBases)
            platform::db::exec(admin, "ALTER DATABASE " + identificador(plantilla.prefijo + b) +
                                          " WITH ALLOW_CONNECTIONS false");
    }
    QFile listo(base + QStringLiteral("listo"));
    if (!listo.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + listo.fileName().toStdString());
    return plantilla;
}

const Plantilla& plantilla(Engine motor) {
    static std::optional<Plantilla> deMotor[2];
    std::optional<Plantilla>& p = deMotor[motor == Engine::PostgreSQL ? 1 : 0];
    if (!p)
        p = construirPlantilla(motor);
    return *p;
}

// Copied without QFile::copy, which flushes every file to disk.
void copiarArbol(const QString& origen, const QString& destino) {
    std::error_code error;
    std::filesystem::copy(origen.toStdString(), destino.toStdString(),
                          std::filesystem::copy_options::recursive, error);
    if (error)
        throw std::runtime_error("cannot copy " + origen.toStdString() + ": " + error.message());
}

QString carpetaPrueba() {
    const QString pruebas = carpetaCache() + QStringLiteral("pruebas/");
    QDir().mkpath(pruebas);
    return pruebas + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

} // namespace

InstalacionPrueba::InstalacionPrueba(Engine motor) : dir_(carpetaPrueba()), motor_(motor) {
    raiz_ = dir_.path() + QStringLiteral("/QUVO_Tendalo_8/");
    const Plantilla& p = plantilla(motor);
    copiarArbol(p.raiz, raiz_);
    // The ini names the shared folder by its full path.
    QFile ini(raiz_ + QStringLiteral("BaseDeDatos.ini"));
    if (!ini.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open " + ini.fileName().toStdString());
    const QByteArray texto = ini.readAll().replace(p.raiz.toUtf8(), raiz_.toUtf8());
    ini.resize(0);
    ini.write(texto);
    ini.close();
    if (motor == Engine::PostgreSQL) {
        // The time in the number keeps a later process with this one's pid off databases the
        // keeper has not dropped yet.
        static QAtomicInteger<int> n(int(QDateTime::currentMSecsSinceEpoch() % 100000) * 100);
        prefijo_ = QStringLiteral("t%1_%2_").arg(QCoreApplication::applicationPid()).arg(++n);
        carpetaPlantilla_ = p.carpeta;
        const QString carpeta = carpetaReservas(cerrojoGuardian(p.carpeta, 0));
        const qint64 pid = QCoreApplication::applicationPid();
        const int pendientes = pruebasPendientes();
        anunciarDemanda(carpeta, pid, pendientes);
        if (const std::optional<int> set = tomarSet(carpeta, pid)) {
            prefijo_ = nombreReserva(prefijoReserva(p.prefijo), *set, QString());
            setTomado_ = *set;
        } else {
            // A file copy of a small database is several times faster than logging it page by page.
            for (const QString& b : kBases)
                platform::db::exec(admin(), "CREATE DATABASE " + identificador(prefijo_ + b) + " TEMPLATE " +
                                                identificador(p.prefijo + b) + " STRATEGY = FILE_COPY");
            arrancarReserva(p.prefijo, p.carpeta, pendientes);
        }
    }
}

InstalacionPrueba::~InstalacionPrueba() {
    if (motor_ != Engine::PostgreSQL)
        return;
    // A running keeper drops them: a set taken from it at once, copies made here once this process
    // has ended.
    const QString carpeta = carpetaReservas(cerrojoGuardian(carpetaPlantilla_, 0));
    const QString tomado = archivoTomado(carpeta, setTomado_, QCoreApplication::applicationPid());
    if (setTomado_ >= 0 && reservaViva(cerrojoGuardian(carpetaPlantilla_, setTomado_ % kGuardianes))) {
        std::error_code error;
        std::filesystem::rename(tomado.toStdString(), archivoHecho(carpeta, setTomado_).toStdString(), error);
        if (!error)
            return;
    }
    if (setTomado_ < 0 && reservaViva(cerrojoGuardian(carpetaPlantilla_, 0)))
        return;
    try {
        for (const QString& b : kBases)
            soltarBase(admin(), prefijo_ + b);
        if (setTomado_ >= 0)
            QFile::remove(tomado);
    } catch (...) {
        // the throwaway cluster is removed at the end anyway
    }
}

int mantenerReservaPostgres() {
    const QString plantilla = qEnvironmentVariable("QUVO_RESERVA_PG");
    const QString rutaCerrojo = qEnvironmentVariable("QUVO_RESERVA_CERROJO");
    QLockFile cerrojo(rutaCerrojo);
    if (plantilla.isEmpty() || !cerrojo.tryLock(0))
        return 0; // another keeper holds this template
    const QString reserva = prefijoReserva(plantilla);
    const QString carpeta = carpetaReservas(rutaCerrojo);
    QDir().mkpath(carpeta);
    const int guardian = qEnvironmentVariableIntValue("QUVO_RESERVA_GUARDIAN");
    const auto mio = [guardian](int n) { return n % kGuardianes == guardian; };
    try {
        platform::db::Connection admin(QStringLiteral("reserva"));
        abrirAdmin(admin);
        // This keeper's sets on the server that no file names were being made when it died last:
        // nobody has them. The numbers go on from the highest in use.
        // A set this keeper's last run was still copying is nobody's: its databases go below.
        for (const QString& f : QDir(carpeta).entryList({QStringLiteral("haciendo-*")}, QDir::Files))
            if (mio(f.mid(9).toInt()))
                QFile::remove(carpeta + f);
        std::set<int> conArchivo;
        for (int n : setsListos(carpeta))
            conArchivo.insert(n);
        for (const SetTomado& t : setsTomados(carpeta))
            conArchivo.insert(t.n);
        int siguiente = conArchivo.empty() ? 1 : *conArchivo.rbegin() + 1;
        const QRegularExpression de(u'^' + reserva + QStringLiteral("([0-9]+)_"));
        for (const QString& b : basesQueCoinciden(admin, de.pattern())) {
            const int n = de.match(b).captured(1).toInt();
            siguiente = std::max(siguiente, n + 1);
            if (mio(n) && !conArchivo.contains(n))
                soltarBase(admin, b);
        }
        while (!mio(siguiente))
            ++siguiente;
        qsizetype conocidos = qsizetype(setsListos(carpeta).size());
        QElapsedTimer ocio, barrido;
        ocio.start();
        barrido.start();
        for (;;) {
            // Swept while copies are still being made too: a busy run would pile them up.
            if (barrido.elapsed() > 1000) {
                soltarTomados(admin, carpeta, reserva, guardian);
                soltarDeTerminados(admin);
                barrido.restart();
            }
            const qsizetype listos = qsizetype(setsListos(carpeta).size());
            if (listos < conocidos)
                ocio.restart(); // a test took one
            conocidos = listos;
            if (conocidos + setsHaciendose(carpeta) < std::min(kReservaLista, demandaViva(carpeta))) {
                QFile haciendo(archivoHaciendo(carpeta, siguiente));
                if (!haciendo.open(QIODevice::WriteOnly))
                    break;
                haciendo.close();
                for (const QString& b : kBases)
                    platform::db::exec(
                        admin, "CREATE DATABASE " + identificador(nombreReserva(reserva, siguiente, b)) +
                                   " TEMPLATE " + identificador(plantilla + b) + " STRATEGY = FILE_COPY");
                QFile listo(archivoListo(carpeta, siguiente));
                const bool anunciado = listo.open(QIODevice::WriteOnly);
                haciendo.remove();
                if (!anunciado)
                    break;
                siguiente += kGuardianes;
                ++conocidos;
                continue;
            }
            if (ocio.elapsed() > kReservaOcioMs)
                break;
            QThread::msleep(100);
        }
        // Ready sets stay for the next test of this executable, which takes them with or without
        // a keeper: dropping them here and copying them again later costs the server twice. A
        // rebuilt executable drops its old sets with its old templates.
        soltarTomados(admin, carpeta, reserva, guardian);
        soltarDeTerminados(admin);
    } catch (const platform::db::DbError&) {
        // the template went (a rebuilt executable) or the server stopped: nothing left to keep
    }
    return 0;
}

platform::db::Connection& InstalacionPrueba::admin() const {
    if (!admin_) {
        admin_ = std::make_unique<platform::db::Connection>(QStringLiteral("admin"));
        abrirAdmin(*admin_);
    }
    return *admin_;
}

void InstalacionPrueba::borrarBase(const QString& base) const {
    if (motor_ == Engine::SQLite) {
        QFile::remove(raiz_ + QStringLiteral("Compartido/") + base + QStringLiteral(".db"));
        return;
    }
    soltarBase(admin(), prefijo_ + base.toLower());
}

void InstalacionPrueba::copiarBase(const QString& de, const QString& a) const {
    if (motor_ == Engine::SQLite) {
        const QString carpeta = raiz_ + QStringLiteral("Compartido/");
        if (!QFile::copy(carpeta + de + QStringLiteral(".db"), carpeta + a + QStringLiteral(".db")))
            throw std::runtime_error("cannot copy " + de.toStdString());
        return;
    }
    // A file copy of a small database is several times faster than logging it page by page.
    platform::db::exec(admin(), "CREATE DATABASE " + identificador(prefijo_ + a.toLower()) + " TEMPLATE " +
                                    identificador(prefijo_ + de.toLower()) + " STRATEGY = FILE_COPY");
}

void InstalacionPrueba::preparar(TContexto& ctx) const {
    ctx.RutaInstalacion = raiz_;
    ctx.RutaSistema = raiz_;
    ctx.PrefijoPostgres = prefijo_;
}

std::unique_ptr<TContexto> InstalacionPrueba::abrir() const {
    auto ctx = std::make_unique<TContexto>();
    preparar(*ctx);
    AbrirConexiones(*ctx);
    CargarContexto(*ctx);
    return ctx;
}

namespace {

void saltarSinMotor(Engine motor) {
    if (!motorDisponible(motor))
        GTEST_SKIP() << "PostgreSQL no disponible: QUVO_TEST_PG no está puesto (usa scripts/test)";
}

} // namespace

// A skip in the constructor keeps the test and every SetUp from running.
PruebaPorMotor::PruebaPorMotor() {
    saltarSinMotor(GetParam());
}

void PruebaBase::SetUp() {
    instalacion = std::make_unique<InstalacionPrueba>(GetParam());
    ctx = instalacion->abrir();
}

void PruebaBase::TearDown() {
    ctx.reset();
    instalacion.reset();
}

QVariant PruebaBase::valor(const QString& texto, const platform::db::Params& params) {
    return platform::db::scalar(ctx->cnn, texto, params);
}

void PruebaBase::sql(const QString& texto, const platform::db::Params& params) {
    platform::db::exec(ctx->cnn, texto, params);
}

void PruebaBase::esperarSesionBloqueada() {
    if (ctx->cnn.engine() != platform::db::Engine::PostgreSQL)
        return;
    const QDeadlineTimer limite(30000);
    while (valor(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                "WHERE NOT l.granted AND a.datname = current_database()"))
                   .toInt() == 0 &&
           !limite.hasExpired())
        QThread::yieldCurrentThread();
    EXPECT_FALSE(limite.hasExpired()) << "ninguna sesión llegó a esperar";
}

void vaciarBase(platform::db::Connection& cnn) {
    using namespace platform::db;
    if (cnn.engine() == Engine::SQLite) {
        const Target t = cnn.target();
        cnn.close();
        for (const char* cola : {"", "-wal", "-shm"})
            QFile::remove(t.location + QLatin1String(cola));
        cnn.create(t);
        return;
    }
    exec(cnn, QStringLiteral("DROP SCHEMA public CASCADE"));
    exec(cnn, QStringLiteral("CREATE SCHEMA public"));
}

void perderSesion(platform::db::Connection& cnn) {
    using namespace platform::db;
    if (cnn.engine() != Engine::PostgreSQL) {
        cnn.close();
        return;
    }
    const qint64 pid = scalar(cnn, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    Connection admin(QStringLiteral("admin"));
    admin.open(Target::postgres(QStringLiteral("postgres")));
    // The call returns once the signal is sent; the backend is gone once the server says so.
    ASSERT_TRUE(scalar(admin, QStringLiteral("SELECT pg_terminate_backend(:pid, 30000)"),
                       {{QStringLiteral("pid"), pid}})
                    .toBool());
}

} // namespace prueba
