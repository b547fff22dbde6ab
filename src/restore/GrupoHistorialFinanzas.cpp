#include "restore/GrupoComun.h"
#include "restore/GruposRestauracion.h"

// Dated balance snapshots, copied as they were recorded; the sibling edition keeps the same
// tables. None sets a counter: every snapshot takes a new Id.
std::vector<TTablaCopia> TablasHistorialFinanzas(TTipoFuente tipo) {
    if (tipo == TTipoFuente::Version7)
        return {};
    return {
        TablaIgual("Tbl_Hist_Bancos", "--------Hist_Bancos", "Importación de historial de bancos",
                   "Cuenta, Saldo, Fecha"),
        TablaIgual("Tbl_Hist_Mercancias", "--------Hist Mercancias", "Importación de historial de mercancías",
                   "Familia, Total, Fecha"),
        TablaIgual("Tbl_Hist_Pasivos", "--------Hist Pasivos", "Importación de historial de pasivos",
                   "Pasivo, Saldo, Fecha"),
        TablaIgual("Tbl_Hist_CuentasXPagarXCobrar", "--------Hist_CuentasXpagarxcobrar",
                   "Importación de historial de cuentas por pagar y cobrar",
                   "Fecha, SaldoXPagar, SaldoXCobrar"),
    };
}
