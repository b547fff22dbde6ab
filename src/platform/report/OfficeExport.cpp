#include "platform/report/OfficeExport.h"

#include "platform/core/Ansi.h"
#include "platform/report/ZipWriter.h"

#include <QBuffer>
#include <QMap>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace office {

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

std::vector<TextBox> textBoxes(const PreparedPage& page) {
    std::vector<TextBox> out;
    for (const PageItem& it : page.items) {
        if (it.kind != PageItem::Kind::Text || it.lines.isEmpty())
            continue;
        const double used = it.lines.size() * it.lineHeight;
        double top = it.rect.top();
        if (it.vAlign == 1)
            top += (it.rect.height() - used) / 2;
        else if (it.vAlign == 2)
            top += it.rect.height() - used;
        out.push_back({QRectF(it.rect.left(), top, it.rect.width(), std::max(used, it.lineHeight)), it.lines,
                       it.font, it.hAlign, it.color, it.lineHeight});
    }
    return out;
}

// The page without its letters, as PNG: what the frames of text stand on. Empty when the page
// has nothing but text.
QByteArray graphicsPng(const PreparedPage& page) {
    PreparedPage shapes = page;
    bool any = false;
    for (PageItem& it : shapes.items) {
        if (it.kind == PageItem::Kind::Text) {
            it.lines.clear();
            any = any || it.fill.isValid() || it.border;
        } else {
            any = true;
        }
    }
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

QString hexColor(const QColor& c) {
    return c.name(QColor::HexRgb).mid(1).toUpper();
}

qint64 emu(double mm) {
    return std::llround(mm * 36000);
}

qint64 twips(double mm) {
    return std::llround(mm * 1440 / kMmPerInch);
}

QString mmText(double mm) {
    return QString::number(mm, 'f', 2) + QStringLiteral("mm");
}

double points(const QFont& f) {
    return f.pointSizeF() > 0 ? f.pointSizeF() : 10;
}

QByteArray xmlDeclaration() {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

// ----- OpenXML parts shared by the word and presentation packages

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
    for (const auto& [part, type] : overrides) {
        x.writeEmptyElement(QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), part);
        x.writeAttribute(QStringLiteral("ContentType"), type);
    }
    x.writeEndDocument();
    return out;
}

// Relationships: (id, type's last segment or a full type, target).
QByteArray relationships(const QList<std::tuple<QString, QString, QString>>& rels) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("Relationships"));
    x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
    for (const auto& [id, type, target] : rels) {
        x.writeEmptyElement(QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), id);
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

const QString kOfficeDocumentRel = QStringLiteral("officeDocument");
const QString kNsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kNsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kNsPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

// ----- Word

void docxPicture(QXmlStreamWriter& x, int id, const QString& rel, const PreparedPage& page) {
    const QString cx = QString::number(emu(page.width)), cy = QString::number(emu(page.height));
    x.writeStartElement(QStringLiteral("w:p"));
    x.writeStartElement(QStringLiteral("w:r"));
    x.writeStartElement(QStringLiteral("w:drawing"));
    x.writeStartElement(QStringLiteral("wp:anchor"));
    for (const char* a : {"distT", "distB", "distL", "distR", "simplePos", "relativeHeight"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("locked"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
    x.writeEmptyElement(QStringLiteral("wp:simplePos"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    for (const char* axis : {"wp:positionH", "wp:positionV"}) {
        x.writeStartElement(QString::fromLatin1(axis));
        x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("page"));
        x.writeTextElement(QStringLiteral("wp:posOffset"), QStringLiteral("0"));
        x.writeEndElement();
    }
    x.writeEmptyElement(QStringLiteral("wp:extent"));
    x.writeAttribute(QStringLiteral("cx"), cx);
    x.writeAttribute(QStringLiteral("cy"), cy);
    x.writeEmptyElement(QStringLiteral("wp:effectExtent"));
    for (const char* a : {"l", "t", "r", "b"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    x.writeEmptyElement(QStringLiteral("wp:wrapNone"));
    x.writeEmptyElement(QStringLiteral("wp:docPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Página %1").arg(id));
    x.writeEmptyElement(QStringLiteral("wp:cNvGraphicFramePr"));
    x.writeStartElement(QStringLiteral("a:graphic"));
    x.writeNamespace(kNsA, QStringLiteral("a"));
    x.writeStartElement(QStringLiteral("a:graphicData"));
    x.writeAttribute(QStringLiteral("uri"), kNsPic);
    x.writeStartElement(QStringLiteral("pic:pic"));
    x.writeNamespace(kNsPic, QStringLiteral("pic"));
    x.writeStartElement(QStringLiteral("pic:nvPicPr"));
    x.writeEmptyElement(QStringLiteral("pic:cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("pagina%1.png").arg(id));
    x.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("pic:blipFill"));
    x.writeEmptyElement(QStringLiteral("a:blip"));
    x.writeAttribute(QStringLiteral("r:embed"), rel);
    x.writeStartElement(QStringLiteral("a:stretch"));
    x.writeEmptyElement(QStringLiteral("a:fillRect"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("pic:spPr"));
    x.writeStartElement(QStringLiteral("a:xfrm"));
    x.writeEmptyElement(QStringLiteral("a:off"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    x.writeEmptyElement(QStringLiteral("a:ext"));
    x.writeAttribute(QStringLiteral("cx"), cx);
    x.writeAttribute(QStringLiteral("cy"), cy);
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("a:prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEmptyElement(QStringLiteral("a:avLst"));
    x.writeEndElement();
    x.writeEndElement(); // spPr
    x.writeEndElement(); // pic
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    x.writeEndElement(); // anchor
    x.writeEndElement(); // drawing
    x.writeEndElement(); // r
    x.writeEndElement(); // p
}

void docxText(QXmlStreamWriter& x, const TextBox& b) {
    x.writeStartElement(QStringLiteral("w:p"));
    x.writeStartElement(QStringLiteral("w:pPr"));
    x.writeEmptyElement(QStringLiteral("w:framePr"));
    x.writeAttribute(QStringLiteral("w:w"), QString::number(twips(b.rect.width())));
    x.writeAttribute(QStringLiteral("w:h"), QString::number(twips(b.rect.height())));
    x.writeAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
    x.writeAttribute(QStringLiteral("w:x"), QString::number(twips(b.rect.left())));
    x.writeAttribute(QStringLiteral("w:y"), QString::number(twips(b.rect.top())));
    x.writeAttribute(QStringLiteral("w:hAnchor"), QStringLiteral("page"));
    x.writeAttribute(QStringLiteral("w:vAnchor"), QStringLiteral("page"));
    x.writeEmptyElement(QStringLiteral("w:spacing"));
    x.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("w:line"), QString::number(twips(b.lineHeight)));
    x.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
    x.writeEmptyElement(QStringLiteral("w:jc"));
    x.writeAttribute(QStringLiteral("w:val"), b.hAlign == 1   ? QStringLiteral("center")
                                              : b.hAlign == 2 ? QStringLiteral("right")
                                                              : QStringLiteral("left"));
    x.writeEndElement();
    for (int i = 0; i < b.lines.size(); ++i) {
        x.writeStartElement(QStringLiteral("w:r"));
        x.writeStartElement(QStringLiteral("w:rPr"));
        x.writeEmptyElement(QStringLiteral("w:rFonts"));
        for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"})
            x.writeAttribute(QString::fromLatin1(a), b.font.family());
        if (b.font.bold())
            x.writeEmptyElement(QStringLiteral("w:b"));
        if (b.font.italic())
            x.writeEmptyElement(QStringLiteral("w:i"));
        if (b.font.underline()) {
            x.writeEmptyElement(QStringLiteral("w:u"));
            x.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
        }
        x.writeEmptyElement(QStringLiteral("w:color"));
        x.writeAttribute(QStringLiteral("w:val"), hexColor(b.color));
        x.writeEmptyElement(QStringLiteral("w:sz"));
        x.writeAttribute(QStringLiteral("w:val"), QString::number(std::lround(points(b.font) * 2)));
        x.writeEndElement();
        if (i > 0)
            x.writeEmptyElement(QStringLiteral("w:br"));
        x.writeStartElement(QStringLiteral("w:t"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(b.lines[i]);
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
}

void docxSection(QXmlStreamWriter& x, const PreparedPage& page) {
    x.writeStartElement(QStringLiteral("w:sectPr"));
    x.writeEmptyElement(QStringLiteral("w:pgSz"));
    x.writeAttribute(QStringLiteral("w:w"), QString::number(twips(page.width)));
    x.writeAttribute(QStringLiteral("w:h"), QString::number(twips(page.height)));
    if (page.width > page.height)
        x.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
    x.writeEmptyElement(QStringLiteral("w:pgMar"));
    for (const char* a : {"w:top", "w:right", "w:bottom", "w:left", "w:header", "w:footer", "w:gutter"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    x.writeEndElement();
}

// ----- PowerPoint

QString slideSize(double mm) {
    // The sizes a presentation may have: one to fifty-six inches.
    return QString::number(std::clamp<qint64>(emu(mm), 914400, 51206400));
}

void pptxGroupHeader(QXmlStreamWriter& x) {
    x.writeStartElement(QStringLiteral("p:nvGrpSpPr"));
    x.writeEmptyElement(QStringLiteral("p:cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("name"), QString());
    x.writeEmptyElement(QStringLiteral("p:cNvGrpSpPr"));
    x.writeEmptyElement(QStringLiteral("p:nvPr"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("p:grpSpPr"));
    x.writeStartElement(QStringLiteral("a:xfrm"));
    for (const char* e : {"a:off", "a:ext", "a:chOff", "a:chExt"}) {
        x.writeEmptyElement(QString::fromLatin1(e));
        const bool size = QByteArray(e).endsWith("xt");
        x.writeAttribute(size ? QStringLiteral("cx") : QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(size ? QStringLiteral("cy") : QStringLiteral("y"), QStringLiteral("0"));
    }
    x.writeEndElement();
    x.writeEndElement();
}

void pptxXfrm(QXmlStreamWriter& x, const QRectF& r) {
    x.writeStartElement(QStringLiteral("a:xfrm"));
    x.writeEmptyElement(QStringLiteral("a:off"));
    x.writeAttribute(QStringLiteral("x"), QString::number(emu(r.left())));
    x.writeAttribute(QStringLiteral("y"), QString::number(emu(r.top())));
    x.writeEmptyElement(QStringLiteral("a:ext"));
    x.writeAttribute(QStringLiteral("cx"), QString::number(emu(r.width())));
    x.writeAttribute(QStringLiteral("cy"), QString::number(emu(r.height())));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("a:prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEmptyElement(QStringLiteral("a:avLst"));
    x.writeEndElement();
}

void pptxStartRoot(QXmlStreamWriter& x, const QString& name) {
    x.writeStartDocument();
    x.writeStartElement(name);
    x.writeNamespace(kNsA, QStringLiteral("a"));
    x.writeNamespace(kNsR, QStringLiteral("r"));
    x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main"),
                     QStringLiteral("p"));
}

QByteArray pptxSlide(const PreparedPage& page, bool picture) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    pptxStartRoot(x, QStringLiteral("p:sld"));
    x.writeStartElement(QStringLiteral("p:cSld"));
    x.writeStartElement(QStringLiteral("p:spTree"));
    pptxGroupHeader(x);
    int id = 2;
    if (picture) {
        x.writeStartElement(QStringLiteral("p:pic"));
        x.writeStartElement(QStringLiteral("p:nvPicPr"));
        x.writeEmptyElement(QStringLiteral("p:cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(id++));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Fondo"));
        x.writeEmptyElement(QStringLiteral("p:cNvPicPr"));
        x.writeEmptyElement(QStringLiteral("p:nvPr"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("p:blipFill"));
        x.writeEmptyElement(QStringLiteral("a:blip"));
        x.writeAttribute(QStringLiteral("r:embed"), QStringLiteral("rId2"));
        x.writeStartElement(QStringLiteral("a:stretch"));
        x.writeEmptyElement(QStringLiteral("a:fillRect"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("p:spPr"));
        pptxXfrm(x, QRectF(0, 0, page.width, page.height));
        x.writeEndElement();
        x.writeEndElement();
    }
    for (const TextBox& b : textBoxes(page)) {
        x.writeStartElement(QStringLiteral("p:sp"));
        x.writeStartElement(QStringLiteral("p:nvSpPr"));
        x.writeEmptyElement(QStringLiteral("p:cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(id));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Texto %1").arg(id));
        ++id;
        x.writeEmptyElement(QStringLiteral("p:cNvSpPr"));
        x.writeAttribute(QStringLiteral("txBox"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("p:nvPr"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("p:spPr"));
        pptxXfrm(x, b.rect);
        x.writeEmptyElement(QStringLiteral("a:noFill"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("p:txBody"));
        x.writeEmptyElement(QStringLiteral("a:bodyPr"));
        x.writeAttribute(QStringLiteral("wrap"), QStringLiteral("none"));
        for (const char* a : {"lIns", "tIns", "rIns", "bIns"})
            x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
        x.writeEmptyElement(QStringLiteral("a:lstStyle"));
        for (const QString& line : b.lines) {
            x.writeStartElement(QStringLiteral("a:p"));
            x.writeStartElement(QStringLiteral("a:pPr"));
            x.writeAttribute(QStringLiteral("algn"), b.hAlign == 1   ? QStringLiteral("ctr")
                                                     : b.hAlign == 2 ? QStringLiteral("r")
                                                                     : QStringLiteral("l"));
            x.writeStartElement(QStringLiteral("a:lnSpc"));
            x.writeEmptyElement(QStringLiteral("a:spcPts"));
            x.writeAttribute(QStringLiteral("val"),
                             QString::number(std::lround(b.lineHeight * 72 / kMmPerInch * 100)));
            x.writeEndElement();
            x.writeEndElement();
            x.writeStartElement(QStringLiteral("a:r"));
            x.writeStartElement(QStringLiteral("a:rPr"));
            x.writeAttribute(QStringLiteral("lang"), QStringLiteral("es-MX"));
            x.writeAttribute(QStringLiteral("sz"), QString::number(std::lround(points(b.font) * 100)));
            x.writeAttribute(QStringLiteral("b"), b.font.bold() ? QStringLiteral("1") : QStringLiteral("0"));
            x.writeAttribute(QStringLiteral("i"),
                             b.font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
            if (b.font.underline())
                x.writeAttribute(QStringLiteral("u"), QStringLiteral("sng"));
            x.writeStartElement(QStringLiteral("a:solidFill"));
            x.writeEmptyElement(QStringLiteral("a:srgbClr"));
            x.writeAttribute(QStringLiteral("val"), hexColor(b.color));
            x.writeEndElement();
            x.writeEmptyElement(QStringLiteral("a:latin"));
            x.writeAttribute(QStringLiteral("typeface"), b.font.family());
            x.writeEndElement();
            x.writeTextElement(QStringLiteral("a:t"), line);
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement(); // txBody
        x.writeEndElement(); // sp
    }
    x.writeEndElement(); // spTree
    x.writeEndElement(); // cSld
    x.writeStartElement(QStringLiteral("p:clrMapOvr"));
    x.writeEmptyElement(QStringLiteral("a:masterClrMapping"));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray pptxMaster() {
    QByteArray out;
    QXmlStreamWriter x(&out);
    pptxStartRoot(x, QStringLiteral("p:sldMaster"));
    x.writeStartElement(QStringLiteral("p:cSld"));
    x.writeStartElement(QStringLiteral("p:spTree"));
    pptxGroupHeader(x);
    x.writeEndElement();
    x.writeEndElement();
    x.writeEmptyElement(QStringLiteral("p:clrMap"));
    const QPair<const char*, const char*> map[] = {
        {"bg1", "lt1"},         {"tx1", "dk1"},         {"bg2", "lt2"},         {"tx2", "dk2"},
        {"accent1", "accent1"}, {"accent2", "accent2"}, {"accent3", "accent3"}, {"accent4", "accent4"},
        {"accent5", "accent5"}, {"accent6", "accent6"}, {"hlink", "hlink"},     {"folHlink", "folHlink"}};
    for (const auto& [k, v] : map)
        x.writeAttribute(QString::fromLatin1(k), QString::fromLatin1(v));
    x.writeStartElement(QStringLiteral("p:sldLayoutIdLst"));
    x.writeEmptyElement(QStringLiteral("p:sldLayoutId"));
    x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483649"));
    x.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId1"));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray pptxLayout() {
    QByteArray out;
    QXmlStreamWriter x(&out);
    pptxStartRoot(x, QStringLiteral("p:sldLayout"));
    x.writeAttribute(QStringLiteral("preserve"), QStringLiteral("1"));
    x.writeStartElement(QStringLiteral("p:cSld"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Blank"));
    x.writeStartElement(QStringLiteral("p:spTree"));
    pptxGroupHeader(x);
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("p:clrMapOvr"));
    x.writeEmptyElement(QStringLiteral("a:masterClrMapping"));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// The smallest theme a presentation program accepts: colours, fonts and three of each style.
QByteArray pptxTheme() {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("a:theme"));
    x.writeNamespace(kNsA, QStringLiteral("a"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Reporte"));
    x.writeStartElement(QStringLiteral("a:themeElements"));
    x.writeStartElement(QStringLiteral("a:clrScheme"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Reporte"));
    const QPair<const char*, const char*> colors[] = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "1F497D"},     {"lt2", "EEECE1"},
        {"accent1", "4F81BD"}, {"accent2", "C0504D"}, {"accent3", "9BBB59"}, {"accent4", "8064A2"},
        {"accent5", "4BACC6"}, {"accent6", "F79646"}, {"hlink", "0000FF"},   {"folHlink", "800080"}};
    for (const auto& [name, rgb] : colors) {
        x.writeStartElement(QStringLiteral("a:") + QString::fromLatin1(name));
        x.writeEmptyElement(QStringLiteral("a:srgbClr"));
        x.writeAttribute(QStringLiteral("val"), QString::fromLatin1(rgb));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("a:fontScheme"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Reporte"));
    for (const char* f : {"a:majorFont", "a:minorFont"}) {
        x.writeStartElement(QString::fromLatin1(f));
        for (const char* script : {"a:latin", "a:ea", "a:cs"}) {
            x.writeEmptyElement(QString::fromLatin1(script));
            x.writeAttribute(QStringLiteral("typeface"),
                             QByteArray(script) == "a:latin" ? QStringLiteral("Arial") : QString());
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("a:fmtScheme"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Reporte"));
    auto solid = [&] {
        x.writeStartElement(QStringLiteral("a:solidFill"));
        x.writeEmptyElement(QStringLiteral("a:schemeClr"));
        x.writeAttribute(QStringLiteral("val"), QStringLiteral("phClr"));
        x.writeEndElement();
    };
    for (const char* list : {"a:fillStyleLst", "a:lnStyleLst", "a:effectStyleLst", "a:bgFillStyleLst"}) {
        x.writeStartElement(QString::fromLatin1(list));
        for (int i = 0; i < 3; ++i) {
            const QByteArray l(list);
            if (l == "a:lnStyleLst") {
                x.writeStartElement(QStringLiteral("a:ln"));
                x.writeAttribute(QStringLiteral("w"), QString::number(9525 * (i + 1)));
                solid();
                x.writeEndElement();
            } else if (l == "a:effectStyleLst") {
                x.writeStartElement(QStringLiteral("a:effectStyle"));
                x.writeEmptyElement(QStringLiteral("a:effectLst"));
                x.writeEndElement();
            } else {
                solid();
            }
        }
        x.writeEndElement();
    }
    x.writeEndElement(); // fmtScheme
    x.writeEndElement(); // themeElements
    x.writeEndDocument();
    return out;
}

QByteArray pptxPresentation(const PreparedReport& r) {
    double w = 0, h = 0;
    for (const PreparedPage& p : r.pages) {
        w = std::max(w, p.width);
        h = std::max(h, p.height);
    }
    QByteArray out;
    QXmlStreamWriter x(&out);
    pptxStartRoot(x, QStringLiteral("p:presentation"));
    x.writeStartElement(QStringLiteral("p:sldMasterIdLst"));
    x.writeEmptyElement(QStringLiteral("p:sldMasterId"));
    x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483648"));
    x.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId1"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("p:sldIdLst"));
    for (int i = 0; i < r.pageCount(); ++i) {
        x.writeEmptyElement(QStringLiteral("p:sldId"));
        x.writeAttribute(QStringLiteral("id"), QString::number(256 + i));
        x.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId%1").arg(i + 3));
    }
    x.writeEndElement();
    x.writeEmptyElement(QStringLiteral("p:sldSz"));
    x.writeAttribute(QStringLiteral("cx"), slideSize(w));
    x.writeAttribute(QStringLiteral("cy"), slideSize(h));
    x.writeEmptyElement(QStringLiteral("p:notesSz"));
    x.writeAttribute(QStringLiteral("cx"), QStringLiteral("6858000"));
    x.writeAttribute(QStringLiteral("cy"), QStringLiteral("9144000"));
    x.writeEndDocument();
    return out;
}

// ----- OpenDocument

const QString kNsOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kNsStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kNsText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kNsTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kNsDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kNsFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kNsSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kNsXlink = QStringLiteral("http://www.w3.org/1999/xlink");

void odfStartRoot(QXmlStreamWriter& x, const QString& name) {
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("office:") + name);
    const QPair<QString, const char*> ns[] = {{kNsOffice, "office"}, {kNsStyle, "style"}, {kNsText, "text"},
                                              {kNsTable, "table"},   {kNsDraw, "draw"},   {kNsFo, "fo"},
                                              {kNsSvg, "svg"},       {kNsXlink, "xlink"}};
    for (const auto& [uri, prefix] : ns)
        x.writeNamespace(uri, QString::fromLatin1(prefix));
    x.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
}

QByteArray odfManifest(const QString& mediaType, const QStringList& pictures, bool styles) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("manifest:manifest"));
    x.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"),
                     QStringLiteral("manifest"));
    x.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
    auto entry = [&](const QString& path, const QString& type) {
        x.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        x.writeAttribute(QStringLiteral("manifest:full-path"), path);
        x.writeAttribute(QStringLiteral("manifest:media-type"), type);
        if (path == QLatin1String("/"))
            x.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
    };
    entry(QStringLiteral("/"), mediaType);
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    if (styles)
        entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    for (const QString& p : pictures)
        entry(p, QStringLiteral("image/png"));
    x.writeEndDocument();
    return out;
}

// Text of a paragraph; runs of spaces kept as the format asks.
void odfCharacters(QXmlStreamWriter& x, const QString& text) {
    int i = 0;
    while (i < text.size()) {
        int j = i;
        while (j < text.size() && text[j] != QLatin1Char(' '))
            ++j;
        x.writeCharacters(text.mid(i, j - i));
        if (j >= text.size())
            break;
        int k = j;
        while (k < text.size() && text[k] == QLatin1Char(' '))
            ++k;
        x.writeCharacters(QStringLiteral(" "));
        if (k - j > 1) {
            x.writeEmptyElement(QStringLiteral("text:s"));
            x.writeAttribute(QStringLiteral("text:c"), QString::number(k - j - 1));
        }
        i = k;
    }
}

QString odfTextStyleKey(const TextBox& b) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(b.font.family())
        .arg(points(b.font))
        .arg(b.font.bold())
        .arg(b.font.italic())
        .arg(b.font.underline())
        .arg(b.color.name())
        .arg(b.hAlign)
        .arg(b.lineHeight);
}

void odfGraphicStyle(QXmlStreamWriter& x, const QString& name, bool background) {
    x.writeStartElement(QStringLiteral("style:style"));
    x.writeAttribute(QStringLiteral("style:name"), name);
    x.writeAttribute(QStringLiteral("style:family"), QStringLiteral("graphic"));
    x.writeEmptyElement(QStringLiteral("style:graphic-properties"));
    x.writeAttribute(QStringLiteral("style:wrap"), QStringLiteral("run-through"));
    x.writeAttribute(QStringLiteral("style:run-through"),
                     background ? QStringLiteral("background") : QStringLiteral("foreground"));
    x.writeAttribute(QStringLiteral("style:vertical-pos"), QStringLiteral("from-top"));
    x.writeAttribute(QStringLiteral("style:vertical-rel"), QStringLiteral("page"));
    x.writeAttribute(QStringLiteral("style:horizontal-pos"), QStringLiteral("from-left"));
    x.writeAttribute(QStringLiteral("style:horizontal-rel"), QStringLiteral("page"));
    for (const char* a :
         {"fo:padding", "fo:margin-left", "fo:margin-right", "fo:margin-top", "fo:margin-bottom"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0mm"));
    x.writeAttribute(QStringLiteral("fo:border"), QStringLiteral("none"));
    x.writeAttribute(QStringLiteral("draw:fill"), QStringLiteral("none"));
    x.writeAttribute(QStringLiteral("draw:stroke"), QStringLiteral("none"));
    x.writeEndElement();
}

QByteArray odtStyles(const PreparedReport& r) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    odfStartRoot(x, QStringLiteral("document-styles"));
    x.writeStartElement(QStringLiteral("office:automatic-styles"));
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages[i];
        x.writeStartElement(QStringLiteral("style:page-layout"));
        x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("L%1").arg(i + 1));
        x.writeEmptyElement(QStringLiteral("style:page-layout-properties"));
        x.writeAttribute(QStringLiteral("fo:page-width"), mmText(p.width));
        x.writeAttribute(QStringLiteral("fo:page-height"), mmText(p.height));
        x.writeAttribute(QStringLiteral("style:print-orientation"),
                         p.width > p.height ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        for (const char* a : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
            x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0mm"));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("office:master-styles"));
    for (int i = 0; i < r.pageCount(); ++i) {
        x.writeEmptyElement(QStringLiteral("style:master-page"));
        x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("M%1").arg(i + 1));
        x.writeAttribute(QStringLiteral("style:page-layout-name"), QStringLiteral("L%1").arg(i + 1));
    }
    x.writeEndDocument();
    return out;
}

QByteArray odtContent(const PreparedReport& r, const QList<bool>& pictures) {
    // Styles first: one per look of text, named in the order first met.
    QMap<QString, QString> styleOf;
    std::vector<TextBox> looks;
    std::vector<std::vector<TextBox>> boxes;
    for (const PreparedPage& p : r.pages) {
        boxes.push_back(textBoxes(p));
        for (const TextBox& b : boxes.back()) {
            const QString key = odfTextStyleKey(b);
            if (!styleOf.contains(key)) {
                styleOf.insert(key, QStringLiteral("T%1").arg(looks.size() + 1));
                looks.push_back(b);
            }
        }
    }
    QByteArray out;
    QXmlStreamWriter x(&out);
    odfStartRoot(x, QStringLiteral("document-content"));
    x.writeStartElement(QStringLiteral("office:automatic-styles"));
    for (int i = 0; i < r.pageCount(); ++i) {
        x.writeStartElement(QStringLiteral("style:style"));
        x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("P%1").arg(i + 1));
        x.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
        x.writeAttribute(QStringLiteral("style:master-page-name"), QStringLiteral("M%1").arg(i + 1));
        x.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
        x.writeAttribute(QStringLiteral("style:page-number"), QStringLiteral("auto"));
        x.writeEndElement();
    }
    odfGraphicStyle(x, QStringLiteral("Fondo"), true);
    odfGraphicStyle(x, QStringLiteral("Marco"), false);
    for (size_t i = 0; i < looks.size(); ++i) {
        const TextBox& b = looks[i];
        x.writeStartElement(QStringLiteral("style:style"));
        x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("T%1").arg(i + 1));
        x.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
        x.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
        x.writeAttribute(QStringLiteral("fo:text-align"), b.hAlign == 1   ? QStringLiteral("center")
                                                          : b.hAlign == 2 ? QStringLiteral("end")
                                                                          : QStringLiteral("start"));
        x.writeAttribute(QStringLiteral("fo:line-height"), mmText(b.lineHeight));
        x.writeAttribute(QStringLiteral("fo:margin-top"), QStringLiteral("0mm"));
        x.writeAttribute(QStringLiteral("fo:margin-bottom"), QStringLiteral("0mm"));
        x.writeEmptyElement(QStringLiteral("style:text-properties"));
        x.writeAttribute(QStringLiteral("fo:font-family"), b.font.family());
        x.writeAttribute(QStringLiteral("fo:font-size"),
                         QString::number(points(b.font)) + QStringLiteral("pt"));
        x.writeAttribute(QStringLiteral("fo:color"), b.color.name(QColor::HexRgb));
        if (b.font.bold())
            x.writeAttribute(QStringLiteral("fo:font-weight"), QStringLiteral("bold"));
        if (b.font.italic())
            x.writeAttribute(QStringLiteral("fo:font-style"), QStringLiteral("italic"));
        if (b.font.underline()) {
            x.writeAttribute(QStringLiteral("style:text-underline-style"), QStringLiteral("solid"));
            x.writeAttribute(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
            x.writeAttribute(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("office:body"));
    x.writeStartElement(QStringLiteral("office:text"));
    int z = 0;
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages[i];
        // The page's first paragraph opens the page (its own size) and holds its frames.
        x.writeStartElement(QStringLiteral("text:p"));
        x.writeAttribute(QStringLiteral("text:style-name"), QStringLiteral("P%1").arg(i + 1));
        auto frame = [&](const QString& style, const QRectF& rect) {
            x.writeStartElement(QStringLiteral("draw:frame"));
            x.writeAttribute(QStringLiteral("draw:style-name"), style);
            x.writeAttribute(QStringLiteral("draw:z-index"), QString::number(z++));
            x.writeAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("paragraph"));
            x.writeAttribute(QStringLiteral("svg:x"), mmText(rect.left()));
            x.writeAttribute(QStringLiteral("svg:y"), mmText(rect.top()));
            x.writeAttribute(QStringLiteral("svg:width"), mmText(rect.width()));
            x.writeAttribute(QStringLiteral("svg:height"), mmText(rect.height()));
        };
        if (pictures[i]) {
            frame(QStringLiteral("Fondo"), QRectF(0, 0, p.width, p.height));
            x.writeEmptyElement(QStringLiteral("draw:image"));
            x.writeAttribute(QStringLiteral("xlink:href"),
                             QStringLiteral("Pictures/pagina%1.png").arg(i + 1));
            x.writeAttribute(QStringLiteral("xlink:type"), QStringLiteral("simple"));
            x.writeAttribute(QStringLiteral("xlink:show"), QStringLiteral("embed"));
            x.writeAttribute(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"));
            x.writeEndElement();
        }
        for (const TextBox& b : boxes[i]) {
            frame(QStringLiteral("Marco"), b.rect);
            x.writeStartElement(QStringLiteral("draw:text-box"));
            x.writeStartElement(QStringLiteral("text:p"));
            x.writeAttribute(QStringLiteral("text:style-name"), styleOf.value(odfTextStyleKey(b)));
            for (int l = 0; l < b.lines.size(); ++l) {
                if (l > 0)
                    x.writeEmptyElement(QStringLiteral("text:line-break"));
                odfCharacters(x, b.lines[l]);
            }
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndDocument();
    return out;
}

QByteArray odsContent(const QString& sheet, const std::vector<std::vector<ReportCell>>& cells,
                      const QLocale& locale) {
    size_t columns = 1;
    for (const auto& row : cells)
        columns = std::max(columns, row.size());
    QByteArray out;
    QXmlStreamWriter x(&out);
    odfStartRoot(x, QStringLiteral("document-content"));
    x.writeStartElement(QStringLiteral("office:body"));
    x.writeStartElement(QStringLiteral("office:spreadsheet"));
    x.writeStartElement(QStringLiteral("table:table"));
    x.writeAttribute(QStringLiteral("table:name"), sheet);
    x.writeEmptyElement(QStringLiteral("table:table-column"));
    x.writeAttribute(QStringLiteral("table:number-columns-repeated"), QString::number(columns));
    const QString currency = locale.currencySymbol(QLocale::CurrencyIsoCode);
    for (const auto& row : cells) {
        x.writeStartElement(QStringLiteral("table:table-row"));
        for (const ReportCell& cell : row) {
            x.writeStartElement(QStringLiteral("table:table-cell"));
            if (cell.number) {
                x.writeAttribute(QStringLiteral("office:value-type"),
                                 cell.money ? QStringLiteral("currency") : QStringLiteral("float"));
                if (cell.money)
                    x.writeAttribute(QStringLiteral("office:currency"), currency);
                x.writeAttribute(QStringLiteral("office:value"), QString::number(*cell.number, 'g', 17));
            } else {
                x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
            }
            x.writeStartElement(QStringLiteral("text:p"));
            odfCharacters(x, cell.text);
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndDocument();
    return out;
}

// ----- RTF

QByteArray rtfText(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            const QByteArray ansi = platform::toAnsi(QString(c));
            if (ansi != "?")
                out += "\\'" + ansi.toHex();
            else // signed 16 bits, then the stand-in readers without Unicode show
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

} // namespace office

std::optional<double> moneyValue(const QString& text, const QLocale& locale) {
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (symbol.isEmpty() || !t.startsWith(symbol))
        return std::nullopt;
    t.remove(0, symbol.size());
    const QStringList parts = t.split(locale.decimalPoint());
    if (parts.size() > 2 || (parts.size() == 2 && parts[1].isEmpty()))
        return std::nullopt;
    const QStringList groups = parts[0].split(locale.groupSeparator());
    auto digits = [](const QString& s) {
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (!digits(groups[i]) ||
            (groups.size() > 1 && (i == 0 ? groups[i].size() > 3 : groups[i].size() != 3)))
            return std::nullopt;
    if (parts.size() == 2 && !digits(parts[1]))
        return std::nullopt;
    const QString plain =
        groups.join(QString()) + QLatin1Char('.') + (parts.size() == 2 ? parts[1] : QStringLiteral("0"));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

QByteArray html4Layers(const PreparedReport& r) {
    using namespace office;
    // HTML 4 draws no vector shapes: each page is its picture with its texts in layers over it.
    QString out = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    out += QStringLiteral("<title>") + r.name.toHtmlEscaped() + QStringLiteral("</title>\n");
    out +=
        QStringLiteral("<style type=\"text/css\">body{background:#888888;margin:0;padding:8px}"
                       "div.page{position:relative;margin:0 auto 8px auto;background:#ffffff;overflow:hidden}"
                       "div.page img,div.page div{position:absolute;margin:0;padding:0;white-space:pre}"
                       "</style></head>\n<body>\n");
    for (const PreparedPage& p : r.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(mmText(p.width), mmText(p.height));
        const QByteArray png = graphicsPng(p);
        if (!png.isEmpty())
            out += QStringLiteral(
                       "<img alt=\"\" style=\"left:0;top:0;width:%1;height:%2\" src=\"data:image/png;base64,")
                       .arg(mmText(p.width), mmText(p.height)) +
                   QString::fromLatin1(png.toBase64()) + QStringLiteral("\">\n");
        for (const TextBox& b : textBoxes(p)) {
            QStringList lines;
            for (const QString& l : b.lines)
                lines << l.toHtmlEscaped();
            out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;line-height:%4;font-family:'%5';"
                                  "font-size:%6pt;color:#%7;text-align:%8%9%10%11\">")
                       .arg(mmText(b.rect.left()), mmText(b.rect.top()), mmText(b.rect.width()),
                            mmText(b.lineHeight), b.font.family().toHtmlEscaped().replace(u'\'', u' '),
                            QString::number(points(b.font), 'f', 1), hexColor(b.color),
                            b.hAlign == 1   ? QStringLiteral("center")
                            : b.hAlign == 2 ? QStringLiteral("right")
                                            : QStringLiteral("left"),
                            b.font.bold() ? QStringLiteral(";font-weight:bold") : QString(),
                            b.font.italic() ? QStringLiteral(";font-style:italic") : QString(),
                            b.font.underline() ? QStringLiteral(";text-decoration:underline") : QString()) +
                   lines.join(QStringLiteral("<br>")) + QStringLiteral("</div>\n");
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out.toUtf8();
}

void writeDocx(const PreparedReport& r, const QString& file) {
    using namespace office;
    ZipWriter zip(file);
    QList<std::tuple<QString, QString, QString>> rels;
    QByteArray doc;
    QXmlStreamWriter x(&doc);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("w:document"));
    x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
                     QStringLiteral("w"));
    x.writeNamespace(kNsR, QStringLiteral("r"));
    x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"),
                     QStringLiteral("wp"));
    x.writeStartElement(QStringLiteral("w:body"));
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages[i];
        const QByteArray png = graphicsPng(p);
        if (!png.isEmpty()) {
            const QString id = QStringLiteral("rId%1").arg(rels.size() + 1);
            const QString media = QStringLiteral("media/pagina%1.png").arg(i + 1);
            zip.add(QStringLiteral("word/") + media, png);
            rels.append({id, QStringLiteral("image"), media});
            docxPicture(x, i + 1, id, p);
        }
        for (const TextBox& b : textBoxes(p))
            docxText(x, b);
        // Every page is a section of its own size; the body's last section closes the last one.
        if (i + 1 < r.pageCount()) {
            x.writeStartElement(QStringLiteral("w:p"));
            x.writeStartElement(QStringLiteral("w:pPr"));
            docxSection(x, p);
            x.writeEndElement();
            x.writeEndElement();
        } else {
            docxSection(x, p);
        }
    }
    x.writeEndDocument();
    zip.add(QStringLiteral("[Content_Types].xml"),
            contentTypes({{QStringLiteral("/word/document.xml"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml."
                                          "document.main+xml")}}));
    zip.add(QStringLiteral("_rels/.rels"), relationships({{QStringLiteral("rId1"), kOfficeDocumentRel,
                                                           QStringLiteral("word/document.xml")}}));
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships(rels));
    zip.add(QStringLiteral("word/document.xml"), doc);
    zip.close();
}

void writePptx(const PreparedReport& r, const QString& file) {
    using namespace office;
    ZipWriter zip(file);
    const QString pml = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.");
    QList<QPair<QString, QString>> types = {
        {QStringLiteral("/ppt/presentation.xml"), pml + QStringLiteral("presentation.main+xml")},
        {QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), pml + QStringLiteral("slideMaster+xml")},
        {QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), pml + QStringLiteral("slideLayout+xml")},
        {QStringLiteral("/ppt/theme/theme1.xml"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml")}};
    QList<std::tuple<QString, QString, QString>> presRels = {
        {QStringLiteral("rId1"), QStringLiteral("slideMaster"),
         QStringLiteral("slideMasters/slideMaster1.xml")},
        {QStringLiteral("rId2"), QStringLiteral("theme"), QStringLiteral("theme/theme1.xml")}};
    for (int i = 0; i < r.pageCount(); ++i) {
        const QString slide = QStringLiteral("slides/slide%1.xml").arg(i + 1);
        const QByteArray png = graphicsPng(r.pages[i]);
        QList<std::tuple<QString, QString, QString>> rels = {
            {QStringLiteral("rId1"), QStringLiteral("slideLayout"),
             QStringLiteral("../slideLayouts/slideLayout1.xml")}};
        if (!png.isEmpty()) {
            const QString media = QStringLiteral("media/pagina%1.png").arg(i + 1);
            zip.add(QStringLiteral("ppt/") + media, png);
            rels.append({QStringLiteral("rId2"), QStringLiteral("image"), QStringLiteral("../") + media});
        }
        zip.add(QStringLiteral("ppt/") + slide, pptxSlide(r.pages[i], !png.isEmpty()));
        zip.add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1), relationships(rels));
        types.append({QStringLiteral("/ppt/") + slide, pml + QStringLiteral("slide+xml")});
        presRels.append({QStringLiteral("rId%1").arg(i + 3), QStringLiteral("slide"), slide});
    }
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(types));
    zip.add(QStringLiteral("_rels/.rels"), relationships({{QStringLiteral("rId1"), kOfficeDocumentRel,
                                                           QStringLiteral("ppt/presentation.xml")}}));
    zip.add(QStringLiteral("ppt/presentation.xml"), pptxPresentation(r));
    zip.add(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presRels));
    zip.add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), pptxMaster());
    zip.add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            relationships(
                {{QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                  QStringLiteral("../slideLayouts/slideLayout1.xml")},
                 {QStringLiteral("rId2"), QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")}}));
    zip.add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), pptxLayout());
    zip.add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
            relationships({{QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                            QStringLiteral("../slideMasters/slideMaster1.xml")}}));
    zip.add(QStringLiteral("ppt/theme/theme1.xml"), pptxTheme());
    zip.close();
}

void writeOdt(const PreparedReport& r, const QString& file) {
    using namespace office;
    ZipWriter zip(file);
    // The package's type goes first and uncompressed, where readers look for it.
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true);
    QStringList pictures;
    QList<bool> hasPicture;
    for (int i = 0; i < r.pageCount(); ++i) {
        const QByteArray png = graphicsPng(r.pages[i]);
        hasPicture << !png.isEmpty();
        if (!png.isEmpty()) {
            pictures << QStringLiteral("Pictures/pagina%1.png").arg(i + 1);
            zip.add(pictures.last(), png);
        }
    }
    zip.add(QStringLiteral("content.xml"), odtContent(r, hasPicture));
    zip.add(QStringLiteral("styles.xml"), odtStyles(r));
    zip.add(QStringLiteral("META-INF/manifest.xml"),
            odfManifest(QStringLiteral("application/vnd.oasis.opendocument.text"), pictures, true));
    zip.close();
}

void writeOds(const QString& sheet, const std::vector<std::vector<ReportCell>>& cells, const QLocale& locale,
              const QString& file) {
    using namespace office;
    ZipWriter zip(file);
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", true);
    zip.add(QStringLiteral("content.xml"), odsContent(sheet, cells, locale));
    zip.add(QStringLiteral("META-INF/manifest.xml"),
            odfManifest(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), {}, false));
    zip.close();
}

QByteArray rtfDocument(const PreparedReport& r) {
    using namespace office;
    QStringList fonts;
    QList<QColor> colors;
    for (const PreparedPage& p : r.pages)
        for (const TextBox& b : textBoxes(p)) {
            if (!fonts.contains(b.font.family()))
                fonts << b.font.family();
            if (!colors.contains(b.color))
                colors << b.color;
        }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfText(fonts[i]) + ";}";
    out += "}\n{\\colortbl;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\n";
    if (!r.pages.empty())
        out += "\\paperw" + QByteArray::number(twips(r.pages[0].width)) + "\\paperh" +
               QByteArray::number(twips(r.pages[0].height)) + "\\margl0\\margr0\\margt0\\margb0\n";
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages[i];
        if (i > 0)
            out += "\\sect";
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(p.width)) + "\\pghsxn" +
               QByteArray::number(twips(p.height)) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
        if (p.width > p.height)
            out += "\\lndscpsxn";
        out += '\n';
        for (const TextBox& b : textBoxes(p)) {
            out += "\\pard\\plain\\phpg\\pvpg\\posx" + QByteArray::number(twips(b.rect.left())) + "\\posy" +
                   QByteArray::number(twips(b.rect.top())) + "\\absw" +
                   QByteArray::number(twips(b.rect.width())) + "\\absh" +
                   QByteArray::number(twips(b.rect.height())) + "\\sb0\\sa0\\sl-" +
                   QByteArray::number(twips(b.lineHeight)) + "\\slmult0" +
                   (b.hAlign == 1   ? "\\qc"
                    : b.hAlign == 2 ? "\\qr"
                                    : "\\ql") +
                   "\\f" + QByteArray::number(fonts.indexOf(b.font.family())) + "\\fs" +
                   QByteArray::number(std::lround(points(b.font) * 2)) + "\\cf" +
                   QByteArray::number(colors.indexOf(b.color) + 1);
            if (b.font.bold())
                out += "\\b";
            if (b.font.italic())
                out += "\\i";
            if (b.font.underline())
                out += "\\ul";
            out += ' ';
            for (int l = 0; l < b.lines.size(); ++l) {
                if (l > 0)
                    out += "\\line ";
                out += rtfText(b.lines[l]);
            }
            out += "\\par\n";
        }
        // Readers anchor frames to the plain paragraph after them: it closes the page and holds
        // the page's picture behind the text.
        out += "\\pard\\plain ";
        const QByteArray png = graphicsPng(p);
        if (!png.isEmpty()) {
            const QImage img = QImage::fromData(png);
            const QByteArray w = QByteArray::number(twips(p.width)), h = QByteArray::number(twips(p.height));
            out += "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright" + w + "\\shpbottom" + h +
                   "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1"
                   "\\shpz0\\shplid" +
                   QByteArray::number(1025 + i) +
                   "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fBehindDocument}{\\sv 1}}"
                   "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw" +
                   QByteArray::number(img.width()) + "\\pich" + QByteArray::number(img.height()) +
                   "\\picwgoal" + w + "\\pichgoal" + h + '\n' + png.toHex() + "}}}}}";
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace platform::report
