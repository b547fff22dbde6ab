#pragma once

#include "sales/MetodoPago.h"

#include <QString>
#include <optional>

class TPanelCobro;
struct TPagoCobro;
struct TResultadoPagoTarjeta;

// The payment box's card charges: through the card payment service or the EVO terminal, the
// service's pending and held approvals, and the reversal of the approved charges of a sale that
// was not saved. The payment box owns it.
class TTarjetasCobro {
public:
    explicit TTarjetasCobro(TPanelCobro& caja);

    // A card payment that a terminal or the service approved (it carries their reference).
    static bool EsCobroConTarjeta(const TPagoCobro& p);

    // Charges the typed amount `a` (or what is owed) to a card.
    void PagoTarjetaServicio(TMetodoPago medio, const QString& a);
    void PagoTarjetaEVO(TMetodoPago medio, const QString& a);

    // A web-service request left pending is asked again first: it may have been approved
    // meanwhile (its payment is added), approved as another charge than asked (shown, and no new
    // charge follows at once), or stay unresolved while the cashier keeps it.
    enum class TPendiente { Libre, Agregado, Discrepante, Retenido };
    TPendiente revisarPendiente();
    // After a save that failed with approved card charges in the list: logs them and offers
    // their reversal on the terminal.
    void ofrecerReverso();

private:
    TPanelCobro& v_;
    // The amount a card is charged: the typed one, else what is owed; nothing when it is refused
    // (above what is owed) or there is nothing to charge.
    std::optional<double> importeTarjeta(const QString& a);
    void mostrarEspera(const QString& estado);
    void ocultarEspera();
    void agregarResultadoServicio(const TResultadoPagoTarjeta& r);
    // An approval that is not the charge asked: logged and shown, and the terminal's offered for
    // reversal when it names its transaction.
    void rechazarAprobacionEVO(const QString& discrepancia, const QString& transaccion);
    void rechazarAprobacionServicio(const QString& discrepancia);
    // True when no refused approval of the card service stands, or the cashier confirms it was
    // voided at the terminal or the bank.
    bool aprobacionRetenidaCancelada();
    // Reverses a terminal charge by its transaction number; whether the terminal approved it.
    bool revertirEVO(const QString& transaccion);
};
