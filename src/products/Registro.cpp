/*
 * Stores or deletes one catalogue row and turns the count of affected rows into the outcome.
 */
#include "products/Registro.h"

#include "platform/db/Reintentos.h"
#include "shell/Consecutivos.h"

using namespace platform::db;

namespace registro {

void Actualizar(Connection& cnn, const QString& sql, const Params& params) {
    if (execCount(cnn, sql, params) == 0)
        throw DbError(QStringLiteral("No se encontró el registro para guardarlo; es posible que otro usuario "
                                     "lo haya borrado."));
}

bool BorrarSiLibre(Connection& cnn, const QString& tabla, const QString& tablaWeb, qint64 Id,
                   const std::function<bool()>& enUso) {
    return enDocumentoCon(cnn, [&] {
        // Asked inside the transaction, together with the delete, and before anything is written.
        if (enUso())
            return false;
        if (execCount(cnn, QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE Id = :id"),
                      {{QStringLiteral("id"), Id}}) > 0)
            RegistrarAccionWeb(cnn, tablaWeb, QStringLiteral("B"), Id);
        // Also true when the row was already gone: the count is then 0 and no deletion is queued.
        return true;
    });
}

} // namespace registro
