#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <optional>

// The daily report: for a period and optionally one user, the cash and credit notes with their
// lines, the layaways with theirs, layaway and credit payments, cancellations, per-product totals
// of the cash notes, and what credit notes and layaways took in by card, cheque and cash.
struct TFiltroDiario {
    QDate Desde, Hasta;
    std::optional<int> Usuario; // none: every user
};

// The ten datasets (DSVentasContado … FDVentasFamilia) and the variable Rango.
void DatosDiario(TContexto& ctx, const TFiltroDiario& f, platform::report::ReportData& datos);
