#include "updater/Pasos.h"

#include <QStringList>

namespace actualizador {

int CompararVersiones(const QString& a, const QString& b) {
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa[i].trimmed().toInt() : 0;
        const int y = i < pb.size() ? pb[i].trimmed().toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void LlamarActualizaciones(ContextoActualizacion& ctx) {
    if (ctx.avanzar)
        ctx.avanzar();
}

void MostrarDescripcionesDe(const QString&, const DescAdd&) {}

} // namespace actualizador
