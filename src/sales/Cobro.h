#pragma once

#include "sales/MetodoPago.h"

#include "shell/Redondeo.h" // TextoMoneda

#include <QList>
#include <QString>
#include <optional>

class TContexto;


// One entry of the payment list as the sale save reads it back.
struct TPagoCobro {
    QString caption;    // the medium's caption (CaptionPago)
    QString cantidad;   // amount in the medium's own currency, as text
    QString referencia; // card payments approved by a card service only
};

// The charge as handed to the sale save: the payments and the choices of the payment box.
struct TCobro {
    QList<TPagoCobro> pagos;
    double Total = 0;
    double totalconintereses = 0;
    double cambio = 0;     // paid minus due: negative = still owed, else change to give
    bool credito = false;  // chkcredito
    int plazo = 0;         // Id of the instalment plan; 0 = "Un Solo Pago"
    bool bancos = false;   // ChkBancos
    int cuenta = 0;        // Id of the bank account of CmbCuentas; 0 = none
    QString digitosCuenta; // TxtCuenta
    QString infoExtra;     // TxtInfoExtra
    QString mercadotecnia; // name shown in CmbMedios; empty = none
    int vendedor = 0;      // Id behind LstVendedores; 0 = none
    bool parcialidades = false, sinNota = false, segundaOpcion = false, factura = false,
         segundaRemision = false, apartado = false;
};

// Sum of the payments in pesos: dollars at the rate. `hayBanco` tells whether a card, cheque or
// transfer payment is among them.
double SumaPagos(const QList<TPagoCobro>& pagos, double tipoCambio, bool* hayBanco = nullptr);

// The untyped dollar payment that covers `adeudo` pesos at `tipoCambio`: cut, not rounded, to
// cents, so it never hands back change; a rate of 0 gives 0.
double DolaresParaAdeudo(double adeudo, double tipoCambio);

// The cash the user has taken since the last withdrawal; nothing when the user has no row.
std::optional<double> EfectivoAcumulado(TContexto& ctx, int usuario);

// Balance of an electronic wallet; 0 when the code has no row.
double SaldoMonedero(TContexto& ctx, const QString& codigo);

// One ticket line as the charge checks it.
struct TLineaCobro {
    QString codigo; // product Id, or a special code ("0", "00", "000", "-1")
    double cantidad = 0;
    double precioSinImpuestos = 0; // unit price before taxes
};

// The first refusal of the ticket's checks before the payment box opens (sub-product bounds of
// graphic sales, then price floors), or nothing when the ticket may be charged. The two rights
// let a price stay below the cost or below price 1.
std::optional<QString> RevisarTicket(TContexto& ctx, const QList<TLineaCobro>& lineas, double IVAConf,
                                     bool subProductos, bool puedeBajoCosto, bool puedeBajoPrecio1);
