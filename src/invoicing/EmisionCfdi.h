#pragma once

#include "invoicing/OpenSSL.h"

#include <QByteArray>
#include <QString>
#include <exception>

class TContexto;

// What the issue of an invoice and of a payment receipt share: the number, the files of the
// stamped document and its QR code.

// What the user is told when the issuer's certificate cannot be loaded.
inline constexpr const char* kMensajeCertificado =
    "Hay un problema con la ubicación del certificado, por favor revisa la configuración de facturación, "
    "gracias!";

// The text the user is told of a failure while issuing: the message of our own exceptions.
QString MensajeDe(const std::exception& e);

// The seal of an original string by the issuer's key of the invoicing settings (148, 149).
// Throws ELlaveException.
QString SelloEmisor(TContexto& ctx, const QString& cadenaOriginal, TMetodoDigestion digestion);

// The document's number: the counter keeps the last one used. A payment receipt has no series
// and its number ends in "P" ("16P").
struct TFolioFactura {
    QString Serie;
    qint64 Folio = 0;
    QString Sufijo;
    QString Numero() const { return QString::number(Folio) + Sufijo; }
    QString Referencia() const { return Serie + Numero(); }
};
// Takes the next invoice number, committed at once.
TFolioFactura TomaFolioFactura(TContexto& ctx);
// Takes the next payment receipt number, committed at once.
TFolioFactura TomaFolioPagos(TContexto& ctx);
// Gives the number back only while it is still the last one taken, so a number another
// workstation took meanwhile is never reused. True when it was given back.
bool DevuelveFolioFactura(TContexto& ctx, qint64 folio);
bool DevuelveFolioPagos(TContexto& ctx, qint64 folio);
// After a stamping that gave nothing: the number goes back unless the stamping's own record
// says the document may be stamped (its answer lost on the way), since such a number stays
// with it. True when the document is known unstamped.
bool LiberaFolio(TContexto& ctx, const TFolioFactura& folio);

// The authority's verification address of a stamped document, as its QR code carries it: the
// total as a plain number ("282", "282.5"). An "&" in an RFC is carried as the authority writes
// it ("&amp;"), percent-encoded.
QString TextoQR(const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor, double total,
                const QString& sello);
// Writes the QR code of `texto` as a bitmap: 4 modules of margin, 3 pixels per module, the
// lowest error correction, the text in UTF-8 with its designator. Throws
// platform::report::ReportError.
void EscribeQR(const QString& archivo, const QString& texto);

// Where a stamped document's files go: XML/<referencia>_<uuid>.xml and .pdf in the shared
// files, and its QR picture CBBs/<uuid>.bmp.
struct TArchivosCfdi {
    QString Carpeta;  // ends with '/'
    QString Xml, Pdf; // names inside Carpeta
    QString QR;       // full path
};
TArchivosCfdi ArchivosCfdi(const TContexto& ctx, const QString& referencia, const QString& uuid);

// Writes `datos` whole or not at all, making the folder. Throws EFactura.
void EscribeArchivo(const QString& archivo, const QByteArray& datos);
// Writes a stamped document to `archivo` on one line, declared version 1.0 and UTF-8. Throws
// EFactura when the text is not XML; nothing is written then.
void EscribeXmlTimbrado(const QString& archivo, const QString& timbrado);
// The sealed document and its original string as sent, Factura.xml and Cadena.txt in the
// installation folder, for whoever must look at a refusal. Throws EFactura.
void EscribeSellado(const TContexto& ctx, const QString& cadenaOriginal, const QByteArray& xml);
