#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

struct TFiltroApartados {
    QDate Desde, Hasta;
    bool PorVencimiento = false; // the period holds the layaway's due date instead of the line's date
};

// DSApartados: the layaway lines with their layaway and its customer's data, customer by customer.
void DatosApartados(TContexto& ctx, const TFiltroApartados& f, platform::report::ReportData& datos);
