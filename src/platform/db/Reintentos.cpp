#include "platform/db/Reintentos.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"

#include <QThread>
#include <QUuid>

namespace platform::db {

namespace {

// A lost answer is looked for within seconds; keys older than this only take room.
constexpr int kDiasClaves = 3;
// Documents a session writes between two prunings of the old keys.
constexpr int kDocumentosPorPoda = 500;

const QString kPoda = QStringLiteral("platform.db.podaClaves");

void registrarClave(Connection& cnn, const QString& clave) {
    execCount(
        cnn, QStringLiteral("INSERT INTO Tbl_App_DocumentosGuardados (Clave, Fecha) VALUES (:clave, :fecha)"),
        {{QStringLiteral("clave"), clave}, {QStringLiteral("fecha"), Clock::now()}});
}

// Outside the document: a pruning that fails or waits on another till never undoes a stored one.
void podarClaves(Connection& cnn) {
    const int cuenta = cnn.memo().value(kPoda).toInt();
    cnn.memo().insert(kPoda, (cuenta + 1) % kDocumentosPorPoda);
    if (cuenta != 0)
        return;
    try {
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_DocumentosGuardados WHERE Fecha < :limite"),
                  {{QStringLiteral("limite"), Clock::now().addDays(-kDiasClaves)}});
    } catch (const DbError& e) {
        logWarning(QStringLiteral("enDocumento"), e.message());
    }
}

bool claveGuardada(Connection& cnn, const QString& clave) {
    return first(cnn, QStringLiteral("SELECT Clave FROM Tbl_App_DocumentosGuardados WHERE Clave = :clave"),
                 {{QStringLiteral("clave"), clave}})
        .has_value();
}

// Nothing of the document was stored, and the session would not open again.
DbError sinConexion(Engine engine) {
    return DbError(
        engine == Engine::PostgreSQL
            ? QStringLiteral("Se perdió la conexión con el servidor de la base de datos y no se "
                             "guardó nada. Revisa la red y el servidor, y vuelve a intentarlo.")
            : QStringLiteral("Se perdió la conexión con la base de datos y no se guardó nada. Revisa "
                             "que su archivo y su carpeta estén disponibles, y vuelve a intentarlo."),
        Falla::Perdida);
}

bool reabrir(Connection& cnn, const PoliticaReintento& politica) {
    if (politica.reconectar)
        return politica.reconectar();
    try {
        cnn.reopen();
        return true;
    } catch (const DbError& r) {
        logWarning(QStringLiteral("enDocumento"), r.message());
        return false;
    }
}

} // namespace

void enDocumento(Connection& cnn, const std::function<void()>& escribir, int intentos) {
    PoliticaReintento politica;
    politica.intentos = intentos;
    enDocumento(cnn, escribir, politica);
}

void enDocumento(Connection& cnn, const std::function<void()>& escribir, const PoliticaReintento& politica) {
    if (cnn.transactionDepth() > 0) {
        Transaction tx(cnn);
        escribir();
        tx.commit();
        return;
    }
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    int reconexiones = 0;
    for (int intento = 1;; ++intento) {
        bool enCommit = false;
        try {
            Transaction tx(cnn);
            escribir();
            registrarClave(cnn, clave);
            enCommit = true;
            tx.commit();
            if (politica.trasCommit)
                politica.trasCommit();
            podarClaves(cnn);
            return;
        } catch (const DbError& e) {
            bool perdida = e.connectionLost();
            // The driver labels some failures on a dead session as errors of the statement: a
            // statement that is no read tells, since a read would reopen the session quietly.
            if (!perdida && !e.transient()) {
                try {
                    exec(cnn, QStringLiteral("VALUES (1)"));
                } catch (const DbError&) {
                    perdida = true;
                }
            }
            if (perdida) {
                logWarning(QStringLiteral("enDocumento"),
                           QStringLiteral("intento %1, reconexión: %2").arg(intento).arg(e.message()));
                const bool otraVez = reconexiones < politica.reconexiones && intento < politica.intentos;
                ++reconexiones;
                // A commit whose answer was lost may have been stored: it is looked for before anything
                // is said, and never written again blindly.
                if (enCommit) {
                    if (!reabrir(cnn, politica))
                        throw DbError(textoDeFalla(Falla::Incierta), Falla::Incierta);
                    try {
                        if (claveGuardada(cnn, clave))
                            return;
                    } catch (const DbError& r) {
                        logWarning(QStringLiteral("enDocumento"), r.message());
                        throw DbError(textoDeFalla(Falla::Incierta), Falla::Incierta);
                    }
                    if (!otraVez)
                        throw sinConexion(cnn.engine());
                } else if (!otraVez || !reabrir(cnn, politica)) {
                    throw sinConexion(cnn.engine());
                }
                continue;
            }
            if (!e.transient() || intento >= politica.intentos)
                throw;
            logWarning(QStringLiteral("enDocumento"),
                       QStringLiteral("intento %1: %2").arg(intento).arg(e.message()));
            // Spread the tills that met apart, so they do not meet again at once.
            if (politica.pausar)
                politica.pausar(intento);
            else
                QThread::usleep(static_cast<unsigned long>(1000 * intento));
        }
    }
}

} // namespace platform::db
