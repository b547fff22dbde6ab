#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class TContexto;

// Kinds of notice (Tbl_App_Avisos.Tipo).
enum TTipoAviso {
    QVAvisoQUVO = 1,
    QVAvisoInventario = 2,
    QVAvisoTraspaso = 3,
    QVAvisoCompra = 4,
    QVAvisoBienvenida = 800
};

inline const QString kAvisoSinLeer = QStringLiteral("Sin Leer");
inline const QString kAvisoLeido = QStringLiteral("Leido");

// What a row of the notice list shows.
struct TAvisoLista {
    int Id = 0;
    int Tipo = 0;
    QString Titulo, Remitente, Resumen, Status;
    QDateTime Fecha;
    int IdNube = 0;
    bool SinLeer() const { return Status == kAvisoSinLeer; }
};

// A notice as the viewer shows it.
struct TAvisoCompleto {
    QString Mensaje;
    std::array<QString, 5> Tag;
};

// The user's notices, read from the Com database.
namespace avisos {

// The user's unread welcome notice, if any.
std::optional<TAvisoLista> Bienvenida(platform::db::Connection& com, int usuario);
// Up to `cantidad` notices, newest first; with `antesDe` above 0 only those with a smaller Id.
QList<TAvisoLista> Anteriores(platform::db::Connection& com, int usuario, int cantidad, int antesDe);
// The notices with an Id above `despuesDe`, oldest first.
QList<TAvisoLista> Nuevos(platform::db::Connection& com, int usuario, int despuesDe);
// Reads a notice and marks it read; nullopt when it is gone.
std::optional<TAvisoCompleto> Leer(platform::db::Connection& com, int id);
void MarcarNoLeido(platform::db::Connection& com, int id);
int ContarSinLeer(platform::db::Connection& com, int usuario);
// Whether the transfer (kind 3) or purchase (kind 4) announced under `id` has been authorised;
// a missing announcement reads as not authorised.
bool Autorizado(platform::db::Connection& com, int tipo, int id);

// The same on the context's Com database.
std::optional<TAvisoLista> Bienvenida(TContexto& ctx, int usuario);
QList<TAvisoLista> Anteriores(TContexto& ctx, int usuario, int cantidad, int antesDe);
QList<TAvisoLista> Nuevos(TContexto& ctx, int usuario, int despuesDe);
std::optional<TAvisoCompleto> Leer(TContexto& ctx, int id);
void MarcarNoLeido(TContexto& ctx, int id);
bool Autorizado(TContexto& ctx, int tipo, int id);
// Where a count of unread notices connects: the context's Com database.
platform::db::Target DestinoConteo(const TContexto& ctx);
// Counts on a connection of its own to `com`, for a worker thread.
int ContarSinLeerEn(const platform::db::Target& com, int usuario);

} // namespace avisos

// Where a notice page finds a header picture of ours ("HeaderTraspasos.png"…): it travels inside
// the program, so the page shows it on any installation.
QString ImagenDeAviso(const QString& archivo);

// Turns the transfers and purchases announced and not yet noticed into one notice per
// recipient. Each announcement is claimed with its notices in one transaction on the Com
// database, so two workstations never notice it twice.
void CrearAvisosTraspasos(TContexto& ctx);
