#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// The customer credit reports: what is owed, the payments received, and each credit sale followed
// up with its payments.

struct TFiltroSaldosClientes {
    QDate Fecha;                // documents due before the end of this day, with PorVencimiento
    bool PorVencimiento = true; // false: every unpaid document, whatever its due date
    bool PorVendedor = false;   // ordered by salesperson first
};
// FDSaldosClientes: the unpaid credit documents with their customer, the note's invoice folio and
// salesperson.
void DatosSaldosClientes(TContexto& ctx, const TFiltroSaldosClientes& f, platform::report::ReportData& datos);

// DSPagosCredito: the payment receipts of the period, one row per payment each applied (one row
// with empty payment columns when it applied none).
void DatosPagosCreditos(TContexto& ctx, const QDate& desde, const QDate& hasta,
                        platform::report::ReportData& datos);

struct TFiltroSeguimientoCreditos {
    QDate Desde, Hasta;
    bool PorLiquidacion = false; // the period holds the credit's settlement instead of its creation
};
// DSSeguimiento: for the credit documents created (or settled) in the period, the sale note's own
// row and every payment made on those documents, each once, note by note.
void DatosSeguimientoCreditos(TContexto& ctx, const TFiltroSeguimientoCreditos& f,
                              platform::report::ReportData& datos);
