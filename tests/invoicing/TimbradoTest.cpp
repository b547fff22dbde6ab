/*
 * Tests invoice stamping and cancellation from the text of the messages up to the whole service,
 * against HTTPS peers on loopback. The first tests feed prepared values to the functions that
 * build and read messages; the fixtures then start a fake server whose `responder` decides each
 * answer. The stamping tests follow one rule: an attempt that surely failed is stored as Fallido,
 * while one that may have reached the provider is stored as EnviadoDesconocido and looked up
 * before it is sent again. They check the returned result, the row in Tbl_App_Timbrados and the
 * number of requests the peer received.
 */
#include "invoicing/Timbrado.h"
#include "AvanceAnotado.h"
#include "ProveedorFalso.h"
#include "invoicing/CancelacionFactura.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/NubeTimbrado.h"
#include "invoicing/ServicioTimbrado.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/Instalacion.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace prueba;
using platform::net::HttpError;

namespace {

// The seal appears twice, as Sello of the document and as SelloCFD of the stamp. It equals the
// Sello in kSellado, which is what makes this a stamp for that document; changing one without the
// other turns the success cases into "another document" cases.
const std::string kTimbrado =
    R"(<cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" Sello="SELLOEMISOR"><cfdi:Complemento>)"
    R"(<tfd:TimbreFiscalDigital xmlns:tfd="http://www.sat.gob.mx/TimbreFiscalDigital" Version="1.1" )"
    R"(UUID="6F1B3C2A-0000-4000-8000-00000000ABCD" FechaTimbrado="2026-12-12T10:00:00" RfcProvCertif="PRV010101AA1" )"
    R"(SelloCFD="SELLOEMISOR" NoCertificadoSAT="00001000000500000000" SelloSAT="SELLOSAT"/>)"
    R"(</cfdi:Complemento></cfdi:Comprobante>)";

// Works on one character at a time, so the ampersand of an entity just written is never escaped
// again. `<a b="1">` becomes `&lt;a b=&quot;1&quot;&gt;`, the form a document has as text inside a
// SOAP field.
std::string escapado(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c == '&')
            o += "&amp;";
        else if (c == '"')
            o += "&quot;";
        else
            o += c;
    }
    return o;
}

// Differs from the UUID in kTimbrado, so a query for it can prove that a refused stamp was not
// stored.
const std::string kUUIDOtro = "0A0B0C0D-0000-4000-8000-00000000EEEE";

// A stamped document whose stamp covers the seal `sello`.
std::string timbre(const std::string& sello, const std::string& uuid) {
    // Starts from kTimbrado and swaps the seal in both of its places, then the UUID. The search
    // resumes after the inserted text, so a new value that contains the old one cannot loop
    // forever.
    std::string t = kTimbrado;
    for (const auto& [de, a] : {std::pair<std::string, std::string>{"SELLOEMISOR", sello},
                                {"6F1B3C2A-0000-4000-8000-00000000ABCD", uuid}})
        for (auto i = t.find(de); i != std::string::npos; i = t.find(de, i + a.size()))
            t.replace(i, de.size(), a);
    return t;
}

// The operation must be the one being answered, because it names the response and result elements.
// The stamped document travels escaped, as text of XMLResultado, and not as child elements.
std::string exito(const std::string& operacion, const std::string& timbrado = kTimbrado) {
    return respuestaSoap(
        operacion, "<a:CodigoRespuesta>200</a:CodigoRespuesta><a:OperacionExitosa>true</a:OperacionExitosa>"
                   "<a:XMLResultado>" +
                       escapado(timbrado) + "</a:XMLResultado>");
}

// The detail is fixed to "detalle", so a refusal with code 301 and message "XML mal formado" is
// expected to read "Error!!!XML mal formado - detalle - 301". The element names stay those of
// TimbrarCFDI even where a test gives this answer to a query.
std::string rechazo(const std::string& codigo, const std::string& mensaje) {
    return respuestaSoap("TimbrarCFDI",
                         "<a:CodigoRespuesta>" + codigo + "</a:CodigoRespuesta><a:MensajeError>" + mensaje +
                             "</a:MensajeError><a:MensajeErrorDetallado>detalle</"
                             "a:MensajeErrorDetallado><a:OperacionExitosa>false</a:OperacionExitosa>");
}

// The document sent by the tests that go through timbrar(). Tests that need several documents copy
// it and replace SELLOEMISOR, since the seal is what ties a stamp to its document.
const QByteArray kSellado =
    R"(<?xml version="1.0" encoding="UTF-8"?><cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" Serie="A" Folio="7" Sello="SELLOEMISOR" Total="1160.00"/>)";

} // namespace

// The envelope is compared as a whole, so field order, namespaces, escaping and the final newline
// are all part of what is fixed here. The fields come out in the order they were given.
TEST(SobreSoap, TimbrarCFDIComoViajaConTextoEscapado) {
    const QByteArray sobre = TServicioTimbrado::Sobre(
        QStringLiteral("TimbrarCFDI"), {{QStringLiteral("usuario"), QStringLiteral("demo")},
                                        {QStringLiteral("password"), QStringLiteral("p&<>")},
                                        {QStringLiteral("cadenaXML"), QStringLiteral("<a b=\"1\">x & y</a>")},
                                        {QStringLiteral("referencia"), QStringLiteral("A7")}});
    // The password `p&<>` and the quotes in cadenaXML show that both are escaped as text: the
    // document inside the envelope is a string, not nested XML.
    EXPECT_EQ(
        sobre.toStdString(),
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)"
        R"(<TimbrarCFDI xmlns="http://tempuri.org/"><usuario>demo</usuario><password>p&amp;&lt;&gt;</password>)"
        R"(<cadenaXML>&lt;a b=&quot;1&quot;&gt;x &amp; y&lt;/a&gt;</cadenaXML><referencia>A7</referencia>)"
        R"(</TimbrarCFDI></s:Body></s:Envelope>)"
        "\n");
    // The service picks the contract name in the action, IWSCFDI33 or IWSTFD. The value has no
    // quotes here; the request header carries it inside quotes, as the stamping test below checks.
    EXPECT_EQ(TServicioTimbrado(TServicioFEL::WSCFDI33, {}).AccionSoap(QStringLiteral("TimbrarCFDI")),
              QStringLiteral("http://tempuri.org/IWSCFDI33/TimbrarCFDI"));
    EXPECT_EQ(TServicioTimbrado(TServicioFEL::WSTFD, {}).AccionSoap(QStringLiteral("ConsultarCreditos")),
              QStringLiteral("http://tempuri.org/IWSTFD/ConsultarCreditos"));
}

TEST(RespuestaSoap, CamposAusentesNulosYFaltas) {
    // No OperacionExitosa and no XMLResultado: a refusal with an empty document.
    auto r = LeeRespuestaTFD(platform::net::soapBody(QByteArray::fromStdString(respuestaSoap(
                                 "TimbrarCFDI", "<a:CodigoRespuesta>CFDI40225</a:CodigoRespuesta>"
                                                "<a:XMLResultado i:nil=\"true\"/>"))),
                             QStringLiteral("TimbrarCFDI"));
    // An absent flag has to read as false: taking it for success would accept an answer that
    // stamped nothing. The code is still read, so the refusal can be explained.
    EXPECT_FALSE(r.OperacionExitosa);
    EXPECT_EQ(r.CodigoRespuesta, QStringLiteral("CFDI40225"));
    EXPECT_TRUE(r.XMLResultado.isEmpty());

    // A nil list reads as no packages, and the answer as a whole still counts as successful.
    auto c = LeeRespuestaCreditos(platform::net::soapBody(QByteArray::fromStdString(respuestaSoap(
        "ConsultarCreditos", "<a:OperacionExitosa>true</a:OperacionExitosa><a:Paquetes i:nil=\"true\"/>"))));
    EXPECT_TRUE(c.OperacionExitosa);
    EXPECT_TRUE(c.Paquetes.empty());

    c = LeeRespuestaCreditos(platform::net::soapBody(QByteArray::fromStdString(
        respuestaSoap("ConsultarCreditos",
                      "<a:OperacionExitosa>true</"
                      "a:OperacionExitosa><a:Paquetes><a:DetallesPaqueteCreditos><a:EnUso>true</a:EnUso>"
                      "<a:FechaVencimiento "
                      "i:nil=\"true\"/><a:Paquete>P1</a:Paquete><a:TimbresRestantes>5</a:TimbresRestantes>"
                      "</a:DetallesPaqueteCreditos></a:Paquetes>"))));
    // Asserted, not expected, because the next lines index the first package and would read past
    // an empty list.
    ASSERT_EQ(c.Paquetes.size(), 1u);
    // A nil date becomes an empty optional and does not discard the package, whose other fields
    // are still read.
    EXPECT_FALSE(c.Paquetes[0].FechaVencimiento.has_value());
    EXPECT_EQ(c.Paquetes[0].TimbresRestantes, 5);

    // soapBody itself throws on a fault, so a fault never reaches the readers above, where missing
    // fields would make it look like an ordinary refusal.
    EXPECT_THROW(platform::net::soapBody(QByteArray::fromStdString(faltaSoap("s:Server", "caído"))),
                 platform::net::SoapFault);
    // Entities are never expanded: a DTD refuses the answer.
    EXPECT_THROW(platform::net::soapBody(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY e "boom">]>)"
                                         R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">)"
                                         R"(<s:Body><r>&e;</r></s:Body></s:Envelope>)"),
                 platform::net::NetError);
    EXPECT_THROW(platform::net::soapBody("no es xml"), platform::net::NetError);
}

TEST(ResumenCreditos, UltimosCincoPaquetes) {
    // Builds an answer with n packages numbered from 1 and returns its summary. Package i has i
    // stamps used and 100 - i left, and only the last is in use, so each line of the text can be
    // told from the others.
    auto paquetes = [](int n) {
        TRespuestaCreditos r;
        r.OperacionExitosa = true;
        for (int i = 1; i <= n; ++i) {
            TDetallesPaqueteCreditos p;
            p.Paquete = QStringLiteral("P%1").arg(i);
            p.TimbresUsados = i;
            p.TimbresRestantes = 100 - i;
            p.EnUso = i == n;
            p.FechaVencimiento = QDateTime(QDate(2027, 1, 31), QTime(0, 0));
            r.Paquetes.push_back(p);
        }
        return ResumenCreditos(r);
    };
    // With seven packages the first two are dropped and the rest keep their order: the list opens
    // with P3 (3 used, 97 left) and closes with P7 (7 used, 93 left).
    const QString siete = paquetes(7);
    EXPECT_FALSE(siete.contains(QStringLiteral("*P2.")));
    // The comparison stops after the day because the short month name comes from the locale data.
    // The check of the ending builds that name with the same Mexican Spanish locale.
    EXPECT_TRUE(siete.startsWith(
        QStringLiteral("-- ÚLTIMOS 5 PAQUETES ADQUIRIDOS --\r\n*P3. Usados: 3, Restantes: 97, "
                       "En Uso: No, Expiración: 31/")));
    EXPECT_TRUE(siete.endsWith(QStringLiteral("*P7. Usados: 7, Restantes: 93, En Uso: Si, Expiración: ") +
                               QLocale(QLocale::Spanish, QLocale::Mexico)
                                   .toString(QDate(2027, 1, 31), QStringLiteral("dd/MMM/yyyy")) +
                               QStringLiteral("\r\n")));
    // Each package line begins with one asterisk, so counting them counts the packages; fewer than
    // five are all shown.
    EXPECT_EQ(paquetes(3).count(u'*'), 3);
    // No packages leaves the heading alone, not an empty text.
    EXPECT_EQ(paquetes(0), QStringLiteral("-- ÚLTIMOS 5 PAQUETES ADQUIRIDOS --\r\n"));
}

TEST(CuerpoCancelacion, CadaMotivoYElTotalConPunto) {
    TDatosCancelacion d;
    d.Licencia = QStringLiteral("LIC-1");
    d.RfcEmisor = QStringLiteral("EKU9003173C9");
    d.UUID = QStringLiteral("U-1");
    // The quote and the backslash need escaping in JSON, so the expected body holds `cl\"ave\\`
    // for this password.
    d.PWDK = QStringLiteral("cl\"ave\\");
    d.KEYF = QStringLiteral("S0VZ");
    d.CERT = QStringLiteral("Q0VSVA==");
    d.UUIDREL = QStringLiteral("U-2");
    d.RFCReceptor = QStringLiteral("XAXX010101000");
    d.Total = 1160.5;
    // Whatever separator the workstation's language uses.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The part that does not change with the motive. The body is compared as exact text, so the
    // order of the JSON members counts too.
    const std::string inicio =
        R"({"licencia":"LIC-1","RFCE":"EKU9003173C9","UUID":"U-1","PWDK":"cl\"ave\\","KEYF":"S0VZ",)"
        R"("CERT":"Q0VSVA==","MOTIVO":")";
    for (const char* motivo : {"01", "02", "03", "04"}) {
        d.Motivo = QString::fromLatin1(motivo);
        // The related UUID goes out only with motive 01. With the others the member is left out
        // altogether, although d.UUIDREL is still filled in.
        const std::string rel = d.Motivo == QLatin1String("01") ? R"("UUIDREL":"U-2",)" : "";
        EXPECT_EQ(CuerpoCancelacion(d).toStdString(),
                  inicio + motivo + R"(","TIPO1":"cfdi","ACUS":"SI","EMAILE":"",)" + rel +
                      R"("RFCR":"XAXX010101000","TOTAL":"1160.5","TIPOC":"I"})")
            << motivo;
    }
    // A whole amount is written without decimals: 1160 gives "1160", while 1160.5 gave "1160.5"
    // with a point even under the German locale.
    d.Total = 1160;
    EXPECT_TRUE(CuerpoCancelacion(d).contains(R"("TOTAL":"1160",)"));
    // The default locale is shared by the process, so it is set to C before later tests format
    // numbers or dates.
    QLocale::setDefault(QLocale::c());
    const QByteArray oculto = CuerpoCancelacionOculto(d);
    for (const QString& secreto : {d.PWDK, d.KEYF, d.CERT})
        EXPECT_FALSE(oculto.contains(secreto.toUtf8())) << secreto.toStdString();
}

TEST(RespuestaCancelacion, CadaRespuestaConSuTextoYMensaje) {
    struct Caso {
        int status;
        const char* texto;
        QByteArray cuerpo;
        const char* resultado;
        const char* mensaje;
    };
    // The HTTP status is judged before the body: the 404 case reports HTTP404 and not the JSON
    // error its empty body would give. The third case sends "ok" as the string "true", which is
    // not the boolean true, so it is an error even with code 201.
    const Caso casos[] = {
        {404, "Not Found", "", "ERROR|HTTP404|Not Found", "Error HTTP 404: Not Found"},
        {200, "OK", "no json", "ERROR|JSON|Respuesta JSON inválida",
         "No se pudo interpretar la respuesta JSON del servidor."},
        {200, "OK", R"({"ok":"true","codigo":"201","message":"m"})", "ERROR|201|m",
         "Error en cancelación (201): \r\nm\r\n"},
        {200, "OK", R"({"ok":false,"codigo":"205","message":"No existe","error":"UUID"})",
         "ERROR|205|No existe", "Error en cancelación (205): \r\nNo existe\r\nUUID"},
        {200, "OK", R"({"ok":true,"codigo":"201"})", "OK|201", ""},
    };
    for (const Caso& c : casos) {
        platform::net::HttpResponse r;
        r.status = c.status;
        r.statusText = QString::fromLatin1(c.texto);
        r.body = c.cuerpo;
        const TResultadoCancelacion res = InterpretaCancelacion(r);
        // Texto joins the outcome, code and message with bars, as in "ERROR|205|No existe".
        // Mensaje is the text for the user and stays empty on success; on an error the optional
        // "error" member follows the message on its own line.
        EXPECT_EQ(res.Texto(), QString::fromUtf8(c.resultado)) << c.cuerpo.toStdString();
        EXPECT_EQ(res.Mensaje(), QString::fromUtf8(c.mensaje)) << c.cuerpo.toStdString();
    }
}

// The HTTPS client against loopback peers.
class ClienteHttps : public ::testing::Test {
protected:
    // A member, so each test gets its own authority, and it is destroyed after the servers and
    // clients the test body creates from it.
    AutoridadPrueba autoridad;
    // Settings that know the test authority, without which the client refuses the loopback
    // servers. Tests that need a time-out to happen lower the five seconds themselves.
    platform::net::HttpSettings red() const {
        platform::net::HttpSettings s;
        s.caFile = autoridad.ca();
        s.timeoutSeconds = 5;
        return s;
    }
};

TEST_F(ClienteHttps, ConfiaEnLaAutoridadDadaYRechazaOtroCertificado) {
    // Both servers use the same authority object, but the second presents the self-signed
    // certificate, which that authority did not sign.
    ServidorFalso bueno(autoridad), ajeno(autoridad, false);
    // The two answer alike, so the certificate is the only thing that can explain a different
    // outcome.
    for (ServidorFalso* s : {&bueno, &ajeno})
        s->responder = [](const PeticionFalsa&) {
            return RespuestaFalsa{201, "hecho", "text/plain", {{"Codigo", "000"}}};
        };
    platform::net::HttpClient cliente(red());
    platform::net::HttpRequest req;
    req.url = bueno.url(QStringLiteral("/x"));
    // A recognisable body, so that the refusal below can be searched for any trace of what was
    // about to be sent.
    req.body = "secreto-del-cuerpo";
    const auto r = cliente.send(req);
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, QByteArray("hecho"));
    // The server sends "Codigo" and the lookup asks for "codigo": header names are matched without
    // regard to case.
    EXPECT_EQ(r.header("codigo"), QByteArray("000"));

    req.url = ajeno.url(QStringLiteral("/x"));
    try {
        cliente.send(req);
        // Reached only if send returns. Without it the test would pass when the foreign
        // certificate is accepted, because the checks in the catch block would not run.
        ADD_FAILURE() << "un certificado ajeno fue aceptado";
    } catch (const HttpError& e) {
        // The handshake fails before the request is written, so the error can state that nothing
        // was sent. The stamping relies on that to mark a document as failed and not as unknown.
        EXPECT_EQ(e.kind(), HttpError::Kind::NotSent);
        EXPECT_TRUE(e.message().contains(QStringLiteral("no es de confianza"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("secreto")));
    }
    // Confirms it from the other side: the peer recorded no request.
    EXPECT_TRUE(ajeno.peticiones().empty());
    // Without the authority, the system's store does not know the test certificate either.
    platform::net::HttpClient sinAutoridad;
    req.url = bueno.url(QStringLiteral("/x"));
    EXPECT_THROW(sinAutoridad.send(req), HttpError);
    // Plain HTTP is never spoken.
    req.url = QStringLiteral("http://localhost:1/x");
    EXPECT_THROW(cliente.send(req), HttpError);
}

TEST_F(ClienteHttps, TiempoAgotadoDiceQuePudoLlegar) {
    ServidorFalso s(autoridad);
    // The last argument holds the answer back until soltar() is called, which this test never
    // does, so the client's one-second limit passes first.
    s.responder = [](const PeticionFalsa&) { return RespuestaFalsa{200, "tarde", "text/plain", {}, true}; };
    auto ajustes = red();
    ajustes.timeoutSeconds = 1;
    platform::net::HttpRequest req;
    req.url = s.url(QStringLiteral("/lento"));
    try {
        platform::net::HttpClient(ajustes).send(req);
        ADD_FAILURE() << "no se agotó el tiempo";
    } catch (const HttpError& e) {
        // The request had been delivered when the time ran out, so the error must not claim it was
        // not sent. mayHaveArrived() is what separates this case from a refused certificate.
        EXPECT_EQ(e.kind(), HttpError::Kind::Timeout);
        EXPECT_TRUE(e.mayHaveArrived());
    }
}

// The stamping against a fake provider, with the state stored in the database.
class TimbradoProveedor : public PruebaBase {
protected:
    AutoridadPrueba autoridad;
    // Held by pointer because it can only be built in SetUp and has to be gone before the base
    // class tears down.
    std::unique_ptr<ServidorFalso> proveedor;
    // Each test may change this before calling timbrar(), which passes the current values to a new
    // TTimbrador.
    TAjustesTimbrado ajustes;

    void SetUp() override {
        PruebaBase::SetUp();
        // A new server starts with an empty list of requests, so the counts in a test include
        // nothing from an earlier one. Its address is known only after it starts, which is why the
        // settings are filled in afterwards.
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        ajustes.Usuario = QStringLiteral("demo");
        ajustes.Password = QStringLiteral("clave-fel");
        ajustes.DireccionFEL = proveedor->url();
        // Three addresses and then the token. The stamping test for the cloud expects the first
        // address as the path and the token in the authorization header.
        ajustes.DireccionesNube = {proveedor->url(QStringLiteral("/default/TimbradoQUVO1")),
                                   proveedor->url(QStringLiteral("/default/ChecaCreditosTimbrado")),
                                   proveedor->url(QStringLiteral("/default/CancelacionesFacturacionQUVO")),
                                   QStringLiteral("token-de-ajustes")};
        ajustes.Red.caFile = autoridad.ca();
        ajustes.Red.timeoutSeconds = 5;
    }
    void TearDown() override {
        proveedor.reset();
        PruebaBase::TearDown();
    }
    TResultadoTimbrado timbrar(const QString& folio = QStringLiteral("7")) {
        // A new object for every call, so nothing is remembered in memory between attempts. What a
        // second call knows about the first has to come from the database.
        TTimbrador t(*ctx, ajustes);
        return t.Timbrar(TServicioFEL::WSCFDI33, QStringLiteral("A"), folio, kSellado);
    }
    // The state stored for series "A" and the folio that follows it in `ref`.
    QString estadoGuardado(const QString& ref = QStringLiteral("A7")) {
        // The series is fixed to 'A' and mid(1) drops one character, so "A7" looks up folio "7".
        // The helper therefore fits only references with that one-letter series.
        return valor(QStringLiteral("SELECT Estado FROM Tbl_App_Timbrados WHERE Serie = 'A' AND Folio = :f"),
                     {{QStringLiteral("f"), ref.mid(1)}})
            .toString();
    }
};

TEST_P(TimbradoProveedor, CadaRespuestaGrabadaLlevaASuEstadoYMensaje) {
    // One answer from the provider with the state and the messages it must lead to.
    struct Caso {
        const char* nombre;
        RespuestaFalsa respuesta;
        TEstadoTimbrado estado;
        QStringList mensajes;
    };
    // The order matters: the first case stores its stamp for folio 1, and the seventh gets the
    // same stamp again for folio 7 and must refuse it. Explicit refusals and the 404 end as
    // Fallido. A SOAP fault, a 503, a success without a document and a stamp that cannot be
    // accepted end as EnviadoDesconocido, since the provider may have stamped.
    const std::vector<Caso> casos = {
        {"timbre", {200, exito("TimbrarCFDI")}, TEstadoTimbrado::Timbrado, {}},
        {"falta SOAP: pudo timbrar",
         {500, faltaSoap("s:Client", "Usuario invalido")},
         TEstadoTimbrado::EnviadoDesconocido,
         {QStringLiteral(
             "Error generado en el proceso de timbrado. Mensaje: El servicio respondió con un error "
             "(s:Client): Usuario invalido")}},
        {"HTTP 404",
         {404, "", "text/plain"},
         TEstadoTimbrado::Fallido,
         {QStringLiteral("Error generado en el proceso de timbrado. Mensaje: Error HTTP 404: Not Found")}},
        {"HTTP 503: pudo timbrar",
         {503, "", "text/plain"},
         TEstadoTimbrado::EnviadoDesconocido,
         {QStringLiteral(
             "Error generado en el proceso de timbrado. Mensaje: Error HTTP 503: Service Unavailable")}},
        {"éxito sin XML timbrado",
         {200, respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>200</a:CodigoRespuesta>"
                                            "<a:OperacionExitosa>true</a:OperacionExitosa>")},
         TEstadoTimbrado::EnviadoDesconocido,
         {QStringLiteral("El servicio de timbrado respondió sin el XML timbrado: no se sabe si el documento "
                         "quedó timbrado.")}},
        {"timbre de otro documento",
         {200, exito("TimbrarCFDI", timbre("SELLODEOTRO", kUUIDOtro))},
         TEstadoTimbrado::EnviadoDesconocido,
         {QStringLiteral("El timbre recibido (UUID %1) es de otro documento: su sello no es el del documento "
                         "enviado. No se guardó.")
              .arg(QString::fromStdString(kUUIDOtro))}},
        {"timbre ya guardado para el folio 1",
         {200, exito("TimbrarCFDI")},
         TEstadoTimbrado::EnviadoDesconocido,
         {QStringLiteral(
             "El timbre recibido (UUID 6F1B3C2A-0000-4000-8000-00000000ABCD) ya está guardado para "
             "otro documento. No se guardó.")}},
        {"rechazo CFDI40225",
         {200, rechazo("CFDI40225", "Retencion")},
         TEstadoTimbrado::Fallido,
         {QStringLiteral(
              "Si usted es persona física en el régimen simplificado de confianza, y factura a una "
              "persona moral, debe de retener el 1.25% de ISR"),
          QStringLiteral("Error!!!Retencion - detalle - CFDI40225")}},
    };
    // Each case gets its own folio, 1 to 8. Reusing one would make the stamping start from the row
    // the previous case left.
    int folio = 1;
    for (const Caso& c : casos) {
        proveedor->responder = [&](const PeticionFalsa&) { return c.respuesta; };
        const QString f = QString::number(folio++);
        const TResultadoTimbrado r = timbrar(f);
        // Compared by name so that a failure prints readable states.
        EXPECT_EQ(NombreEstado(r.Estado), NombreEstado(c.estado)) << c.nombre;
        EXPECT_EQ(r.Mensajes, c.mensajes) << c.nombre;
        // The stored state must agree with the returned one, because the next attempt for that
        // folio decides from the row.
        EXPECT_EQ(estadoGuardado(QStringLiteral("A") + f), NombreEstado(c.estado)) << c.nombre;
    }
    // A stamp that is not this document's is stored nowhere.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Timbrados WHERE UUID = :u OR XmlTimbrado "
                                   "LIKE '%SELLODEOTRO%'"),
                    {{QStringLiteral("u"), QString::fromStdString(kUUIDOtro)}})
                  .toInt(),
              0);
    // Folio 7 received this same UUID, so a count of one proves that the second copy was not
    // written.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Timbrados WHERE UUID = "
                                   "'6F1B3C2A-0000-4000-8000-00000000ABCD'"))
                  .toInt(),
              1);
    // The stamp is stored with the row, not only returned.
    EXPECT_EQ(valor(QStringLiteral("SELECT UUID FROM Tbl_App_Timbrados WHERE Serie = 'A' AND Folio = '1'"))
                  .toString(),
              QStringLiteral("6F1B3C2A-0000-4000-8000-00000000ABCD"));
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT XmlTimbrado FROM Tbl_App_Timbrados WHERE Serie = 'A' AND Folio = '1'"))
            .toString()
            .contains(QStringLiteral("SELLOSAT")));
    // The request carried the account, the document and the reference.
    const PeticionFalsa p = proveedor->peticiones().front();
    // front() is the request of the first case, folio 1, so the reference expected below is "A-1".
    EXPECT_EQ(p.ruta, "/WSTimbrado33/WSCFDI33.svc");
    EXPECT_EQ(p.encabezado("SOAPAction"), "\"http://tempuri.org/IWSCFDI33/TimbrarCFDI\"");
    EXPECT_NE(p.cuerpo.find("<usuario>demo</usuario>"), std::string::npos);
    // The series and folio are joined with a hyphen, which keeps apart pairs that would read the
    // same when simply run together.
    EXPECT_NE(p.cuerpo.find("<referencia>A-1</referencia>"), std::string::npos);
    // The seal is searched with escaped quotes because the document travels as text inside the
    // envelope.
    EXPECT_NE(p.cuerpo.find("Sello=&quot;SELLOEMISOR&quot;"), std::string::npos);
}

TEST_P(TimbradoProveedor, ReenvioTrasTiempoAgotadoRecuperaElTimbreSinTimbrarDosVeces) {
    // Short, because the first call has to run into it.
    ajustes.Red.timeoutSeconds = 1;
    // Set when the provider stamps, so the query finds a stamp only after one exists, as with a
    // real lost answer.
    bool timbrado = false;
    proveedor->responder = [&](const PeticionFalsa& p) {
        if (p.operacion() == "TimbrarCFDI") {
            timbrado = true;
            // The provider has done its work but the answer is held: the client times out without
            // learning that the document was stamped.
            return RespuestaFalsa{200, exito("TimbrarCFDI"), "text/xml", {}, true};
        }
        // Answers only for the exact reference A-7, so a retry that asked with another reference
        // would get the refusal and fail the test.
        if (p.operacion() == "ConsultarTimbrePorReferencia" && timbrado &&
            p.cuerpo.find("<referencia>A-7</referencia>") != std::string::npos)
            return RespuestaFalsa{200, exito("ConsultarTimbrePorReferencia")};
        return RespuestaFalsa{200, rechazo("404", "No encontrado")};
    };
    const TResultadoTimbrado primero = timbrar();
    EXPECT_EQ(primero.Estado, TEstadoTimbrado::EnviadoDesconocido);
    EXPECT_EQ(estadoGuardado(), QStringLiteral("EnviadoDesconocido"));
    // Releases the held answer, which nobody is waiting for any more, before the retry begins.
    proveedor->soltar();

    // The retry is answered at once: the usual limit, so a slow build is not taken for a lost answer.
    ajustes.Red.timeoutSeconds = 30;
    // The stored EnviadoDesconocido makes this call ask by reference first. It finds the stamp and
    // does not send the document again.
    const TResultadoTimbrado segundo = timbrar();
    EXPECT_EQ(segundo.Estado, TEstadoTimbrado::Timbrado);
    EXPECT_TRUE(segundo.Xml.contains(QStringLiteral("SELLOSAT")));
    // Counted over both calls: the single sending is the one that timed out.
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
    EXPECT_EQ(proveedor->cuenta("ConsultarTimbrePorReferencia"), 1);
    // A third call finds the stored stamp and asks nobody.
    const auto antes = proveedor->peticiones().size();
    // The row now says Timbrado, so the stamp comes from the database and the number of requests
    // does not move.
    EXPECT_EQ(timbrar().Estado, TEstadoTimbrado::Timbrado);
    EXPECT_EQ(proveedor->peticiones().size(), antes);
}

TEST_P(TimbradoProveedor, YaTimbradoSeBuscaPorReferenciaYPorSello) {
    proveedor->responder = [&](const PeticionFalsa& p) {
        // Code 307 says the document already has a stamp. It is a refusal, yet not a failure: the
        // stamp exists and has to be fetched.
        if (p.operacion() == "TimbrarCFDI")
            return RespuestaFalsa{200, rechazo("307", "El CFDI contiene un timbre previo")};
        // Only the query by seal succeeds, and only with the seal taken from the document itself.
        // The query by reference falls through to the 404 refusal below.
        if (p.operacion() == "ConsultarTimbrePorSello" &&
            p.cuerpo.find("<sello>SELLOEMISOR</sello>") != std::string::npos)
            return RespuestaFalsa{200, exito("ConsultarTimbrePorSello")};
        return RespuestaFalsa{200, rechazo("404", "No encontrado")};
    };
    const TResultadoTimbrado r = timbrar();
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Timbrado);
    // One sending, then one query by reference that finds nothing, then the query by seal that
    // brings the stamp. The document is not sent a second time.
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
    EXPECT_EQ(proveedor->cuenta("ConsultarTimbrePorReferencia"), 1);
    EXPECT_EQ(estadoGuardado(), QStringLiteral("Timbrado"));
}

TEST_P(TimbradoProveedor, ServidorNoConfiableNoRecibeNadaYQuedaFallido) {
    ServidorFalso ajeno(autoridad, false);
    // Only the SOAP address is changed; the trusted authority stays the same, so the connection
    // fails on the certificate.
    ajustes.DireccionFEL = ajeno.url();
    const TResultadoTimbrado r = timbrar();
    // Fallido and not EnviadoDesconocido: the connection was refused before anything was sent, so
    // there is no stamp to look for.
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Fallido);
    EXPECT_TRUE(ajeno.peticiones().empty());
    // Asserted because the next checks index the first message.
    ASSERT_EQ(r.Mensajes.size(), 1);
    EXPECT_TRUE(r.Mensajes[0].contains(QStringLiteral("no es de confianza")));
    // The message is shown to the user, so the account's password must not appear in it.
    EXPECT_FALSE(r.Mensajes[0].contains(ajustes.Password));
}

TEST_P(TimbradoProveedor, NubeConElTokenDeAjustes) {
    ajustes.Nube = true;
    // The responder captures this by reference, so assigning a new code changes the answers that
    // follow without installing another responder.
    std::string codigo = "000";
    proveedor->responder = [&](const PeticionFalsa&) {
        // The cloud's answer has another shape: the body is the stamped document itself,
        // unescaped, and the outcome travels in the headers.
        return RespuestaFalsa{
            200, kTimbrado, "text/xml", {{"Codigo", codigo}, {"Errmsg", "sin saldo"}, {"Uuid", "U-9"}}};
    };
    TResultadoTimbrado r = timbrar(QStringLiteral("1"));
    // Code 000 is the one accepted here as a success.
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Timbrado);
    const PeticionFalsa p = proveedor->peticiones().back();
    EXPECT_EQ(p.ruta, "/default/TimbradoQUVO1");
    EXPECT_EQ(p.encabezado("authorization"), "token-de-ajustes");
    // The request body is the sealed document byte for byte, with no SOAP envelope and no
    // escaping.
    EXPECT_EQ(p.cuerpo, kSellado.toStdString());

    // This code has its own text about missing credits, followed by the provider's Errmsg as a
    // second message. Another code, such as 301 below, gives a single message made of "Error: "
    // and Errmsg.
    codigo = "9999";
    r = timbrar(QStringLiteral("2"));
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Fallido);
    EXPECT_EQ(r.Mensajes,
              QStringList({QStringLiteral("Sin créditos de facturación!... Contacta a tu vendedor para "
                                          "adquirir más créditos de timbrado, gracias!"),
                           QStringLiteral("sin saldo")}));
    codigo = "301";
    r = timbrar(QStringLiteral("3"));
    EXPECT_EQ(r.Mensajes, QStringList{QStringLiteral("Error: sin saldo")});
    // An answer without a code refuses nothing.
    codigo = "";
    r = timbrar(QStringLiteral("5"));
    // With an empty code the answer neither accepts nor refuses, so the document may have been
    // stamped and the state stays unknown.
    EXPECT_EQ(r.Estado, TEstadoTimbrado::EnviadoDesconocido);
    EXPECT_EQ(estadoGuardado(QStringLiteral("A5")), QStringLiteral("EnviadoDesconocido"));

    // No query exists in the cloud: a lost answer stays unknown until the user retries.
    ajustes.Red.timeoutSeconds = 1;
    // The code is 000, a success, but the answer is held past the one-second limit, so the client
    // never sees it.
    proveedor->responder = [&](const PeticionFalsa&) {
        return RespuestaFalsa{200, kTimbrado, "text/xml", {{"Codigo", "000"}}, true};
    };
    r = timbrar(QStringLiteral("4"));
    EXPECT_EQ(r.Estado, TEstadoTimbrado::EnviadoDesconocido);
    EXPECT_EQ(estadoGuardado(QStringLiteral("A4")), QStringLiteral("EnviadoDesconocido"));
}

// Series and folio are two things: "A1"/"2" and "A"/"12" are two documents, each with its own
// stamp, and a number stamped once never lends its stamp to another document.
TEST_P(TimbradoProveedor, SerieYFolioApartadosYCadaTimbreParaSuDocumento) {
    // Numbers the stamps given out, so that each one has its own UUID and the messages can be
    // checked against it.
    int timbres = 0;
    // While true the provider answers 503, which leaves the first document pending.
    bool caido = true;
    proveedor->responder = [&](const PeticionFalsa& p) {
        if (p.operacion() == "TimbrarCFDI") {
            if (caido)
                return RespuestaFalsa{503, "", "text/plain"};
            // Twelve is the length of `Sello=&quot;`, so i points at the first character of the
            // seal, and the seal ends at the next escaped quote. The stamp returned then covers
            // the document that was really sent.
            const auto i = p.cuerpo.find("Sello=&quot;") + 12;
            const std::string sello = p.cuerpo.substr(i, p.cuerpo.find("&quot;", i) - i);
            // The counter begins at 10 to fill the last two digits: the first stamp ends in 10 and
            // goes to A1/2, the second ends in 11 and goes to A/12.
            return RespuestaFalsa{200,
                                  exito("TimbrarCFDI", timbre(sello, "6F1B3C2A-0000-4000-8000-0000000000" +
                                                                         std::to_string(10 + timbres++)))};
        }
        // Asked by reference "A12", the provider hands the stamp of the other "A12".
        if (p.operacion() == "ConsultarTimbrePorReferencia")
            return RespuestaFalsa{200, exito("ConsultarTimbrePorReferencia",
                                             timbre("SELLO-A-12", "6F1B3C2A-0000-4000-8000-000000000099"))};
        return RespuestaFalsa{200, rechazo("404", "No encontrado")};
    };
    // Works on a copy of kSellado. Two documents in this test differ only in their seal.
    const auto sellado = [](const char* sello) { return QByteArray(kSellado).replace("SELLOEMISOR", sello); };
    const auto pedir = [&](const char* serie, const char* folio, const char* sello) {
        return TTimbrador(*ctx, ajustes)
            .Timbrar(TServicioFEL::WSCFDI33, QString::fromLatin1(serie), QString::fromLatin1(folio),
                     sellado(sello));
    };

    // The 503 leaves a row in EnviadoDesconocido, which makes the next call for A1/2 ask the
    // provider before sending.
    EXPECT_EQ(pedir("A1", "2", "SELLO-A1-2").Estado, TEstadoTimbrado::EnviadoDesconocido);
    caido = false;
    // The stamp the query by reference brings is another document's: the same document is sent again.
    TResultadoTimbrado r = pedir("A1", "2", "SELLO-A1-2");
    // The query returned a stamp whose SelloCFD is SELLO-A-12, not SELLO-A1-2. It was set aside,
    // and the new sending gave the right one.
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Timbrado);
    EXPECT_TRUE(r.Xml.contains(QStringLiteral("SelloCFD=\"SELLO-A1-2\""))) << r.Xml.toStdString();
    r = pedir("A", "12", "SELLO-A-12");
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Timbrado);
    EXPECT_TRUE(r.Xml.contains(QStringLiteral("SelloCFD=\"SELLO-A-12\""))) << r.Xml.toStdString();
    // Three sendings: the one answered 503, its repetition, and the one for A/12.
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 3);
    // Read back from the database by series and folio, to show that the two documents kept
    // separate rows and separate stamps.
    EXPECT_TRUE(LeeRegistroTimbrado(*ctx, QStringLiteral("A1"), QStringLiteral("2"))
                    ->XmlTimbrado.contains(QStringLiteral("SELLO-A1-2")));
    EXPECT_TRUE(LeeRegistroTimbrado(*ctx, QStringLiteral("A"), QStringLiteral("12"))
                    ->XmlTimbrado.contains(QStringLiteral("SELLO-A-12")));

    // A journal row written with the series and folio joined is read as before.
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Timbrados (Referencia, Serie, Folio, Estado, XmlSellado, XmlTimbrado, "
            "UUID, Intentos) VALUES ('B7', 'B', '7', 'Timbrado', :sellado, :timbrado, 'U-B7', 1)"),
        {{QStringLiteral("sellado"), QString::fromUtf8(sellado("SELLO-B-7"))},
         {QStringLiteral("timbrado"), QString::fromStdString(timbre("SELLO-B-7", "U-B7"))}});
    // Taken once for the two calls below: neither the old row for B/7 nor the reused folio may
    // cause a request.
    const auto antes = proveedor->peticiones().size();
    // The row is found although its Referencia is "B7", without a separator, and its stamp covers
    // the same seal, so it is returned as it stands.
    EXPECT_EQ(pedir("B", "7", "SELLO-B-7").Estado, TEstadoTimbrado::Timbrado);

    // The counter set back hands "A12" out again, for another document: it gets no stamp.
    r = pedir("A", "12", "SELLO-NUEVO");
    // The row for A/12 holds a stamp for SELLO-A-12. Handing it to a document sealed SELLO-NUEVO
    // would give that document another's stamp, so the call fails and returns no XML.
    EXPECT_EQ(r.Estado, TEstadoTimbrado::Fallido);
    EXPECT_TRUE(r.Xml.isEmpty());
    EXPECT_EQ(r.Mensajes,
              QStringList{QStringLiteral("El folio A12 ya está timbrado para otro documento (UUID "
                                         "6F1B3C2A-0000-4000-8000-000000000011); revisa el "
                                         "consecutivo de facturas.")});
    EXPECT_EQ(proveedor->peticiones().size(), antes);
}

// The provider tells documents apart by their reference alone: "A"/"11" and "A1"/"1" must not
// read alike. A document sent before under the series and folio joined is still found by it.
TEST_P(TimbradoProveedor, ReferenciaSinAmbiguedadYPendientesDeAntesSeResuelven) {
    std::map<std::string, std::string> guardados; // reference -> the seal the provider stamped
    proveedor->responder = [&](const PeticionFalsa& p) {
        // Returns the text between the opening and closing tags of a field, or an empty string
        // when the request does not carry it.
        const auto campo = [&](const std::string& nombre) {
            const auto i = p.cuerpo.find("<" + nombre + ">");
            if (i == std::string::npos)
                return std::string();
            // The two extra characters are the angle brackets: for "referencia", ten letters long,
            // the value starts twelve characters after the tag does.
            const auto desde = i + nombre.size() + 2;
            return p.cuerpo.substr(desde, p.cuerpo.find("</" + nombre + ">", desde) - desde);
        };
        if (p.operacion() == "TimbrarCFDI") {
            const auto i = p.cuerpo.find("Sello=&quot;") + 12;
            const std::string sello = p.cuerpo.substr(i, p.cuerpo.find("&quot;", i) - i);
            // A reference seen before is refused as already stamped. If two documents were sent
            // with the same reference, the second would be refused here and the map below would
            // lack an entry.
            if (guardados.count(campo("referencia")))
                return RespuestaFalsa{200, rechazo("307", "Referencia repetida")};
            guardados[campo("referencia")] = sello;
            return RespuestaFalsa{200, exito("TimbrarCFDI", timbre(sello, "U-" + sello))};
        }
        // Returns the stamp kept under the reference asked for, whatever document the caller has
        // in mind. The caller has to compare the seal.
        if (p.operacion() == "ConsultarTimbrePorReferencia" && guardados.count(campo("referencia"))) {
            const std::string sello = guardados.at(campo("referencia"));
            return RespuestaFalsa{200, exito("ConsultarTimbrePorReferencia", timbre(sello, "U-" + sello))};
        }
        return RespuestaFalsa{200, rechazo("404", "No encontrado")};
    };
    const auto sellado = [](const char* sello) { return QByteArray(kSellado).replace("SELLOEMISOR", sello); };
    const auto pedir = [&](const char* serie, const char* folio, const char* sello) {
        return TTimbrador(*ctx, ajustes)
            .Timbrar(TServicioFEL::WSCFDI33, QString::fromLatin1(serie), QString::fromLatin1(folio),
                     sellado(sello));
    };

    // A/11 and A1/1 would both read "A11" if simply joined. With the hyphen they are sent as
    // "A-11" and "A1-1" and both get stamped.
    EXPECT_EQ(pedir("A", "11", "SELLO-A-11").Estado, TEstadoTimbrado::Timbrado);
    EXPECT_EQ(pedir("A1", "1", "SELLO-A1-1").Estado, TEstadoTimbrado::Timbrado);
    EXPECT_EQ(pedir("", "16P", "SELLO-16P").Estado, TEstadoTimbrado::Timbrado);
    // The whole map is compared, so a reference in another form would show up too. An empty series
    // adds no hyphen: folio 16P travels as "16P".
    EXPECT_EQ(guardados, (std::map<std::string, std::string>{
                             {"A-11", "SELLO-A-11"}, {"A1-1", "SELLO-A1-1"}, {"16P", "SELLO-16P"}}));

    // Pending stamps journaled before, under either key the journal had, sent with the series
    // and folio joined: found without sending them again.
    struct Pendiente {
        // clave is the key of the stored row, which differs from the reference the provider knows:
        // the loop registers the latter as series and folio joined.
        const char *clave, *serie, *folio, *sello;
    };
    for (const Pendiente& c :
         {Pendiente{"B|7", "B", "7", "SELLO-B-7"}, Pendiente{"C8", "C", "8", "SELLO-C-8"}}) {
        // The provider holds the stamp under "B7" or "C8", not under "B-7" or "C-8", so a query
        // with the present form alone would not find it.
        guardados[std::string(c.serie) + c.folio] = c.sello;
        sql(QStringLiteral("INSERT INTO Tbl_App_Timbrados (Referencia, Serie, Folio, Estado, XmlSellado, "
                           "Intentos) VALUES (:clave, :serie, :folio, 'EnviadoDesconocido', :sellado, 1)"),
            {{QStringLiteral("clave"), QString::fromLatin1(c.clave)},
             {QStringLiteral("serie"), QString::fromLatin1(c.serie)},
             {QStringLiteral("folio"), QString::fromLatin1(c.folio)},
             {QStringLiteral("sellado"), QString::fromUtf8(sellado(c.sello))}});
        // Counted before the call, so the check at the end of the loop shows that the pending
        // document was resolved by a query and not sent again.
        const auto enviados = proveedor->cuenta("TimbrarCFDI");
        const TResultadoTimbrado r = pedir(c.serie, c.folio, c.sello);
        // The row's key, "B|7" or "C8", does not matter to the caller, who asks by series and
        // folio in both cases.
        EXPECT_EQ(r.Estado, TEstadoTimbrado::Timbrado) << c.clave;
        EXPECT_TRUE(r.Xml.contains(QStringLiteral("SelloCFD=\"%1\"").arg(QString::fromLatin1(c.sello))))
            << c.clave;
        EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), enviados) << c.clave;
    }
}

QUVO_MOTORES(TimbradoProveedor);

// The notes of a cancelled invoice, keyed by series and folio.
class CancelacionFactura : public PruebaBase {};

TEST_P(CancelacionFactura, ArchivaYLiberaLasNotasDeEsaSerieYFolio) {
    // Three notes with the same folio 15, two in series A and one in series B. Matching by folio
    // alone would release the third as well.
    for (int id : {1, 2, 3}) {
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, Factura, SerieFactura, Sincronizado) VALUES "
                "(:id, 10, :f, :s, FALSE)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("f"), QStringLiteral("15")},
             {QStringLiteral("s"), id == 3 ? QStringLiteral("B") : QStringLiteral("A")}});
    }
    // The user in the context is the one written to the archive as UsuarioCancelacion.
    ctx->ConfUsuario = 4;
    // Returns the number of notes released, here notes 1 and 2.
    EXPECT_EQ(ArchivaFacturaCancelada(*ctx, QStringLiteral("A"), QStringLiteral("15")), 2);
    // A released note has Factura '0', and the note of series B keeps its 15.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '0'")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = 3")).toString(),
              QStringLiteral("15"));
    // The archive keeps the invoice number that the notes themselves have just lost.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas WHERE Factura = '15' AND "
                             "UsuarioCancelacion = 4"))
            .toInt(),
        2);
}

QUVO_MOTORES(CancelacionFactura);

// The services as a headless caller sees them: every step told to whoever watches, the panel
// sent away before the user reads anything.
class ClienteTimbradoPrueba : public PruebaBase {
protected:
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> servidor;
    // Keeps the steps and the log it is told, so that a test can compare them once the call has
    // returned.
    AvanceAnotado avance;
    // Holds the key and certificate files for as long as the fixture lives, since the settings
    // store only their paths.
    QTemporaryDir archivos;

    void SetUp() override {
        PruebaBase::SetUp();
        servidor = std::make_unique<ServidorFalso>(autoridad);
        // Setting 148 points to the key file and 147 to the certificate. The contents are plain
        // marker words, which lets a test look for them in the log.
        for (const auto& [id, nombre, contenido] : {std::tuple{148, "emisor.key", "LLAVE-PRIVADA-SECRETA"},
                                                    std::tuple{147, "emisor.cer", "CERTIFICADO-X"}}) {
            QFile f(archivos.filePath(QString::fromLatin1(nombre)));
            // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs
            // without these files.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contenido);
            GuardaConfiguracionId(*ctx, id, f.fileName());
        }
        GuardaConfiguracionId(*ctx, 149, QStringLiteral("clave-de-la-llave"));
        // Saved through the application's settings, because these services load their
        // configuration themselves and do not take a TAjustesTimbrado from the test.
        ctx->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, servidor->url(), QVGlobal);
        ctx->Configuracion->GuardarConf(
            ajustes_timbrado::kNubeCancelacion,
            servidor->url(QStringLiteral("/default/CancelacionesFacturacionQUVO")), QVGlobal);
    }
    void TearDown() override {
        servidor.reset();
        PruebaBase::TearDown();
    }
};

TEST_P(ClienteTimbradoPrueba, TimbradoRechazadoSeCuentaPasoAPaso) {
    servidor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, rechazo("301", "XML mal formado"));
    };
    TClienteTimbrado cliente(*ctx, &avance);
    // The test authority is given directly to the client; without it the loopback server's
    // certificate would be refused.
    cliente.ArchivoCA = autoridad.ca();
    // A refusal gives back an empty string. The reason reaches the caller only through the
    // progress object, as the last entry below.
    EXPECT_EQ(cliente.Timbrado(TServicioFEL::WSCFDI33, QStringLiteral("A"), QStringLiteral("7"), kSellado),
              QString());
    // Compared in full, so the order is fixed as well: the error comes after "Fin" and is marked
    // with an exclamation sign.
    EXPECT_EQ(avance.pasos,
              (QStringList{QStringLiteral("Inicio Timbrando CFDi"), QStringLiteral("Creando Xml..."),
                           QStringLiteral("Cargando Configuración..."),
                           QStringLiteral("Enviando XML para timbrado..."), QStringLiteral("Fin"),
                           QStringLiteral("! Error!!!XML mal formado - detalle - 301")}));
}

TEST_P(ClienteTimbradoPrueba, CancelacionConfirmadaArchivaYSuBitacoraNoLlevaSecretos) {
    servidor->responder = [](const PeticionFalsa&) {
        // Here "ok" is the boolean true, which the cancellation needs before it counts as
        // confirmed.
        return RespuestaFalsa(200, R"({"ok":true,"codigo":"201","message":"Cancelado"})", "application/json");
    };
    // Two notes of 580 that make up the 1160 of the invoice; both have to be released.
    for (int id : {1, 2})
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, Factura, SerieFactura, Sincronizado) VALUES "
                "(:id, 580, '15', 'A', FALSE)"),
            {{QStringLiteral("id"), id}});
    TFacturaACancelar f;
    f.Serie = QStringLiteral("A");
    f.Folio = QStringLiteral("15");
    f.UUID = QStringLiteral("UUID-1");
    f.RFCReceptor = QStringLiteral("XAXX010101000");
    f.Total = 1160;
    const TCancelacion c = CancelaFactura(*ctx, f, QStringLiteral("02"), {}, &avance, autoridad.ca());
    // The service's answer and the archiving are reported apart: Respuesta holds the first, and
    // ErrorArchivo stays empty when the notes were archived without trouble.
    EXPECT_TRUE(c.Cancelada()) << c.Error.toStdString();
    EXPECT_EQ(c.Respuesta.Texto(), QStringLiteral("OK|201"));
    EXPECT_EQ(c.ErrorArchivo, QString());
    // The notes are released as part of the same call; the test does not archive them itself.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '0'")).toInt(), 2);
    EXPECT_EQ(avance.pasos,
              (QStringList{QStringLiteral("Cargando Configuración..."), QStringLiteral("Inicio  +"),
                           QStringLiteral("Enviando Cancelación..."), QStringLiteral("Enviando datos..."),
                           QStringLiteral("Fin")}));
    // The key and its password went to the service, and only there.
    const std::string cuerpo = servidor->peticiones().back().cuerpo;
    // Shows that the password was really used, so its absence from the log is not due to it never
    // having been read.
    EXPECT_NE(cuerpo.find("clave-de-la-llave"), std::string::npos);
    // Checked before the secrets, because an empty log would pass the searches below without
    // proving anything.
    EXPECT_TRUE(avance.bitacora.contains(QStringLiteral("=== RESPUESTA ===")));
    // The key and the certificate are searched in base64, while the password is searched as it was
    // saved.
    for (const QString& secreto : {QStringLiteral("clave-de-la-llave"),
                                   QString::fromLatin1(QByteArray("LLAVE-PRIVADA-SECRETA").toBase64()),
                                   QString::fromLatin1(QByteArray("CERTIFICADO-X").toBase64())})
        EXPECT_FALSE(avance.bitacora.contains(secreto)) << secreto.toStdString();
}

QUVO_MOTORES(ClienteTimbradoPrueba);
