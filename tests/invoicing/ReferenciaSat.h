#pragma once

#include <QByteArray>
#include <QString>

// The tax authority's schemas and transforms kept beside the repository, read with libxml2 and
// libxslt. Every function fails the test with a clear message when the folder is missing.
namespace prueba {

// The folder of the authority's files (cfd/4/cfdv40.xsd below it).
QString carpetaSat();

// Schema errors of an invoice, empty when it is valid. Complements (local taxes, INE, the
// stamp) are validated too: the schema's Complemento takes any element strictly.
QString erroresEsquema(const QByteArray& xml);

// The original string the authority's transform gives for the document; `hoja` is relative
// to the folder ("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt").
QByteArray transforma(const QByteArray& xml, const QString& hoja);

} // namespace prueba
