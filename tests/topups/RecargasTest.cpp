// Top-ups charged at the sale save against a fake provider on loopback, the retry of the
// movement log and the catalogue reload.
#include "topups/Recargas.h"

#include "ProveedorRecargas.h"
#include "VentasPrueba.h"
#include "platform/core/Clock.h"
#include "support/ProcesoPrueba.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using namespace platform::db;

namespace prueba {
namespace {

// The text the sale save itself shows when a top-up stops the sale. Tests expect it last, after
// the top-up module's own message or question, so a refused sale yields two texts in that order.
const char* const kAlto =
    "La venta no se proceso, por que la recarga o pago de servicio no fue aprobado, puedes "
    "reintentar hacer la venta o cancelar el movimiento. Gracias!";

// Both provider slots point at one fake server and are told apart by their paths, /uno and /dos.
// Tests either save a whole sale through guardar, or build a TRecargas on ctx for direct calls;
// the latter must copy enlace->Red, or they would lack the test CA and the short waits.
class Recargas : public VentasPrueba {
protected:
    // The base set-up runs first because ctx and the test database come from it, and the slots can
    // only be filled once the server exists and has an address. Product 1 is created for the
    // ordinary line that ventaCon puts beside the top-up.
    void SetUp() override {
        VentasPrueba::SetUp();
        // The sale save calls the top-up module's charge, as in the program.
        acciones.AplicaRecargasServicios = {};
        enlace = std::make_unique<TRecargasVenta>();
        // The fake server's certificate comes from the test's own authority, so the module needs
        // that CA to accept the connection. The short waits keep the cases where the provider
        // stays silent from dragging on.
        enlace->Red.ArchivoCA = autoridad.ca();
        enlace->Red.EsperaConsulta = 1;
        enlace->Red.EsperaGeneral = 2;
        servidor = std::make_unique<ServidorFalso>(autoridad);
        ranuras(*servidor);
        ctx->ConfRecargas = QStringLiteral("1");
        producto(1);
    }
    // The server stops before the link and the base fixture go away. The clock is reset because
    // some tests fix it at noon on 5 March 2026, and that time must not leak into the next test.
    void TearDown() override {
        servidor.reset();
        enlace.reset();
        platform::Clock::set({});
        VentasPrueba::TearDown();
    }
    void ranuras(const ServidorFalso& s) { ranuras(s, *ctx); }
    // Takes the context explicitly so that a second till can be configured as well. Each value
    // differs between the slots (client 11 against 21, cajero1 against cajero2), so a request
    // shows which slot it was built from. Calling it again with another server moves both slots
    // there.
    static void ranuras(const ServidorFalso& s, TContexto& c) {
        c.Rec_ClienteIdServ1 = QStringLiteral("11");
        c.Rec_TiendaIdServ1 = QStringLiteral("12");
        c.Rec_PDVIdServ1 = QStringLiteral("13");
        c.Rec_CajeroCodigoServ1 = QStringLiteral("cajero1");
        c.Rec_UrlServ1 = s.url(QStringLiteral("/uno/Service.asmx"));
        c.Rec_WSDLServ1 = s.url(QStringLiteral("/uno/Service.asmx?WSDL"));
        // The time-out is a text setting. A low value makes a charge whose answer is held back
        // fail quickly, which the lost-answer cases depend on.
        c.Rec_TimeOutServ1 = QStringLiteral("1");
        c.Rec_ClienteIdServ2 = QStringLiteral("21");
        c.Rec_TiendaIdServ2 = QStringLiteral("22");
        c.Rec_PDVIdServ2 = QStringLiteral("23");
        c.Rec_CajeroCodigoServ2 = QStringLiteral("cajero2");
        c.Rec_UrlServ2 = s.url(QStringLiteral("/dos/Service.asmx"));
        c.Rec_WSDLServ2 = s.url(QStringLiteral("/dos/Service.asmx?WSDL"));
        c.Rec_TimeOutServ2 = QStringLiteral("1");
    }
    // Inserts a captured movement that no sale holds and nobody has sent: Nota, Envios and
    // EnvioHasta are left to their column defaults. Product 77 and reference 5512345678 are the
    // values later looked for in the request body. Returns the new Id, which travels as
    // PosTransactionId.
    int movimiento(int servicio, double monto = 100) {
        return static_cast<int>(insertReturningId(
            ctx->cnn,
            QStringLiteral(
                "INSERT INTO Tbl_Rec_Movimientos (IdProducto, Servicio, Monto, Referencia1, Referencia2, "
                "Referencia3, Nombre, Status, Usuario) VALUES (77, :s, :m, '5512345678', '', '', "
                "'TELCEL 100', 'Capturada', 1) RETURNING Id"),
            {{QStringLiteral("s"), servicio}, {QStringLiteral("m"), monto}}));
    }
    // A ticket with one ordinary line of 10 and one line with key -1 that carries the movement,
    // for 100. The total agrees with them: (10 + 100) x 1.16 = 127.6. ExistenRecargas is set by
    // hand because the ticket is not built through the till's screens.
    TDatosVenta ventaCon(int mov) {
        TDatosVenta v = venta(
            {renglon(QStringLiteral("1"), 1, 10), renglon(QStringLiteral("-1"), 1, 100, 0, mov)}, 127.6);
        v.ExistenRecargas = true;
        return v;
    }
    // Reads one column of the stored answer. A movement without an answer row gives an empty text,
    // which is how tests check that nothing was stored. The column name is pasted into the SQL,
    // since a name cannot be a bound parameter, so pass literals.
    QString respuesta(int mov, const char* columna = "ResponseCode") {
        return text(scalar(ctx->cnn,
                           QStringLiteral("SELECT %1 FROM Tbl_Rec_Respuestas WHERE Movimiento = :m")
                               .arg(QString::fromLatin1(columna)),
                           {{QStringLiteral("m"), mov}}));
    }
    // Counts stored sales by their rows in Tbl_App_Saldos, one for each sale saved here. Cases
    // within a test share the database, so most compare the count before and after.
    int ventas() { return static_cast<int>(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos"))); }

    // Declared before the server and the link, so it is destroyed after them; the server is
    // constructed from it.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> servidor;
    std::unique_ptr<TRecargasVenta> enlace;
};

// One sale per case: what the provider does with the charge and the checks, and what the
// cashier is told and the database keeps.
TEST_P(Recargas, SaleWithTopUpAgainstTheProvider) {
    // The checks argument of responder is the number of CheckTransaction requests received so far,
    // counting the one being answered. The checks field is the total expected once the save has
    // returned.
    struct Caso {
        const char* nombre;
        int servicio;
        std::function<RespuestaFalsa(const PeticionFalsa&, int checks)> responder;
        bool vendida;
        const char* codigo; // stored answer, "" for none
        int checks;
        QString aviso; // the provider's message shown before the save's own
    };
    // Echoes the operation of the request, so the same answer serves a charge and a check. The
    // message says "Saldo insuficiente" even with code 000, which shows that the code decides and
    // the message of an approval is not shown.
    const auto transaccion = [](const PeticionFalsa& p, const std::string& codigo) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), codigo, "Saldo insuficiente")};
    };
    // The usual refusal wraps the provider's message and sends the cashier to the movement log.
    // Code 130 in the "cajero" case gets another wording, which asks for the clerk's key to be
    // changed first.
    const QString rechazo =
        QStringLiteral("No se pudo realizar la transacción: Saldo insuficiente, por favor "
                       "revísalo y reinténtalo en el registro de movimientos, gracias!");
    const Caso casos[] = {
        {"aprobada",
         1,
         [&](const PeticionFalsa& p, int) { return transaccion(p, "000"); },
         true,
         "000",
         0,
         {}},
        {"rechazada", 2, [&](const PeticionFalsa& p, int) { return transaccion(p, "05"); }, false, "05", 0,
         rechazo},
        {"cajero", 2, [&](const PeticionFalsa& p, int) { return transaccion(p, "130"); }, false, "130", 0,
         QStringLiteral(
             "No se pudo realizar la transacción: Saldo insuficiente, por favor cambia la clave del cajero "
             "y reinténtalo en el registro de movimientos, gracias!")},
        // The charge gets no answer in time; the second check finds it approved.
        {"lenta",
         2,
         [&](const PeticionFalsa& p, int checks) {
             // The final true makes the server hold the answer until soltar is called, so the
             // charge runs into the slot's time-out although the provider approved it.
             if (p.operacion() == "DoTransaction")
                 return RespuestaFalsa{
                     200, transaccion(p, "000").cuerpo, "text/xml; charset=utf-8", {}, true};
             // Check 1 gets a 503 and check 2 the approval, hence the 2 expected below. A failed
             // check must lead to another check, not to a second charge.
             return checks == 1 ? RespuestaFalsa{503, "ocupado", "text/plain"} : transaccion(p, "000");
         },
         true,
         "000",
         2,
         {}},
        // Nothing answers: the charge times out and every check fails.
        {"muda", 1,
         [&](const PeticionFalsa& p, int) {
             // The charge is held and each check gets a 503. The module gives up after 7 checks,
             // stores no answer and stops the sale, having sent the charge once.
             if (p.operacion() == "DoTransaction")
                 return RespuestaFalsa{200, "", "text/xml", {}, true};
             return RespuestaFalsa{503, "ocupado", "text/plain"};
         },
         false, "", 7, QStringLiteral("conexión")},
    };
    // A fixed time makes the date stored for slot 2 comparable to the second. It differs from the
    // provider's 1 March 2026 10:20:30, so the assertion below can tell which source was used.
    platform::Clock::set(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new server for each case starts the request counts at zero. The slots must then be
        // pointed at it, because each server has its own address.
        ServidorFalso s(autoridad);
        ranuras(s);
        s.responder = [&](const PeticionFalsa& p) { return c.responder(p, s.cuenta("CheckTransaction")); };
        const int mov = movimiento(c.servicio);
        // Messages pile up across the cases of the loop, so the position before the save marks
        // where this case's own begin.
        const qsizetype n0 = dialogos.messages().size();
        const int antes = ventas();
        const auto g = guardar(ventaCon(mov));
        // Held answers are released only after the save has returned; releasing them earlier would
        // turn the time-out cases into ordinary approvals.
        s.soltar();
        const QStringList avisos = dialogos.messages().mid(n0);
        EXPECT_EQ(g.has_value(), c.vendida) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(ventas(), antes + (c.vendida ? 1 : 0));
        EXPECT_EQ(s.cuenta("DoTransaction"), 1);
        EXPECT_EQ(s.cuenta("CheckTransaction"), c.checks);
        EXPECT_EQ(respuesta(mov), QString::fromLatin1(c.codigo));
        if (c.vendida) {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
            EXPECT_EQ(g->TextoRecarga, QStringLiteral("Folio 555 Autorización AUT-1 Legal"));
            // A stored sale writes its number into the movement. That link is what later marks the
            // movement as paid and keeps it out of a second sale.
            EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                             {{QStringLiteral("m"), mov}}),
                      g->Nota);
            // Slot 1 keeps the provider's date; slot 2 the workstation's clock.
            EXPECT_EQ(comoFecha(scalar(ctx->cnn,
                                       QStringLiteral("SELECT TransactionDate FROM Tbl_Rec_Respuestas WHERE "
                                                      "Movimiento = :m"),
                                       {{QStringLiteral("m"), mov}})),
                      c.servicio == 1 ? QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30))
                                      : QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        } else {
            // ASSERT rather than EXPECT, because the next lines index the list and would read past
            // its end if a message were missing.
            ASSERT_EQ(avisos.size(), 2) << avisos.join(u'\n').toStdString();
            EXPECT_TRUE(avisos[0].contains(c.aviso)) << avisos[0].toStdString();
            EXPECT_EQ(avisos[1], QString::fromUtf8(kAlto));
        }
        // The request carries the movement and the slot's identity, at the slot's address.
        const PeticionFalsa p = s.peticiones().front();
        // The first request is the charge itself: a movement that was never sent goes straight to
        // DoTransaction, with no check before it.
        EXPECT_EQ(p.ruta, c.servicio == 1 ? "/uno/Service.asmx" : "/dos/Service.asmx");
        EXPECT_EQ(p.encabezado("SOAPAction"), "\"http://tempuri.org/DoTransaction\"");
        EXPECT_EQ(campoPeticion(p.cuerpo, "PosTransactionId"), std::to_string(mov));
        EXPECT_EQ(campoPeticion(p.cuerpo, "ClientId"), c.servicio == 1 ? "11" : "21");
        EXPECT_EQ(campoPeticion(p.cuerpo, "ClerkCode"), c.servicio == 1 ? "cajero1" : "cajero2");
        EXPECT_EQ(campoPeticion(p.cuerpo, "ProductId"), "77");
        EXPECT_EQ(campoPeticion(p.cuerpo, "Reference1"), "5512345678");
        // campoPeticion returns an empty text both for an empty element and for an absent one, so
        // the raw body is searched to prove that the element is there.
        EXPECT_NE(p.cuerpo.find("<Reference3></Reference3>"), std::string::npos)
            << "empty references still go";
    }
}

// A charge approved whose sale then fails is not sent again when the cashier saves once more;
// nor is one whose answer was lost: the provider is asked about it first.
TEST_P(Recargas, SavingAgainNeverChargesTwice) {
    // One movement goes through three saves: the first loses the answer, the second learns of the
    // approval from a check but fails afterwards, the third sells from the stored answer.
    // DoTransaction must stay at 1 throughout.
    const int mov = movimiento(2);
    bool perdida = true;
    servidor->responder = [&](const PeticionFalsa& p) {
        // perdida also serves as the hold flag of the answer, so the charge's approval is kept
        // back only while the loss is being played.
        if (p.operacion() == "DoTransaction")
            return RespuestaFalsa{200, transaccionRecarga("DoTransaction", "000"), "text/xml", {}, perdida};
        return perdida ? RespuestaFalsa{503, "ocupado", "text/plain"}
                       : RespuestaFalsa{200, transaccionRecarga("CheckTransaction", "000")};
    };
    // The approval is lost on the way: nothing stored, the sale stops.
    EXPECT_FALSE(guardar(ventaCon(mov)));
    // The answer is let go once the save has given up; the assertion after it shows that a late
    // approval is not stored.
    servidor->soltar();
    EXPECT_EQ(respuesta(mov), QString());
    // The send count survives the failed sale. It is what makes the next save ask the provider
    // first instead of charging again.
    EXPECT_EQ(numero(QStringLiteral("SELECT Envios FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                     {{QStringLiteral("m"), mov}}),
              1);
    // Saved again, with a failure after the provider's answer: the check finds the approval.
    perdida = false;
    // The save passes the mark 4346 after the provider's answer has been stored, so throwing there
    // fails the sale but not the charge. The 000 read below shows that the stored answer is not
    // rolled back with the sale.
    alMarcar = [](const QString& m) {
        if (m == QLatin1String("4346"))
            throw std::runtime_error("falla de prueba");
    };
    EXPECT_FALSE(guardar(ventaCon(mov)));
    EXPECT_EQ(respuesta(mov), QStringLiteral("000"));
    // And again: nothing goes to the provider at all.
    alMarcar = {};
    // Remembered so that the third save can be shown to add no check: a stored 000 settles the
    // movement without asking the provider.
    const int checks = servidor->cuenta("CheckTransaction");
    const auto g = guardar(ventaCon(mov));
    ASSERT_TRUE(g) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    EXPECT_EQ(servidor->cuenta("CheckTransaction"), checks);
    // The retry of the log cannot charge it either.
    TRecargas r(*ctx);
    // A TRecargas built by hand starts with its own network settings, so it takes the CA and waits
    // of the fixture's link.
    r.Red = enlace->Red;
    r.Reintentar(mov);
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    EXPECT_EQ(servidor->cuenta("CheckTransaction"), checks);
}

// Two tills charging the same movement at once: the one that claims the send first charges,
// the other finds the claim taken and reads the answer the first one stored.
TEST_P(Recargas, TwoTillsChargeAMovementOnce) {
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), "000")};
    };
    const int mov = movimiento(2);
    // A second context on the same installation: it shares the database with ctx but has its own
    // settings, so its slots are filled separately.
    auto otra = instalacion->abrir();
    ranuras(*servidor, *otra);
    TRecargas a(*ctx), b(*otra);
    a.Red = b.Red = enlace->Red;
    // The hook runs just before a claims the send, and b makes its whole charge inside it. This
    // gives the race a fixed order without threads: b sends and stores 000, then a fails to claim
    // and reads that answer. The outcome is 1 charge, 0 checks and a single answer row.
    a.AntesDeEnviar = [&] { b.AplicaRecargasServicios(mov); };
    a.AplicaRecargasServicios(mov);
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    EXPECT_EQ(servidor->cuenta("CheckTransaction"), 0);
    EXPECT_EQ(respuesta(mov), QStringLiteral("000"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Rec_Respuestas")), 1);
}

// A charge whose answer was lost is asked about at the next save. Only a check that says with a
// code that the charge did not happen lets it go out again; an answer without a code keeps it
// held, offers the check again, and the retry of the log holds it the same way.
TEST_P(Recargas, OnlyACodedRefusalFreesAMovementForAnotherCharge) {
    // cargos counts charges sent by this save alone, not the earlier one that the test simulates.
    // codigo is what must be stored at the end, empty when the movement stays held.
    struct Caso {
        const char* nombre;
        std::string check; // the whole answer to CheckTransaction
        int cargos;        // DoTransaction sent by the save
        bool vendida;
        const char* codigo; // stored afterwards
    };
    // A message of "ok" and a transaction number without a ResponseCode. Neither may be read as an
    // approval, nor as a refusal that frees the movement.
    const std::string sinCodigo = "<ResponseMessage>ok</ResponseMessage><TransactionId>555</TransactionId>";
    const Caso casos[] = {
        {"resultado vacío", respuestaRecarga("CheckTransaction", ""), 0, false, ""},
        {"sin Result", sobreSoap(R"(<CheckTransactionResponse xmlns="http://tempuri.org/"/>)"), 0, false, ""},
        {"sin código", respuestaRecarga("CheckTransaction", sinCodigo), 0, false, ""},
        {"código vacío", transaccionRecarga("CheckTransaction", "", "ok"), 0, false, ""},
        {"código en blanco", transaccionRecarga("CheckTransaction", "  ", "ok"), 0, false, ""},
        {"aprobada con blancos", transaccionRecarga("CheckTransaction", " 000 ", "ok"), 0, true, "000"},
        {"no encontrada", transaccionRecarga("CheckTransaction", "14", "No encontrada"), 1, true, "000"},
    };
    const QString pregunta = QStringLiteral(
        "El proveedor no dijo si el movimiento No. %1 de recargas y servicios se cobró; no se envió de "
        "nuevo para no cobrarlo dos veces. ¿Deseas consultarlo otra vez?");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ServidorFalso s(autoridad);
        ranuras(s);
        s.responder = [&](const PeticionFalsa& p) {
            // The provider would approve a charge in each case, so a case with no charge proves
            // that the module held it back. With code 14 the charge does go out and its 000
            // replaces the refusal; with " 000 " the check alone sells.
            if (p.operacion() == "DoTransaction")
                return RespuestaFalsa{200, transaccionRecarga("DoTransaction", "000")};
            return RespuestaFalsa{200, c.check};
        };
        const int mov = movimiento(2);
        // Sent once before, its answer lost on the way.
        sql(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Envios = 1 WHERE Id = :m"),
            {{QStringLiteral("m"), mov}});
        // The No answers the offer to check again. Sold cases ask nothing, so an answer queued for
        // them would be left over for a later question.
        if (!c.vendida)
            dialogos.queueNo();
        // shown is used here because the question must be seen along with the closing message, and
        // in its order.
        const qsizetype n0 = dialogos.shown.size();
        const auto g = guardar(ventaCon(mov));
        const QStringList avisos = dialogos.shown.mid(n0);
        EXPECT_EQ(g.has_value(), c.vendida) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(s.cuenta("DoTransaction"), c.cargos);
        EXPECT_EQ(respuesta(mov), QString::fromLatin1(c.codigo));
        if (c.vendida) {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(avisos, (QStringList{pregunta.arg(mov), QString::fromUtf8(kAlto)}));
        // Holding the movement leaves the send count as it was, so the next save starts with a
        // check again.
        EXPECT_EQ(numero(QStringLiteral("SELECT Envios FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                         {{QStringLiteral("m"), mov}}),
                  1);
        // "Reintentar" of a movement a sale holds: the same check, the same hold.
        sql(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = 9 WHERE Id = :m"),
            {{QStringLiteral("m"), mov}});
        // Reintentar turns away a movement without a sale, so Nota was set to 9 just above to get
        // as far as the check. This second No declines the offer that follows it.
        dialogos.queueNo();
        const qsizetype n1 = dialogos.shown.size();
        TRecargas r(*ctx);
        r.Red = enlace->Red;
        r.Reintentar(mov);
        EXPECT_EQ(s.cuenta("DoTransaction"), 0);
        EXPECT_EQ(dialogos.shown.mid(n1), QStringList{pregunta.arg(mov)});
    }
}

// The cashier takes the offer: the check goes again and its approval sells without a charge.
TEST_P(Recargas, CheckWithoutCodeIsOfferedAgain) {
    int checks = 0;
    servidor->responder = [&](const PeticionFalsa& p) {
        if (p.operacion() == "DoTransaction")
            return RespuestaFalsa{200, transaccionRecarga("DoTransaction", "000")};
        // The first check comes back with an empty code and the second with 000, so the sale
        // depends on the repeated check being made.
        return RespuestaFalsa{200, transaccionRecarga("CheckTransaction", ++checks == 1 ? "" : "000")};
    };
    const int mov = movimiento(2);
    sql(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Envios = 1 WHERE Id = :m"),
        {{QStringLiteral("m"), mov}});
    // Queued before the save because the question comes up while guardar is running.
    dialogos.queueYes();
    const auto g = guardar(ventaCon(mov));
    ASSERT_TRUE(g) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(servidor->cuenta("CheckTransaction"), 2);
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 0);
    EXPECT_EQ(respuesta(mov), QStringLiteral("000"));
}

// A charge answered " 000 " is an approval: the sale is stored and nobody reads "ok" as a refusal.
TEST_P(Recargas, ApprovalCodeWithBlanksSells) {
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), " 000 ", "ok")};
    };
    const int mov = movimiento(2);
    const auto g = guardar(ventaCon(mov));
    ASSERT_TRUE(g) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(respuesta(mov), QStringLiteral("000"));
    // Here the response is filled in by hand and has not been through the reader, so
    // MensajeRespuestaRecarga must ignore the blank itself. An empty result means there is nothing
    // to tell the cashier.
    TransactionResponse conBlanco;
    conBlanco.ResponseCode = QStringLiteral(" 000");
    conBlanco.ResponseMessage = QStringLiteral("ok");
    EXPECT_EQ(MensajeRespuestaRecarga(conBlanco), QString());
}

// A movement another till is sending is left to it until its claim runs out; a till that died
// while sending holds it no longer than that, and then the check decides.
TEST_P(Recargas, SendOnItsWayElsewhereIsNotSentAgain) {
    // The check denies the charge with code 14 and the charge is approved, so once the claim has
    // run out the expected path is one check followed by one charge.
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(),
                                                      p.operacion() == "CheckTransaction" ? "14" : "000",
                                                      "No encontrada")};
    };
    const QDateTime ahora(QDate(2026, 3, 5), QTime(12, 0));
    platform::Clock::set(ahora);
    const int mov = movimiento(2);
    // Puts the movement in the state a sending till leaves behind: counted as sent once, and
    // claimed until 12:02:00.
    sql(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Envios = 1, EnvioHasta = :hasta WHERE Id = :m"),
        {{QStringLiteral("m"), mov}, {QStringLiteral("hasta"), ahora.addSecs(120)}});
    const qsizetype n0 = dialogos.messages().size();
    EXPECT_FALSE(guardar(ventaCon(mov)));
    // While the claim lasts not even a check goes out: the provider might not know the charge yet
    // and answer that it never happened, which would free it for a second one.
    EXPECT_TRUE(servidor->peticiones().empty());
    EXPECT_EQ(
        dialogos.messages().mid(n0),
        (QStringList{QStringLiteral("El movimiento No. %1 de recargas y servicios se está cobrando desde "
                                    "otra caja; no se envió de nuevo. Espera su respuesta y vuelve a "
                                    "cobrar la venta, gracias!")
                         .arg(mov),
                     QString::fromUtf8(kAlto)}));
    // 12:02:01, one second past the claim.
    platform::Clock::set(ahora.addSecs(121));
    ASSERT_TRUE(guardar(ventaCon(mov))) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(servidor->cuenta("CheckTransaction"), 1);
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    // The claim is cleared once the charge has its answer, so it does not keep the movement busy
    // until its time runs out.
    EXPECT_TRUE(
        isNull(scalar(ctx->cnn, QStringLiteral("SELECT EnvioHasta FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                      {{QStringLiteral("m"), mov}})));
}

// The provider charged a movement once; a second ticket holding it is not stored.
TEST_P(Recargas, MovementIsSoldInOneSaleOnly) {
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), "000")};
    };
    const int mov = movimiento(2);
    const auto primera = guardar(ventaCon(mov));
    ASSERT_TRUE(primera) << dialogos.messages().join(u'\n').toStdString();
    const int antes = ventas();
    // Stock of the ordinary product after the first sale. The refused ticket holds that product
    // too, so an unchanged figure shows that the whole sale was undone, not just its top-up line.
    const double existencia1 = existencia(1);
    EXPECT_FALSE(guardar(ventaCon(mov)));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El movimiento No. %1 de recargas y servicios ya está en la venta No. %2; esta "
                             "venta no se guardó. Quita la recarga del ticket para cobrarla, gracias!")
                  .arg(mov)
                  .arg(primera->Nota));
    EXPECT_EQ(ventas(), antes);
    EXPECT_EQ(existencia(1), existencia1);
    // The second save finds the stored 000 and sends nothing; what stops it is the sale number
    // already on the movement.
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                     {{QStringLiteral("m"), mov}}),
              primera->Nota);
}

// Two tills, each a process of its own, save a ticket with the same movement while the first
// one's charge is still on its way: the provider gets one charge and one sale holds it.
TEST_P(Recargas, TwoTillProcessesChargeAMovementOnce) {
    // llego reports that the first charge has reached the server, and suelta keeps its answer back
    // until the test has seen what the second till does.
    std::promise<void> llego, suelta;
    std::shared_future<void> soltada = suelta.get_future().share();
    std::atomic<int> cargos{0};
    servidor->responder = [&](const PeticionFalsa& p) {
        // Only the first charge is held. The count also protects llego, since setting a promise
        // twice throws; a second charge would be answered at once and show up in the final count.
        if (p.operacion() == "DoTransaction" && ++cargos == 1) {
            llego.set_value();
            soltada.wait();
        }
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(),
                                                      p.operacion() == "CheckTransaction" ? "14" : "000",
                                                      "No encontrada")};
    };
    // The first charge is let go however the test ends.
    struct Suelta {
        // A failed ASSERT leaves the test early, and the server would then wait on soltada for
        // ever; the destructor prevents that. hecho makes the release happen once, because a
        // second set_value throws.
        std::promise<void>& p;
        bool hecho = false;
        void operator()() {
            if (!hecho)
                p.set_value();
            hecho = true;
        }
        ~Suelta() { (*this)(); }
    } soltar{suelta};
    const int mov = movimiento(2);
    const auto iniciar = [&](int usuario) {
        // The installation supplies the root and the database prefix; these four arguments follow
        // them in the order the program reads: user, movement, address, CA file.
        return ProcesoPrueba(
            QUVO_RECARGA_PROCESO, *instalacion,
            {QString::number(usuario), QString::number(mov), servidor->url(), autoridad.ca()});
    };
    ProcesoPrueba a = iniciar(1);
    // The second till starts only when the first one's charge is at the provider, and therefore
    // already claimed. If it never arrives, the output of the first process is printed to explain
    // why.
    ASSERT_EQ(llego.get_future().wait_for(std::chrono::minutes(2)), std::future_status::ready)
        << a.lineas().join(u'\n').toStdString() << a.errores().toStdString();
    ProcesoPrueba b = iniciar(2);
    // The second till has to finish before the first charge is released; the other way round it
    // could find an answer already stored and take a different path.
    const QStringList deB = b.terminar();
    soltar();
    const QStringList deA = a.terminar();
    ASSERT_EQ(deA.size(), 1) << deA.join(u'\n').toStdString();
    EXPECT_TRUE(deA[0].startsWith(QLatin1String("ok "))) << deA[0].toStdString();
    EXPECT_EQ(deB, (QStringList{QStringLiteral("aviso El movimiento No. %1 de recargas y servicios se está "
                                               "cobrando desde otra caja; no se envió de nuevo. Espera su "
                                               "respuesta y vuelve a cobrar la venta, gracias!")
                                    .arg(mov),
                                QStringLiteral("aviso ") + QString::fromUtf8(kAlto)}));
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Envios FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                     {{QStringLiteral("m"), mov}}),
              1);
    EXPECT_EQ(ventas(), 1);
    // The first till printed "ok " and the sale number; dropping those 3 characters leaves the
    // number that the movement must carry.
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                     {{QStringLiteral("m"), mov}}),
              deA[0].mid(3).toInt());
}

// The slot's time-out setting: empty waits the default, not for ever; a text that is no number
// stops the sale before anything is sent.
TEST_P(Recargas, TimeOutSettingOfTheSlot) {
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), "000")};
    };
    // An empty text and 0 both let the charge through, so 0 must not be taken as a wait of no time
    // at all. "treinta" cannot be read as a number and no charge is sent.
    const std::pair<const char*, bool> casos[] = {{"", true}, {"0", true}, {"treinta", false}};
    for (const auto& [tiempo, vendida] : casos) {
        SCOPED_TRACE(tiempo);
        ctx->Rec_TimeOutServ2 = QString::fromLatin1(tiempo);
        const int mov = movimiento(2);
        // The server is shared by the three cases, so each one compares against the count it
        // started from.
        const int enviadas = servidor->cuenta("DoTransaction");
        EXPECT_EQ(guardar(ventaCon(mov)).has_value(), vendida);
        EXPECT_EQ(servidor->cuenta("DoTransaction"), enviadas + (vendida ? 1 : 0));
    }
}

// Movement 4242 is never inserted. The provider would approve it, so the refusal comes from the
// module looking the movement up before it sends.
TEST_P(Recargas, UnknownMovementIsRefusedWithoutARequest) {
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), "000")};
    };
    EXPECT_FALSE(guardar(ventaCon(4242)));
    EXPECT_TRUE(servidor->peticiones().empty());
    EXPECT_EQ(dialogos.messages().value(0),
              QStringLiteral("No existe el movimiento No. 4242 de recargas y servicios; no se envió nada al "
                             "proveedor."));
    EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(kAlto));
}

// A provider whose certificate nobody vouches for gets nothing.
TEST_P(Recargas, UntrustedCertificateIsRefused) {
    // The false gives the server a certificate that the fixture's CA does not cover. The
    // connection fails before a request is delivered, so the ready approval is never used and
    // nothing is stored.
    ServidorFalso ajeno(autoridad, false);
    ranuras(ajeno);
    ajeno.responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), "000")};
    };
    const int mov = movimiento(2);
    EXPECT_FALSE(guardar(ventaCon(mov)));
    EXPECT_TRUE(ajeno.peticiones().empty());
    EXPECT_EQ(respuesta(mov), QString());
}

// The retry works in two steps: it turns away a movement without a sale number, then asks the
// provider before charging. Unlike the sale save, it checks even a movement that was never sent.
TEST_P(Recargas, RetryChecksThenChargesOnlyPaidMovements) {
    const int mov = movimiento(2);
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(),
                                                      p.operacion() == "CheckTransaction" ? "14" : "000",
                                                      "No encontrada")};
    };
    TRecargas r(*ctx);
    r.Red = enlace->Red;
    r.Reintentar(mov);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El movimiento no puede reintentarse por que no fue pagado, gracias!"));
    EXPECT_TRUE(servidor->peticiones().empty());
    sql(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = 9 WHERE Id = :m"),
        {{QStringLiteral("m"), mov}});
    const qsizetype n0 = dialogos.messages().size();
    r.Reintentar(mov);
    // Slot 2 tells the check's refusal; then the charge goes and is approved.
    EXPECT_EQ(dialogos.messages().value(n0),
              QStringLiteral(
                  "No se pudo realizar la transacción: No encontrada, por favor revísalo y reinténtalo en "
                  "el registro de movimientos, gracias!"));
    // One check answered 14, then one charge answered 000. The check's refusal is shown but not
    // final: the answer left stored is the charge's.
    EXPECT_EQ(servidor->cuenta("CheckTransaction"), 1);
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    EXPECT_EQ(respuesta(mov), QStringLiteral("000"));
}

// The catalogue of both slots; a reload that fails halfway keeps what was stored.
TEST_P(Recargas, CatalogueReloadSwapsWholeOrNotAtAll) {
    bool falla = false;
    servidor->responder = [&](const PeticionFalsa& p) {
        // Both slots share the server, so the start of the path tells which one is asking; rfind
        // with position 0 is a starts-with test.
        const bool uno = p.ruta.rfind("/uno", 0) == 0;
        if (p.operacion() == "GetAvailableCarriers")
            return RespuestaFalsa{
                200,
                respuestaRecarga(
                    "GetAvailableCarriers",
                    uno ? "<Carrier><CarrierId>1</CarrierId><CarrierName>Telcel</CarrierName></Carrier>"
                        : "<Carrier><CarrierId>1</CarrierId><CarrierName>CFE</CarrierName></Carrier>"
                          "<Carrier><CarrierId>8</CarrierId><CarrierName>Telmex</CarrierName></Carrier>")};
        const std::string carrier = campoPeticion(p.cuerpo, "CarrierId");
        // Carrier 8 exists only in slot 2, so slot 1 can still be fetched in full when this fails.
        // That makes it a half-finished reload.
        if (falla && carrier == "8")
            return RespuestaFalsa{500, "error", "text/plain"};
        // The product id is the carrier with a 0 appended, 1 giving 10 and 8 giving 80. Both slots
        // thus have a product 10, and they stay apart only by Service. LenghtRef1 is spelled as
        // the reader expects it, and Desconocido is an element it has to skip.
        const std::string producto =
            "<Product><ProductId>" + carrier + "0</ProductId><ProductName>" +
            (uno ? "TELCEL 100" : "Pago " + carrier) +
            "</ProductName><Reference1>Teléfono</Reference1><LenghtRef1>10</LenghtRef1><Amount>100</Amount>"
            "<ExtraChargeEndClient>5</ExtraChargeEndClient><OrderPriority>2</OrderPriority><CarrierId>" +
            carrier + "</CarrierId><Info1>Sin devoluciones</Info1><Desconocido>x</Desconocido></Product>";
        return RespuestaFalsa{200, documentoRecarga("GetProductsByCarrier",
                                                    "<ArrayOfProduct>" + producto + "</ArrayOfProduct>")};
    };
    TRecargas r(*ctx);
    r.Red = enlace->Red;
    r.CargarProductosyProveedores(2);
    // Lists carriers, then products, each ordered by slot and id, so that two snapshots can be
    // compared as whole lists whatever order the rows were stored in.
    const auto catalogo = [this] {
        QStringList l;
        for (const QVariantList& f : rowValues(
                 ctx->cnn,
                 QStringLiteral("SELECT Service, Id, Nombre FROM Tbl_Rec_Carriers ORDER BY Service, Id")))
            l << QStringLiteral("%1:%2:%3").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toString());
        for (const QVariantList& f :
             rowValues(ctx->cnn,
                       QStringLiteral("SELECT Service, Id, Nombre, TamRef1, CargosExtrasClientes, Info1 FROM "
                                      "Tbl_Rec_Productos ORDER BY Service, Id")))
            l << QStringLiteral("%1:%2:%3:%4:%5:%6")
                     .arg(f[0].toInt())
                     .arg(f[1].toInt())
                     .arg(f[2].toString())
                     .arg(f[3].toInt())
                     .arg(f[4].toDouble())
                     .arg(f[5].toString());
        return l;
    };
    const QStringList completo = catalogo();
    EXPECT_EQ(completo, (QStringList{QStringLiteral("1:1:Telcel"), QStringLiteral("2:1:CFE"),
                                     QStringLiteral("2:8:Telmex"),
                                     QStringLiteral("1:10:TELCEL 100:10:5:Sin devoluciones"),
                                     QStringLiteral("2:10:Pago 1:10:5:Sin devoluciones"),
                                     QStringLiteral("2:80:Pago 8:10:5:Sin devoluciones")}));
    // Carrier 8 of slot 2. With no products found, value(0) would give a default one and the
    // amount would not be 100.
    EXPECT_EQ(r.ProductosDe(8, 2).value(0).Monto, 100);

    // The products of Telmex cannot be had: both tries fail, the cashier is told, nothing changes.
    falla = true;
    EXPECT_FALSE(r.CargarCatalogo(2));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Problemas al cargar los proveedores y productos de recargas y "
                             "servicios!, por favor checa la conexión de red."));
    EXPECT_EQ(catalogo(), completo);

    // Slot 1 without client id keeps its carriers but loses their products; slot 2 without WSDL
    // loses everything.
    falla = false;
    ctx->Rec_ClienteIdServ1.clear();
    ctx->Rec_WSDLServ2.clear();
    r.CargarProductosyProveedores(2);
    EXPECT_EQ(catalogo(), QStringList{QStringLiteral("1:1:Telcel")});
}

// A server restart (or a closed file) while the catalogue is fetched: it is stored once, whole, on
// a new session, in place of the old one.
TEST_P(Recargas, CatalogueIsStoredOnceAfterALostSession) {
    // An old carrier that the provider no longer lists. If the reload added to the stored
    // catalogue instead of replacing it, this row would still be there at the end.
    sql(QStringLiteral(
        "INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (5, 'Viejo', 1, 1)"));
    servidor->responder = [&](const PeticionFalsa& p) {
        if (p.operacion() == "GetAvailableCarriers")
            return RespuestaFalsa{
                200, respuestaRecarga(
                         "GetAvailableCarriers",
                         "<Carrier><CarrierId>1</CarrierId><CarrierName>Telcel</CarrierName></Carrier>")};
        return RespuestaFalsa{
            200, documentoRecarga("GetProductsByCarrier",
                                  "<ArrayOfProduct><Product><ProductId>10</ProductId><ProductName>TELCEL "
                                  "100</ProductName><Amount>100</Amount><CarrierId>1</CarrierId></Product>"
                                  "</ArrayOfProduct>")};
    };
    TRecargas r(*ctx);
    r.Red = enlace->Red;
    // The session is lost before the load starts, so storing has to open a new one and the load
    // must not throw.
    prueba::perderSesion(ctx->cnn);
    EXPECT_NO_THROW(r.CargarProductosyProveedores(2));
    QStringList catalogo;
    // UNION ALL keeps repeated rows, so a catalogue stored twice would show up as extra lines. The
    // query has no order of its own, hence the sort before comparing.
    for (const QVariantList& f :
         rowValues(ctx->cnn, QStringLiteral("SELECT 'c', Service, Id, Nombre FROM Tbl_Rec_Carriers UNION ALL "
                                            "SELECT 'p', Service, Id, Nombre FROM Tbl_Rec_Productos")))
        catalogo << QStringLiteral("%1:%2:%3:%4")
                        .arg(f[0].toString())
                        .arg(f[1].toInt())
                        .arg(f[2].toInt())
                        .arg(f[3].toString());
    catalogo.sort();
    EXPECT_EQ(catalogo,
              (QStringList{QStringLiteral("c:1:1:Telcel"), QStringLiteral("c:2:1:Telcel"),
                           QStringLiteral("p:1:10:TELCEL 100"), QStringLiteral("p:2:10:TELCEL 100")}));
}

// A provider that does not answer holds the start for one time-out, not one per call or try.
TEST_P(Recargas, SilentProviderHoldsTheStartOnce) {
    // Each answer is held, so the very first call, for a list of carriers, runs into the time-out.
    servidor->responder = [](const PeticionFalsa&) { return RespuestaFalsa{200, "", "text/xml", {}, true}; };
    TRecargas r(*ctx);
    r.Red = enlace->Red;
    r.Red.EsperaGeneral = 1;
    EXPECT_FALSE(r.CargarCatalogo(1));
    servidor->soltar();
    // A single request, although two slots are configured: after one time-out the load gives up
    // instead of trying the other slot. The server is released first, once the call has returned.
    EXPECT_EQ(servidor->peticiones().size(), 1u);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Problemas al cargar los proveedores y productos de recargas y "
                             "servicios!, por favor checa la conexión de red."));
}

// Ids are read strictly and other numbers leniently: a ProductId of "x1" or a text that is not XML
// throws, while an Amount of "abc" becomes 0 and the product is kept with its remaining fields.
TEST(RecargasDocumentos, ProductsDocumentRefusesBadIds) {
    EXPECT_THROW(
        LeerProductosRecarga(QStringLiteral("<ArrayOfProduct><Product><ProductId>x1</ProductId></Product>"
                                            "</ArrayOfProduct>")),
        std::runtime_error);
    EXPECT_THROW(LeerProductosRecarga(QStringLiteral("no es xml")), std::runtime_error);
    const auto l =
        LeerProductosRecarga(QStringLiteral("<ArrayOfProduct><Product><ProductId>5</ProductId><Amount>abc</"
                                            "Amount><LenghtRef2>4</LenghtRef2></Product>"
                                            "</ArrayOfProduct>"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Id, 5);
    EXPECT_EQ(l[0].Monto, 0) << "a value that is no number leaves 0";
    EXPECT_EQ(l[0].TamRef2, 4);
}

// Supplies the parameter values for the TEST_P cases above, which do not run without an
// instantiation. RecargasDocumentos is a plain TEST and runs once, with no database.
QUVO_MOTORES(Recargas);

} // namespace
} // namespace prueba
