#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportData.h"

#include <QDate>

// The delivery notes issued in a period (DSREmisiones) and those cancelled in it
// (DSREmisionesCanceladas), whatever their issue date.
void DatosRemisiones(platform::db::Connection& cnn, const QDate& desde, const QDate& hasta,
                     platform::report::ReportData& datos);
