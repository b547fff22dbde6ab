#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class TContexto;

// One product of an offer as the entry panel lists it: the quantity stays as typed until the
// offer is checked.
struct TRenglonOferta {
    int Producto = 0;
    QString Nombre;
    QString Cantidad;
};

// An offer as typed in the offers window.
struct TCapturaOferta {
    QDate FechaInicio, FechaFinal;
    QString Descuento;
    // Empty = 0: each product counts its own quantity.
    QString CantidadGeneral;
    QString Prioridad;
    std::vector<TRenglonOferta> Productos;
};

// The conversion error of the first box that is not a number; nothing when it can be saved.
std::optional<QString> RevisaOferta(const TCapturaOferta& o);

// Checks the offer and writes its header and products in one transaction, the header numbered
// from counter 24; both dates are stored at midnight. Returns the offer's Id, or the refusal
// message with nothing written. Raises DbError when a statement fails (nothing kept).
struct TOfertaGuardada {
    qint64 Id = 0;
    QString Error;
};
TOfertaGuardada GuardaOferta(TContexto& ctx, const TCapturaOferta& o);

// Deletes an offer's products, then its header, together.
void BorraOferta(TContexto& ctx, qint64 id);

// The product typed in the entry panel: by Id when the text is a whole number, else by equal
// barcode or supplier code. Id and name, or nothing.
std::optional<std::pair<int, QString>> BuscaProductoOferta(TContexto& ctx, const QString& texto);

// An offer as the offers window lists it.
struct TOfertaVigente {
    qint64 Id = 0;
    QDateTime FechaInicio, FechaFinal;
    double Descuento = 0, Cantidad = 0;
    int Prioridad = 0;
};
// The offers still in force or to come at `ahora` (ending at it or later), by start and Id.
QList<TOfertaVigente> OfertasVigentes(TContexto& ctx, const QDateTime& ahora);

// A product of a stored offer; the name is empty when the product is gone.
struct TProductoOferta {
    int Producto = 0;
    QString Nombre;
    double Cantidad = 0;
};
// The products of offer `oferta`, in the order they were stored.
QList<TProductoOferta> ProductosOferta(TContexto& ctx, qint64 oferta);
