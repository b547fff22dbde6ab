#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QList>

// The purchases report: the period's purchases per day, per supplier and one by one with their
// lines (general form), or quantity, average cost and amount per product (detailed form). The
// lines are limited to products of the families chosen.
struct TFiltroCompras {
    QDate Desde, Hasta;
    QList<qint64> Familias;
};

// FDComprasDia and FDComprasProveedortot (every purchase of the period) and FDComrasProveedor (the
// lines of products of the families chosen, with their purchase).
void DatosComprasGeneral(TContexto& ctx, const TFiltroCompras& f, platform::report::ReportData& datos);
// DSDetallado: one row per product of the families chosen.
void DatosComprasDetallado(TContexto& ctx, const TFiltroCompras& f, platform::report::ReportData& datos);
