#pragma once

#include "shell/ListaIds.h"

#include <QList>
#include <QString>
#include <optional>

class TContexto;

// One change of price levels over whole families, as the user set it up.
struct TCambioPrecios {
    QList<qint64> Familias;
    QList<int> Niveles; // price levels 1 to 5
    // As typed; empty changes nothing by that way. The percentage goes first, the amount onto its
    // result.
    QString Porcentaje;
    bool DisminuirPorcentaje = false;
    QString Cantidad;
    bool DisminuirCantidad = false;
    QList<qint64> Excepciones; // products left as they are
};

// Raises or lowers price levels of every product of some families at once.
class TPreciosMasivos {
public:
    explicit TPreciosMasivos(TContexto& ctx) : ctx_(ctx) {}

    // Why the change cannot be applied as set up; empty when it can. Nothing typed in either box
    // is no change at all, and is never refused.
    static QString Rechazo(const TCambioPrecios& cambio);
    // Applies the change in one transaction: every price it touches changes, or none does. The
    // products changed are marked for the cloud copy. Gives the message that refuses it when a new
    // price would fall outside 0 … MonedaMaxima (naming the first such product, nothing written),
    // empty when applied. A level never priced or priced 0 is left as it is by a change that would
    // take it below zero. Throws DbError; std::invalid_argument for a change Rechazo refuses.
    QString Aplicar(const TCambioPrecios& cambio);

    // The product a typed code names: its Id when the code is a whole number, or its barcode.
    std::optional<TElementoId> Producto(const QString& codigo);

private:
    TContexto& ctx_;
};
