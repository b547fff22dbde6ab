#pragma once

#include <QtGlobal>
#include <functional>

class TFrmPrincipal;

// What the global search opens for a product, a customer or a sale note: those windows live in
// subsystems the shell cannot reach, whose Registrar functions fill these. Without one, the
// search runs the plain action (the catalogue or the sales screen).
struct TAccionesBuscar {
    // The product catalogue on product `Id`.
    std::function<void(TFrmPrincipal&, qint64 Id)> MostrarProducto;
    // The customer catalogue on customer `Id`.
    std::function<void(TFrmPrincipal&, qint64 Id)> MostrarCliente;
    // The reprint window listing sale note `Nota` alone, modally.
    std::function<void(TFrmPrincipal&, qint64 Nota)> MostrarNota;
};
