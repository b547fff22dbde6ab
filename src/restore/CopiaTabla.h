#pragma once

// The table copy every restore group is made of.
//
// How a group plugs in: a group is one function `std::vector<TTablaCopia> Tablas<Grupo>(TTipoFuente)`
// declared in GruposRestauracion.h and defined in its own Grupo<Nombre>.cpp. It returns, in run
// order, the table description of each table it replaces for that kind of source (an empty list: the
// group copies nothing from it). The run (Restauracion.h) checks every source table, lookup table
// and counter row the table descriptions name before it deletes anything, backs the main database
// up, and then hands each table description to CopiarTabla:
//   - the target table is emptied (`borrar`, `condicionBorrado`) and refilled in ONE transaction;
//   - each source row is inserted under a savepoint of its own: a row that fails is undone alone,
//     counted and, for a version-6 or version-7 source, written to the run's log;
//   - after each row the window gets to process its events; when the user has cancelled, the rows
//     copied so far are committed and the group returns at once (CopiarTabla gives false);
//   - a row whose Id is NULL, not whole or beyond what the column holds fails like any other;
//   - a value the source holds but could not read (TTablaFuente::ilegibles) is counted and logged
//     with its table, row and column, and the row is copied with a null there;
//   - at the end the counter is set (only when the source had rows, from the last row whose Id
//     the target can hold), the table committed, the
//     activity row closed and the gauge advanced one step.
// Columns are copied by name (`Col("Nombre")`), renamed (`Col("Correo", "Email")`), set to a
// constant (`Constante`) or computed from the source row (`Calculada`, which may use the run's
// source for a lookup through an index built in `antes`). Values are converted to the target
// column's type here; a group converts nothing itself.

#include "platform/db/Sql.h"
#include "restore/BitacoraRestauracion.h"
#include "restore/FuenteRestauracion.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

// Which program made the source database.
enum class TTipoFuente {
    Version6, // version 6 (schema 6.4 or 6.5): logged variant
    Pelmora,  // the sibling auto-parts edition: silent variant, tables of other names
    Version7, // version 7: only the general group copies anything
};

// One row of the activity list, as the window shows it.
struct TActividad {
    QString proceso;
    QString fechaHora;
    QString status;
    QString comentarios;
};

// What the run tells its window. Every method has an empty default, so a test overrides only
// what it watches.
class TAvanceRestauracion {
public:
    virtual ~TAvanceRestauracion() = default;
    virtual void ActividadAgregada(const TActividad&) {}
    virtual void ActividadCambiada(int /*indice*/, const TActividad&) {}
    virtual void MedidorCambiado(int /*posicion*/, int /*maximo*/) {}
    // After every row: repaint and let the user press "Cancelar".
    virtual void ProcesarEventos() {}
};

class TCorridaRestauracion;

// A target column and where its value comes from.
struct TColumnaCopia {
    QString destino;
    QString origen; // source column; empty: the same name as the target's
    // Instead of a source column: a constant, a conversion or a lookup. May throw: the row fails.
    std::function<QVariant(TCorridaRestauracion&, const TFilaFuente&)> valor;
};

TColumnaCopia Col(const QString& destino, const QString& origen = {});
TColumnaCopia Constante(const QString& destino, const QVariant& valor);
TColumnaCopia Calculada(const QString& destino,
                        std::function<QVariant(TCorridaRestauracion&, const TFilaFuente&)> valor);
// Columns copied from same-named source columns, in order.
std::vector<TColumnaCopia> Columnas(const QStringList& nombres);

// The document counter set after a table.
struct TContadorCopia {
    int fila = 0;    // Id of the row of Tbl_app_Consecutivos2, or
    QString columna; // column of the single row of Tbl_app_Consecutivos (a name fixed in code)
    // The value, from the last row of the source result; default: its Id + 1.
    std::function<qint64(TCorridaRestauracion&, const TFilaFuente& ultima)> valor;

    bool Hay() const { return fila > 0 || !columna.isEmpty(); }
};

TContadorCopia ContadorFila(int id);
TContadorCopia ContadorColumna(const QString& columna);

// The table description of one table of a group.
struct TTablaCopia {
    QString tabla;                        // target table (a name fixed in code)
    QString fuente;                       // source table; empty: the same name as the target's
    QString marcador;                     // log line before the table (logged variant), "--------…"
    QString proceso;                      // caption of its activity row
    QString orden = QStringLiteral("Id"); // source order column; empty: the file's order
    // Source rows read; empty: all.
    std::function<bool(const TFilaFuente&)> filtro;
    bool borrar = true;       // empty the target first
    QString condicionBorrado; // WHERE of the delete, fixed in code ("Id <> 1"); empty: every row
    std::vector<TColumnaCopia> columnas;
    bool saltarIdRepetido = false; // rows whose Id repeats the previous row's are left out
    TContadorCopia contador;
    // Writes one row instead of inserting `columnas` (the settings are updated by Id).
    std::function<void(TCorridaRestauracion&, const TFilaFuente&)> escribirFila;
    // Runs once before the rows, inside the table's transaction (e.g. builds a lookup index).
    std::function<void(TCorridaRestauracion&)> antes;
    // After each inserted row, with the Id the target gave it (the insert then returns it): for a
    // table copied without its Id whose rows others point at, to keep an old → new map.
    std::function<void(TCorridaRestauracion&, const TFilaFuente&, qint64 nuevoId)> copiada;
    // Once after the last row (not after a cancel), inside the table's transaction and before the
    // counter, with the number of source rows: e.g. sets the folios the table's rows used.
    std::function<void(TCorridaRestauracion&, int filas)> despues;
    // Fixes the pointers of tables copied earlier to the rows of this one: once after the last
    // row, and after a cancel for the rows copied so far, before they are committed. A run that
    // stops before this table runs it too (with nothing copied): what points here is cleared.
    std::function<void(TCorridaRestauracion&)> traducir;
    // Further source tables the rows look up, checked before the run like `fuente`.
    QStringList tablasConsultadas;

    QString TablaFuente() const { return fuente.isEmpty() ? tabla : fuente; }
};

// The state of one restore run that every table shares.
class TCorridaRestauracion {
public:
    TCorridaRestauracion(platform::db::Connection& cnn, const TFuenteRestauracion& fuente, TTipoFuente tipo,
                         TAvanceRestauracion& avance, TBitacoraRestauracion& bitacora)
        : cnn(cnn), fuente(fuente), tipo(tipo), avance(avance), bitacora(bitacora) {}

    platform::db::Connection& cnn; // the company's main database
    const TFuenteRestauracion& fuente;
    TTipoFuente tipo;
    TAvanceRestauracion& avance;
    TBitacoraRestauracion& bitacora;

    // Set by "Cancelar"; tested after every row.
    bool CancelarProceso = false;
    // Values of the source that could not be read, over every table copied so far.
    int ValoresIlegibles = 0;
    QList<TActividad> actividades;
    int posicion = 0;
    int maximo = 0;
    // What a group leaves for a later group of the same run (e.g. the numbers products got).
    QHash<QString, QVariant> Compartido;
    // The target tables (lower case) this run has replaced, wholly or up to a cancel.
    QSet<QString> Restauradas;

    // The logged variant serves versions 6 and 7; the sibling edition's is silent.
    bool Registrada() const { return tipo != TTipoFuente::Pelmora; }
    void AvanzarMedidor();
    int AgregarActividad(const QString& proceso, int filas);
    void CambiarActividad(int indice, const QString& status, const QString& comentarios = {});
    // A failed row: counted by the caller; logged (and the log saved) in the logged variant.
    void RegistrarError(const QString& clase, const QString& mensaje);
    // A line for the log in the logged variant (saved at once), for the program's log otherwise.
    void Registrar(const QString& linea);
};

// The Ids and pointers of the target are 32-bit whole numbers.
inline constexpr qint64 kIdMaximoRestauracion = 2147483647;
// A source Id the target can hold: whole and in range; nothing for NULL, 1.5 or 99999999999.
std::optional<qint64> IdFuente(const QVariant& v);

// Copies one table as its table description says. Gives false when the user cancelled during it
// (the rows copied so far are committed; the group must return at once). A failure outside a
// row (the delete, the source, the counter) rolls the table back and throws.
bool CopiarTabla(TCorridaRestauracion& corrida, const TTablaCopia& tabla);

// The status texts of an activity row.
QString TextoAvance(int fila, int filas);
QString TextoTerminado(int errores, int ilegibles = 0);
// What the user is told at the end of a run that met `ilegibles` unreadable values (0: nothing).
QString TextoValoresIlegibles(int ilegibles);
extern const char* const kTextoCancelado;
