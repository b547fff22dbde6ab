#include "shell/Respaldo.h"

#include "platform/db/Storage.h"

using namespace platform::db;

QString SelloRespaldo(const QDateTime& momento) {
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

Target DestinoRespaldo(const Target& origen, const QDateTime& momento) {
    return renamedTarget(origen, QStringLiteral("_respaldo_") + SelloRespaldo(momento),
                         QStringLiteral("_Respaldo") + SelloRespaldo(momento));
}

Target DestinoRespaldoLibre(const Target& origen, const QDateTime& momento) {
    return firstFreeTarget(DestinoRespaldo(origen, momento));
}

void RespaldarBase(const Target& origen, const Target& destino) {
    copyDatabase(origen, destino);
}
