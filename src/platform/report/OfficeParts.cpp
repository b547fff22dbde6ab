/*
 * Turns a prepared page into the pieces an office package is put together from. Texts come out as
 * positioned boxes, and the remaining artwork as one PNG to lie beneath them, so a text's words
 * are in the boxes and its fill and border in the picture. Small converters turn millimetres,
 * colours and font sizes into the notations of the formats, and two writers build the XML that
 * ties a package's parts together. Nothing here keeps state between calls.
 */
#include "platform/report/OfficeParts.h"

#include <QBuffer>
#include <QImage>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace platform::report::office {

std::vector<TextBox> textBoxes(const PreparedPage& page) {
    std::vector<TextBox> out;
    for (const PageItem& it : page.items) {
        if (it.kind != PageItem::Kind::Text || it.lines.isEmpty())
            continue;
        const double used = it.lines.size() * it.lineHeight;
        double top = it.rect.top();
        // With top 10, height 20 and two lines of 5, the text uses 10, so it starts at 15 when
        // centred and at 20 when bottom-aligned. Text taller than its rectangle starts above it in
        // both cases.
        if (it.vAlign == 1)
            top += (it.rect.height() - used) / 2;
        else if (it.vAlign == 2)
            top += it.rect.height() - used;
        out.push_back({QRectF(it.rect.left(), top, it.rect.width(), std::max(used, it.lineHeight)), it.lines,
                       it.font, it.hAlign, it.color, it.lineHeight});
    }
    return out;
}

QByteArray graphicsPng(const PreparedPage& page) {
    PreparedPage shapes = page;
    bool any = false;
    for (PageItem& it : shapes.items) {
        if (it.kind == PageItem::Kind::Text) {
            // Only the words go, from the copy; otherwise they would show twice, in the picture
            // and in the text box over it.
            it.lines.clear();
            any = any || it.fill.isValid() || it.border;
        } else {
            any = true;
        }
    }
    // An empty array means there is nothing to draw, so callers must check before adding a picture
    // part.
    if (!any)
        return {};
    // A long roll gets fewer dots per inch rather than refusing the picture.
    const double fit = std::sqrt(kMaxImagePixels / (page.width * page.height)) * kMmPerInch * 0.99;
    const QImage img = renderPage(shapes, std::min(kPictureDpi, fit));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// Drops the leading # and any alpha: #1a2b3c gives 1A2B3C.
QString hexColor(const QColor& c) {
    return c.name(QColor::HexRgb).mid(1).toUpper();
}

// 36000 to the millimetre, so 25.4 mm gives 914400.
qint64 emu(double mm) {
    return std::llround(mm * 36000);
}

// 1440 to the inch: 210 mm gives 11906.
qint64 twips(double mm) {
    return std::llround(mm * 1440 / kMmPerInch);
}

// The number ignores the locale, so the decimal separator is a point: 12.5 gives 12.50mm.
QString mmText(double mm) {
    return QString::number(mm, 'f', 2) + QStringLiteral("mm");
}

double points(const QFont& f) {
    // Qt reports -1 for a font sized in pixels, which falls back to 10 points.
    return f.pointSizeF() > 0 ? f.pointSizeF() : 10;
}

QByteArray xmlDeclaration() {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

QByteArray contentTypes(const QList<QPair<QString, QString>>& overrides) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("Types"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    const QPair<const char*, const char*> defaults[] = {
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"xml", "application/xml"},
        {"png", "image/png"}};
    for (const auto& [ext, type] : defaults) {
        x.writeEmptyElement(QStringLiteral("Default"));
        x.writeAttribute(QStringLiteral("Extension"), QString::fromLatin1(ext));
        x.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(type));
    }
    // An override names one part and wins over the default for its extension, which is how XML
    // parts get a type more specific than application/xml.
    for (const auto& [part, type] : overrides) {
        x.writeEmptyElement(QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), part);
        x.writeAttribute(QStringLiteral("ContentType"), type);
    }
    x.writeEndDocument();
    return out;
}

QByteArray relationships(const QList<std::tuple<QString, QString, QString>>& rels) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("Relationships"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
    for (const auto& [id, type, target] : rels) {
        x.writeEmptyElement(QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), id);
        // A short type such as image is appended to the office base address; one that starts with
        // http is written unchanged.
        x.writeAttribute(QStringLiteral("Type"),
                         type.startsWith(QLatin1String("http"))
                             ? type
                             : QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/"
                                              "relationships/") +
                                   type);
        x.writeAttribute(QStringLiteral("Target"), target);
    }
    x.writeEndDocument();
    return out;
}

} // namespace platform::report::office
