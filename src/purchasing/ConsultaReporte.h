#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"

// The rows of a query as a report's dataset.
platform::report::Dataset ConsultaReporte(platform::db::Connection& cnn, const QString& sql,
                                          const platform::db::Params& p = {});
