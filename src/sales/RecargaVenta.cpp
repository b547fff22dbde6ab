#include "sales/RecargaVenta.h"

#include "platform/core/Log.h"

#include <QString>

// The providers' clients are not part of the counter yet: nothing is sent and no answer is
// recorded, so a sale holding a top-up stops as a refused one and writes nothing.
void AplicaRecargasServicios(TContexto&, int Movimiento) {
    platform::logWarning(QStringLiteral("AplicaRecargasServicios"),
                         QStringLiteral("movimiento %1 no enviado: recargas no disponibles").arg(Movimiento));
}
