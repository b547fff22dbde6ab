#pragma once

#include "platform/report/ReportData.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TContexto;
class TModeloFilas;

// A product looked up for an exchange, priced at level 1 with the shop's IVA.
struct TProductoCambio {
    int Id = 0;
    QString Nombre;
    QString CodigoDeBarras;
    double Existencia = 0;
    double Precio1 = 0;
    double PrecioNeto = 0;
};

// One captured line of either side.
struct TRenglonCambio {
    int Producto = 0;
    QString Nombre;
    double Cantidad = 0;
    double Precio = 0;
};

// What recording an exchange made.
struct TCambioGuardado {
    int Id = 0;
    int Nota = 0;
    double Dif = 0;
    // The voucher number when the shop owes money and vouchers are on.
    std::optional<int> Vale;
};

// Exchanges of goods a customer brings back for others: the exchange with its lines and both
// stock movements, and the cash sale note of the difference, in one transaction on cnn.
class TCambios {
public:
    explicit TCambios(TContexto& ctx) : ctx_(ctx) {}

    // By Id when the code is a number, else (and also) by barcode.
    std::optional<TProductoCambio> BuscarProducto(const QString& codigo) const;
    // Returned minus taken: positive when the shop owes the customer.
    static double Diferencia(const std::vector<TRenglonCambio>& devueltos,
                             const std::vector<TRenglonCambio>& llevados);
    // Records the exchange; nothing when it was refused (empty) or failed (the user was told).
    std::optional<TCambioGuardado> Registrar(const std::vector<TRenglonCambio>& devueltos,
                                             const std::vector<TRenglonCambio>& llevados);

    // The last exchange recorded; 0 when there is none.
    int UltimoCambio() const;
    // The history: every exchange, newest first.
    void CargarHistorial(TModeloFilas& modelo) const;
    // The lines of exchange `cambio` (Codigo, Nombre, Cantidad, Precio), in their order.
    void CargarDetalle(TModeloFilas& modelo, int cambio) const;

    // The ticket's datasets: "Fdata" (the exchange's lines) and "FdatosCancelaciones".
    platform::report::ReportData DatosTicket(int cambio) const;
    // Prints or previews the ticket as the cash-sale settings say.
    void ImprimirTicket(int cambio) const;
    // The voucher, in the preview, with its number in the variable "Id".
    void ImprimirVale(int cambio, int vale) const;

    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    void registrarUnaVez(const std::vector<TRenglonCambio>& devueltos,
                         const std::vector<TRenglonCambio>& llevados, TCambioGuardado& g);
    TContexto& ctx_;
};
