#include "invoicing/RecorridoCfdi.h"

#include "invoicing/CadenaOriginal.h"

#include <QXmlStreamWriter>

QString CadenaDeRecorrido(const TRecorridoCfdi& recorrido) {
    TCadenaOriginal cadena;
    TVisitanteCfdi v;
    v.abrir = [](const QString&) {};
    v.cerrar = [] {};
    v.atributo = [](const QString&, const QString&) {};
    v.cadena = [&](const QString& valor) { cadena.AgregarACadenaOriginal(valor); };
    recorrido(v);
    cadena.Cerrar();
    return cadena.texto();
}

QByteArray XmlDeRecorrido(const TRecorridoCfdi& recorrido) {
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    TVisitanteCfdi v;
    v.abrir = [&](const QString& elemento) { w.writeStartElement(elemento); };
    v.cerrar = [&] { w.writeEndElement(); };
    v.atributo = [&](const QString& nombre, const QString& valor) {
        if (nombre.startsWith(QLatin1String("xmlns")) || nombre.startsWith(QLatin1String("xsi:"))) {
            w.writeAttribute(nombre, valor);
            return;
        }
        // An empty value is left out here as the original string leaves it out: the authority's
        // transform would seal an empty attribute as an empty field.
        const QString limpio = LimpiaCampo(valor);
        if (!limpio.isEmpty())
            w.writeAttribute(nombre, limpio);
    };
    v.cadena = [](const QString&) {};
    recorrido(v);
    w.writeEndDocument();
    return salida;
}
