/*
 * Checks that report templates survive being written as XML and read again, both through toXml and
 * parse and through a save from the designer form. The larger tests walk the factory folder, make
 * up data for a template from the names its own expressions use, and look at the pages prepared
 * from it: their texts, places and pixels. Two small tests use inline templates to pin down
 * details of the reader and the writer. Preparation gets one fixed date and time, so two runs
 * cannot differ by the clock. A ReportError raised while preparing is recorded as a failure and
 * the loop goes on to the next template.
 */
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateDesigner.h"
#include "shell/Contexto.h"
#include "shell/FrmDisenador.h"
#include "support/RutaDeCompilacion.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Uses EXPECT throughout, so one run reports all the differing fields, with donde naming the
// template, band and object. The fields grouped in a std::tie fail together as one mismatch of the
// whole tuple. A field added to ReportObject goes unnoticed until it is added here too.
void mismoObjeto(const ReportObject& a, const ReportObject& b, const QString& donde) {
    const std::string d = donde.toStdString();
    EXPECT_EQ(a.kind, b.kind) << d;
    EXPECT_EQ(a.rect, b.rect) << d;
    EXPECT_EQ(a.content, b.content) << d;
    EXPECT_EQ(a.file, b.file) << d;
    EXPECT_EQ(a.field, b.field) << d;
    EXPECT_EQ(a.fontFamily, b.fontFamily) << d;
    EXPECT_EQ(a.fontSize, b.fontSize) << d;
    EXPECT_EQ(std::tie(a.bold, a.italic, a.underline, a.hAlign, a.vAlign, a.wrap, a.grow, a.border),
              std::tie(b.bold, b.italic, b.underline, b.hAlign, b.vAlign, b.wrap, b.grow, b.border))
        << d;
    EXPECT_EQ(a.borderSides, b.borderSides) << d;
    EXPECT_EQ(a.borderColor, b.borderColor) << d;
    EXPECT_EQ(a.color, b.color) << d;
    EXPECT_EQ(a.fill, b.fill) << d;
    EXPECT_EQ(a.thickness, b.thickness) << d;
    EXPECT_EQ(std::tie(a.barcodeType, a.showText, a.keepAspect, a.chartType),
              std::tie(b.barcodeType, b.showText, b.keepAspect, b.chartType))
        << d;
    EXPECT_EQ(std::tie(a.dataset, a.label, a.value, a.valueFormat, a.title, a.visibleIf),
              std::tie(b.dataset, b.label, b.value, b.valueFormat, b.title, b.visibleIf))
        << d;
}

// Compares the page, the shape of the body and then the bands as bandsInOrder lists them, handing
// each pair of objects to mismoObjeto. A failed ASSERT here leaves this helper but not the test
// that called it, so the caller carries on after a size mismatch.
void mismaPlantilla(const ReportTemplate& a, const ReportTemplate& b, const QString& nombre) {
    const std::string n = nombre.toStdString();
    EXPECT_EQ(a.name, b.name) << n;
    EXPECT_EQ(std::tie(a.page.width, a.page.height, a.page.growing, a.page.marginLeft, a.page.marginTop,
                       a.page.marginRight, a.page.marginBottom, a.page.columns, a.page.columnWidth,
                       a.page.columnGap),
              std::tie(b.page.width, b.page.height, b.page.growing, b.page.marginLeft, b.page.marginTop,
                       b.page.marginRight, b.page.marginBottom, b.page.columns, b.page.columnWidth,
                       b.page.columnGap))
        << n;
    // The sizes have to agree before one counter indexes both sides; going on after a mismatch
    // could read past the end of the shorter one.
    ASSERT_EQ(a.body.size(), b.body.size()) << n;
    // bandsInOrder flattens sections and loose bands into one list, so a band that moved from one
    // form to the other would show only here.
    for (size_t i = 0; i < a.body.size(); ++i)
        EXPECT_EQ(a.body[i].isSection, b.body[i].isSection) << n;
    const auto ba = bandsInOrder(a), bb = bandsInOrder(b);
    ASSERT_EQ(ba.size(), bb.size()) << n;
    for (size_t i = 0; i < ba.size(); ++i) {
        const Band &x = *ba[i], &y = *bb[i];
        EXPECT_EQ(std::tie(x.kind, x.height, x.dataset, x.field, x.startNewPage, x.visibleIf, x.columns,
                           x.columnWidth, x.columnGap),
                  std::tie(y.kind, y.height, y.dataset, y.field, y.startNewPage, y.visibleIf, y.columns,
                           y.columnWidth, y.columnGap))
            << n << " banda " << i;
        ASSERT_EQ(x.objects.size(), y.objects.size()) << n << " banda " << i;
        for (size_t j = 0; j < x.objects.size(); ++j)
            mismoObjeto(x.objects[j], y.objects[j],
                        nombre + QStringLiteral(" banda %1 objeto %2").arg(i).arg(j));
    }
}

// Data for any template: every dataset and variable its expressions name, three rows each; a field
// holds what `valor` gives for its name, 12.5 where it gives nothing.
ReportData datosPara(const ReportTemplate& t,
                     const std::function<QVariant(const QString&)>& valor = nullptr) {
    // Matches dataset.field with the field quoted or bare: in Lineas."Total" group 1 is Lineas and
    // group 2 is Total, while in A.V the field V lands in group 3.
    static const QRegularExpression campo(
        QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*\.\s*(?:"([^"]+)"|([A-Za-z_]\w*)))re"));
    // Takes the text between brackets that hold no further brackets, so "Total: [SUM(L.X)|money]"
    // yields SUM(L.X)|money.
    static const QRegularExpression corchetes(QStringLiteral(R"(\[([^\[\]]*)\])"));
    static const QRegularExpression nombre(QStringLiteral(R"(\b([A-Za-z_]\w*)\b)"));
    // Words of the expression language that must not be taken for variables. They are kept in
    // lower case because the lookup lowers the word first.
    static const QSet<QString> propios = {
        QStringLiteral("page"), QStringLiteral("totalpages"), QStringLiteral("line"), QStringLiteral("date"),
        QStringLiteral("time"), QStringLiteral("sum"),        QStringLiteral("avg"),  QStringLiteral("min"),
        QStringLiteral("max"),  QStringLiteral("count"),      QStringLiteral("not")};
    // The fields of a dataset stay in the order they were first seen, and that order becomes its
    // column order further down.
    QMap<QString, QStringList> campos;
    QSet<QString> variables;
    auto expresion = [&](QString e) {
        // The format after the bar is dropped first, or "money" in Lineas."Total"|money would be
        // collected as a variable.
        e = e.section(QLatin1Char('|'), 0, 0);
        for (auto m = campo.globalMatch(e); m.hasNext();) {
            const auto c = m.next();
            const QString f = c.captured(2).isEmpty() ? c.captured(3) : c.captured(2);
            if (!campos[c.captured(1)].contains(f))
                campos[c.captured(1)] << f;
        }
        // Once the dataset.field pairs are recorded they are cut out, so their two halves are not
        // seen again as variables: SUM(L.X) becomes SUM(), whose one remaining word is skipped as
        // a function name.
        e.replace(campo, QString());
        // COUNT takes a bare dataset, so in COUNT(Lineas) the lone name is a dataset and not a
        // variable. The flag covers the whole expression: any other lone name beside a COUNT is
        // also taken as a dataset.
        const bool cuenta = e.contains(QStringLiteral("COUNT("), Qt::CaseInsensitive);
        for (auto m = nombre.globalMatch(e); m.hasNext();) {
            const QString v = m.next().captured(1);
            if (propios.contains(v.toLower()) || v.front().isDigit())
                continue;
            // Indexing the map is enough to create the entry; a dataset known by name alone ends
            // up with no columns but still gets its three rows.
            if (cuenta)
                campos[v];
            else
                variables.insert(v);
        }
    };
    auto texto = [&](const QString& s) {
        for (auto m = corchetes.globalMatch(s); m.hasNext();)
            expresion(m.next().captured(1));
    };
    for (const Band* b : bandsInOrder(t)) {
        if (!b->dataset.isEmpty())
            campos[b->dataset];
        // The group field comes as a bare name, so it is rebuilt as dataset."field" to pass
        // through the same parser as the rest.
        if (!b->field.isEmpty())
            expresion(b->dataset + QStringLiteral(".\"") + b->field + QLatin1Char('"'));
        if (!b->visibleIf.isEmpty())
            expresion(b->visibleIf);
        // Content and label are prose with expressions in brackets, so texto digs those out;
        // field, value and visibleIf are expressions as a whole and go to expresion directly.
        for (const ReportObject& o : b->objects) {
            texto(o.content);
            texto(o.label);
            if (!o.field.isEmpty())
                expresion(o.field);
            if (!o.value.isEmpty())
                expresion(o.value);
            if (!o.visibleIf.isEmpty())
                expresion(o.visibleIf);
            if (!o.dataset.isEmpty())
                campos[o.dataset];
        }
    }
    ReportData datos;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        Dataset d(it.value());
        for (int fila = 0; fila < 3; ++fila) {
            QVariantList f;
            for (const QString& nombreCampo : it.value()) {
                // valor is given the field's name but not the row, so what it returns repeats in
                // all three rows. An invalid QVariant means it has no opinion, and the rows then
                // hold 12.5, 13.5 and 14.5.
                const QVariant v = valor ? valor(nombreCampo) : QVariant();
                f << (v.isValid() ? v : QVariant(12.5 + fila));
            }
            d.addRow(f);
        }
        datos.setDataset(it.key(), d);
    }
    for (const QString& v : variables)
        datos.setVariable(v, 7);
    return datos;
}

} // namespace

// Every factory template written back by the designer reads as the same template and lays out the
// same pages, item by item and pixel by pixel.
TEST(PlantillaXml, CadaPlantillaDeFabricaVuelveIgualDeSuTexto) {
    const QDir fabrica(prueba::rutaDeCompilacion(QUVO_PLANTILLAS_FABRICA));
    const QStringList nombres = fabrica.entryList({QStringLiteral("*.xml")}, QDir::Files);
    // Without this floor a wrong or empty folder would let the loop run zero times and the test
    // pass.
    ASSERT_GT(nombres.size(), 50);
    const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 30));
    for (const QString& n : nombres) {
        SCOPED_TRACE(n.toStdString());
        const ReportTemplate original = ReportTemplate::load(fabrica.filePath(n));
        const QByteArray xml = original.toXml();
        // The bytes carry no path of their own, so the original's folder is passed along with
        // them.
        ReportTemplate vuelta = ReportTemplate::parse(xml, original.folder);
        mismaPlantilla(original, vuelta, n);
        // Writing must be stable as well: the template read back gives the same bytes, which also
        // covers anything written that mismaPlantilla does not compare.
        EXPECT_EQ(vuelta.toXml(), xml);

        const ReportData datos = datosPara(original);
        PreparedReport antes, despues;
        try {
            antes = prepareReport(original, datos, ahora);
            despues = prepareReport(vuelta, datos, ahora);
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
            // Nothing was prepared that could be compared, but the remaining templates are still
            // tried.
            continue;
        }
        // This has to stop the test, since the loop below indexes both reports with the same page
        // number.
        ASSERT_EQ(antes.pageCount(), despues.pageCount());
        EXPECT_EQ(antes.texts(), despues.texts());
        for (int p = 0; p < antes.pageCount(); ++p) {
            ASSERT_EQ(antes.pages[p].items.size(), despues.pages[p].items.size());
            for (size_t i = 0; i < antes.pages[p].items.size(); ++i)
                EXPECT_EQ(antes.pages[p].items[i].rect, despues.pages[p].items[i].rect);
            // A low resolution keeps the many renderings cheap: an A4 page at 40 dpi is about 331
            // by 468 pixels.
            EXPECT_EQ(renderPage(antes.pages[p], 40), renderPage(despues.pages[p], 40));
        }
    }
}

// Every factory template laid out with sample data shows each text whole: a caption or a column that
// fits only in one font's widths would be cut on a machine whose Arial is another.
TEST(PlantillaXml, CadaPlantillaDeFabricaMuestraSusTextosEnteros) {
    const QDir fabrica(prueba::rutaDeCompilacion(QUVO_PLANTILLAS_FABRICA));
    const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 30));
    for (const QString& n : fabrica.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        SCOPED_TRACE(n.toStdString());
        const ReportTemplate plantilla = ReportTemplate::load(fabrica.filePath(n));
        try {
            const PreparedReport r = prepareReport(plantilla, datosPara(plantilla), ahora);
            for (int p = 0; p < r.pageCount(); ++p)
                EXPECT_EQ(clippedTexts(r.pages[p]).join(u'|').toStdString(), "") << "página " << p + 1;
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Every factory template joins the parts of an address it has: with the street alone, no text shows
// an empty part's comma or a space before a comma.
TEST(PlantillaXml, CadaPlantillaDeFabricaUneSoloLasPartesDeUnDomicilio) {
    const QDir fabrica(prueba::rutaDeCompilacion(QUVO_PLANTILLAS_FABRICA));
    // Address parts other than the street, in lower case because the field's name is lowered
    // before the lookup.
    static const QSet<QString> partes = {
        QStringLiteral("direccion2"), QStringLiteral("numeroint"),    QStringLiteral("numeroext"),
        QStringLiteral("colonia"),    QStringLiteral("municipio"),    QStringLiteral("estado"),
        QStringLiteral("ciudad"),     QStringLiteral("codigopostal"), QStringLiteral("cp"),
        QStringLiteral("telefono"),   QStringLiteral("contacto2")};
    // Three leftovers of a missing part: a blank before a comma, two commas with at most blanks
    // between them, and a comma closing the text. "Av. Juárez 120, , " matches, "Av. Juárez 120"
    // does not.
    static const QRegularExpression sobrante(QStringLiteral(R"(\s,|,\s*,|,\s*$)"));
    const auto soloLaCalle = [](const QString& campo) {
        // This check has to come before the one for the street: Direccion2 also starts with
        // Direccion and would otherwise receive a street. The value returned is an empty string in
        // a valid QVariant, so datosPara keeps it instead of falling back to a number.
        if (partes.contains(campo.toLower()))
            return QVariant(QString());
        if (campo.startsWith(QLatin1String("Direccion"), Qt::CaseInsensitive))
            return QVariant(QStringLiteral("Av. Juárez 120"));
        return QVariant();
    };
    const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 30));
    for (const QString& n : fabrica.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        SCOPED_TRACE(n.toStdString());
        const ReportTemplate plantilla = ReportTemplate::load(fabrica.filePath(n));
        try {
            for (const QString& t :
                 prepareReport(plantilla, datosPara(plantilla, soloLaCalle), ahora).texts())
                EXPECT_FALSE(t.contains(sobrante)) << t.toStdString();
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Every factory template opens in the visual designer; nudged right and back and saved, the file
// is the designer's own text and prints the same pages as the factory's.
TEST(PlantillaXml, CadaPlantillaDeFabricaGuardadaPorElDisenadorImprimeIgual) {
    const QDir fabrica(prueba::rutaDeCompilacion(QUVO_PLANTILLAS_FABRICA));
    QTemporaryDir dir;
    TContexto ctx;
    prueba::ScriptedDialogs dialogos;
    const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 30));
    for (const QString& n : fabrica.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        SCOPED_TRACE(n.toStdString());
        const QString ruta = dir.filePath(n);
        // The designer saves over the file it opened, so it works on a copy and the factory folder
        // stays untouched.
        ASSERT_TRUE(QFile::copy(fabrica.filePath(n), ruta));
        const ReportTemplate original = ReportTemplate::load(ruta);
        const ReportData datos = datosPara(original);
        {
            TFrmDisenador v(ctx, ruta, datos);
            platform::report::TemplateDesigner* d = v.Disenador;
            ASSERT_TRUE(d->isEnabled());
            const auto bandas = bandsInOrder(d->currentTemplate());
            // The first band with objects gives something to nudge. Its distance from the start of
            // the list is the band index that select expects, with 0 as the object index.
            const auto conObjetos =
                std::find_if(bandas.begin(), bandas.end(), [](const Band* b) { return !b->objects.empty(); });
            if (conObjetos != bandas.end()) {
                d->select({static_cast<int>(conObjetos - bandas.begin()), 0});
                QTest::keyClick(d->view(), Qt::Key_Right);
                QTest::keyClick(d->view(), Qt::Key_Left);
            } else {
                // With no object to move, the left margin goes up by one and back, which is also
                // an edit that ends where it began.
                const double margen = d->SpnMargenIzq->value();
                d->SpnMargenIzq->setValue(margen + 1);
                d->SpnMargenIzq->setValue(margen);
            }
            // Both steps have to fold into a single undo entry, whichever of the two ways the edit
            // was made.
            EXPECT_EQ(d->undoStack()->count(), 1) << "one move, merged";
            QTest::mouseClick(v.BtnGuardar, Qt::LeftButton);
            // Saving must not have raised any dialog, neither a question nor an error.
            EXPECT_TRUE(dialogos.shown.isEmpty());
        }
        // The file is read after the form's block has closed, so the form is already destroyed by
        // then.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The comparison is with the writer's form of the template and not with the factory file's
        // bytes, whose layout may differ.
        EXPECT_EQ(f.readAll(), original.toXml());
        const ReportTemplate guardada = ReportTemplate::load(ruta);
        try {
            const PreparedReport antes = prepareReport(original, datos, ahora);
            const PreparedReport despues = prepareReport(guardada, datos, ahora);
            ASSERT_EQ(antes.pageCount(), despues.pageCount());
            EXPECT_EQ(antes.texts(), despues.texts());
            for (int p = 0; p < antes.pageCount(); ++p)
                EXPECT_EQ(renderPage(antes.pages[p], 40), renderPage(despues.pages[p], 40));
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Attributes the reader derives or defaults come back as they were read, the page resized later
// still fills its width, and a text's spaces and specials survive.
TEST(PlantillaXml, LoQueElLectorDeduceSeConserva) {
    // Gathers what is easily lost on the way: a page size given by name, columns without a width,
    // leading blanks and a line break in a text, escaped characters, a line running from its lower
    // right end to its upper left one, and attributes set to false.
    const ReportTemplate t = ReportTemplate::parse(R"(<report name="R">
  <page size="Roll80" columns="2" column-gap="4"/>
  <band kind="data" dataset="L" height="5" columns="3" column-width="20">
    <text x="1.25" y="0" width="30" height="4" align="right" valign="bottom" wrap="false" color="#80ff0000">  a &lt; b &amp; [L."X"|money]
 fin</text>
    <line x1="30" y1="4" x2="0" y2="0"/>
    <chart x="0" y="0" width="20" height="10" dataset="L" value='L."X"'/>
    <picture x="0" y="0" width="5" height="5" field='L."Logo"' keep-aspect="false"/>
    <barcode x="0" y="0" width="5" height="5" data="[L.&quot;X&quot;]" show-text="false"/>
  </band>
</report>)");
    ReportTemplate vuelta = ReportTemplate::parse(t.toXml());
    mismaPlantilla(t, vuelta, QStringLiteral("R"));
    EXPECT_TRUE(vuelta.page.growing);
    // The colour is written as alpha, red, green and blue, so #80ff0000 is red with an alpha of
    // 0x80. The data band sits in a section, hence the path through section.data.
    EXPECT_EQ(vuelta.body[0].section.data.objects[0].color.alpha(), 0x80);

    // A derived column width is left for the reader to work out again from the page.
    EXPECT_TRUE(t.toXml().contains("columns=\"2\" column-gap=\"4\"/>")) << t.toXml().toStdString();
    // A width set by hand differs in kind from a derived one: it has to be written out, or the
    // reader would derive another in its place.
    vuelta.page.columnWidth = 30;
    EXPECT_EQ(ReportTemplate::parse(vuelta.toXml()).page.columnWidth, 30);
}

// A text's border on some sides only, in a colour of its own; every side when none is named.
TEST(PlantillaXml, LosLadosDelBordeSeLeenYSeEscriben) {
    struct Caso {
        const char* atributos;
        int lados;
        const char* color;   // empty: the text's
        const char* escrito; // what the writer says of the sides, empty when nothing
    };
    // The third row shows that case, commas and stray blanks are accepted and that the writer uses
    // its own fixed order, left before right. The fourth names all four sides, which equals the
    // default, so nothing is written about them.
    const Caso casos[] = {
        {R"(border="true")", kAllSides, "", ""},
        {R"(border="true" border-sides="top bottom" border-color="#ff0000")", kTopSide | kBottomSide,
         "#ff0000", R"(border-sides="top bottom")"},
        {R"(border="true" border-sides=" Right,LEFT ")", kLeftSide | kRightSide, "",
         R"(border-sides="left right")"},
        {R"(border="true" border-sides="left top right bottom")", kAllSides, "", ""},
    };
    auto plantilla = [](const char* atributos) -> QByteArray {
        return QByteArray(R"(<report><band kind="title" height="9">)") +
               R"(<text x="0" y="0" width="5" height="5" )" + atributos + "/></band></report>";
    };
    for (const Caso& c : casos) {
        const ReportTemplate t = ReportTemplate::parse(plantilla(c.atributos));
        const ReportObject& o = t.body[0].band.objects[0];
        EXPECT_EQ(o.borderSides, c.lados) << c.atributos;
        EXPECT_EQ(o.borderColor, QColor::fromString(QLatin1String(c.color))) << c.atributos;
        const QByteArray escrito = t.toXml();
        // The first character of escrito is zero when nothing is expected, so this line demands
        // the attribute in two rows and its absence in the other two. The next line then checks
        // the exact spelling.
        EXPECT_EQ(escrito.contains("border-sides"), *c.escrito != 0) << escrito.toStdString();
        EXPECT_TRUE(escrito.contains(c.escrito)) << escrito.toStdString();
        mismaPlantilla(t, ReportTemplate::parse(escrito), QString::fromLatin1(c.atributos));
    }
    // An unknown side name is refused with a ReportError instead of being skipped.
    EXPECT_THROW(ReportTemplate::parse(plantilla(R"(border="true" border-sides="arriba")")), ReportError);
}
