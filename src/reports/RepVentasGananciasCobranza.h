#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QList>

// The sales of chosen salespeople that turned into money in a period, with their profit: cash
// sales dated in the period, and credit sales settled in it, dated by the day the money came in.
struct TFiltroVentasCobranza {
    QDate Desde, Hasta;
    QList<qint64> Vendedores; // never empty: the window refuses an empty selection
};

// DSVentasCobranza: every column of the sale header plus Nomcliente, FechaLiq, Ganancia and
// NomVendedor; and the variables Fecha1 and Fecha2 (dd/MM/yyyy).
void DatosVentasCobranza(TContexto& ctx, const TFiltroVentasCobranza& f, platform::report::ReportData& datos);
