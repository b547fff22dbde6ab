#pragma once

#include "invoicing/Comprobante32.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/Factura32.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class TContexto;

// The CFDI 3.2 invoice built, sealed (SHA-1) and stamped by the provider's 3.2 service here: the
// version TEmisionFactura issues when the shop invoices in 3.2 ("CFDi Timbrado FEL").
std::shared_ptr<const TVersionFactura> Version32();

// A 3.2 invoice built from the window's request.
struct TFacturaSellada32 {
    TFactura32 Factura;
    std::optional<TComprobante32> Comprobante;
    QString CadenaOriginal, Sello;
    QByteArray Xml;
};

// Builds the invoice `serie`/`folio` from the stored notes, the company's data and address, the
// branch's address and the customer; with `sellar`, the issuer's certificate (setting 147) goes
// into it and the key (148, 149) seals its original string. The date is the invoice's
// (FechaFactura). Throws EFactura (no line, no customer, a value the document must carry),
// ECertificadoException or ELlaveException.
TFacturaSellada32 ConstruyeFactura32(TContexto& ctx, const TSolicitudFactura& s, const QString& serie,
                                     qint64 folio, bool sellar = true);
