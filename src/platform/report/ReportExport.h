#pragma once

#include "platform/report/ReportRenderer.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::report {

enum class ExportFormat {
    Pdf,
    Png,
    Jpeg,
    Bmp,
    Tiff,
    Gif,
    Svg,
    Html,      // HTML5: the pages as drawn, shapes and texts in one layer each
    Html4,     // HTML 4: the pages' pictures with their texts in layers over them
    HtmlTable, // the cells, as a table per page
    Text,
    Csv,
    SpreadsheetXml,
    Xlsx,
    Xls, // Excel 97-2003, the cells as Xlsx
    // Docx, Pptx, Rtf and Odt: one page (or slide) per page, texts in frames over a picture of
    // the page's graphics.
    Docx,
    Pptx,
    Rtf,
    Ods, // the cells, as Xlsx
    Odt,
    Dbf // the master dataset as a table
};

// Whether this machine can write the format (images but GIF depend on Qt's image plugins).
bool canExport(ExportFormat format);
// The usual file extension, without the dot.
QString extensionOf(ExportFormat format);

// Writes the report to `path`. Formats of one page per file (images, SVG) write page 1 to
// `path` and page n to "<name>_<n>.<ext>" beside it. Gives the files written; throws
// ReportError when the format cannot be written or the file cannot be created.
QStringList exportReport(const PreparedReport& report, ExportFormat format, const QString& path);

// The pages as plain text: texts placed on a character grid by their position, pages
// separated by a form feed.
QString reportText(const PreparedReport& report);
// A cell of the table-like exports: its text, and its number when it shows one (a text that is
// one numeric expression alone); a text stays text, "0012" and "NaN" included.
struct ReportCell {
    QString text;
    std::optional<double> number;
    bool money = false; // a number shown as money
};
// The cells of the table-like exports (CSV, the workbooks, the HTML table): one row per line of
// text of the pages, one cell per text on it.
std::vector<std::vector<ReportCell>> reportTable(const PreparedReport& report);
// Their texts.
std::vector<QStringList> reportCells(const PreparedReport& report);
// A text cell as a spreadsheet must read it as text: one that a spreadsheet would take for a
// formula (it begins with "=", "+", "-", "@", a tab or a carriage return) gets a leading
// apostrophe.
QString textForSpreadsheet(const QString& text);
// One CSV row per line of text of the pages, one cell per text on it.
QString reportCsv(const PreparedReport& report);
// One page as SVG (millimetre units).
QByteArray pageSvg(const PreparedPage& page);

} // namespace platform::report
