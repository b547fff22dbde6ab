#pragma once

#include "sales/DocumentoMostrador.h"
#include "sales/Ticket.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// A delivery note as the sales screen hands it over.
struct TDatosRemision {
    TTicket Ticket;
    // The delivery note loaded on the screen, which this one replaces under its number; 0 = new.
    int Reemplaza = 0;
    // The number the cashier gave a new note when numbering is manual; 0 = from the counter.
    int Numero = 0;
    QString InfoExtra;
};

// A stored delivery note brought back onto the sales screen.
struct TRemisionCargada {
    int Id = 0;
    std::optional<TClienteTicket> Cliente;
    int Vendedor = 0;
    QString InfoExtra;
    // The wallet card tied to the note, when it was sold with one.
    QString InfoDescuento;
    std::vector<TLineaCargada> Lineas;
};

// Delivery notes at the counter: goods handed over without charge. A note is written in one
// transaction on cnn (number, header, lines); replacing a loaded note deletes and writes it in
// that same transaction. Nothing of a delivery note moves stock.
class TRemision {
public:
    explicit TRemision(TContexto& ctx) : ctx_(ctx) {}

    // The stored note's number; nothing when it could not be stored (the cashier was told and
    // the note on record, if any, is as it was).
    std::optional<int> Guardar(const TDatosRemision& datos);
    // The active note `RemNo` with its lines priced at `ivaConf`; nothing when there is none.
    std::optional<TRemisionCargada> Cargar(int RemNo, double ivaConf);

    // Test seam: told each step of the transaction ("Borrar", "Consecutivo", "Cabecera",
    // "Renglon", "Commit"); whatever it throws fails the note at that point.
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    TContexto& ctx_;
};
