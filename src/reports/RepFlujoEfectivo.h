#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// Cash flow of a period: the income and expense movements by category (FDGrafica, one row per
// category: `Categoria` its name, `IdCategoria` its Id, `total` the sum of the amounts without
// sign), the cash sales (FDFlujoVentas), every movement with its category (FDFlujoMovimientos), the
// credit payments received (FDPagosCredito) and the payments made to suppliers (FDKardexCXP); the
// variables fecha1 and fecha2.
void DatosFlujoEfectivo(TContexto& ctx, const QDate& desde, const QDate& hasta,
                        platform::report::ReportData& datos);
// The sales taxes of the period (DsVentasIVA) beside the movements (FDFlujoMovimientos).
void DatosEgresosIVA(TContexto& ctx, const QDate& desde, const QDate& hasta,
                     platform::report::ReportData& datos);
