#pragma once

#include "platform/db/Connection.h"
#include "products/Producto.h"

#include <QVariant>
#include <optional>
#include <vector>

class TContexto;

// A charged sale line as Tbl_App_Kardex keeps it: what is needed to charge it again as the
// counter charged it.
struct TLineaCobrada {
    QVariant Id;
    double Cantidad = 0;
    bool ConPrecio = false;            // the line kept its price before taxes (older lines did not)
    double PrecioSIVA = 0;             // the unit price before taxes, its discounts taken
    double Precio = 0;                 // the unit price with taxes
    double Iva = 0, IEPS = 0, ISH = 0; // rates; IEPS is a quota per unit when TipoIEPS is not 0
    int TipoIEPS = 0;
    double Importe = 0; // what the line charges (its Subtotal)

    // Whether the line charges other than its unit price times its quantity: sold by amount.
    bool PorImporte() const;
};

// The lines of note `nota`, in their order.
std::vector<TLineaCobrada> LineasCobradas(platform::db::Connection& cnn, const QVariant& nota);
std::optional<TLineaCobrada> LineaCobrada(platform::db::Connection& cnn, const QVariant& id);

// The line as the counter charges `Cantidad` of it at its price less `DescuentoPorcentaje`, with
// the taxes it was charged; `Importe`, when the line must charge that amount and the counter's own
// figure misses it by no more than its rounding (a line sold by amount, or what a return leaves).
TPartida PartidaCobrada(TContexto& ctx, const TLineaCobrada& l, double Cantidad, double DescuentoPorcentaje,
                        std::optional<double> Importe = std::nullopt);

// Writes the line's quantity, prices, base, taxes and amount as `p` computed them. After the sale
// this is the one writer of a line's amounts; the caller sums the note again from its lines.
void GuardarPartidaCobrada(platform::db::Connection& cnn, const QVariant& id, const TPartida& p);
