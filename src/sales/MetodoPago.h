#pragma once

#include <QString>
#include <optional>

// The payment media of a sale, in the order the charge box offers them. `QVNil` adds no payment.
enum class TMetodoPago {
    QVEfectivo,
    QVTarjetaDebito,
    QVTarjetaCredito,
    QVCheque,
    QVTransferencia,
    QVNoIdentificado,
    QVNoAplica,
    QVDolares,
    QVMonedero,
    QVNil,
};

// The caption a medium carries in the payment list; the sale save and the layaway classify
// payments by these texts, so they are stored data, not just labels. Empty for `QVNil`.
QString CaptionPago(TMetodoPago medio);
// The medium of a payment-list caption; nothing for a text that is not one of them.
std::optional<TMetodoPago> MetodoDeCaption(const QString& caption);
