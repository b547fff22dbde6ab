#pragma once

#include "platform/report/ReportData.h"

#include <QByteArray>
#include <QDate>

namespace platform::report {

// A dataset as a dBase III table: one field per column, its type read from the column's
// values (logical, date, numeric with the decimals its values need, else character), field
// names folded to the format's ten ASCII letters, text in Windows-1252.
QByteArray dbfTable(const Dataset& data, const QDate& updated);

} // namespace platform::report
