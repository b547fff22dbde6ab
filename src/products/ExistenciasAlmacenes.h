#pragma once

#include <QList>
#include <QString>

class TContexto;

// A product's stock in one of the warehouses other than the main one (a row of
// Tbl_App_Existencias).
struct TExistenciaAlmacen {
    qint64 Id = 0;
    qint64 Producto = 0;
    int Almacen = 0;
    double Existencia = 0;
    QString NomAlmacen;
};

// The stock a product keeps in each further warehouse, corrected by hand. Every correction is
// logged as a stock adjustment in the same transaction as the stock it changes.
class TExistenciasAlmacenes {
public:
    explicit TExistenciasAlmacenes(TContexto& ctx) : ctx_(ctx) {}

    // The warehouses that hold a row for the product, by warehouse number. Throws DbError.
    QList<TExistenciaAlmacen> Leer(qint64 producto);

    // Writes `nueva` as the stock of the row `id`, which showed `anterior` when its edit began. A
    // figure the user did not change writes nothing. The adjustment is measured from the figure
    // stored at the moment of writing, so a sale made meanwhile is neither undone nor counted
    // twice. True when the stock changed; throws DbError (nothing kept) when the row is gone or a
    // statement fails.
    bool Guardar(qint64 id, double nueva, double anterior);

private:
    TContexto& ctx_;
};
