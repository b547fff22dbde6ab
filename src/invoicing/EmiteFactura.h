#pragma once

#include "invoicing/AvanceTimbrado.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/EmisionFactura.h"
#include "platform/report/ReportData.h"

#include <QString>
#include <functional>

class TContexto;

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
// window: each step and the stamping's messages go to `avance`; the caller mails and prints.
class TEmisionFactura {
public:
    explicit TEmisionFactura(TContexto& ctx, TAvanceTimbrado* avance = nullptr)
        : ctx_(ctx), avance_(AvanceDe(avance)) {}

    // Stands in for the provider (tests): the stamped document, or an empty text when nothing
    // came back.
    std::function<QString(const QString& serie, const QString& folio, const QByteArray& xmlSellado)> Timbrar;
    // Certificates the provider is checked against, when not the system's.
    QString ArchivoCA;

    // Notes held by an invoice whose stamping is not confirmed are resolved first under that
    // same folio and document: asked for at the provider, stored when stamped, freed only when
    // the provider refused it.
    TResultadoEmision Emitir(const TSolicitudFactura& solicitud);
    // Stores the records of an invoice left Incompleta; true when they are now stored.
    bool Completar(TResultadoEmision& r);

private:
    void estado(const QString& texto);
    QString timbrar(const TFolioFactura& folio, const QByteArray& xml);
    TResultadoEmision reanudar(const TSolicitudFactura& solicitud, const TFolioFactura& folio,
                               const QString& xmlSellado);
    void sinTimbre(TResultadoEmision& r, const TSolicitudFactura& solicitud);
    TResultadoEmision guardar(TResultadoEmision r);
    void salidas(TResultadoEmision& r);
    TContexto& ctx_;
    TAvanceTimbrado& avance_;
};
