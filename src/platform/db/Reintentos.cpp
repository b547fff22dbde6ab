#include "platform/db/Reintentos.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/ServerWait.h"
#include "platform/db/Sql.h"

#include <QThread>
#include <QUuid>
#include <memory>
#include <optional>

namespace platform::db {

namespace {

// A lost answer is looked for within seconds; keys older than this only take room.
constexpr int kDiasClaves = 3;
// Documents a session writes between two prunings of the old keys.
constexpr int kDocumentosPorPoda = 500;

const QString kPoda = QStringLiteral("platform.db.podaClaves");

// A try claims its document's key first, in the round trip that opens its transaction. A key
// already stored means an earlier try was: its COMMIT's answer was lost on the way back. A key
// another session is still committing makes the claim wait until that transaction ends, so a
// slow COMMIT is never taken for a lost one.
const QString kReclamo = QStringLiteral("INSERT INTO Tbl_App_DocumentosGuardados (Clave, Fecha) VALUES "
                                        "(:clave, :fecha) ON CONFLICT (Clave) DO NOTHING");

// How long a try after a lost answer waits for the earlier try's transaction to end. A COMMIT takes
// far less; a session the server still holds though its workstation is gone (the network cut
// between them) would keep the claim waiting for hours.
const QString kEsperaMaxima = QStringLiteral("20s");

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
    // The caller's own reconnection tells the user its way; it learns the round is over itself.
    if (politica.reconectar)
        return politica.reconectar();
    if (ServerRound::over())
        return false;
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
    // The answer to a COMMIT was lost, and the next try has not learnt yet what became of it.
    bool incierta = false;
    // No try is left after that: the next one only learns it.
    bool soloMirar = false;
    // From the first session lost, the reconnections and tries that follow have one bound together.
    std::optional<ServerRound> ronda;
    const auto empezarRonda = [&] {
        if (!ronda && cnn.engine() == Engine::PostgreSQL)
            ronda.emplace(serverSessionLimits().roundWaitMs);
    };
    for (int intento = 1;; ++intento) {
        bool enCommit = false;
        try {
            const Params claveYFecha{{QStringLiteral("clave"), clave},
                                     {QStringLiteral("fecha"), Clock::now()}};
            int reclamada = 0;
            std::unique_ptr<Transaction> tx;
            if (!incierta) {
                tx = std::make_unique<Transaction>(cnn, kReclamo, claveYFecha, reclamada);
            } else {
                tx = std::make_unique<Transaction>(cnn);
                const QString limite = cnn.dialect().lockWaitLimit();
                if (!limite.isEmpty())
                    exec(cnn, limite, {{QStringLiteral("limite"), kEsperaMaxima}});
                reclamada = execCount(cnn, kReclamo, claveYFecha);
                if (!limite.isEmpty())
                    exec(cnn, limite,
                         {{QStringLiteral("limite"),
                           QStringLiteral("%1ms").arg(serverSessionLimits().lockWaitMs)}});
            }
            incierta = false;
            if (reclamada == 0) {
                // Stored by the try whose answer was lost.
                tx->rollback();
                return;
            }
            if (!soloMirar) {
                escribir();
                enCommit = true;
                tx->commit();
                if (politica.trasCommit)
                    politica.trasCommit();
                podarClaves(cnn);
                return;
            }
            tx->rollback();
        } catch (const DbError& e) {
            // What became of the lost answer is not learnt yet: only a session lost again may be
            // opened again to learn it; otherwise the document may be stored.
            if (incierta) {
                logWarning(QStringLiteral("enDocumento"),
                           QStringLiteral("intento %1, sin saber si quedó guardado: %2")
                               .arg(intento)
                               .arg(e.message()));
                if (e.connectionLost())
                    empezarRonda();
                const bool otraVez =
                    e.connectionLost() && reconexiones < politica.reconexiones && intento < politica.intentos;
                ++reconexiones;
                if (!otraVez || !reabrir(cnn, politica))
                    throw DbError(textoDeFalla(Falla::Incierta), Falla::Incierta);
                continue;
            }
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
                empezarRonda();
                logWarning(QStringLiteral("enDocumento"),
                           QStringLiteral("intento %1, reconexión: %2").arg(intento).arg(e.message()));
                const bool otraVez = reconexiones < politica.reconexiones && intento < politica.intentos;
                ++reconexiones;
                // A commit whose answer was lost may be stored, or still being stored: the next try
                // learns which before anything is said, and never writes it again blindly.
                if (enCommit) {
                    if (!reabrir(cnn, politica))
                        throw DbError(textoDeFalla(Falla::Incierta), Falla::Incierta);
                    incierta = true;
                    soloMirar = !otraVez;
                } else if (!otraVez || !reabrir(cnn, politica)) {
                    throw sinConexion(cnn.engine());
                }
                continue;
            }
            if (!e.transient())
                throw;
            // A lock held past every try (a lock-wait limit reached, a deadlock) in the shop's words;
            // after a session of this document was lost, most likely by that session itself, which a
            // frozen server still holds: it is told as the lost connection it is.
            if (intento >= politica.intentos || ServerRound::over()) {
                if (ronda)
                    throw sinConexion(cnn.engine());
                throw DbError(textoDeFalla(Falla::Bloqueo), Falla::Bloqueo);
            }
            logWarning(QStringLiteral("enDocumento"),
                       QStringLiteral("intento %1: %2").arg(intento).arg(e.message()));
            // Spread the tills that met apart, so they do not meet again at once.
            if (politica.pausar)
                politica.pausar(intento);
            else
                QThread::usleep(static_cast<unsigned long>(1000 * intento));
            continue;
        }
        // The lost answer was of a try that was not stored, and no try is left.
        throw sinConexion(cnn.engine());
    }
}

} // namespace platform::db
