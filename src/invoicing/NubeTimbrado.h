#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>

// The maker's cloud endpoints: stamping and credit query (with the token in "authorization")
// and cancellation (a JSON body).

struct TDireccionesNube {
    QString Timbrado, Creditos, Cancelacion; // full https addresses
    QString Token;
};

// The stamping endpoint's answer, from its headers and body.
struct TRespuestaNube {
    QString Codigo, Errmsg, Uuid;
    QString Xml;
    int Status = 0;
    QString StatusText;
};

// What one cancellation sends. PWDK, KEYF and CERT are secrets: they go in the body and nowhere else.
struct TDatosCancelacion {
    QString Licencia, RfcEmisor, UUID, PWDK, KEYF, CERT, Motivo, UUIDREL, RFCReceptor;
    double Total = 0;
    // "TIPOC": "I" for an income invoice, "P" for a payment receipt (sent with total 0).
    QString TipoComprobante = QStringLiteral("I");
};

// The body in its fixed member order, no blanks; "UUIDREL" only with motive "01"; TOTAL
// with "." whatever the locale.
QByteArray CuerpoCancelacion(const TDatosCancelacion& datos);
// The same body with the secrets' values replaced, for the diagnostic log.
QByteArray CuerpoCancelacionOculto(const TDatosCancelacion& datos);

struct TResultadoCancelacion {
    enum class Tipo { Cancelada, Rechazada, JsonInvalido, ErrorHttp };
    Tipo Resultado = Tipo::ErrorHttp;
    int Status = 0;
    QString StatusText, Codigo, Message, Error, Acuse;
    // "OK|codigo", "ERROR|codigo|message", "ERROR|JSON|…", "ERROR|HTTP404|Not Found".
    QString Texto() const;
    // What the user is told.
    QString Mensaje() const;
};
TResultadoCancelacion InterpretaCancelacion(const platform::net::HttpResponse& respuesta);

// The credit query's message; `ok` false when it could not be read.
struct TCreditosNube {
    bool Ok = false;
    QString Mensaje;
};
TCreditosNube InterpretaCreditosNube(const platform::net::HttpResponse& respuesta);

// The whole file as base64 without line breaks; empty when it cannot be read.
QString LoadFileAsBase64(const QString& FileName);

class TNubeTimbrado {
public:
    TNubeTimbrado(TDireccionesNube direcciones, platform::net::HttpSettings red = {});
    // Throws platform::net::HttpError when no answer came.
    TRespuestaNube Timbrar(const QByteArray& xmlSellado) const;
    TCreditosNube ConsultarCreditos(const QString& rfc) const;
    // The answer as it came; InterpretaCancelacion reads it.
    platform::net::HttpResponse Cancelar(const QByteArray& cuerpo) const;

private:
    TDireccionesNube dir_;
    platform::net::HttpClient http_;
};
