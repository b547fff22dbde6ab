#pragma once

#include <QString>
#include <functional>

class TContexto;
class TFrmPrincipal;

// What answering a transfer or purchase notice did.
enum class TAutorizacion { Autorizado, YaProcesado };

// The notice actions that need the products subsystem, which the shell cannot reach: its
// Registrar function fills them. An authorisation raises platform::db::DbError when the
// document could not be written, and leaves the announcement as it was.
struct TAccionesAvisos {
    std::function<TAutorizacion(TContexto&, int Id)> AutorizarTraspaso;
    std::function<TAutorizacion(TContexto&, int Id)> AutorizarCompra;
    // Opens the product editor listing the products of `Ids` (comma-separated).
    std::function<void(TFrmPrincipal&, const QString& Ids)> VerProductos;
};
