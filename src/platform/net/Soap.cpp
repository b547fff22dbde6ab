#include "platform/net/Soap.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform::net {

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString malformed() {
    return QStringLiteral("La respuesta del servicio no es un sobre SOAP válido.");
}

XmlElement readElement(QXmlStreamReader& r) {
    XmlElement e;
    e.name = r.name().toString();
    e.ns = r.namespaceUri().toString();
    e.nil = r.attributes().value(kXsiNs, QStringLiteral("nil")) == QLatin1String("true");
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            e.children.append(readElement(r));
            break;
        case QXmlStreamReader::Characters:
            e.text += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (!e.children.isEmpty())
                e.text.clear();
            return e;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            throw NetError(QStringLiteral("La respuesta del servicio declara entidades; no se acepta."));
        default:
            break;
        }
    }
    return e;
}

void soapWriteParameter(QXmlStreamWriter& w, const QString& ns, const SoapParameter& p) {
    if (p.children.isEmpty()) {
        w.writeTextElement(ns, p.name, p.value);
        return;
    }
    w.writeStartElement(ns, p.name);
    for (const SoapParameter& c : p.children)
        soapWriteParameter(w, ns, c);
    w.writeEndElement();
}

} // namespace

const XmlElement* XmlElement::child(const QString& localName) const {
    for (const XmlElement& c : children)
        if (c.name == localName)
            return &c;
    return nullptr;
}

QString XmlElement::childText(const QString& localName) const {
    const XmlElement* c = child(localName);
    return c && !c->nil ? c->text : QString();
}

QByteArray soapEnvelope(const QString& ns, const QString& operation,
                        const QList<QPair<QString, QString>>& parameters) {
    QList<SoapParameter> tree;
    for (const auto& [name, value] : parameters)
        tree.append({name, value, {}});
    return soapEnvelopeTree(ns, operation, tree);
}

QByteArray soapEnvelopeTree(const QString& ns, const QString& operation,
                            const QList<SoapParameter>& parameters) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvelopeNs, QStringLiteral("s"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    // Closes Body's start tag, so the default namespace lands on the operation's element.
    w.writeCharacters(QString());
    w.writeDefaultNamespace(ns);
    w.writeStartElement(ns, operation);
    for (const SoapParameter& p : parameters)
        soapWriteParameter(w, ns, p);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

XmlElement soapBody(const QByteArray& answer) {
    QXmlStreamReader r(answer);
    // Entities declared in the answer are never expanded: a DTD refuses the whole answer.
    r.setEntityExpansionLimit(0);
    std::optional<XmlElement> envelope;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw NetError(QStringLiteral("La respuesta del servicio declara entidades; no se acepta."));
        if (token == QXmlStreamReader::StartElement) {
            envelope = readElement(r);
            break;
        }
    }
    if (r.hasError() || !envelope || envelope->name != QLatin1String("Envelope") ||
        envelope->ns != kEnvelopeNs)
        throw NetError(malformed());
    const XmlElement* body = envelope->child(QStringLiteral("Body"));
    if (!body || body->children.isEmpty())
        throw NetError(malformed());
    const XmlElement& first = body->children.front();
    if (first.name == QLatin1String("Fault") && first.ns == kEnvelopeNs)
        throw SoapFault(first.childText(QStringLiteral("faultcode")),
                        first.childText(QStringLiteral("faultstring")));
    return first;
}

XmlElement soapCall(const HttpClient& client, const QString& url, const QString& soapAction,
                    const QByteArray& envelope) {
    HttpRequest req;
    req.url = url;
    req.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                   {"SOAPAction", '"' + soapAction.toUtf8() + '"'}};
    req.body = envelope;
    const HttpResponse res = client.send(req);
    if (res.status != 200) {
        // A fault travels with status 500; anything else is the transport's refusal.
        try {
            soapBody(res.body);
        } catch (const SoapFault&) {
            throw;
        } catch (const NetError&) {
        }
        throw SoapHttpError(res.status, res.statusText);
    }
    return soapBody(res.body);
}

} // namespace platform::net
