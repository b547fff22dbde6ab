/*
 * Serialises a ReportTemplate to indented XML: a report element holding a page element, then one
 * band element per band with its objects inside. toXml() runs a Writer, which takes the bands from
 * bandsInOrder(), so the order in the XML is the order in which collect() walks the template. Many
 * attributes are written only when they differ from a default, so leaving one out carries meaning.
 * QXmlStreamWriter takes attributes only between opening an element and writing its content, which
 * fixes the order of calls.
 */
#include "platform/report/ReportTemplate.h"

#include <QXmlStreamWriter>
#include <cmath>

namespace platform::report {

namespace {

QString number(double v) {
    // Enough digits to read the same double back, without the noise of a full print.
    return QString::number(v, 'g', 12);
}

// Opaque colours come out as #rrggbb, others with the alpha in front: red at alpha 128 gives
// #80ff0000.
QString colorText(const QColor& c) {
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

class Writer {
public:
    explicit Writer(QByteArray* out) : xml_(out) {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
    }

    void write(const ReportTemplate& t) {
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("report"));
        if (!t.name.isEmpty())
            xml_.writeAttribute(QStringLiteral("name"), t.name);
        page(t.page);
        for (const Band* b : bandsInOrder(t))
            band(*b);
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void num(const char* name, double v) { xml_.writeAttribute(QLatin1String(name), number(v)); }
    void flag(const char* name, bool v) {
        xml_.writeAttribute(QLatin1String(name), v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // An empty string writes no attribute, so empty and absent look the same in the XML. Values
    // that must show even when empty go straight to writeAttribute().
    void text(const char* name, const QString& v) {
        if (!v.isEmpty())
            xml_.writeAttribute(QLatin1String(name), v);
    }

    void page(const PageSetup& p) {
        // writeEmptyElement() needs no writeEndElement(); attributes still attach to the element
        // until the next element or text is written.
        xml_.writeEmptyElement(QStringLiteral("page"));
        xml_.writeAttribute(QStringLiteral("size"), QStringLiteral("custom"));
        num("width", p.width);
        if (p.growing)
            xml_.writeAttribute(QStringLiteral("height"), QStringLiteral("auto"));
        else
            num("height", p.height);
        num("margin-left", p.marginLeft);
        num("margin-top", p.marginTop);
        num("margin-right", p.marginRight);
        num("margin-bottom", p.marginBottom);
        if (p.columns > 1 || p.columnGap != 0) {
            num("columns", p.columns);
            num("column-gap", p.columnGap);
        }
        // The reader works the width out from the page when it is left out: leave it out then,
        // so a page resized later keeps filling its width.
        const double usable = p.width - p.marginLeft - p.marginRight;
        // With a width of 210, margins of 10, two columns and a gap of 10, the even share is (190
        // - 10) / 2 = 90: a columnWidth of 90 is omitted, one of 80 is written. The tolerance
        // absorbs rounding in the division.
        if (std::abs(p.columnWidth - (usable - p.columnGap * (p.columns - 1)) / p.columns) > 1e-9)
            num("column-width", p.columnWidth);
    }

    void band(const Band& b) {
        // Indexed by the numeric value of b.kind: the names must keep the enum's order, and a new
        // kind needs its name here.
        static const char* const kinds[] = {"pageHeader", "title",       "static",  "groupHeader",
                                            "data",       "groupFooter", "summary", "pageFooter"};
        xml_.writeStartElement(QStringLiteral("band"));
        xml_.writeAttribute(QStringLiteral("kind"), QLatin1String(kinds[static_cast<int>(b.kind)]));
        num("height", b.height);
        text("dataset", b.dataset);
        text("field", b.field);
        if (b.startNewPage)
            flag("start-new-page", true);
        text("visible-if", b.visibleIf);
        if (b.columns > 1 || b.columnWidth != 0 || b.columnGap != 0) {
            num("columns", b.columns);
            num("column-width", b.columnWidth);
            num("column-gap", b.columnGap);
        }
        for (const ReportObject& o : b.objects)
            object(o);
        xml_.writeEndElement();
    }

    // Attributes shared by the object kinds other than Chart, each left out at its default: no
    // condition, black, no fill, thickness 0.2. Must run before any text content is written.
    void common(const ReportObject& o) {
        text("visible-if", o.visibleIf);
        if (o.color != QColor(Qt::black))
            xml_.writeAttribute(QStringLiteral("color"), colorText(o.color));
        if (o.fill.isValid())
            xml_.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
        if (o.thickness != 0.2)
            num("thickness", o.thickness);
    }

    void box(const ReportObject& o) {
        num("x", o.rect.x());
        num("y", o.rect.y());
        num("width", o.rect.width());
        num("height", o.rect.height());
    }

    void object(const ReportObject& o) {
        switch (o.kind) {
        case ObjectKind::Text: {
            static const char* const h[] = {"left", "center", "right"};
            static const char* const v[] = {"top", "middle", "bottom"};
            xml_.writeStartElement(QStringLiteral("text"));
            box(o);
            xml_.writeAttribute(QStringLiteral("font"), o.fontFamily);
            num("size", o.fontSize);
            if (o.bold)
                flag("bold", true);
            if (o.italic)
                flag("italic", true);
            if (o.underline)
                flag("underline", true);
            // Zero, the first name, is the default and is omitted; the clamp keeps a stray index
            // inside the table, so 5 gives right and -1 gives left.
            if (o.hAlign != 0)
                xml_.writeAttribute(QStringLiteral("align"), QLatin1String(h[std::clamp(o.hAlign, 0, 2)]));
            if (o.vAlign != 0)
                xml_.writeAttribute(QStringLiteral("valign"), QLatin1String(v[std::clamp(o.vAlign, 0, 2)]));
            if (!o.wrap)
                flag("wrap", false);
            if (o.grow)
                flag("grow", true);
            if (o.border)
                flag("border", true);
            // Bit i stands for borderSideNames()[i]: a mask of 5 (bits 0 and 2) writes names 0 and
            // 2 with a space between. A mask of 0 writes an empty attribute, which is distinct
            // from no attribute, the form used for all sides.
            if (o.borderSides != kAllSides) {
                QStringList sides;
                for (int i = 0; i < 4; ++i)
                    if (o.borderSides & (1 << i))
                        sides << borderSideNames()[i];
                xml_.writeAttribute(QStringLiteral("border-sides"), sides.join(QLatin1Char(' ')));
            }
            if (o.borderColor.isValid())
                xml_.writeAttribute(QStringLiteral("border-color"), colorText(o.borderColor));
            // Text calls common() here and returns, because its attributes have to precede the
            // characters; the other kinds except Chart break out to the call after the switch.
            common(o);
            xml_.writeCharacters(o.content);
            xml_.writeEndElement();
            return;
        }
        case ObjectKind::Picture:
            xml_.writeEmptyElement(QStringLiteral("picture"));
            box(o);
            text("file", o.file);
            text("field", o.field);
            if (!o.keepAspect)
                flag("keep-aspect", false);
            break;
        case ObjectKind::Barcode:
            xml_.writeEmptyElement(QStringLiteral("barcode"));
            box(o);
            xml_.writeAttribute(QStringLiteral("type"), o.barcodeType);
            xml_.writeAttribute(QStringLiteral("data"), o.content);
            if (!o.showText)
                flag("show-text", false);
            break;
        case ObjectKind::Line:
            xml_.writeEmptyElement(QStringLiteral("line"));
            // A line keeps its two end points as opposite corners of the rectangle, so it saves
            // coordinates instead of a size.
            num("x1", o.rect.left());
            num("y1", o.rect.top());
            num("x2", o.rect.right());
            num("y2", o.rect.bottom());
            break;
        case ObjectKind::Frame:
            xml_.writeEmptyElement(QStringLiteral("frame"));
            box(o);
            break;
        case ObjectKind::Chart: {
            static const char* const types[] = {"bar", "hbar", "line"};
            xml_.writeEmptyElement(QStringLiteral("chart"));
            box(o);
            xml_.writeAttribute(QStringLiteral("type"), QLatin1String(types[static_cast<int>(o.chartType)]));
            xml_.writeAttribute(QStringLiteral("dataset"), o.dataset);
            text("label", o.label);
            xml_.writeAttribute(QStringLiteral("value"), o.value);
            text("format", o.valueFormat);
            text("title", o.title);
            num("size", o.fontSize);
            // A chart without fill takes the reader's blue: always say which one it has.
            text("visible-if", o.visibleIf);
            if (o.color != QColor(Qt::black))
                xml_.writeAttribute(QStringLiteral("color"), colorText(o.color));
            xml_.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
            if (o.thickness != 0.2)
                num("thickness", o.thickness);
            // Returning skips common(), which would write visible-if, color, fill or thickness a
            // second time; XML forbids repeating an attribute within one element.
            return;
        }
        }
        common(o);
    }

    QXmlStreamWriter xml_;
};

// Lists pointers to the bands in document order. A page header, a plain band, a section with two
// group headers and one footer, and a page footer give: header, band, h0, h1, data, f0, page
// footer. Nothing is copied, so the pointers are valid only while t lives and its containers do
// not reallocate. T and B carry the constness for both bandsInOrder() overloads.
template <typename T, typename B> std::vector<B*> collect(T& t) {
    std::vector<B*> out;
    if (t.pageHeader)
        out.push_back(&*t.pageHeader);
    for (auto& e : t.body) {
        if (!e.isSection) {
            out.push_back(&e.band);
            continue;
        }
        for (auto& h : e.section.groupHeaders)
            out.push_back(&h);
        out.push_back(&e.section.data);
        for (auto& f : e.section.groupFooters)
            out.push_back(&f);
    }
    if (t.pageFooter)
        out.push_back(&*t.pageFooter);
    return out;
}

} // namespace

std::vector<Band*> bandsInOrder(ReportTemplate& t) {
    return collect<ReportTemplate, Band>(t);
}

std::vector<const Band*> bandsInOrder(const ReportTemplate& t) {
    return collect<const ReportTemplate, const Band>(t);
}

QByteArray ReportTemplate::toXml() const {
    QByteArray out;
    Writer(&out).write(*this);
    return out;
}

} // namespace platform::report
