#include "sales/LogVentas.h"

#include "platform/core/Ansi.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

QString RutaLogVentas(const TContexto& ctx) {
    return ctx.RutaInstalacion + QStringLiteral("EVO_Log.txt");
}

void GuardarLog(const TContexto& ctx, const QString& Mensaje) {
    GuardarLog(ctx, QStringList{Mensaje});
}

void GuardarLog(const TContexto& ctx, const QStringList& Mensajes) {
    const QString hora =
        platform::Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" - ");
    QStringList lineas;
    for (const QString& m : Mensajes)
        lineas << hora + m;
    QFile f(RutaLogVentas(ctx));
    const QByteArray bytes = platform::ansiLines(lineas);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush()) {
        platform::ui::dialogs().message(QStringLiteral("Error al escribir en el log: ") + f.errorString(),
                                        platform::ui::Icon::Error);
    }
}

void EsperaVentaBloqueante(int ms) {
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(ms));
}

bool IntentarReconexion(TContexto& ctx, const TEsperaVenta& esperar) {
    QCoreApplication::processEvents();
    for (int k = 1; k <= 6; ++k) {
        try {
            // Every connection a document's save reads or writes: a server restart drops them all.
            ctx.cnn.reopen();
            ctx.CnnCom.reopen();
            ctx.CnnAne.reopen();
            return true;
        } catch (const platform::db::DbError& e) {
            platform::logWarning(QStringLiteral("IntentarReconexion"),
                                 QStringLiteral("intento %1: %2").arg(k).arg(e.message()));
        }
        if (esperar)
            esperar(k * 1000);
    }
    return false;
}
