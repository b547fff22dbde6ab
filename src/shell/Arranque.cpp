#include "shell/Arranque.h"

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/db/Sql.h"
#include "platform/db/Storage.h"
#include "schema/Schema.h"
#include "shell/CargaConfiguracion.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <exception>
#include <optional>
#include <vector>

const char* const kMsjSinBaseDeDatos =
    "No ha sido posible accesar la base de datos, por favor checa la configuración de red, gracias";
const char* const kMsjSinBaseConfiguracion = "No ha sido posible accesar la base de datos de configuración, "
                                             "por favor checa la configuración de red, gracias";

namespace {

QString msjBase() {
    return QString::fromUtf8(kMsjSinBaseDeDatos);
}

// The general message, and on its own line what exactly is wrong.
TErrorArranque errorIni(const QString& detalle) {
    return TErrorArranque{msjBase() + u'\n' + detalle};
}

QStringList leerIni(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw errorIni(QStringLiteral("No se encontró el archivo %1 o no se pudo leer.").arg(ruta));
    // Lines as a text box splits them: CR LF or LF; an editor's byte-order mark is no part of
    // the folder.
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QStringList lineas = texto.split(u'\n');
    for (QString& l : lineas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lineas;
}

// Line 2's engine, trimmed and case-blind: empty or "SQLite" (and "Access", the older
// installations' local files) mean SQLite files; "PostgreSQL" (and "SQLServer", the server
// edition's) the server. Nothing for anything else.
std::optional<QString> motorIni(const QString& linea) {
    const QString m = linea.trimmed();
    for (const char* local : {"", "SQLite", "Access"})
        if (m.compare(QLatin1String(local), Qt::CaseInsensitive) == 0)
            return QStringLiteral("SQLite");
    for (const char* servidor : {"PostgreSQL", "SQLServer"})
        if (m.compare(QLatin1String(servidor), Qt::CaseInsensitive) == 0)
            return QStringLiteral("PostgreSQL");
    return std::nullopt;
}

// The tables of one of our databases: a file with none of them is somebody else's.
QStringList tablasDe(schema::Database base) {
    QStringList nombres;
    for (const schema::Table& t : schema::tablesOf(base))
        if (t.viewSql.isEmpty())
            nombres << t.name;
    return nombres;
}

// What is wrong with a file that is there but could not be opened; empty when it is missing or
// the failure was no fault of the file.
QString detalleArchivo(const platform::db::DbError& e, const QString& archivo) {
    const auto* f = dynamic_cast<const platform::db::FileError*>(&e);
    if (!f || f->fault() == platform::db::FileFault::Missing)
        return {};
    if (f->fault() == platform::db::FileFault::Empty)
        return QStringLiteral("La base de datos %1 está vacía (0 bytes); no se abrió para no escribir en "
                              "ella. Por favor restaura un respaldo, gracias.")
            .arg(archivo);
    return QStringLiteral("La base de datos %1 está dañada o no es una base de datos de QUVO Punto de "
                          "Venta; no se abrió para no escribir en ella. Por favor restaura un respaldo, "
                          "gracias.")
        .arg(archivo);
}

// What the user is told when one of the program's databases would not open.
[[noreturn]] void explicarFallo(const TContexto& ctx, const platform::db::Target& destino,
                                const QString& archivo, std::exception_ptr fallo) {
    try {
        std::rethrow_exception(fallo);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Arranque"), e.message());
        if (const QString detalle = detalleArchivo(e, destino.location); !detalle.isEmpty())
            throw errorIni(detalle);
        // A full or failing disk is not a missing file: name it.
        if (const QString disco = platform::db::textoDeFalla(e.falla()); !disco.isEmpty())
            throw errorIni(QStringLiteral("No se pudo abrir la base de datos %1: %2 (%3)")
                               .arg(archivo, disco, e.message().trimmed()));
        if (destino.dialect().servesOverNetwork())
            throw errorIni(
                QStringLiteral("No se pudo abrir la base de datos %1 del servidor PostgreSQL (línea 2 "
                               "de BaseDeDatos.ini): %2")
                    .arg(destino.location, e.message().trimmed()));
        const QDir carpeta(ctx.RutaServer);
        if (ctx.RutaServer.isEmpty() || !carpeta.exists() || !carpeta.isReadable())
            throw errorIni(
                QStringLiteral("Línea 1 de BaseDeDatos.ini: la carpeta \"%1\" no existe o no se puede "
                               "leer.")
                    .arg(ctx.RutaServer));
        throw errorIni(
            QStringLiteral("Línea 1 de BaseDeDatos.ini: no se encontró la base de datos %1 en la carpeta "
                           "\"%2\".")
                .arg(archivo, ctx.RutaServer));
    }
}

struct BaseDelPrograma {
    platform::db::Connection TContexto::*cnn;
    const char* archivo;
    schema::Database base;
};

const BaseDelPrograma kBasesDelPrograma[] = {
    {&TContexto::cnn, "QUVO_Tendalo.db", schema::Database::Main},
    {&TContexto::CnnCom, "QUVO_Com_Tendalo.db", schema::Database::Com},
    {&TContexto::CnnAne, "QUVO_Ane_Tendalo.db", schema::Database::Ane},
};

// The main database, the company's and the annex. Files open in turn, the main one's version
// checked before the others are touched; a server's sessions start together (each costs the
// server a process start), the version checked once all are open.
void abrirBases(TContexto& ctx) {
    std::vector<platform::db::Opening> aperturas;
    for (const BaseDelPrograma& b : kBasesDelPrograma)
        aperturas.push_back(
            {&(ctx.*b.cnn), ctx.destinoBase(QString::fromLatin1(b.archivo)), tablasDe(b.base)});
    const auto revisar = [&](size_t i, const std::exception_ptr& fallo) {
        if (fallo)
            explicarFallo(ctx, aperturas[i].target, QString::fromLatin1(kBasesDelPrograma[i].archivo), fallo);
    };
    // Server sessions start side by side; files open one by one, the version read from the first.
    if (aperturas.front().target.dialect().servesOverNetwork()) {
        const auto fallos = platform::db::Connection::openTogether(aperturas);
        for (size_t i = 0; i < fallos.size(); ++i)
            revisar(i, fallos[i]);
        ComprobarVersionBase(ctx.cnn);
        ComprobarEsquemaCompleto(ctx.cnn, ctx.CnnCom);
        return;
    }
    for (size_t i = 0; i < aperturas.size(); ++i) {
        revisar(i, platform::db::Connection::openTogether({aperturas[i]}).front());
        if (i == 0)
            ComprobarVersionBase(ctx.cnn);
    }
    ComprobarEsquemaCompleto(ctx.cnn, ctx.CnnCom);
}

} // namespace

QString MensajeVersionNoReconocida(const QString& version) {
    return QStringLiteral("La base de datos tiene una versión que no se reconoce (\"%1\"): una versión son "
                          "números separados por puntos, como %2. Por favor contacta a soporte.")
        .arg(platform::elided(version), schema::version());
}

QString MensajeEsquemaIncompleto(const QStringList& faltan) {
    // A whole list could run to hundreds of names: the first ones tell the user and support enough.
    constexpr int kNombrados = 6;
    QString lista = faltan.mid(0, kNombrados).join(QStringLiteral(", "));
    if (faltan.size() > kNombrados)
        lista += QStringLiteral(" y %1 más").arg(faltan.size() - kNombrados);
    return QStringLiteral("A la base de datos le faltan tablas o columnas de este sistema (%1): %2. Ejecute "
                          "el actualizador antes de abrir el sistema; agrega lo que falta sin borrar nada.")
        .arg(schema::version(), lista);
}

void ComprobarEsquemaCompleto(platform::db::Connection& cnn, platform::db::Connection& cnnCom) {
    QStringList faltan = schema::missingTablesAndColumns(cnn, schema::Database::Main);
    faltan << schema::missingTablesAndColumns(cnnCom, schema::Database::Com);
    if (!faltan.isEmpty())
        throw TErrorArranque{MensajeEsquemaIncompleto(faltan)};
}

void ComprobarVersionBase(TContexto& ctx) {
    ComprobarVersionBase(ctx.cnn);
}

void ComprobarEsquemaCompleto(TContexto& ctx) {
    ComprobarEsquemaCompleto(ctx.cnn, ctx.CnnCom);
}

void ComprobarVersionBase(platform::db::Connection& cnn) {
    const QString version =
        platform::db::text(platform::db::scalar(
                               cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")))
            .trimmed();
    const QString actual = schema::version();
    if (!version.isEmpty() && !schema::isVersion(version))
        throw TErrorArranque{MensajeVersionNoReconocida(version)};
    const int orden = schema::compareVersions(version, actual);
    if (version.isEmpty() || orden < 0)
        throw TErrorArranque{
            QStringLiteral(
                "La base de datos es de una versión anterior (%1) a la de este sistema (%2). Ejecute el "
                "actualizador antes de abrir el sistema.")
                .arg(version.isEmpty() ? QStringLiteral("sin versión") : version, actual)};
    if (orden > 0)
        throw TErrorArranque{
            QStringLiteral("La base de datos es de una versión más reciente (%1) que la de este "
                           "sistema (%2). Instale la versión más reciente del sistema antes de "
                           "abrirla.")
                .arg(version, actual)};
}

void LeerIni(TContexto& ctx) {
    const QStringList ini = leerIni(ctx.rutaIni());
    const QString l1 = ini.value(0);
    ctx.DataModule1.RutaBaseDeDatos = l1;
    ctx.RutaServer = l1;
    ctx.RutaServerArchivos = l1;
    ctx.RutaServerMultiEmpresa = l1;
    const std::optional<QString> motor = motorIni(ini.value(1));
    if (!motor)
        throw errorIni(
            QStringLiteral("Línea 2 de BaseDeDatos.ini: \"%1\" no es un motor de base de datos conocido "
                           "(SQLite o PostgreSQL).")
                .arg(ini.value(1)));
    ctx.TipoConn = *motor;
}

void AbrirConexiones(TContexto& ctx) {
    LeerIni(ctx);
    abrirBases(ctx);
    // A copy killed midway (a backup, an update) left its partial where nothing else removes it.
    platform::db::removeStalePartials(ctx.cnn);
    const QString configuracion = ctx.rutaBaseConfiguracion();
    try {
        ctx.cnn2.open(platform::db::Target::sqlite(configuracion), tablasDe(schema::Database::Config));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Arranque"), e.message());
        const QString detalle = detalleArchivo(e, configuracion);
        throw TErrorArranque{
            QString::fromUtf8(kMsjSinBaseConfiguracion) + u'\n' +
            (detalle.isEmpty() ? QStringLiteral("No se encontró %1.").arg(configuracion) : detalle)};
    }
}

void CargarContexto(TContexto& ctx, const std::function<void(const QString&)>& avance) {
    auto paso = [&avance](const char* texto) {
        if (avance)
            avance(QString::fromUtf8(texto));
    };
    ctx.Configuracion = std::make_unique<TSistema>(ctx);
    paso("Cargando configuraciones globales del sistema...");
    CargarConf(ctx);
    paso("Cargando configuraciones locales del sistema...");
    CargarConfLocal(ctx);
    ctx.FormatoMoneda = QStringLiteral("0.00");
    ctx.FormatoMonedaSQL = QStringLiteral("\"#,##0.00\"");
}
