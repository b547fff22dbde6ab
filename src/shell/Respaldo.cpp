#include "shell/Respaldo.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace platform::db;

namespace {

// Server database names are identifiers and cannot be bound: only plain ones are accepted.
QString identificadorSeguro(const QString& nombre) {
    static const QRegularExpression ok(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!ok.match(nombre).hasMatch())
        throw DbError(QStringLiteral("Nombre de base de datos no válido para un respaldo: %1").arg(nombre));
    return nombre;
}

void respaldarSqlite(const QString& origen, const QString& destino) {
    if (QFile::exists(destino) && !QFile::remove(destino))
        throw DbError(QStringLiteral("No se pudo reemplazar el respaldo %1").arg(destino));
    {
        Connection fuente(QStringLiteral("respaldo"));
        fuente.open(Target::sqlite(origen));
        exec(fuente, QStringLiteral("VACUUM INTO :destino"), {{QStringLiteral("destino"), destino}});
    }
    Connection copia(QStringLiteral("respaldo"));
    copia.open(Target::sqlite(destino));
    const QString resultado = text(scalar(copia, QStringLiteral("PRAGMA integrity_check")));
    if (resultado.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        throw DbError(
            QStringLiteral("El respaldo %1 no pasó la revisión de integridad: %2").arg(destino, resultado));
}

void respaldarPostgres(const QString& origen, const QString& destino,
                       const std::vector<Connection*>& abiertas) {
    const QString de = identificadorSeguro(origen);
    const QString a = identificadorSeguro(destino);
    std::vector<Connection*> cerradas;
    for (Connection* c : abiertas)
        if (c && c->isOpen() && c->target() == Target::postgres(origen)) {
            c->close();
            cerradas.push_back(c);
        }
    auto reabrir = [&cerradas, &origen] {
        for (Connection* c : cerradas)
            c->open(Target::postgres(origen));
    };
    try {
        Connection admin(QStringLiteral("respaldo"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        // A file copy of a small database is several times faster than logging it page by page.
        const bool copiaDeArchivos =
            scalar(admin, QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
        exec(admin, "CREATE DATABASE " + a + " TEMPLATE " + de +
                        (copiaDeArchivos ? QStringLiteral(" STRATEGY = FILE_COPY") : QString()));
        if (!first(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"),
                   {{QStringLiteral("n"), a}}))
            throw DbError(QStringLiteral("No se encontró el respaldo %1 en el servidor").arg(a));
    } catch (const DbError&) {
        try {
            reabrir();
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("Respaldo"), e.message());
        }
        throw;
    }
    reabrir();
}

} // namespace

QString SelloRespaldo(const QDateTime& momento) {
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

Target DestinoRespaldo(const Target& origen, const QDateTime& momento) {
    if (origen.engine == Engine::PostgreSQL)
        return Target::postgres(origen.location + QStringLiteral("_respaldo_") + SelloRespaldo(momento));
    const QFileInfo archivo(origen.location);
    const QString extension = archivo.suffix().isEmpty() ? QString() : u'.' + archivo.suffix();
    return Target::sqlite(archivo.path() + u'/' + archivo.completeBaseName() + QStringLiteral("_Respaldo") +
                          SelloRespaldo(momento) + extension);
}

void RespaldarBase(const Target& origen, const Target& destino, const std::vector<Connection*>& abiertas) {
    if (origen.engine != destino.engine)
        throw DbError(QStringLiteral("Un respaldo se hace en el mismo motor de base de datos"));
    if (origen.engine == Engine::PostgreSQL)
        respaldarPostgres(origen.location, destino.location, abiertas);
    else
        respaldarSqlite(origen.location, destino.location);
}
