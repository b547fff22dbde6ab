#include "shell/Instalacion.h"

#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/TiendaDemo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <optional>
#include <stdexcept>

using namespace platform::db;

namespace {

const QStringList kBasesEmpresa = {QStringLiteral("QUVO_Tendalo"), QStringLiteral("QUVO_Com_Tendalo"),
                                   QStringLiteral("QUVO_Ane_Tendalo")};
const schema::Database kEsquemas[] = {schema::Database::Main, schema::Database::Com, schema::Database::Ane};

QString nombrePostgres(const QString& prefijo, const QString& base) {
    const QString n = prefijo + base.toLower();
    // Database names are identifiers and cannot be bound: accept only plain ones.
    static const QRegularExpression ok(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!ok.match(n).hasMatch())
        throw std::runtime_error("invalid PostgreSQL database name: " + n.toStdString());
    return n;
}

// Creates the database when missing; true when it was created.
bool crearBasePostgres(const QString& nombre, const QString& plantilla) {
    Connection admin(QStringLiteral("admin"));
    admin.open(Target::postgres(QStringLiteral("postgres")));
    if (first(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"),
              {{QStringLiteral("n"), nombre}}))
        return false;
    // A file copy of a small template is several times faster than logging it page by page.
    const QString estrategia =
        plantilla == QLatin1String("template0") ? QString() : QStringLiteral(" STRATEGY = FILE_COPY");
    exec(admin, "CREATE DATABASE " + nombre + " TEMPLATE " + plantilla + " ENCODING 'UTF8'" + estrategia);
    return true;
}

} // namespace

QString RutaInstalacionPredeterminada() {
    QString r = qEnvironmentVariable("QUVO_HOME");
    if (r.isEmpty())
        r = QDir::homePath() + QStringLiteral("/QUVO_Tendalo_8/");
    if (!r.endsWith(u'/'))
        r += u'/';
    return r;
}

bool ExisteInstalacion(const QString& raiz) {
    return QFile::exists(raiz + QStringLiteral("BaseDeDatos.ini"));
}

QStringList InstalarPlantillasDeFabrica(const QString& raiz) {
    return InstalarPlantillasDeFabrica(raiz, raiz);
}

namespace {

// The factory templates whose original or working copy differs from what the program carries,
// written when `escribir`; their file names.
QStringList plantillasDeFabrica(const QString& raiz, const QString& sistema, bool escribir) {
    const QString destinos[] = {raiz + QStringLiteral("Compartido/RestoreReports/"),
                                sistema + QStringLiteral("Reportes/")};
    if (escribir)
        for (const QString& d : destinos)
            if (!QDir().mkpath(d))
                throw std::runtime_error("cannot create folder " + d.toStdString());
    const auto contenido = [](const QString& ruta) -> std::optional<QByteArray> {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    };
    QStringList cambiadas;
    QDirIterator it(QStringLiteral(":/RestoreReports"), QDir::Files);
    while (it.hasNext()) {
        QFile origen(it.next());
        if (!origen.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + origen.fileName().toStdString());
        const QByteArray texto = origen.readAll();
        const std::optional<QByteArray> original = contenido(destinos[0] + it.fileName());
        const std::optional<QByteArray> trabajo = contenido(destinos[1] + it.fileName());
        // The original follows the program's template; a working copy follows it while it is the
        // original the shop never changed, and one the shop designed is kept ("Restaurar Reporte"
        // brings the new original).
        const bool cambia[] = {original != texto,
                               !trabajo || (original && trabajo == original && original != texto)};
        if (cambia[0] || cambia[1])
            cambiadas << it.fileName();
        for (int i = 0; escribir && i < 2; ++i) {
            if (!cambia[i])
                continue;
            // Written, not copied: a copy of a resource file would be read-only, and the designer
            // saves over the working copy.
            QFile f(destinos[i] + it.fileName());
            if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
                throw std::runtime_error("cannot write " + f.fileName().toStdString());
        }
    }
    cambiadas.sort();
    return cambiadas;
}

} // namespace

QStringList InstalarPlantillasDeFabrica(const QString& raiz, const QString& sistema) {
    return plantillasDeFabrica(raiz, sistema, true);
}

QStringList PlantillasPorInstalar(const QString& raiz, const QString& sistema) {
    return plantillasDeFabrica(raiz, sistema, false);
}

void CrearInstalacion(const TOpcionesInstalacion& op) {
    const QString compartido = op.raiz + QStringLiteral("Compartido/");
    for (const QString& d : QStringList{op.raiz, compartido, op.raiz + QStringLiteral("Reportes/")})
        if (!QDir().mkpath(d))
            throw std::runtime_error("cannot create folder " + d.toStdString());
    InstalarPlantillasDeFabrica(op.raiz);

    const QString ini = op.raiz + QStringLiteral("BaseDeDatos.ini");
    if (!QFile::exists(ini)) {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + ini.toStdString());
        f.write((compartido + u'\n' +
                 (op.postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")) + u'\n')
                    .toUtf8());
    }

    for (int i = 0; i < kBasesEmpresa.size(); ++i) {
        Connection cnn(QStringLiteral("instalacion"));
        if (op.postgres) {
            const QString nombre = nombrePostgres(op.prefijoPostgres, kBasesEmpresa.at(i));
            if (!op.plantillaPostgres.isEmpty()) {
                crearBasePostgres(nombre, nombrePostgres(op.plantillaPostgres, kBasesEmpresa.at(i)));
                continue;
            }
            crearBasePostgres(nombre, QStringLiteral("template0"));
            cnn.open(Target::postgres(nombre));
        } else {
            cnn.create(Target::sqlite(compartido + kBasesEmpresa.at(i) + QStringLiteral(".db")));
        }
        schema::createDatabase(cnn, kEsquemas[i]);
    }
    // The workstation's configuration database; on a single SQLite machine it is the main file.
    Connection cfg(QStringLiteral("instalacion"));
    cfg.create(Target::sqlite(compartido + QStringLiteral("QUVO_Tendalo.db")));
    schema::createDatabase(cfg, schema::Database::Config);
    if (op.demo) {
        Connection cnn(QStringLiteral("demo"));
        cnn.open(op.postgres ? Target::postgres(nombrePostgres(op.prefijoPostgres, kBasesEmpresa.first()))
                             : Target::sqlite(compartido + kBasesEmpresa.first() + QStringLiteral(".db")));
        CrearTiendaDemo(cnn, cfg, compartido + QStringLiteral("Certificados/"));
    }
}

void BorrarBasesPostgres(const QString& prefijo) {
    Connection admin(QStringLiteral("admin"));
    admin.open(Target::postgres(QStringLiteral("postgres")));
    for (const QString& b : kBasesEmpresa)
        exec(admin, "DROP DATABASE IF EXISTS " + nombrePostgres(prefijo, b) + " WITH (FORCE)");
}
