#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TContexto;

// A key of the SAT catalogue of products and services.
struct TClaveSAT {
    QString Clave; // eight digits: the first two are its division, four its group, six its class
    QString Descripcion;
};

// What the key list is narrowed by. An empty level is not chosen; the deepest one chosen decides
// which keys are listed. `Nombre` is looked for anywhere in the description, ignoring case.
struct TFiltroClavesSAT {
    QString Tipo = QStringLiteral("Producto"); // or "Servicio"
    QString Division, Grupo, Clase;
    QString Nombre;
};

// A product as the bulk assignment lists it.
struct TProductoClaveSAT {
    qint64 Id = 0;
    QString Nombre;
};

// The SAT product key catalogue (read from the "Ane" database) and the bulk assignment of a key to
// the products of the main database. Statement failures raise platform::db::DbError.
class TClavesSAT {
public:
    explicit TClavesSAT(TContexto& ctx);

    // "01010101": the key of whatever the catalogue has no key for; always listed when no level is
    // chosen.
    static QString ClaveGenerica() { return QStringLiteral("01010101"); }

    // Whether the catalogue holds no key but the generic one: a new installation's, until the shop
    // loads the authority's workbook. Until then no product has its own key, and none carries the
    // border region's IVA stimulus.
    bool SoloClaveGenerica();
    // What the shop is told while that is so: what it means and where to load the workbook.
    static QString AvisoSinCatalogo();

    // The level names of the classification, each once, in the catalogue's order. Groups are those
    // of the filter's division, classes those of its group.
    QStringList Divisiones(const QString& tipo);
    QStringList Grupos(const TFiltroClavesSAT& filtro);
    QStringList Clases(const TFiltroClavesSAT& filtro);

    // The keys of the deepest level chosen, by key. With no level chosen: the generic key first
    // (whatever the name), then the keys of every division of the kind.
    QList<TClaveSAT> Claves(const TFiltroClavesSAT& filtro);

    // The product a typed code names: its Id when the code is a whole number, else an equal
    // barcode or supplier code. An Id match wins over another product's code. Nothing for a blank
    // code or when no product matches.
    std::optional<TProductoClaveSAT> BuscaProducto(const QString& codigo);

    // Gives `clave` to every product of family `familia`, or to the products `ids` (each counted
    // once), in one transaction, and marks them unsynchronised. Returns how many products changed;
    // a blank key changes nothing.
    int AsignarAFamilia(const QString& clave, qint64 familia);
    int AsignarAProductos(const QString& clave, const QList<qint64>& ids);

private:
    TContexto& ctx_;
};
