#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TContexto;

// The sale log: EVO_Log.txt in the installation folder, one line per event
// ("yyyy-mm-dd hh:nn:ss - " + message), in the ANSI code page with CRLF, never truncated. Every
// write (of one line or a few at once) appends at the end of the file, so several windows of the
// station can write in turn. A write that fails is logged and the caller goes on; the user is told
// once per log file while the program runs, once no transaction is open.
void GuardarLog(const TContexto& ctx, const QString& Mensaje);
// Several lines at once, with one opening of the file.
void GuardarLog(const TContexto& ctx, const QStringList& Mensajes);
// The same, stamped with a time the caller already read.
void GuardarLog(const TContexto& ctx, const QStringList& Mensajes, const QDateTime& ahora);
QString RutaLogVentas(const TContexto& ctx);

// A sale being saved on this thread while it lives. A log write that fails meanwhile is told when
// it ends, with what became of the sale (Fin, set by the save; not stored unless it says so): the
// box never tells a cashier that sales go on being stored after one that was not.
class TAvisoLogVenta {
public:
    enum class TFin { NoGuardada, Guardada, Incierta };
    TAvisoLogVenta();
    ~TAvisoLogVenta();
    TAvisoLogVenta(const TAvisoLogVenta&) = delete;
    TAvisoLogVenta& operator=(const TAvisoLogVenta&) = delete;

    TFin Fin = TFin::NoGuardada;
    // The failure of the log to tell at the end; empty while none failed.
    QString Error;

private:
    TAvisoLogVenta* anterior_;
};

// Pauses of the reconnection and of the sale's retries, in milliseconds. The program lets the
// user interface process its pending messages and then blocks; tests pass their own.
using TEsperaVenta = std::function<void(int ms)>;
void EsperaVentaBloqueante(int ms);

// Reopens cnn, CnnCom and CnnAne, up to six attempts, waiting 1 s, 2 s, … 6 s after each failed
// one. True as soon as all are open again; false after the sixth failure, or once the reconnection
// round this thread runs (platform/db/ServerWait.h) is over. Never raises.
bool IntentarReconexion(TContexto& ctx, const TEsperaVenta& esperar = EsperaVentaBloqueante);
