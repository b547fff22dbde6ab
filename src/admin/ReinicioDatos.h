#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TContexto;

// The groups of data a shop can empty to start afresh, and the backup taken first. The list of
// groups is the one place that says which tables hold what: the reset and the trim of a new
// company both read it.
namespace ReinicioDatos {

struct TGrupoDatos {
    int Numero = 0;     // order of processing, 1 to 39
    QString Caja;       // the check box's caption
    QString Seccion;    // the heading it sits under
    int Padre = 0;      // the group it lives only with; 0 none
    QStringList Tablas; // emptied, in this order
    // Fixed statements run after the tables are emptied (counters of the older kinds, rows
    // that point into the emptied tables).
    QStringList Sentencias;
    QList<int> Contadores; // rows of Tbl_App_Consecutivos2 set back to 1
};

// The 39 groups in the order they are processed.
const QList<TGrupoDatos>& Grupos();
const TGrupoDatos* Grupo(int numero);
// The groups that live only with `padre`.
QList<int> Dependientes(int padre);

// The groups that go when `conservar` are kept: those not kept, and every one whose parent goes.
QList<int> GruposABorrar(const QSet<int>& conservar);

// What a new company does without its documents, and without its catalogues.
QSet<int> GruposDeOperacion();
QSet<int> GruposDeCatalogos();

// Empties `grupos` (in their order) on `cnn`, sets their counters back to 1 and restarts the
// automatic Ids of the tables emptied. The caller holds the transaction. `avance` hears each
// group done.
void BorrarGrupos(platform::db::Connection& cnn, const QList<int>& grupos,
                  const std::function<void(int)>& avance = {});

// Where the backup of the open company taken at `momento` goes: beside its main file, the file's
// name + "_" + "dd_MMM_yyyy_hh_mm_ss_zzz" + ".res"; on the server a database of its own.
platform::db::Target DestinoRespaldo(const TContexto& ctx, const QDateTime& momento);
// Copies the open company's main database there and checks the copy. Throws DbError.
platform::db::Target RespaldarAbierta(TContexto& ctx, const QDateTime& momento);

// The whole reset: the backup of the open company, then the groups not kept, all in one
// transaction. Throws TRespaldoFallido when the backup cannot be made (nothing deleted), DbError
// when a statement fails (nothing deleted, the backup stays).
struct TRespaldoFallido : std::runtime_error {
    explicit TRespaldoFallido(const std::string& que, bool conexionPerdida = false)
        : std::runtime_error(que), ConexionPerdida(conexionPerdida) {}
    // The session went with the backup (a server restart): nothing was stored nor deleted.
    bool ConexionPerdida = false;
    // What the window tells the user.
    QString Mensaje() const;
};
// The failure `e` of the open company's backup, told as a lost connection when the session is
// gone too: the backup program's own text is only logged.
TRespaldoFallido RespaldoFallido(TContexto& ctx, const platform::db::DbError& e);
platform::db::Target Reiniciar(TContexto& ctx, const QSet<int>& conservar, const QDateTime& momento,
                               const std::function<void(int)>& avance = {});

} // namespace ReinicioDatos
