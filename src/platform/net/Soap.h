#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform::net {

// One element of an answer: its local name and namespace, its text (for a leaf) and its
// children in document order. `nil` is set by xsi:nil="true".
struct XmlElement {
    QString name;
    QString ns;
    QString text;
    bool nil = false;
    QList<XmlElement> children;

    // The first child of that local name, or null.
    const XmlElement* child(const QString& localName) const;
    // The child's text, "" when absent or nil.
    QString childText(const QString& localName) const;
};

// A SOAP fault answer: the call reached the service, which refused it.
class SoapFault : public NetError {
public:
    SoapFault(const QString& code, const QString& text)
        : NetError(QStringLiteral("El servicio respondió con un error (%1): %2").arg(code, text)),
          code_(code), text_(text) {}
    QString code() const { return code_; }
    QString text() const { return text_; }

private:
    QString code_, text_;
};

// An HTTP status other than 200 that carried no SOAP fault.
class SoapHttpError : public NetError {
public:
    SoapHttpError(int status, const QString& statusText)
        : NetError(QStringLiteral("Error HTTP %1: %2").arg(status).arg(statusText)), status_(status),
          statusText_(statusText) {}
    int status() const { return status_; }
    QString statusText() const { return statusText_; }

private:
    int status_;
    QString statusText_;
};

// SOAP 1.1, document/literal: the body holds one element named after the operation in `ns`,
// with one child per parameter in the given order; texts are escaped, UTF-8.
QByteArray soapEnvelope(const QString& ns, const QString& operation,
                        const QList<QPair<QString, QString>>& parameters);

// A request parameter: a leaf carrying `value`, or, with `children`, an element of a complex
// type whose fields are written in order.
struct SoapParameter {
    QString name;
    QString value;
    QList<SoapParameter> children;
};

// The same envelope with parameters of complex types.
QByteArray soapEnvelopeTree(const QString& ns, const QString& operation,
                            const QList<SoapParameter>& parameters);

// The first element inside the answer's Body. A Fault throws SoapFault; a document that is not
// a SOAP envelope, or that declares a DTD (entities are never expanded), throws NetError.
XmlElement soapBody(const QByteArray& answer);

// Posts the envelope with the SOAPAction header and gives the body's element (see soapBody).
// A status other than 200 throws SoapFault when it carries one, else SoapHttpError.
XmlElement soapCall(const HttpClient& client, const QString& url, const QString& soapAction,
                    const QByteArray& envelope);

} // namespace platform::net
