#include "sales/LogVentas.h"

#include "platform/core/Ansi.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QCoreApplication>
#include <QThread>

QString RutaLogVentas(const TContexto& ctx) {
    return ctx.RutaInstalacion + QStringLiteral("EVO_Log.txt");
}

void GuardarLog(const TContexto& ctx, const QString& Mensaje) {
    GuardarLog(ctx, QStringList{Mensaje});
}

void GuardarLog(const TContexto& ctx, const QStringList& Mensajes) {
    const QDateTime ahora = platform::Clock::now();
    const QDate d = ahora.date();
    const QTime t = ahora.time();
    const QString hora = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d - ", d.year(), d.month(), d.day(),
                                           t.hour(), t.minute(), t.second());
    QStringList lineas;
    for (const QString& m : Mensajes)
        lineas << hora + m;
    const QString error = platform::appendToFile(RutaLogVentas(ctx), platform::ansiLines(lineas));
    if (!error.isEmpty())
        platform::ui::dialogs().message(QStringLiteral("Error al escribir en el log: ") + error,
                                        platform::ui::Icon::Error);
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
