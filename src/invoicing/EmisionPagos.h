#pragma once

#include "invoicing/AvanceTimbrado.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>

class TContexto;

// What the window hands over for one payment receipt.
struct TSolicitudPagos {
    int IdPago = 0; // the credit payment, Tbl_App_SaldosCredito.Id
    QString Comentario;
};

// What the issue of one payment receipt left.
struct TResultadoPagos {
    bool Timbrado = false; // stamped and stored
    QString Folio;         // "16P"; empty when no folio was taken or it was handed back
    QString UUID;
    int Cliente = 0;
    QString ArchivoXml, ArchivoPdf, ArchivoQR; // full paths of the files written
    // Why it was not issued, and how the user is told.
    QString Mensaje;
    platform::ui::Icon Icono = platform::ui::Icon::Error;
    QString Aviso; // a later step (QR, PDF) that failed; the receipt stays issued
};

// Turns one credit payment into a stamped payment receipt: gathers the invoices it paid, loads
// the issuer's certificate and key before the folio is taken (a bad setting costs no number),
// seals, stamps, stores its records in one transaction and writes its XML, QR picture and PDF.
// The folio goes back to its counter when nothing was stamped. Nothing here shows a window:
// each step and the stamping's messages go to `avance`; the caller mails and previews.
class TEmisionPagos {
public:
    explicit TEmisionPagos(TContexto& ctx, TAvanceTimbrado* avance = nullptr);

    // Certificates the provider is checked against, when not the system's.
    QString ArchivoCA;

    TResultadoPagos Emitir(const TSolicitudPagos& solicitud);
    // Relates a payment to the invoices its notes are on now: its stored receipt, which relates
    // an invoice since cancelled, is cancelled at the authority (motive "02") and archived with the
    // payment kept, and the payment gets a new receipt, each invoice it still relates at the
    // instalment it had. Nothing is issued while the old receipt stands.
    TResultadoPagos Reemitir(const TSolicitudPagos& solicitud);

private:
    void salidas(TResultadoPagos& r, const QString& textoQR, const QString& timbrado);
    TContexto& ctx_;
    TAvanceTimbrado& avance_;
};

// What the stored payment receipt `folio` ("16P") prints: its records, "cancelada" and the QR
// picture `qr` (empty: none).
platform::report::ReportData DatosReciboPagos(TContexto& ctx, const QString& folio, const QString& qr,
                                              const QString& cancelada);

// The addresses of customer `cliente` a receipt is mailed to; empty when it has none.
QStringList CorreosCliente(TContexto& ctx, int cliente);
