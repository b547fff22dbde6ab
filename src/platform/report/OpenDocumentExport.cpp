#include "platform/report/OfficeExport.h"

#include "platform/report/OfficeParts.h"
#include "platform/report/ZipWriter.h"

#include <QMap>
#include <QXmlStreamWriter>
#include <algorithm>

namespace platform::report {

namespace office {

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

} // namespace platform::report
