#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QList>

// The sales of chosen salespeople, one row per sale, with customer, commission, cash or credit
// and customer category.
struct TFiltroVentasXVendedor {
    QDate Desde, Hasta;
    QList<qint64> Vendedores; // never empty: the window refuses an empty selection
    bool SoloClientesNuevos = false;
    // Ordered by salesperson first ("Vendedor / Tipo de Cliente / Cliente") instead of by cash or
    // credit first ("Tipo Pago / Tipo de Cliente / Vendedor / Cliente").
    bool PorVendedor = false;
};

// FDVentasXVendedor and the variables Fecha1 and Fecha2 (dd/MM/yyyy).
void DatosVentasXVendedor(TContexto& ctx, const TFiltroVentasXVendedor& f,
                          platform::report::ReportData& datos);
