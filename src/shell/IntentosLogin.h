#pragma once

#include <QDateTime>
#include <QString>

class TContexto;

namespace platform::db {
class Connection;
}

// Failed logins in a row of one user name. The first five cost nothing; after them every attempt
// waits a delay that doubles with each further failure (30 s, 1 min, 2 min… up to 15 min), so
// names and passwords cannot be tried by the thousand. A wrong password counts under the user's
// name; every name that is no user shares one count of its own (LeerDesconocidos), so made-up
// names typed by the thousand add no rows, lift no user's count and hold no user back.
class TIntentosLogin {
public:
    static constexpr int kFallosLibres = 5;
    static constexpr qint64 kPrimeraEspera = 30; // seconds
    static constexpr qint64 kEsperaMaxima = 900; // seconds

    // Seconds still to wait at `ahora` before the next attempt; 0 when it may be made.
    qint64 Espera(const QDateTime& ahora) const;
    void Fallo(const QDateTime& ahora);
    void Exito();
    int Fallos() const { return fallos_; }

    // What the window says while the delay runs: "30 segundos", "1 minuto", "2 minutos"…
    static QString TextoEspera(qint64 segundos);

    // The failures of `usuario` kept in the workstation's configuration database, so that closing
    // the program does not lift the wait; `Guardar` writes them back (a success removes them). A
    // database that cannot be read or written is logged and leaves the count in memory.
    // `Guardar` also forgets every name whose wait ran out a quarter of an hour ago or more (the
    // failures are no longer in a row), and no other. "Now" is the program's clock.
    static TIntentosLogin Leer(platform::db::Connection& cfg, const QString& usuario);
    void Guardar(platform::db::Connection& cfg, const QString& usuario) const;
    // The same on the context's configuration database.
    static TIntentosLogin Leer(TContexto& ctx, const QString& usuario);
    void Guardar(TContexto& ctx, const QString& usuario) const;
    // The one count of the names that are no user, kept beside the users' counts.
    static TIntentosLogin LeerDesconocidos(TContexto& ctx);
    void GuardarDesconocidos(TContexto& ctx) const;

private:
    // The delay that `fallos` failures in a row impose after the last one.
    static qint64 Retraso(int fallos);
    static TIntentosLogin leer(platform::db::Connection& cfg, const QString& clave);
    void guardar(platform::db::Connection& cfg, const QString& clave) const;

    int fallos_ = 0;
    QDateTime ultimo_; // the last failure
};
