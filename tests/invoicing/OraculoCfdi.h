#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// Checks a sealed CFDI as the tax authority would: its schema, its original string, its seal and
// the arithmetic the schema cannot see. Each function answers the rules broken, one line each,
// starting with the rule's name; empty when the document is good.
namespace prueba {

// Base and amount of one tax, summed over a document's rows.
struct SumaImpuesto {
    double Base = 0, Importe = 0;
};

// What a payment receipt needs of an invoice it pays: its total and its taxes by
// "Impuesto|TipoFactor|TasaOCuota" (transfers) and "Impuesto|TasaOCuota" (withholdings, from
// its concepts, since the summary gives no base).
struct FacturaRevisada {
    double Total = 0;
    std::map<QString, SumaImpuesto> Traslados, Retenciones;
    // Set when the total misses what the notes charged and no amount of a tax at a rate or of a
    // quota, within the authority's limits of its base, could have closed the gap: what the
    // limits left out.
    QString FueraDeLimites;
};

// The schema, the authority's transform against `cadena` (the original string the program
// sealed) byte for byte, and `Sello` against the certificate the document carries.
QStringList revisaFirma(const QByteArray& xml, const QString& cadena);

// An income invoice: firma, concept amounts and taxes within the authority's limits (a quota's
// amount at the decimals it is written with), summary
// rows as the sums of the concepts', the header totals, and the total against `cobrado` (what
// its notes charged) within `tolerancia`, unless the amounts of taxes at a rate and of quotas,
// each within the authority's limits of its base, could not have reached it (then `factura`'s
// FueraDeLimites says so).
// `factura` receives what its receipts are checked with.
// A product's concept whose NoIdentificacion is in `gravados` (products that bear IVA) may not
// declare its IVA exempt.
QStringList revisaFactura(const QByteArray& xml, const QString& cadena, double cobrado, double tolerancia,
                          FacturaRevisada* factura = nullptr, const QStringList& gravados = {});

// One transfer row of a 3.2 invoice: a tax, its rate in percent and its amount.
struct Traslado32 {
    QString Impuesto;
    double Tasa = 0, Importe = 0;
    double Holgura = 0; // how far the stated rate may be from Tasa, in points
};

// A 3.2 income invoice: the 3.2 schema, transform and SHA-1 seal as revisaFirma checks a 4.0 one,
// each concept's amount within the limits of its quantity and unit value, the subtotal as their
// sum, one transfer row per tax and rate, a rate above zero on every row with an amount, the
// totals as the sums of their rows, the total, and the total against `cobrado` within `tolerancia`. With
// `cobrados` (what the notes charged of each tax at each rate), every row states what the notes charged at
// its rate, and every such charge has its row.
QStringList revisaFactura32(const QByteArray& xml, const QString& cadena, double cobrado, double tolerancia,
                            const std::vector<Traslado32>* cobrados = nullptr);

// A payment receipt: firma, each related invoice's taxes in proportion to what was paid of it,
// each row's amount within the authority's limits of its base and rate,
// the balance after each payment, the payment's taxes and totals as the sums of its documents.
// `facturas` by UUID; `saldos` carries each invoice's balance from one receipt to the next
// (absent: the invoice's total).
QStringList revisaRecibo(const QByteArray& xml, const QString& cadena,
                         const std::map<QString, FacturaRevisada>& facturas,
                         std::map<QString, double>& saldos);

} // namespace prueba
