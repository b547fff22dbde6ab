#pragma once

#include "platform/report/ReportData.h"
#include "shell/Impresion.h"

#include <QString>

class TContexto;

// The ORDER BY of a printed document's lines (aliased A): by name when the shop asks for it,
// otherwise as they were stored.
QString OrdenRenglones(const TContexto& ctx);

// Whether a document prints at all: mode 1 with at least one copy, or mode 2 (one preview
// whatever the copies). Copies set to 0 print nothing and ask nothing; any other mode prints
// nothing.
bool HayImpresion(const TAjustesImpresion& a);

// The choices of the sales screen that shape a sale's ticket; everything else is read from
// the saved sale.
struct TOpcionesNota {
    bool Credito = false;          // chkcredito: the credit-sale ticket instead of the cash one
    bool SegundaImpresora = false; // Chk2daopcion: the sheet template on the second printer
    QString MensajeRPM;            // the top-up's folio and authorisation, empty when none was sent
    // A stored note printed again: the card voucher, whenever the note kept one, marked as a reprint.
    bool Reimpresion = false;
};

// The card terminal's voucher as a reprint shows it: "REIMPRESION " before its first "VENTA", or
// at its start when it has none. A note without a voucher prints none.
QString VoucherReimpresion(const QString& voucher);

// What a stored sale note prints as: a note sold on credit is a credit note, and one that a
// layaway also made is a layaway note; anything else (a settled layaway's sale too) is a sale.
enum class TTipoNotaGuardada { Venta, Credito, Apartado };
TTipoNotaGuardada TipoNotaGuardada(bool credito, bool apartado);

// Printing of the counter's documents through their templates in Reportes/: the ticket of a
// saved sale ("Nota", "NotaCredito"), the delivery note ("Remision") and the empty document that
// opens the cash drawer ("Dummy"). Everything a template shows is read back from the database,
// so a ticket prints what was stored. The workstation's print settings are read from the
// context and never changed: the second printer applies to one ticket only. Template and
// printer failures reach the caller as platform::report::ReportError, after the sale is saved.
class TImpresionNota {
public:
    explicit TImpresionNota(TContexto& ctx) : ctx_(ctx) {}

    // The sale's ticket, credit or cash by `op.Credito`, printed, previewed or left out as the
    // workstation's mode for it says.
    void ImprimeNota(int nota, const TOpcionesNota& op) const;
    // The cash ticket ("NotaMini"/"NotaLaser"): mode 1 prints the copies on the printer of the
    // chosen format (a format other than roll or sheet prints nothing); mode 2 previews once.
    void ImprimeNotaVenta(int nota, const TOpcionesNota& op) const;
    // The credit ticket ("NotaCreditoMini"/"NotaCreditoLaser").
    void ImprimeNotaCredito(int nota, const TOpcionesNota& op) const;
    // A layaway's note ("ApartadoMini"/"ApartadoLaser") with the layaway settings; the template
    // names the customer by number and name when printed, by name in the preview.
    void ImprimeNotaApartado(int nota, const TOpcionesNota& op) const;
    // A stored note again, by its kind, as the workstation prints that kind; the card voucher is
    // marked as a reprint. False (nothing printed) when the note is not among the live ones.
    bool ReimprimeNota(int nota) const;
    // Delivery note `RemNo` ("RemisionMini"/"RemisionLaser"); `Chk2daRem` swaps roll and sheet.
    void ImprimeRemision(int RemNo, bool Chk2daRem = false) const;
    // When the workstation opens the drawer on sales without a ticket (ConfCajonSImpresion "1"),
    // prints the empty "Dummy" document once on the ticket printer, whose driver then opens the
    // drawer. True when it was sent.
    bool ImprimeCajon() const;

    // The data a sale's ticket template sees: "Fdata" and "FDataReitras" (one row per line, with
    // the header's payments repeated), "frxDBDataset2" and "FDDatosPrincipal" (the shop),
    // "FDCliente", "FDAdeudo" (the customer's open debt), "DSDatosExtrasNotas",
    // "FDConLetraenprincipal" (`totalletra`); the variables "MensajeRPM", "Monedero" and "EVO".
    platform::report::ReportData DatosNota(int nota, const TOpcionesNota& op) const;
    // The same datasets for a delivery note, its own header's customer, and "pfx" = "RR".
    platform::report::ReportData DatosRemision(int RemNo) const;

    // The print settings each document is printed with.
    TAjustesImpresion AjustesNotaVenta(const TOpcionesNota& op) const;
    TAjustesImpresion AjustesNotaCredito(const TOpcionesNota& op) const;
    TAjustesImpresion AjustesRemision(bool Chk2daRem) const;

    // The datasets every counter document shares: "Fdata" and "FDataReitras" (its lines), the
    // shop, the customer `cliente`, the open debt and the amount in words of the lines' Total.
    void comunes(platform::report::ReportData& d, const platform::report::Dataset& lineas,
                 const QVariant& cliente) const;

private:
    TContexto& ctx_;
};
