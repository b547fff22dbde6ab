#pragma once

#include <QString>

class TContexto;
class TFrmTimbrado;

// What the issue of one payment receipt left.
struct TResultadoPagos {
    bool Timbrado = false; // stamped and stored
    QString Folio;         // "16P"; empty when no folio was taken or it was handed back
    QString UUID;
    QString ArchivoXml, ArchivoPdf; // full paths of the files written
};

// Turns credit payment `idPago` into a stamped payment receipt: gathers the invoices it paid,
// loads the issuer's certificate and key, takes the folio, seals, has `ventana` stamp it (the
// program's stamping window when null), stores it, writes its QR picture, PDF and XML, mails
// them when automatic mail is on and shows the preview. Every message goes through the dialogs
// seam. The folio goes back to its counter when nothing was stamped.
TResultadoPagos TimbradoFelPagos(TContexto& ctx, int idPago, const QString& comentario = {},
                                 TFrmTimbrado* ventana = nullptr);

namespace platform::report {
class ReportData;
}
// What the stored payment receipt `folio` ("16P") prints: its records, "cancelada" and the QR
// picture `qr` (empty: none).
platform::report::ReportData DatosReciboPagos(TContexto& ctx, const QString& folio, const QString& qr,
                                              const QString& cancelada);
