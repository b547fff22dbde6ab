#pragma once

#include "invoicing/EmisionCfdi.h"
#include "invoicing/EmisionFactura.h"
#include "platform/report/ReportData.h"

#include <QString>
#include <optional>

class TContexto;

// A stored stamped invoice or payment receipt, found by its folio ("41", "16P").
struct TFacturaGuardada {
    QString Serie, Folio, UUID, CFDI;
    // The series and folio as its files are named: "A41".
    QString Referencia() const { return Serie + Folio; }
};
std::optional<TFacturaGuardada> LeeFacturaGuardada(TContexto& ctx, const QString& folio);
// The customer number of a stored invoice or payment receipt; empty when not found.
QString ClienteDeFactura(TContexto& ctx, const QString& folio, bool pago);
// Whether a stored invoice went to the general public's RFC (a global invoice).
bool EsFacturaGlobal(TContexto& ctx, const QString& folio);

// The invoice the window would issue, computed and shown without a number, a seal or a stamp and
// without writing anything: each preview is its own, whatever other workstations preview.
// Throws EFactura as the issue would (no notes, no customer).
platform::report::ReportData DatosPrevisualizacion(TContexto& ctx, const TSolicitudFactura& solicitud);
