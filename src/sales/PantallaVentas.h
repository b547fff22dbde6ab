#pragma once

#include "shell/ListaIds.h"

#include <QList>
#include <QString>
#include <optional>

class TContexto;

// What the sales screen reads and writes in the database besides the ticket and its documents.

// A tax the sale may be charged with, as the screen's tax list offers it (by Id).
struct TImpuestoVenta {
    QString Nombre;
    double Porcentaje = 0;
};
QList<TImpuestoVenta> ImpuestosVenta(TContexto& ctx);

// Drops the user's "rights by warehouse" row, as the screen's activation asks when the user has
// no warehouse left to sell from.
void QuitarPermisoPorAlmacen(TContexto& ctx);

// The barcode a product's picture is named after; nothing when the product is not there.
std::optional<QString> CodigoDeBarrasProducto(TContexto& ctx, qint64 producto);

// The graphic sales panel: the families it shows, by name, and the products of a family it
// offers as buttons (not services kind 4 nor inactive ones), by name.
TListaIds FamiliasVentasGraficas(TContexto& ctx);
struct TProductoBoton {
    int Id = 0;
    QString Nombre, CodigoDeBarras;
};
QList<TProductoBoton> ProductosVentasGraficas(TContexto& ctx, int familia);
