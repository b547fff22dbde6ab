#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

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
TOfertaGuardada GuardaOferta(platform::db::Connection& cnn, const TCapturaOferta& o);

// Deletes an offer's products, then its header, together.
void BorraOferta(platform::db::Connection& cnn, qint64 id);

// The product typed in the entry panel: by Id when the text is a whole number, else by equal
// barcode or supplier code. Id and name, or nothing.
std::optional<std::pair<int, QString>> BuscaProductoOferta(platform::db::Connection& cnn,
                                                           const QString& texto);
