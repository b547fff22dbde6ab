#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace platform::report {

// A cell of an Excel 97-2003 sheet: text, or a number (shown with the money format when
// `money`).
struct Biff8Cell {
    QVariant value;
    bool money = false;
};

// An Excel 97-2003 workbook (BIFF8 in a compound file) of one sheet; `moneyFormat` is the
// number format of money cells, e.g. "$"#,##0.00. Throws ReportError past the format's
// limits (65536 rows, 256 columns).
QByteArray biff8Workbook(const QString& sheet, const std::vector<std::vector<Biff8Cell>>& rows,
                         const QString& moneyFormat);

} // namespace platform::report
