/*
 * Breaks PostgreSQL connections at chosen moments, so a test can see what a client does when the
 * fate of its COMMIT is unknown or the server goes silent. One thread accepts clients and gives
 * each a session thread, which relays bytes both ways, splits the client's stream into protocol
 * messages and applies the cut that was armed. The test steers those threads through atomics, and
 * a mutex guards the lists of descriptors while they run. The scoped classes after the proxy slow
 * down commits, put the database out of reach or shorten its limits, and undo that in their
 * destructors.
 */
#include "support/ProxyCorte.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSqlDriver>
#include <QtGlobal>
#include <cstring>
#include <libpq-fe.h>
#include <stdexcept>

namespace prueba {

namespace {

// Big-endian, as the protocol sends its integers: 00 00 00 08 gives 8. The caller makes sure that
// four bytes are there from `at` on.
quint32 entero(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<quint8>(b.at(at + i));
    return v;
}

bool enviar(int fd, const char* datos, size_t n) {
    while (n > 0) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL makes a departed
        // peer an error here instead of a SIGPIPE that would end the whole test program.
        const ssize_t k = ::send(fd, datos, n, MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        datos += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Whether a frontend message is the simple query COMMIT, as the driver sends it.
bool esCommit(const QByteArray& mensaje) {
    if (mensaje.at(0) != 'Q')
        return false;
    // The text follows the type byte and four length bytes and ends in a zero byte. It is compared
    // whole: " commit " matches, "COMMIT;" does not.
    QByteArray texto = mensaje.mid(5);
    if (const qsizetype fin = texto.indexOf('\0'); fin >= 0)
        texto.truncate(fin);
    texto = texto.trimmed().toUpper();
    return texto == "COMMIT" || texto == "END";
}

} // namespace

ProxyCorte::ProxyCorte() {
    // Read before desviar() points these variables at the proxy, which would otherwise connect to
    // itself.
    hostReal_ = qgetenv("PGHOST");
    puertoReal_ = qgetenv("PGPORT");
    if (puertoReal_.isEmpty())
        puertoReal_ = "5432";
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and getsockname() tells which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(escucha_, 64) != 0 ||
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo) != 0 || ::pipe(despertar_) != 0)
        throw std::runtime_error("proxy: no se pudo escuchar en loopback");
    puerto_ = ntohs(a.sin_port);
    aceptador_ = std::thread([this] { aceptar(); });
}

ProxyCorte::~ProxyCorte() {
    // Set before the byte that wakes the acceptor, so it finds the flag up and leaves. Once it is
    // joined, no new session can appear.
    parar_ = true;
    (void)!::write(despertar_[1], "x", 1);
    aceptador_.join();
    {
        // A shutdown wakes the session threads blocked in poll() or recv(); closing is left to
        // them.
        const std::lock_guard l(m_);
        for (int fd : abiertos_)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : sesiones_)
        t.join();
    for (int fd : mudos_)
        ::close(fd);
    ::close(escucha_);
    ::close(despertar_[0]);
    ::close(despertar_[1]);
    // A null value marks a variable that was not set, which is removed again rather than left
    // empty.
    for (const auto& [nombre, valor] : entorno_) {
        if (valor.isNull())
            qunsetenv(nombre.constData());
        else
            qputenv(nombre.constData(), valor);
    }
}

void ProxyCorte::desviar(platform::db::Connection& cnn) {
    // With SSL and GSS encryption off, the messages travel in the clear and the proxy can tell a
    // COMMIT from the rest.
    const std::pair<const char*, QByteArray> poner[] = {{"PGHOST", "127.0.0.1"},
                                                        {"PGPORT", QByteArray::number(puerto_)},
                                                        {"PGSSLMODE", "disable"},
                                                        {"PGGSSENCMODE", "disable"}};
    for (const auto& [nombre, valor] : poner) {
        // The first call saves all four variables; later calls find the list full, so the proxy's
        // own values never replace the ones to restore.
        if (entorno_.size() < std::size(poner))
            entorno_.emplace_back(nombre, qEnvironmentVariableIsSet(nombre) ? qgetenv(nombre) : QByteArray());
        qputenv(nombre, valor);
    }
    // libpq looks at these variables when it connects, so a session already open needs reopening
    // to take the new route.
    cnn.reopen();
}

namespace {
// The local port of the socket of the session `cnn` has open; 0 when it has none.
quint16 puertoDe(const platform::db::Connection& cnn) {
    const QSqlDatabase db = cnn.database();
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands over its connection inside a QVariant. The type name is checked before the
    // cast, in both spellings, since PGconn is a typedef of the struct pg_conn.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return 0;
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());
    sockaddr_in a{};
    socklen_t largo = sizeof a;
    if (!conn || PQsocket(conn) < 0 ||
        ::getsockname(PQsocket(conn), reinterpret_cast<sockaddr*>(&a), &largo) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// The port at the other end of `fd`, or 0 on failure. For an accepted client it is the same number
// puertoDe() reads on the program's side, and that is how a cut finds its session.
quint16 puertoRemoto(int fd) {
    sockaddr_in a{};
    socklen_t largo = sizeof a;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &largo) == 0 ? ntohs(a.sin_port) : 0;
}
} // namespace

void ProxyCorte::alAbrir(Nuevas nuevas, int idasLibres) {
    // Stored before the mode, while atender() reads them the other way round: a session that sees
    // Calladas also sees the allowance meant for it.
    idasLibres_ = idasLibres;
    nuevas_ = nuevas;
}

void ProxyCorte::armar(Corte corte, const platform::db::Connection* en) {
    // This kind and the two freezes leave armado_ alone: they are not used up by one session.
    // Nothing lowers calladoAlAbrir_ again, so it holds for every later session.
    if (corte == Corte::CalladoAlAbrir) {
        calladoAlAbrir_ = true;
        return;
    }
    if (corte == Corte::Congelado || corte == Corte::Detenido) {
        // Set before the counter goes up, because a session looks at it only after noticing the
        // new count. A session born at count 0 falls silent at 1; one opened afterwards records 1
        // and carries on.
        retener_ = corte == Corte::Detenido;
        ++congelaciones_;
        return;
    }
    const quint16 puerto = en ? puertoDe(*en) : 0;
    // Going on with 0 would offer the cut to any session.
    if (en && puerto == 0)
        throw std::runtime_error("proxy: la conexión no tiene sesión abierta");
    // Disarmed while the kind and the port change and armed last, so a half-written cut is not on
    // offer.
    armado_ = false;
    corte_ = corte;
    puertoArmado_ = puerto;
    armado_ = true;
}

bool ProxyCorte::tomarCorte(quint16 puerto) {
    const int para = puertoArmado_;
    // A session the cut is not meant for leaves before the exchange, so the cut stays armed. Among
    // those that may take it, the exchange lets just one win.
    if (para != 0 && para != puerto)
        return false;
    bool esperado = true;
    return armado_.compare_exchange_strong(esperado, false);
}

void ProxyCorte::soltarCliente(int cliente, int servidor) {
    // Takes m_ itself, so the caller must not hold it. The server's end moves to mudos_, which the
    // destructor closes only after joining every session.
    const std::lock_guard l(m_);
    std::erase(abiertos_, cliente);
    std::erase(abiertos_, servidor);
    ::close(cliente);
    mudos_.push_back(servidor);
}

void ProxyCorte::callar(int cliente) {
    char buf[65536];
    for (;;) {
        pollfd p{cliente, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0 || ::recv(cliente, buf, sizeof buf, 0) <= 0)
            return;
    }
}

void ProxyCorte::aceptar() {
    for (;;) {
        // Waits without a limit; the pipe is there so the destructor can interrupt it.
        pollfd p[2] = {{escucha_, POLLIN, 0}, {despertar_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 || parar_)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int cliente = ::accept(escucha_, nullptr, nullptr);
        if (cliente < 0)
            continue;
        // After SinRegreso a client is accepted and closed at once, so it gets a quick failure
        // instead of a wait.
        if (cerrado_) {
            ::close(cliente);
            continue;
        }
        // Listed before its thread starts, so the destructor can wake it and the thread finds it
        // there to erase.
        const std::lock_guard l(m_);
        abiertos_.push_back(cliente);
        sesiones_.emplace_back([this, cliente] { atender(cliente); });
    }
}

void ProxyCorte::atender(int cliente) {
    // Taken once at birth: a later alAbrir() does not change this session, and a later freeze
    // shows as congelaciones_ above this number.
    const int nacida = congelaciones_;
    const Nuevas nuevas = nuevas_;
    const int idasLibres = idasLibres_;
    // No connection to the server is made: the client's TCP connection succeeds, and its start-up
    // is read and dropped.
    if (nuevas == Nuevas::Sordas) {
        ++cortes_;
        callar(cliente);
        const std::lock_guard l(m_);
        std::erase(abiertos_, cliente);
        ::close(cliente);
        return;
    }
    int idasSesion = 0; // round trips of this session passed on
    const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // inet_pton() resolves no names, so PGHOST has to be a dotted IPv4 address, or empty for
    // loopback.
    a.sin_port = htons(static_cast<quint16>(puertoReal_.toUInt()));
    ::inet_pton(AF_INET, hostReal_.isEmpty() ? "127.0.0.1" : hostReal_.constData(), &a.sin_addr);
    if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(cliente);
        if (servidor >= 0)
            ::close(servidor);
        return;
    }
    {
        const std::lock_guard l(m_);
        abiertos_.push_back(servidor);
    }
    QByteArray pendiente; // what the client sent that is not a whole message yet
    bool inicio = true;   // the start-up messages carry no type byte
    const quint16 puerto = puertoRemoto(cliente);
    bool calladoAlAbrir = calladoAlAbrir_;
    // Silent from now on; the thread stays until the client leaves, and closes both ends then.
    const auto callarHastaElFin = [&] {
        ++cortes_;
        callar(cliente);
    };
    char buf[65536];
    for (bool seguir = true; seguir;) {
        pollfd p[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0)
            break;
        // A hang-up or an error counts as readable too, so that recv() reports it and the loop
        // ends. The server's answers pass unparsed; only the client's side is split into messages.
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(servidor, buf, sizeof buf, 0);
            if (n <= 0 || !enviar(cliente, buf, static_cast<size_t>(n)))
                break;
        }
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::recv(cliente, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        // Checked before the bytes are appended, so what woke the loop never reaches the server. A
        // session still in its start-up is let through until that is over.
        if (!inicio && congelaciones_ > nacida) {
            callarHastaElFin();
            if (!retener_)
                break;
            soltarCliente(cliente, servidor);
            return;
        }
        // These two act on whatever bytes come next; the other armed kinds wait for a whole COMMIT
        // message further down.
        const bool aparte = corte_ == Corte::Mudo || corte_ == Corte::Callado;
        if (!inicio && armado_ && aparte && tomarCorte(puerto)) {
            if (corte_ == Corte::Callado) {
                callarHastaElFin();
                break;
            }
            // What the client sends from now on fills the buffers and then waits there, as
            // behind a pulled cable; both ends stay open until the proxy goes.
            ++cortes_;
            const std::lock_guard l(m_);
            std::erase(abiertos_, cliente);
            std::erase(abiertos_, servidor);
            mudos_.push_back(cliente);
            mudos_.push_back(servidor);
            return;
        }
        pendiente.append(buf, n);
        // Whole messages are passed on one by one, so a COMMIT is seen before anything after it.
        for (;;) {
            const qsizetype cabeza = inicio ? 0 : 1;
            if (pendiente.size() < cabeza + 4)
                break;
            // The length counts itself but not the type byte. A COMMIT query is 'Q', a length of
            // 11 (4 plus "COMMIT" and its zero) and so 12 bytes in all. With fewer at hand, the
            // rest is awaited in the next read.
            const qsizetype largo = cabeza + entero(pendiente, cabeza);
            if (pendiente.size() < largo)
                break;
            const QByteArray mensaje = pendiente.left(largo);
            pendiente.remove(0, largo);
            if (inicio) {
                // SSL and GSS requests come before the start-up message proper.
                const quint32 codigo = entero(mensaje, 4);
                // After either request another message without a type byte follows, so the
                // start-up goes on; any other code ends it.
                inicio = codigo == 80877103u || codigo == 80877104u;
            }
            // `inicio` is already false for the start-up message itself, so with an allowance of 0
            // not even that reaches the server. With 2, silence begins at the first message after
            // the second round trip.
            if (!inicio && nuevas == Nuevas::Calladas && idasSesion >= idasLibres) {
                callarHastaElFin();
                seguir = false;
                break;
            }
            // The start-up message gets here as well, but its first byte is the high byte of a
            // small length, zero, and matches no type.
            if (!inicio && (mensaje.at(0) == 'Q' || mensaje.at(0) == 'S')) {
                ++idas_;
                ++idasSesion;
            }
            if (!inicio && calladoAlAbrir && mensaje.at(0) == 'Q') {
                calladoAlAbrir = false;
                callarHastaElFin();
                seguir = false;
                break;
            }
            // tomarCorte() stands last because it uses the cut up: it must run only once
            // everything else holds.
            const bool cortar = !inicio && armado_ && esCommit(mensaje) && !aparte && tomarCorte(puerto);
            if (cortar && corte_ == Corte::EnCamino) {
                // The COMMIT goes on ahead of the end of the connection; the writer hears only the end.
                (void)enviar(servidor, mensaje.constData(), static_cast<size_t>(mensaje.size()));
                ::shutdown(servidor, SHUT_WR);
                ::shutdown(cliente, SHUT_RDWR);
                ++cortes_;
                seguir = false;
                break;
            }
            if (cortar && corte_ == Corte::Desaparece) {
                // No end of the connection reaches the server: its session waits for a peer that
                // will never speak again, holding what its transaction took.
                ::shutdown(cliente, SHUT_RDWR);
                ++cortes_;
                soltarCliente(cliente, servidor);
                return;
            }
            // The message is dropped and both ends are closed below; the server sees its client
            // gone with the transaction open and rolls it back.
            if (cortar && corte_ == Corte::Commit) {
                ++cortes_;
                seguir = false;
                break;
            }
            if (!enviar(servidor, mensaje.constData(), static_cast<size_t>(mensaje.size()))) {
                seguir = false;
                break;
            }
            if (cortar) {
                // The server answers once the COMMIT is done; the answer goes nowhere.
                (void)::recv(servidor, buf, sizeof buf, 0);
                // Raised before the connection closes, so a client that retries at once is already
                // refused.
                if (corte_ == Corte::SinRegreso)
                    cerrado_ = true;
                ++cortes_;
                seguir = false;
                break;
            }
        }
    }
    // Reached by every break above. Erasing and closing under one lock keeps the destructor from
    // finding these two numbers listed after they are closed.
    const std::lock_guard l(m_);
    std::erase(abiertos_, cliente);
    std::erase(abiertos_, servidor);
    ::close(cliente);
    ::close(servidor);
}

} // namespace prueba

#include "support/Instalacion.h"

#include <gtest/gtest.h>

namespace prueba {

PerdidaDeSesion::PerdidaDeSesion(platform::db::Connection& cnn, bool enCommit)
    : PerdidaDeSesion(cnn, enCommit ? Modo::Respuesta : Modo::Sesion) {}

PerdidaDeSesion::PerdidaDeSesion(platform::db::Connection& cnn, Modo modo) : cnn_(cnn) {
    if (modo == Modo::Sesion)
        return;
    if (modo == Modo::CommitLento) {
        // Set up before the diversion, so its own statements do not go through the proxy. Half a
        // second leaves the server still committing when EnCamino drops the connection.
        lento_ = std::make_unique<CommitLento>(cnn, 500);
        corte_ = ProxyCorte::Corte::EnCamino;
    }
    // Declared after lento_, so it is destroyed first: the variables are back before
    // ~CommitLento() opens its own connection.
    proxy_ = std::make_unique<ProxyCorte>();
    proxy_->desviar(cnn);
}

void PerdidaDeSesion::antes() {
    // A cut serves once, so each save arms it again.
    if (proxy_)
        proxy_->armar(corte_);
    else
        perderSesion(cnn_);
}

void PerdidaDeSesion::despues() {
    if (proxy_) {
        // One cut per save: after the third, both sides must be 3.
        EXPECT_EQ(proxy_->cortes(), ++cortes_) << "the save committed nothing through the proxy";
    }
}

} // namespace prueba

#include "platform/db/Sql.h"

#include <QFile>

namespace prueba {

using namespace platform::db;

// The delay sits in a table, in seconds (500 ms is stored as 0.5), which the trigger function
// reads each time it fires. The target is kept because the destructor opens a connection of its
// own: the session of `cnn` may be lost by then.
CommitLento::CommitLento(Connection& cnn, int ms) : target_(cnn.target()) {
    exec(cnn, QStringLiteral("CREATE TABLE quvo_commit_lento (Segundos DOUBLE PRECISION)"));
    exec(cnn, QStringLiteral("INSERT INTO quvo_commit_lento (Segundos) VALUES (:s)"),
         {{QStringLiteral("s"), ms / 1000.0}});
    exec(cnn,
         QStringLiteral("CREATE FUNCTION quvo_commit_lento() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "PERFORM pg_sleep((SELECT Segundos FROM quvo_commit_lento)); RETURN NULL; END $$"));
    // Deferral moves the trigger from the INSERT to the COMMIT. It fires for each row, so two
    // documents in one transaction wait twice.
    exec(cnn, QStringLiteral("CREATE CONSTRAINT TRIGGER quvo_commit_lento AFTER INSERT ON "
                             "Tbl_App_DocumentosGuardados DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE "
                             "FUNCTION quvo_commit_lento()"));
}

CommitLento::~CommitLento() {
    Connection admin(QStringLiteral("lento"));
    admin.open(target_);
    // The trigger goes first: PostgreSQL refuses to drop a function that a trigger still depends
    // on.
    exec(admin, QStringLiteral("DROP TRIGGER quvo_commit_lento ON Tbl_App_DocumentosGuardados"));
    exec(admin, QStringLiteral("DROP FUNCTION quvo_commit_lento()"));
    exec(admin, QStringLiteral("DROP TABLE quvo_commit_lento"));
}

BaseFuera::BaseFuera(Connection& cnn) : target_(cnn.target()) {
    if (target_.engine == Engine::SQLite) {
        // Closed before the rename, since an open handle could go on using the file under its new
        // name.
        cnn.close();
        EXPECT_TRUE(QFile::rename(target_.location, target_.location + QStringLiteral(".fuera")));
        return;
    }
    Connection admin(QStringLiteral("admin"));
    admin.open(Target::postgres(QStringLiteral("postgres")));
    // New sessions are barred before the old ones are ended, so none can slip back in between. The
    // call below waits up to 30 seconds for each session to be gone.
    exec(admin, "ALTER DATABASE " + target_.location + " ALLOW_CONNECTIONS false");
    exec(admin,
         QStringLiteral("SELECT pg_terminate_backend(pid, 30000) FROM pg_stat_activity WHERE datname = :d"),
         {{QStringLiteral("d"), target_.location}});
}

BaseFuera::~BaseFuera() {
    if (target_.engine == Engine::SQLite) {
        QFile::rename(target_.location + QStringLiteral(".fuera"), target_.location);
        return;
    }
    // The database itself takes no sessions yet, so it has to be reopened from another one.
    Connection admin(QStringLiteral("admin"));
    admin.open(Target::postgres(QStringLiteral("postgres")));
    exec(admin, "ALTER DATABASE " + target_.location + " ALLOW_CONNECTIONS true");
}

} // namespace prueba

namespace prueba {

namespace {
// Matched by position with `valores` in the constructor: a new limit goes at the same place in
// both.
constexpr const char* kVariablesLimites[] = {"QUVO_DB_LOCK_TIMEOUT_MS", "QUVO_DB_IDLE_IN_TRANSACTION_MS",
                                             "QUVO_DB_TCP_USER_TIMEOUT_MS", "QUVO_DB_ANSWER_TIMEOUT_MS",
                                             "QUVO_DB_ROUND_TIMEOUT_MS"};
} // namespace

LimitesServidor::LimitesServidor(platform::db::Connection& cnn, int esperaCandadoMs,
                                 int inactivaEnTransaccionMs, int sinAcuseMs, int sinRespuestaMs, int rondaMs)
    : cnn_(cnn) {
    const int valores[] = {esperaCandadoMs, inactivaEnTransaccionMs, sinAcuseMs, sinRespuestaMs, rondaMs};
    for (size_t i = 0; i < std::size(kVariablesLimites); ++i) {
        // Zero or less leaves that variable as it is, and out of what the destructor restores.
        if (valores[i] <= 0)
            continue;
        const char* v = kVariablesLimites[i];
        antes_.emplace_back(v, qEnvironmentVariableIsSet(v) ? qgetenv(v) : QByteArray());
        qputenv(v, QByteArray::number(valores[i]));
    }
    cnn_.reopen();
}

LimitesServidor::~LimitesServidor() {
    for (const auto& [nombre, valor] : antes_) {
        if (valor.isNull())
            qunsetenv(nombre.constData());
        else
            qputenv(nombre.constData(), valor);
    }
    // The variables are back by now, so the session reopens under the old limits. The database may
    // still be out of reach, and an exception leaving a destructor would end the program.
    try {
        cnn_.reopen();
    } catch (const platform::db::DbError&) {
    }
}

} // namespace prueba
