/*
 * Passes a top-up to the object EnlaceRecargas points at; while that is null, it logs the movement
 * number and returns normally.
 */
#include "sales/RecargaVenta.h"

#include "platform/core/Log.h"

#include <QString>

TEnlaceRecargas* EnlaceRecargas = nullptr;

void AplicaRecargasServicios(TContexto& ctx, int Movimiento) {
    if (EnlaceRecargas) {
        EnlaceRecargas->AplicaRecargasServicios(ctx, Movimiento);
        return;
    }
    platform::logWarning(QStringLiteral("AplicaRecargasServicios"),
                         QStringLiteral("movimiento %1 no enviado: recargas no disponibles").arg(Movimiento));
}
