#pragma once

#include "platform/report/Barcode.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportTemplate.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace platform::report {

// One drawn thing of a prepared page; lengths in millimetres from the page's top left.
struct PageItem {
    enum class Kind { Text, Line, Frame, Picture, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;
    // Text: the whole text and its lines as laid out.
    QString text;
    QStringList lines;
    // A text that is one expression alone with a number for value: that number, which the
    // table-like exports write as one; `money` when shown as money.
    std::optional<double> number;
    bool money = false;
    QFont font;
    int hAlign = 0, vAlign = 0;
    double lineHeight = 0, ascent = 0;
    bool border = false;
    int borderSides = kAllSides;
    QColor borderColor; // invalid: `color`
    QColor color = Qt::black;
    QColor fill;
    double thickness = 0.2;
    QImage picture;
    bool keepAspect = true;
    BarcodeSymbol barcode;
    bool showText = true;
};

struct PreparedPage {
    double width = 210, height = 297;
    std::vector<PageItem> items;
    // The page's texts in reading order (top to bottom, left to right).
    QStringList texts() const;
};

// A report laid out into pages, ready to be previewed, printed or exported.
struct PreparedReport {
    QString name;
    QString printerName; // the printer a printing site chose; empty for the default one
    std::vector<PreparedPage> pages;
    // What it was laid out from, so a preview can lay it out again on other paper; no path
    // when the template was not read from a file.
    QString templatePath;
    ReportData data;
    // The dataset of the first data band: the table a DBF export writes.
    QString masterDataset;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Every text of every page, in page order.
    QStringList texts() const;
};

// Lays the template out with the data: title, page headers and footers, groups, data rows,
// label columns and summary. Throws ReportError on a missing dataset, field or variable.
PreparedReport prepareReport(const ReportTemplate& tmpl, const ReportData& data,
                             const QDateTime& now = QDateTime::currentDateTime());

// The texts of a page whose lines run wider or taller than their box: what a printout shows cut
// or spilled over the next column.
QStringList clippedTexts(const PreparedPage& page);

// The sides of `r` named by `sides` (BorderSide flags), with the painter's pen.
void paintBorder(QPainter& painter, const QRectF& r, int sides);
// Draws one page; `pixelsPerMm` is the device's resolution (its fonts are sized by its DPI).
void paintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm);
// Every page on a paged device (printer, PDF), each at its own size so a roll ticket gets a
// page as long as itself; false when the device cannot be opened.
bool paintPages(QPagedPaintDevice& device, const PreparedReport& report);
// One page as an image at `dpi` dots per inch, on white.
// The most pixels a page drawn as a picture may take (about 200 MB); renderPage throws
// ReportError past it.
constexpr double kMaxImagePixels = 50e6;
QImage renderPage(const PreparedPage& page, double dpi);

} // namespace platform::report
