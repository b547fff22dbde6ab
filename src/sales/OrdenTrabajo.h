#pragma once

#include "sales/DocumentoMostrador.h"
#include "sales/Ticket.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// A work order brought onto the sales screen to be charged.
struct TOrdenCargada {
    int Id = 0;
    std::optional<TClienteTicket> Cliente;
    std::vector<TLineaCargada> Lineas;
};

// Work orders at the counter: the ticket's lines become concepts of an open order (taking their
// stock at once when the shop says so), and a finished order comes back as the ticket's lines.
class TOrdenTrabajo {
public:
    explicit TOrdenTrabajo(TContexto& ctx) : ctx_(ctx) {}

    // Appends the ticket's lines as concepts of order `Orden` in one transaction; false when
    // they could not be stored (the cashier was told and nothing was kept).
    bool Asignar(int Orden, const TTicket& ticket);
    // The order's concepts, priced at `ivaConf`, and its customer.
    TOrdenCargada Cargar(int Orden, double ivaConf);

    // Test seam: told each step ("Concepto", "Existencia", "Commit").
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    TContexto& ctx_;
};
