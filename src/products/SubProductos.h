#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>

class TContexto;

// A sub-product family of a product: how many items of that family a sale of the product takes.
struct TSubProducto {
    qint64 Id = 0;
    qint64 idsub = 0;  // the family
    QString nombrefam; // its name
    QVariant CantidadMinima;
    QVariant CantidadMaxima;
};

// The sub-product families of products (Tbl_App_SubProductos). Failures raise
// platform::db::DbError with nothing of the call kept.
class TSubProductos {
public:
    // The product's rows, the newest first.
    static QList<TSubProducto> Lista(TContexto& ctx, qint64 producto);
    // Adds a row under the next number of counter 32 and gives its Id.
    static qint64 Agregar(TContexto& ctx, qint64 producto, qint64 familia, int minima, int maxima);
    // Changes the bounds of row `id`; false when it was gone.
    static bool Cambiar(TContexto& ctx, qint64 id, const QVariant& minima, const QVariant& maxima);
    // Deletes row `id` and queues the deletion for the cloud copy.
    static void Borrar(TContexto& ctx, qint64 id);
};
