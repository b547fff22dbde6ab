#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// DSCambios: the lines of the merchandise exchanges of a period with their exchange and who made it.
void DatosCambios(TContexto& ctx, const QDate& desde, const QDate& hasta,
                  platform::report::ReportData& datos);
