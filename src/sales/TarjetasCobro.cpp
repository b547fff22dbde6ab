/*
 * Charges cards for the payment panel by two routes, the EVO terminal and the card payment
 * service, and undoes terminal charges when the sale is not saved. Both routes settle the amount
 * first, show the wait window during the exchange and add a payment to the panel's list only when
 * the reply is approved and shows no discrepancy. The service route first clears any earlier
 * pending request and any held approval, since either one blocks a new charge. All lasting results
 * live in the panel: its payment list, account box, trace and cancel flag.
 */
#include "sales/TarjetasCobro.h"

#include "cards/CancelarEVO.h"
#include "cards/PagarEVO.h"
#include "cards/PagoTarjetas.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "sales/PanelCobro.h"
#include "shell/Contexto.h"
#include "shell/FrmEspera.h"
#include "shell/Redondeo.h"

#include <QLineEdit>
#include <algorithm>

using M = TMetodoPago;
using platform::ui::dialogs;

TTarjetasCobro::TTarjetasCobro(TPanelCobro& caja) : v_(caja) {}

// A card payment without a reference does not count, so ofrecerReverso neither tries to reverse it
// nor lets it keep the panel from being cancelled.
bool TTarjetasCobro::EsCobroConTarjeta(const TPagoCobro& p) {
    return (p.medio == M::QVTarjetaDebito || p.medio == M::QVTarjetaCredito) && !p.referencia.isEmpty();
}

std::optional<double> TTarjetasCobro::importeTarjeta(const QString& a) {
    // A negative change is money still owed: a change of -150 gives 150 owed, while a change of 20
    // gives 0.
    const double adeudo = RedondeaMoneda(v_.cobro_.cambio) < 0 ? RedondeaMoneda(-v_.cobro_.cambio) : 0;
    const double tecleado = RedondeaMoneda(LeeCifraCaja(a, {}, TTipoCifra::Moneda).Cantidad.value_or(0));
    // Unless the setting is "1", typing 200 against 150 owed is refused, and with nothing owed so
    // is every positive amount.
    if (v_.conf(QStringLiteral("PagoNoExactoTarjetas")) != QLatin1String("1") && tecleado > adeudo) {
        dialogs().message(QStringLiteral("No puedes cobrar una cantidad mayor al total con tarjeta!"));
        return std::nullopt;
    }
    if (tecleado <= 0 && adeudo <= 0)
        return std::nullopt;
    // With 150 owed, typing 100 charges 100 as a partial payment, while an empty or zero entry
    // charges the full 150.
    return tecleado > 0 ? tecleado : adeudo;
}

void TTarjetasCobro::mostrarEspera(const QString& estado) {
    TFrmEspera::De(&v_).Mostrar(QStringLiteral("Pago con Tarjeta de Crédito/Débito"), estado);
}

void TTarjetasCobro::ocultarEspera() {
    TFrmEspera::De(&v_).hide();
}

// Runs one terminal charge from amount to payment row. Each early return leaves the payment list
// untouched, and the wait window is hidden before any dialog opens.
void TTarjetasCobro::PagoTarjetaEVO(TMetodoPago medio, const QString& a) {
    const auto importe = importeTarjeta(a);
    if (!importe)
        return;
    mostrarEspera(QStringLiteral("Enviando Pago..."));
    TPagoEVO pago(LeeAjustesEVO(*v_.ctx_.Configuracion));
    pago.Traza = [this](const QString& t) { v_.TrazaEVO << t; };
    pago.Log = [this](const QString& t) { v_.log(t); };
    TResultadoEVO r;
    try {
        r = pago.PagarEVO(*importe);
    } catch (const std::exception& e) {
        ocultarEspera();
        v_.TrazaEVO << QString::fromUtf8(e.what());
        dialogs().message(QStringLiteral("No hay conexión con el servidor!"));
        return;
    }
    ocultarEspera();
    // Copied before the approval test because the declined branch offers these frames to the
    // cashier.
    v_.TmpTramasEVO = pago.TmpTramasEVO;
    if (!r.Aprobado()) {
        // The host's reason, else what happened on the way (nothing when it was already said).
        const QString host = r.Campo(QStringLiteral("trn_msg_host"));
        if (!host.isEmpty() || !pago.Falla.isEmpty())
            dialogs().message(host.isEmpty() ? pago.Falla : host);
        if (dialogs().ask(QStringLiteral("Deseas ver las tramas de envío y recepción?")))
            dialogs().message(v_.TmpTramasEVO);
        return;
    }
    const QString monto = r.Campo(QStringLiteral("trn_amount"));
    const QString id = r.Campo(QStringLiteral("trn_id"));
    // An approval still has to match what was asked. This check comes before agregarItem, so a
    // mismatched approval never counts as a payment and goes to the reversal offer instead.
    if (const auto discrepancia = DiscrepanciaEVO(r, *importe)) {
        rechazarAprobacionEVO(*discrepancia, id);
        return;
    }
    // The terminal's amount matched the one asked for (DiscrepanciaEVO): it is that amount.
    v_.agregarItem(medio, LeeCifraCaja(monto, {}, TTipoCifra::Moneda).Cantidad.value_or(*importe), monto, id);
    v_.TxtCuenta->setText(r.Campo(QStringLiteral("trn_aco_id")).right(4));
    // The list now holds an approved charge; ofrecerReverso sets this back to true once no such
    // charge remains.
    v_.PuedeCancelar = false;
    if (v_.pantalla_.AlAprobarEVO)
        v_.pantalla_.AlAprobarEVO(MensajeEVO(r), id);
}

void TTarjetasCobro::rechazarAprobacionEVO(const QString& discrepancia, const QString& transaccion) {
    v_.log(discrepancia);
    platform::logWarning(QStringLiteral("PagarEVO"), discrepancia);
    dialogs().message(discrepancia);
    // Without a transaction number there is nothing to reverse by, so the question is skipped and
    // the discrepancy message is all the cashier gets.
    if (transaccion.isEmpty() ||
        !dialogs().ask(
            QStringLiteral("¿Deseas cancelar en la terminal el cobro con tarjeta de la transacción %1?")
                .arg(transaccion)))
        return;
    mostrarEspera(QStringLiteral("Cancelando Pago..."));
    const bool cancelado = revertirEVO(transaccion);
    ocultarEspera();
    dialogs().message(
        cancelado ? QStringLiteral("Cobro con tarjeta cancelado.")
                  : QStringLiteral("No se pudo cancelar el cobro con tarjeta de la transacción %1, revísalo "
                                   "con el banco, gracias!")
                        .arg(transaccion));
}

// Success means that a voucher came back; an exception is logged and counts as a failed reversal.
// The wait window is left to the callers, which lets ofrecerReverso keep it open over several
// reversals.
bool TTarjetasCobro::revertirEVO(const QString& transaccion) {
    TCancelarEVO reverso(v_.ctx_);
    std::optional<QString> voucher;
    try {
        voucher = reverso.Revertir(transaccion);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("CancelarEVO"), QString::fromUtf8(e.what()));
    }
    // The reversal object is declared outside the try, so its log reaches the trace even when the
    // call threw.
    v_.TrazaEVO << reverso.Bitacora;
    v_.log(QStringLiteral("Cancelación del cobro con tarjeta %1: %2")
               .arg(transaccion, voucher ? QStringLiteral("aprobada") : QStringLiteral("rechazada")));
    return voucher.has_value();
}

// Settles the request an earlier charge left open. Only Libre lets PagoTarjetaServicio go on, and
// it means there was no request, it ended without approval, or the cashier discarded it.
TTarjetasCobro::TPendiente TTarjetasCobro::revisarPendiente() {
    TServicioPagoTarjetas servicio(v_.ctx_, LeeAjustesPagoTarjetas(v_.ctx_));
    const QString pendiente = servicio.Pendiente();
    if (pendiente.isEmpty())
        return TPendiente::Libre;
    if (v_.PreparaServicio)
        v_.PreparaServicio(servicio);
    v_.log(QStringLiteral("Solicitud de pago con tarjeta pendiente: ") + pendiente);
    mostrarEspera(QStringLiteral("Esperando respuesta de servidor..."));
    TResultadoPagoTarjeta r;
    try {
        r = servicio.ResultadoPendiente();
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("ResultadoPago"), QString::fromUtf8(e.what()));
        // A failed query proves nothing about the charge, so it is treated as still pending and
        // the decision goes to the cashier.
        r.Pendiente = true;
    }
    ocultarEspera();
    // Tested before approval, so that an approval for another charge is not added as a payment.
    if (!r.Discrepancia.isEmpty()) {
        rechazarAprobacionServicio(r.Discrepancia);
        return TPendiente::Discrepante;
    }
    if (r.Aprobado()) {
        agregarResultadoServicio(r);
        v_.Recalcular();
        return TPendiente::Agregado;
    }
    if (!r.Pendiente)
        return TPendiente::Libre;
    // Charging again while the customer may still complete the first one could charge twice.
    if (!dialogs().ask(QStringLiteral("Hay un pago con tarjeta anterior que sigue pendiente de "
                                      "respuesta del servidor. ¿Deseas descartarlo y continuar?")))
        return TPendiente::Retenido;
    v_.log(QStringLiteral("Solicitud de pago con tarjeta descartada: ") + pendiente);
    servicio.OlvidarPendiente();
    return TPendiente::Libre;
}

void TTarjetasCobro::agregarResultadoServicio(const TResultadoPagoTarjeta& r) {
    // The card type comes from the reply, not from the button pressed: "2" is debit and anything
    // else, even an empty description, is credit.
    const M medio = r.Descripcion == QLatin1String("2") ? M::QVTarjetaDebito : M::QVTarjetaCredito;
    v_.agregarItem(medio, r.Importe, QString::number(r.Importe, 'g', 15), r.Referencia);
    v_.TxtCuenta->setText(r.Tarjeta.right(5));
    v_.PuedeCancelar = false;
}

void TTarjetasCobro::PagoTarjetaServicio(TMetodoPago, const QString& a) {
    const auto importe = importeTarjeta(a);
    const TAjustesPagoTarjetas ajustes = LeeAjustesPagoTarjetas(v_.ctx_);
    if (ajustes.terminal.trimmed().isEmpty() && ajustes.contrasena.trimmed().isEmpty()) {
        dialogs().message(
            QStringLiteral("No se tienen capturados los datos de acceso de su terminal de cobro bancaria, "
                           "favor de configurar correctamente, gracias!"));
        return;
    }
    // The order matters: a refused amount stops before any query is sent. A pending request that
    // turns out approved also stops here, because its payment has just been added and what is owed
    // has changed.
    if (!importe || revisarPendiente() != TPendiente::Libre || !aprobacionRetenidaCancelada())
        return;
    mostrarEspera(QStringLiteral("Enviando Pago..."));
    TServicioPagoTarjetas servicio(v_.ctx_, ajustes);
    servicio.Estado = [this](const QString& t) { mostrarEspera(t); };
    if (v_.PreparaServicio)
        v_.PreparaServicio(servicio);
    // The amount as typed is what the digest covers.
    const bool tecleado = LeeCifraCaja(a, {}, TTipoCifra::Moneda).Cantidad.value_or(0) > 0;
    TResultadoPagoTarjeta r;
    try {
        r = servicio.Cobrar(tecleado ? a.trimmed() : QString::number(*importe, 'g', 15));
    } catch (const std::exception& e) {
        ocultarEspera();
        platform::logWarning(QStringLiteral("PagoTarjetas"), QString::fromUtf8(e.what()));
        dialogs().message(QStringLiteral("No hay conexión con el servidor!"));
        return;
    }
    ocultarEspera();
    // The outcome is unknown, so no payment is added; revisarPendiente asks about a request still
    // on record before the next charge.
    if (r.Pendiente)
        dialogs().message(QStringLiteral("Problema de Comunicación!"));
    else if (!r.Discrepancia.isEmpty())
        rechazarAprobacionServicio(r.Discrepancia);
    else if (r.Aprobado())
        agregarResultadoServicio(r);
}

// Only logs and informs; the block it announces is enforced by aprobacionRetenidaCancelada at the
// next charge.
void TTarjetasCobro::rechazarAprobacionServicio(const QString& discrepancia) {
    // The service has no reversal: the cashier resolves it with the bank, and until then another
    // charge could leave the customer paying twice.
    v_.log(discrepancia);
    platform::logWarning(QStringLiteral("PagoTarjetas"), discrepancia);
    dialogs().message(discrepancia +
                      QStringLiteral("\nNo se enviará otro cobro con tarjeta hasta que confirmes que ese "
                                     "cobro se canceló en la terminal o con el banco."));
}

bool TTarjetasCobro::aprobacionRetenidaCancelada() {
    TServicioPagoTarjetas servicio(v_.ctx_, LeeAjustesPagoTarjetas(v_.ctx_));
    const QString retenida = servicio.Retenida();
    if (retenida.isEmpty())
        return true;
    if (!dialogs().ask(
            QStringLiteral(
                "El servidor de pagos aprobó un cobro que no era el solicitado (%1) y sigue en el "
                "banco. ¿Ya se canceló en la terminal o con el banco? No se enviará otro cobro con "
                "tarjeta hasta confirmarlo.")
                .arg(retenida))) {
        v_.log(QStringLiteral("Cobro con tarjeta detenido: aprobación no solicitada sin cancelar, ") +
               retenida);
        return false;
    }
    v_.log(QStringLiteral("El cajero confirmó cancelada la aprobación no solicitada, ") + retenida);
    platform::logWarning(QStringLiteral("PagoTarjetas"),
                         QStringLiteral("aprobación no solicitada confirmada cancelada: ") + retenida);
    // Forgotten only after the cashier's confirmation is logged; until then each new charge
    // through the service asks again.
    servicio.OlvidarRetenida();
    return true;
}

// The charges are logged before any early return, so a record remains even when no reversal can be
// offered or the cashier declines it.
void TTarjetasCobro::ofrecerReverso() {
    QStringList cobros;
    for (const TPagoCobro& p : std::as_const(v_.cobro_.pagos)) {
        if (EsCobroConTarjeta(p)) {
            cobros << p.referencia;
            const QString linea = QStringLiteral("Venta no guardada con cobro con tarjeta aprobado: %1 %2 %3")
                                      .arg(p.caption(), p.texto, p.referencia);
            v_.log(linea);
            platform::logWarning(QStringLiteral("Cobro"), linea);
        }
    }
    // Only the terminal can reverse a charge; the web service's stay in the list to be saved.
    if (cobros.isEmpty() || v_.conf(QStringLiteral("PagoTarjetasActivo")) == QLatin1String("1") ||
        v_.conf(QStringLiteral("EVO")) != QLatin1String("1"))
        return;
    if (!dialogs().ask(QStringLiteral("La venta no se guardó y tiene cobros con tarjeta aprobados. "
                                      "¿Deseas cancelar los cobros con tarjeta?")))
        return;
    mostrarEspera(QStringLiteral("Cancelando Pago..."));
    // Walks the copied references because removeIf changes the payment list. Each charge stands
    // alone: if the first is reversed and the second refused, only the first leaves the list.
    for (const QString& referencia : std::as_const(cobros))
        if (revertirEVO(referencia))
            v_.cobro_.pagos.removeIf(
                [&](const TPagoCobro& p) { return EsCobroConTarjeta(p) && p.referencia == referencia; });
    ocultarEspera();
    v_.mostrarPagos();
    // Decided from what is left in the list, so one charge that could not be reversed is enough to
    // keep the panel from being cancelled.
    const bool quedan = std::any_of(v_.cobro_.pagos.cbegin(), v_.cobro_.pagos.cend(), EsCobroConTarjeta);
    if (quedan) {
        dialogs().message(QStringLiteral("No se pudo cancelar el cobro con tarjeta, intenta de nuevo."));
    } else {
        v_.PuedeCancelar = true;
        // Empty texts replace the approval message and transaction number that PagoTarjetaEVO
        // handed over.
        if (v_.pantalla_.AlAprobarEVO)
            v_.pantalla_.AlAprobarEVO(QString(), QString());
        dialogs().message(QStringLiteral("Cobro con tarjeta cancelado."));
    }
    // Runs whether or not every reversal succeeded, since the removed payments no longer cover the
    // sale.
    v_.Recalcular();
}
