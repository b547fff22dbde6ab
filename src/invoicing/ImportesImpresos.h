#pragma once

#include "platform/report/ReportData.h"

#include <QString>
#include <optional>
#include <vector>

struct ComprobanteRemota;

// The amounts a printed invoice or payment receipt shows, as its document holds them: printed
// from anything else (the stored rows, a line's price times its quantity) the paper stops adding
// up wherever the document rounded.
// A concept as the document declares it; a text it does not carry (3.2 has no keys) is null.
struct TConceptoImpreso {
    double Cantidad = 0, ValorUnitario = 0, Importe = 0, Descuento = 0;
    QString Unidad, ClaveUnidad, ClaveProdServ, NoIdentificacion, Descripcion;
};
// One row of the totals: a tax by name and rate ("IVA 16%", "IEPS cuota 1.6451", "ISH 3%") or a
// withholding ("IVA retenido").
struct TImpuestoImpreso {
    QString Impuesto;
    double Importe = 0;
    bool Retenido = false;
};
struct TImportesImpresos {
    std::optional<double> SubTotal, Descuento, Total;
    std::vector<TConceptoImpreso> Conceptos;
    std::vector<TImpuestoImpreso> Impuestos;
};

// Of a CFDI 3.2, 3.3 or 4.0 invoice, or of a payment receipt (its payments' taxes and amount);
// empty for a text that is no such document.
TImportesImpresos ImportesDeCfdi(const QString& xml);
// Of the records the remote generation builds its document from.
TImportesImpresos ImportesDeRemota(const ComprobanteRemota& c);

// Puts the amounts into the data of an invoice's template: "Subtotal", "Descuento" and "Total" of
// the first row of `encabezado`, the rows of `lineas` made the document's concepts ("Cantidad",
// "Unidad", "ClaveUnidad", "ClaveSAT", "NoIdentificacion", "Descripcion", "PUnitario", "Importe",
// "Descuento"), and the dataset "Impuestos" ("Impuesto", "Importe", one row per tax the document
// declares). An amount or text the document lacks keeps the row's; a concept keeps the other
// columns (product code, barcode) of the stored row it came from.
void AplicaImportes(platform::report::ReportData& datos, const TImportesImpresos& importes,
                    const QString& encabezado = QStringLiteral("CFDI"),
                    const QString& lineas = QStringLiteral("Conceptos"));
