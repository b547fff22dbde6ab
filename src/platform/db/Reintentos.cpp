#include "platform/db/Reintentos.h"

#include "platform/core/Log.h"

#include <QThread>

namespace platform::db {

void enDocumento(Connection& cnn, const std::function<void()>& escribir, int intentos) {
    if (cnn.transactionDepth() > 0) {
        Transaction tx(cnn);
        escribir();
        tx.commit();
        return;
    }
    for (int intento = 1;; ++intento) {
        try {
            Transaction tx(cnn);
            escribir();
            tx.commit();
            return;
        } catch (const DbError& e) {
            if (!e.transient() || intento >= intentos)
                throw;
            logWarning(QStringLiteral("enDocumento"),
                       QStringLiteral("intento %1: %2").arg(intento).arg(e.message()));
            // Spread the tills that met apart, so they do not meet again at once.
            QThread::usleep(static_cast<unsigned long>(1000 * intento));
        }
    }
}

} // namespace platform::db
