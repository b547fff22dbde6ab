/*
 * Runs the shared scale exchange and replaces only its misconfiguration message, choosing between
 * the no-weight text and the purchase wording.
 */
#include "purchasing/BasculaCompras.h"

#include "shell/ConfCampos.h"

TPesada PesadaCompra(const TConfCampos& conf, const std::function<void()>& bombear) {
    TPesada r = ProtocoloBascula(conf, bombear);
    if (r.Mensaje == kBasculaMalConfigurada)
        r.Mensaje = r.NoNumerico && conf.ConfBasModelo.trimmed() == ModeloBascula::Magellan
                        ? kBasculaSinPeso
                        : kBasculaCompraMalConfigurada;
    return r;
}
