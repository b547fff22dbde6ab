#pragma once

#include "shell/Redondeo.h"

#include <QString>
#include <cmath>

// Why a document cannot be stored when its whole total (in pesos, lines, freight and taxes
// together, either sign) passes MonedaMaxima once rounded to the centavo; empty when it fits.
// `documento` names it: "de la compra" gives "El total de la compra no puede pasar de
// $9,999,999,999.99, gracias!", the counter's own words for a sale.
inline QString MotivoTopeDocumento(double total, const QString& documento) {
    if (std::isfinite(total) && std::abs(RedondeaMoneda(total)) <= MonedaMaxima)
        return {};
    return QStringLiteral("El total %1 no puede pasar de %2, gracias!")
        .arg(documento, TextoMoneda(MonedaMaxima));
}
