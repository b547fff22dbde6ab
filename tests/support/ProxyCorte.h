#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace prueba {

// A TCP proxy on loopback between the program's PostgreSQL sessions and the test's server. Armed,
// it forwards the next COMMIT, waits for the server's answer and drops the connection instead of
// passing the answer on: the document is stored and its writer never hears so. It can then refuse
// every new session, as a server that does not come back, lose the COMMIT itself, or drop the
// connection as soon as the COMMIT is passed on, while the server is still committing.
class ProxyCorte {
public:
    ProxyCorte();
    ~ProxyCorte();
    ProxyCorte(const ProxyCorte&) = delete;
    ProxyCorte& operator=(const ProxyCorte&) = delete;

    // Sessions opened from now on (and `cnn`, opened again at once) go through the proxy, until it
    // is destroyed.
    void desviar(platform::db::Connection& cnn);
    enum class Corte {
        Respuesta,  // the next COMMIT runs and its answer is lost with its connection
        SinRegreso, // the same, and every session asked for afterwards is refused
        Commit,     // the next COMMIT is lost with its connection before the server sees it
        EnCamino,   // the next COMMIT reaches the server and its connection is dropped at once
        Desaparece, // the next COMMIT is lost with the workstation: the server's end hears nothing more
        // A cable pulled while a statement goes: from the next bytes the client sends, the proxy
        // reads and passes on nothing more either way and closes neither end. Only a statement
        // longer than the buffers between the two stays unacknowledged, as on a cut network.
        Mudo,
        // A server that froze: from the next bytes the client sends, the proxy reads them all (so
        // they are acknowledged, as a frozen server's kernel does) and answers nothing, until the
        // client leaves; then both ends are closed.
        Callado,
        // The same for every session opened from now on, from its first query after the start-up
        // (a server that froze between a session's start and its first answer).
        CalladoAlAbrir,
        // A server that froze whole: every session open now goes silent as Callado, from the next
        // bytes its client sends; those opened afterwards are as alAbrir() says.
        Congelado,
        // The same, and the server's end of each stays open after its client leaves, as a server
        // whose processes were stopped: its sessions keep what their transactions took.
        Detenido,
    };
    // What the server does with the sessions opened from now on: answers them; never answers, not
    // even their start-up; or answers their first `idasLibres` round trips (the driver's own
    // settings) and then nothing more.
    enum class Nuevas { Atendidas, Sordas, Calladas };
    void alAbrir(Nuevas nuevas, int idasLibres = 0);
    // The cut goes to the first session that meets it; given `en`, only to the session `en` has open
    // now, whatever the others (its own next session among them) send meanwhile.
    void armar(Corte corte = Corte::Respuesta, const platform::db::Connection* en = nullptr);
    // COMMITs whose answer was dropped so far.
    int cortes() const { return cortes_; }
    // Round trips the sessions asked of the server so far: each simple query, and each sync that
    // ends a run of the extended protocol's messages.
    int idas() const { return idas_; }

private:
    void aceptar();
    void atender(int cliente);
    // Whether the session whose client end has local port `puerto` takes the armed cut now; once.
    bool tomarCorte(quint16 puerto);
    // Closes the client's end and keeps the server's open until the proxy goes: the server's
    // session hears nothing more and keeps what its transaction took.
    void soltarCliente(int cliente, int servidor);
    // Reads and drops what the client sends until it leaves.
    static void callar(int cliente);

    int escucha_ = -1;
    int despertar_[2] = {-1, -1};
    quint16 puerto_ = 0;
    QByteArray hostReal_, puertoReal_;
    std::atomic<bool> armado_{false}, cerrado_{false}, parar_{false};
    std::atomic<Corte> corte_{Corte::Respuesta};
    std::atomic<int> cortes_{0}, idas_{0};
    std::atomic<int> puertoArmado_{0}; // the client port the cut is kept for; 0 for any
    std::atomic<bool> calladoAlAbrir_{false};
    std::atomic<int> congelaciones_{0}; // freezes so far: a session older than the last is silent
    std::atomic<bool> retener_{false};  // the server's ends of the frozen sessions stay open
    std::atomic<Nuevas> nuevas_{Nuevas::Atendidas};
    std::atomic<int> idasLibres_{0};
    std::thread aceptador_;
    std::mutex m_;
    std::vector<std::thread> sesiones_;
    std::vector<int> abiertos_;
    std::vector<int> mudos_; // the server's ends of workstations gone, closed with the proxy
    std::vector<std::pair<QByteArray, QByteArray>> entorno_; // variables to restore
};

} // namespace prueba

namespace prueba {

// The server slow to commit while it lives: every document's COMMIT on `cnn`'s database spends
// `ms` more after its rows are written, in a deferred trigger on the documents' keys.
class CommitLento {
public:
    CommitLento(platform::db::Connection& cnn, int ms);
    ~CommitLento();
    CommitLento(const CommitLento&) = delete;
    CommitLento& operator=(const CommitLento&) = delete;

private:
    platform::db::Target target_;
};

} // namespace prueba

namespace prueba {

// How the document tables lose a save's session: dropped before the save, or, through a proxy on
// PostgreSQL, with the answer to the save's COMMIT (then each save must end with one cut), or
// right after its COMMIT is passed on to a server that takes its time to commit.
class PerdidaDeSesion {
public:
    enum class Modo { Sesion, Respuesta, CommitLento };
    // `enCommit` on SQLite has no answer to lose: the caller skips.
    explicit PerdidaDeSesion(platform::db::Connection& cnn, bool enCommit);
    PerdidaDeSesion(platform::db::Connection& cnn, Modo modo);
    void antes();
    void despues();

private:
    platform::db::Connection& cnn_;
    std::unique_ptr<CommitLento> lento_;
    std::unique_ptr<ProxyCorte> proxy_;
    ProxyCorte::Corte corte_ = ProxyCorte::Corte::Respuesta;
    int cortes_ = 0;
};

} // namespace prueba

namespace prueba {

// The database out of reach while it lives: the server refuses new sessions and drops the ones of
// `cnn`'s database (a restart that does not end), or the file is moved away and `cnn` closed.
class BaseFuera {
public:
    explicit BaseFuera(platform::db::Connection& cnn);
    ~BaseFuera();
    BaseFuera(const BaseFuera&) = delete;
    BaseFuera& operator=(const BaseFuera&) = delete;

private:
    platform::db::Target target_;
};

} // namespace prueba

namespace prueba {

// The server's limits on the sessions opened while it lives (a lock waited for, a session left in
// a transaction, data left unacknowledged), shorter than a shop's so a test need not wait a minute; `cnn`
// opens again under them, and again as it was at the end.
class LimitesServidor {
public:
    // `sinAcuseMs`, when given, bounds data sent and not acknowledged, at both ends; `sinRespuestaMs`
    // a call of ours that has no answer; `rondaMs` a whole round of reconnection.
    LimitesServidor(platform::db::Connection& cnn, int esperaCandadoMs, int inactivaEnTransaccionMs,
                    int sinAcuseMs = 0, int sinRespuestaMs = 0, int rondaMs = 0);
    ~LimitesServidor();
    LimitesServidor(const LimitesServidor&) = delete;
    LimitesServidor& operator=(const LimitesServidor&) = delete;

private:
    platform::db::Connection& cnn_;
    std::vector<std::pair<QByteArray, QByteArray>> antes_;
};

} // namespace prueba
