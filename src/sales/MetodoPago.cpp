/*
 * Translates payment media to captions and back through one table, so both directions use the same
 * texts.
 */
#include "sales/MetodoPago.h"

namespace {
struct Medio {
    TMetodoPago medio;
    const char* caption;
};
// The captions are UTF-8 bytes, so both lookups decode them with fromUtf8; the comparison is
// exact, and "efectivo" would not find "Efectivo".
const Medio kMedios[] = {
    {TMetodoPago::QVEfectivo, "Efectivo"},
    {TMetodoPago::QVTarjetaDebito, "Tarjeta Débito"},
    {TMetodoPago::QVTarjetaCredito, "Tarjeta Crédito"},
    {TMetodoPago::QVCheque, "Cheque"},
    {TMetodoPago::QVTransferencia, "Transferencia"},
    {TMetodoPago::QVNoIdentificado, "Por Definir"},
    {TMetodoPago::QVNoAplica, "No Aplica"},
    {TMetodoPago::QVDolares, "Dólares"},
    {TMetodoPago::QVMonedero, "Monedero"},
};
} // namespace

QString CaptionPago(TMetodoPago medio) {
    for (const Medio& m : kMedios)
        if (m.medio == medio)
            return QString::fromUtf8(m.caption);
    // `QVNil` has no row above and ends here.
    return {};
}

std::optional<TMetodoPago> MetodoDeCaption(const QString& caption) {
    for (const Medio& m : kMedios)
        if (caption == QString::fromUtf8(m.caption))
            return m.medio;
    return std::nullopt;
}
