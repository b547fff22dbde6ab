#include "invoicing/TimbreFiscal.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/Factura.h"

#include <QXmlStreamReader>

QString TTimbreFiscal::CadenaOriginal() const {
    TCadenaOriginal c;
    for (const QString& v :
         {Version, UUID, FechaTimbrado, RfcProvCertif, Leyenda, SelloCFD, NoCertificadoSAT})
        c.AgregarACadenaOriginal(v);
    c.Cerrar();
    return c.texto();
}

namespace {

// A 3.2 document and its 1.0 stamp spell their attributes in lower camel case ("fecha",
// "selloCFD"); 4.0 and stamp 1.1 capitalise them.
QString atributoTimbre(const QXmlStreamAttributes& a, const QString& nombre) {
    if (a.hasAttribute(nombre))
        return a.value(nombre).toString();
    QString minuscula = nombre;
    minuscula[0] = minuscula[0].toLower();
    return a.value(minuscula).toString();
}

} // namespace

TTimbreFiscal LeeTimbreFiscal(const QString& timbrado) {
    TTimbreFiscal t;
    bool conTimbre = false;
    QXmlStreamReader x(timbrado);
    while (x.readNextStartElement() || !x.atEnd()) {
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == QLatin1String("Comprobante") && t.Fecha.isEmpty()) {
            t.Fecha = atributoTimbre(a, QStringLiteral("Fecha"));
            t.NoCertificado = atributoTimbre(a, QStringLiteral("NoCertificado"));
        } else if (x.name() == QLatin1String("TimbreFiscalDigital")) {
            conTimbre = true;
            t.Version = atributoTimbre(a, QStringLiteral("Version"));
            t.UUID = a.value(QLatin1String("UUID")).toString();
            t.FechaTimbrado = a.value(QLatin1String("FechaTimbrado")).toString();
            t.RfcProvCertif = a.value(QLatin1String("RfcProvCertif")).toString();
            t.Leyenda = a.value(QLatin1String("Leyenda")).toString();
            t.SelloCFD = atributoTimbre(a, QStringLiteral("SelloCFD"));
            t.NoCertificadoSAT = atributoTimbre(a, QStringLiteral("NoCertificadoSAT"));
            t.SelloSAT = atributoTimbre(a, QStringLiteral("SelloSAT"));
            break;
        }
    }
    if (!conTimbre || t.UUID.isEmpty())
        throw EFactura(QStringLiteral("Problema con XML Timbrado: "));
    return t;
}

QString UUIDTimbrado(const QString& timbrado) {
    try {
        return LeeTimbreFiscal(timbrado).UUID;
    } catch (const EFactura&) {
        return {};
    }
}
