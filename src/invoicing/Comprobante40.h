#pragma once

#include "invoicing/Factura.h"

#include <QByteArray>
#include <QString>

// The INE complement's choices; no process type means no complement.
struct TDatosINE {
    QString TipoProceso, TipoComite, IdContabilidadNacional, ClaveEntidad, Ambito, IdContabilidadEstatal;
    bool Presente() const { return !TipoProceso.trimmed().isEmpty(); }
};

struct TVisitanteCfdi;

// The local-taxes complement (when `totalISH` is above zero) and the INE complement (when a
// process is chosen) in one cfdi:Complemento, as the 4.0 and the 3.2 invoice carry them; nothing
// when neither applies.
void RecorreComplemento(const TVisitanteCfdi& v, double totalISH, double tasaISH, const TDatosINE& ine);

// Header, issuer and receiver of an income invoice, as the document carries them.
struct TEncabezadoFactura {
    QString Serie;
    qint64 Folio = 0;
    QString Fecha; // "yyyy-MM-ddTHH:mm:ss"
    QString FormaPago;
    QString CondicionesDePago; // empty for a global invoice
    QString MetodoPago;        // "PUE" or "PPD"
    QString LugarExpedicion;
    QString NoCertificado, Certificado;
    bool Global = false;
    QString Periodicidad, Meses, Ano;
    QString EmisorRfc, EmisorNombre, EmisorRegimenFiscal;
    QString ReceptorRfc, ReceptorNombre, UsoCFDI, RegimenFiscalReceptor, DomicilioFiscalReceptor;
    TDatosINE INE;
};

// The income invoice 4.0: its original string and its XML, both read from the same values in
// the order the authority's transform reads them. Every value is cleaned once, and the same
// cleaned value goes into the attribute and into the original string, so a "|" or a double
// blank can neither break the schema nor the seal.
class TComprobante40 {
public:
    // Throws EFactura when the INE choices are incomplete.
    TComprobante40(TEncabezadoFactura encabezado, TCalculoFactura calculo);

    bool ConImpuestosLocales() const { return calculo_.Resumen.TotalISH > 0; }
    bool ConINE() const { return encabezado_.INE.Presente(); }

    // The closed original string.
    QString CadenaOriginal() const;
    // The document with its seal as the last attribute of the root.
    QByteArray Xml(const QString& sello) const;

    const TEncabezadoFactura& Encabezado() const { return encabezado_; }
    const TCalculoFactura& Calculo() const { return calculo_; }

private:
    TEncabezadoFactura encabezado_;
    TCalculoFactura calculo_;
};
