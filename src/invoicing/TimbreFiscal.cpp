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

TTimbreFiscal LeeTimbreFiscal(const QString& timbrado) {
    TTimbreFiscal t;
    bool conTimbre = false;
    QXmlStreamReader x(timbrado);
    while (x.readNextStartElement() || !x.atEnd()) {
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == QLatin1String("Comprobante") && t.Fecha.isEmpty()) {
            t.Fecha = a.value(QLatin1String("Fecha")).toString();
            t.NoCertificado = a.value(QLatin1String("NoCertificado")).toString();
        } else if (x.name() == QLatin1String("TimbreFiscalDigital")) {
            conTimbre = true;
            t.Version = a.value(QLatin1String("Version")).toString();
            t.UUID = a.value(QLatin1String("UUID")).toString();
            t.FechaTimbrado = a.value(QLatin1String("FechaTimbrado")).toString();
            t.RfcProvCertif = a.value(QLatin1String("RfcProvCertif")).toString();
            t.Leyenda = a.value(QLatin1String("Leyenda")).toString();
            t.SelloCFD = a.value(QLatin1String("SelloCFD")).toString();
            t.NoCertificadoSAT = a.value(QLatin1String("NoCertificadoSAT")).toString();
            t.SelloSAT = a.value(QLatin1String("SelloSAT")).toString();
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
