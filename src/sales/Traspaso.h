#pragma once

#include "platform/report/ReportData.h"
#include "sales/Ticket.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TContexto;

// A branch of the company a transfer can go to.
struct TSucursal {
    int Id = 0;
    QString Sucursal;
};
std::vector<TSucursal> Sucursales(TContexto& ctx);

// Transfers of goods to another branch from the sales screen: the ticket's lines leave the
// shop's stock. One transaction on cnn writes the number, the header, the lines and the stock
// movements; the voucher is printed after the commit.
class TTraspaso {
public:
    explicit TTraspaso(TContexto& ctx) : ctx_(ctx) {}

    // The stored transfer's number; nothing when it could not be stored (the cashier was told
    // and nothing of it was kept).
    std::optional<int> Guardar(const TTicket& ticket, const TSucursal& destino);

    // What the voucher templates see: "Fdata" with the transfer's lines, the shop, the amount
    // in words; the variable "NombreSucursal".
    platform::report::ReportData DatosVale(int Id, const QString& NombreSucursal) const;
    // Prints or previews the voucher as the workstation's transfer settings say.
    void ImprimeTraspaso(int Id, const QString& NombreSucursal) const;

    // Test seam: told each step ("Consecutivo", "Cabecera", "Existencia", "Renglon", "Commit").
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    int guardarUnaVez(const TTicket& t, const TSucursal& destino, double descuento);
    TContexto& ctx_;
};
