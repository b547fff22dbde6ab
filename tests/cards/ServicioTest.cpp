#include "ProveedorFalso.h"

#include "cards/PagoTarjetas.h"
#include "platform/net/NetError.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using prueba::PeticionFalsa;
using prueba::RespuestaFalsa;

// The form fields of a multipart request.
std::map<QString, QString> campos(const PeticionFalsa& p) {
    std::map<QString, QString> c;
    for (const auto& [n, v] : p.campos)
        c.emplace(QString::fromStdString(n), QString::fromStdString(v));
    return c;
}

QString sha1(const QString& texto) {
    return QString::fromLatin1(QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha1).toHex());
}

std::string resultado(const QString& status, const QString& descripcion, const QString& causa = {},
                      const QString& comentario = {}, const QString& referencia = QStringLiteral("0-T01-15"),
                      const QString& importe = QStringLiteral("150.5")) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><PVresultado><folio>F88</folio>"
                          "<terminal>T01</terminal><status>%1</status><descripcion>%2</descripcion>"
                          "<corte>C1</corte><tarjeta>XXXXXXXXXXXX12345</tarjeta><referencia>%5</referencia>"
                          "<aprobacion>AP77</aprobacion><causaDenegada>%3</causaDenegada>"
                          "<statusComentario>%4</statusComentario><importe>%6</importe>"
                          "<fecha>2026-12-12</fecha></PVresultado>")
        .arg(status, descripcion, causa, comentario, referencia, importe)
        .toStdString();
}

TEST(PagoTarjetas, ReferenceAndDigest) {
    EXPECT_EQ(ReferenciaPago(0, QStringLiteral("T01"), 15), QStringLiteral("0-T01-15"));
    EXPECT_EQ(ReferenciaPago(3, QString(), 1), QStringLiteral("3--1"));
    const struct {
        QStringList valores;
        QString contrasena, texto;
    } casos[] = {
        {{QStringLiteral("00"), QStringLiteral("T01"), QStringLiteral("150"), QStringLiteral("0-T01-15")},
         QStringLiteral("secreto"),
         QStringLiteral("00T011500-T01-15secreto")},
        {{QStringLiteral("00"), QString(), QStringLiteral("99.5"), QStringLiteral("0--1")},
         QStringLiteral("s"),
         QStringLiteral("0099.50--1s")},
        {{QStringLiteral("4471")}, QStringLiteral("secreto"), QStringLiteral("4471secreto")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CadenaEncriptada(c.valores, c.contrasena), sha1(c.texto)) << c.texto.toStdString();
}

class Servicio : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        ctx->EstablecerUsuario(1, QStringLiteral("Admin"));
        servidor = std::make_unique<prueba::ServidorFalso>(autoridad);
        servidor->responder = [this](const PeticionFalsa& p) {
            if (p.ruta == "/v2/nuevaventa.ashx")
                return RespuestaFalsa(200, "4471", "text/plain");
            return RespuestaFalsa(200, ++polls <= pendientes ? std::string("901") : final, "text/plain");
        };
    }
    TServicioPagoTarjetas servicio(const QString& direccion = {}) {
        TAjustesPagoTarjetas a;
        a.direccion = direccion.isEmpty() ? servidor->url() : direccion;
        a.terminal = QStringLiteral("T01");
        a.contrasena = QStringLiteral("secreto");
        a.red.caFile = autoridad.ca();
        TServicioPagoTarjetas s(*ctx, a);
        s.Esperar = [this](int ms) { esperado += ms; };
        return s;
    }
    int movimientos() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosTarjetas")).toInt();
    }

    prueba::ScriptedDialogs dialogos;
    prueba::AutoridadPrueba autoridad;
    std::unique_ptr<prueba::ServidorFalso> servidor;
    std::atomic<int> polls{0};
    int pendientes = 0;
    std::string final = resultado(QStringLiteral("2"), QStringLiteral("2"));
    int esperado = 0;
};

TEST_P(Servicio, AnApprovedPaymentSignsItsRequestsAdvancesTheCounterAndIsRecorded) {
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_MovimientosTarjetasConsecutivos (Terminal, Consecutivo) VALUES ('T01', 14)"));
    pendientes = 2;
    auto s = servicio();
    const TResultadoPagoTarjeta r = s.Cobrar(QStringLiteral("150.50"));
    EXPECT_TRUE(r.Aprobado());
    EXPECT_FALSE(r.Pendiente);
    EXPECT_EQ(r.Descripcion, QStringLiteral("2"));
    EXPECT_EQ(r.Referencia, QStringLiteral("0-T01-15"));
    EXPECT_EQ(r.Tarjeta, QStringLiteral("XXXXXXXXXXXX12345"));
    EXPECT_DOUBLE_EQ(r.Importe, 150.5);
    EXPECT_EQ(
        valor(QStringLiteral(
                  "SELECT Consecutivo FROM Tbl_App_MovimientosTarjetasConsecutivos WHERE Terminal = 'T01'"))
            .toInt(),
        15);

    const auto peticiones = servidor->peticiones();
    ASSERT_EQ(peticiones.size(), 4u);
    EXPECT_EQ(peticiones[0].ruta, "/v2/nuevaventa.ashx");
    EXPECT_EQ(campos(peticiones[0]),
              (std::map<QString, QString>{
                  {QStringLiteral("tipoPlan"), QStringLiteral("00")},
                  {QStringLiteral("terminal"), QStringLiteral("T01")},
                  {QStringLiteral("importe"), QStringLiteral("150.50")},
                  {QStringLiteral("referencia"), QStringLiteral("0-T01-15")},
                  {QStringLiteral("cadenaEncriptada"), sha1(QStringLiteral("00T01150.500-T01-15secreto"))}}));
    for (size_t i = 1; i < peticiones.size(); ++i) {
        EXPECT_EQ(peticiones[i].ruta, "/v2/resultado.ashx");
        EXPECT_EQ(campos(peticiones[i]),
                  (std::map<QString, QString>{
                      {QStringLiteral("idsolicitud"), QStringLiteral("4471")},
                      {QStringLiteral("cadenaEncriptada"), sha1(QStringLiteral("4471secreto"))}}));
    }
    // The password itself never travels.
    for (const auto& p : peticiones)
        EXPECT_EQ(p.cuerpo.find("secreto"), std::string::npos);

    const auto fila = platform::db::first(
        ctx->cnn,
        QStringLiteral(
            "SELECT Referencia, Folio, Terminal, Status, Descripcion, Tarjeta, Aprobacion, Importe, "
            "Usuario FROM Tbl_App_MovimientosTarjetas"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(0).toString(), QStringLiteral("0-T01-15"));
    EXPECT_EQ(fila->value(1).toString(), QStringLiteral("F88"));
    EXPECT_EQ(fila->value(3).toString(), QStringLiteral("2"));
    EXPECT_EQ(fila->value(6).toString(), QStringLiteral("AP77"));
    EXPECT_EQ(fila->value(7).toString(), QStringLiteral("150.5"));
    EXPECT_EQ(fila->value(8).toInt(), 1);
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_P(Servicio, ARefusalIsRecordedAndShown) {
    final = resultado(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("FONDOS"),
                      QStringLiteral("INSUFICIENTES"));
    auto s = servicio();
    const TResultadoPagoTarjeta r = s.Cobrar(QStringLiteral("150"));
    EXPECT_FALSE(r.Aprobado());
    EXPECT_EQ(r.Status, QStringLiteral("0"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Pago no procesado: FONDOS INSUFICIENTES")});
    EXPECT_EQ(movimientos(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CausaDenegada FROM Tbl_App_MovimientosTarjetas")).toString(),
              QStringLiteral("FONDOS"));
}

TEST_P(Servicio, FortyPendingAnswersKeepTheRequestToAskAgain) {
    pendientes = 1000;
    auto s = servicio();
    const TResultadoPagoTarjeta r = s.Cobrar(QStringLiteral("150"));
    EXPECT_TRUE(r.Pendiente);
    EXPECT_FALSE(r.Aprobado());
    EXPECT_EQ(polls.load(), 40);
    EXPECT_EQ(movimientos(), 0);
    EXPECT_EQ(s.Pendiente(), QStringLiteral("4471"));

    // The customer finished meanwhile: asking again gets the result and forgets the request.
    pendientes = 0;
    const TResultadoPagoTarjeta despues = servicio().ResultadoPago(s.Pendiente(), 1);
    EXPECT_TRUE(despues.Aprobado());
    EXPECT_EQ(movimientos(), 1);
    EXPECT_TRUE(s.Pendiente().isEmpty());
}

// An approval pays only the reference sent and the amount asked; any other is recorded as
// answered and comes back as something for the cashier to resolve.
TEST_P(Servicio, AnApprovalOfAnotherReferenceOrAmountIsNoPayment) {
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_MovimientosTarjetasConsecutivos (Terminal, Consecutivo) VALUES ('T01', 14)"));
    const QString cola =
        QStringLiteral(". No se agregó el pago; revísalo con el banco antes de volver a cobrar, gracias!");
    const QString pedido = QStringLiteral(", y se pidió la referencia 0-T01-15 por $150.50");
    const struct {
        const char* referencia;
        const char* importe;
        QString discrepancia;
    } casos[] = {
        {"0-T01-15", "150.50", {}},
        {"0-T01-15", "abc", QStringLiteral("referencia 0-T01-15 por \"abc\"")},
        {"0-T01-15", "", QStringLiteral("referencia 0-T01-15 por \"\"")},
        {"0-T01-15", "1500.5", QStringLiteral("referencia 0-T01-15 por $1,500.50")},
        {"0-T01-15", "150", QStringLiteral("referencia 0-T01-15 por $150.00")},
        {"0-T01-9", "150.5", QStringLiteral("referencia 0-T01-9 por $150.50")},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        sql(QStringLiteral("UPDATE Tbl_App_MovimientosTarjetasConsecutivos SET Consecutivo = 14"));
        final = resultado(QStringLiteral("2"), QStringLiteral("2"), {}, {}, QString::fromLatin1(c.referencia),
                          QString::fromLatin1(c.importe));
        const TResultadoPagoTarjeta r = servicio().Cobrar(QStringLiteral("150.50"));
        EXPECT_EQ(movimientos(), ++n);
        if (c.discrepancia.isEmpty()) {
            EXPECT_TRUE(r.Aprobado());
            EXPECT_TRUE(r.Discrepancia.isEmpty());
            continue;
        }
        EXPECT_FALSE(r.Aprobado());
        EXPECT_EQ(r.Discrepancia,
                  QStringLiteral("El servidor de pagos aprobó un cobro que no es el solicitado: ") +
                      c.discrepancia + pedido + cola);
    }
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// A request left pending is held to what it asked when its answer finally comes.
TEST_P(Servicio, APendingRequestAnsweredLaterIsCheckedAgainstWhatItAsked) {
    pendientes = 1000;
    const TResultadoPagoTarjeta r = servicio().Cobrar(QStringLiteral("150"));
    ASSERT_TRUE(r.Pendiente);
    pendientes = 0;
    final = resultado(QStringLiteral("2"), QStringLiteral("2"), {}, {}, QStringLiteral("0-T01-1"),
                      QStringLiteral("1500"));
    const TResultadoPagoTarjeta despues = servicio().ResultadoPendiente();
    EXPECT_FALSE(despues.Aprobado());
    EXPECT_TRUE(
        despues.Discrepancia.startsWith(QStringLiteral("El servidor de pagos aprobó un cobro que no es el "
                                                       "solicitado: referencia 0-T01-1 por $1,500.00, y se "
                                                       "pidió la referencia 0-T01-1 por $150.00")));
    EXPECT_TRUE(servicio().Pendiente().isEmpty());

    pendientes = 1000;
    polls = 0;
    ASSERT_TRUE(servicio().Cobrar(QStringLiteral("80")).Pendiente);
    pendientes = 0;
    final = resultado(QStringLiteral("2"), QStringLiteral("2"), {}, {}, QStringLiteral("0-T01-2"),
                      QStringLiteral("80.00"));
    const TResultadoPagoTarjeta bien = servicio().ResultadoPendiente();
    EXPECT_TRUE(bien.Aprobado());
    EXPECT_DOUBLE_EQ(bien.Importe, 80);
}

TEST_P(Servicio, OnlyVerifiedHttpsIsSpoken) {
    prueba::ServidorFalso ajeno(autoridad, false);
    ajeno.responder = [](const PeticionFalsa&) { return RespuestaFalsa(200, "4471", "text/plain"); };
    const QString plano = servidor->url().replace(QStringLiteral("https://"), QStringLiteral("http://"));
    for (const QString& direccion : {plano, ajeno.url()}) {
        auto s = servicio(direccion);
        EXPECT_THROW(s.Cobrar(QStringLiteral("150")), platform::net::NetError) << direccion.toStdString();
        EXPECT_EQ(s.IdSolicitud, QStringLiteral("0"));
    }
    EXPECT_TRUE(ajeno.peticiones().empty());
    EXPECT_EQ(movimientos(), 0);
    // A request that was not answered leaves the counter where it was.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT COUNT(*) FROM Tbl_App_MovimientosTarjetasConsecutivos WHERE Consecutivo > 0"))
                  .toInt(),
              0);
}

QUVO_MOTORES(Servicio);

} // namespace
