#pragma once

#include "invoicing/EmisionFactura.h"
#include "platform/report/ReportData.h"

#include <QString>
#include <functional>

class TContexto;

// The invoice number: the counter row keeps the last number used.
struct TFolioFactura {
    QString Serie;
    qint64 Folio = 0;
    QString Referencia() const { return Serie + QString::number(Folio); }
};
// Takes the next number, committed at once.
TFolioFactura TomaFolioFactura(TContexto& ctx);
// Gives the number back only while it is still the last one taken, so a number another
// workstation took meanwhile is never reused. True when it was given back.
bool DevuelveFolioFactura(TContexto& ctx, qint64 folio);

// The authority's verification address of a stamped invoice, as its QR code carries it.
QString TextoQR(const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor,
                const QString& total, const QString& sello);
// Writes the QR code of `texto` as a bitmap: 4 modules of margin, 3 pixels per module, the
// lowest error correction. Throws platform::report::ReportError.
void EscribeQR(const QString& archivo, const QString& texto);

// The stored invoice as its template reads it: "CFDI" (the record and its totals, with the
// customer and the company), "Conceptos" (its lines) and the variables "cancelada", "Global",
// "QR" (the picture file; empty in a preview) and "TextoQR".
platform::report::ReportData DatosFactura(TContexto& ctx, const QString& serie, const QString& folio,
                                          const QString& archivoQR);

enum class TFinEmision {
    SinEmitir,  // nothing stamped; the number was given back when still the last one
    Incompleta, // stamped and its XML and CFDI record kept, but its other records not stored
    Emitida,
};

struct TResultadoEmision {
    TFinEmision Fin = TFinEmision::SinEmitir;
    QString Mensaje; // what the user is told when it did not end issued
    TFolioFactura Folio;
    QString UUID;
    QString Timbrado;                        // the stamped document
    QString ArchivoXml, ArchivoPdf, Carpeta; // file names inside Carpeta (ends with '/')
    QString ArchivoQR;
    QString Aviso; // a later step (QR, PDF) that failed; the invoice stays issued
    TFacturaConstruida Factura;
};

// Issues one income invoice: number, document and seal, Cadena.txt and Factura.xml in the
// installation folder, stamping, then the stamped XML to its file and its CFDI record at
// once, the other records in one transaction, the QR picture and the PDF. Nothing here shows a
// window; the caller mails and prints.
class TEmisionFactura {
public:
    explicit TEmisionFactura(TContexto& ctx) : ctx_(ctx) {}

    // The stamped document, or an empty text when nothing came back (the stamping has already
    // told the user why).
    std::function<QString(const QString& serie, const QString& folio, const QByteArray& xmlSellado)> Timbrar;
    // The wait panel's text as each step starts.
    std::function<void(const QString&)> Estado;

    TResultadoEmision Emitir(const TSolicitudFactura& solicitud);
    // Stores the records of an invoice left Incompleta; true when they are now stored.
    bool Completar(TResultadoEmision& r);

private:
    void estado(const QString& texto);
    void devolver(TResultadoEmision& r);
    void salidas(TResultadoEmision& r);
    TContexto& ctx_;
};
