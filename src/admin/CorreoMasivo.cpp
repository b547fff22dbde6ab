/*
 * Keeps the sender accounts and mails one message to a list of recipients, moving from account to
 * account. CorreoMasivo::Enviar walks the recipients with one index and the accounts with another,
 * and hands each message to a TEnviadorMasivo. TEnviadorSmtpMasivo sends it over SMTP and reports
 * trouble by throwing NetError. The loop catches that error, counts the failures in a row and
 * decides when the next account takes over. The statements that read accounts share one column
 * list, on whose order correoMasivoCuenta depends.
 */
#include "admin/CorreoMasivo.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/net/NetError.h"
#include "platform/net/SmtpClient.h"
#include "shell/Contexto.h"
#include "shell/CuentaCorreo.h"

#include <QSet>
#include <algorithm>

using namespace platform::db;
using platform::net::MailMessage;
using platform::net::NetError;

namespace {

// Fields are read by position, so these indexes must follow the column order of
// correoMasivoColumnas: 2 is Relays, 3 is Prueba and 7 is Puerto.
TCuentaMasiva correoMasivoCuenta(const QVariantList& f) {
    return {f.at(0).toLongLong(), text(f.at(1)), f.at(2).toInt(), f.at(3).toBool(),
            text(f.at(4)),        text(f.at(5)), text(f.at(6)),   text(f.at(7))};
}

// The text ends in a blank so that callers can append their WHERE or ORDER BY directly.
const QString& correoMasivoColumnas() {
    static const QString c = QStringLiteral("SELECT Id, Correo, Relays, Prueba, Host, Usuario, Pass, Puerto "
                                            "FROM Tbl_App_CorreosCorreoMasivo ");
    return c;
}

// What the account's settings allow before anything is sent: a host, and a port when one is given.
bool correoMasivoConectable(TContexto& ctx, const TCuentaMasiva& c) {
    if (c.Host.trimmed().isEmpty())
        return false;
    try {
        // Called for its exception alone; the settings it returns are dropped, and Enviar builds
        // them again for the client.
        AjustesSmtp(ctx, {c.Correo, {}, c.Host, c.Usuario, c.Pass, c.Puerto});
    } catch (const NetError&) {
        return false;
    }
    return true;
}

} // namespace

void TEnviadorSmtpMasivo::Enviar(const TCuentaMasiva& cuenta, const MailMessage& mensaje) {
    // An account that cannot be used throws NetError like a failed delivery, so the mailing loop
    // counts it among the failures in a row.
    if (!correoMasivoConectable(ctx_, cuenta))
        throw NetError(CorreoMasivo::MensajeSinConexion(cuenta.Correo));
    if (mensaje.to.isEmpty())
        throw NetError(QStringLiteral("Sin destinatario"));
    platform::net::SmtpClient(
        AjustesSmtp(ctx_, {cuenta.Correo, {}, cuenta.Host, cuenta.Usuario, cuenta.Pass, cuenta.Puerto}))
        .send(mensaje);
}

namespace CorreoMasivo {

QList<TCuentaMasiva> Cuentas(TContexto& ctx, bool prueba) {
    platform::db::Connection& cnn = ctx.cnn;
    QList<TCuentaMasiva> r;
    for (const QVariantList& f :
         rowValues(cnn, correoMasivoColumnas() + QStringLiteral("WHERE Prueba = :p ORDER BY Id"),
                   {{QStringLiteral("p"), prueba}}))
        r << correoMasivoCuenta(f);
    return r;
}

QList<TCuentaMasiva> TodasLasCuentas(Connection& cnn) {
    QList<TCuentaMasiva> r;
    for (const QVariantList& f : rowValues(cnn, ConsultaCuentas()))
        r << correoMasivoCuenta(f);
    return r;
}

qint64 GuardarCuenta(Connection& cnn, const TCuentaMasiva& c) {
    Params p{{QStringLiteral("correo"), c.Correo},   {QStringLiteral("relays"), c.Relays},
             {QStringLiteral("prueba"), c.Prueba},   {QStringLiteral("host"), c.Host},
             {QStringLiteral("usuario"), c.Usuario}, {QStringLiteral("pass"), c.Pass},
             {QStringLiteral("puerto"), c.Puerto}};
    // The Id joins the parameters only after this branch, as the INSERT has no :id placeholder.
    if (c.Id == 0)
        return insertReturningId(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_CorreosCorreoMasivo (Correo, Relays, Prueba, "
                           "Host, Usuario, Pass, Puerto) VALUES (:correo, :relays, :prueba, "
                           ":host, :usuario, :pass, :puerto) RETURNING Id"),
            p);
    p.insert(QStringLiteral("id"), c.Id);
    exec(cnn,
         QStringLiteral(
             "UPDATE Tbl_App_CorreosCorreoMasivo SET Correo = :correo, Relays = :relays, Prueba = "
             ":prueba, Host = :host, Usuario = :usuario, Pass = :pass, Puerto = :puerto WHERE Id = :id"),
         p);
    return c.Id;
}

qint64 GuardarFilaCuenta(TContexto& ctx, const QVariantMap& fila) {
    platform::db::Connection& cnn = ctx.cnn;
    TCuentaMasiva c;
    c.Id = fila.value(QStringLiteral("id")).toLongLong();
    c.Correo = fila.value(QStringLiteral("correo")).toString();
    const QString relays = fila.value(QStringLiteral("relays")).toString().trimmed();
    bool ok = true;
    // An empty quota becomes 0 and leaves `ok` true. Text such as "12a" makes toInt clear it, and
    // the row is refused before GuardarCuenta runs.
    c.Relays = relays.isEmpty() ? 0 : relays.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' no es un valor entero válido").arg(relays));
    const QString prueba = fila.value(QStringLiteral("prueba")).toString().trimmed();
    // Other text, an empty cell included, makes the row a sender account.
    c.Prueba =
        prueba.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || prueba == QLatin1String("1");
    c.Host = fila.value(QStringLiteral("host")).toString();
    c.Usuario = fila.value(QStringLiteral("usuario")).toString();
    c.Pass = fila.value(QStringLiteral("pass")).toString();
    c.Puerto = fila.value(QStringLiteral("puerto")).toString();
    return GuardarCuenta(cnn, c);
}

QString ConsultaCuentas() {
    return correoMasivoColumnas() + QStringLiteral("ORDER BY Id");
}

QList<QSqlRecord> FilasCuentas(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaCuentas());
}

TListaIds Categorias(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return LeeListaIds(cnn,
                       QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Nombre"));
}

void BorrarCuenta(TContexto& ctx, qint64 id) {
    platform::db::Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_CorreosCorreoMasivo WHERE Id = :id"),
         {{QStringLiteral("id"), id}});
}

QList<TDestinatarioMasivo> Destinatarios(TContexto& ctx, std::optional<int> categoria) {
    platform::db::Connection& cnn = ctx.cnn;
    // Without a category there is no filter on it, so customers whose Categoria is NULL are listed
    // too; the filtered statement leaves them out.
    const QList<QVariantList> filas =
        categoria
            ? rowValues(
                  cnn,
                  QStringLiteral("SELECT Correo, Nombre FROM Tbl_App_Clientes WHERE Categoria = :categoria "
                                 "AND Correo IS NOT NULL ORDER BY Id"),
                  {{QStringLiteral("categoria"), *categoria}})
            : rowValues(cnn, QStringLiteral("SELECT Correo, Nombre FROM Tbl_App_Clientes WHERE Correo IS NOT "
                                            "NULL ORDER BY Id"));
    QList<TDestinatarioMasivo> r;
    for (const QVariantList& f : filas)
        r.append({text(f.at(0)), text(f.at(1))});
    return r;
}

QString MensajeSinConexion(const QString& cuenta) {
    return QStringLiteral("No se logro la conexión con el servidor del correo ") + cuenta +
           QStringLiteral(", checa la configuración e intentalo de nuevo!");
}

TResultadoMasivo Enviar(const QList<TCuentaMasiva>& cuentas, const QList<TDestinatarioMasivo>& destinatarios,
                        const TMensajeMasivo& mensaje, bool modoPrueba, TEnviadorMasivo& enviador,
                        const std::function<void(const QString&, int)>& linea) {
    TResultadoMasivo r;
    // Every line is kept in the result, whether or not someone listens. `linea` is tested first
    // because calling an empty std::function throws.
    auto anotar = [&](const QString& texto, int hechos) {
        r.bitacora << texto;
        if (linea)
            linea(texto, hechos);
    };
    // Without a host or with a port that is no number an account cannot be reached: the run stops.
    auto conectable = [](const TCuentaMasiva& c) {
        bool ok = true;
        // Only the success of the conversion matters, not the number. An empty port passes.
        if (!c.Puerto.trimmed().isEmpty())
            c.Puerto.trimmed().toInt(&ok);
        return ok && !c.Host.trimmed().isEmpty();
    };
    int cuenta = 0;
    // The empty list must be tested first, since at(0) needs an element; in that case `cuenta` in
    // the result stays empty.
    if (cuentas.isEmpty() || !conectable(cuentas.at(0))) {
        r.fin = TFinMasivo::SinConexion;
        r.cuenta = cuentas.isEmpty() ? QString() : cuentas.at(0).Correo;
        return r;
    }
    // These two counters belong to the account in use and start again at each handover, while
    // `hechos` and r.enviados run through the whole mailing.
    int enviadosCuenta = 0;
    int fallosSeguidos = 0;
    qsizetype primerFallo = 0; // of the failures in a row, the recipient the next account starts from
    QSet<qsizetype> omitidos;
    qsizetype i = 0;
    qsizetype hechos = 0;
    while (i < destinatarios.size()) {
        const TCuentaMasiva& c = cuentas.at(cuenta);
        const TDestinatarioMasivo& d = destinatarios.at(i);
        // An address no message may carry is the customer's record, not the server's failure:
        // it is listed and passed over without costing the account its turn.
        const QStringList direcciones = MailMessage::splitAddresses(d.Correo);
        // all_of is true for an empty list, so a text that splits into no address is not passed
        // over here. It goes on to the sender, where TEnviadorSmtpMasivo refuses it with a
        // NetError.
        if (!std::all_of(direcciones.begin(), direcciones.end(), &MailMessage::isSafeAddress)) {
            // A recipient the next account goes back over is listed once.
            if (!omitidos.contains(i)) {
                omitidos.insert(i);
                r.omitidos << (modoPrueba ? d.Correo.simplified() : d.Nombre);
                ++hechos;
                anotar(QStringLiteral("Dirección de correo no válida, no se envió a: ") +
                           (modoPrueba ? d.Correo.simplified() : d.Nombre),
                       int(hechos));
            }
            // fallosSeguidos is left alone, so a passed-over address between two failures does not
            // break their run.
            ++i;
            continue;
        }
        MailMessage m;
        m.from = c.Correo;
        m.to = MailMessage::splitAddresses(d.Correo);
        m.subject = mensaje.Titulo;
        m.body = mensaje.Cuerpo;
        m.html = mensaje.Html;
        ++hechos;
        try {
            enviador.Enviar(c, m);
            ++r.enviados;
            ++enviadosCuenta;
            // A success ends the run, so failures scattered among successes do not cost the
            // account its turn.
            fallosSeguidos = 0;
            anotar(QStringLiteral("Correo enviado correctamente A: ") + d.Correo, int(hechos));
        } catch (const NetError& e) {
            platform::logWarning(QStringLiteral("CorreoMasivo"),
                                 c.Correo + QStringLiteral(": ") + e.message());
            // Only the first failure of a run sets the point to return to. If recipients 4, 5 and
            // 6 fail, primerFallo stays at 4 while `i` moves on to 7.
            if (fallosSeguidos++ == 0)
                primerFallo = i;
            anotar(QStringLiteral("Error de envío para: ") + (modoPrueba ? d.Correo : d.Nombre), int(hechos));
        }
        ++i;
        // The quota counts accepted messages: with Relays at 2, the second success meets it. With
        // Relays at 0 it is met after the first attempt, even a failed one, so such an account
        // gets one message before the handover.
        const bool cuota = enviadosCuenta >= c.Relays;
        const bool tresFallos = !modoPrueba && fallosSeguidos >= 3;
        if (!cuota && !tresFallos)
            continue;
        if (cuenta + 1 >= cuentas.size()) {
            if (modoPrueba)
                continue; // the last account keeps sending to the test addresses
            // No account is left. Recipients still waiting, or failures at the end of the list,
            // mean the accounts ran out. If the quota was met exactly on the last recipient, as
            // with a quota of 2 and two successes, nothing is pending and the mailing ends as
            // Enviados.
            if (i < destinatarios.size() || fallosSeguidos > 0) {
                r.fin = TFinMasivo::CuentasAgotadas;
                return r;
            }
            break;
        }
        // Only the recipients that failed are sent again: the successful ones got their message.
        if (!modoPrueba && fallosSeguidos > 0)
            i = primerFallo;
        // The counters are cleared only now because the step back above needs fallosSeguidos.
        // After failures at 4, 5 and 6 the new account begins at 4; after a handover on quota
        // following a success it begins at the next recipient.
        ++cuenta;
        enviadosCuenta = 0;
        fallosSeguidos = 0;
        // The new account is checked before a message is built for it. An unusable one ends the
        // mailing instead of being skipped, and the result names it.
        if (!conectable(cuentas.at(cuenta))) {
            r.fin = TFinMasivo::SinConexion;
            r.cuenta = cuentas.at(cuenta).Correo;
            return r;
        }
    }
    r.fin = TFinMasivo::Enviados;
    return r;
}

} // namespace CorreoMasivo
