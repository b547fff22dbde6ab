#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// What each customer bought in a period: totals per customer (sales only), per customer and month,
// per customer and family, or per customer and product (every header or line of the period).
enum class TVentasPorClienteForma { General, Mensual, PorFamilia, Detallado };

struct TFiltroVentasPorCliente {
    QDate Desde, Hasta;
    TVentasPorClienteForma Forma = TVentasPorClienteForma::General;
};

// FDVentasXCliente, DSVentasxMes, DSPorFamilia or DSDetallado; the last two with the variable
// fecharep.
void DatosVentasPorCliente(TContexto& ctx, const TFiltroVentasPorCliente& f,
                           platform::report::ReportData& datos);
