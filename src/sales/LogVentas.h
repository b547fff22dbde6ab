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

// Pauses of the reconnection and of the sale's retries, in milliseconds. The program lets the
// user interface process its pending messages and then blocks; tests pass their own.
using TEsperaVenta = std::function<void(int ms)>;
void EsperaVentaBloqueante(int ms);

// Reopens cnn, CnnCom and CnnAne, up to six attempts, waiting 1 s, 2 s, … 6 s after each failed
// one. True as soon as all are open again; false after the sixth failure. Never raises.
bool IntentarReconexion(TContexto& ctx, const TEsperaVenta& esperar = EsperaVentaBloqueante);
