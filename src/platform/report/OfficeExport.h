#pragma once

#include "platform/report/ReportExport.h"
#include "platform/report/ReportRenderer.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::report {

// The word-processor and presentation exports: one page (or slide) per prepared page, each text
// in a frame where the page shows it, over a picture of the page's lines, frames, pictures,
// barcodes and chart bars. Each writes the package at `file`.
void writeDocx(const PreparedReport& report, const QString& file);
void writePptx(const PreparedReport& report, const QString& file);
void writeOdt(const PreparedReport& report, const QString& file);
QByteArray rtfDocument(const PreparedReport& report);
// The pages as an HTML 4 document: each page its picture of shapes, its texts in layers over it.
QByteArray html4Layers(const PreparedReport& report);

// A sheet of cells as an OpenDocument spreadsheet at `file`; numbers and amounts of money as
// values.
void writeOds(const QString& sheet, const std::vector<std::vector<ReportCell>>& cells, const QLocale& locale,
              const QString& file);

// An amount as the money format writes it ("$1,234.50", "-$3.00"), read back; nullopt for
// any other text.
std::optional<double> moneyValue(const QString& text, const QLocale& locale);

} // namespace platform::report
