#pragma once

#include "sales/Cobro.h"
#include "sales/LogVentas.h"
#include "sales/Ticket.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// Everything the save needs of a charged sale: the ticket, the charge and a few of the screen's
// choices. Nothing in it is text to be read back as a number.
struct TDatosVenta {
    QString Tipo = QStringLiteral("Efectivo");
    TTicket Ticket;
    TCobro Cobro;
    double Iva = 0; // the rate of the screen's tax list (the header's Iva)
    // The chosen plan's months when credit goes with a plan other than "Un Solo Pago".
    std::optional<int> MesesPlazo;
    int Remision = 0, OrdenId = 0;
    bool ExistenRecargas = false;
    QString DatosEVO, MensajeEVO;
    bool DatosExtrasSiempre = false;
};

// What the save wrote, for the screen and the ticket.
struct TVentaGuardada {
    int Nota = 0;
    // The header as stored.
    double Total = 0, Descuento = 0, Efectivo = 0, EfectivoPagado = 0, Dolares = 0, TipoDeCambio = 0,
           Cambio = 0, Tarjeta = 0, Cheque = 0, Monedero = 0, SaldoAnterior = 0, SaldoActual = 0;
    QString InfoDescuento, MetodoPago;
    double SubTotal = 0, TotalIVA = 0, TotalIEPS = 0, TotalISH = 0;
    int Cliente = 0;
    // The approved top-up's text for the ticket ("Folio … Autorización … …"), empty without one.
    QString TextoRecarga;
    // The wallet's balance stored in the header when a wallet is tied to the sale.
    double SaldoMonedero = 0;
    // Last-sale labels: LblUlttotal, LblUltPagado, LblUltCambio.
    QString LblUlttotal, LblUltPagado, LblUltCambio;
    // Extra data of the note to capture: the flag and the capture arrays.
    bool DatosExtras = false;
    int TmpPDEContador = 0;
    QStringList TmpPDECantidad, TmpPDEProducto;
    // The screen's switches after the save: Remision cleared, partial deliveries off when a
    // work order was linked, the bank switch off (and its accounts disabled) after a deposit.
    bool LimpiarRemision = false, ApagarParcialidades = false, ApagarBancos = false;
};

// What the screen and its neighbours do around the save. Empty hooks do nothing, except the
// top-up call, which then is AplicaRecargasServicios of sales/RecargaVenta.h.
struct TAccionesVenta {
    // Sends the top-up of a movement to its provider and records the answer (top-up window).
    std::function<void(int Movimiento)> AplicaRecargasServicios;
    // Right after the sale is stored: the screen applies the labels and switches of the result.
    std::function<void(const TVentaGuardada&)> AlGuardar;
    // The extra-data capture window for the note, shown when the result asks for it.
    std::function<void(const TVentaGuardada&)> CapturaDatosExtras;
    // Closes and reopens an open finance window's accounts and movements; errors are ignored.
    std::function<void()> RefrescarFinanzas;
    // The empty drawer document of a sale without ticket.
    std::function<void()> AbrirCajon;
    // The hand-off to invoicing: the invoicing window opens with the saved note to invoice.
    std::function<void(const TVentaGuardada&)> AbrirFacturacion;
    // Prints or previews the ticket (printers chosen by Chk2daopcion); throws on failure.
    std::function<void(const TVentaGuardada&)> ImprimirTicket;
    // Clears the screen for the next sale.
    std::function<void()> ReiniciarVentas;
};

// Records a charged sale: the top-up first (one approved by an earlier charge of the sale is not
// sent again), then the whole sale in one transaction on cnn (cash accumulation, number, header,
// cloud queue row, delivery-note and work-order links, credit rows, lines with their stock and
// wallet movements, wallet redemption, bank deposit, totals), and after the commit the extra
// data, the ticket, the invoicing or the drawer. The transaction goes through the documents'
// retry door with the sale's policy (ten tries): a lost session makes IntentarReconexion reopen
// cnn, CnnCom and CnnAne together (the sale writes on cnn and reads the lines' units on CnnAne;
// cnn2 and cnn3 are left alone), then the whole transaction runs again on cnn. A COMMIT whose
// answer was lost is looked for by the door's key on the reopened cnn: found, the sale is done
// and never written twice. When the database stays out of reach the cashier is told that nothing
// was stored and the screen keeps the sale; when the COMMIT's fate cannot be learnt, the cashier
// is told to look before charging again. A work order that another sale charged meanwhile stops
// the sale too: nothing is written and the screen keeps it.
class TGuardaVenta {
public:
    TGuardaVenta(TContexto& ctx, TAccionesVenta acciones = {});

    // The stored sale, or nothing when the save stopped (the screen shows the payment group
    // again and clears EnProceso).
    std::optional<TVentaGuardada> GuardaVenta(const TDatosVenta& venta);

    // Pauses between tries and of the reconnection.
    TEsperaVenta Esperar = EsperaVentaBloqueante;
    // Test seam: called with each step mark as the transaction passes it, and with "Commit"
    // just after the commit; whatever it throws is handled as a failure at that point.
    std::function<void(const QString& marca)> AlMarcar;

private:
    struct Estado;
    void escribir(const TDatosVenta& v, Estado& e);
    void marcar(Estado& e, const char* marca);
    void terminar(const TDatosVenta& v, const TVentaGuardada& g);

    TContexto& ctx_;
    TAccionesVenta acciones_;
};

// The payment-method text of a sale: "NA" with anything not applicable, "99-Por Definir" with
// anything to be defined, else the SAT payment-form codes of the media used from the largest
// amount ("01-Efectivo,04-Tarjeta de Crédito"); empty for a sale paid by wallet alone.
QString MetodoPagoVenta(double efectivo, double debito, double credito, double cheque, double transferencia,
                        double porDefinir, double noAplica);

// One instalment of a credit plan.
struct TParcialidad {
    double Cantidad = 0;
    int Numero = 0; // 1 for the first
};
// The instalments of an amount owed over n payments: n rows of the share rounded to whole pesos
// (halves to the even neighbour; at least 1), the last taking what remains; fewer rows when the
// amount runs out first.
std::vector<TParcialidad> ParcialidadesVenta(double adeudo, int n);
