/*
 * Exercises the report engine from template and data to finished output. A template is parsed,
 * prepared with its data into pages of placed items, and those pages are then inspected directly,
 * rendered to an image or exported to files that are read back. Expected figures are worked out by
 * hand from the template's millimetres and the rows supplied, and barcodes are held against
 * modules obtained from libzint. The helpers build the sales data shared by several tests and
 * unpack zip members, while the fixture gives each test a temporary folder of its own. The later
 * tests cover templates and data that must be refused, and charts.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "support/LectorPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <zint.h>
#include <zlib.h>

using namespace platform::report;

namespace {

// One member of a zip file (stored or deflated), found by its local header; empty when absent.
QByteArray miembroZip(const QByteArray& zip, const QByteArray& nombre) {
    // Zip numbers are little-endian, so the bytes 34 12 read as 0x1234. Neither reader checks
    // bounds; the loop's condition guarantees the 30 bytes of the fixed header.
    auto u16 = [&](qsizetype i) { return quint16(uchar(zip[i]) | uchar(zip[i + 1]) << 8); };
    auto u32 = [&](qsizetype i) { return quint32(u16(i) | quint32(u16(i + 2)) << 16); };
    // Walks from one local header signature to the next, stepping over the four signature bytes so
    // the same header is not found again.
    for (qsizetype i = zip.indexOf("PK\x03\x04"); i >= 0 && i + 30 <= zip.size();
         i = zip.indexOf("PK\x03\x04", i + 4)) {
        // Offsets within the local header: the method at 8, the length of the name at 26 and that
        // of the extra field at 28. The name itself starts at 30, followed by the extra field and
        // then the data.
        const quint16 metodo = u16(i + 8), largoNombre = u16(i + 26), largoExtra = u16(i + 28);
        if (zip.mid(i + 30, largoNombre) != nombre)
            continue;
        const qsizetype inicio = i + 30 + largoNombre + largoExtra;
        // Flag bit 3 says the sizes were written after the data, so the header's size at offset 18
        // cannot be used. The data is then taken up to the next "PK"; inflate stops by itself at
        // the end of its stream, so trailing bytes do no harm.
        const qsizetype siguiente = zip.indexOf("PK", inicio);
        const QByteArray datos =
            zip.mid(inicio, (u16(i + 6) & 8) ? siguiente - inicio : qsizetype(u32(i + 18)));
        if (metodo == 0)
            return datos;
        // Room for 1 MiB of unpacked data, which is the most a member can give back here.
        QByteArray salida(1 << 20, '\0');
        z_stream z{};
        // Negative window bits ask zlib for raw deflate, which is how zip stores its members,
        // without a zlib header or checksum. The zeroed z_stream above selects the default
        // allocator.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
        z.avail_in = static_cast<uInt>(datos.size());
        z.next_out = reinterpret_cast<Bytef*>(salida.data());
        z.avail_out = static_cast<uInt>(salida.size());
        inflate(&z, Z_FINISH);
        // total_out is the number of bytes really produced, so the unused zeros at the end of the
        // buffer are cut off. It must be read before inflateEnd.
        salida.truncate(static_cast<qsizetype>(z.total_out));
        inflateEnd(&z);
        return salida;
    }
    return {};
}

// With 10 mm margins an A4 page leaves 190 mm of width, which the bands use in full. The group
// header and footer enclose the data band and name the same dataset and field. Changing a text,
// height or position here shifts figures that several tests expect.
constexpr const char* kVentas = R"(<report name="Ventas">
  <page size="A4" margin="10"/>
  <band kind="pageHeader" height="10">
    <text x="0" y="0" width="190" height="6" size="9" bold="true">Ventas por familia - [Tienda."Nombre"]</text>
    <line x1="0" y1="7" x2="190" y2="7" thickness="0.3"/>
  </band>
  <band kind="title" height="42">
    <text x="0" y="0" width="120" height="8" size="14" bold="true">Reporte de [Sucursal]</text>
    <barcode x="150" y="0" width="36" height="36" type="qr" data="[Tienda.&quot;Sitio&quot;]"/>
    <barcode x="0" y="12" width="70" height="20" type="code128" data="R[Folio]"/>
  </band>
  <band kind="groupHeader" dataset="Lineas" field="Familia" height="8">
    <frame x="0" y="0" width="190" height="7" fill="#e0e0e0"/>
    <text x="2" y="1" width="150" height="6" size="10" bold="true">Familia: [Lineas."Familia"]</text>
  </band>
  <band kind="data" dataset="Lineas" height="7">
    <text x="4" y="0" width="100" height="6">[Line]. [Lineas."Nombre"]</text>
    <text x="150" y="0" width="40" height="6" align="right">[Lineas."Total"|money]</text>
  </band>
  <band kind="groupFooter" dataset="Lineas" field="Familia" height="9">
    <text x="100" y="1" width="90" height="6" align="right" bold="true">Subtotal [Lineas."Familia"]: [SUM(Lineas."Total")|money]</text>
  </band>
  <band kind="summary" height="10">
    <text x="100" y="2" width="90" height="6" align="right" bold="true">Total general: [SUM(Lineas."Total")|money] en [COUNT(Lineas)] partidas</text>
  </band>
  <band kind="pageFooter" height="8">
    <text x="0" y="1" width="190" height="5" size="8" align="center">Página [Page] de [TotalPages]</text>
  </band>
</report>
)";

// Gives 20 + 25 + 12 = 57 rows, with the rows of a family next to each other so that each forms
// one group. The totals are 205.00, 187.50 and 399.996; the last is printed as $400.00, and the
// grand total of 792.496 as $792.50, which shows that rounding happens on printing and not on each
// row.
Dataset lineas() {
    Dataset d({QStringLiteral("Familia"), QStringLiteral("Nombre"), QStringLiteral("Total")});
    const struct {
        const char* familia;
        int filas;
        double precio;
    } familias[] = {{"Abarrotes", 20, 10.25}, {"Bebidas", 25, 7.5}, {"Limpieza", 12, 33.333}};
    for (const auto& f : familias)
        for (int i = 1; i <= f.filas; ++i)
            d.addRow({QString::fromUtf8(f.familia),
                      QStringLiteral("%1 %2").arg(QString::fromUtf8(f.familia)).arg(i), f.precio});
    return d;
}

// Supplies all that kVentas refers to: the rows, a one-record dataset for the shop and the two
// variables. The template turns Folio into the barcode text R12345.
ReportData datosVentas() {
    ReportData data;
    data.setDataset(QStringLiteral("Lineas"), lineas());
    data.setDataset(QStringLiteral("Tienda"),
                    Dataset::fromRecords(
                        {{{QStringLiteral("Nombre"), QStringLiteral("Tienda Centro")},
                          {QStringLiteral("Sitio"), QStringLiteral("https://tienda.example/ticket/77")}}}));
    data.setVariable(QStringLiteral("Sucursal"), QStringLiteral("Centro"));
    data.setVariable(QStringLiteral("Folio"), 12345);
    return data;
}

// Returns the first barcode of the kind asked for, matrix or linear, or nullptr when there is
// none. The pointer goes into the page's own items, so the page must outlive it.
const PageItem* barcodeOf(const PreparedPage& page, bool matrix) {
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Barcode && it.barcode.matrix == matrix)
            return &it;
    return nullptr;
}

// Modules straight from libzint, to hold the drawing against.
std::vector<std::vector<bool>> zintModules(int symbology, const QByteArray& data) {
    zint_symbol* s = ZBarcode_Create();
    // In this mode libzint reads the data as UTF-8.
    s->input_mode = UNICODE_MODE;
    s->symbology = symbology;
    // Results below ZINT_ERROR are warnings, which still come with a usable symbol, so they are
    // let through.
    EXPECT_LT(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.constData()),
                              static_cast<int>(data.size())),
              ZINT_ERROR);
    std::vector<std::vector<bool>> m(s->rows, std::vector<bool>(s->width));
    // libzint packs eight modules into a byte with the lowest bit first: column 10 is bit 2 of
    // byte 1.
    for (int r = 0; r < s->rows; ++r)
        for (int c = 0; c < s->width; ++c)
            m[r][c] = (s->encoded_data[r][c / 8] >> (c % 8)) & 1;
    ZBarcode_Delete(s);
    return m;
}

// Takes image coordinates in pixels and cuts them to whole ones, so callers aim at the middle of a
// module. The point has to lie inside the image.
bool oscuro(const QImage& img, double x, double y) {
    return qGray(img.pixel(static_cast<int>(x), static_cast<int>(y))) < 128;
}

// The folder is created anew for each test and removed with it, so files with the same name in two
// tests never meet.
class Render : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString escribir(const QString& nombre, const QByteArray& texto) {
        const QString ruta = dir.filePath(nombre);
        // The file is closed when f goes out of scope on return, so the text is on disk by the
        // time the caller uses the path.
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return ruta;
    }
};

TEST_F(Render, GruposPaginasYTotales) {
    const PreparedReport r = prepareReport(ReportTemplate::parse(kVentas), datosVentas());
    // The 57 rows of 7 mm already take 399 mm, and A4 has 277 mm between its margins, so a second
    // page is certain.
    ASSERT_GE(r.pageCount(), 2);
    const QStringList textos = r.texts();
    const QString todo = textos.join(QLatin1Char('\n'));
    // The page count is known only once all pages are laid out, yet it has to appear in the footer
    // of the first one too.
    for (int p = 1; p <= r.pageCount(); ++p) {
        EXPECT_TRUE(
            r.pages[p - 1].texts().contains(QStringLiteral("Página %1 de %2").arg(p).arg(r.pageCount())));
        EXPECT_EQ(r.pages[p - 1].texts().first(), QStringLiteral("Ventas por familia - Tienda Centro"));
    }
    // The whole list is compared, so a group header repeated after a page break would fail here as
    // well as a missing one.
    EXPECT_EQ(textos.filter(QStringLiteral("Familia: ")),
              QStringList({QStringLiteral("Familia: Abarrotes"), QStringLiteral("Familia: Bebidas"),
                           QStringLiteral("Familia: Limpieza")}));
    EXPECT_TRUE(textos.contains(QStringLiteral("Subtotal Abarrotes: $205.00")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Subtotal Bebidas: $187.50")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Subtotal Limpieza: $400.00")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Total general: $792.50 en 57 partidas")));
    // Line numbers restart with each group.
    EXPECT_TRUE(textos.contains(QStringLiteral("1. Bebidas 1")));
    // The group's last line carries number 25, equal to its row count, so the numbering neither
    // skips nor restarts when the rows cross onto another page.
    EXPECT_TRUE(textos.contains(QStringLiteral("25. Bebidas 25")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Reporte de Centro")));
    // Nothing is placed below the page footer's top.
    for (const PreparedPage& p : r.pages)
        for (const PageItem& it : p.items)
            EXPECT_LE(it.rect.bottom(), 297 - 10 + 0.01);
}

TEST_F(Render, PdfYPngConLasPaginasYLosCodigos) {
    const QString plantilla = escribir(QStringLiteral("Ventas.xml"), kVentas);
    Report reporte(plantilla);
    // data() gives access to the report's own data, which is replaced as a whole before preparing.
    reporte.data() = datosVentas();
    const PreparedReport r = reporte.prepare();

    const QString pdf = dir.filePath(QStringLiteral("ventas.pdf"));
    EXPECT_EQ(exportReport(r, ExportFormat::Pdf, pdf), QStringList{pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The lookahead leaves out /Type /Pages, the node of the page tree, which would otherwise add
    // to the count.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))),
              r.pageCount());
    // Read back by a PDF library: the pages at their size, and the texts where they were put.
    const std::unique_ptr<prueba::DocumentoPdf> leido = prueba::AbrePdf(pdf);
    ASSERT_TRUE(leido);
    ASSERT_EQ(leido->paginas(), r.pageCount());
    // PDF sizes are in points, 72 to the inch: 210 mm is about 595.3 and 297 mm about 841.9, with
    // one point of tolerance for rounding.
    EXPECT_NEAR(leido->tamano(0).width(), 210 / 25.4 * 72, 1);
    EXPECT_NEAR(leido->tamano(0).height(), 297 / 25.4 * 72, 1);
    EXPECT_TRUE(leido->texto(0).contains(QStringLiteral("Reporte de Centro")));
    EXPECT_TRUE(leido->texto(0).contains(QStringLiteral("Familia: Abarrotes")));
    // The grand total belongs to the summary band, so it has to be on the last page, together with
    // a footer whose two numbers are equal.
    const QString ultima = leido->texto(r.pageCount() - 1);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Total general: $792.50 en 57 partidas")))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(QStringLiteral("Página %1 de %1").arg(r.pageCount())));

    const QString png = dir.filePath(QStringLiteral("ventas.png"));
    // An image holds one page, so a report gives one file per page. The first keeps the name asked
    // for and the second gets _2 before the extension.
    const QStringList archivos = exportReport(r, ExportFormat::Png, png);
    ASSERT_EQ(archivos.size(), r.pageCount());
    EXPECT_EQ(archivos[1], dir.filePath(QStringLiteral("ventas_2.png")));
    const QImage primera(png);
    // 210 mm at 150 dpi is 1240.2 pixels and 297 mm is 1753.9; both are rounded up so the page is
    // not cut.
    EXPECT_EQ(primera.size(), QSize(1241, 1754)); // A4 at 150 dpi

    // The drawn modules are libzint's, one by one.
    const double dpi = 300, k = dpi / 25.4;
    // 300 dpi gives about 11.8 pixels per millimetre, so the 36 mm code spans some 425 pixels and
    // each module is wide enough to sample at its middle.
    const QImage img = renderPage(r.pages[0], dpi);
    const PageItem* qr = barcodeOf(r.pages[0], true);
    ASSERT_NE(qr, nullptr);
    const auto m = zintModules(BARCODE_QRCODE, "https://tienda.example/ticket/77");
    const int filas = static_cast<int>(m.size()), ancho = static_cast<int>(m[0].size());
    // The modules have to be square, so the tighter of the two directions sets their side, and the
    // code is centred in what remains of the box. The drawing must follow the same arithmetic for
    // the samples to hit.
    const double modulo = std::min(qr->rect.width() / ancho, qr->rect.height() / filas);
    const double x0 = qr->rect.left() + (qr->rect.width() - modulo * ancho) / 2;
    const double y0 = qr->rect.top() + (qr->rect.height() - modulo * filas) / 2;
    // Adding 0.5 aims at the middle of a module, away from the smoothed edges. The ASSERT stops at
    // the first wrong one instead of reporting hundreds.
    for (int row = 0; row < filas; ++row)
        for (int c = 0; c < ancho; ++c)
            ASSERT_EQ(oscuro(img, (x0 + (c + 0.5) * modulo) * k, (y0 + (row + 0.5) * modulo) * k), m[row][c])
                << "QR " << row << "," << c;

    const PageItem* barras = barcodeOf(r.pages[0], false);
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->barcode.text, QStringLiteral("R12345"));
    const auto b = zintModules(BARCODE_CODE128, "R12345");
    // A linear code is stretched over the full width of its box, so unlike the QR code it has no
    // centring offset.
    const double anchoModulo = barras->rect.width() / static_cast<double>(b[0].size());
    // One sample per module is enough because the bars run straight down; 2 mm below the top keeps
    // clear of the upper edge.
    for (size_t c = 0; c < b[0].size(); ++c)
        ASSERT_EQ(
            oscuro(img, (barras->rect.left() + (c + 0.5) * anchoModulo) * k, (barras->rect.top() + 2) * k),
            b[0][c])
            << "Code 128 módulo " << c;
}

TEST_F(Render, ElRolloCreceConLasFilas) {
    const QByteArray ticket = R"(<report name="NotaMini">
      <page size="Roll80"/>
      <band kind="title" height="10"><text x="0" y="0" width="76" height="5" align="center">[Tienda."Nombre"]</text></band>
      <band kind="data" dataset="Lineas" height="4"><text x="0" y="0" width="50" height="4" size="8">[Lineas."Nombre"]</text></band>
      <band kind="summary" height="6"><text x="0" y="0" width="76" height="5" align="right">[SUM(Lineas."Total")|money]</text></band>
      <band kind="pageFooter" height="5"><text x="0" y="0" width="76" height="4" size="7">Gracias por su compra</text></band>
    </report>)";
    // Prepares the ticket with the given number of rows and checks what holds for any length: a
    // single page, 80 mm wide, with the footer last. These checks are EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    auto preparar = [&](int filas) {
        ReportData data = datosVentas();
        Dataset d({QStringLiteral("Nombre"), QStringLiteral("Total")});
        for (int i = 0; i < filas; ++i)
            d.addRow({QStringLiteral("Producto %1").arg(i), 1.0});
        // Takes the place of the 57 sales rows under the same name, so the height depends on filas
        // alone.
        data.setDataset(QStringLiteral("Lineas"), d);
        const PreparedReport r = prepareReport(ReportTemplate::parse(ticket), data);
        EXPECT_EQ(r.pageCount(), 1);
        EXPECT_EQ(r.pages[0].width, 80);
        EXPECT_EQ(r.pages[0].texts().last(), QStringLiteral("Gracias por su compra"));
        return r;
    };
    const double corto = preparar(3).pages[0].height;
    // Top margin 3, title 10, three rows of 4, summary 6, footer 5 and bottom margin 3 add up to
    // 39 mm.
    EXPECT_DOUBLE_EQ(corto, 3 + 10 + 3 * 4 + 6 + 5 + 3);
    const PreparedReport largo = preparar(200);
    // The 197 further rows of 4 mm bring the ticket from 39 to 827 mm, with no page break on the
    // way.
    EXPECT_DOUBLE_EQ(largo.pages[0].height, corto + 197 * 4);

    // The PDF keeps the ticket in one page as long as itself.
    const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
    exportReport(largo, ExportFormat::Pdf, pdf);
    const std::unique_ptr<prueba::DocumentoPdf> leido = prueba::AbrePdf(pdf);
    ASSERT_TRUE(leido);
    ASSERT_EQ(leido->paginas(), 1);
    // 827 mm is about 2344 points, well beyond any standard sheet, so a PDF forced onto a fixed
    // paper size would fail here.
    EXPECT_NEAR(leido->tamano(0).height(), largo.pages[0].height / 25.4 * 72, 1);
    EXPECT_TRUE(leido->texto(0).contains(QStringLiteral("Producto 199")));
}

// Totals printed on every row of a long band: each row shows the totals of the whole band, read
// once (read again per row, 20,000 rows took minutes to prepare).
TEST_F(Render, UnTotalEnCadaFilaDeUnaBandaLarga) {
    const QByteArray lista = R"(<report name="Lista">
      <page size="Roll80"/>
      <band kind="data" dataset="Lineas" height="4"><text x="0" y="0" width="76" height="4" size="7">[Lineas."Nombre"] [SUM(Lineas."Total")] [MIN(Lineas."Total")] [MAX(Lineas."Total")] [AVG(Lineas."Total")] [COUNT(Lineas)]</text></band>
    </report>)";
    constexpr int kFilas = 20000;
    ReportData data;
    Dataset d({QStringLiteral("Nombre"), QStringLiteral("Total")});
    // The values go round 0, 1, 2 and an empty cell, so a quarter of the rows have nothing to add.
    for (int i = 0; i < kFilas; ++i)
        d.addRow({QStringLiteral("P%1").arg(i), i % 4 == 3 ? QVariant() : QVariant(double(i % 4))});
    data.setDataset(QStringLiteral("Lineas"), d);
    const QStringList textos = prepareReport(ReportTemplate::parse(lista), data).texts();
    // One text per row, so none was dropped or split. The average is 15000 over the 15,000 filled
    // cells, which gives 1, while COUNT takes the dataset and counts all 20,000 rows.
    ASSERT_EQ(textos.size(), kFilas);
    // 5,000 each of 0, 1 and 2; the empty cells count in no total.
    EXPECT_EQ(textos.first(), QStringLiteral("P0 15000 0 2 1 20000"));
    EXPECT_EQ(textos.last(), QStringLiteral("P19999 15000 0 2 1 20000"));
}

// A band or a text shows where its condition holds, or where it does not when it begins with
// "not"; an amount that rounds to no centavo counts as none.
TEST_F(Render, CondicionesYSuNegacion) {
    const QByteArray plantilla = R"(<report name="Recibo">
      <page size="Roll80"/>
      <band kind="data" dataset="D" height="4" visible-if='not D."Pago"'><text x="0" y="0" width="76" height="4">Renglón [D."Nombre"]</text></band>
      <band kind="static" height="4"><text x="0" y="0" width="76" height="4" visible-if='D."Pago"'>Abono</text></band>
      <band kind="static" height="4" visible-if='[SUM(D."IEPS")|number:2]'><text x="0" y="0" width="76" height="4">IEPS</text></band>
    </report>)";
    // A zero and an empty Pago both count as not holding, so "not" shows the band in the first and
    // third cases. For the tax the formatted value decides: 0.0001 becomes 0.00 and hides the
    // band, 0.005 becomes 0.01 and shows it.
    const struct {
        QVariant pago, ieps;
        QStringList textos;
    } casos[] = {{0, 0.0001, {QStringLiteral("Renglón A")}},
                 {1, 0.0001, {QStringLiteral("Abono")}},
                 {QVariant(), 0.005, {QStringLiteral("Renglón A"), QStringLiteral("IEPS")}}};
    for (const auto& c : casos) {
        ReportData data;
        data.setDataset(QStringLiteral("D"),
                        Dataset({QStringLiteral("Nombre"), QStringLiteral("Pago"), QStringLiteral("IEPS")},
                                {{QStringLiteral("A"), c.pago, c.ieps}}));
        // The complete list is compared, so a band or text that should have stayed hidden fails
        // the test just like one that is missing.
        EXPECT_EQ(prepareReport(ReportTemplate::parse(plantilla), data).texts(), c.textos);
    }
}

TEST_F(Render, EtiquetasEnColumnasYTextoQueCrece) {
    const QByteArray etiquetas = R"(<report name="EtiquetasCB">
      <page size="Letter" margin="5"/>
      <band kind="data" dataset="FDEtiquetas" height="18" columns="3" column-width="65.4" column-gap="5">
        <barcode x="2" y="1" width="60" height="10" type="code128b" data="[FDEtiquetas.&quot;Codigo&quot;]" show-text="false"/>
        <text x="2" y="12" width="60" height="4" size="8" grow="true">[FDEtiquetas."Nombre"]</text>
      </band>
    </report>)";
    ReportData data;
    Dataset d({QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    // Seven labels in three columns make rows of three, three and one. The long name is the fifth,
    // in the middle of the second row, so its growth can be seen only in where the third row
    // starts.
    for (int i = 1; i <= 7; ++i)
        d.addRow({QString::number(1000 + i),
                  i == 5 ? QStringLiteral("Nombre muy largo de producto que ocupa varias "
                                          "líneas en la etiqueta y la hace crecer")
                         : QStringLiteral("Producto %1").arg(i)});
    data.setDataset(QStringLiteral("FDEtiquetas"), d);
    const PreparedReport r = prepareReport(ReportTemplate::parse(etiquetas), data);
    ASSERT_EQ(r.pageCount(), 1);
    // The barcodes mark where each label was put; they are collected in page order, so the index
    // equals the label's number less one.
    std::vector<QRectF> codigos;
    for (const PageItem& it : r.pages[0].items)
        if (it.kind == PageItem::Kind::Barcode)
            codigos.push_back(it.rect);
    ASSERT_EQ(codigos.size(), 7u);
    // The margin of 5 plus the barcode's own offset of 2 gives 7. The next columns follow at steps
    // of 65.4 + 5 = 70.4 mm.
    EXPECT_DOUBLE_EQ(codigos[0].left(), 7);
    EXPECT_DOUBLE_EQ(codigos[1].left(), 7 + 70.4);
    EXPECT_DOUBLE_EQ(codigos[2].left(), 7 + 2 * 70.4);
    EXPECT_DOUBLE_EQ(codigos[3].left(), 7);
    // The fourth label goes back to the first column, exactly one band height of 18 mm lower,
    // since nothing in the first row grew.
    EXPECT_DOUBLE_EQ(codigos[3].top(), codigos[0].top() + 18);
    // The long name in the second row makes that row taller than the band.
    EXPECT_GT(codigos[6].top(), codigos[3].top() + 18);
}

// The layout tells which texts its boxes cut: a line wider than its box, lines taller than it;
// a text that wraps or grows into its box is whole.
TEST_F(Render, LosTextosQueNoCabenEnSuCajaSeNombran) {
    // The boxes cover, in turn, a text that fits, an amount too wide with no blank to break at, a
    // text that wraps into more lines than 5 mm can hold, one that may grow, and one forbidden to
    // wrap.
    const QByteArray plantilla = R"(<report name="Cajas">
      <page size="Letter" margin="10"/>
      <band kind="static" height="40">
        <text x="0" y="0" width="30" height="5" size="9">$1.00</text>
        <text x="40" y="0" width="12" height="5" size="9" align="right">-$1,234,567.89</text>
        <text x="0" y="10" width="30" height="5" size="9">Una descripción que no cabe en una sola línea</text>
        <text x="40" y="10" width="30" height="5" size="9" grow="true">Otra descripción larga que crece hacia abajo</text>
        <text x="80" y="10" width="12" height="5" size="9" wrap="false">Jabón de tocador</text>
      </band>
    </report>)";
    const PreparedReport r = prepareReport(ReportTemplate::parse(plantilla), ReportData());
    ASSERT_EQ(r.pageCount(), 1);
    // Besides finding the three cut texts, the list has to give them in the template's order and
    // leave out $1.00 and the growing text.
    EXPECT_EQ(clippedTexts(r.pages[0]),
              QStringList({QStringLiteral("-$1,234,567.89"),
                           QStringLiteral("Una descripción que no cabe en una sola línea"),
                           QStringLiteral("Jabón de tocador")}));
}

TEST_F(Render, ExportacionesDeTextoYLasQueNoHay) {
    const PreparedReport r = prepareReport(ReportTemplate::parse(kVentas), datosVentas());
    const QString texto = reportText(r);
    EXPECT_TRUE(texto.contains(QStringLiteral("Subtotal Bebidas: $187.50")));
    // Pages are parted by a form feed, so there is one fewer than there are pages and none after
    // the last.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), r.pageCount() - 1);
    // Texts on the same line of the page become cells of one record, parted by a comma and closed
    // with CR and LF.
    EXPECT_TRUE(reportCsv(r).contains(QStringLiteral("1. Abarrotes 1,$10.25\r\n")));
    // For these formats it is enough that a file comes out and is not empty; their contents are
    // not looked at, save for the SVG just below.
    for (ExportFormat f : {ExportFormat::Svg, ExportFormat::Html, ExportFormat::SpreadsheetXml,
                           ExportFormat::Csv, ExportFormat::Jpeg, ExportFormat::Bmp, ExportFormat::Tiff}) {
        const QString ruta = dir.filePath(QStringLiteral("salida.") + extensionOf(f));
        const QStringList archivos = exportReport(r, f, ruta);
        ASSERT_FALSE(archivos.isEmpty());
        EXPECT_GT(QFileInfo(archivos.first()).size(), 0) << extensionOf(f).toStdString();
    }
    QFile svg(dir.filePath(QStringLiteral("salida.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The words must be found as characters in the file, which would fail if the texts were drawn
    // as outlines.
    EXPECT_TRUE(svg.readAll().contains("Familia: Abarrotes"));

    // The workbook holds the texts as cells, amounts that read as numbers as numbers.
    const QString libro = dir.filePath(QStringLiteral("ventas.xlsx"));
    ASSERT_EQ(exportReport(r, ExportFormat::Xlsx, libro), QStringList{libro});
    QFile xlsx(libro);
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    const QByteArray zip = xlsx.readAll();
    // miembroZip gives an empty array when the member is absent, so a workbook without this part
    // fails here too.
    EXPECT_TRUE(miembroZip(zip, "xl/sharedStrings.xml").contains("Familia: Abarrotes"));
    const QByteArray hoja = miembroZip(zip, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(hoja.contains("<v>1</v>")) << hoja.left(600).toStdString();
    // No partly written file may remain beside the finished workbook.
    EXPECT_FALSE(QFile::exists(libro + QStringLiteral(".part")));

    // A report without a data table has nothing to give as a DBF: a message, and the file
    // already there stays as it was.
    const QString viejo = escribir(QStringLiteral("x.dbf"), "viejo");
    // The template has a static band and no data band, so there are no rows from which to make a
    // table.
    const PreparedReport sinTabla = prepareReport(
        ReportTemplate::parse(
            R"(<report><band kind="static" height="8"><text x="0" y="0" width="50" height="6">Hola</text></band></report>)"),
        ReportData());
    try {
        exportReport(sinTabla, ExportFormat::Dbf, dir.filePath(QStringLiteral("x.dbf")));
        // Reached only if the export did not throw; FAIL also leaves the test.
        FAIL() << "sin tabla no hay DBF";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("El reporte no tiene una tabla de datos que guardar como DBF."));
    }
    QFile anterior(viejo);
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("viejo"));
    // The failed export must also not leave its temporary file behind.
    EXPECT_FALSE(QFile::exists(viejo + QStringLiteral(".part")));
}

TEST_F(Render, ImagenesDeArchivoYDeCampo) {
    // Twice as wide as high, like the 40 by 20 mm box it goes into, so it fills that box without
    // blank edges.
    QImage rojo(20, 10, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    ASSERT_TRUE(rojo.save(dir.filePath(QStringLiteral("logo.png"))));
    QImage azul(10, 10, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    QByteArray png;
    // The PNG is written to memory, and its bytes then serve as the field's value, the way a
    // picture kept in a database would arrive.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    azul.save(&buffer, "PNG");
    // The template is saved in the folder that holds logo.png, because its file attribute gives a
    // bare name that is looked for next to the template.
    const QString plantilla = escribir(QStringLiteral("Fotos.xml"), R"(<report><page size="A4" margin="0"/>
      <band kind="title" height="40">
        <picture x="0" y="0" width="40" height="20" file="logo.png"/>
        <picture x="50" y="0" width="20" height="20" field='[Producto."Foto"]'/>
        <picture x="80" y="0" width="20" height="20" field='[Producto."Otra"]'/>
      </band></report>)");
    Report reporte(plantilla);
    reporte.setDataset(QStringLiteral("Producto"),
                       Dataset({QStringLiteral("Foto"), QStringLiteral("Otra")}, {{png, QVariant()}}));
    const PreparedReport r = reporte.prepare();
    // Pixels per millimetre at 100 dpi, about 3.94. The samples lie at the centre of each picture:
    // 20, 60 and 90 mm across and 10 mm down, that is, near pixels 78, 236 and 354 in row 39.
    const double k = 100 / 25.4;
    const QImage img = renderPage(r.pages[0], 100);
    EXPECT_EQ(img.pixelColor(static_cast<int>(20 * k), static_cast<int>(10 * k)), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(static_cast<int>(60 * k), static_cast<int>(10 * k)), QColor(Qt::blue));
    // An empty field leaves its place blank.
    EXPECT_EQ(img.pixelColor(static_cast<int>(90 * k), static_cast<int>(10 * k)), QColor(Qt::white));

    // A picture file that is missing is an error, unlike an empty field. That the same report now
    // fails also shows that preparing reads the file again.
    QFile::remove(dir.filePath(QStringLiteral("logo.png")));
    EXPECT_THROW(reporte.prepare(), ReportError);
}

TEST_F(Render, PlantillasMalasDicenDondeFallan) {
    // Each message is a fragment to be found in the error, so the wording around it may change.
    // The cases cover the line number, a missing or unknown attribute value, broken XML, a wrong
    // root and the limits on the page size. There 1201 lies just past the limit of 1200, and "nan"
    // needs refusing on its own, since a NaN compares false with any limit.
    const struct {
        const char* xml;
        const char* mensaje;
    } casos[] = {
        {"<report><band kind=\"data\" height=\"5\"/></report>", "línea 1: la banda necesita \"dataset\""},
        {"<report>\n<band kind=\"rara\"/></report>", "línea 2: tipo de banda desconocido"},
        {"<report><page size=\"A9\"/></report>", "tamaño de página desconocido"},
        {"<report><band kind=\"static\" height=\"x\"/></report>", "no es un número"},
        {"<report><band kind=\"static\" height=\"5\"><circle/></band></report>",
         "objeto desconocido <circle>"},
        {"<report><band kind=\"groupHeader\" dataset=\"A\" field=\"F\"/></report>",
         "no va seguida de su banda de datos"},
        {"<report><band kind=\"static\"", "línea 1"},
        {"<informe/>", "se esperaba <report>"},
        {"<report><band kind=\"static\" height=\"50\"><chart type=\"pie\" dataset=\"A\" value=\"A.V\" "
         "width=\"50\" height=\"40\"/></band></report>",
         "tipo de gráfica desconocido \"pie\""},
        {"<report><band kind=\"static\" height=\"50\"><chart dataset=\"A\" width=\"50\" "
         "height=\"40\"/></band></report>",
         "una gráfica lleva \"dataset\" y \"value\""},
        // Pages past the largest side a template may ask for, however they are written.
        {"<report><page size=\"custom\" width=\"5000\" height=\"5000\"/></report>",
         "la página mide 5000 × 5000 mm; una página puede medir hasta 1200 mm por lado"},
        {"<report><page size=\"A4\" height=\"1e300\"/></report>", "una página puede medir hasta 1200 mm"},
        {"<report><page size=\"Roll80\" width=\"1201\"/></report>", "la página mide 1201 × automático mm"},
        {"<report><page size=\"custom\" width=\"nan\" height=\"100\"/></report>",
         "el atributo \"width\" no es un número"},
    };
    for (const auto& c : casos) {
        try {
            ReportTemplate::parse(c.xml);
            // Reached when the bad template was accepted; the loop still goes on to the other
            // cases.
            ADD_FAILURE() << c.xml;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensaje))) << e.message().toStdString();
        }
    }
    // A dataset the template needs and nobody gave, and a barcode that cannot hold its data.
    EXPECT_THROW(prepareReport(ReportTemplate::parse(kVentas), ReportData()), ReportError);
    // The barcode stands on the second line of this text, and the message is expected to give that
    // line even though the fault appears while preparing and not while parsing.
    const QByteArray ean = R"(<report><band kind="static" height="20">
        <barcode x="0" y="0" width="40" height="15" type="ean13" data="12AB"/></band></report>)";
    try {
        prepareReport(ReportTemplate::parse(ean), ReportData());
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Línea 2 de la plantilla")))
            << e.message().toStdString();
    }
    // The message repeats only the beginning of a barcode's data, whatever its length.
    const QByteArray largo = R"(<report><band kind="static" height="20">
        <barcode x="0" y="0" width="40" height="15" type="ean13" data="[Largo]"/></band></report>)";
    ReportData conLargo;
    // 100,000 digits followed by a letter, which EAN-13 cannot hold. The outer QString turns the
    // concatenation into a string before it is stored as a variable.
    conLargo.setVariable(QStringLiteral("Largo"), QString(QString(100000, u'7') + u'X'));
    try {
        prepareReport(ReportTemplate::parse(largo), conLargo);
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_LT(e.message().size(), 400) << e.message().left(400).toStdString();
        // The data is quoted up to its first 60 characters and closed with an ellipsis, which
        // keeps the whole message under 400.
        EXPECT_TRUE(e.message().contains(QString(60, u'7') + QChar(0x2026)))
            << e.message().left(400).toStdString();
    }
    // A page the template allows but too long to hold as a picture (a roll with many lines) is
    // refused as one, not allocated.
    PreparedPage rollo;
    // At 150 dpi this page would be about 473 by 1,181,103 pixels, or some 2.2 GB at four bytes a
    // pixel.
    rollo.width = 80;
    rollo.height = 200000;
    EXPECT_THROW(renderPage(rollo, 150), ReportError);
    // A file that does not exist is reported with the same exception type as a faulty one, so
    // callers need a single handler.
    EXPECT_THROW(ReportTemplate::load(dir.filePath(QStringLiteral("NoExiste.xml"))), ReportError);
    // A chart names its dataset outside any data band, so its absence has to be detected
    // separately and the message has to name it.
    const QByteArray sinDatos = R"(<report><band kind="static" height="50">
        <chart x="0" y="0" width="50" height="40" dataset="Nadie" value='Nadie."V"'/></band></report>)";
    try {
        prepareReport(ReportTemplate::parse(sinDatos), ReportData());
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no se entregó el dataset \"Nadie\"")))
            << e.message().toStdString();
    }
}

// A chart draws one bar (or point) per row, sized by its value against the largest, with the
// row's label and its value mark; the band grows to hold it and the data band after it still
// prints every row.
TEST_F(Render, LasGraficasDibujanUnaBarraOPuntoPorFila) {
    // The largest value stands in the middle, so bars in row order cannot be mistaken for sorted
    // ones, and 100, 400 and 200 give the plain ratios 1, 4 and 2.
    Dataset familias({QStringLiteral("Nombre"), QStringLiteral("Total")});
    familias.addRow({QStringLiteral("Abarrotes"), 100.0});
    familias.addRow({QStringLiteral("Bebidas"), 400.0});
    familias.addRow({QStringLiteral("Limpieza"), 200.0});
    ReportData data;
    data.setDataset(QStringLiteral("Familias"), familias);
    // The same colour as fill="#9bc61a" in the template. The items drawn for the values are
    // recognised by it, apart from the chart's other frames and lines.
    const QColor color(0x9b, 0xc6, 0x1a);
    const struct {
        const char* tipo;
        bool horizontal;
        int segmentos; // lines joining the points
    } casos[] = {{"bar", false, 0}, {"hbar", true, 0}, {"line", false, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QByteArray xml = QStringLiteral(R"(<report><page size="A4" margin="10"/>
          <band kind="static" height="10">
            <chart x="0" y="2" width="150" height="80" type="%1" dataset="Familias"
                   label='[Familias."Nombre"]' value='Familias."Total"' format="money"
                   title="Ventas por Familia" fill="#9bc61a"/>
          </band>
          <band kind="data" dataset="Familias" height="6">
            <text x="0" y="0" width="60" height="6">[Familias."Nombre"]</text>
          </band></report>)")
                                   .arg(QString::fromLatin1(c.tipo))
                                   .toUtf8();
        const PreparedReport r = prepareReport(ReportTemplate::parse(xml), data);
        ASSERT_EQ(r.pageCount(), 1);
        std::vector<QRectF> barras;
        int segmentos = 0;
        // Bars and the markers of a line chart are both filled frames, so one list serves the
        // three types. Lines in the chart's colour are the segments, and three points need two of
        // them.
        for (const PageItem& it : r.pages[0].items) {
            if (it.kind == PageItem::Kind::Frame && it.fill == color)
                barras.push_back(it.rect);
            if (it.kind == PageItem::Kind::Line && it.color == color)
                ++segmentos;
        }
        // The checks below index the three rectangles, so the count must be right before going on.
        ASSERT_EQ(barras.size(), 3u);
        EXPECT_EQ(segmentos, c.segmentos);
        const QStringList textos = r.texts();
        for (const char* t :
             {"Ventas por Familia", "Abarrotes", "Bebidas", "Limpieza", "$100.00", "$400.00", "$200.00"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t)))
                << t << ": " << textos.join(u'|').toStdString();
        // The data band starts below the chart: the band grew to the chart's bottom.
        double ultima = 0;
        // Abarrotes appears twice, as a label in the chart and as the first row of the data band.
        // The row lies lower, so the greatest top is the one wanted.
        for (const PageItem& it : r.pages[0].items)
            if (it.kind == PageItem::Kind::Text && it.text == QLatin1String("Abarrotes"))
                ultima = std::max(ultima, it.rect.top());
        // The page margin of 10 plus the chart's offset of 2 and height of 80 puts the first row
        // at 92 mm, although the band declares a height of only 10.
        EXPECT_NEAR(ultima, 10 + 2 + 80, 1e-6);
        if (c.horizontal) {
            // Bars from one baseline, longest for the largest value, one row below the other.
            EXPECT_NEAR(barras[0].left(), barras[1].left(), 1e-6);
            // 400 against 100 gives four times the width, and 200 twice, so the bars are measured
            // from zero and not from the smallest value.
            EXPECT_NEAR(barras[1].width(), barras[0].width() * 4, 1e-6);
            EXPECT_NEAR(barras[2].width(), barras[0].width() * 2, 1e-6);
            EXPECT_LT(barras[0].top(), barras[1].top());
        } else if (c.segmentos == 0) {
            // Upright bars share their lower edge, and the same ratios of 4 and 2 now hold for the
            // heights, with the rows running from left to right.
            EXPECT_NEAR(barras[0].bottom(), barras[1].bottom(), 1e-6);
            EXPECT_NEAR(barras[1].height(), barras[0].height() * 4, 1e-6);
            EXPECT_NEAR(barras[2].height(), barras[0].height() * 2, 1e-6);
            EXPECT_LT(barras[0].left(), barras[1].left());
        } else {
            // Point markers: the highest value stands highest.
            EXPECT_LT(barras[1].center().y(), barras[2].center().y());
            EXPECT_LT(barras[2].center().y(), barras[0].center().y());
        }
    }
}

} // namespace
