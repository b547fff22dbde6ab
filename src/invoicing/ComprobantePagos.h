#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

class TContexto;

// One tax of a related document ("DR") or of the payment ("P"): a transfer or a withholding.
struct TImpuestoPago {
    QString Impuesto;   // "001" ISR, "002" IVA, "003" IEPS
    QString TipoFactor; // "Tasa", "Cuota" or "Exento"
    QString TasaOCuota; // six decimals; empty when exempt
    double Base = 0, Importe = 0;
    bool Exento() const { return TipoFactor == QLatin1String("Exento"); }
};

// One invoice that a credit payment paid, with what this payment did to its balance and the
// share of its taxes that the payment covers.
struct TDoctoRelacionado {
    QString IdDocumento, Serie, Folio;
    QString MonedaDR = QStringLiteral("MXN");
    QString MetodoDePagoDR = QStringLiteral("PPD");
    QString NumParcialidad, ImpSaldoAnt, ImpPagado, ImpSaldoInsoluto;
    // As the invoice declared its concepts: "02" when any of them carries its taxes.
    QString ObjetoImpDR = QStringLiteral("01");
    // Every tax of the invoice in proportion to ImpPagado, one entry per tax, factor and rate.
    std::vector<TImpuestoPago> Retenciones, Traslados;

    bool ConImpuestos() const;
};

// The payment's taxes, summed over its related documents, and the totals the receipt declares.
struct TTotalesPagos {
    std::vector<TImpuestoPago> Retenciones; // one per tax
    std::vector<TImpuestoPago> Traslados;   // one per tax, factor and rate
    // The totals present, in their order (TotalRetencionesIVA ... TotalTrasladosBaseIVAExento).
    std::vector<std::pair<QString, double>> Totales;
    bool ConImpuestos() const { return !Retenciones.empty() || !Traslados.empty(); }
};
TTotalesPagos SumaTotalesPagos(const std::vector<TDoctoRelacionado>& documentos);

// The share of the invoice's taxes a payment covers: its transfers and withholdings (from its
// concepts) in proportion to `pagado` / its `total`, and its object of tax.
void ImpuestosPagados(TDoctoRelacionado& d, const QString& xmlFactura, double pagado, double total);

// The payment as the receipt carries it.
struct TPagoRecibo {
    int Id = 0, Cliente = 0;
    QString FechaPago;   // "yyyy-MM-ddTHH:mm:ss"
    QString FormaDePago; // the stored text, "03-Transferencia"
    QString Monto;       // money text
    QString NumOperacion, RfcEmisorCtaOrd, NomBancoOrdExt, CtaOrdenante, RfcEmisorCtaBen, CtaBeneficiario;
    QString Factura; // the receipt already issued for it; "" or "0" when none
    QString FormaDePagoP() const { return FormaDePago.left(2); }
};

// Header, issuer and receiver of a payment receipt.
struct TEncabezadoPagos {
    QString Folio; // the counter's number followed by "P"
    QString Fecha;
    QString LugarExpedicion;
    QString NoCertificado, Certificado;
    QString EmisorRfc, EmisorNombre, EmisorRegimenFiscal;
    QString ReceptorRfc, ReceptorNombre, DomicilioFiscalReceptor, RegimenFiscalReceptor;
    QString UsoCFDI = QStringLiteral("CP01");
};

// The 4.0 document of type "P" with the payments 2.0 complement. As for the income invoice,
// every value is cleaned once and the same text goes to the attribute and to the original
// string, so the seal always covers what the document says.
class TComprobantePagos {
public:
    TComprobantePagos(TEncabezadoPagos encabezado, TPagoRecibo pago,
                      std::vector<TDoctoRelacionado> documentos);

    // The closed original string.
    QString CadenaOriginal() const;
    // The document with its seal as the last attribute of the root.
    QByteArray Xml(const QString& sello) const;

    const TEncabezadoPagos& Encabezado() const { return encabezado_; }
    const TPagoRecibo& Pago() const { return pago_; }
    const std::vector<TDoctoRelacionado>& Documentos() const { return documentos_; }
    const TTotalesPagos& Totales() const { return totales_; }

private:
    TEncabezadoPagos encabezado_;
    TPagoRecibo pago_;
    std::vector<TDoctoRelacionado> documentos_;
    TTotalesPagos totales_;
};

// The payment row of Tbl_App_SaldosCredito; throws EFactura when it does not exist.
TPagoRecibo LeePagoRecibo(TContexto& ctx, int idPago);

// The invoices a credit payment paid, one entry per invoice in the order of their first sale.
// Throws EFactura with the user's text when a sale is not invoiced, its invoice was not stamped
// here or was issued to be paid at once ("PUE").
std::vector<TDoctoRelacionado> LeeDocumentosRelacionados(TContexto& ctx, int idPago);

// The payments already received on the notes of invoice `uuid` that a receipt related once and
// none relates to it now, in the order they were made: once an invoice is cancelled and its notes
// invoiced again, the receipts of the payments made before relate the cancelled one, or were
// cancelled with their payments kept for it.
std::vector<int> PagosSinRelacionar(TContexto& ctx, const QString& uuid);

// The date a receipt built now carries: ten minutes back.
QDateTime FechaComprobantePagos();

// Issuer (company data) and receiver (the payment's customer) with the date ten minutes back;
// folio and certificate are the caller's. Throws EFactura when the customer is missing.
TEncabezadoPagos LeeEncabezadoPagos(TContexto& ctx, const TPagoRecibo& pago);

struct TCertificadoEmisor;
class TOpenSSL;

// A sealed payment receipt, ready to be stamped.
struct TPagosConstruido {
    TComprobantePagos Comprobante;
    QString CadenaOriginal, Sello;
    QByteArray Xml;
};

// Builds the receipt `folio` of the payment and seals it with the issuer's certificate and key,
// both loaded by the caller before the folio was taken.
TPagosConstruido ConstruyeComprobantePagos(TContexto& ctx, const TPagoRecibo& pago,
                                           std::vector<TDoctoRelacionado> documentos, const QString& folio,
                                           const TCertificadoEmisor& certificado, const TOpenSSL& sellador);

// Stores a stamped receipt: its CFDI record with the stamp's values, its header (Id from its
// counter) and one line per related invoice, and the payment marked with its folio. One
// transaction: a failure stores nothing. `timbrado` is the document as the service returned it.
void GuardaComprobantePagos(TContexto& ctx, const TPagosConstruido& recibo, const QString& timbrado,
                            const QString& comentario);

// The verification text of the receipt's QR code: the invoice's, with a total of 0.
QString TextoQRPagos(const TEncabezadoPagos& e, const QString& uuid, const QString& sello);
