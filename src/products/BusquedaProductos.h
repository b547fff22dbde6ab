#pragma once

#include "platform/db/Sql.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// What the product picker searches for.
struct TCriterioBusqueda {
    QString Nombre;      // anywhere in the name, regardless of case and accents
    QString Descripcion; // anywhere in the extra information, likewise (ignored when blank)
    int Familia = 0;     // 0: every family
    bool SoloActivos = false;
    // Stock shown from this warehouse instead of the main one.
    std::optional<int> Almacen;
};

// The picker's result list: rows ordered by name (or by Id for a code search), read a page at a
// time as the view scrolls, so the first rows show at once however many products match. A name
// search the text index cannot serve (a short or common text) looks at a bounded window of the
// name order per page; a window that finds nothing asks for the next one by itself from the
// event loop, so a text few names hold still fills the list without holding the window up. The
// prices with taxes (Precio1CIVA … Precio5CIVA) are worked out here, with the rate `IVA`.
class TBusquedaProductos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TBusquedaProductos(TContexto& ctx, QObject* parent = nullptr);

    // Rows read per page.
    static constexpr int kPagina = 100;
    // Products looked at per page by a name search without the text index.
    static constexpr int kVentana = 4000;

    void setIVA(double iva) { iva_ = iva; }
    // Products looked at per page of a name search without the text index (tests make it small).
    void setVentana(int productos) { ventana_ = productos; }
    // The name search; typed texts are bound and match literally, but for case and accents.
    void BuscarPorNombre(const TCriterioBusqueda& c);
    // The code search: barcode first when `barrasPrioritario`, then the extra barcodes, then the
    // Id and the codes. True when something was found.
    bool BuscarPorCodigo(const QString& codigo, bool barrasPrioritario, bool soloActivos);
    // Only the product `id`.
    void BuscarId(qint64 id);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A row's value of a column of the statement ("Id", "Nombre", "Precio1CIVA"…).
    QVariant valor(int fila, const QString& columna) const;
    QSqlRecord fila(int fila) const { return filas_.value(fila); }
    // The price with taxes of one level: (P + IEPS) × (1 + IVA/100) when taxable, P + IEPS
    // otherwise, IEPS being a rate on P or, with TipoIEPS other than 0, an amount per unit.
    static double PrecioConIVA(double precio, double ieps, int tipoIEPS, bool grabable, double iva);
    // The grid's columns: statement column and caption.
    static const QList<QPair<QString, QString>>& Columnas();

private:
    // By name along the name index, by name once the few products found are read (the order an
    // index cannot give, so the server reads the candidates through the text index and sorts them),
    // or by Id.
    enum class Orden { Nombre, NombreLeido, Id };
    // Past this many products holding a text, its rows are read along the list's order instead.
    // The text index hands a candidate to a page sorted by name for a few microseconds each, where
    // the walk of the name order reads a name in a tenth of that but may read tens of thousands
    // before the first that holds the text.
    static constexpr int kCandidatosMaximo = 2500;
    // The characters of a long text the index is asked for first.
    static constexpr int kCola = 6;
    // The trigram index's condition for `texto` typed anywhere in `columnas` (ignoring case), its
    // value added to `p`; empty when the index cannot help (a short text, a common one, or an
    // engine whose LIKE uses it alone).
    QString filtroTrigramas(const QStringList& columnas, const QString& texto, platform::db::Params& p);
    // Whether fewer than kCandidatosMaximo products meet `condicion` (a LIKE of a column) with
    // the pattern `patron` bound to :patron, on an engine whose LIKE uses the trigram index by
    // itself. With `primera`, they are counted in the name order and the first of them (its name
    // and Id) is kept there: where they are many, the walk of the name order starts from it
    // rather than reading again the names before it.
    bool pocosCandidatos(const QString& condicion, const QString& patron,
                         std::optional<QSqlRecord>* primera = nullptr,
                         const platform::db::Params& otros = {});
    // A name and Id no product whose name holds `plano` (the text as the names are compared with it)
    // sorts before (see schema::firstHoldersTable): the greatest of the first holders of its
    // three-character pieces, or for a shorter text the least holder of a piece that holds it.
    // Nothing when a piece has no holder kept, or the table keeps no short names.
    std::optional<QSqlRecord> inicioPosible(const QString& plano);
    // The names a search reads from where its names may start to tell whether they hold its
    // text thickly.
    static constexpr int kCerca = 3 * kPagina;
    // Whether a page of the names holding the LIKE pattern `patron` lies among the kCerca names from
    // `desde` (a name and Id) on.
    bool paginaCerca(const QSqlRecord& desde, const QVariant& patron);
    // One alternative of a code search: its condition, its values added to the Params given.
    using Rama = std::function<QString(platform::db::Params&)>;
    // The rows of the first alternative that finds any, ordered by Id. True when one did.
    bool consultarRamas(const std::vector<Rama>& ramas);
    // Whether the table of short pieces tells if any product holds `texto`.
    static bool porPiezas(const QString& texto);
    // The columns of `columnas` some product may hold `texto` in: for a text too short for the
    // trigram index, those the table of short pieces names; every one for any other text.
    QStringList columnasPosibles(const QString& texto, const QStringList& columnas);
    // The last characters of a long text, which the trigram index narrows by first.
    static QString cola(const QString& texto);
    // `nombre`: for a bounded search, its test of the name alone, over the name index's rows `K`.
    // `primera`: for a bounded search, the first product whose name holds the text, when known;
    // `desde`: else a name and Id none of them sorts before, where its walk starts.
    void consultar(const QString& condicion, const platform::db::Params& params, Orden orden,
                   const QString& existencia = {}, const QString& nombre = {},
                   const std::optional<QSqlRecord>& primera = {},
                   const std::optional<QSqlRecord>& desde = {});
    // A new search's state, before its first page is read.
    void reiniciar(const QString& condicion, const platform::db::Params& params, Orden orden,
                   const QString& existencia, const QString& nombre);
    // The page after the rows read so far.
    QList<QSqlRecord> leerPagina();
    // After a bounded page that found nothing: the next window, from the event loop.
    void seguirDespues();

    TContexto& ctx_;
    double iva_ = 0;
    QString condicion_;
    QString condicionNombre_;
    QString existencia_;
    platform::db::Params params_;
    Orden orden_ = Orden::Nombre;
    // Whether pages walk bounded windows of the name order, and how wide.
    bool acotada_ = false;
    int ventana_ = kVentana;
    // Where the next page starts: after this name and Id (or Id alone), when `hayCursor_`. The
    // name is the one stored in row `cursorFila_`, `cursorNombre_` as it was read.
    bool hayCursor_ = false;
    // The first product (name and Id) a bounded search's first window starts at, found already.
    std::optional<QSqlRecord> primera_;
    QVariant cursorNombre_;
    QVariant cursorId_;
    QVariant cursorFila_;
    // Counts the searches, so a window asked for after a newer search is dropped.
    quint64 busqueda_ = 0;
    // The search whose next window is already asked for (0: none).
    quint64 pendiente_ = 0;
    QList<QSqlRecord> filas_;
    bool hayMas_ = false;
};
