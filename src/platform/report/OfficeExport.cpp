/*
 * Exports a prepared report as HTML 4, Word or PowerPoint, all on one plan: what a page draws
 * becomes a PNG over the whole page, and its texts are placed on top as positioned boxes. The
 * office namespace holds the helpers that write the XML of a picture, a text, a section or a slide
 * part. writeDocx and writePptx call them page by page, put the parts into a zip and list them in
 * the relationship and content type parts. Relationship ids are written in one part and resolved
 * in another, so both sides must be changed together.
 */
#include "platform/report/OfficeExport.h"

#include "platform/report/OfficeParts.h"
#include "platform/report/ZipWriter.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace office {

// The namespace addresses below are fixed identifiers that reading programs compare letter by
// letter; they are not fetched.
const QString kOfficeDocumentRel = QStringLiteral("officeDocument");
const QString kNsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kNsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kNsPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

// ----- Word

void docxPicture(QXmlStreamWriter& x, int id, const QString& rel, const PreparedPage& page) {
    // The size is needed twice, for the space the drawing takes and for the picture in it. It is
    // in EMU, 914400 to the inch: 210 mm are 7560000.
    const QString cx = QString::number(emu(page.width)), cy = QString::number(emu(page.height));
    x.writeStartElement(QStringLiteral("w:p"));
    x.writeStartElement(QStringLiteral("w:r"));
    x.writeStartElement(QStringLiteral("w:drawing"));
    x.writeStartElement(QStringLiteral("wp:anchor"));
    // QXmlStreamWriter adds attributes to the element begun last, an empty one included, so they
    // must be written before the next element or text.
    for (const char* a : {"distT", "distB", "distL", "distR", "simplePos", "relativeHeight"})
        x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    // Behind the text, or the picture would cover the text frames of the page.
    x.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("locked"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
    x.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
    // Required by the schema even though the attribute of the same name is 0 and turns its use
    // off.
    x.writeEmptyElement(QStringLiteral("wp:simplePos"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    // Both offsets are 0 from the edge of the page, so the picture starts in its corner whatever
    // the margins are.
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
    // The text does not flow around the picture, so the picture pushes nothing aside.
    x.writeEmptyElement(QStringLiteral("wp:wrapNone"));
    x.writeEmptyElement(QStringLiteral("wp:docPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Página %1").arg(id));
    x.writeEmptyElement(QStringLiteral("wp:cNvGraphicFramePr"));
    x.writeStartElement(QStringLiteral("a:graphic"));
    // This namespace and the picture one are declared here because the document's root, written in
    // writeDocx, declares just w, r and wp.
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
    // The image is stretched over the whole rectangle, so its pixel size does not affect the
    // printed size.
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

// Writes a text box as one paragraph in a frame placed from the page's edges. All its lines go
// into that paragraph, parted by breaks, so a box makes a single frame. Measures are in twips,
// 1440 to the inch.
void docxText(QXmlStreamWriter& x, const TextBox& b) {
    x.writeStartElement(QStringLiteral("w:p"));
    x.writeStartElement(QStringLiteral("w:pPr"));
    x.writeEmptyElement(QStringLiteral("w:framePr"));
    x.writeAttribute(QStringLiteral("w:w"), QString::number(twips(b.rect.width())));
    x.writeAttribute(QStringLiteral("w:h"), QString::number(twips(b.rect.height())));
    // At least this height: a text that turns out taller in Word makes the frame grow and is not
    // cut.
    x.writeAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
    x.writeAttribute(QStringLiteral("w:x"), QString::number(twips(b.rect.left())));
    x.writeAttribute(QStringLiteral("w:y"), QString::number(twips(b.rect.top())));
    x.writeAttribute(QStringLiteral("w:hAnchor"), QStringLiteral("page"));
    x.writeAttribute(QStringLiteral("w:vAnchor"), QStringLiteral("page"));
    // No space around the paragraph and an exact line height, so the lines keep the distance they
    // have in the report instead of the one Word would take from the font.
    x.writeEmptyElement(QStringLiteral("w:spacing"));
    x.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("w:line"), QString::number(twips(b.lineHeight)));
    x.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
    // hAlign is 1 for centre and 2 for right; any other value means left. The slide and HTML
    // writers read it the same way.
    x.writeEmptyElement(QStringLiteral("w:jc"));
    x.writeAttribute(QStringLiteral("w:val"), b.hAlign == 1   ? QStringLiteral("center")
                                              : b.hAlign == 2 ? QStringLiteral("right")
                                                              : QStringLiteral("left"));
    x.writeEndElement();
    for (int i = 0; i < b.lines.size(); ++i) {
        x.writeStartElement(QStringLiteral("w:r"));
        x.writeStartElement(QStringLiteral("w:rPr"));
        x.writeEmptyElement(QStringLiteral("w:rFonts"));
        // The family is named for each of these character ranges, or Word could use a default font
        // for some of the letters.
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
        // Word counts font sizes in half points: 10.5 pt is written as 21.
        x.writeAttribute(QStringLiteral("w:val"), QString::number(std::lround(points(b.font) * 2)));
        x.writeEndElement();
        // The break opens each line after the first, so three lines get two breaks and no empty
        // line follows the last.
        if (i > 0)
            x.writeEmptyElement(QStringLiteral("w:br"));
        x.writeStartElement(QStringLiteral("w:t"));
        // Without this, spaces at the start or end of a line would be dropped.
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(b.lines[i]);
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
}

// Writes the size of one page. The margins are all 0 because the picture and the frames are placed
// from the page's edges. writeDocx puts the result inside a paragraph or straight into the body.
void docxSection(QXmlStreamWriter& x, const PreparedPage& page) {
    x.writeStartElement(QStringLiteral("w:sectPr"));
    x.writeEmptyElement(QStringLiteral("w:pgSz"));
    x.writeAttribute(QStringLiteral("w:w"), QString::number(twips(page.width)));
    x.writeAttribute(QStringLiteral("w:h"), QString::number(twips(page.height)));
    // The width and height are already those of the turned page, so this only states the
    // orientation and swaps nothing.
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

// Writes the two elements that must open a shape tree. It takes id 1 for the tree itself, which is
// why the shapes of a slide are numbered from 2.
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
    // A position takes x and y, a size takes cx and cy. The names ending in "xt" (a:ext and
    // a:chExt) are the sizes. With all values 0 the group neither moves nor scales its shapes.
    for (const char* e : {"a:off", "a:ext", "a:chOff", "a:chExt"}) {
        x.writeEmptyElement(QString::fromLatin1(e));
        const bool size = QByteArray(e).endsWith("xt");
        x.writeAttribute(size ? QStringLiteral("cx") : QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(size ? QStringLiteral("cy") : QStringLiteral("y"), QStringLiteral("0"));
    }
    x.writeEndElement();
    x.writeEndElement();
}

// Writes place, size and a rectangular outline from a rectangle in millimetres. The caller must
// have p:spPr open, adds a fill afterwards if it needs one, and closes the element.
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

// Leaves the root element open, so the caller can still add attributes to it, as pptxLayout does.
// The callers finish with writeEndDocument, which closes whatever is still open.
void pptxStartRoot(QXmlStreamWriter& x, const QString& name) {
    x.writeStartDocument();
    x.writeStartElement(name);
    x.writeNamespace(kNsA, QStringLiteral("a"));
    x.writeNamespace(kNsR, QStringLiteral("r"));
    x.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main"),
                     QStringLiteral("p"));
}

// Builds the XML of one slide. Pass picture as true only when the slide's relationships list the
// image as rId2, the id written below.
QByteArray pptxSlide(const PreparedPage& page, bool picture) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    pptxStartRoot(x, QStringLiteral("p:sld"));
    x.writeStartElement(QStringLiteral("p:cSld"));
    x.writeStartElement(QStringLiteral("p:spTree"));
    pptxGroupHeader(x);
    // Id 1 belongs to the shape tree, so the picture takes 2 when there is one and the texts
    // follow.
    int id = 2;
    if (picture) {
        // Shapes are painted in the order written, so the picture comes first and the texts lie
        // over it.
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
        // The picture takes the page's own size, which may be smaller than the slide when the
        // report mixes page sizes.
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
        // The box is not filled, so the lines and colours of the picture show behind its text.
        x.writeEmptyElement(QStringLiteral("a:noFill"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("p:txBody"));
        x.writeEmptyElement(QStringLiteral("a:bodyPr"));
        // The lines are already broken, so the program must not wrap them again. Zero insets keep
        // the text at the box's edge, where the report has it.
        x.writeAttribute(QStringLiteral("wrap"), QStringLiteral("none"));
        for (const char* a : {"lIns", "tIns", "rIns", "bIns"})
            x.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
        x.writeEmptyElement(QStringLiteral("a:lstStyle"));
        // Unlike in Word, each line is a paragraph of its own, so it carries its alignment and
        // line height itself.
        for (const QString& line : b.lines) {
            x.writeStartElement(QStringLiteral("a:p"));
            x.writeStartElement(QStringLiteral("a:pPr"));
            x.writeAttribute(QStringLiteral("algn"), b.hAlign == 1   ? QStringLiteral("ctr")
                                                     : b.hAlign == 2 ? QStringLiteral("r")
                                                                     : QStringLiteral("l"));
            x.writeStartElement(QStringLiteral("a:lnSpc"));
            x.writeEmptyElement(QStringLiteral("a:spcPts"));
            // Line spacing goes from millimetres to hundredths of a point: 5.08 mm are 14.4 pt,
            // written as 1440.
            x.writeAttribute(QStringLiteral("val"),
                             QString::number(std::lround(b.lineHeight * 72 / kMmPerInch * 100)));
            x.writeEndElement();
            x.writeEndElement();
            x.writeStartElement(QStringLiteral("a:r"));
            x.writeStartElement(QStringLiteral("a:rPr"));
            x.writeAttribute(QStringLiteral("lang"), QStringLiteral("es-MX"));
            // Here font sizes are in hundredths of a point: 10.5 pt is 1050, where Word gets 21.
            x.writeAttribute(QStringLiteral("sz"), QString::number(std::lround(points(b.font) * 100)));
            x.writeAttribute(QStringLiteral("b"), b.font.bold() ? QStringLiteral("1") : QStringLiteral("0"));
            x.writeAttribute(QStringLiteral("i"),
                             b.font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
            if (b.font.underline())
                x.writeAttribute(QStringLiteral("u"), QStringLiteral("sng"));
            // The schema fixes the order inside the run properties: the fill comes before the
            // typeface.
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
    // The slide uses the master's colour mapping unchanged; the texts carry fixed colours and do
    // not depend on it.
    x.writeStartElement(QStringLiteral("p:clrMapOvr"));
    x.writeEmptyElement(QStringLiteral("a:masterClrMapping"));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// Writes a slide master without shapes. The format needs one, though the slides bring all their
// content themselves.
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
    // Pairs the colour names used on slides with those of the theme. Each name on the right must
    // exist in the colour list of pptxTheme: bg1 leads to lt1, which is white there.
    const QPair<const char*, const char*> map[] = {
        {"bg1", "lt1"},         {"tx1", "dk1"},         {"bg2", "lt2"},         {"tx2", "dk2"},
        {"accent1", "accent1"}, {"accent2", "accent2"}, {"accent3", "accent3"}, {"accent4", "accent4"},
        {"accent5", "accent5"}, {"accent6", "accent6"}, {"hlink", "hlink"},     {"folHlink", "folHlink"}};
    for (const auto& [k, v] : map)
        x.writeAttribute(QString::fromLatin1(k), QString::fromLatin1(v));
    x.writeStartElement(QStringLiteral("p:sldLayoutIdLst"));
    x.writeEmptyElement(QStringLiteral("p:sldLayoutId"));
    // Master and layout ids share one range and must differ: this is the number after the master's
    // id in pptxPresentation. The rId1 beside it is the layout in the master's relationships.
    x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483649"));
    x.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId1"));
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// Writes the one layout the slides refer to, without placeholders, so no empty title or text field
// appears on them.
QByteArray pptxLayout() {
    QByteArray out;
    QXmlStreamWriter x(&out);
    pptxStartRoot(x, QStringLiteral("p:sldLayout"));
    // Works because the root's start tag is still open; it must stay before the first child
    // element.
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
    // The theme's three parts must come in this order: colours, fonts, formats.
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("a:theme"));
    x.writeNamespace(kNsA, QStringLiteral("a"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Reporte"));
    x.writeStartElement(QStringLiteral("a:themeElements"));
    x.writeStartElement(QStringLiteral("a:clrScheme"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Reporte"));
    // The names and their order are fixed by the format, and the mapping in pptxMaster points at
    // them.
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
        // The East Asian and complex script entries must be present even though they name no font.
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
    // A fill with the placeholder colour: the program puts in the colour of the shape that uses
    // the style.
    auto solid = [&] {
        x.writeStartElement(QStringLiteral("a:solidFill"));
        x.writeEmptyElement(QStringLiteral("a:schemeClr"));
        x.writeAttribute(QStringLiteral("val"), QStringLiteral("phClr"));
        x.writeEndElement();
    };
    // The four lists must keep this order, and each gets three entries: fills, lines, effects and
    // background fills.
    for (const char* list : {"a:fillStyleLst", "a:lnStyleLst", "a:effectStyleLst", "a:bgFillStyleLst"}) {
        x.writeStartElement(QString::fromLatin1(list));
        for (int i = 0; i < 3; ++i) {
            const QByteArray l(list);
            if (l == "a:lnStyleLst") {
                x.writeStartElement(QStringLiteral("a:ln"));
                // The three line widths are 9525, 19050 and 28575 EMU; at 12700 to the point the
                // thinnest is 0.75 pt.
                x.writeAttribute(QStringLiteral("w"), QString::number(9525 * (i + 1)));
                solid();
                x.writeEndElement();
            } else if (l == "a:effectStyleLst") {
                x.writeStartElement(QStringLiteral("a:effectStyle"));
                // An empty effect list is a valid style that adds no shadow or glow.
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

// Writes the main part: the master, the list of slides and their common size.
QByteArray pptxPresentation(const PreparedReport& r) {
    double w = 0, h = 0;
    for (const PreparedPage& p : r.pages) {
        // A presentation has one size for all its slides, so width and height are each the largest
        // found: pages of 210 × 297 and 297 × 210 mm give a slide of 297 × 297. Smaller pages stay
        // at the top left.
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
        // The format reserves slide ids below 256, so they start there.
        x.writeAttribute(QStringLiteral("id"), QString::number(256 + i));
        // The slides begin at rId3 because writePptx gives rId1 to the master and rId2 to the
        // theme; i + 3 must match in both places.
        x.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId%1").arg(i + 3));
    }
    x.writeEndElement();
    x.writeEmptyElement(QStringLiteral("p:sldSz"));
    // With no pages both sizes are 0, which slideSize raises to one inch.
    x.writeAttribute(QStringLiteral("cx"), slideSize(w));
    x.writeAttribute(QStringLiteral("cy"), slideSize(h));
    x.writeEmptyElement(QStringLiteral("p:notesSz"));
    x.writeAttribute(QStringLiteral("cx"), QStringLiteral("6858000"));
    x.writeAttribute(QStringLiteral("cy"), QStringLiteral("9144000"));
    x.writeEndDocument();
    return out;
}

} // namespace office

// Builds the whole report as a single page of HTML, pictures included as base64 data, so no other
// files go with it. The text is returned in UTF-8, as its meta tag says.
QByteArray html4Layers(const PreparedReport& r) {
    using namespace office;
    // HTML 4 draws no vector shapes: each page is its picture with its texts in layers over it.
    QString out = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    out += QStringLiteral("<title>") + r.name.toHtmlEscaped() + QStringLiteral("</title>\n");
    // A page is positioned so that its picture and texts, which are absolute, count from its
    // corner. Spaces are kept as written and lines are not wrapped, since they come already
    // broken.
    out +=
        QStringLiteral("<style type=\"text/css\">body{background:#888888;margin:0;padding:8px}"
                       "div.page{position:relative;margin:0 auto 8px auto;background:#ffffff;overflow:hidden}"
                       "div.page img,div.page div{position:absolute;margin:0;padding:0;white-space:pre}"
                       "</style></head>\n<body>\n");
    for (const PreparedPage& p : r.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(mmText(p.width), mmText(p.height));
        const QByteArray png = graphicsPng(p);
        // An empty array means there is no picture to place, and the image is left out.
        if (!png.isEmpty())
            out += QStringLiteral(
                       "<img alt=\"\" style=\"left:0;top:0;width:%1;height:%2\" src=\"data:image/png;base64,")
                       .arg(mmText(p.width), mmText(p.height)) +
                   QString::fromLatin1(png.toBase64()) + QStringLiteral("\">\n");
        for (const TextBox& b : textBoxes(p)) {
            QStringList lines;
            for (const QString& l : b.lines)
                lines << l.toHtmlEscaped();
            // The eleven values go in with one call of arg, which replaces them in a single pass:
            // a "%3" inside a font name is not taken for a marker. The bold, italic and underline
            // parts bring their own semicolon, so they can be empty. The family stands between
            // single quotes, hence its apostrophes become spaces. The lines are joined on
            // afterwards, so percent signs in them are not touched.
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

// Writes the pictures into the zip while the document's XML grows in memory. The document and its
// relationships follow after the loop, when both are complete.
void writeDocx(const PreparedReport& r, const QString& file) {
    using namespace office;
    ZipWriter zip(file);
    // Id, type and target of each relationship, the target relative to the word folder.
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
            // Numbered by pictures, not by pages: if pages 1 and 3 have one and page 2 has none,
            // rId1 is pagina1.png and rId2 is pagina3.png.
            const QString id = QStringLiteral("rId%1").arg(rels.size() + 1);
            const QString media = QStringLiteral("media/pagina%1.png").arg(i + 1);
            zip.add(QStringLiteral("word/") + media, png);
            rels.append({id, QStringLiteral("image"), media});
            // The page number serves as drawing id, which keeps it unique in the document.
            docxPicture(x, i + 1, id, p);
        }
        for (const TextBox& b : textBoxes(p))
            docxText(x, b);
        // Every page is a section of its own size; the body's last section closes the last one.
        if (i + 1 < r.pageCount()) {
            // A section held by a paragraph ends with that paragraph, and the next one starts on a
            // new page by default. So this empty paragraph is also the page break, and it must
            // come after all the page's content.
            x.writeStartElement(QStringLiteral("w:p"));
            x.writeStartElement(QStringLiteral("w:pPr"));
            docxSection(x, p);
            x.writeEndElement();
            x.writeEndElement();
        } else {
            docxSection(x, p);
        }
    }
    // Closes the body and the document, which are still open; the buffer is not complete before
    // this.
    x.writeEndDocument();
    zip.add(QStringLiteral("[Content_Types].xml"),
            contentTypes({{QStringLiteral("/word/document.xml"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml."
                                          "document.main+xml")}}));
    // The entry point of the package: a reader starts here to find the main document.
    zip.add(QStringLiteral("_rels/.rels"), relationships({{QStringLiteral("rId1"), kOfficeDocumentRel,
                                                           QStringLiteral("word/document.xml")}}));
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships(rels));
    zip.add(QStringLiteral("word/document.xml"), doc);
    zip.close();
}

// Writes the slides first, gathering their content types and relationships on the way, and then
// the parts that list them. The links run from slide to layout, from layout to master and from
// master to theme.
void writePptx(const PreparedReport& r, const QString& file) {
    using namespace office;
    ZipWriter zip(file);
    const QString pml = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.");
    // Part names here are absolute, with a slash in front, unlike the zip paths and the
    // relationship targets. Each slide adds its own entry in the loop.
    QList<QPair<QString, QString>> types = {
        {QStringLiteral("/ppt/presentation.xml"), pml + QStringLiteral("presentation.main+xml")},
        {QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), pml + QStringLiteral("slideMaster+xml")},
        {QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), pml + QStringLiteral("slideLayout+xml")},
        {QStringLiteral("/ppt/theme/theme1.xml"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml")}};
    // These two ids are fixed: pptxPresentation names the master as rId1 and counts its slides
    // from rId3.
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
            // This must stay rId2, the id pptxSlide writes for its picture. The target climbs one
            // folder because slides lie in ppt/slides and the pictures in ppt/media.
            rels.append({QStringLiteral("rId2"), QStringLiteral("image"), QStringLiteral("../") + media});
        }
        // The same test decides the relationship above and the picture in the slide, so neither
        // appears without the other.
        zip.add(QStringLiteral("ppt/") + slide, pptxSlide(r.pages[i], !png.isEmpty()));
        zip.add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1), relationships(rels));
        types.append({QStringLiteral("/ppt/") + slide, pml + QStringLiteral("slide+xml")});
        // The slide's number in the file name starts at 1 and its id at 3, both from the same
        // index: the first slide is slide1.xml under rId3.
        presRels.append({QStringLiteral("rId%1").arg(i + 3), QStringLiteral("slide"), slide});
    }
    // Added after the loop, because the list of types is complete only then.
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(types));
    zip.add(QStringLiteral("_rels/.rels"), relationships({{QStringLiteral("rId1"), kOfficeDocumentRel,
                                                           QStringLiteral("ppt/presentation.xml")}}));
    zip.add(QStringLiteral("ppt/presentation.xml"), pptxPresentation(r));
    zip.add(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presRels));
    zip.add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), pptxMaster());
    // The layout is rId1 here because pptxMaster refers to it by that id.
    zip.add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            relationships(
                {{QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                  QStringLiteral("../slideLayouts/slideLayout1.xml")},
                 {QStringLiteral("rId2"), QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")}}));
    zip.add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), pptxLayout());
    // The layout points back at its master, as the format wants the link in both directions.
    zip.add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
            relationships({{QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                            QStringLiteral("../slideMasters/slideMaster1.xml")}}));
    zip.add(QStringLiteral("ppt/theme/theme1.xml"), pptxTheme());
    // Comes after the last part, since nothing can be added once the archive is closed.
    zip.close();
}

} // namespace platform::report
