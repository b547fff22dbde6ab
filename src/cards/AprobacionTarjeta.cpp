#include "cards/AprobacionTarjeta.h"

#include "cards/PagoTarjetas.h"
#include "cards/TramaEVO.h"
#include "shell/Redondeo.h"

namespace {

const QString kCola =
    QStringLiteral(". No se agregó el pago; revísalo con el banco antes de volver a cobrar, gracias!");

// The amount an approval names as money, or as the peer wrote it when it is none.
QString importeMostrado(const QString& texto) {
    const auto v = LeeMoneda(texto);
    return v ? TextoMoneda(*v) : QLatin1Char('"') + texto + QLatin1Char('"');
}

bool esImporte(const QString& texto, double pedido) {
    const auto v = LeeMoneda(texto);
    return v && RedondeaMoneda(*v) == RedondeaMoneda(pedido);
}

} // namespace

std::optional<QString> DiscrepanciaPagoTarjeta(const TResultadoPagoTarjeta& r, const QString& referencia,
                                               const QString& importe) {
    const auto pedido = LeeMoneda(importe);
    if (r.Referencia.trimmed() == referencia && pedido && esImporte(r.TextoImporte, *pedido))
        return std::nullopt;
    return QStringLiteral(
               "El servidor de pagos aprobó un cobro que no es el solicitado: referencia %1 por %2, y "
               "se pidió la referencia %3 por %4")
               .arg(r.Referencia, importeMostrado(r.TextoImporte), referencia, importeMostrado(importe)) +
           kCola;
}

std::optional<QString> DiscrepanciaEVO(const TResultadoEVO& r, double cantidad) {
    const QString id = r.Campo(QStringLiteral("trn_id"));
    const QString monto = r.Campo(QStringLiteral("trn_amount"));
    if (id.isEmpty())
        return QStringLiteral("La terminal aprobó el cobro sin número de transacción") + kCola;
    if (esImporte(monto, cantidad))
        return std::nullopt;
    return QStringLiteral(
               "La terminal aprobó un cobro que no es el solicitado: la transacción %1 por %2, y se "
               "pidió %3")
               .arg(id, importeMostrado(monto), TextoMoneda(cantidad)) +
           kCola;
}
