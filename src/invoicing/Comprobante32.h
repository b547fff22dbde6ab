#pragma once

#include "invoicing/Comprobante40.h"
#include "invoicing/Factura32.h"

#include <QByteArray>
#include <QString>
#include <vector>

// An address of a 3.2 document; its country is always México.
struct TUbicacion32 {
    QString calle, noExterior, noInterior, colonia, localidad, municipio, estado, codigoPostal;
};

struct TImpuesto32 {
    QString impuesto;
    double tasa = 0; // transfers only, in percent
    double importe = 0;
};

// What a 3.2 invoice states besides its concepts.
struct TEncabezado32 {
    QString Serie, Folio, Fecha; // "yyyy-MM-ddTHH:mm:ss"
    QString FormaDePago, CondicionesDePago, MetodoDePago, LugarExpedicion, NumCtaPago;
    double SubTotal = 0, Total = 0;
    QString NoCertificado, Certificado;
    QString EmisorRfc, EmisorNombre, Regimen;
    TUbicacion32 DomicilioFiscal;
    std::optional<TUbicacion32> ExpedidoEn;
    QString ReceptorRfc, ReceptorNombre;
    TUbicacion32 Domicilio;
    std::vector<TImpuesto32> Retenciones, Traslados; // in the document's order
    double TotalRetenidos = 0, TotalTrasladados = 0;
    double TotalISH = 0, TasaISH = 0;
    TDatosINE INE;
};

// The CFDI 3.2 income invoice: its original string and its XML, both read from the same values
// in the order the authority's 3.2 transform reads them. The series and folio go into the XML
// only, as the transform leaves them out of the original string.
class TComprobante32 {
public:
    TComprobante32(TEncabezado32 encabezado, std::vector<TConcepto32> conceptos);

    QString CadenaOriginal() const;
    // The document with its seal ("sello") as the last attribute of the root.
    QByteArray Xml(const QString& sello) const;

    const TEncabezado32& Encabezado() const { return e_; }
    const std::vector<TConcepto32>& Conceptos() const { return conceptos_; }

private:
    TEncabezado32 e_;
    std::vector<TConcepto32> conceptos_;
};

// The fiscal address of the issuer. The schema requires its street, municipality, state and a
// five-digit postal code, so an address missing one of them is left out (the element is
// optional) rather than written as a document the provider refuses.
bool DomicilioFiscalCompleto(const TUbicacion32& u);
