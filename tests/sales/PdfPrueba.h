#pragma once

#include "platform/report/ReportRenderer.h"

#include <QString>

namespace prueba {

// The text of a prepared report exported to PDF at `ruta`, whitespace simplified (Poppler gives
// the text as laid out: lines of one text object may come apart).
QString TextoPdf(const platform::report::PreparedReport& r, const QString& ruta);

} // namespace prueba
