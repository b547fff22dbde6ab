#include "sales/LogVentas.h"

#include "platform/core/Ansi.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerWait.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "shell/Contexto.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString RutaLogVentas(const TContexto& ctx) {
    return ctx.RutaInstalacion + QStringLiteral("EVO_Log.txt");
}

void GuardarLog(const TContexto& ctx, const QString& Mensaje) {
    GuardarLog(ctx, QStringList{Mensaje});
}

namespace {

// The last log written stays open: a sale writes it three times, and checking its name costs less
// than opening and closing it each time. Appends stay whole lines whoever else writes the file.
struct LogAbierto {
    QMutex m;
    QString ruta;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;

    void cerrar() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        ruta.clear();
    }
    // Opens `r` unless the file kept open is still the one of that name: a log moved away or
    // deleted is made again, as opening it per write would.
    QString abrir(const QString& r) {
        const QByteArray nombre = QFile::encodeName(r);
        if (fd >= 0 && ruta == r) {
            struct stat st {};
            if (::stat(nombre.constData(), &st) == 0 && st.st_dev == dev && st.st_ino == ino)
                return {};
        }
        cerrar();
        fd = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            dev = st.st_dev;
            ino = st.st_ino;
        }
        ruta = r;
        return {};
    }
    QString escribir(const QString& r, const QByteArray& bytes) {
        const QMutexLocker l(&m);
        if (QString error = abrir(r); !error.isEmpty())
            return error;
        const QString error = platform::writeAll(fd, bytes);
        // Opened again next time, in case the file or its disk came back.
        if (!error.isEmpty())
            cerrar();
        return error;
    }
    ~LogAbierto() { cerrar(); }
};

LogAbierto& logAbierto() {
    static LogAbierto log;
    return log;
}

} // namespace

namespace {
thread_local TAvisoLogVenta* ventaEnCurso = nullptr;

// A sale writes its log inside its transaction: the box waits for its end, so the rows it holds
// never wait on a cashier reading it.
void avisarLog(const QString& error, const QString& queFue) {
    platform::db::Transaction::whenNoneOpen([error, queFue] {
        platform::ui::dialogs().message(QStringLiteral("Error al escribir en el log: ") + error +
                                            QStringLiteral(". ") + queFue +
                                            QStringLiteral("; este aviso no se repetirá hasta que se "
                                                           "vuelva a abrir el programa."),
                                        platform::ui::Icon::Error);
    });
}
} // namespace

void GuardarLog(const TContexto& ctx, const QStringList& Mensajes) {
    GuardarLog(ctx, Mensajes, platform::Clock::now());
}

void GuardarLog(const TContexto& ctx, const QStringList& Mensajes, const QDateTime& ahora) {
    const QDate d = ahora.date();
    const QTime t = ahora.time();
    const QString hora = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d - ", d.year(), d.month(), d.day(),
                                           t.hour(), t.minute(), t.second());
    QStringList lineas;
    for (const QString& m : Mensajes)
        lineas << hora + m;
    const QString ruta = RutaLogVentas(ctx);
    const QString error = logAbierto().escribir(ruta, platform::ansiLines(lineas));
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
    // A sale being saved tells it at its end, with what became of it.
    if (ventaEnCurso) {
        ventaEnCurso->Error = error;
        return;
    }
    avisarLog(error, QStringLiteral("Las ventas se siguen guardando"));
}

TAvisoLogVenta::TAvisoLogVenta() : anterior_(ventaEnCurso) {
    ventaEnCurso = this;
}

TAvisoLogVenta::~TAvisoLogVenta() {
    ventaEnCurso = anterior_;
    if (Error.isEmpty())
        return;
    switch (Fin) {
    case TFin::Guardada:
        avisarLog(Error, QStringLiteral("La venta se guardó"));
        break;
    case TFin::Incierta:
        avisarLog(Error, QStringLiteral("No se sabe si la venta se guardó"));
        break;
    case TFin::NoGuardada:
        avisarLog(Error, QStringLiteral("La venta no se guardó"));
        break;
    }
}

void EsperaVentaBloqueante(int ms) {
    platform::ui::processPendingEvents();
    QThread::msleep(static_cast<unsigned long>(ms));
}

bool IntentarReconexion(TContexto& ctx, const TEsperaVenta& esperar) {
    platform::ui::processPendingEvents();
    using platform::db::ServerRound;
    // Within a reconnection round (a server that froze) the tries and their pauses end with it.
    for (int k = 1; k <= 6 && !ServerRound::over(); ++k) {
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
        if (esperar && !ServerRound::over())
            esperar(ServerRound::bound(k * 1000));
    }
    return false;
}
