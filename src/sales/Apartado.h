#pragma once

#include "platform/report/ReportData.h"
#include "sales/Cobro.h"
#include "sales/Ticket.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TContexto;

// A new layaway as the sales screen hands it over: the ticket, the payments captured in the
// payment box and the due date, when one was asked for.
struct TDatosApartado {
    TTicket Ticket;
    TCobro Cobro;
    // The discount text shown on the screen.
    QString InfoDescuento;
    std::optional<QDate> FechaVencimiento;
};

// A layaway's header as stored.
struct TCabeceraApartado {
    int Id = 0;
    int Cliente = 0;
    QString NombreCliente;
    double Total = 0, Abonado = 0, Efectivo = 0, Tarjeta = 0, Cheque = 0, Dolares = 0, Monedero = 0;
    // Paid minus total: negative while money is owed.
    double Cambio = 0;
    // The sale note that settled the layaway; 0 while it is open.
    int Factura = 0;
};

// Layaways made at the counter: a new one from the ticket and a first payment, or the ticket's
// lines added to an open one. Each is written in one transaction on cnn (number, header,
// payment, lines, stock, wallet); the receipt is printed by the caller after the commit.
class TApartado {
public:
    explicit TApartado(TContexto& ctx) : ctx_(ctx) {}

    // Stores a new layaway and answers its header; nothing when it could not be stored (the
    // cashier was told and nothing of it was kept). A wallet payment is taken off the wallet.
    std::optional<TCabeceraApartado> Guardar(const TDatosApartado& datos);
    // Adds the ticket's lines to layaway `Id` and recomputes its total and balance; the paid
    // total stays. Nothing when it could not be stored.
    std::optional<TCabeceraApartado> Agregar(int Id, const TTicket& ticket);
    // The layaway's header with its customer's name, when it exists.
    std::optional<TCabeceraApartado> Leer(int Id) const;

    // What the receipt templates see: "Fdata" (the lines with the layaway's own header
    // repeated), the shop, the customer, the amount in words; the variable "nombrecliente".
    platform::report::ReportData DatosRecibo(int Id) const;
    // Prints or previews the receipt as the workstation's layaway settings say.
    void ImprimeApartado(int Id) const;

    // Test seam: told each step of the transaction ("Consecutivo", "Cabecera", "Pago", "Renglon",
    // "Monedero", "Total"); whatever it throws fails the document at that point.
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    // Appends the ticket's lines to layaway `Id`; `total` is repeated on each.
    void renglones(int Id, const TTicket& t, double total);
    TContexto& ctx_;
};
