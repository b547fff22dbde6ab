// Mass mail through rotating sender accounts, against fake SMTP servers on loopback.
#include "admin/CorreoMasivo.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/SmtpFalso.h"

#include <gtest/gtest.h>
#include <memory>

using namespace platform::db;

namespace {

// These tests run a whole mailing: accounts and customers are stored in the database, Enviar walks
// the recipients with the real SMTP sender, and fake servers record what reaches them. Each call
// to cuenta starts one server, so the server's index follows the order in which the accounts were
// made. A test then compares the recipients per server with the result's ending, log, count and
// skipped names. That shows which account sent what, when the turn passed on and who was left out.
class CorreoMasivoPrueba : public prueba::PruebaBase {
protected:
    // The fake servers speak plain SMTP and the accounts log in with no user.
    void SetUp() override {
        // The base creates the context, so it runs first; the check below covers a set-up that
        // ended without one.
        PruebaBase::SetUp();
        if (ctx)
            ctx->ConfUsarTLS = QStringLiteral("0");
    }
    // One server per account, so each message shows which account sent it.
    TCuentaMasiva cuenta(const char* correo, int relays, bool prueba = false) {
        // The server must be listening before its port is read below. The bool parameter does not
        // hide the namespace of the same name, because a name before :: is looked up only among
        // namespaces and types.
        servidores.push_back(std::make_unique<prueba::SmtpFalso>());
        TCuentaMasiva c;
        c.Correo = QString::fromLatin1(correo);
        c.Relays = relays;
        c.Prueba = prueba;
        c.Host = QStringLiteral("127.0.0.1");
        c.Puerto = QString::number(servidores.back()->puerto());
        // The stored id is put into the returned copy, so the caller holds the account as the
        // database knows it.
        c.Id = CorreoMasivo::GuardarCuenta(ctx->cnn, c);
        return c;
    }
    // The address is inserted by plain SQL without any check, which lets the tests store empty or
    // malformed ones.
    void cliente(int id, const QString& correo, int categoria = 1) {
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Clientes (Id, Nombre, Correo, Categoria) VALUES (:id, :n, :c, :cat)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("n"), QStringLiteral("Cliente %1").arg(id)},
             {QStringLiteral("c"), correo},
             {QStringLiteral("cat"), categoria}});
    }
    // The recipients each server got, in order.
    QStringList recibidos(int servidor) {
        // Each entry is one message with its recipients joined by commas, so a customer with two
        // addresses gives one entry and not two.
        QStringList r;
        for (const auto& c : servidores.at(servidor)->correos)
            r << QString::fromUtf8(c.para.join(','));
        return r;
    }
    // An empty category means all customers. In test mode the customers are not read at all, and
    // the recipients are the test accounts' own addresses.
    CorreoMasivo::TResultadoMasivo enviar(bool prueba = false, std::optional<int> categoria = {},
                                          bool html = false) {
        // A new sender is made for each run, so no connection or count it may hold passes to the
        // next one.
        TEnviadorSmtpMasivo smtp(*ctx);
        return CorreoMasivo::Enviar(CorreoMasivo::Cuentas(*ctx, false),
                                    prueba ? destinatariosPrueba()
                                           : CorreoMasivo::Destinatarios(*ctx, categoria),
                                    {QStringLiteral("Ofertas"), QStringLiteral("Hola"), html}, prueba, smtp);
    }
    QList<TDestinatarioMasivo> destinatariosPrueba() {
        QList<TDestinatarioMasivo> r;
        // The flag picks the test accounts here, while the senders are listed with false.
        for (const TCuentaMasiva& c : CorreoMasivo::Cuentas(*ctx, true))
            r.append({c.Correo, {}});
        return r;
    }
    // The pointers keep every server at the same address while the vector grows. The index is the
    // position of the account's cuenta call.
    std::vector<std::unique_ptr<prueba::SmtpFalso>> servidores;
};

TEST_P(CorreoMasivoPrueba, AccountsTakeTurnsOnTheirQuotaAndNobodyIsMailedTwice) {
    // The quotas add up to six for five messages: customers 1 and 2 go through a, 3 and 4 through
    // b, and 5 through c. Customer 2's two addresses use up one unit of quota, since they travel
    // in one message.
    cuenta("a@tienda.mx", 2);
    cuenta("b@tienda.mx", 2);
    cuenta("c@tienda.mx", 2);
    cliente(1, QStringLiteral("uno@x.mx"));
    cliente(2, QStringLiteral("dos@x.mx, dos.b@x.mx"));
    // The only customer in category 2, picked out by the second run below.
    cliente(3, QStringLiteral("tres@x.mx"), 2);
    cliente(4, QStringLiteral("cuatro@x.mx"));
    cliente(5, QStringLiteral("cinco@x.mx"));

    const auto r = enviar();
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::Enviados);
    EXPECT_EQ(recibidos(0),
              (QStringList{QStringLiteral("<uno@x.mx>"), QStringLiteral("<dos@x.mx>,<dos.b@x.mx>")}));
    EXPECT_EQ(recibidos(1), (QStringList{QStringLiteral("<tres@x.mx>"), QStringLiteral("<cuatro@x.mx>")}));
    EXPECT_EQ(recibidos(2), QStringList{QStringLiteral("<cinco@x.mx>")});
    EXPECT_EQ(r.bitacora.first(), QStringLiteral("Correo enviado correctamente A: uno@x.mx"));
    // The envelope sender is the address of the account whose turn it is, not one fixed address
    // for the whole run.
    EXPECT_EQ(servidores.at(0)->correos.at(0).de, QByteArray("<a@tienda.mx>"));

    // One category only.
    for (auto& s : servidores)
        s->correos.clear();
    // The second run starts again from account a, although a spent its quota of 2 in the first:
    // the count belongs to a run.
    EXPECT_EQ(enviar(false, 2, true).fin, CorreoMasivo::TFinMasivo::Enviados);
    EXPECT_EQ(recibidos(0), QStringList{QStringLiteral("<tres@x.mx>")});
    EXPECT_TRUE(servidores.at(0)->correos.at(0).datos.contains("Content-Type: text/html"));
}

TEST_P(CorreoMasivoPrueba, TheRunStopsWhenTheLastAccountIsUsedUp) {
    // Two accounts with one message each for three customers: c1 goes through a, c2 through b, and
    // nobody is left to send c3.
    cuenta("a@tienda.mx", 1);
    cuenta("b@tienda.mx", 1);
    for (int i = 1; i <= 3; ++i)
        cliente(i, QStringLiteral("c%1@x.mx").arg(i));
    const auto r = enviar();
    // Running out is its own ending, so the caller can tell a cut run from a complete one.
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::CuentasAgotadas);
    EXPECT_EQ(recibidos(0), QStringList{QStringLiteral("<c1@x.mx>")});
    EXPECT_EQ(recibidos(1), QStringList{QStringLiteral("<c2@x.mx>")});
}

// Three failures in a row hand the turn over, and only the three failed recipients go again.
TEST_P(CorreoMasivoPrueba, ThreeFailuresInARowPassTheFailedRecipientsToTheNextAccount) {
    // A quota of 10 is never reached here, so only the failures can pass the turn on.
    cuenta("a@tienda.mx", 10);
    cuenta("b@tienda.mx", 10);
    cliente(1, QStringLiteral("uno@x.mx"));
    // An empty address counts as a failed send and not as a skipped one, so it is the first of the
    // three failures in a row.
    cliente(2, QStringLiteral(""));
    cliente(3, QStringLiteral("tres@x.mx"));
    cliente(4, QStringLiteral("cuatro@x.mx"));
    cliente(5, QStringLiteral("cinco@x.mx"));
    servidores.at(0)->correos.clear();

    // The first server takes customer 1, then refuses every recipient.
    TEnviadorSmtpMasivo smtp(*ctx);
    // This wrapper passes each message to the real sender and only changes the first server's
    // behaviour between calls, which the test could not do from outside while Enviar is running.
    struct Intermitente : TEnviadorMasivo {
        TEnviadorMasivo& real;
        prueba::SmtpFalso& primero;
        explicit Intermitente(TEnviadorMasivo& r, prueba::SmtpFalso& p) : real(r), primero(p) {}
        int llamadas = 0;
        void Enviar(const TCuentaMasiva& c, const platform::net::MailMessage& m) override {
            // The counter is 0 only on the first call. From the second on the first server
            // refuses, while account b's server is left alone.
            if (llamadas++ > 0)
                primero.rechazarDestinatarios = true;
            real.Enviar(c, m);
        }
    } enviador(smtp, *servidores.at(0));
    const auto r =
        CorreoMasivo::Enviar(CorreoMasivo::Cuentas(*ctx, false), CorreoMasivo::Destinatarios(*ctx, {}),
                             {QStringLiteral("Ofertas"), QStringLiteral("Hola"), false}, false, enviador);
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::Enviados);
    // Customers 2, 3 and 4 fail in a row on a, which hands those three to b; customer 5 then
    // follows on b.
    EXPECT_EQ(recibidos(0), QStringList{QStringLiteral("<uno@x.mx>")});
    // Customer 2's empty address fails again; 3 and 4 get theirs once, through b.
    EXPECT_EQ(recibidos(1), (QStringList{QStringLiteral("<tres@x.mx>"), QStringLiteral("<cuatro@x.mx>"),
                                         QStringLiteral("<cinco@x.mx>")}));
    // One failure is logged by each account. Of the five customers only this one stays without
    // mail, which leaves four sent.
    EXPECT_EQ(r.bitacora.count(QStringLiteral("Error de envío para: Cliente 2")), 2);
    EXPECT_EQ(r.enviados, 4);
}

// Addresses no message may carry (a line break, a bracket) are listed and passed over: they are not
// the server's failures, so the account keeps its turn and the good customers after them get mail.
TEST_P(CorreoMasivoPrueba, AddressesNoMessageMayCarryAreSkippedAndListed) {
    // There is one account on purpose: if the three bad addresses counted as failures in a row,
    // its turn would end with no other account to reach customers 4 and 5.
    cuenta("a@tienda.mx", 10);
    cliente(1, QStringLiteral("uno@x.mx\r\nRCPT TO:<otro@x.mx>"));
    // A name with the address in brackets is refused as well, although the address inside it is
    // good.
    cliente(2, QStringLiteral("Dos <dos@x.mx>"));
    cliente(3, QStringLiteral("tres@x.mx, tres\n@x.mx"));
    cliente(4, QStringLiteral("cuatro@x.mx"));
    cliente(5, QStringLiteral("cinco@x.mx"));
    const auto r = enviar();
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::Enviados);
    EXPECT_EQ(recibidos(0), (QStringList{QStringLiteral("<cuatro@x.mx>"), QStringLiteral("<cinco@x.mx>")}));
    EXPECT_EQ(r.enviados, 2);
    // Skipped customers are listed by name in the order of the run, apart from the failures in the
    // log.
    EXPECT_EQ(r.omitidos, (QStringList{QStringLiteral("Cliente 1"), QStringLiteral("Cliente 2"),
                                       QStringLiteral("Cliente 3")}));
    EXPECT_EQ(r.bitacora.first(), QStringLiteral("Dirección de correo no válida, no se envió a: Cliente 1"));
}

// A customer skipped between failures does not shift which ones the next account sends again.
TEST_P(CorreoMasivoPrueba, ASkippedAddressAmongFailuresLeavesTheFailedOnesToTheNextAccount) {
    // On a, customers 1 and 2 fail, 3 is skipped and 4 is the third failure. Going back three
    // places from 4 would pick 2, 3 and 4 and lose customer 1, so the failed ones have to be
    // remembered themselves.
    cuenta("a@tienda.mx", 10);
    cuenta("b@tienda.mx", 10);
    cliente(1, QStringLiteral("uno@x.mx"));
    cliente(2, QStringLiteral("dos@x.mx"));
    cliente(3, QStringLiteral("<tres@x.mx>"));
    cliente(4, QStringLiteral("cuatro@x.mx"));
    cliente(5, QStringLiteral("cinco@x.mx"));
    servidores.at(0)->rechazarDestinatarios = true;
    const auto r = enviar();
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::Enviados);
    EXPECT_TRUE(recibidos(0).isEmpty());
    EXPECT_EQ(recibidos(1), (QStringList{QStringLiteral("<uno@x.mx>"), QStringLiteral("<dos@x.mx>"),
                                         QStringLiteral("<cuatro@x.mx>"), QStringLiteral("<cinco@x.mx>")}));
    // Customer 3 appears once, so the change of account does not list a skipped customer again.
    EXPECT_EQ(r.omitidos, QStringList{QStringLiteral("Cliente 3")});
}

TEST_P(CorreoMasivoPrueba, TestModeMailsOnlyTheTestAddresses) {
    // Three test addresses against a total quota of two: a sends the first and b the other two.
    cuenta("a@tienda.mx", 1);
    cuenta("b@tienda.mx", 1);
    cuenta("prueba1@tienda.mx", 0, true);
    cuenta("prueba2@tienda.mx", 0, true);
    cuenta("prueba3@tienda.mx", 0, true);
    // A real customer is present to show that test mode does not mail it through either sender.
    cliente(1, QStringLiteral("uno@x.mx"));

    const auto r = enviar(true);
    // The same shortage ends a normal run with CuentasAgotadas; in test mode it still counts as
    // sent.
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::Enviados);
    EXPECT_EQ(recibidos(0), QStringList{QStringLiteral("<prueba1@tienda.mx>")});
    // The last account keeps sending past its quota.
    EXPECT_EQ(recibidos(1),
              (QStringList{QStringLiteral("<prueba2@tienda.mx>"), QStringLiteral("<prueba3@tienda.mx>")}));
}

TEST_P(CorreoMasivoPrueba, AnAccountThatCannotBeReachedStopsTheRun) {
    cliente(1, QStringLiteral("uno@x.mx"));
    // With no account stored there is nothing to connect to, so the run ends the same way but with
    // no account to name.
    auto r = enviar();
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::SinConexion);
    EXPECT_EQ(r.cuenta, QString());

    TCuentaMasiva sinHost;
    sinHost.Correo = QStringLiteral("roto@tienda.mx");
    // The quota is not zero, so the missing host is the reason the run stops, not an account
    // already used up.
    sinHost.Relays = 5;
    CorreoMasivo::GuardarCuenta(ctx->cnn, sinHost);
    r = enviar();
    EXPECT_EQ(r.fin, CorreoMasivo::TFinMasivo::SinConexion);
    // The result carries the failing account's address, which the message needs to tell the user
    // which one to correct.
    EXPECT_EQ(CorreoMasivo::MensajeSinConexion(r.cuenta),
              QStringLiteral("No se logro la conexión con el servidor del correo roto@tienda.mx, checa la "
                             "configuración e intentalo de nuevo!"));
}

// Runs every test of this fixture on the engines the macro lists.
QUVO_MOTORES(CorreoMasivoPrueba);

} // namespace
