#include "sales/LogVentas.h"

#include "platform/core/Ansi.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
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
    const QString ruta = RutaLogVentas(ctx);
    const QString error = platform::appendToFile(ruta, platform::ansiLines(lineas));
    if (error.isEmpty())
        return;
    platform::logWarning(QStringLiteral("GuardarLog"), error);
    // Said once: on a full disk every line of every sale would fail, and a box per line would stop
    // a counter whose sales are stored.
    static QSet<QString> avisados;
    static QMutex m;
    {
        const QMutexLocker l(&m);
        if (avisados.contains(ruta))
            return;
        avisados.insert(ruta);
    }
    platform::ui::dialogs().message(QStringLiteral("Error al escribir en el log: ") + error +
                                        QStringLiteral(". Las ventas se siguen guardando; este aviso no se "
                                                       "repetirá hasta que se vuelva a abrir el programa."),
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
