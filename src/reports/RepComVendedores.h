#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// The salespeople's commissions of a period, per sale and per product family.
struct TFiltroComVendedores {
    QDate Desde, Hasta;
    // Only cash sales and credit sales none of whose credit rows is still unpaid.
    bool SoloPagadas = false;
};

// FdComVendedores (one row per sale and salesperson) and DsResumenFamilias (per salesperson and
// family); both follow the same sales, so the summary always adds up to the detail.
void DatosComVendedores(TContexto& ctx, const TFiltroComVendedores& f, platform::report::ReportData& datos);
