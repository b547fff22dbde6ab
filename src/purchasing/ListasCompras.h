#pragma once

#include "shell/Contexto.h"
#include "shell/ListaIds.h"

#include <QList>
#include <QString>

// The lookup lists the purchasing windows offer.
// Every supplier, by name.
TListaIds ListaProveedores(TContexto& ctx);

// A tax a purchase may be captured with: chosen by its rate, as the saved captures keep it.
struct TImpuestoCompra {
    QString Nombre;
    double Porcentaje = 0;
};
// The taxes in the order they were defined.
QList<TImpuestoCompra> ImpuestosCompra(TContexto& ctx);
