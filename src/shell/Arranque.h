#pragma once

#include <QString>
#include <functional>

class TContexto;

// A start-up failure: the message to show before the program ends.
struct TErrorArranque {
    QString mensaje;
};

extern const char* const kMsjSinBaseDeDatos;
extern const char* const kMsjSinBaseConfiguracion;

// Reads BaseDeDatos.ini from the installation root: line 1's folder into the paths, line 2's
// engine into TipoConn. Throws TErrorArranque.
void LeerIni(TContexto& ctx);

namespace platform::db {
class Connection;
}

// Refuses a main database whose schema version (row 12 of the settings) is not this build's:
// an older one must go through the updater first, a newer one needs a newer program. Throws
// TErrorArranque with the message to show.
void ComprobarVersionBase(platform::db::Connection& cnn);
// Refuses a company whose main or Com database lacks a table or column of this build's schema: an
// earlier build at the same version made it, and a sale would fail half-way on what is missing.
// The updater adds them. Throws TErrorArranque with the message to show.
void ComprobarEsquemaCompleto(platform::db::Connection& cnn, platform::db::Connection& cnnCom);
// Both checks on the company the context has open.
void ComprobarVersionBase(TContexto& ctx);
void ComprobarEsquemaCompleto(TContexto& ctx);
// What the program says of such a database, naming the first few of `faltan`.
QString MensajeEsquemaIncompleto(const QStringList& faltan);
// What the program and the updater say of a stored version that is not dotted whole numbers.
QString MensajeVersionNoReconocida(const QString& version);

// Reads BaseDeDatos.ini from the installation root and opens cnn, CnnCom, CnnAne (line 1's
// folder, line 2's engine) and the workstation's cnn2. Throws TErrorArranque.
void AbrirConexiones(TContexto& ctx);

// The rest of the main window's creation that needs no window: the configuration object, the
// shared and workstation settings and the money formats; `avance` gets the progress texts.
// Database errors propagate.
void CargarContexto(TContexto& ctx, const std::function<void(const QString&)>& avance = {});
