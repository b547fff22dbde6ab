#pragma once

#include "platform/report/ReportRenderer.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <tuple>
#include <vector>

// Pieces the office, OpenDocument, RTF and HTML exports share: a page's texts as laid-out frames,
// the picture of the rest of the page, and the units and package parts the formats use.
namespace platform::report::office {

constexpr double kPictureDpi = 150;
constexpr double kMmPerInch = 25.4;

// A text of the page as a block of laid-out lines, at the place the preview draws them.
struct TextBox {
    QRectF rect;
    QStringList lines;
    QFont font;
    int hAlign = 0;
    QColor color;
    double lineHeight = 0;
};

std::vector<TextBox> textBoxes(const PreparedPage& page);
// The page without its letters, as PNG: what the frames of text stand on. Empty when the page
// has nothing but text.
QByteArray graphicsPng(const PreparedPage& page);

QString hexColor(const QColor& c);
qint64 emu(double mm);
qint64 twips(double mm);
QString mmText(double mm);
double points(const QFont& f);
QByteArray xmlDeclaration();

// OpenXML parts shared by the word and presentation packages.
QByteArray contentTypes(const QList<QPair<QString, QString>>& overrides);
// Relationships: (id, type's last segment or a full type, target).
QByteArray relationships(const QList<std::tuple<QString, QString, QString>>& rels);

} // namespace platform::report::office
