/*
 * Calls the stamping provider's two SOAP services and turns their XML answers into plain structs.
 * A public operation lists its parameters and passes them to `llamar`, which builds the envelope
 * and the SOAPAction from the same operation name and posts them to the endpoint. The response
 * element then goes to `LeeRespuestaTFD` or `LeeRespuestaCreditos`, which find the result inside
 * it, throw when there is none and copy its fields out. An object keeps no state between calls
 * beyond its service, endpoint and HTTP client. A refusal by the provider is not an exception
 * here: it comes back with `OperacionExitosa` false.
 */
#include "invoicing/ServicioTimbrado.h"

using platform::net::NetError;
using platform::net::XmlElement;

namespace {

// The namespace .NET gives a service that declares none; both services live in it.
const QString kNamespace = QStringLiteral("http://tempuri.org/");

// Accepts just the lower-case text "true", with spaces around it ignored; other text, or none,
// reads as false, so a doubtful answer is taken as a refusal and not as a success.
bool booleano(const XmlElement& e, const QString& nombre) {
    return e.childText(nombre).trimmed() == QLatin1String("true");
}

// Text that is not a whole number gives 0, since the conversion's failure is not reported: a 0 may
// mean zero credits or an unreadable count.
int entero(const XmlElement& e, const QString& nombre) {
    return e.childText(nombre).trimmed().toInt();
}

// Tries the full text first, then its first 19 characters, which are exactly date and time to the
// second: "2024-03-05T10:20:30" is kept and any fraction or zone after it is dropped. An absent,
// nil, blank or unreadable element gives no date.
std::optional<QDateTime> fecha(const XmlElement& e, const QString& nombre) {
    const XmlElement* c = e.child(nombre);
    if (!c || c->nil || c->text.trimmed().isEmpty())
        return std::nullopt;
    QDateTime d = QDateTime::fromString(c->text.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(c->text.trimmed().left(19), Qt::ISODate);
    return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

// The result element inside the response element; absent or nil gives null.
const XmlElement* resultado(const XmlElement& respuesta, const QString& operacion) {
    // The result is looked up by name, "TimbrarCFDI" giving "TimbrarCFDIResult". If that name is
    // missing, a lone child is taken as the result whatever it is called; with several children
    // there is no telling which, and the outcome is null. The pointer refers into `respuesta`,
    // which must outlive it.
    const XmlElement* r = respuesta.child(operacion + QStringLiteral("Result"));
    if (!r && respuesta.children.size() == 1)
        r = &respuesta.children.front();
    return r && !r->nil ? r : nullptr;
}

// Built here and thrown by both readers, so a missing result reads the same for a stamp and for a
// credit query.
NetError sinResultado() {
    return NetError(QStringLiteral("La respuesta del servicio de timbrado no trae resultado."));
}

} // namespace

// `operacion` must be the name used in the call, because the result element is named after it. All
// values are copied, so the answer does not depend on the XML tree afterwards.
TRespuestaTFD LeeRespuestaTFD(const XmlElement& respuesta, const QString& operacion) {
    const XmlElement* r = resultado(respuesta, operacion);
    if (!r)
        throw sinResultado();
    TRespuestaTFD t;
    t.CodigoConfirmacion = r->childText(QStringLiteral("CodigoConfirmacion"));
    t.CodigoRespuesta = r->childText(QStringLiteral("CodigoRespuesta"));
    t.CreditosRestantes = entero(*r, QStringLiteral("CreditosRestantes"));
    t.MensajeError = r->childText(QStringLiteral("MensajeError"));
    t.MensajeErrorDetallado = r->childText(QStringLiteral("MensajeErrorDetallado"));
    t.OperacionExitosa = booleano(*r, QStringLiteral("OperacionExitosa"));
    t.PDFResultado = r->childText(QStringLiteral("PDFResultado"));
    t.XMLResultado = r->childText(QStringLiteral("XMLResultado"));
    // A missing or nil stamp leaves `Timbre` unset, which callers can tell from a stamp with empty
    // fields. The fields stay as text, the date included.
    if (const XmlElement* tim = r->child(QStringLiteral("Timbre")); tim && !tim->nil) {
        TTimbre33 m;
        m.Estado = tim->childText(QStringLiteral("Estado"));
        m.FechaTimbrado = tim->childText(QStringLiteral("FechaTimbrado"));
        m.NumeroCertificadoSAT = tim->childText(QStringLiteral("NumeroCertificadoSAT"));
        m.SelloCFD = tim->childText(QStringLiteral("SelloCFD"));
        m.SelloSAT = tim->childText(QStringLiteral("SelloSAT"));
        m.UUID = tim->childText(QStringLiteral("UUID"));
        t.Timbre = m;
    }
    return t;
}

TRespuestaCreditos LeeRespuestaCreditos(const XmlElement& respuesta) {
    const XmlElement* r = resultado(respuesta, QStringLiteral("ConsultarCreditos"));
    if (!r)
        throw sinResultado();
    TRespuestaCreditos c;
    c.MensajeError = r->childText(QStringLiteral("MensajeError"));
    c.OperacionExitosa = booleano(*r, QStringLiteral("OperacionExitosa"));
    // The children are read as packages without checking their element name, in the order
    // received; `ResumenCreditos` counts on that order when it takes the last five. Without a
    // list, `Paquetes` stays empty.
    if (const XmlElement* lista = r->child(QStringLiteral("Paquetes")); lista && !lista->nil) {
        for (const XmlElement& p : lista->children) {
            TDetallesPaqueteCreditos d;
            d.EnUso = booleano(p, QStringLiteral("EnUso"));
            d.FechaActivacion = fecha(p, QStringLiteral("FechaActivacion"));
            d.FechaVencimiento = fecha(p, QStringLiteral("FechaVencimiento"));
            d.Paquete = p.childText(QStringLiteral("Paquete"));
            d.Timbres = entero(p, QStringLiteral("Timbres"));
            d.TimbresRestantes = entero(p, QStringLiteral("TimbresRestantes"));
            d.TimbresUsados = entero(p, QStringLiteral("TimbresUsados"));
            d.Vigente = booleano(p, QStringLiteral("Vigente"));
            c.Paquetes.push_back(d);
        }
    }
    return c;
}

// The endpoint is used exactly as given: `Ruta` is not appended here, so the caller passes the
// full service address, as `DireccionServicio` composes it.
TServicioTimbrado::TServicioTimbrado(TServicioFEL servicio, QString endpoint, platform::net::HttpSettings red)
    : servicio_(servicio), endpoint_(std::move(endpoint)), http_(std::move(red)) {}

// The path starts with a slash, so the host it is joined to must not end in one.
QString TServicioTimbrado::Ruta(TServicioFEL servicio) {
    return servicio == TServicioFEL::WSTFD ? QStringLiteral("/WSTFD.svc")
                                           : QStringLiteral("/WSTimbrado33/WSCFDI33.svc");
}

QByteArray TServicioTimbrado::Sobre(const QString& operacion,
                                    const QList<QPair<QString, QString>>& parametros) {
    return platform::net::soapEnvelope(kNamespace, operacion, parametros);
}

// The action is the namespace, the service's interface and the operation, for example `kNamespace`
// followed by "IWSTFD/TimbrarCFDI". The interface must match the service behind `endpoint_`, which
// is why this depends on the object while `Sobre` does not.
QString TServicioTimbrado::AccionSoap(const QString& operacion) const {
    return kNamespace +
           (servicio_ == TServicioFEL::WSTFD ? QStringLiteral("IWSTFD/") : QStringLiteral("IWSCFDI33/")) +
           operacion;
}

XmlElement TServicioTimbrado::llamar(const QString& operacion,
                                     const QList<QPair<QString, QString>>& parametros) const {
    return platform::net::soapCall(http_, endpoint_, AccionSoap(operacion), Sobre(operacion, parametros));
}

// Shared by the three operations that answer with a stamp: the same name serves for the call and
// for finding its result.
TRespuestaTFD TServicioTimbrado::respuestaTFD(const QString& operacion,
                                              const QList<QPair<QString, QString>>& parametros) const {
    return LeeRespuestaTFD(llamar(operacion, parametros), operacion);
}

// The first text of each pair is the parameter's name in the service's contract and goes on the
// wire, so it cannot be renamed freely. `referencia` is what `ConsultarTimbrePorReferencia` later
// looks the stamp up by.
TRespuestaTFD TServicioTimbrado::TimbrarCFDI(const QString& usuario, const QString& password,
                                             const QString& cadenaXML, const QString& referencia) const {
    return respuestaTFD(QStringLiteral("TimbrarCFDI"), {{QStringLiteral("usuario"), usuario},
                                                        {QStringLiteral("password"), password},
                                                        {QStringLiteral("cadenaXML"), cadenaXML},
                                                        {QStringLiteral("referencia"), referencia}});
}

TRespuestaTFD TServicioTimbrado::ConsultarTimbrePorReferencia(const QString& usuario, const QString& password,
                                                              const QString& referencia) const {
    return respuestaTFD(QStringLiteral("ConsultarTimbrePorReferencia"),
                        {{QStringLiteral("usuario"), usuario},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("referencia"), referencia}});
}

TRespuestaTFD TServicioTimbrado::ConsultarTimbrePorSello(const QString& usuario, const QString& password,
                                                         const QString& sello) const {
    return respuestaTFD(QStringLiteral("ConsultarTimbrePorSello"), {{QStringLiteral("usuario"), usuario},
                                                                    {QStringLiteral("password"), password},
                                                                    {QStringLiteral("sello"), sello}});
}

// Credits have their own result shape, so this skips `respuestaTFD` and reads the response
// directly.
TRespuestaCreditos TServicioTimbrado::ConsultarCreditos(const QString& usuario,
                                                        const QString& password) const {
    return LeeRespuestaCreditos(
        llamar(QStringLiteral("ConsultarCreditos"),
               {{QStringLiteral("usuario"), usuario}, {QStringLiteral("password"), password}}));
}
