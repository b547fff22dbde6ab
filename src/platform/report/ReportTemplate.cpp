/*
 * Reads a report template written in XML into a ReportTemplate and rejects input it cannot accept
 * with a ReportError that carries a line number. Loading from a path opens the file and hands its
 * bytes to the parser, which walks the children of the root element and passes pages, bands and
 * objects to one reader function each. These functions share a single forward-only stream reader,
 * so each takes its attributes before moving on and leaves the reader at the end tag of its own
 * element, where the caller's loop continues. Group headers wait in a list until their data band
 * arrives, so the order of bands in the template matters.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportData.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace platform::report {

namespace {

// The line is where the reader stands at the time of the call, not where the faulty element began:
// a check made after a band has been read names the line of its closing tag. Being noreturn lets
// functions such as bandKind end in a call to it without returning a value.
[[noreturn]] void fail(const QXmlStreamReader& xml, const QString& what) {
    throw ReportError(QStringLiteral("Plantilla, línea %1: %2").arg(xml.lineNumber()).arg(what));
}

// Typed access to the attributes of the element the reader stands on. An absent attribute gives
// the caller's fallback, while one that is present but malformed, even an empty number or flag,
// ends the load through fail.
class Attributes {
public:
    explicit Attributes(const QXmlStreamReader& xml) : xml_(xml), attrs_(xml.attributes()) {}

    bool has(const char* name) const { return attrs_.hasAttribute(QLatin1String(name)); }
    QString text(const char* name, const QString& fallback = {}) const {
        return has(name) ? attrs_.value(QLatin1String(name)).toString() : fallback;
    }
    double number(const char* name, double fallback = 0) const {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = attrs_.value(QLatin1String(name)).toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(xml_, QStringLiteral("el atributo \"%1\" no es un número").arg(QLatin1String(name)));
        return v;
    }
    bool flag(const char* name, bool fallback = false) const {
        if (!has(name))
            return fallback;
        const QString v = text(name).trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no"))
            return false;
        fail(xml_, QStringLiteral("el atributo \"%1\" debe ser true o false").arg(QLatin1String(name)));
    }
    // The fallback may be an invalid QColor, which callers use to record that no colour was given;
    // an invalid colour written in the template is still an error.
    QColor color(const char* name, const QColor& fallback) const {
        if (!has(name))
            return fallback;
        QColor c = QColor::fromString(text(name).trimmed());
        if (!c.isValid())
            fail(xml_, QStringLiteral("color no válido en \"%1\"").arg(QLatin1String(name)));
        return c;
    }

private:
    // Held for the line number in error messages, so the reader must outlive this object. The
    // attributes below are a copy and stay usable after the reader has moved on.
    const QXmlStreamReader& xml_;
    QXmlStreamAttributes attrs_;
};

// Matches without regard to case. A band with no kind arrives here as an empty string, matches no
// entry and fails like an unknown one.
BandKind bandKind(const QXmlStreamReader& xml, const QString& k) {
    static const struct {
        const char* name;
        BandKind kind;
    } kinds[] = {{"pageHeader", BandKind::PageHeader},
                 {"title", BandKind::Title},
                 {"static", BandKind::Static},
                 {"groupHeader", BandKind::GroupHeader},
                 {"data", BandKind::Data},
                 {"groupFooter", BandKind::GroupFooter},
                 {"summary", BandKind::Summary},
                 {"pageFooter", BandKind::PageFooter}};
    for (const auto& e : kinds)
        if (k.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.kind;
    fail(xml, QStringLiteral("tipo de banda desconocido \"%1\"").arg(k));
}

// Settings are applied in layers, and the order counts: the named size first, then explicit width
// and height, then orientation, then margins, and last the column width, which depends on all of
// them.
void readPage(QXmlStreamReader& xml, PageSetup& page) {
    const Attributes a(xml);
    const QString size = a.text("size", QStringLiteral("A4")).trimmed().toLower();
    if (size == QLatin1String("a4")) {
        page.width = 210;
        page.height = 297;
    } else if (size == QLatin1String("letter")) {
        page.width = 215.9;
        page.height = 279.4;
    } else if (size == QLatin1String("roll80") || size == QLatin1String("roll58")) {
        page.width = size == QLatin1String("roll80") ? 80 : 58;
        page.growing = true;
        page.marginLeft = page.marginRight = 2;
        page.marginTop = page.marginBottom = 3;
    } else if (size != QLatin1String("custom")) {
        fail(xml, QStringLiteral("tamaño de página desconocido \"%1\"").arg(size));
    }
    page.width = a.number("width", page.width);
    // "auto" has to be recognised before number() sees it, since that would reject it as not
    // numeric. A numeric height on a roll is stored but leaves the page growing.
    if (a.text("height").trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        page.growing = true;
    else
        page.height = a.number("height", page.height);
    // Runs after the explicit sizes, so it turns those as well as the named ones: A4 becomes 297 ×
    // 210. A growing page is left alone, as it has no fixed height to exchange.
    if (a.text("orientation").compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0 && !page.growing)
        std::swap(page.width, page.height);
    // The -1 stands for "not given", so that a margin of 0 can still override the defaults of the
    // named size.
    const double m = a.number("margin", -1);
    if (m >= 0)
        page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = m;
    // Each side falls back to what the steps above left: margin 10 with margin-left 20 gives 20 on
    // the left and 10 on the other three.
    page.marginLeft = a.number("margin-left", page.marginLeft);
    page.marginTop = a.number("margin-top", page.marginTop);
    page.marginRight = a.number("margin-right", page.marginRight);
    page.marginBottom = a.number("margin-bottom", page.marginBottom);
    // Fractions are cut off and anything below 1 becomes 1, which also keeps the division below
    // from dividing by zero.
    page.columns = std::max(1, static_cast<int>(a.number("columns", 1)));
    page.columnGap = a.number("column-gap", 0);
    const double usable = page.width - page.marginLeft - page.marginRight;
    // By default the columns share what the gaps leave. A 210 mm page with margins of 10 has 190
    // usable; three columns with a gap of 5 get (190 - 10) / 3 = 60 mm each.
    page.columnWidth =
        a.number("column-width", (usable - page.columnGap * (page.columns - 1)) / page.columns);
    if (!(page.width <= kMaxPageSide) || (!page.growing && !(page.height <= kMaxPageSide)))
        fail(xml, QStringLiteral("la página mide %1 × %2 mm; una página puede medir hasta %3 mm por lado")
                      .arg(page.width)
                      .arg(page.growing ? QStringLiteral("automático") : QString::number(page.height))
                      .arg(kMaxPageSide));
    if (page.width <= page.marginLeft + page.marginRight ||
        (!page.growing && page.height <= page.marginTop + page.marginBottom))
        fail(xml, QStringLiteral("la página no deja espacio entre sus márgenes"));
    xml.skipCurrentElement();
}

// Reads the attributes common to all objects, then those of the element's own kind. The element
// name is a view into the reader's data, so it must be used before the reader advances.
ReportObject readObject(QXmlStreamReader& xml) {
    const Attributes a(xml);
    ReportObject o;
    o.line = static_cast<int>(xml.lineNumber());
    const auto name = xml.name();
    o.rect = QRectF(a.number("x"), a.number("y"), a.number("width"), a.number("height"));
    o.visibleIf = a.text("visible-if");
    o.color = a.color("color", Qt::black);
    o.fill = a.color("fill", QColor());
    o.thickness = a.number("thickness", 0.2);
    if (name == QLatin1String("text")) {
        o.kind = ObjectKind::Text;
        o.fontFamily = a.text("font", o.fontFamily);
        o.fontSize = a.number("size", o.fontSize);
        if (o.fontSize <= 0)
            fail(xml, QStringLiteral("el tamaño de letra debe ser mayor que cero"));
        o.bold = a.flag("bold");
        o.italic = a.flag("italic");
        o.underline = a.flag("underline");
        const QString h = a.text("align", QStringLiteral("left")).toLower();
        // 0 is left, 1 centre and 2 right; an unknown word counts as left instead of failing. The
        // vertical codes below work the same way, with top as 0.
        o.hAlign = h == QLatin1String("center") ? 1 : h == QLatin1String("right") ? 2 : 0;
        const QString v = a.text("valign", QStringLiteral("top")).toLower();
        o.vAlign = v == QLatin1String("middle") ? 1 : v == QLatin1String("bottom") ? 2 : 0;
        o.wrap = a.flag("wrap", true);
        o.grow = a.flag("grow");
        o.border = a.flag("border");
        o.borderColor = a.color("border-color", QColor());
        if (a.has("border-sides")) {
            // Once the attribute is present it replaces the default sides altogether, so an empty
            // value means no sides. The names may be separated by spaces or commas.
            o.borderSides = 0;
            static const QRegularExpression spaces(QStringLiteral("[\\s,]+"));
            for (const QString& side : a.text("border-sides").toLower().split(spaces, Qt::SkipEmptyParts)) {
                const int i = borderSideNames().indexOf(side);
                if (i < 0)
                    fail(xml, QStringLiteral("lado de borde no válido: \"%1\"").arg(side));
                // The position of a name in borderSideNames is its bit: "left, bottom" gives 1 | 8
                // = 9.
                o.borderSides |= 1 << i;
            }
        }
        // This already leaves the reader on the closing tag, hence the direct return: skipping the
        // element again would run to the end of the band and drop its remaining objects. A nested
        // element sets the reader's error, which stops the reading loops and is reported at the
        // end of parse.
        o.content = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return o;
    }
    if (name == QLatin1String("picture")) {
        o.kind = ObjectKind::Picture;
        o.file = a.text("file");
        o.field = a.text("field");
        o.keepAspect = a.flag("keep-aspect", true);
        // The two are equal when both are empty or both are filled, so this accepts exactly one
        // source.
        if (o.file.isEmpty() == o.field.isEmpty())
            fail(xml, QStringLiteral("una imagen lleva \"file\" o \"field\", uno de los dos"));
    } else if (name == QLatin1String("barcode")) {
        o.kind = ObjectKind::Barcode;
        o.barcodeType = a.text("type", QStringLiteral("code128")).toLower();
        o.content = a.text("data");
        o.showText = a.flag("show-text", true);
    } else if (name == QLatin1String("line")) {
        o.kind = ObjectKind::Line;
        // Replaces the rectangle read above. Its corners are the two end points and are not
        // normalised, so a line from x 10 to x 0 has a width of -10.
        o.rect = QRectF(QPointF(a.number("x1"), a.number("y1")), QPointF(a.number("x2"), a.number("y2")));
    } else if (name == QLatin1String("frame")) {
        o.kind = ObjectKind::Frame;
    } else if (name == QLatin1String("chart")) {
        o.kind = ObjectKind::Chart;
        const QString tipo = a.text("type", QStringLiteral("bar")).trimmed().toLower();
        if (tipo == QLatin1String("bar"))
            o.chartType = ChartType::Bar;
        else if (tipo == QLatin1String("hbar"))
            o.chartType = ChartType::HorizontalBar;
        else if (tipo == QLatin1String("line"))
            o.chartType = ChartType::Line;
        else
            fail(xml, QStringLiteral("tipo de gráfica desconocido \"%1\"").arg(tipo));
        o.dataset = a.text("dataset");
        o.label = a.text("label");
        o.value = a.text("value");
        if (o.dataset.isEmpty() || o.value.isEmpty())
            fail(xml, QStringLiteral("una gráfica lleva \"dataset\" y \"value\""));
        o.valueFormat = a.text("format");
        o.title = a.text("title");
        o.fontSize = a.number("size", 7);
        if (o.fontSize <= 0)
            fail(xml, QStringLiteral("el tamaño de letra debe ser mayor que cero"));
        // Read a second time because a chart has a fill colour of its own by default, where other
        // objects are left with an invalid one.
        o.fill = a.color("fill", QColor(0x4a, 0x7e, 0xbb));
        if (o.rect.width() <= 0 || o.rect.height() <= 0)
            fail(xml, QStringLiteral("una gráfica necesita ancho y alto"));
    } else {
        fail(xml, QStringLiteral("objeto desconocido <%1>").arg(name.toString()));
    }
    xml.skipCurrentElement();
    return o;
}

Band readBand(QXmlStreamReader& xml) {
    const Attributes a(xml);
    Band b;
    b.line = static_cast<int>(xml.lineNumber());
    b.kind = bandKind(xml, a.text("kind"));
    b.height = a.number("height");
    b.dataset = a.text("dataset");
    b.field = a.text("field");
    b.startNewPage = a.flag("start-new-page");
    b.visibleIf = a.text("visible-if");
    b.columns = std::max(1, static_cast<int>(a.number("columns", 1)));
    b.columnWidth = a.number("column-width", 0);
    b.columnGap = a.number("column-gap", 0);
    const bool needsDataset =
        b.kind == BandKind::Data || b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter;
    if (needsDataset && b.dataset.isEmpty())
        fail(xml, QStringLiteral("la banda necesita \"dataset\""));
    if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) && b.field.isEmpty())
        fail(xml, QStringLiteral("la banda de grupo necesita \"field\""));
    // Stops at the band's closing tag, or early when the reader meets malformed XML; parse reports
    // that error once its own loop has ended.
    while (xml.readNextStartElement())
        b.objects.push_back(readObject(xml));
    return b;
}

} // namespace

// The order is part of the contract: readObject turns an index in this list into a bit of
// borderSides, so reordering the names would change which sides are drawn.
const QStringList& borderSideNames() {
    static const QStringList names{QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                                   QStringLiteral("bottom")};
    return names;
}

ReportTemplate ReportTemplate::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("No se pudo abrir la plantilla %1: %2").arg(path, f.errorString()));
    try {
        // The template gets the absolute folder of its file, and a missing name is taken from the
        // file: "ticket.v2.xml" becomes "ticket.v2".
        ReportTemplate t = parse(f.readAll(), QFileInfo(path).absolutePath());
        if (t.name.isEmpty())
            t.name = QFileInfo(path).completeBaseName();
        return t;
    } catch (const ReportError& e) {
        // Parse errors know a line but not a file, so the file name is put in front here. The
        // failure to open is thrown outside the try because its message already holds the path.
        throw ReportError(QFileInfo(path).fileName() + QStringLiteral(": ") + e.message());
    }
}

ReportTemplate ReportTemplate::parse(const QByteArray& data, const QString& folder) {
    ReportTemplate t;
    t.folder = folder;
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("report"))
        fail(xml, xml.hasError() ? xml.errorString() : QStringLiteral("se esperaba <report>"));
    t.name = xml.attributes().value(QLatin1String("name")).toString();
    // Group headers read but not yet claimed by a data band, outermost position first as written.
    // While it holds something, the next band must be another group header or the data band.
    std::vector<Band> pendingHeaders;
    bool pageSeen = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("page")) {
            if (pageSeen)
                fail(xml, QStringLiteral("<page> aparece dos veces"));
            pageSeen = true;
            readPage(xml, t.page);
            continue;
        }
        if (xml.name() != QLatin1String("band"))
            fail(xml, QStringLiteral("se esperaba <band> y no <%1>").arg(xml.name().toString()));
        Band b = readBand(xml);
        if (b.kind != BandKind::GroupHeader && b.kind != BandKind::Data && !pendingHeaders.empty())
            fail(xml, QStringLiteral("la banda de encabezado de grupo no va seguida de su banda de datos"));
        switch (b.kind) {
        case BandKind::PageHeader:
            t.pageHeader = std::move(b);
            break;
        case BandKind::PageFooter:
            t.pageFooter = std::move(b);
            break;
        case BandKind::GroupHeader:
            // Comparing with the last header is enough: each one was checked against its
            // predecessor when it joined, so the whole list shares one dataset.
            if (!pendingHeaders.empty() &&
                pendingHeaders.back().dataset.compare(b.dataset, Qt::CaseInsensitive) != 0)
                fail(xml, QStringLiteral("los grupos de una banda de datos deben ser del mismo dataset"));
            pendingHeaders.push_back(std::move(b));
            break;
        case BandKind::Data: {
            for (const Band& h : pendingHeaders)
                if (h.dataset.compare(b.dataset, Qt::CaseInsensitive) != 0)
                    fail(xml,
                         QStringLiteral("el grupo de \"%1\" no corresponde a la banda de datos de \"%2\"")
                             .arg(h.dataset, b.dataset));
            BodyEntry entry;
            entry.isSection = true;
            entry.section.groupHeaders = std::move(pendingHeaders);
            // A moved-from vector has no guaranteed content, and the checks on later bands rely on
            // this one being empty.
            pendingHeaders.clear();
            entry.section.data = std::move(b);
            t.body.push_back(std::move(entry));
            break;
        }
        case BandKind::GroupFooter: {
            // A footer belongs to the latest body entry, so a static band in between breaks the
            // link. Page headers and footers are stored outside the body and may stand there.
            if (t.body.empty() || !t.body.back().isSection)
                fail(xml, QStringLiteral("el pie de grupo no sigue a una banda de datos"));
            DataSection& s = t.body.back().section;
            // The footer must name the field of one of the section's headers, ignoring case; its
            // dataset is then compared with that of the data band.
            const bool known = std::any_of(s.groupHeaders.begin(), s.groupHeaders.end(), [&](const Band& h) {
                return h.field.compare(b.field, Qt::CaseInsensitive) == 0;
            });
            if (!known || s.data.dataset.compare(b.dataset, Qt::CaseInsensitive) != 0)
                fail(xml, QStringLiteral("el pie de grupo \"%1\" no tiene su encabezado").arg(b.field));
            s.groupFooters.push_back(std::move(b));
            break;
        }
        // Title, static and summary bands join the body in the order they are written, between the
        // data sections.
        default: {
            BodyEntry entry;
            entry.band = std::move(b);
            t.body.push_back(std::move(entry));
        }
        }
    }
    // Whatever follows the root element must still be well-formed (nothing but comments).
    while (!xml.hasError() && !xml.atEnd())
        xml.readNext();
    // Checked before the leftover headers, so that XML cut off after a group header is reported as
    // the syntax error it is and not as a missing data band.
    if (xml.hasError())
        fail(xml, xml.errorString());
    if (!pendingHeaders.empty())
        fail(xml, QStringLiteral("la banda de encabezado de grupo no va seguida de su banda de datos"));
    return t;
}

} // namespace platform::report
