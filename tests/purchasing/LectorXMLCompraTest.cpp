/*
 * Checks how a supplier's electronic invoice (CFDI) becomes purchase lines, one layer at a time.
 * The first tests give text and bytes to LimpiarTextoXML and LeerConceptosXML, which returns all
 * the concepts of a file or none. ImportaXML passes a parsed invoice to AgregarConceptosXML and
 * looks at the lines and totals of a capture without a window; CargarXML goes from a file through
 * the import dialog to the purchase window. In both fixtures 7501 is the barcode of product 1 and
 * the supplier code of product 2, so the kind of key chosen decides which product is found.
 */
#include "ComprasPrueba.h"
#include "VentanasCompras.h"

#include "purchasing/FrmCargarXMLCompras.h"
#include "purchasing/FrmCompras.h"
#include "purchasing/LectorXMLCompra.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace platform::db;

namespace {

// Four concepts, PROV-1 among them twice, and a line feed reference in a description that the
// cleaning turns into a blank. With the products that CargarXML stores, supplier codes match three
// of them and barcodes one, because SIN-CODIGO belongs to an inactive product.
const char* kCfdi40 = R"(<?xml version="1.0" encoding="UTF-8"?>
<cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" Version="4.0" Folio="77">
  <cfdi:Emisor Rfc="AAA010101AAA" Nombre="Proveedor"/>
  <cfdi:Conceptos>
    <cfdi:Concepto NoIdentificacion="PROV-1" Cantidad="3.000000" ValorUnitario="10.500000" Descripcion="Uno&#xA;dos"/>
    <cfdi:Concepto NoIdentificacion="SIN-CODIGO" Cantidad="1" ValorUnitario="5"/>
    <cfdi:Concepto NoIdentificacion="7501" Cantidad="2" ValorUnitario="8.25"/>
    <cfdi:Concepto NoIdentificacion="PROV-1" Cantidad="1" ValorUnitario="10.5"/>
  </cfdi:Conceptos>
</cfdi:Comprobante>
)";

// A single concept, in the same namespace as the 3.2 invoice further down. One test replaces the
// text of its Cantidad attribute in a copy, so that attribute has to stay as written.
const char* kCfdi33 = R"(<?xml version="1.0" encoding="UTF-8"?>
<cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/3" Version="3.3">
  <cfdi:Conceptos>
    <cfdi:Concepto NoIdentificacion="PROV-1" Cantidad="4" ValorUnitario="9"/>
  </cfdi:Conceptos>
</cfdi:Comprobante>
)";

TEST(LectorXMLCompra, CleaningKeepsWhatTheParserAccepts) {
    struct Caso {
        QString entrada, salida;
    };
    // The cases fix the order of the steps: byte order marks go first, then line feed references
    // become blanks, then runs of blanks shrink to one, and control characters go last. That is
    // why blank, U+0001, blank ends as two blanks, while blank, U+FEFF, blank ends as one. Where
    // U+FEFF sits inside a reference, removing it completes the reference, so three references and
    // a blank become four blanks and then one.
    const Caso casos[] = {
        {QString(QChar(0xFEFF)) + QStringLiteral("<a/>"), QStringLiteral("<a/>")},
        {QStringLiteral("x=\"uno&#xA;dos&#x0A;tres&#10;cuatro\""),
         QStringLiteral("x=\"uno dos tres cuatro\"")},
        {QStringLiteral("a    b  c"), QStringLiteral("a b c")},
        {QStringLiteral("a&#xA; b"), QStringLiteral("a b")},
        {QString::fromUtf8("v\x0Bt\x01\x1F"
                           "x"),
         QStringLiteral("vtx")},
        {QStringLiteral("tab\there\r\nline"), QStringLiteral("tab\there\r\nline")},
        // Each step as if it ran over the whole text in turn.
        {QStringLiteral("a \u0001 b"), QStringLiteral("a  b")},
        {QStringLiteral(" \uFEFF x"), QStringLiteral(" x")},
        {QStringLiteral("&#x\uFEFFA;&#x0A;&#10; &amp;#10;"), QStringLiteral(" &amp;#10;")},
        {QStringLiteral("&#xa;&#XA;&#10"), QStringLiteral("&#xa;&#XA;&#10")},
    };
    // Only the exact spellings are replaced: a lower-case a, a capital X or a missing semicolon
    // leaves the reference alone. Tab, carriage return and line feed stay, as XML 1.0 allows them
    // while it bars the other control characters below the blank.
    for (const Caso& k : casos)
        EXPECT_EQ(LimpiarTextoXML(k.entrada), k.salida) << k.entrada.toStdString();
}

TEST(LectorXMLCompra, ReadsTheConceptsOfBothVersions) {
    // The bytes start with a UTF-8 byte order mark, which must not keep the declaration after it
    // from being read.
    const TLecturaXML a = LeerConceptosXML(QByteArray("\xEF\xBB\xBF") + kCfdi40);
    ASSERT_TRUE(a) << a.Error.toStdString();
    ASSERT_EQ(a.Conceptos.size(), 4);
    EXPECT_EQ(a.Conceptos.at(0).NoIdentificacion, QStringLiteral("PROV-1"));
    EXPECT_EQ(a.Conceptos.at(0).Cantidad, QStringLiteral("3.000000"));
    EXPECT_EQ(a.Conceptos.at(0).ValorUnitario, QStringLiteral("10.500000"));
    EXPECT_EQ(a.Conceptos.at(2).NoIdentificacion, QStringLiteral("7501"));

    const TLecturaXML b = LeerConceptosXML(kCfdi33);
    ASSERT_TRUE(b) << b.Error.toStdString();
    ASSERT_EQ(b.Conceptos.size(), 1);
    EXPECT_EQ(b.Conceptos.at(0).Cantidad, QStringLiteral("4"));

    // Another document is told for what it is.
    const TLecturaXML c =
        LeerConceptosXML("<Factura><Conceptos><Concepto Cantidad=\"1\"/></Conceptos></Factura>");
    // A Concepto inside is not enough: the root element decides, and nothing of the file is
    // returned.
    EXPECT_FALSE(c);
    EXPECT_TRUE(c.Error.startsWith(QStringLiteral("El archivo no es un CFDI"))) << c.Error.toStdString();
    EXPECT_TRUE(c.Conceptos.isEmpty());
}

TEST(LectorXMLCompra, ReadsVersion32InLowerCase) {
    // Version 3.2 starts its attribute names with a small letter and gives the type as a word,
    // ingreso instead of I; both spellings have to end up in the same fields. The second concept
    // has no key and is still read, since a missing key is no reason for refusal.
    const TLecturaXML r = LeerConceptosXML(R"(<?xml version="1.0" encoding="UTF-8"?>
<cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/3" version="3.2" tipoDeComprobante="ingreso">
  <cfdi:Conceptos>
    <cfdi:Concepto noIdentificacion="PROV-1" cantidad="3" unidad="PZA" valorUnitario="10.50" importe="31.50"/>
    <cfdi:Concepto cantidad="1" valorUnitario="5" descripcion="Sin clave"/>
  </cfdi:Conceptos>
</cfdi:Comprobante>
)");
    ASSERT_TRUE(r) << r.Error.toStdString();
    ASSERT_EQ(r.Conceptos.size(), 2);
    EXPECT_EQ(r.Conceptos.at(0).NoIdentificacion, QStringLiteral("PROV-1"));
    EXPECT_EQ(r.Conceptos.at(0).Cantidad, QStringLiteral("3"));
    EXPECT_EQ(r.Conceptos.at(0).ValorUnitario, QStringLiteral("10.50"));
    EXPECT_EQ(r.Conceptos.at(1).ValorUnitario, QStringLiteral("5"));
}

TEST(LectorXMLCompra, RefusesWhatIsNotAPurchaseSayingWhy) {
    const QByteArray concepto =
        R"(<cfdi:Concepto NoIdentificacion="PROV-1" Cantidad="1" ValorUnitario="5"/>)";
    // The valid concept comes first, so the one under test is number 2 in the messages, and the
    // empty result shows that a bad concept takes the good one down with it. raiz is the inside of
    // the start tag; it must name cfdi:Comprobante, because the closing tag is fixed.
    auto cfdi = [&](const QByteArray& raiz, const QByteArray& conceptos) -> QByteArray {
        return "<?xml version=\"1.0\"?>\n<" + raiz + "><cfdi:Conceptos>" + concepto + conceptos +
               "</cfdi:Conceptos></cfdi:Comprobante>";
    };
    const QByteArray v40 =
        R"(cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" Version="4.0" TipoDeComprobante="I")";
    auto segundo = [&](const QByteArray& atributos) -> QByteArray {
        return cfdi(v40, "<cfdi:Concepto NoIdentificacion=\"PROV-2\" " + atributos + "/>");
    };
    // Each file has one thing wrong, so its message shows which check speaks. Notation is judged
    // before size: 1E12 is refused as not decimal, while the same number written out is refused as
    // above 1,000,000. A blank attribute counts as missing, 4.9e-324 is refused for its notation
    // instead of passing as zero, and without a key the message leaves out the parentheses.
    const struct {
        const char* nombre;
        QByteArray archivo;
        QString mensaje;
    } casos[] = {
        {"recibo de pagos",
         cfdi(
             R"(cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" Version="4.0" TipoDeComprobante="P")",
             {}),
         QStringLiteral(
             "El comprobante es de tipo P (pago, un recibo de pagos), no una factura de ingreso; solo se "
             "importan facturas de compra. No se importó el archivo, gracias.")},
        {"nota de crédito 3.2",
         cfdi(
             R"(cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/3" version="3.2" tipoDeComprobante="egreso")",
             {}),
         QStringLiteral(
             "El comprobante es de tipo egreso, no una factura de ingreso; solo se importan facturas de "
             "compra. No se importó el archivo, gracias.")},
        {"otro espacio de nombres",
         cfdi(R"(cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/2" version="2.2")", {}),
         QStringLiteral("El archivo no es un CFDI: su elemento principal es \"Comprobante\" en el espacio de "
                        "nombres \"http://www.sat.gob.mx/cfd/2\", y una factura es un cfdi:Comprobante de "
                        "http://www.sat.gob.mx/cfd/4 o http://www.sat.gob.mx/cfd/3.")},
        {"cantidad negativa", segundo(R"(Cantidad="-3" ValorUnitario="5")"),
         QStringLiteral(
             "El concepto 2 (PROV-2) tiene una cantidad negativa: -3. No se importó el archivo, gracias.")},
        {"sin valor unitario", segundo(R"(Cantidad="3")"),
         QStringLiteral(
             "El concepto 2 (PROV-2) no tiene valor unitario. No se importó el archivo, gracias.")},
        {"valor unitario en blanco", segundo(R"(Cantidad="3" ValorUnitario=" ")"),
         QStringLiteral(
             "El concepto 2 (PROV-2) no tiene valor unitario. No se importó el archivo, gracias.")},
        {"valor unitario negativo", segundo(R"(Cantidad="3" ValorUnitario="-0.01")"),
         QStringLiteral(
             "El concepto 2 (PROV-2) tiene un valor unitario negativo: -0.01. No se importó el archivo, "
             "gracias.")},
        {"un billón de unidades", segundo(R"(Cantidad="1000000000000" ValorUnitario="1")"),
         QStringLiteral(
             "El concepto 2 (PROV-2) tiene una cantidad de 1000000000000, y la mayor que se toma es "
             "1,000,000. No se importó el archivo, gracias.")},
        {"cantidad con exponente", segundo(R"(Cantidad="1E12" ValorUnitario="1")"),
         QStringLiteral("El concepto 2 (PROV-2) tiene una cantidad de 1E12, que no es un número decimal. "
                        "No se importó el archivo, gracias.")},
        {"cantidad diminuta", segundo(R"(Cantidad="4.9e-324" ValorUnitario="1")"),
         QStringLiteral("El concepto 2 (PROV-2) tiene una cantidad de 4.9e-324, que no es un número "
                        "decimal. No se importó el archivo, gracias.")},
        {"valor unitario con exponente", segundo(R"(Cantidad="1" ValorUnitario="1e3")"),
         QStringLiteral("El concepto 2 (PROV-2) tiene un valor unitario de 1e3, que no es un número "
                        "decimal. No se importó el archivo, gracias.")},
        {"valor unitario hexadecimal", segundo(R"(Cantidad="1" ValorUnitario="0x10")"),
         QStringLiteral("El concepto 2 (PROV-2) tiene un valor unitario de 0x10, que no es un número "
                        "decimal. No se importó el archivo, gracias.")},
        {"valor unitario diminuto", segundo(R"(Cantidad="1" ValorUnitario="4.9e-324")"),
         QStringLiteral("El concepto 2 (PROV-2) tiene un valor unitario de 4.9e-324, que no es un número "
                        "decimal. No se importó el archivo, gracias.")},
        {"valor unitario NaN", segundo(R"(Cantidad="1" ValorUnitario="NaN")"),
         QStringLiteral("El concepto 2 (PROV-2) tiene un valor unitario de NaN, que no es un número "
                        "decimal. No se importó el archivo, gracias.")},
        {"valor unitario enorme", segundo(R"(Cantidad="1" ValorUnitario="1000000000.01")"),
         QStringLiteral(
             "El concepto 2 (PROV-2) tiene un valor unitario de 1000000000.01, y el mayor que se toma es "
             "1,000,000,000. No se importó el archivo, gracias.")},
        {"sin clave", cfdi(v40, R"(<cfdi:Concepto Cantidad="-1" ValorUnitario="1"/>)"),
         QStringLiteral("El concepto 2 tiene una cantidad negativa: -1. No se importó el archivo, gracias.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TLecturaXML r = LeerConceptosXML(c.archivo);
        EXPECT_FALSE(r);
        // A refusal must not look like a cancellation: the dialog tells the reason for the first
        // and passes over the second in silence.
        EXPECT_FALSE(r.Cancelada);
        EXPECT_EQ(r.Error, c.mensaje);
        EXPECT_TRUE(r.Conceptos.isEmpty());
    }
    // The bounds themselves and a zero are taken; a zero is told by the capture, as a typed one is.
    const TLecturaXML r = LeerConceptosXML(segundo(R"(Cantidad="1000000" ValorUnitario="1000000000")"));
    // Both limits are inclusive: 1,000,000 units at 1,000,000,000 pass, while the 1000000000.01
    // above does not.
    EXPECT_TRUE(r) << r.Error.toStdString();
    EXPECT_TRUE(LeerConceptosXML(segundo(R"(Cantidad="0" ValorUnitario="0")")));
}

TEST(LectorXMLCompra, ReportsFromTheStartAndStopsWhenAsked) {
    // The file has to be large enough to be reported on many times. Each concept is roughly 130
    // bytes, so 3 MB hold well over the 10,000 concepts checked below, and the run of blanks in
    // every description gives the cleaning something to shrink.
    QByteArray grande =
        "<?xml version=\"1.0\"?>\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
        "Version=\"4.0\" TipoDeComprobante=\"I\"><cfdi:Conceptos>";
    while (grande.size() < 3 * 1024 * 1024)
        grande += "<cfdi:Concepto NoIdentificacion=\"PROV-1\" Cantidad=\"1\" ValorUnitario=\"2\" "
                  "Descripcion=\"uno                                dos\"/>\n";
    grande += "</cfdi:Conceptos></cfdi:Comprobante>";
    QList<std::pair<qint64, qint64>> avisos;
    const TLecturaXML todo = LeerConceptosXML(grande, [&](qint64 hechos, qint64 total) {
        avisos.append({hechos, total});
        return true;
    });
    ASSERT_TRUE(todo) << todo.Error.toStdString();
    EXPECT_GT(todo.Conceptos.size(), 10000);
    ASSERT_GT(avisos.size(), 3);
    EXPECT_EQ(avisos.first().first, grande.size()); // the contents in hand: the first step is done
    // Reports never go back and the last one reaches the total, so a progress bar fed with them
    // ends full.
    EXPECT_EQ(avisos.last().first, avisos.last().second);
    for (qsizetype i = 1; i < avisos.size(); ++i)
        EXPECT_LE(avisos.at(i - 1).first, avisos.at(i).first);

    // Stopped at once, while cleaning and while parsing (sixths of the way): nothing is read.
    for (int sextos : {2, 3, 5}) {
        SCOPED_TRACE(sextos);
        int llamadas = 0;
        const TLecturaXML r = LeerConceptosXML(grande, [&](qint64 hechos, qint64 total) {
            ++llamadas;
            // True while less than sextos sixths are done: 2 stops from one third on, 3 from half
            // way on, 5 from five sixths on. Multiplying both sides keeps the comparison in whole
            // numbers, with no fraction cut off.
            return hechos * 6 < sextos * total;
        });
        EXPECT_TRUE(r.Cancelada);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.Conceptos.isEmpty());
        // Fewer calls than in the full reading show that the work really ended early, not just
        // that its result was thrown away.
        EXPECT_LT(llamadas, avisos.size());
    }
}

TEST(LectorXMLCompra, RefusesMalformedFilesAndEntities) {
    QTemporaryDir dir;
    const QString secreto = dir.filePath(QStringLiteral("secreto.txt"));
    // The file really exists and is closed before the reading, so its text is on disk. If the
    // external entity were resolved, SECRETO could reach the message; with a missing file the
    // check for it would prove nothing.
    QFile s(secreto);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("SECRETO");
    s.close();
    const QByteArray externa =
        QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE cfdi:Comprobante [<!ENTITY x SYSTEM \"file://") +
        secreto.toUtf8() +
        "\">]>\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"><cfdi:Conceptos>"
        "<cfdi:Concepto NoIdentificacion=\"&x;\" Cantidad=\"1\" ValorUnitario=\"1\"/></cfdi:Conceptos>"
        "</cfdi:Comprobante>";
    // The nested entities would expand to only 10 x 10 = 100 letters, so the refusal does not
    // depend on a huge result. The message expected is the one for malformed files, not the one
    // for a root element that is no CFDI.
    const QByteArray risa = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                            "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>";
    const QString prefijo =
        QStringLiteral("El archivo no está correcto o contiene caracteres inválidos. Detalle: ");
    for (const QByteArray& archivo :
         {QByteArray("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\"><cfdi:Conceptos>"),
          QByteArray("no es xml"), externa, risa}) {
        SCOPED_TRACE(archivo.left(60).toStdString());
        const TLecturaXML r = LeerConceptosXML(archivo);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.Error.startsWith(prefijo)) << r.Error.toStdString();
        EXPECT_GT(r.Error.size(), prefijo.size());
        EXPECT_FALSE(r.Error.contains(QStringLiteral("SECRETO")));
        EXPECT_TRUE(r.Conceptos.isEmpty());
    }
}

// A supplier's invoice added to a capture without a window.
class ImportaXML : public prueba::ComprasPrueba {
protected:
    void SetUp() override {
        ComprasPrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Product 1 comes by boxes of 12, yet an invoice counts units.
        producto(1, {{QStringLiteral("CodigoProveedor"), QStringLiteral("PROV-1")},
                     {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")},
                     {QStringLiteral("UnidadesPaquete"), 12}});
        // Grabable is false, so the tax expected in the tests comes from the lines of product 1
        // alone.
        producto(2, {{QStringLiteral("CodigoProveedor"), QStringLiteral("7501")},
                     {QStringLiteral("Grabable"), false}});
        producto(3, {{QStringLiteral("CodigoProveedor"), QStringLiteral("SIN-CODIGO")},
                     {QStringLiteral("Inactivo"), true}});
        producto(4, {{QStringLiteral("CodigoProveedor"), QStringLiteral("KIT")},
                     {QStringLiteral("TipoProducto"), 3}});
        int id = 1;
        // The composite, product 4, is made of two units of product 1 and one of product 2.
        for (const auto& [componente, cantidad] : {std::pair{1, 2.0}, {2, 1.0}})
            insertar(QStringLiteral("Tbl_App_Componentes"), {{QStringLiteral("Id"), id++},
                                                             {QStringLiteral("Producto"), 4},
                                                             {QStringLiteral("Componente"), componente},
                                                             {QStringLiteral("Cantidad"), cantidad},
                                                             {QStringLiteral("Sincronizado"), false}});
        compra_.IVAConf = 16;
    }
    // Writes each concept that was not added as its key, with a suffix when the reason was the
    // quantity or an error. A bare key stands for the remaining case, such as a product not found.
    static QStringList noAgregados(const TImportacionXML& r) {
        QStringList l;
        for (const TConceptoNoAgregado& n : r.NoAgregados)
            l << n.Concepto.NoIdentificacion +
                     (n.Motivo == TMotivoConcepto::Cantidad ? QStringLiteral(":cantidad")
                      : n.Motivo == TMotivoConcepto::Error  ? QStringLiteral(":error")
                                                            : QString());
        return l;
    }

    TCompra compra_;
    // The second PROV-1 has quantity 0, the kit carries a price that its components do not add up
    // to, and the key 2 finds a product only as an internal code.
    const TLecturaXML factura_ = LeerConceptosXML(R"(<?xml version="1.0" encoding="UTF-8"?>
<cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" Version="4.0">
  <cfdi:Conceptos>
    <cfdi:Concepto NoIdentificacion="PROV-1" Cantidad="3.000000" ValorUnitario="10.500000"/>
    <cfdi:Concepto NoIdentificacion="SIN-CODIGO" Cantidad="1" ValorUnitario="5"/>
    <cfdi:Concepto NoIdentificacion="7501" Cantidad="2" ValorUnitario="8.25"/>
    <cfdi:Concepto NoIdentificacion="PROV-1" Cantidad="0" ValorUnitario="10.5"/>
    <cfdi:Concepto NoIdentificacion="KIT" Cantidad="1" ValorUnitario="99"/>
    <cfdi:Concepto NoIdentificacion="2" Cantidad="1.5" ValorUnitario="0"/>
  </cfdi:Conceptos>
</cfdi:Comprobante>
)");
};

TEST_P(ImportaXML, ConceptsBecomeUnitLinesWithTheirTotals) {
    ASSERT_TRUE(factura_) << factura_.Error.toStdString();
    // For supplier codes the taxed lines are 31.5 + 20 = 51.5, and 16 % of that is 8.24; product 2
    // adds 16.5 + 10 to the total only. The kit's own price of 99 is not used. PROV-1 with
    // quantity 0 is rejected for its quantity where the key finds the product, but as not found
    // under the other keys, so the key is looked up first.
    const struct {
        TCodigoXML como;
        // Counts concepts, not lines: the kit counts once though it leaves two lines.
        int agregados;
        QStringList lineas, noAgregados;
        double total, iva;
    } casos[] = {
        // A composite is one concept and becomes its components, newest first, at their costs.
        {TCodigoXML::Proveedor,
         3,
         {QStringLiteral("1 x3 @10.5 = 31.5"), QStringLiteral("2 x2 @8.25 = 16.5"),
          QStringLiteral("2 x1 @10 = 10"), QStringLiteral("1 x2 @10 = 20")},
         {QStringLiteral("SIN-CODIGO"), QStringLiteral("PROV-1:cantidad"), QStringLiteral("2")},
         78,
         8.24},
        // Barcodes match barcodes only: 7501 is product 1 here.
        {TCodigoXML::Barras,
         1,
         {QStringLiteral("1 x2 @8.25 = 16.5")},
         {QStringLiteral("PROV-1"), QStringLiteral("SIN-CODIGO"), QStringLiteral("PROV-1"),
          QStringLiteral("KIT"), QStringLiteral("2")},
         16.5,
         2.64},
        // A concept at no cost is taken at 0.
        {TCodigoXML::Interno,
         1,
         {QStringLiteral("2 x1.5 @0 = 0")},
         {QStringLiteral("PROV-1"), QStringLiteral("SIN-CODIGO"), QStringLiteral("7501"),
          QStringLiteral("PROV-1"), QStringLiteral("KIT")},
         0,
         0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.como));
        // The cases share one purchase object, so it is emptied first and the totals start again
        // from 0.
        compra_.Vaciar();
        TCapturaCompra captura(*ctx, compra_);
        const TImportacionXML r = AgregarConceptosXML(captura, factura_, caso.como);
        EXPECT_EQ(r.Agregados, caso.agregados);
        EXPECT_EQ(prueba::lineasCompra(compra_), caso.lineas);
        EXPECT_EQ(noAgregados(r), caso.noAgregados);
        EXPECT_NEAR(compra_.Total, caso.total, 1e-9);
        EXPECT_NEAR(compra_.Iva, caso.iva, 1e-9);
        EXPECT_NEAR(compra_.TotalFactura(), caso.total + caso.iva, 1e-9);
    }
}

TEST_P(ImportaXML, StopsWhenAskedAndLeavesTheRestAlone) {
    TCapturaCompra captura(*ctx, compra_);
    QList<int> preguntas;
    // The question comes before each concept with the number already handled, added or not. At 2
    // the answer is no, so PROV-1 has been added, SIN-CODIGO rejected and 7501 never tried.
    const TImportacionXML r = AgregarConceptosXML(captura, factura_, TCodigoXML::Proveedor, [&](int hechos) {
        preguntas << hechos;
        return hechos < 2;
    });
    EXPECT_EQ(preguntas, (QList<int>{0, 1, 2}));
    EXPECT_EQ(r.Agregados, 1);
    EXPECT_EQ(noAgregados(r), QStringList{QStringLiteral("SIN-CODIGO")});
    EXPECT_EQ(prueba::lineasCompra(compra_), QStringList{QStringLiteral("1 x3 @10.5 = 31.5")});
    // The single line of 31.5 plus its 16 % tax of 5.04.
    EXPECT_NEAR(compra_.TotalFactura(), 36.54, 1e-9);

    // A refused file adds nothing.
    EXPECT_EQ(
        AgregarConceptosXML(captura, LeerConceptosXML("<cfdi:Comprobante"), TCodigoXML::Proveedor).Agregados,
        0);
    // The line from the stopped import stays: neither stopping nor a refused file takes back what
    // was added.
    EXPECT_EQ(compra_.Lineas.size(), 1u);
}

QUVO_MOTORES(ImportaXML);

// The purchase window fed from a supplier's invoice.
class CargarXML : public prueba::VentanasCompras {
protected:
    void SetUp() override {
        VentanasCompras::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        p->ConfIVA = 16;
        proveedor(1, QStringLiteral("Abarrotes D'Leon"), 30);
        // Product 1 comes by boxes of 12: a lookup leaves "Paquetes" chosen.
        prueba::insertarProducto(p->cnn, 1,
                                 {{QStringLiteral("CodigoProveedor"), QStringLiteral("PROV-1")},
                                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")},
                                  {QStringLiteral("UnidadesPaquete"), 12}});
        prueba::insertarProducto(p->cnn, 2, {{QStringLiteral("CodigoProveedor"), QStringLiteral("7501")}});
        prueba::insertarProducto(p->cnn, 3,
                                 {{QStringLiteral("CodigoProveedor"), QStringLiteral("SIN-CODIGO")},
                                  {QStringLiteral("Inactivo"), true}});
    }
    // Each call gets a new name, f1.xml, f2.xml and so on, and the file is closed on return, so
    // the text is on disk when the dialog opens it. The open is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString archivo(const QByteArray& texto) {
        const QString ruta = dir_.filePath(QStringLiteral("f%1.xml").arg(++n_));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return ruta;
    }
    QTemporaryDir dir_;
    int n_ = 0;
};

TEST_P(CargarXML, ConceptsBecomeLinesInUnitsByTheChosenKey) {
    ejecutar("AcCompras");
    TFrmCompras* v = FrmCompras;
    ASSERT_NE(v, nullptr);
    // A typed lookup leaves Paquetes chosen, with 12 units a package. The import has to ignore
    // that: the 3 of the invoice must give 3 units, not 36.
    teclear(v->Edit3, QStringLiteral("1"));
    tecla(v->Edit3, Qt::Key_Return);
    ASSERT_TRUE(v->RbPaquetes->isChecked());

    TFrmCargarXMLCompras x(*p);
    x.Padre = v;
    // Supplier codes: PROV-1 twice; 7501 is product 2's supplier code; the inactive product is skipped.
    EXPECT_EQ(x.Importar(archivo(kCfdi40)), 3);
    ASSERT_EQ(v->Compra.Lineas.size(), 3u);
    EXPECT_EQ(v->Compra.Lineas.at(0).Codigo, 1);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas.at(0).Cantidad, 3);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas.at(0).CostoFactura, 10.5);
    EXPECT_EQ(v->Compra.Lineas.at(1).Codigo, 2);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas.at(1).CostoFactura, 8.25);
    EXPECT_EQ(v->Compra.Lineas.at(2).Codigo, 1);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas.at(2).Cantidad, 1);

    // Barcodes match barcodes only: 7501 is now product 1.
    x.RBCodBarras->setChecked(true);
    EXPECT_EQ(x.Importar(archivo(kCfdi40)), 1);
    // Imports add to what is there: three lines from before and the one found now make four.
    ASSERT_EQ(v->Compra.Lineas.size(), 4u);
    EXPECT_EQ(v->Compra.Lineas.at(3).Codigo, 1);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas.at(3).Cantidad, 2);

    // Internal codes: none of these is a whole number of an active product.
    x.RBCodInterno->setChecked(true);
    EXPECT_EQ(x.Importar(archivo(kCfdi33)), 0);

    // A refused file adds nothing and says why.
    x.RBCodProveedor->setChecked(true);
    EXPECT_FALSE(x.Importar(archivo("<cfdi:Comprobante")));
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("El archivo no está correcto")));
    EXPECT_EQ(v->Compra.Lineas.size(), 4u);
    EXPECT_EQ(x.Importar(archivo(kCfdi33)), 1);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas.at(4).Cantidad, 4);

    // A concept without a quantity is told as a typed line is, and the entry is left clear.
    teclear(v->Edit3, QStringLiteral("1"));
    tecla(v->Edit3, Qt::Key_Return);
    EXPECT_EQ(x.Importar(archivo(QByteArray(kCfdi33).replace("Cantidad=\"4\"", "Cantidad=\"0\""))), 0);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad debe de ser diferente a cero, gracias."));
    EXPECT_EQ(v->Compra.Lineas.size(), 5u);
    EXPECT_TRUE(v->Edit3->text().isEmpty());
    EXPECT_TRUE(v->Label8->text().isEmpty());
    EXPECT_EQ(v->Label14->text(), TextoMonedaCompra(v->Compra.TotalFactura(), 2));
}

TEST_P(CargarXML, ALargeFileIsRefusedAReadingCancelledAndAReceiptTold) {
    ejecutar("AcCompras");
    TFrmCompras* v = FrmCompras;
    ASSERT_NE(v, nullptr);
    TFrmCargarXMLCompras x(*p);
    x.Padre = v;

    // Beyond the limit it is refused before it is read.
    const QString enorme = dir_.filePath(QStringLiteral("enorme.xml"));
    QFile f(enorme);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the limit is enough. resize sets the length without writing contents, and the
    // extra byte disappears in the message, where the size is rounded to 50.0 MB.
    ASSERT_TRUE(f.resize(kTamanoMaximoXML + 1));
    f.close();
    EXPECT_FALSE(x.Importar(enorme));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El archivo pesa 50.0 MB y el mayor que se lee es de 50 MB; "
                             "una factura no es tan grande. No se importó el archivo, "
                             "gracias."));
    // isHidden is asked instead of isVisible because the test never shows the dialog itself, and a
    // child of an unshown window is not visible in either case.
    EXPECT_TRUE(x.PB->isHidden());

    // "Cancelar" is at hand as soon as the reading starts; a cancelled reading adds and tells nothing.
    bool aLaMano = false;
    // Fires when Importar lets events through during the reading. If it let none through, the
    // click would come too late and aLaMano would still be false when it is checked.
    QTimer::singleShot(0, &x, [&] {
        aLaMano = !x.PB->isHidden() && !x.BtnCancelar->isHidden();
        x.BtnCancelar->click();
    });
    const qsizetype mensajes = dialogos.shown.size();
    EXPECT_FALSE(x.Importar(archivo(kCfdi40)));
    EXPECT_TRUE(aLaMano);
    EXPECT_EQ(dialogos.shown.size(), mensajes);
    EXPECT_TRUE(v->Compra.Lineas.empty());
    EXPECT_TRUE(x.PB->isHidden());
    EXPECT_TRUE(x.BtnCancelar->isHidden());
    // The same contents import normally afterwards, so a cancellation does not carry over to the
    // next file.
    EXPECT_EQ(x.Importar(archivo(kCfdi40)), 3);

    // A payment receipt is no purchase.
    EXPECT_FALSE(x.Importar(
        archivo(QByteArray(kCfdi40).replace("Version=\"4.0\"", "Version=\"4.0\" TipoDeComprobante=\"P\""))));
    // The replacement touches just the root element, as the XML declaration spells version in
    // lower case. The three lines counted next are those of the import before it.
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("El comprobante es de tipo P")));
    EXPECT_EQ(v->Compra.Lineas.size(), 3u);
}

// A TEST_P suite runs nothing until it is instantiated, so each of these fixtures needs its own
// line.
QUVO_MOTORES(CargarXML);

} // namespace
