#pragma once

#include "platform/report/ReportData.h"
#include "shell/ListaIds.h"

#include <QString>
#include <optional>

class TContexto;

// What the cashier typed for a withdrawal.
struct TDatosRetiro {
    double Cantidad = 0;  // as typed, in the chosen currency
    bool Dolares = false; // converted with ConfTipoCambio
    QString Responsable;  // who takes the money
    int Motivo = 0;       // Tbl_App_CategoriasFinanzas Id
};

// Cash withdrawals of the drawer: recording, cancelling and the voucher's data. Each action is
// one transaction on cnn; the voucher prints only after the commit.
class TRetiros {
public:
    explicit TRetiros(TContexto& ctx) : ctx_(ctx) {}

    // The reasons a withdrawal is made for: the finance categories, by name.
    TListaIds Motivos() const;

    // Stores the withdrawal under the logged-in user, lowers their accumulated cash (when they
    // have a row) and, with ConfRetirosAEgresos "1", books the expense linked to it. The new Id;
    // 0, with the user told, when the amount in pesos passes the money cap.
    int RegistrarRetiro(const TDatosRetiro& d);
    // Deletes the withdrawal, its expense, and gives the amount back to the accumulated cash of
    // the cashier who made it. False when it no longer exists.
    bool CancelarRetiro(int id);

    // "FDRetiros" (the row and MotivoTexto) and "FDDatosretiro" (the company data).
    platform::report::ReportData DatosRetiro(int id) const;
    // Prints or previews the voucher as the withdrawal-voucher settings say.
    void ImprimirRetiro(int id) const;

private:
    TContexto& ctx_;
};
