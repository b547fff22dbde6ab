/*
 * Checks invoice XML against the tax authority's schemas with libxml2 and runs the authority's
 * transforms with libxslt. Both entry points first install a process-wide entity loader that stays
 * off the network, then parse their schema or stylesheet once and keep it in function statics, so
 * later calls parse only the document. Validation hands its findings back as text, with empty text
 * meaning valid, while the transform throws when any stage fails. A missing reference folder
 * throws from either path.
 */
#include "ReferenciaSat.h"
#include "support/RutaDeCompilacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdarg>
#include <cstdio>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace prueba {

namespace {

// libxml2 passes a printf-style format and may deliver one message in several pieces, so they are
// appended with no separator. ctx is the QString registered beside the handler and must outlive
// the parse or validation.
void recogerError(void* ctx, const char* msg, ...) {
    auto* texto = static_cast<QString*>(ctx);
    va_list args;
    va_start(args, msg);
    char buf[1024];
    // A piece longer than 1023 bytes is cut and still null-terminated, so a long value inside a
    // message is shortened.
    std::vsnprintf(buf, sizeof buf, msg, args);
    va_end(args);
    texto->append(QString::fromUtf8(buf));
}

// Files are read from disk only: a reference that would reach the network fails instead.
xmlParserInputPtr soloLocal(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    const QString u = QString::fromUtf8(url ? url : "");
    if (u.startsWith(QLatin1String("http:")) || u.startsWith(QLatin1String("https:")) ||
        u.startsWith(QLatin1String("ftp:"))) {
        ADD_FAILURE() << "the reference files point to the network: " << url;
        return nullptr;
    }
    return xmlNoNetExternalEntityLoader(url, id, ctxt);
}

struct Inicio {
    Inicio() {
        xmlInitParser();
        xmlSetExternalEntityLoader(soloLocal);
    }
};

void iniciar() {
    // The function static runs the constructor on the first call only. The loader it sets is
    // global to libxml2, so schemas, stylesheets and documents parsed afterwards go through it.
    static Inicio inicio;
}

// A schema of its own namespace that imports the invoice's and every complement's schema, so
// the strict wildcard of Complemento finds their elements.
QString esquemaEnvoltorio() {
    // The folder lasts until the process ends and is then removed with the wrapper in it, so the
    // wrapper is written once per run.
    static QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("envoltorio.xsd"));
    if (!QFileInfo::exists(ruta)) {
        // Asked for before the wrapper is opened: when the folder is missing this throws, and no
        // file is left for the exists check to accept on the next call.
        const QString sat = carpetaSat();
        auto imp = [&](const char* ns, const char* rel) {
            // Both values go in with one arg call, so a percent sequence in the file URL is not
            // taken for a place marker.
            return QStringLiteral("  <xs:import namespace=\"%1\" schemaLocation=\"%2\"/>\n")
                .arg(QLatin1String(ns), QUrl::fromLocalFile(sat + u'/' + QLatin1String(rel)).toString());
        };
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xs:schema "
                                "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                "targetNamespace=\"urn:prueba:envoltorio\">\n") +
                 imp("http://www.sat.gob.mx/cfd/4", "cfd/4/cfdv40.xsd") +
                 imp("http://www.sat.gob.mx/cfd/3", "cfd/3/cfdv32.xsd") +
                 imp("http://www.sat.gob.mx/implocal", "cfd/implocal/implocal.xsd") +
                 imp("http://www.sat.gob.mx/ine", "cfd/ine/ine11.xsd") +
                 imp("http://www.sat.gob.mx/Pagos20", "cfd/Pagos/Pagos20.xsd") +
                 imp("http://www.sat.gob.mx/TimbreFiscalDigital",
                     "cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd") +
                 QStringLiteral("</xs:schema>\n"))
                    .toUtf8());
    }
    return ruta;
}

} // namespace

QString carpetaSat() {
    const QString ruta = QDir::cleanPath(prueba::rutaDeCompilacion(QUVO_SAT_DIR));
    // One known file stands for the whole folder, so a wrong path is reported here with the
    // expected location and not later as a schema error.
    if (!QFileInfo::exists(ruta + QStringLiteral("/cfd/4/cfdv40.xsd")))
        throw std::runtime_error(
            QString(
                QStringLiteral("The tax authority's reference files are missing: expected ") + ruta +
                QStringLiteral(
                    "/cfd/4/cfdv40.xsd (the repository's sat/ folder, or the folder -DQUVO_SAT_DIR names)"))
                .toStdString());
    return ruta;
}

QString erroresEsquema(const QByteArray& xml) {
    iniciar();
    // Parsed once per process: the schemas are dozens of files, and parsing them for every
    // document took most of the invoice suites' time.
    static QString erroresCarga;
    // An exception in this initializer, such as a missing folder, leaves the static unset and the
    // next call tries again. A schema that does not parse is kept as null, and later calls return
    // the same load errors.
    static const std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> esquema = [] {
        const QByteArray ruta = QFile::encodeName(esquemaEnvoltorio());
        std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> pctx(
            xmlSchemaNewParserCtxt(ruta.constData()), xmlSchemaFreeParserCtxt);
        xmlSchemaSetParserErrors(pctx.get(), recogerError, recogerError, &erroresCarga);
        return std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)>(xmlSchemaParse(pctx.get()),
                                                                    xmlSchemaFree);
    }();
    if (!esquema)
        return QStringLiteral("the schema does not load: ") + erroresCarga;
    QString errores;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "factura.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc)
        return QStringLiteral("the document is not well-formed");
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> vctx(
        xmlSchemaNewValidCtxt(esquema.get()), xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidErrors(vctx.get(), recogerError, recogerError, &errores);
    const int r = xmlSchemaValidateDoc(vctx.get(), doc.get());
    // libxml2 returns 0 for valid, a positive code for invalid and -1 for an internal failure.
    // Empty text means valid to the caller, so a failure without messages gets one here, such as
    // "invalid (code -1)".
    if (r != 0 && errores.isEmpty())
        errores = QStringLiteral("invalid (code %1)").arg(r);
    return errores;
}

QByteArray transforma(const QByteArray& xml, const QString& hoja) {
    iniciar();
    const QByteArray ruta = QFile::encodeName(carpetaSat() + u'/' + hoja);
    // Each transform is parsed once per process, like the schemas.
    using Hoja = std::unique_ptr<xsltStylesheet, decltype(&xsltFreeStylesheet)>;
    static std::map<QByteArray, Hoja> hojas;
    auto it = hojas.find(ruta);
    // A stylesheet that fails to load is stored as null too, so asking for it again throws without
    // a second parse.
    if (it == hojas.end())
        it = hojas
                 .emplace(ruta,
                          Hoja(xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(ruta.constData())),
                               xsltFreeStylesheet))
                 .first;
    const Hoja& estilo = it->second;
    if (!estilo)
        throw std::runtime_error("the transform does not load: " + ruta.toStdString());
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "factura.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc)
        throw std::runtime_error("the document is not well-formed");
    // The limits set below belong to this context, so the same context has to be handed to
    // xsltApplyStylesheetUser for them to apply.
    std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> tctx(
        xsltNewTransformContext(estilo.get(), doc.get()), xsltFreeTransformContext);
    // No stylesheet may reach the network or write files.
    std::unique_ptr<xsltSecurityPrefs, decltype(&xsltFreeSecurityPrefs)> prefs(xsltNewSecurityPrefs(),
                                                                               xsltFreeSecurityPrefs);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(prefs.get(), tctx.get());
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> res(
        xsltApplyStylesheetUser(estilo.get(), doc.get(), nullptr, nullptr, nullptr, tctx.get()), xmlFreeDoc);
    if (!res)
        throw std::runtime_error("the transform failed");
    xmlChar* out = nullptr;
    int len = 0;
    // Serialises as the stylesheet's xsl:output asks. The buffer belongs to libxml2, so it is
    // copied before being freed; an empty result becomes an empty array.
    xsltSaveResultToString(&out, &len, res.get(), estilo.get());
    QByteArray texto(reinterpret_cast<const char*>(out), len);
    xmlFree(out);
    return texto;
}

} // namespace prueba
