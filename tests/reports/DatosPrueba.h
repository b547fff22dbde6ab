#pragma once

#include "platform/report/ReportData.h"

#include <QStringList>
#include <ostream>

namespace prueba {

// A dataset's rows as "a|b|c" over the fields named, amounts with two decimals and NULL as
// "null", so a test compares them with a table of expected figures on either engine.
QStringList filas(const platform::report::Dataset& d, const QStringList& campos);
QStringList filas(const platform::report::ReportData& datos, const QString& dataset,
                  const QStringList& campos);

} // namespace prueba

// Texts as text in the failure messages of these tests.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
