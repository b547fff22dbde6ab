#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// DSDatosExtras: the sale notes of a period with the extra data captured at the sale, one row per
// extra-data row that holds at least one field (an empty text counts; only NULL is nothing).
void DatosDatosExtras(TContexto& ctx, const QDate& desde, const QDate& hasta,
                      platform::report::ReportData& datos);
