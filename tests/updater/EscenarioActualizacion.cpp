/*
 * Builds the installation that the update tests run on, lets them change it and reads back what a
 * run left. It consists of a folder with the old program and readers, a package folder with new
 * ones, and company databases on the chosen engine. Database names become targets in destino(),
 * through the program's own context code, so most helpers need not know the engine; copying,
 * listing backups and dropping are where the two part. Databases created on the server are noted
 * in agregadas_ so that the destructor can drop them.
 */
#include "EscenarioActualizacion.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "support/RutaDeCompilacion.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace platform::db;

namespace prueba {

namespace {

// A failed or short write throws, so that no test goes on with half an installation. The folder
// must already exist.
void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenido) != contenido.size())
        throw std::runtime_error("cannot write " + ruta.toStdString());
}

// Names are put into DROP DATABASE without quotes, so only plain lower-case ones pass. One
// character plus up to 62 more gives 63, PostgreSQL's limit for a name.
const QRegularExpression kNombreServidor(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));

QByteArray leerArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + ruta.toStdString());
    return f.readAll();
}

// Empties a database and runs an earlier build's statements and first rows on it, as that build's
// installer did: statements end with ";" and an empty line, each first row is one line.
void crearComo(Connection& cnn, const QString& archivo) {
    prueba::vaciarBase(cnn);
    const QString texto = QString::fromUtf8(leerArchivo(archivo));
    const qsizetype filas = texto.indexOf(QStringLiteral("-- First rows.\n"));
    QStringList sentencias;
    // The statements part opens with a comment line of its own.
    const QString estructura = texto.left(filas).section(u'\n', 1);
    for (const QString& s : estructura.split(QStringLiteral(";\n\n")))
        if (!s.trimmed().isEmpty())
            sentencias << s.trimmed();
    QSet<QString> tablas;
    for (const QString& l : texto.mid(filas).split(u'\n'))
        if (l.startsWith(QStringLiteral("INSERT INTO "))) {
            // Drops the closing semicolon. The column list is then the text between the first pair
            // of brackets: "INSERT INTO T (Id, Valor) VALUES (1, 'x');" gives "Id, Valor", which
            // contains Id, and the third word, T, is noted once for the counters below.
            sentencias << l.chopped(1);
            if (l.section(u'(', 1, 1)
                    .section(u')', 0, 0)
                    .split(QStringLiteral(", "))
                    .contains(QStringLiteral("Id")))
                tablas.insert(l.section(u' ', 2, 2));
        }
    // Structure, rows and counters are committed together at the end.
    Transaction tx(cnn);
    if (const QString callar = cnn.dialect().quietNotices(); !callar.isEmpty())
        exec(cnn, callar);
    for (const QString& s : sentencias)
        exec(cnn, s);
    // The rows came with their keys: a server's counters start after them, as the installer left them.
    for (const QString& t : tablas)
        if (const QString resync = cnn.dialect().resyncAutoId(t, QStringLiteral("Id")); !resync.isEmpty())
            exec(cnn, resync);
    tx.commit();
}

} // namespace

// The files hold short marker texts instead of programs: "viejo" for installed and "nuevo" for
// packaged, so a test can tell by content which file ended up where.
EscenarioActualizacion::EscenarioActualizacion(Engine motor) : inst(motor) {
    escribir(raiz() + QString::fromLatin1(actualizador::kProgramaPuntoDeVenta), "viejo");
    QDir().mkpath(carpetaPaquete() + QStringLiteral("Archivos"));
    escribir(carpetaPaquete() + QStringLiteral("Archivos/") +
                 QString::fromLatin1(actualizador::kProgramaPuntoDeVenta),
             "nuevo");
    for (const char* lector : {actualizador::kLectorMdb, actualizador::kLectorXls}) {
        escribir(raiz() + QString::fromLatin1(lector), "lector viejo");
        escribir(carpetaPaquete() + QStringLiteral("Archivos/") + QString::fromLatin1(lector),
                 "lector nuevo");
    }
}

// Only server databases need dropping. A DbError is swallowed here because an exception leaving a
// destructor would end the test program.
EscenarioActualizacion::~EscenarioActualizacion() {
    if (inst.motor() != Engine::PostgreSQL)
        return;
    try {
        Connection& admin = inst.admin();
        QStringList nombres = agregadas_;
        nombres << respaldosDeBase();
        // IF EXISTS allows for databases that a test already removed, and FORCE closes connections
        // still open, which would otherwise make the drop fail.
        for (const QString& n : nombres)
            if (kNombreServidor.match(n).hasMatch())
                exec(admin, "DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
    } catch (const DbError&) {
        // the harness sweeps what a test left on the server
    }
}

// Reads the settings anew on each call. The context expects the name as the companies table stores
// it, with .db, on PostgreSQL too.
Target EscenarioActualizacion::destino(const QString& base) const {
    TContexto ctx;
    inst.preparar(ctx);
    LeerIni(ctx);
    return ctx.destinoBase(base + QStringLiteral(".db"));
}

// Replaces the contents of the principal's two databases only. Companies added afterwards are
// copied from the result; those added before keep what they had.
void EscenarioActualizacion::instalarAnterior() {
    const QString carpeta = rutaDeCompilacion(QUVO_INSTALACION_ANTERIOR) + u'/';
    const QString motor =
        inst.motor() == Engine::SQLite ? QStringLiteral("sqlite/") : QStringLiteral("postgres/");
    const std::pair<const char*, const char*> bases[] = {{"QUVO_Tendalo", "main"},
                                                         {"QUVO_Com_Tendalo", "com"}};
    for (const auto& [base, archivo] : bases) {
        Connection cnn(QStringLiteral("escenario"));
        cnn.open(destino(QString::fromLatin1(base)));
        crearComo(cnn, carpeta + motor + QString::fromLatin1(archivo) + QStringLiteral(".sql"));
    }
    const QString plantillas = carpeta + QStringLiteral("plantillas/");
    for (const QString& p : QDir(plantillas).entryList(QDir::Files))
        for (const QString& d : {QStringLiteral("Compartido/RestoreReports/"), QStringLiteral("Reportes/")})
            escribir(raiz() + d + p, leerArchivo(plantillas + p));
}

void EscenarioActualizacion::agregarEmpresa(const QString& empresa, const QString& base) {
    // Built from the company's name, not from its database's: Norte gives QUVO_Com_Tendalo_Norte.
    const QString com = QStringLiteral("QUVO_Com_Tendalo_") + empresa;
    const QStringList origenes = {QStringLiteral("QUVO_Tendalo"), QStringLiteral("QUVO_Com_Tendalo")};
    const QStringList copias = {base, com};
    for (int i = 0; i < 2; ++i) {
        const Target de = destino(origenes.at(i));
        const Target a = destino(copias.at(i));
        if (inst.motor() == Engine::SQLite) {
            // QFile::copy() never overwrites, so adding the same company twice throws here.
            if (!QFile::copy(de.location, a.location))
                throw std::runtime_error("cannot copy " + de.location.toStdString());
            continue;
        }
        // PostgreSQL refuses to copy a template that others are connected to, so connections to
        // the principal's databases must be closed by now.
        exec(inst.admin(),
             "CREATE DATABASE " + a.location + " TEMPLATE " + de.location + " STRATEGY = FILE_COPY");
        agregadas_ << a.location;
    }
    agregarFila(empresa, base + QStringLiteral(".db"));
}

// Adds the row without creating a database, which lets a test enter names that could not exist.
void EscenarioActualizacion::agregarFila(const QString& empresa, const QString& baseDeDatos) {
    sqlPrincipal(QStringLiteral("INSERT INTO Tbl_App_Empresas (Empresa, BaseDeDatos, Sincronizar, "
                                "ConfiguracionSeparada) VALUES (:e, :b, FALSE, FALSE)"),
                 {{QStringLiteral("e"), empresa}, {QStringLiteral("b"), baseDeDatos}});
}

void EscenarioActualizacion::sqlPrincipal(const QString& sql, const Params& params) {
    Connection cnn(QStringLiteral("escenario"));
    cnn.open(destino(QStringLiteral("QUVO_Tendalo")));
    exec(cnn, sql, params);
}

// Takes a target rather than a name, so that it can open backups as well. The version is the Valor
// of row 12.
QString EscenarioActualizacion::versionDe(const Target& t) const {
    Connection cnn(QStringLiteral("escenario"));
    cnn.open(t);
    return text(scalar(cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")));
}

// Changes the existing row and accepts any text, including versions the updater refuses.
void EscenarioActualizacion::fijarVersion(const QString& base, const QString& v) {
    Connection cnn(QStringLiteral("escenario"));
    cnn.open(destino(base));
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 12"),
         {{QStringLiteral("v"), v}});
}

QString EscenarioActualizacion::versionConfiguracion() const {
    return versionDe(Target::sqlite(raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db")));
}

void EscenarioActualizacion::fijarVersionConfiguracion(const QString& v) {
    Connection cnn(QStringLiteral("escenario"));
    cnn.open(Target::sqlite(raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db")));
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 12"),
         {{QStringLiteral("v"), v}});
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison instead of
// throwing.
QByteArray EscenarioActualizacion::leer(const QString& ruta) const {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString EscenarioActualizacion::programaInstalado() const {
    return QString::fromLatin1(leer(raiz() + QString::fromLatin1(actualizador::kProgramaPuntoDeVenta)));
}

// Gives one text when both readers hold the same. If only the first was replaced, the result is
// "lector nuevo|lector viejo", which equals neither expected text.
QString EscenarioActualizacion::lectorInstalado() const {
    QStringList r;
    for (const char* lector : {actualizador::kLectorMdb, actualizador::kLectorXls}) {
        const QString t = QString::fromLatin1(leer(raiz() + QString::fromLatin1(lector)));
        if (!r.contains(t))
            r << t;
    }
    return r.join(u'|');
}

// Files are looked for on both engines, since a workstation's backup is SQLite even beside a
// server. They come with their full path, server backups as bare database names.
QStringList EscenarioActualizacion::respaldosDeBase() const {
    QStringList r;
    const QString compartido = raiz() + QStringLiteral("Compartido/");
    for (const QString& f :
         QDir(compartido).entryList({QStringLiteral("*_Respaldo*.db")}, QDir::Files, QDir::Name))
        r << compartido + f;
    // An underscore matches any character in LIKE, so those around "respaldo" are escaped; the
    // prefix keeps out databases that do not belong to this installation.
    if (inst.motor() == Engine::PostgreSQL) {
        for (const QVariantList& fila :
             rowValues(inst.admin(),
                       QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE :p ESCAPE '\\' "
                                      "ORDER BY datname"),
                       {{QStringLiteral("p"),
                         QString(likePattern(inst.prefijo(), false) + QStringLiteral("%\\_respaldo\\_%"))}}))
            r << fila.value(0).toString();
    }
    return r;
}

// Names without the folder, sorted, so the plain name comes before those ending in _2 and _3.
QStringList EscenarioActualizacion::respaldosDePrograma() const {
    return QDir(raiz()).entryList({QStringLiteral("QUVO_Tendalo_8_old_Respaldo*")}, QDir::Files, QDir::Name);
}

QStringList EscenarioActualizacion::archivosDeLog() const {
    return QDir(raiz()).entryList({QStringLiteral("ACTLOG_QUVOTendalo_*.txt")}, QDir::Files, QDir::Name);
}

} // namespace prueba
