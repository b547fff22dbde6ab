#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// Every product of the catalogue ranked by quantity sold, by profit and by amount sold in a
// period, and by the margin of its first price over its cost.
struct TFiltroTopVentas {
    QDate Desde, Hasta;
    // The profit ranking is optional (it is the slow one); without it its dataset has no row.
    bool ConGanancia = false;
};

// DSCantVendidos, DSTopGanancia, DSTopVentas (every product column plus CantidadVendidos,
// TotalGanancia and TotalVendido, null for a product not sold in the period) and
// DsTopVentasGananciasporcentaje (NomFamilia, NomProveedor, GananciaTot, PorcentajeGanancia).
void DatosTopVentas(TContexto& ctx, const TFiltroTopVentas& f, platform::report::ReportData& datos);
