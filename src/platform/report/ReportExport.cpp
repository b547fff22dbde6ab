#include "platform/report/ReportExport.h"

#include "platform/core/Clock.h"
#include "platform/report/Biff8Writer.h"
#include "platform/report/DbfWriter.h"
#include "platform/report/GifWriter.h"
#include "platform/report/OfficeExport.h"
#include "platform/report/ZipWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <cmath>
#include <functional>
#include <optional>
#include <xlsxwriter.h>

namespace platform::report {

namespace {

constexpr double kImageDpi = 150;
constexpr double kPdfDpi = 300;
constexpr double kCharWidthMm = 2.0; // one column of the text export

const char* imageFormat(ExportFormat f) {
    switch (f) {
    case ExportFormat::Png:
        return "png";
    case ExportFormat::Jpeg:
        return "jpg";
    case ExportFormat::Bmp:
        return "bmp";
    case ExportFormat::Tiff:
        return "tiff";
    default:
        return nullptr;
    }
}

QString pageFile(const QString& path, int page) {
    if (page == 0)
        return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : QStringLiteral(".") + fi.suffix();
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("_%1").arg(page + 1) +
           suffix;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ReportError(QStringLiteral("No se pudo escribir %1: %2").arg(path, f.errorString()));
}

QStringList exportPdf(const PreparedReport& r, const QString& path) {
    if (r.pages.empty())
        throw ReportError(QStringLiteral("El reporte no tiene páginas"));
    QPdfWriter writer(path);
    writer.setResolution(static_cast<int>(kPdfDpi));
    writer.setTitle(r.name);
    writer.setCreator(QStringLiteral("QUVO Punto de Venta"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!paintPages(writer, r))
        throw ReportError(QStringLiteral("No se pudo escribir %1").arg(path));
    if (QFileInfo(path).size() == 0)
        throw ReportError(QStringLiteral("No se pudo escribir %1").arg(path));
    return {path};
}

// Qt has no GIF writer: giflib writes those, each page at a temporary name first.
QStringList exportGif(const PreparedReport& r, const QString& path) {
    const double k = kImageDpi / 25.4;
    for (const PreparedPage& p : r.pages)
        if (std::ceil(p.width * k) > kGifMaxSide || std::ceil(p.height * k) > kGifMaxSide)
            throw ReportError(
                QStringLiteral("La página mide %1 × %2 mm: es demasiado grande para guardarla como "
                               "GIF; guárdala como PDF.")
                    .arg(std::lround(p.width))
                    .arg(std::lround(p.height)));
    QStringList files;
    for (int i = 0; i < r.pageCount(); ++i) {
        files << pageFile(path, i);
        writeFile(files.last(), gifImage(renderPage(r.pages[i], kImageDpi)));
    }
    return files;
}

QStringList exportImages(const PreparedReport& r, ExportFormat f, const QString& path) {
    if (f == ExportFormat::Gif)
        return exportGif(r, path);
    QStringList files;
    for (int i = 0; i < r.pageCount(); ++i) {
        const QString file = pageFile(path, i);
        QImageWriter w(file, imageFormat(f));
        if (f == ExportFormat::Jpeg)
            w.setQuality(90);
        if (!w.write(renderPage(r.pages[i], kImageDpi)))
            throw ReportError(QStringLiteral("No se pudo escribir %1: %2").arg(file, w.errorString()));
        files << file;
    }
    return files;
}

QString num(double v) {
    return QString::number(v, 'f', 3);
}

QString colorText(const QColor& c) {
    return c.name(QColor::HexRgb);
}

void svgPage(QXmlStreamWriter& x, const PreparedPage& page) {
    x.writeStartElement(QStringLiteral("svg"));
    x.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    x.writeAttribute(QStringLiteral("width"), num(page.width) + QStringLiteral("mm"));
    x.writeAttribute(QStringLiteral("height"), num(page.height) + QStringLiteral("mm"));
    x.writeAttribute(QStringLiteral("viewBox"),
                     QStringLiteral("0 0 %1 %2").arg(num(page.width), num(page.height)));
    x.writeEmptyElement(QStringLiteral("rect"));
    x.writeAttribute(QStringLiteral("width"), num(page.width));
    x.writeAttribute(QStringLiteral("height"), num(page.height));
    x.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    auto rect = [&](const QRectF& r, const QString& fill, const QString& stroke, double sw) {
        x.writeEmptyElement(QStringLiteral("rect"));
        x.writeAttribute(QStringLiteral("x"), num(r.x()));
        x.writeAttribute(QStringLiteral("y"), num(r.y()));
        x.writeAttribute(QStringLiteral("width"), num(r.width()));
        x.writeAttribute(QStringLiteral("height"), num(r.height()));
        x.writeAttribute(QStringLiteral("fill"), fill);
        if (!stroke.isEmpty()) {
            x.writeAttribute(QStringLiteral("stroke"), stroke);
            x.writeAttribute(QStringLiteral("stroke-width"), num(sw));
        }
    };
    for (const PageItem& it : page.items) {
        const QRectF& r = it.rect;
        switch (it.kind) {
        case PageItem::Kind::Line:
            x.writeEmptyElement(QStringLiteral("line"));
            x.writeAttribute(QStringLiteral("x1"), num(r.left()));
            x.writeAttribute(QStringLiteral("y1"), num(r.top()));
            x.writeAttribute(QStringLiteral("x2"), num(r.right()));
            x.writeAttribute(QStringLiteral("y2"), num(r.bottom()));
            x.writeAttribute(QStringLiteral("stroke"), colorText(it.color));
            x.writeAttribute(QStringLiteral("stroke-width"), num(it.thickness));
            break;
        case PageItem::Kind::Frame:
            rect(r, it.fill.isValid() ? colorText(it.fill) : QStringLiteral("none"), colorText(it.color),
                 it.thickness);
            break;
        case PageItem::Kind::Picture: {
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            it.picture.save(&buf, "PNG");
            x.writeEmptyElement(QStringLiteral("image"));
            x.writeAttribute(QStringLiteral("x"), num(r.x()));
            x.writeAttribute(QStringLiteral("y"), num(r.y()));
            x.writeAttribute(QStringLiteral("width"), num(r.width()));
            x.writeAttribute(QStringLiteral("height"), num(r.height()));
            x.writeAttribute(QStringLiteral("preserveAspectRatio"),
                             it.keepAspect ? QStringLiteral("xMidYMid meet") : QStringLiteral("none"));
            x.writeAttribute(QStringLiteral("href"),
                             QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
            break;
        }
        case PageItem::Kind::Barcode: {
            const BarcodeSymbol& b = it.barcode;
            if (b.width <= 0 || b.rows <= 0)
                break;
            const double textH = it.showText && !b.matrix ? 3.0 : 0;
            double mw = r.width() / b.width, mh = (r.height() - textH) / b.rows;
            double ox = r.left(), oy = r.top();
            if (b.matrix) {
                mw = mh = std::min(r.width() / b.width, r.height() / b.rows);
                ox += (r.width() - mw * b.width) / 2;
                oy += (r.height() - mh * b.rows) / 2;
            }
            for (int row = 0; row < b.rows; ++row)
                for (int c = 0; c < b.width;) {
                    if (!b.isDark(row, c)) {
                        ++c;
                        continue;
                    }
                    int e = c;
                    while (e < b.width && b.isDark(row, e))
                        ++e;
                    rect(QRectF(ox + c * mw, oy + row * mh, (e - c) * mw, mh), QStringLiteral("#000000"), {},
                         0);
                    c = e;
                }
            if (textH > 0) {
                x.writeStartElement(QStringLiteral("text"));
                x.writeAttribute(QStringLiteral("x"), num(r.center().x()));
                x.writeAttribute(QStringLiteral("y"), num(r.bottom() - 0.5));
                x.writeAttribute(QStringLiteral("font-family"), QStringLiteral("Arial"));
                x.writeAttribute(QStringLiteral("font-size"), num(2.5));
                x.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("middle"));
                x.writeCharacters(b.text);
                x.writeEndElement();
            }
            break;
        }
        case PageItem::Kind::Text: {
            if (it.fill.isValid() || it.border)
                rect(r, it.fill.isValid() ? colorText(it.fill) : QStringLiteral("none"),
                     it.border ? colorText(it.color) : QString(), it.thickness);
            const double used = it.lines.size() * it.lineHeight;
            double top = r.top();
            if (it.vAlign == 1)
                top += (r.height() - used) / 2;
            else if (it.vAlign == 2)
                top += r.height() - used;
            const double ax = it.hAlign == 1 ? r.center().x() : it.hAlign == 2 ? r.right() : r.left();
            const QString anchor = it.hAlign == 1   ? QStringLiteral("middle")
                                   : it.hAlign == 2 ? QStringLiteral("end")
                                                    : QStringLiteral("start");
            for (int i = 0; i < it.lines.size(); ++i) {
                x.writeStartElement(QStringLiteral("text"));
                x.writeAttribute(QStringLiteral("x"), num(ax));
                x.writeAttribute(QStringLiteral("y"), num(top + i * it.lineHeight + it.ascent));
                x.writeAttribute(QStringLiteral("font-family"), it.font.family());
                x.writeAttribute(QStringLiteral("font-size"), num(it.font.pointSizeF() * 25.4 / 72));
                if (it.font.bold())
                    x.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
                if (it.font.italic())
                    x.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
                if (it.font.underline())
                    x.writeAttribute(QStringLiteral("text-decoration"), QStringLiteral("underline"));
                x.writeAttribute(QStringLiteral("text-anchor"), anchor);
                x.writeAttribute(QStringLiteral("fill"), colorText(it.color));
                x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                x.writeCharacters(it.lines[i]);
                x.writeEndElement();
            }
            break;
        }
        }
    }
    x.writeEndElement();
}

// A run of text at a place of the page, for the text-like exports.
struct TextRun {
    double top, left, right;
    int hAlign;
    QString text;
    std::optional<double> number;
    bool money = false;
};

// The page's lines of text, top to bottom, each with its runs left to right.
std::vector<std::vector<TextRun>> textRows(const PreparedPage& page) {
    std::vector<TextRun> runs;
    for (const PageItem& it : page.items) {
        if (it.kind != PageItem::Kind::Text)
            continue;
        // A number laid out on one line stays a number; a wrapped one is only its pieces of text.
        const bool number = it.number && it.lines.size() == 1;
        for (int i = 0; i < it.lines.size(); ++i)
            if (!it.lines[i].trimmed().isEmpty())
                runs.push_back({it.rect.top() + i * it.lineHeight, it.rect.left(), it.rect.right(), it.hAlign,
                                it.lines[i], number ? it.number : std::nullopt, number && it.money});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TextRun& a, const TextRun& b) { return a.top < b.top; });
    std::vector<std::vector<TextRun>> rows;
    for (const TextRun& p : runs) {
        if (rows.empty() || p.top - rows.back().front().top > 1.0)
            rows.emplace_back();
        rows.back().push_back(p);
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const TextRun& a, const TextRun& b) { return a.left < b.left; });
    return rows;
}

QString csvCell(const ReportCell& cell) {
    const QString s = cell.number ? cell.text : textForSpreadsheet(cell.text);
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r')))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString textForSpreadsheet(const QString& text) {
    if (text.isEmpty())
        return text;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

namespace {

std::vector<std::vector<ReportCell>> pageTable(const PreparedPage& p) {
    std::vector<std::vector<ReportCell>> out;
    for (const auto& row : textRows(p)) {
        std::vector<ReportCell> cells;
        for (const TextRun& run : row)
            cells.push_back({run.text.trimmed(), run.number, run.money});
        out.push_back(std::move(cells));
    }
    return out;
}

} // namespace

std::vector<std::vector<ReportCell>> reportTable(const PreparedReport& r) {
    std::vector<std::vector<ReportCell>> out;
    for (const PreparedPage& p : r.pages)
        for (auto& row : pageTable(p))
            out.push_back(std::move(row));
    return out;
}

std::vector<QStringList> reportCells(const PreparedReport& r) {
    std::vector<QStringList> out;
    for (const auto& row : reportTable(r)) {
        QStringList cells;
        for (const ReportCell& cell : row)
            cells << cell.text;
        out.push_back(cells);
    }
    return out;
}

namespace {

QString moneyFormat(const QLocale& locale) {
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    return QStringLiteral("\"%1\"#,##0.00;-\"%1\"#,##0.00").arg(symbol);
}

QString sheetName(const QString& reportName) {
    QString n = reportName;
    n.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Reporte") : n;
}

QByteArray spreadsheetXml(const PreparedReport& r) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    x.writeNamespace(ss, QStringLiteral("ss"));
    x.writeStartElement(ss, QStringLiteral("Workbook"));
    x.writeDefaultNamespace(ss);
    x.writeStartElement(ss, QStringLiteral("Styles"));
    x.writeStartElement(ss, QStringLiteral("Style"));
    x.writeAttribute(ss, QStringLiteral("ID"), QStringLiteral("Dinero"));
    x.writeEmptyElement(ss, QStringLiteral("NumberFormat"));
    x.writeAttribute(ss, QStringLiteral("Format"), moneyFormat(r.data.locale));
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(ss, QStringLiteral("Worksheet"));
    x.writeAttribute(ss, QStringLiteral("Name"), sheetName(r.name));
    x.writeStartElement(ss, QStringLiteral("Table"));
    for (const auto& row : reportTable(r)) {
        x.writeStartElement(ss, QStringLiteral("Row"));
        for (const ReportCell& cell : row) {
            x.writeStartElement(ss, QStringLiteral("Cell"));
            if (cell.money)
                x.writeAttribute(ss, QStringLiteral("StyleID"), QStringLiteral("Dinero"));
            x.writeStartElement(ss, QStringLiteral("Data"));
            x.writeAttribute(ss, QStringLiteral("Type"),
                             cell.number ? QStringLiteral("Number") : QStringLiteral("String"));
            x.writeCharacters(cell.number ? QString::number(*cell.number, 'g', 17) : cell.text);
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray html(const PreparedReport& r) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartElement(QStringLiteral("html"));
    x.writeStartElement(QStringLiteral("head"));
    x.writeEmptyElement(QStringLiteral("meta"));
    x.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    x.writeTextElement(QStringLiteral("title"), r.name);
    x.writeTextElement(
        QStringLiteral("style"),
        QStringLiteral("body{background:#888;margin:0;padding:8px}"
                       "div.page{margin:0 auto 8px auto;width:max-content;box-shadow:0 0 4px #000}"
                       "svg{display:block;background:#fff}"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("body"));
    for (const PreparedPage& p : r.pages) {
        x.writeStartElement(QStringLiteral("div"));
        x.writeAttribute(QStringLiteral("class"), QStringLiteral("page"));
        svgPage(x, p);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    return QByteArray("<!DOCTYPE html>\n") + out;
}

// The cells of each page as a table, numbers aligned right; every text escaped by the writer.
QByteArray htmlTable(const PreparedReport& r) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartElement(QStringLiteral("html"));
    x.writeAttribute(QStringLiteral("lang"), QStringLiteral("es"));
    x.writeStartElement(QStringLiteral("head"));
    x.writeEmptyElement(QStringLiteral("meta"));
    x.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    x.writeTextElement(QStringLiteral("title"), r.name);
    x.writeTextElement(QStringLiteral("style"),
                       QStringLiteral("body{font-family:Arial,sans-serif;font-size:10pt}"
                                      "table{border-collapse:collapse;margin-bottom:16px}"
                                      "td{padding:1px 6px;vertical-align:top}td.n{text-align:right}"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("body"));
    for (const PreparedPage& p : r.pages) {
        x.writeStartElement(QStringLiteral("table"));
        for (const auto& row : pageTable(p)) {
            x.writeStartElement(QStringLiteral("tr"));
            for (const ReportCell& cell : row) {
                x.writeStartElement(QStringLiteral("td"));
                if (cell.number)
                    x.writeAttribute(QStringLiteral("class"), QStringLiteral("n"));
                x.writeCharacters(cell.text);
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    return QByteArray("<!DOCTYPE html>\n") + out;
}

QStringList exportXlsx(const PreparedReport& r, const QString& path) {
    // libxlsxwriter writes the whole file at close; a temporary name keeps a failed export
    // from leaving half a workbook under the user's name.
    PartFile part(path);
    lxw_workbook* book = workbook_new(QFile::encodeName(part.temp()).constData());
    if (!book)
        throw ReportError(QStringLiteral("No se pudo escribir %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(r.name).toUtf8().constData());
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, moneyFormat(r.data.locale).toUtf8().constData());
    lxw_row_t rowIndex = 0;
    for (const auto& row : reportTable(r)) {
        lxw_col_t col = 0;
        for (const ReportCell& cell : row) {
            if (cell.number)
                worksheet_write_number(sheet, rowIndex, col, *cell.number, cell.money ? money : nullptr);
            else
                worksheet_write_string(sheet, rowIndex, col, cell.text.toUtf8().constData(), nullptr);
            ++col;
        }
        ++rowIndex;
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        throw ReportError(
            QStringLiteral("No se pudo escribir %1: %2").arg(path, QString::fromUtf8(lxw_strerror(rc))));
    part.commit();
    return {path};
}

QByteArray xlsWorkbook(const PreparedReport& r) {
    std::vector<std::vector<Biff8Cell>> rows;
    for (const auto& row : reportTable(r)) {
        std::vector<Biff8Cell> cells;
        for (const ReportCell& cell : row)
            cells.push_back(cell.number ? Biff8Cell{*cell.number, cell.money} : Biff8Cell{cell.text, false});
        rows.push_back(std::move(cells));
    }
    return biff8Workbook(sheetName(r.name), rows, moneyFormat(r.data.locale));
}

QByteArray dbfOf(const PreparedReport& r) {
    const Dataset* data = r.masterDataset.isEmpty() ? nullptr : r.data.dataset(r.masterDataset);
    if (!data)
        throw ReportError(QStringLiteral("El reporte no tiene una tabla de datos que guardar como DBF."));
    return dbfTable(*data, platform::Clock::today());
}

// A package written by `write` at a temporary name, put in place only once complete.
QStringList exportPackage(const QString& path, const std::function<void(const QString&)>& write) {
    PartFile part(path);
    write(part.temp());
    part.commit();
    return {path};
}

} // namespace

bool canExport(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
    case ExportFormat::Svg:
    case ExportFormat::Html:
    case ExportFormat::Html4:
    case ExportFormat::HtmlTable:
    case ExportFormat::Text:
    case ExportFormat::Csv:
    case ExportFormat::SpreadsheetXml:
    case ExportFormat::Xlsx:
    case ExportFormat::Xls:
    case ExportFormat::Docx:
    case ExportFormat::Pptx:
    case ExportFormat::Rtf:
    case ExportFormat::Ods:
    case ExportFormat::Odt:
    case ExportFormat::Dbf:
    case ExportFormat::Gif:
        return true;
    case ExportFormat::Png:
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Tiff:
        return QImageWriter::supportedImageFormats().contains(QByteArray(imageFormat(format)));
    default:
        return false;
    }
}

QString extensionOf(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Png:
        return QStringLiteral("png");
    case ExportFormat::Jpeg:
        return QStringLiteral("jpg");
    case ExportFormat::Bmp:
        return QStringLiteral("bmp");
    case ExportFormat::Tiff:
        return QStringLiteral("tif");
    case ExportFormat::Gif:
        return QStringLiteral("gif");
    case ExportFormat::Svg:
        return QStringLiteral("svg");
    case ExportFormat::Html:
    case ExportFormat::Html4:
    case ExportFormat::HtmlTable:
        return QStringLiteral("html");
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::SpreadsheetXml:
        return QStringLiteral("xml");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ExportFormat::Xls:
        return QStringLiteral("xls");
    case ExportFormat::Docx:
        return QStringLiteral("docx");
    case ExportFormat::Pptx:
        return QStringLiteral("pptx");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Ods:
        return QStringLiteral("ods");
    case ExportFormat::Odt:
        return QStringLiteral("odt");
    case ExportFormat::Dbf:
        return QStringLiteral("dbf");
    }
    return {};
}

QString reportText(const PreparedReport& r) {
    QStringList pages;
    for (const PreparedPage& p : r.pages) {
        QStringList lines;
        for (const auto& row : textRows(p)) {
            QString line;
            for (const TextRun& run : row) {
                double at = run.left;
                const double len = run.text.size() * kCharWidthMm;
                if (run.hAlign == 2)
                    at = run.right - len;
                else if (run.hAlign == 1)
                    at = (run.left + run.right - len) / 2;
                int col = std::max(0, static_cast<int>(std::lround(at / kCharWidthMm)));
                if (!line.isEmpty())
                    col = std::max(col, static_cast<int>(line.size()) + 1);
                line = line.leftJustified(col, QLatin1Char(' ')) + run.text;
            }
            lines << line;
        }
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages.join(QStringLiteral("\n\f")) + QLatin1Char('\n');
}

QString reportCsv(const PreparedReport& r) {
    QString out;
    for (const auto& row : reportTable(r)) {
        QStringList cells;
        for (const ReportCell& cell : row)
            cells << csvCell(cell);
        out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out;
}

QByteArray pageSvg(const PreparedPage& page) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    svgPage(x, page);
    x.writeEndDocument();
    return out;
}

QStringList exportReport(const PreparedReport& r, ExportFormat format, const QString& path) {
    if (!canExport(format))
        throw ReportError(QStringLiteral("La exportación a %1 no está disponible en este equipo.")
                              .arg(extensionOf(format).toUpper()));
    switch (format) {
    case ExportFormat::Pdf:
        return exportPdf(r, path);
    case ExportFormat::Png:
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Tiff:
    case ExportFormat::Gif:
        return exportImages(r, format, path);
    case ExportFormat::Svg: {
        QStringList files;
        for (int i = 0; i < r.pageCount(); ++i) {
            files << pageFile(path, i);
            writeFile(files.last(), pageSvg(r.pages[i]));
        }
        return files;
    }
    case ExportFormat::Html:
        writeFile(path, html(r));
        return {path};
    case ExportFormat::Html4:
        writeFile(path, html4Layers(r));
        return {path};
    case ExportFormat::HtmlTable:
        writeFile(path, htmlTable(r));
        return {path};
    case ExportFormat::Text:
        writeFile(path, reportText(r).toUtf8());
        return {path};
    case ExportFormat::Csv:
        writeFile(path, reportCsv(r).toUtf8());
        return {path};
    case ExportFormat::SpreadsheetXml:
        writeFile(path, spreadsheetXml(r));
        return {path};
    case ExportFormat::Xlsx:
        return exportXlsx(r, path);
    case ExportFormat::Xls:
        writeFile(path, xlsWorkbook(r));
        return {path};
    case ExportFormat::Docx:
        return exportPackage(path, [&](const QString& file) { writeDocx(r, file); });
    case ExportFormat::Pptx:
        return exportPackage(path, [&](const QString& file) { writePptx(r, file); });
    case ExportFormat::Odt:
        return exportPackage(path, [&](const QString& file) { writeOdt(r, file); });
    case ExportFormat::Ods:
        return exportPackage(path, [&](const QString& file) {
            writeOds(sheetName(r.name), reportTable(r), r.data.locale, file);
        });
    case ExportFormat::Rtf:
        writeFile(path, rtfDocument(r));
        return {path};
    case ExportFormat::Dbf:
        writeFile(path, dbfOf(r));
        return {path};
    }
    return {};
}

} // namespace platform::report
