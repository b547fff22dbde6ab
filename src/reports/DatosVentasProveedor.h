#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QList>

// What was sold (or quoted) of each product in a period, by the supplier stored on each line.
struct TFiltroVentasProveedor {
    QDate Desde, Hasta;
    QList<qint64> Proveedores; // never empty: the window refuses an empty selection
    bool Cotizaciones = false; // the quote lines instead of the sale lines
};

// FDVentasXProveedor: one row per supplier, product, unit price and unit cost, with the supplier's
// Id in `proveedor` to group by (two suppliers may share a name); and the variables
// Fecha1 and Fecha2 (dd/mmm/yyyy) and tipo ("Ventas" or "Cotizaciones").
void DatosVentasProveedor(TContexto& ctx, const TFiltroVentasProveedor& f,
                          platform::report::ReportData& datos);
