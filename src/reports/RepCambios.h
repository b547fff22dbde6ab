#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportData.h"

#include <QDate>

// DSCambios: the lines of the merchandise exchanges of a period with their exchange and who made it.
void DatosCambios(platform::db::Connection& cnn, const QDate& desde, const QDate& hasta,
                  platform::report::ReportData& datos);
