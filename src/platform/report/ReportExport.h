#pragma once

#include "platform/report/ReportRenderer.h"

#include <QString>
#include <QStringList>

namespace platform::report {

enum class ExportFormat {
    Pdf,
    Png,
    Jpeg,
    Bmp,
    Tiff,
    Gif,
    Svg,
    Html,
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
// The cells of the table-like exports (CSV, the workbooks): one row per line of text of the
// pages, one cell per text on it.
std::vector<QStringList> reportCells(const PreparedReport& report);
// One CSV row per line of text of the pages, one cell per text on it.
QString reportCsv(const PreparedReport& report);
// One page as SVG (millimetre units).
QByteArray pageSvg(const PreparedPage& page);

} // namespace platform::report
