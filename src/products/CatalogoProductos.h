#pragma once

#include "products/ColumnasProducto.h"
#include "shell/ListaIds.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>
#include <vector>

class TContexto;
namespace platform::db {
class KeysetModel;
}

// A product row as the editor writes it: column name of Tbl_App_Productos → value.
using TFilaProducto = QVariantMap;

// The stock, prices and cost of a product when its edit began.
struct TValoresAnteriores {
    double Existencia = 0;
    std::array<double, 5> Precio{};
    double Costo = 0;
};

// The stock, prices and cost of a product's stored row (`SELECT *`).
TValoresAnteriores ValoresAnteriores(const QSqlRecord& producto);

// The Id a typed code may be: its number when it is a whole number an Id column can hold, else -1
// (which no product has).
int IdCandidato(const QString& codigo);

// What the editor's list shows: the products a filter box finds, or the whole catalogue in the
// order of one of its columns.
struct TFiltroListado {
    enum class Tipo {
        Inicial,  // the whole catalogue by Id, as the editor opens
        Todos,    // the whole catalogue after the filters were emptied
        Codigo,   // an Id, a barcode, a supplier code or an extra barcode
        Nombre,   // names holding the text
        Conjunto, // Ids separated by commas
        Columna   // the whole catalogue ordered by a list column
    };
    Tipo tipo = Tipo::Inicial;
    QString texto;
    int columna = 0;
};

// The columns of the editor's list, in grid order, then the two that colour its rows.
enum ColumnaListado {
    LisId,
    LisNombre,
    LisExistencia,
    LisPrecio1, // to LisPrecio1 + 4
    LisFamilia = LisPrecio1 + 5,
    LisProv,
    LisCosto,
    LisCodigoBarras,
    LisCodigoProveedor,
    LisDescripcion,
    LisInactivo,
    LisColor,
    LisColumnas
};

// The Ids of a typed set ("3, 7,12"); nothing when it is not whole numbers separated by commas.
std::optional<QList<qint64>> IdsDeConjunto(const QString& texto);

// Where a product save puts its writes. Propia: a transaction of its own (a savepoint inside a
// caller's), so a failure keeps nothing of the call. DelLlamador: straight into the caller's open
// transaction, for a caller that rolls all of it back on any failure (a bulk import), which spares
// a savepoint per product; a failure then leaves the caller's transaction to be rolled back.
enum class TTransaccionGuardado { Propia, DelLlamador };

// One product of a bulk save: its row, with its Id, and for a stored product its values when the
// edit began. The row goes either by name in `Fila` or, cheaper for thousands of rows, as
// `Valores`: the Id, then every column of TCatalogoProductos::Columnas() in its order.
struct TGuardadoProducto {
    TFilaProducto Fila;
    std::optional<TValoresAnteriores> Anterior;
    QVariantList Valores = {};
};

// Writes and deletes the rows of the product catalogue. Every write is one transaction on cnn
// (the save, when built with DelLlamador, the caller's); failures raise platform::db::DbError
// with nothing of the call kept.
class TCatalogoProductos {
public:
    explicit TCatalogoProductos(TContexto& ctx, TTransaccionGuardado guardado = TTransaccionGuardado::Propia);

    // The columns the editor writes, Id aside, in the order of the product columns' list
    // (ColumnasProducto.h).
    static const QStringList& Columnas();
    // The place of `columna` in a row of values (TGuardadoProducto::Valores): the Id is at 0; -1
    // for a column the editor does not write.
    static qsizetype Lugar(const QString& columna);
    static constexpr qsizetype Lugar(columnasProducto::Columna columna) {
        return columnasProducto::Lugar(columna);
    }
    // A row of values by name, and back; a column the row lacks is null.
    static TFilaProducto FilaDeValores(const QVariantList& valores);
    static QVariantList ValoresDeFila(const TFilaProducto& fila);

    // Whether another product than `excluir` has `codigo` as its Id (when the code is a number and,
    // for a barcode, does not start with 0), its barcode or its supplier code. A blank code
    // collides with nothing.
    bool CodigoRepetido(const QString& codigo, qint64 excluir, bool esBarras);
    bool IdExiste(qint64 id);
    // Whether an extra barcode other than row `excluirFila` of Tbl_App_CodigosDeBarras is `codigo`,
    // compared as CodigoRepetido compares. A blank code collides with nothing.
    bool CodigoExtraRepetido(const QString& codigo, qint64 excluirFila);
    // The refusal when an extra barcode is another extra barcode (of any product, row `fila` aside)
    // or any product's Id, barcode or supplier code; empty when none is. Nothing is checked when
    // repeated codes are allowed (ConfPermRep).
    QString RechazoCodigoExtra(const QString& codigo, qint64 fila);
    // The refusal when the typed barcode or supplier code is another product's code, or the Id of a
    // new product typed by hand (ConfIdManual) is taken; empty when none is. Nothing is checked
    // when repeated codes are allowed (ConfPermRep).
    QString RechazoCodigos(const TFilaProducto& fila, bool agregando, qint64 actual);
    // The refusal text for an IEPS rate ("Tasa") or amount per unit ("Cuota"); empty when valid.
    static QString ErrorIEPS(double ieps, bool cuota);

    // Writes the row. Without `anterior` it is a new product: its Id is `fila`'s, or the next of the
    // product counter when `idAutomatico`; a stock given at creation is recorded as an adjustment.
    // With `anterior` the row is updated (its stock only when it changed), and every changed price
    // level or cost gets its history rows and a changed stock its adjustment row. Returns the Id.
    // With DelLlamador it throws DbError when the connection holds no transaction.
    qint64 Guardar(TFilaProducto fila, const std::optional<TValoresAnteriores>& anterior, bool idAutomatico);
    // Writes the products as Guardar writes each one (new ones with the Id of their row), in a few
    // statements per block of rows instead of a few per product. Only with DelLlamador; no Id may
    // appear twice. Throws DbError, the caller's transaction then to be rolled back.
    void GuardarVarios(std::vector<TGuardadoProducto> productos);
    // For a bulk save on SQLite, in the caller's transaction: the per-row insert trigger that keeps
    // the short-text pieces (schema::shortTextTable) is set aside until TerminarPiezasCortas, which
    // writes the pieces of every product added meanwhile at once and puts the trigger back as it
    // was; a rollback of the transaction puts it back too. The names' first holders
    // (schema::firstHoldersTable) keep their own trigger row by row. A changed product still gets its pieces
    // from its own trigger, which an unchanged text never wakes. PostgreSQL's insert triggers already
    // take a multi-row insert at once, so nothing is set aside there.
    void ApartarPiezasCortas();
    void TerminarPiezasCortas();
    // Writes a cost the editor did not type (a composite's, from its components) as any write of
    // the row does: a changed cost gets its "Ajustes" history row and the row is marked for the
    // cloud copy. Joins the caller's transaction; throws DbError when the product is gone. Gives
    // the cost stored (to the column's four decimals).
    double FijarCosto(qint64 id, double costo);

    // The editor's list (the columns of ColumnaListado), read a page at a time. False, with the list
    // empty, when a set of Ids is not whole numbers separated by commas. Throws DbError.
    bool AbrirListado(platform::db::KeysetModel& modelo, const TFiltroListado& filtro);
    // Writes one column of a product as the list grid edits it, with what the editor's save writes
    // along (history, adjustment, cloud flags), the row taken for the transaction so a change made
    // meanwhile elsewhere is neither lost nor counted twice. Throws DbError; a refused code throws
    // it with the editor's refusal text.
    void GuardarCelda(qint64 id, const QString& columna, const QVariant& valor);
    // Every column of the product; an empty record when it is gone.
    QSqlRecord Ficha(qint64 id);
    // The SAT catalogue's description of a product or service key, and name of a unit key; nothing
    // when the catalogue does not list the key.
    std::optional<QString> DescripcionClaveSAT(const QString& clave);
    std::optional<QString> NombreUnidadSAT(const QString& clave);

    // The suppliers a product may name, by name.
    TListaIds Proveedores();

    // Deletes the product with its warehouse stock, components, sub-products, extra barcodes and
    // fitments, queueing each deletion for the cloud copy.
    void Borrar(qint64 id);

    // One row of the price and cost history: `tipo` "Precio 1" … "Costo", written by `modulo`.
    void historial(qint64 id, const QString& tipo, double valor, const QString& modulo);

private:
    void ajuste(qint64 id, const TFilaProducto& fila, double cantidad);
    // Keeps the short-text pieces of an added row (its values) while the trigger is set aside.
    void anotarPiezas(qint64 id, const QVariantList& valores);

    TContexto& ctx_;
    TTransaccionGuardado guardado_;
    QStringList disparadoresApartados_;    // their CREATE statements, to put them back
    QHash<QString, QSet<quint64>> piezas_; // column → pieces of the rows added meanwhile
    QList<qint64> piezasEnLaBase_;         // rows whose pieces the database must tell
};
