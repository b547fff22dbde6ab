#pragma once

#include "sales/MetodoPago.h"

#include "sales/Ticket.h"
#include "shell/ListaIds.h"
#include "shell/Redondeo.h" // TextoMoneda

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class TContexto;
struct TConfCampos;

// One entry of the payment list.
struct TPagoCobro {
    TPagoCobro(TMetodoPago m = TMetodoPago::QVNil, double c = 0, QString ref = {}, QString tecleado = {})
        : medio(m), cantidad(c), referencia(std::move(ref)), texto(std::move(tecleado)) {}
    TMetodoPago medio;
    double cantidad;    // in the medium's own currency: dollars for QVDolares
    QString referencia; // card payments approved by a card service only
    QString texto;      // the amount as typed or computed, for the sale log
    QString caption() const { return CaptionPago(medio); }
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

// The lists the payment box offers besides the salespeople: instalment plans, marketing media
// and bank accounts ("Banco - Cuenta"), each by name.
TListaIds ListaPlazos(TContexto& ctx);
TListaIds ListaMercadotecnia(TContexto& ctx);
TListaIds ListaCuentasBancos(TContexto& ctx);
// The salesperson a customer's sales are credited to; 0 when none.
int VendedorDelCliente(TContexto& ctx, int cliente);
// The months of an instalment plan; nothing for a plan that is not there.
std::optional<int> MesesPlazo(TContexto& ctx, int plazo);

// Sum of the payments in pesos: dollars at the rate. `hayBanco` tells whether a card, cheque or
// transfer payment is among them.
double SumaPagos(const QList<TPagoCobro>& pagos, double tipoCambio, bool* hayBanco = nullptr);

// The refusal of an amount typed for a payment in `medio`: not a positive amount, above
// MonedaMaxima, or taking the sum paid (dollars at the rate) above it, so no change beyond it is
// handed out. Nothing when it may be paid.
std::optional<QString> RevisarCantidadTecleada(const QString& texto, TMetodoPago medio,
                                               const QList<TPagoCobro>& pagos, double tipoCambio);

// The untyped dollar payment that covers `adeudo` pesos at `tipoCambio`: cut, not rounded, to
// cents, so it never hands back change; a rate of 0 gives 0.
double DolaresParaAdeudo(double adeudo, double tipoCambio);

// The cash the user has taken since the last withdrawal; nothing when the user has no row.
std::optional<double> EfectivoAcumulado(TContexto& ctx, int usuario);

// Balance of an electronic wallet as it is shown, to the centavo; 0 when the code has no row.
double SaldoMonedero(TContexto& ctx, const QString& codigo);

// The checks of "Cobrar" before the sale is handed to the save, in their order. What the box
// shows when they run.
struct TEstadoCobro {
    double cambio = 0; // paid minus due: negative while money is owed
    int cliente = 0;
    bool credito = false;
    bool medioElegido = false;    // a marketing medium is chosen
    bool vendedorElegido = false; // a salesperson is chosen
    bool bancos = false;
    bool cuentaElegida = false; // a bank account is chosen
};
struct TRechazoCobro {
    QString mensaje;
    bool enfocarCliente = false;
};
// The first refusal, or nothing when the sale may go on. `encenderCredito` switches credit on
// (its own checks may leave it off) and answers whether it is on; `encenderBancos` switches the
// bank deposit on.
std::optional<TRechazoCobro> RevisarCobro(const TConfCampos& conf, TEstadoCobro e,
                                          const std::function<bool()>& encenderCredito,
                                          const std::function<void()>& encenderBancos);
// After the automatic cash payment: the refusal of a sale still owed without credit.
std::optional<QString> FaltaPorPagar(double cambio, bool credito);

// The checks of the credit switch: the right, a chosen customer, the credit limit against the
// open debt plus what this sale leaves owed, the customer's credit, overdue notes against
// `ConfDiasCreditoV`, and something owed. The first refusal, or nothing.
std::optional<QString> RevisarCredito(TContexto& ctx, bool permiso, const TClienteTicket& cliente,
                                      double total, double cambio);
// A plan other than "Un Solo Pago": the total with its interest and the suggested down payment
// (whole pesos); nothing for a plan that is not there.
struct TPlanCredito {
    double totalconintereses = 0;
    double enganche = 0;
};
std::optional<TPlanCredito> PlanCredito(TContexto& ctx, int plazo, double total);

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
