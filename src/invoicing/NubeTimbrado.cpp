#include "invoicing/NubeTimbrado.h"

#include "invoicing/TextosCfdi.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

QByteArray cadenaJson(const QString& v) {
    QByteArray out = "\"";
    for (const QChar ch : v) {
        const char16_t c = ch.unicode();
        if (c == u'"')
            out += "\\\"";
        else if (c == u'\\')
            out += "\\\\";
        else if (c == u'\n')
            out += "\\n";
        else if (c == u'\r')
            out += "\\r";
        else if (c == u'\t')
            out += "\\t";
        else if (c < 0x20)
            out += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
        else
            out += QString(ch).toUtf8();
    }
    return out + '"';
}

QByteArray cuerpo(const TDatosCancelacion& d, bool ocultar) {
    const QString oculto = QStringLiteral("***");
    QList<QPair<const char*, QString>> m = {
        {"licencia", d.Licencia},
        {"RFCE", d.RfcEmisor},
        {"UUID", d.UUID},
        {"PWDK", ocultar ? oculto : d.PWDK},
        {"KEYF", ocultar ? oculto : d.KEYF},
        {"CERT", ocultar ? oculto : d.CERT},
        {"MOTIVO", d.Motivo},
        {"TIPO1", QStringLiteral("cfdi")},
        {"ACUS", QStringLiteral("SI")},
        {"EMAILE", QString()},
    };
    if (d.Motivo == QLatin1String("01"))
        m.append({"UUIDREL", d.UUIDREL});
    m.append({"RFCR", d.RFCReceptor});
    m.append({"TOTAL", TextoNumero(d.Total)});
    m.append({"TIPOC", d.TipoComprobante.isEmpty() ? QStringLiteral("I") : d.TipoComprobante});
    QByteArray out = "{";
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '"' + QByteArray(m[i].first) + "\":" + cadenaJson(m[i].second);
    }
    return out + '}';
}

QString textoJson(const QJsonObject& o, const char* nombre) {
    return o.value(QLatin1String(nombre)).toVariant().toString();
}

} // namespace

QByteArray CuerpoCancelacion(const TDatosCancelacion& datos) {
    return cuerpo(datos, false);
}

QByteArray CuerpoCancelacionOculto(const TDatosCancelacion& datos) {
    return cuerpo(datos, true);
}

QString TResultadoCancelacion::Texto() const {
    switch (Resultado) {
    case Tipo::Cancelada:
        return QStringLiteral("OK|") + Codigo;
    case Tipo::Rechazada:
        return QStringLiteral("ERROR|") + Codigo + u'|' + Message;
    case Tipo::JsonInvalido:
        return QStringLiteral("ERROR|JSON|Respuesta JSON inválida");
    case Tipo::ErrorHttp:
        break;
    }
    return QStringLiteral("ERROR|HTTP%1|%2").arg(Status).arg(StatusText);
}

QString TResultadoCancelacion::Mensaje() const {
    switch (Resultado) {
    case Tipo::Cancelada:
        return {};
    case Tipo::Rechazada:
        return QStringLiteral("Error en cancelación (") + Codigo + QStringLiteral("): \r\n") + Message +
               QStringLiteral("\r\n") + Error;
    case Tipo::JsonInvalido:
        return QStringLiteral("No se pudo interpretar la respuesta JSON del servidor.");
    case Tipo::ErrorHttp:
        break;
    }
    return QStringLiteral("Error HTTP %1: %2").arg(Status).arg(StatusText);
}

TResultadoCancelacion InterpretaCancelacion(const HttpResponse& r) {
    TResultadoCancelacion c;
    c.Status = r.status;
    c.StatusText = r.statusText;
    if (r.status != 200)
        return c;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        c.Resultado = TResultadoCancelacion::Tipo::JsonInvalido;
        return c;
    }
    const QJsonObject o = doc.object();
    c.Codigo = textoJson(o, "codigo");
    c.Message = textoJson(o, "message");
    c.Error = textoJson(o, "error");
    c.Acuse = textoJson(o, "acuse");
    // Only a JSON true counts: the text "true" is a refusal.
    const QJsonValue ok = o.value(QLatin1String("ok"));
    c.Resultado = ok.isBool() && ok.toBool() ? TResultadoCancelacion::Tipo::Cancelada
                                             : TResultadoCancelacion::Tipo::Rechazada;
    return c;
}

TCreditosNube InterpretaCreditosNube(const HttpResponse& r) {
    if (r.status != 200)
        return {false, QStringLiteral("Error en la solicitud: HTTP %1 %2").arg(r.status).arg(r.statusText)};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    if (error.error != QJsonParseError::NoError)
        return {false, QStringLiteral("Error: No se pudo analizar la respuesta JSON.")};
    const QJsonObject o = doc.object();
    if (!doc.isObject() || !o.contains(QLatin1String("RFC")) || !o.contains(QLatin1String("Creditos")))
        return {false, QStringLiteral("Error en la solicitud: la respuesta no trae el RFC y los créditos.")};
    return {true, QStringLiteral("El RFC: ") + textoJson(o, "RFC") + QStringLiteral(" tiene: ") +
                      textoJson(o, "Creditos") + QStringLiteral(" créditos de facturación disponibles")};
}

QString LoadFileAsBase64(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll().toBase64()).trimmed();
}

TNubeTimbrado::TNubeTimbrado(TDireccionesNube direcciones, platform::net::HttpSettings red)
    : dir_(std::move(direcciones)), http_(std::move(red)) {}

TRespuestaNube TNubeTimbrado::Timbrar(const QByteArray& xmlSellado) const {
    HttpRequest req;
    req.url = dir_.Timbrado;
    req.headers = {{"authorization", dir_.Token.toUtf8()}, {"Content-Type", "text/xml"}};
    req.body = xmlSellado;
    const HttpResponse r = http_.send(req);
    TRespuestaNube n;
    n.Status = r.status;
    n.StatusText = r.statusText;
    n.Codigo = QString::fromUtf8(r.header("Codigo"));
    n.Errmsg = QString::fromUtf8(r.header("Errmsg"));
    n.Uuid = QString::fromUtf8(r.header("Uuid"));
    n.Xml = QString::fromUtf8(r.body);
    return n;
}

TCreditosNube TNubeTimbrado::ConsultarCreditos(const QString& rfc) const {
    HttpRequest req;
    req.url = dir_.Creditos;
    req.headers = {
        {"authorization", dir_.Token.toUtf8()}, {"Content-Type", "text/xml"}, {"RFC", rfc.toUtf8()}};
    return InterpretaCreditosNube(http_.send(req));
}

HttpResponse TNubeTimbrado::Cancelar(const QByteArray& cuerpo) const {
    HttpRequest req;
    req.url = dir_.Cancelacion;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = cuerpo;
    return http_.send(req);
}
