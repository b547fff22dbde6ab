#include "shell/Arranque.h"

#include "platform/core/Log.h"
#include "shell/CargaConfiguracion.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

#include <QFile>
#include <QStringList>

const char* const kMsjSinBaseDeDatos =
    "No ha sido posible accesar la base de datos, por favor checa la configuración de red, gracias";
const char* const kMsjSinBaseConfiguracion =
    "No ha sido posible accesar la base de datos de configuración, por favor checa la configuración de red, gracias";

namespace {

QStringList leerIni(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw TErrorArranque{QString::fromUtf8(kMsjSinBaseDeDatos)};
    // Lines as a text box splits them: CR LF or LF, nothing else trimmed.
    QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString& l : lineas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lineas;
}

} // namespace

void AbrirConexiones(TContexto& ctx) {
    try {
        const QStringList ini = leerIni(ctx.rutaIni());
        const QString l1 = ini.value(0);
        ctx.DataModule1.RutaBaseDeDatos = l1;
        ctx.RutaServer = l1;
        ctx.RutaServerArchivos = l1;
        ctx.RutaServerMultiEmpresa = l1;
        ctx.TipoConn = ini.value(1);
        ctx.cnn.open(ctx.destinoBase(QStringLiteral("QUVO_Tendalo.db")));
        ctx.CnnCom.open(ctx.destinoBase(QStringLiteral("QUVO_Com_Tendalo.db")));
        ctx.CnnAne.open(ctx.destinoBase(QStringLiteral("QUVO_Ane_Tendalo.db")));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Arranque"), e.message());
        throw TErrorArranque{QString::fromUtf8(kMsjSinBaseDeDatos)};
    }
    try {
        ctx.cnn2.open(platform::db::Target::sqlite(ctx.rutaBaseConfiguracion()));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Arranque"), e.message());
        throw TErrorArranque{QString::fromUtf8(kMsjSinBaseConfiguracion)};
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
