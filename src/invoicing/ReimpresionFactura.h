#pragma once

#include "invoicing/EmisionCfdi.h"
#include "invoicing/EmisionFactura.h"
#include "platform/report/ReportData.h"

#include <QString>
#include <QStringList>
#include <optional>

class TContexto;

// A stored stamped invoice or payment receipt, found by its series and folio ("A", "41"; a
// receipt: "", "16P"): one folio repeats across series.
struct TFacturaGuardada {
    QString Serie, Folio, UUID, CFDI;
    QString Version; // the stamped document's own ("3.2", "4.0"); empty without one
    // The series and folio as its files are named: "A41".
    QString Referencia() const { return Serie + Folio; }
    bool Es32() const { return Version == QLatin1String("3.2"); }
};
std::optional<TFacturaGuardada> LeeFacturaGuardada(TContexto& ctx, const QString& serie,
                                                   const QString& folio);
// The series under which folio `folio` holds a stored stamp, sorted: more than one when another
// series reached the same number.
QStringList SeriesDeFolio(TContexto& ctx, const QString& folio);
// The customer number of a stored invoice or payment receipt; empty when not found.
QString ClienteDeFactura(TContexto& ctx, const TFacturaGuardada& f, bool pago);
// Whether a stored invoice went to the general public's RFC (a global invoice).
bool EsFacturaGlobal(TContexto& ctx, const TFacturaGuardada& f);

// The invoice the window would issue, computed and shown without a number, a seal or a stamp and
// without writing anything: each preview is its own, whatever other workstations preview.
// Throws EFactura as the issue would (no notes, no customer).
platform::report::ReportData DatosPrevisualizacion(TContexto& ctx, const TSolicitudFactura& solicitud);

// The 3.2 invoice the window would issue ("CFDi Timbrado FEL"), computed by its builder without a
// number, a seal or a stamp: its totals, lines and record are written to the preview tables
// (emptied first, in one transaction) and given to its template. Throws EFactura as the issue
// would.
platform::report::ReportData DatosPrevisualizacion32(TContexto& ctx, const TSolicitudFactura& solicitud);

// The 3.2 invoice the provider's remote generation would issue ("CFDi Conexión Remota FEL"), from
// the records it would be sent: its totals, lines and stamp row are written to the preview tables
// as the 3.2 preview writes them, without a series, a number or a date. Throws EFactura as the
// issue would.
platform::report::ReportData DatosPrevisualizacionRemota(TContexto& ctx, const TSolicitudFactura& solicitud);
