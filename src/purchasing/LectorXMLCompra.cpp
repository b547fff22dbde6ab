#include "purchasing/LectorXMLCompra.h"

#include "platform/db/Sql.h"

#include <QSqlRecord>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <memory>

using namespace platform::db;

namespace {

const QString kError =
    QStringLiteral("El archivo no está correcto o contiene caracteres inválidos. Detalle: ");

bool esCfdi(const xmlNode* n, const char* nombre) {
    if (!n || n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST nombre) != 0 || !n->ns ||
        !n->ns->href)
        return false;
    const auto* uri = reinterpret_cast<const char*>(n->ns->href);
    return qstrcmp(uri, "http://www.sat.gob.mx/cfd/4") == 0 ||
           qstrcmp(uri, "http://www.sat.gob.mx/cfd/3") == 0;
}

QString atributo(xmlNode* n, const char* nombre) {
    xmlChar* v = xmlGetNoNsProp(n, BAD_CAST nombre);
    if (!v)
        return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

} // namespace

QString QuitarCaracteresDeControl(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        r.append(c);
    }
    return r;
}

QString LimpiarTextoXML(const QString& texto) {
    QString r = texto;
    r.remove(QChar(0xFEFF));
    for (const char* salto : {"&#xA;", "&#x0A;", "&#10;"})
        r.replace(QLatin1String(salto), QStringLiteral(" "));
    while (r.contains(QLatin1String("  ")))
        r.replace(QLatin1String("  "), QStringLiteral(" "));
    return QuitarCaracteresDeControl(r);
}

TLecturaXML LeerConceptosXML(const QByteArray& contenido) {
    TLecturaXML r;
    const QByteArray limpio = LimpiarTextoXML(QString::fromUtf8(contenido)).toUtf8();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        r.Error = kError + QStringLiteral("sin memoria");
        return r;
    }
    // No XML_PARSE_NOENT or XML_PARSE_DTDLOAD: entities stay unexpanded and nothing outside the file
    // is ever read.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlCtxtReadMemory(ctxt.get(), limpio.constData(), static_cast<int>(limpio.size()), "factura.xml",
                          "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        r.Error = kError + (e && e->message ? QString::fromUtf8(e->message).trimmed()
                                            : QStringLiteral("el archivo no se pudo leer"));
        return r;
    }
    if (doc->intSubset || doc->extSubset) {
        r.Error = kError + QStringLiteral("el archivo declara un DTD o entidades, que una factura no lleva");
        return r;
    }
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    if (!esCfdi(raiz, "Comprobante"))
        return r;
    for (xmlNode* n = raiz->children; n; n = n->next) {
        if (!esCfdi(n, "Conceptos"))
            continue;
        for (xmlNode* c = n->children; c; c = c->next)
            if (esCfdi(c, "Concepto"))
                r.Conceptos.append(
                    {atributo(c, "NoIdentificacion"), atributo(c, "Cantidad"), atributo(c, "ValorUnitario")});
        break;
    }
    return r;
}

std::optional<int> ProductoDeConcepto(Connection& cnn, const QString& codigo, TCodigoXML como) {
    if (codigo.isEmpty())
        return std::nullopt;
    std::optional<QSqlRecord> f;
    switch (como) {
    case TCodigoXML::Proveedor:
        f = first(
            cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND CodigoProveedor = "
                           ":codigo ORDER BY Id LIMIT 1"),
            {{QStringLiteral("codigo"), codigo}});
        break;
    case TCodigoXML::Barras:
        f = first(
            cnn,
            QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND CodigoDeBarras = "
                           ":codigo ORDER BY Id LIMIT 1"),
            {{QStringLiteral("codigo"), codigo}});
        break;
    case TCodigoXML::Interno: {
        bool ok = false;
        const int id = codigo.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        f = first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Inactivo = FALSE AND Id = :id"),
                  {{QStringLiteral("id"), id}});
        break;
    }
    }
    if (!f)
        return std::nullopt;
    return f->value(0).toInt();
}
