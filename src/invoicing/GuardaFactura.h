#pragma once

#include "invoicing/EmisionFactura.h"

#include <QString>

class TContexto;

// Stores a stamped invoice: its totals and lines, the CFDI record with the stamp's values, the
// notes' link (folio, series and UUID) and, for a single credit sale not yet paid, the credit
// account set to the invoice total. All in one transaction: a failure stores nothing.
// `timbrado` is the stamped document as the stamping service returned it.
// Without `conRegistroCFDI` the CFDI record is taken as already stored by GuardaRegistroCFDI.
void GuardaFactura(TContexto& ctx, const TFacturaConstruida& factura, const QString& timbrado,
                   bool conRegistroCFDI = true);

// The CFDI record alone (the stamped document and its stamp), stored at once: a stamped invoice
// is never lost when the rest of its records fail to store.
void GuardaRegistroCFDI(TContexto& ctx, const TFacturaConstruida& factura, const QString& timbrado);
