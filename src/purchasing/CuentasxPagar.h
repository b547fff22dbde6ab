#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One debt with a supplier (TblCtrl_CuentasxPagar) as the payables window lists it.
struct TCuentaxPagar {
    int Id = 0;
    int Proveedor = 0;
    double Cantidad = 0;
    int Documento = 0;
    QDateTime Fecha, FechaVencimiento;
    double Saldo = 0;
    int Compra = 0;
    QString NomProveedor;
};

// One payment made to a debt (TblCtrl_KardexCuentasxPagar).
struct TPagoCuentaxPagar {
    int Id = 0;
    int Cuenta = 0;
    double Cantidad = 0;
    QDateTime Fecha;
    int Proveedor = 0;
    QString ProveedorNom;
};

// What a payment or its cancellation did: the payment's number, or the reason it was refused.
struct TResultadoPago {
    std::optional<int> Pago;
    QString Rechazo;
    explicit operator bool() const { return Rechazo.isEmpty(); }
};

// The debts with suppliers and their payments. Each payment and each cancellation is one
// transaction that re-reads the debt, so a window showing an old balance can never overpay it.
class TCuentasxPagar {
public:
    explicit TCuentasxPagar(TContexto& ctx) : cnn_(ctx.cnn) {}

    // Open debts of one supplier, or of all of them, earliest due first.
    QList<TCuentaxPagar> Abiertas(std::optional<int> proveedor);
    // What is owed: the supplier's balances (open ones only when `soloAbiertas`), or every row's
    // balance with no supplier.
    double Adeudo(std::optional<int> proveedor, bool soloAbiertas);

    // Pays `cantidad` of the debt, or its whole balance without one. The debt is paid when its
    // balance reaches 0.
    TResultadoPago Pagar(int cuenta, std::optional<double> cantidad, const QDateTime& fecha);
    // Undoes a payment: its amount goes back to the debt, which is open again.
    TResultadoPago CancelarPago(int pago);

    // Every payment, newest first.
    QList<TPagoCuentaxPagar> Pagos();

    // The receipt of a payment (dataset DSComprobante) and the statement of open debts
    // (DSEstadoCuentaxpagar).
    platform::report::ReportData DatosComprobante(int pago);
    platform::report::ReportData DatosEstadoDeCuenta();

private:
    TResultadoPago pagar(int cuenta, std::optional<double> cantidad, const QDateTime& fecha);
    platform::db::Connection& cnn_;
};
