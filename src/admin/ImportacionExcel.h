#pragma once

#include "admin/LectorXls.h"
#include "platform/db/Connection.h"
#include "shell/Redondeo.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TContexto;

// What the two spreadsheet imports share: their column selectors, the remembered mapping, the
// run's choices and outcome, and the catalogues found by name.

// One column selector of an import page.
struct TCampoImportacion {
    QString Selector; // the control's name
    QString Titulo;   // its caption
    QString Memoria;  // its column in Tbl_Hist_ImportacionExcel
    bool Requerido = false;
};

// Chosen sheet column per selector (by Selector); a selector without one is absent.
using TMapeoImportacion = QMap<QString, int>;

enum class TModoImportacion { BorrarTodo, Actualizar, AgregarTodo };

// Called with the number of sheet rows done.
using TAvanceImportacion = std::function<void(int)>;

// How a run ended. A failed run wrote nothing (the Ids it claimed aside) and says where it stopped.
struct TResultadoImportaExcel {
    bool Completo = false;
    int Agregados = 0;
    QString Mensaje; // the failure shown to the user; empty when complete
};

inline const QString kColumnasObligatorias =
    QStringLiteral("Por favor captura los nombres de las columnas obligatorias");

// The remembered column names of `campos` (empty when none), and storing them; the memory is
// the table's first row, made when missing.
QMap<QString, QString> LeerMapeoImportacion(TContexto& ctx, const QList<TCampoImportacion>& campos);
void GuardarMapeoImportacion(TContexto& ctx, const QList<TCampoImportacion>& campos,
                             const QMap<QString, QString>& nombres);

// What goes where, for the owner to read before the run: one line per field that has a column
// ("Nombre: columna "Descripción""), by the order of `campos`.
QString ResumenMapeoImportacion(const QList<TCampoImportacion>& campos,
                                const QMap<QString, QString>& nombres);

// A cell that stops the import: its sheet line (the header is line 1), its column's caption and
// what is wrong with it.
struct TErrorCeldaImportacion {
    int Linea = 0;
    QString Columna;
    QString Detalle;
};
// "Proceso interrumpido por error provocado en linea: N" and what went wrong there.
QString MensajeErrorImportacion(int linea, const QString& detalle);

// The highest Id a sheet may give: the catalogues' Id columns are 32-bit integers.
inline constexpr qint64 kIdMaximoImportacion = 2147483647;

// The range a number cell must fall in: the money boxes' range unless a column says otherwise.
struct TRangoCifra {
    double Minimo = 0;
    double Maximo = MonedaMaxima;
    bool Entero = false; // stock limits and levels are whole numbers
};

// One sheet row's cells through the chosen mapping. A cell that cannot be read as asked, or a
// formula saved without its value, throws TErrorCeldaImportacion naming its line and column.
class TFilaImportacion {
public:
    TFilaImportacion(const THojaXls& hoja, const TMapeoImportacion& mapeo) : hoja_(hoja), mapeo_(mapeo) {}
    // Moves to the sheet's row `indice` (line indice + 2: the header is line 1).
    void Ir(int indice);
    int Linea() const { return linea_; }
    bool Elegida(const QString& campo) const { return mapeo_.contains(campo); }
    // The cell's text without control characters; empty when the column is not chosen or the
    // cell is empty.
    QString Texto(const QString& campo) const;
    // The cell's text when it holds more than blanks.
    std::optional<QString> Dado(const QString& campo) const;
    // The cell as a finite number; nothing when empty or not chosen.
    std::optional<double> Numero(const QString& campo) const;
    // The cell as a number inside `rango`.
    std::optional<double> Cifra(const QString& campo, const TRangoCifra& rango = {}) const;
    // The cell as a whole number from `minimo` to `maximo`.
    std::optional<qint64> Entero(const QString& campo, qint64 minimo, qint64 maximo) const;

private:
    QVariant celda(const QString& campo) const;
    [[noreturn]] void error(const QString& campo, const QString& que) const;
    const THojaXls& hoja_;
    const TMapeoImportacion& mapeo_;
    const QVariantList* fila_ = nullptr;
    int indice_ = -1;
    int linea_ = 1;
};

// What a sheet row may take when it adds a record: the next new Id, its sheet's Id, or either.
struct TIdPosible {
    bool Siguiente = false;
    std::optional<qint64> Hoja;
};

// The Ids of a run's new records, claimed from the catalogue's column of Tbl_App_Consecutivos in
// one claim before the first row is written: enough for every row that may add a record, past
// every Id the sheet gives. On a server the claim is committed at once on a session of its own, so
// the counter's row, which every till's sale writes too, is held for that claim only; and since the
// run has written nothing yet, the claim never waits on a session that waits on the run. Where
// writers take turns already (a file) nobody writes beside the run, and the claim is part of its
// transaction. The counter only moves forward: a record saved from the catalogue during the run
// takes an Id past the run's.
class TIdsImportacion {
public:
    // `columna` is fixed in code; no Id below `desde` is handed out.
    TIdsImportacion(platform::db::Connection& cnn, QString columna, qint64 desde);
    ~TIdsImportacion();
    TIdsImportacion(const TIdsImportacion&) = delete;
    TIdsImportacion& operator=(const TIdsImportacion&) = delete;
    // Claims the Ids of rows that may each take what `filas` says, in sheet order.
    void Reclamar(const std::vector<TIdPosible>& filas);
    // The next new record's Id.
    qint64 Siguiente();
    // A new record takes `id` from its sheet: the next Ids follow it.
    void Tomar(qint64 id);
    // Gives back what the claims took beyond the Ids handed out (`completa`), or for a failed run
    // all it claimed (the last claim only, when another's claims came between), while nobody has
    // claimed since. Never for a run that may be stored.
    void Devolver(bool completa);

private:
    platform::db::Connection& sesion();
    // The counter goes to at least `desde` plus `siguientes`, and to at least `minimo`: the Ids
    // from max(counter, desde) to the new counter are the run's.
    void reclamar(qint64 desde, qint64 siguientes, qint64 minimo);
    platform::db::Connection& cnn_;
    std::unique_ptr<platform::db::Connection> aparte_;
    QString columna_;
    qint64 siguiente_, tope_, inicioBloque_;
    std::optional<qint64> primero_; // where the run's first claim began
    bool seguidos_ = true;
};

// What both imports do around their rows: one transaction for the whole sheet, a failure turned
// into the message that names its line, and the new records' Ids claimed from the catalogue's
// counter before the first row (TIdsImportacion).
class TImportacionExcel {
public:
    virtual ~TImportacionExcel() = default;
    TResultadoImportaExcel Importar(const THojaXls& hoja, const TMapeoImportacion& mapeo,
                                    TModoImportacion modo, const TAvanceImportacion& avance = {});

protected:
    // `tabla` and `columnaContador` (of Tbl_App_Consecutivos) are fixed in code.
    TImportacionExcel(TContexto& ctx, QString tabla, QString columnaContador)
        : ctx_(ctx), tabla_(std::move(tabla)), contador_(std::move(columnaContador)) {}
    // Before the first row, inside the transaction.
    virtual void preparar(const TFilaImportacion& fila, TModoImportacion modo) = 0;
    // Writes one row, or keeps it for terminar(); true when it adds a record.
    virtual bool importarFila(const TFilaImportacion& fila, TModoImportacion modo) = 0;
    // After the last row, inside the transaction: writes what importarFila kept.
    virtual void terminar() {}
    // What the row may take when it adds a record, read before the first row to claim the run's
    // Ids at once; nothing when it cannot add one. A cell that cannot be read is left to the row.
    virtual TIdPosible idPosible(const TFilaImportacion& fila, TModoImportacion modo) const = 0;
    // The run's new Ids, numbered after every Id the table held when the run began, so the history
    // of deleted records never names a new one.
    TIdsImportacion& ids() { return *ids_; }
    TContexto& ctx_;

private:
    QString tabla_, contador_;
    std::unique_ptr<TIdsImportacion> ids_;
};

// A catalogue the imports find rows of by name: the whole name, letter case ignored, no
// wildcards ("50%" is only "50%"). A name not there is added with its Id from the catalogue's
// counter. Reads the catalogue once; call inside the import's transaction.
class TCatalogoPorNombre {
public:
    struct Tabla {
        QString Nombre;  // fixed in code
        int Consecutivo; // its row of Tbl_App_Consecutivos2
        int Largo;       // names are cut to the column's length
        QString Extra;   // further column written with a new row, or empty
        QVariant ValorExtra;
    };
    TCatalogoPorNombre(platform::db::Connection& cnn, Tabla tabla);
    std::optional<qint64> Buscar(const QString& nombre) const;
    qint64 BuscarOAgregar(const QString& nombre);
    // The row with the lowest Id, or nothing when the catalogue is empty.
    std::optional<qint64> Primero() const { return primero_; }
    // Forgets the rows read (after the catalogue was emptied).
    void Vaciar();

private:
    platform::db::Connection& cnn_;
    Tabla tabla_;
    QHash<QString, qint64> ids_;
    std::optional<qint64> primero_;
};
