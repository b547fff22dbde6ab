#pragma once

#include "platform/db/Sql.h"
#include "products/Producto.h"
#include "sales/Ticket.h"

#include <QString>
#include <functional>
#include <memory>

class TContexto;

// A ticket line computed for a counter document (layaway, delivery note, transfer, work order),
// with the product it was read with. Generic codes are priced as the screen prices them: "00"
// and "-1" carry IVA although no product stands behind them.
struct TRenglonDocumento {
    std::unique_ptr<TProducto> Producto;
    // The catalogue's product was found and is active.
    bool ConFicha = false;
    TPartida Partida;
    double Costo = 0;
    // The abbreviation of the product's unit; "Pza" when it has none.
    QString Unidad;
    // The product's number, 0 for generic codes.
    int Id = 0;
};

// Reads the line's product and computes the line at the ticket's IVA rate.
TRenglonDocumento RenglonDocumento(TContexto& ctx, const TLineaTicket& linea, double ivaConf);

// A computed line as the document line tables store it, under the parameter names iva, ieps, ish,
// totaliva, totalieps, totalish, preciosiva, precio (with taxes), subtotal (the line's total),
// subtotaliva (before taxes) and especial (the product's first price with the line's taxes).
platform::db::Params ParametrosPartida(const TPartida& p, double precio1);

// The two messages a counter document shows when it could not be stored.
void AvisarErrorDocumento(const QString& clase, const QString& mensaje);

// Whether a counter document of `total` may be stored: past the money cap the user is told so,
// naming the document (`documento` as "de la remisión"), and nothing is written.
bool TotalDocumentoAdmitido(double total, const QString& documento);
// Runs `guardar` (the document's whole transaction); a database or other failure is shown with
// the two messages and answers false, with nothing of the document kept.
bool GuardarDocumento(const QString& nombre, const std::function<void()>& guardar);

// A stored document line brought back onto the ticket: priced again at its stored price before
// tax, without line discount, its code as it was stored ("00" and "00s" stay themselves).
struct TLineaCargada {
    TLineaTicket Linea;
    std::shared_ptr<TProducto> Producto;
};
TLineaCargada LineaCargada(TContexto& ctx, const QString& clave, const QString& nombre, double cantidad,
                           double precioSIVA, double ivaConf);
