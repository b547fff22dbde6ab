#pragma once

#include "platform/net/MailMessage.h"
#include "shell/ListaIds.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class TContexto;

namespace platform::db {
class Connection;
}

// A row of Tbl_App_CorreosCorreoMasivo: a sender account, or a test address (`Prueba`).
struct TCuentaMasiva {
    qint64 Id = 0;
    QString Correo;
    int Relays = 0; // messages it sends before the next account takes over
    bool Prueba = false;
    QString Host, Usuario, Pass, Puerto;
};

struct TDestinatarioMasivo {
    QString Correo, Nombre;
};

// Sends one message through one account; throws platform::net::NetError when it fails.
class TEnviadorMasivo {
public:
    virtual ~TEnviadorMasivo() = default;
    virtual void Enviar(const TCuentaMasiva& cuenta, const platform::net::MailMessage& mensaje) = 0;
};

// Through the account's server as every sender of the house reaches one (see AjustesSmtp).
class TEnviadorSmtpMasivo : public TEnviadorMasivo {
public:
    explicit TEnviadorSmtpMasivo(TContexto& ctx) : ctx_(ctx) {}
    void Enviar(const TCuentaMasiva& cuenta, const platform::net::MailMessage& mensaje) override;

private:
    TContexto& ctx_;
};

// The mailing of one message to the customers, or to the test addresses, through the sender
// accounts in turn.
namespace CorreoMasivo {

QList<TCuentaMasiva> Cuentas(TContexto& ctx, bool prueba);
// Every account and test address, as the accounts window lists them.
QList<TCuentaMasiva> TodasLasCuentas(platform::db::Connection& cnn);
// Id 0 appends; returns the Id stored. Throws DbError for a quota that is no whole number.
qint64 GuardarCuenta(platform::db::Connection& cnn, const TCuentaMasiva& c);
void BorrarCuenta(TContexto& ctx, qint64 id);
// A row of the accounts grid (fields in lower case): the quota must be a whole number, the test
// mark reads "True"/"1" as a test address. Throws DbError.
qint64 GuardarFilaCuenta(TContexto& ctx, const QVariantMap& fila);
// The accounts grid's statement.
QString ConsultaCuentas();
QList<QSqlRecord> FilasCuentas(TContexto& ctx);
// The customer categories to choose from, by name.
TListaIds Categorias(TContexto& ctx);

// Customers with an address (empty ones included), all or of one category, by Id.
QList<TDestinatarioMasivo> Destinatarios(TContexto& ctx, std::optional<int> categoria);

struct TMensajeMasivo {
    QString Titulo, Cuerpo;
    bool Html = false;
};

enum class TFinMasivo {
    Enviados,        // "Ya se han enviado todos los correos"
    CuentasAgotadas, // every account used up its quota or failed three times
    SinConexion,     // an account cannot be reached as configured
};

struct TResultadoMasivo {
    TFinMasivo fin = TFinMasivo::Enviados;
    QString cuenta; // the account that could not be reached
    QStringList bitacora;
    int enviados = 0;
    // Recipients passed over because an address of theirs cannot go into a message (by name; by
    // address in test mode).
    QStringList omitidos;
};

// Customer mode: each account sends up to its quota, or until three sends in a row fail; the
// next one then goes on, sending again only the recipients that failed. Test mode: the test
// addresses, accounts rotating on quota only, the last one keeping on. `linea` hears each line of
// the log with the number of recipients done.
TResultadoMasivo Enviar(const QList<TCuentaMasiva>& cuentas, const QList<TDestinatarioMasivo>& destinatarios,
                        const TMensajeMasivo& mensaje, bool modoPrueba, TEnviadorMasivo& enviador,
                        const std::function<void(const QString&, int)>& linea = {});

// The texts the window shows.
QString MensajeSinConexion(const QString& cuenta);

} // namespace CorreoMasivo
