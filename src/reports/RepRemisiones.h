#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// The delivery notes issued in a period (DSREmisiones) and those cancelled in it
// (DSREmisionesCanceladas), whatever their issue date.
void DatosRemisiones(TContexto& ctx, const QDate& desde, const QDate& hasta,
                     platform::report::ReportData& datos);
