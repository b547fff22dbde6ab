#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/TemplateDesigner.h"
#include "shell/Contexto.h"
#include "shell/FraReportePers.h"
#include "shell/FrmDisenador.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace platform::report;

namespace {

constexpr const char* kRecibo = R"(<report name="Recibo">
  <page size="A4" margin="10"/>
  <!-- the shop's own comment -->
  <band kind="title" height="20">
    <text x="10" y="2" width="80" height="8" size="12">Recibo de [Cliente]</text>
    <line x1="0" y1="15" x2="190" y2="15"/>
  </band>
  <band kind="data" dataset="Filas" height="6"><text x="0" y="0" width="50" height="5">Fila [Filas."N"]</text></band>
</report>
)";

ReportData datos() {
    ReportData d;
    Dataset ds({QStringLiteral("N"), QStringLiteral("Importe")});
    ds.addRow({1, 12.5});
    ds.addRow({2, 1234});
    d.setDataset(QStringLiteral("Filas"), ds);
    d.setVariable(QStringLiteral("Cliente"), QStringLiteral("Ana"));
    return d;
}

} // namespace

class Disenador : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = dir.filePath(QStringLiteral("Recibo.xml"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kRecibo);
    }
    QByteArray archivo() const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The point of the view where a spot of a band shows, in band millimetres.
    static QPoint punto(TemplateDesigner* d, int banda, QPointF mm) {
        return d->view()->mapFromScene(d->bandOrigin(banda) + mm);
    }
    static void clic(TemplateDesigner* d, int banda, QPointF mm) {
        QTest::mouseClick(d->view()->viewport(), Qt::LeftButton, {}, punto(d, banda, mm));
    }
    static const ReportObject& objeto(TemplateDesigner* d, int banda, int i) {
        return bandsInOrder(d->currentTemplate())[banda]->objects[i];
    }

    QTemporaryDir dir;
    QString ruta;
    TContexto ctx;
    prueba::ScriptedDialogs dialogos;
};

// A shop owner's session: drag the title and nudge it with the keys, make it bigger and bold,
// put a money field in the rows, delete the line and take the deletion back; the saved file is
// the template those edits make, and prints them.
TEST_F(Disenador, EditaConRatonYTecladoGuardaYSeImprimeAsi) {
    TFrmDisenador v(ctx, ruta, datos());
    v.resize(1200, 800);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    TemplateDesigner* d = v.Disenador;
    EXPECT_EQ(v.Pestanas->currentWidget(), d);
    EXPECT_TRUE(d->isEnabled());
    // At twice the size a pixel is well under the half-millimetre grid.
    d->CmbZoom->setCurrentIndex(d->CmbZoom->findText(QStringLiteral("200%")));
    Q_EMIT d->CmbZoom->activated(d->CmbZoom->currentIndex());
    // Nothing chosen yet: the arrows scroll the page and change nothing.
    const int arriba = d->view()->verticalScrollBar()->value();
    QTest::keyClick(d->view(), Qt::Key_Down);
    EXPECT_GT(d->view()->verticalScrollBar()->value(), arriba);
    EXPECT_FALSE(d->undoStack()->canUndo());

    // Drag the title 10 mm right: the move lands on the half-millimetre grid.
    const QPoint desde = punto(d, 0, {30, 6});
    QTest::mousePress(d->view()->viewport(), Qt::LeftButton, {}, desde);
    EXPECT_EQ(d->selection(), (DesignSelection{0, 0}));
    QTest::mouseMove(d->view()->viewport(), punto(d, 0, {35, 6}));
    QTest::mouseMove(d->view()->viewport(), punto(d, 0, {40, 6}));
    QTest::mouseRelease(d->view()->viewport(), Qt::LeftButton, {}, punto(d, 0, {40, 6}));
    EXPECT_EQ(objeto(d, 0, 0).rect, QRectF(20, 2, 80, 8));
    EXPECT_DOUBLE_EQ(d->SpnX->value(), 20);

    // Two steps down, one step wider; then the corner dragged 5 mm down-right.
    d->view()->setFocus();
    QTest::keyClick(d->view(), Qt::Key_Down);
    QTest::keyClick(d->view(), Qt::Key_Down);
    QTest::keyClick(d->view(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(objeto(d, 0, 0).rect, QRectF(20, 3, 80.5, 8));
    const QPointF esquina = objeto(d, 0, 0).rect.bottomRight();
    QTest::mousePress(d->view()->viewport(), Qt::LeftButton, {}, punto(d, 0, esquina));
    QTest::mouseMove(d->view()->viewport(), punto(d, 0, esquina + QPointF(5, 5)));
    QTest::mouseRelease(d->view()->viewport(), Qt::LeftButton, {}, punto(d, 0, esquina + QPointF(5, 5)));
    EXPECT_EQ(objeto(d, 0, 0).rect, QRectF(20, 3, 85.5, 13));

    // Font, size and bold from the panel.
    const int otra = d->CmbFuente->currentIndex() == 0 ? 1 : 0;
    d->CmbFuente->setCurrentIndex(otra);
    const QString familia = d->CmbFuente->currentFont().family();
    d->SpnTamano->setValue(16);
    QTest::mouseClick(d->ChkNegrita, Qt::LeftButton);
    EXPECT_EQ(objeto(d, 0, 0).fontFamily, familia);
    EXPECT_EQ(objeto(d, 0, 0).fontSize, 16);
    EXPECT_TRUE(objeto(d, 0, 0).bold);

    // A field in the rows, set at 60 mm and shown as money.
    clic(d, 1, {150, 3});
    EXPECT_EQ(d->selection(), (DesignSelection{1, -1}));
    d->CmbCampo->setCurrentIndex(d->CmbCampo->findText(QStringLiteral("Filas.Importe")));
    d->AcCampo->trigger();
    EXPECT_EQ(d->selection(), (DesignSelection{1, 1}));
    EXPECT_EQ(objeto(d, 1, 1).content, QStringLiteral("[Filas.\"Importe\"]"));
    d->SpnX->setValue(60);
    d->CmbFormato->setCurrentIndex(d->CmbFormato->findText(QStringLiteral("Moneda")));
    Q_EMIT d->CmbFormato->activated(d->CmbFormato->currentIndex());
    d->CmbAlineacion->setCurrentIndex(2);
    Q_EMIT d->CmbAlineacion->activated(2);
    EXPECT_EQ(objeto(d, 1, 1).content, QStringLiteral("[Filas.\"Importe\"|money]"));

    // The line goes with the Delete key and comes back with undo; redo deletes it again, undo
    // once more brings it back.
    clic(d, 0, {100, 15});
    EXPECT_EQ(d->selection(), (DesignSelection{0, 1}));
    QTest::keyClick(d->view(), Qt::Key_Delete);
    ASSERT_EQ(bandsInOrder(d->currentTemplate())[0]->objects.size(), 1u);
    d->AcDeshacer->trigger();
    d->AcRehacer->trigger();
    d->AcDeshacer->trigger();
    ASSERT_EQ(bandsInOrder(d->currentTemplate())[0]->objects.size(), 2u);
    EXPECT_EQ(objeto(d, 0, 1).kind, ObjectKind::Line);

    // The text tab shows what will be saved, and the button writes it to the file it came from.
    QTest::mouseClick(v.BtnGuardar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.shown.isEmpty());
    const QByteArray guardado = archivo();
    EXPECT_EQ(QString::fromUtf8(guardado), v.TxtPlantilla->toPlainText());

    ReportTemplate esperada = ReportTemplate::parse(kRecibo);
    ReportObject& titulo = bandsInOrder(esperada)[0]->objects[0];
    titulo.rect = QRectF(20, 3, 85.5, 13);
    titulo.fontFamily = familia;
    titulo.fontSize = 16;
    titulo.bold = true;
    ReportObject importe;
    importe.rect = QRectF(60, 0, 40, 5);
    importe.content = QStringLiteral("[Filas.\"Importe\"|money]");
    importe.hAlign = 2;
    bandsInOrder(esperada)[1]->objects.push_back(importe);
    EXPECT_EQ(ReportTemplate::parse(guardado).toXml(), esperada.toXml());

    // Printed: the title where it was put, the money in the rows.
    Report r(ruta);
    r.data() = datos();
    const PreparedReport p = r.prepare();
    EXPECT_EQ(p.texts(),
              QStringList({QStringLiteral("Recibo de Ana"), QStringLiteral("Fila 1"),
                           QStringLiteral("$12.50"), QStringLiteral("Fila 2"), QStringLiteral("$1,234.00")}));
    const PageItem& t = p.pages[0].items[0];
    EXPECT_EQ(t.text, QStringLiteral("Recibo de Ana"));
    EXPECT_DOUBLE_EQ(t.rect.x(), 10 + 20);
    EXPECT_DOUBLE_EQ(t.rect.y(), 10 + 3);
    EXPECT_TRUE(t.font.bold());
}

// The page and the bands from the panel and the toolbar, each step taken back by undo until
// the template is the one opened; the preview button lays out the report's own rows.
TEST_F(Disenador, PaginaYBandasSeDeshacenHastaLaOriginal) {
    TFrmDisenador v(ctx, ruta, datos());
    v.resize(1000, 700);
    v.show();
    TemplateDesigner* d = v.Disenador;
    const QByteArray original = ReportTemplate::parse(kRecibo).toXml();

    clic(d, 0, {0, -5}); // the top margin: no band there
    EXPECT_EQ(d->selection(), DesignSelection{});
    EXPECT_TRUE(d->SpnMargenIzq->isVisible());
    EXPECT_FALSE(d->SpnAlturaBanda->isVisible());
    d->CmbPapel->setCurrentIndex(1);
    Q_EMIT d->CmbPapel->activated(1); // "Carta"
    d->SpnMargenIzq->setValue(20);
    EXPECT_DOUBLE_EQ(d->currentTemplate().page.width, 215.9);
    EXPECT_DOUBLE_EQ(d->currentTemplate().page.height, 279.4);
    EXPECT_DOUBLE_EQ(d->currentTemplate().page.columnWidth, 215.9 - 30);

    clic(d, 1, {150, 3});
    EXPECT_TRUE(d->SpnAlturaBanda->isVisible());
    d->SpnAlturaBanda->setValue(8);
    EXPECT_EQ(bandsInOrder(d->currentTemplate())[1]->height, 8);
    d->CmbBanda->setCurrentIndex(d->CmbBanda->findText(QStringLiteral("Resumen")));
    d->AcBanda->trigger();
    EXPECT_EQ(d->selection(), (DesignSelection{2, -1}));
    d->AcTexto->trigger();
    d->TxtExpresion->setText(QStringLiteral("Total: [SUM(Filas.\"Importe\")|money]"));
    Q_EMIT d->TxtExpresion->editingFinished();
    // A picture is chosen from a file; one beside the template keeps a relative name.
    dialogos.queueText(QString());
    d->AcImagen->trigger();
    EXPECT_EQ(bandsInOrder(d->currentTemplate())[2]->objects.size(), 1u) << "cancelled: nothing added";
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    dialogos.queueText(dir.filePath(QStringLiteral("logo.png")));
    d->AcImagen->trigger();
    ASSERT_EQ(bandsInOrder(d->currentTemplate())[2]->objects.size(), 2u);
    EXPECT_EQ(objeto(d, 2, 1).file, QStringLiteral("logo.png"));
    d->CmbBanda->setCurrentIndex(d->CmbBanda->findText(QStringLiteral("Pie de página")));
    d->AcBanda->trigger();
    EXPECT_EQ(bandsInOrder(d->currentTemplate()).back()->kind, BandKind::PageFooter);

    QTest::mouseClick(v.BtnVistaPrevia, Qt::LeftButton);
    EXPECT_EQ(v.Pestanas->currentWidget(), v.FraVista);
    EXPECT_EQ(v.FraVista->Preparado().texts().last(), QStringLiteral("Total: $1,246.50"));
    EXPECT_DOUBLE_EQ(v.FraVista->Preparado().pages[0].width, 215.9);

    // Deleting the data band takes its rows away; undo brings everything back, step by step.
    d->select({1, -1});
    d->AcBorrar->trigger();
    EXPECT_EQ(d->currentTemplate().body.size(), 2u);
    while (d->undoStack()->canUndo())
        d->AcDeshacer->trigger();
    EXPECT_EQ(d->currentTemplate().toXml(), original);
    EXPECT_EQ(ReportTemplate::parse(v.TxtPlantilla->toPlainText().toUtf8()).toXml(), original);
}

// The text tab stays the whole truth: saved untouched when nothing was edited, a hand edit
// reaches the designer, and a broken file opens on its text.
TEST_F(Disenador, ElTextoAvanzadoYElDisenoSeSiguen) {
    {
        TFrmDisenador v(ctx, ruta, datos());
        QTest::mouseClick(v.BtnGuardar, Qt::LeftButton);
        EXPECT_EQ(archivo(), QByteArray(kRecibo)) << "nothing edited: the file keeps its comments";

        QString texto = v.TxtPlantilla->toPlainText();
        v.TxtPlantilla->setPlainText(
            texto.replace(QStringLiteral("x=\"10\" y=\"2\""), QStringLiteral("x=\"15\" y=\"2\"")));
        ASSERT_TRUE(v.ActualizarVista());
        EXPECT_DOUBLE_EQ(objeto(v.Disenador, 0, 0).rect.x(), 15);
        EXPECT_FALSE(v.Disenador->undoStack()->canUndo());
        v.Disenador->select({0, 0});
        v.Disenador->moveSelected(1, 0);
        EXPECT_TRUE(v.TxtPlantilla->toPlainText().contains(QStringLiteral("x=\"16\"")));
        EXPECT_TRUE(v.ActualizarVista());
        EXPECT_TRUE(v.Disenador->undoStack()->canUndo()) << "the designer's own text does not reload it";
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<report><band kind=\"data\" height=\"5\"/></report>");
    f.close();
    TFrmDisenador v(ctx, ruta, datos());
    EXPECT_FALSE(v.Disenador->isEnabled());
    EXPECT_EQ(v.Pestanas->currentWidget(), v.TxtPlantilla);
    EXPECT_FALSE(v.LblError->text().isEmpty());
}

// A data band given other rows takes its groups along, so the template stays one that reads.
TEST_F(Disenador, LosGruposSiguenALosDatosDeSuBanda) {
    TemplateDesigner d;
    ReportData otras = datos();
    otras.setDataset(QStringLiteral("Otras"), Dataset({QStringLiteral("N")}));
    d.setDatasets(otras);
    d.setTemplate(ReportTemplate::parse(R"(<report>
  <band kind="groupHeader" dataset="Filas" field="N" height="5"/>
  <band kind="data" dataset="Filas" height="5"/>
  <band kind="groupFooter" dataset="Filas" field="N" height="5"/>
</report>)"));
    d.select({1, -1});
    ASSERT_TRUE(d.CmbDataset->isEnabled());
    d.CmbDataset->setCurrentIndex(d.CmbDataset->findText(QStringLiteral("Otras")));
    Q_EMIT d.CmbDataset->activated(d.CmbDataset->currentIndex());
    const ReportTemplate t = ReportTemplate::parse(d.currentTemplate().toXml());
    for (const Band* b : bandsInOrder(t))
        EXPECT_EQ(b->dataset, QStringLiteral("Otras"));
}

namespace {

// A small page, so every band shows at twice the size: title 10-22, rows 22-28, summary 28-38
// and the page footer held at the foot, 84-90 (millimetres of the page).
constexpr const char* kVentas = R"(<report name="Ventas">
  <page width="150" height="100" margin="10"/>
  <band kind="title" height="12">
    <text x="0" y="0" width="100" height="8" size="12">Ventas de [Cliente]</text>
  </band>
  <band kind="data" dataset="Filas" height="6">
    <text x="0" y="0" width="50" height="5">Fila [Filas."N"]</text>
  </band>
  <band kind="summary" height="10">
    <text x="0" y="2" width="60" height="6">Total: [SUM(Filas."Importe")|money]</text>
  </band>
  <band kind="pageFooter" height="6">
    <text x="0" y="0" width="130" height="5" align="right">Página [Page]</text>
  </band>
</report>
)";

ReportData ventas() {
    ReportData d;
    Dataset ds({QStringLiteral("N"), QStringLiteral("Importe"), QStringLiteral("Familia")});
    ds.addRow({1, 12.5, QStringLiteral("Abarrotes")});
    ds.addRow({2, 1234, QStringLiteral("Abarrotes")});
    ds.addRow({3, 100, QStringLiteral("Bebidas")});
    d.setDataset(QStringLiteral("Filas"), ds);
    d.setVariable(QStringLiteral("Cliente"), QStringLiteral("Ana"));
    return d;
}

} // namespace

class DisenadorVentas : public Disenador {
protected:
    void SetUp() override {
        ruta = dir.filePath(QStringLiteral("Ventas.xml"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kVentas);
    }
    // The designer on the file, shown at twice the size.
    std::unique_ptr<TFrmDisenador> abrir() {
        auto v = std::make_unique<TFrmDisenador>(ctx, ruta, ventas());
        v->resize(1200, 900);
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        QComboBox* zoom = v->Disenador->CmbZoom;
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
        Q_EMIT zoom->activated(zoom->currentIndex());
        return v;
    }
    // A drag with the left button between two points of the page, in millimetres.
    static void arrastrar(TemplateDesigner* d, QPointF desde, QPointF hasta) {
        QGraphicsView* vista = d->view();
        vista->centerOn((desde + hasta) / 2);
        QWidget* vp = vista->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, vista->mapFromScene(desde));
        QTest::mouseMove(vp, vista->mapFromScene((desde + hasta) / 2));
        QTest::mouseMove(vp, vista->mapFromScene(hasta));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, vista->mapFromScene(hasta));
    }
    // The saved file read back, written as the designer writes.
    QByteArray guardada() const { return ReportTemplate::parse(archivo()).toXml(); }
    PreparedReport impresa() const {
        Report r(ruta);
        r.data() = ventas();
        return r.prepare();
    }
    static const PageItem* item(const PreparedReport& p, const QString& texto) {
        for (const PageItem& it : p.pages[0].items)
            if (it.text == texto)
                return &it;
        ADD_FAILURE() << "no se imprimió " << texto.toStdString();
        return nullptr;
    }
};

// A band's edge taken with the mouse: the band gets the height it was dragged to, in one undo
// step, and what follows it prints that much lower; the page footer's edge is its top.
TEST_F(DisenadorVentas, ElBordeDeUnaBandaSeArrastra) {
    struct Caso {
        const char* que;
        int banda;
        double dy;
        double altura;
        const char* texto; // printed where the new height puts it
        double y;
    };
    const Caso casos[] = {
        {"el título crece", 0, 5, 17, "Fila 1", 10 + 17},
        {"las filas crecen", 1, 3, 9, "Fila 3", 10 + 12 + 9 + 9},
        // Rows still print as tall as their text.
        {"las filas no bajan de cero", 1, -9, 0, "Total: $1,346.50", 10 + 12 + 3 * 5 + 2},
        {"el pie de página crece hacia arriba", 3, -4, 10, "Página 1", 100 - 10 - 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        auto v = abrir();
        TemplateDesigner* d = v->Disenador;
        const Band* banda = bandsInOrder(d->currentTemplate())[c.banda];
        const double borde = d->bandOrigin(c.banda).y() + (c.banda == 3 ? 0 : banda->height);
        const QPointF desde(60, borde);
        // The pointer shows where an edge can be taken, and only there.
        d->view()->centerOn(desde);
        QTest::mouseMove(d->view()->viewport(), d->view()->mapFromScene(desde - QPointF(0, 2)));
        EXPECT_EQ(d->view()->viewport()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(d->view()->viewport(), d->view()->mapFromScene(desde));
        EXPECT_EQ(d->view()->viewport()->cursor().shape(), Qt::SizeVerCursor);
        arrastrar(d, desde, desde + QPointF(0, c.dy));
        EXPECT_EQ(bandsInOrder(d->currentTemplate())[c.banda]->height, c.altura);
        EXPECT_EQ(d->selection(), (DesignSelection{c.banda, -1}));
        EXPECT_EQ(d->undoStack()->count(), 1);
        d->AcDeshacer->trigger();
        EXPECT_EQ(d->currentTemplate().toXml(), ReportTemplate::parse(kVentas).toXml());
        d->AcRehacer->trigger();

        QTest::mouseClick(v->BtnGuardar, Qt::LeftButton);
        ReportTemplate esperada = ReportTemplate::parse(kVentas);
        bandsInOrder(esperada)[c.banda]->height = c.altura;
        EXPECT_EQ(guardada(), esperada.toXml());
        const PreparedReport p = impresa();
        if (const PageItem* it = item(p, QString::fromUtf8(c.texto))) {
            EXPECT_DOUBLE_EQ(it->rect.y(), c.y);
        }
    }
}

// An object dropped over another band goes into it, where it was dropped; dropped where no band
// is, it stays in its own band and only moves.
TEST_F(DisenadorVentas, UnObjetoPasaDeUnaBandaAOtra) {
    struct Caso {
        const char* que;
        QPointF hasta; // where the pointer lets go, the title taken at (30, 11)
        int banda;
        QPointF lugar; // in the band
        double y;      // printed
    };
    const Caso casos[] = {
        {"al resumen", {35, 34}, 2, {5, 5}, 10 + 12 + 3 * 6 + 5},
        {"al pie de página", {30, 86}, 3, {0, 1}, 100 - 10 - 6 + 1},
        {"al margen: se queda en su banda", {30, 5}, 0, {0, -6}, 10 - 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        auto v = abrir();
        TemplateDesigner* d = v->Disenador;
        arrastrar(d, {30, 11}, c.hasta);
        const int i = static_cast<int>(bandsInOrder(d->currentTemplate())[c.banda]->objects.size()) - 1;
        EXPECT_EQ(d->selection(), (DesignSelection{c.banda, i}));
        EXPECT_EQ(objeto(d, c.banda, i).content, QStringLiteral("Ventas de [Cliente]"));
        EXPECT_EQ(objeto(d, c.banda, i).rect, QRectF(c.lugar, QSizeF(100, 8)));
        d->AcDeshacer->trigger();
        EXPECT_EQ(d->currentTemplate().toXml(), ReportTemplate::parse(kVentas).toXml());
        EXPECT_EQ(d->selection(), (DesignSelection{0, 0}));
        d->AcRehacer->trigger();
        EXPECT_EQ(d->selection(), (DesignSelection{c.banda, i}));

        QTest::mouseClick(v->BtnGuardar, Qt::LeftButton);
        ReportTemplate esperada = ReportTemplate::parse(kVentas);
        ReportObject titulo = bandsInOrder(esperada)[0]->objects[0];
        bandsInOrder(esperada)[0]->objects.clear();
        titulo.rect.moveTo(c.lugar);
        bandsInOrder(esperada)[c.banda]->objects.push_back(titulo);
        EXPECT_EQ(guardada(), esperada.toXml());
        const PreparedReport p = impresa();
        if (const PageItem* it = item(p, QStringLiteral("Ventas de Ana"))) {
            EXPECT_DOUBLE_EQ(it->rect.y(), c.y);
        }
    }
}

// Groups around the rows: a header added on the first field, its condition changed in the panel,
// a footer for it; a second group may not break on the same field; deleting the header takes its
// footer along. The saved template prints a header and a sum per family.
TEST_F(DisenadorVentas, LosGruposSeAgreganConSuCondicion) {
    auto v = abrir();
    TemplateDesigner* d = v->Disenador;
    auto agregar = [d](const QString& tipo) {
        d->CmbBanda->setCurrentIndex(d->CmbBanda->findText(tipo));
        d->AcBanda->trigger();
    };
    clic(d, 1, {100, 3});
    agregar(QStringLiteral("Encabezado de grupo"));
    EXPECT_EQ(d->selection(), (DesignSelection{1, -1}));
    const Band* g = bandsInOrder(d->currentTemplate())[1];
    EXPECT_EQ(g->kind, BandKind::GroupHeader);
    EXPECT_EQ(g->field, QStringLiteral("N"));
    ASSERT_TRUE(d->CmbGrupo->isVisible());
    EXPECT_EQ(d->CmbGrupo->currentText(), QStringLiteral("N"));
    d->CmbGrupo->setCurrentIndex(d->CmbGrupo->findText(QStringLiteral("Familia")));
    Q_EMIT d->CmbGrupo->activated(d->CmbGrupo->currentIndex());
    d->AcTexto->trigger();
    d->TxtExpresion->setText(QStringLiteral("[Filas.\"Familia\"]"));
    Q_EMIT d->TxtExpresion->editingFinished();

    // The footer goes after the rows, for the group chosen.
    clic(d, 1, {100, 3});
    agregar(QStringLiteral("Pie de grupo"));
    EXPECT_EQ(d->selection(), (DesignSelection{3, -1}));
    EXPECT_EQ(bandsInOrder(d->currentTemplate())[3]->kind, BandKind::GroupFooter);
    EXPECT_EQ(d->CmbGrupo->currentText(), QStringLiteral("Familia"));
    agregar(QStringLiteral("Pie de grupo"));
    EXPECT_EQ(bandsInOrder(d->currentTemplate()).size(), 6u) << "one footer per group";
    d->AcTexto->trigger();
    d->TxtExpresion->setText(QStringLiteral("Suma: [SUM(Filas.\"Importe\")|money]"));
    Q_EMIT d->TxtExpresion->editingFinished();

    // A second group starts on the first field left; it may not take the first group's field.
    clic(d, 2, {100, 3});
    agregar(QStringLiteral("Encabezado de grupo"));
    EXPECT_EQ(d->selection(), (DesignSelection{2, -1}));
    EXPECT_EQ(bandsInOrder(d->currentTemplate())[2]->field, QStringLiteral("N"));
    d->CmbGrupo->setCurrentIndex(d->CmbGrupo->findText(QStringLiteral("Familia")));
    Q_EMIT d->CmbGrupo->activated(d->CmbGrupo->currentIndex());
    EXPECT_EQ(bandsInOrder(d->currentTemplate())[2]->field, QStringLiteral("N"));
    EXPECT_EQ(d->CmbGrupo->currentText(), QStringLiteral("N"));
    const QByteArray conUnGrupo = [&] {
        ReportTemplate t = d->currentTemplate();
        t.body[1].section.groupHeaders.pop_back();
        return t.toXml();
    }();
    QTest::keyClick(d->view(), Qt::Key_Delete);
    EXPECT_EQ(d->currentTemplate().toXml(), conUnGrupo);

    QTest::mouseClick(v->BtnGuardar, Qt::LeftButton);
    ReportTemplate esperada = ReportTemplate::parse(kVentas);
    DataSection& s = esperada.body[1].section;
    Band cabecera;
    cabecera.kind = BandKind::GroupHeader;
    cabecera.height = 6;
    cabecera.dataset = QStringLiteral("Filas");
    cabecera.field = QStringLiteral("Familia");
    ReportObject texto;
    texto.rect = QRectF(0, 0, 40, 5);
    texto.content = QStringLiteral("[Filas.\"Familia\"]");
    cabecera.objects.push_back(texto);
    Band pie = cabecera;
    pie.kind = BandKind::GroupFooter;
    pie.objects[0].content = QStringLiteral("Suma: [SUM(Filas.\"Importe\")|money]");
    s.groupHeaders.push_back(cabecera);
    s.groupFooters.push_back(pie);
    EXPECT_EQ(guardada(), esperada.toXml());
    EXPECT_TRUE(archivo().contains(R"(<band kind="groupHeader" height="6" dataset="Filas" field="Familia">)"))
        << archivo().toStdString();
    EXPECT_EQ(
        impresa().texts(),
        QStringList({QStringLiteral("Ventas de Ana"), QStringLiteral("Abarrotes"), QStringLiteral("Fila 1"),
                     QStringLiteral("Fila 2"), QStringLiteral("Suma: $1,246.50"), QStringLiteral("Bebidas"),
                     QStringLiteral("Fila 3"), QStringLiteral("Suma: $100.00"),
                     QStringLiteral("Total: $1,346.50"), QStringLiteral("Página 1")}));

    // The header deleted takes its footer: the rows print alone again.
    d->select({1, -1});
    d->AcBorrar->trigger();
    EXPECT_EQ(d->currentTemplate().toXml(), ReportTemplate::parse(kVentas).toXml());
}

// The text's look from the panel: vertical alignment, no wrapping, a border on some sides in
// its own width and colour, the text's and the fill's colours; a cancelled colour dialog
// changes nothing. Saved, the page prints it so.
TEST_F(DisenadorVentas, ElPanelDaBordesColoresYAjuste) {
    auto v = abrir();
    TemplateDesigner* d = v->Disenador;
    clic(d, 0, {50, 4});
    ASSERT_EQ(d->selection(), (DesignSelection{0, 0}));
    EXPECT_TRUE(d->ChkAjustar->isChecked());
    EXPECT_FALSE(d->ChkBordeSup->isChecked());
    EXPECT_EQ(d->BtnColorRelleno->text(), QStringLiteral("Ninguno"));
    d->CmbAlineacionV->setCurrentIndex(1);
    Q_EMIT d->CmbAlineacionV->activated(1);
    QTest::mouseClick(d->ChkAjustar, Qt::LeftButton);
    QTest::mouseClick(d->ChkBordeSup, Qt::LeftButton);
    QTest::mouseClick(d->ChkBordeInf, Qt::LeftButton);
    d->SpnGrosor->setValue(0.5);
    dialogos.queueText(QStringLiteral("#ff0000"));
    QTest::mouseClick(d->BtnColorBorde, Qt::LeftButton);
    dialogos.queueText(QStringLiteral("#0000ff"));
    QTest::mouseClick(d->BtnColorTexto, Qt::LeftButton);
    const int pasos = d->undoStack()->count();
    dialogos.queueText(QString());
    QTest::mouseClick(d->BtnColorRelleno, Qt::LeftButton);
    EXPECT_EQ(d->undoStack()->count(), pasos) << "cancelled";
    dialogos.queueText(QStringLiteral("#ffff00"));
    QTest::mouseClick(d->BtnColorRelleno, Qt::LeftButton);
    EXPECT_EQ(dialogos.shown,
              QStringList({QStringLiteral("Color del borde"), QStringLiteral("Color del texto"),
                           QStringLiteral("Color de relleno"), QStringLiteral("Color de relleno")}));
    EXPECT_EQ(d->BtnColorBorde->text(), QStringLiteral("#ff0000"));
    EXPECT_EQ(d->BtnColorRelleno->text(), QStringLiteral("#ffff00"));

    QTest::mouseClick(v->BtnGuardar, Qt::LeftButton);
    ReportTemplate esperada = ReportTemplate::parse(kVentas);
    ReportObject& o = bandsInOrder(esperada)[0]->objects[0];
    o.vAlign = 1;
    o.wrap = false;
    o.border = true;
    o.borderSides = kTopSide | kBottomSide;
    o.thickness = 0.5;
    o.borderColor = Qt::red;
    o.color = Qt::blue;
    o.fill = Qt::yellow;
    EXPECT_EQ(guardada(), esperada.toXml());
    EXPECT_TRUE(
        archivo().contains(R"(valign="middle" wrap="false" border="true" border-sides="top bottom" )"
                           R"(border-color="#ff0000" color="#0000ff" fill="#ffff00" thickness="0.5")"))
        << archivo().toStdString();

    // At ten dots a millimetre the title spans (100, 100)-(1100, 180): red along its top and
    // foot, yellow at its sides, its blue capitals in the middle of its height (set at the top
    // they would start about 8 dots down).
    const PreparedReport p = impresa();
    const QImage hoja = renderPage(p.pages[0], 254);
    EXPECT_EQ(hoja.pixelColor(600, 100), QColor(Qt::red));
    EXPECT_EQ(hoja.pixelColor(600, 180), QColor(Qt::red));
    EXPECT_EQ(hoja.pixelColor(101, 140), QColor(Qt::yellow));
    EXPECT_EQ(hoja.pixelColor(1099, 140), QColor(Qt::yellow));
    int azulArriba = 0, azulEnMedio = 0;
    for (int y = 103; y < 150; ++y)
        for (int x = 100; x < 600; ++x) {
            const QColor c = hoja.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                ++(y < 118 ? azulArriba : azulEnMedio);
        }
    EXPECT_EQ(azulArriba, 0);
    EXPECT_GT(azulEnMedio, 100);

    // Every side taken off is no border at all (its colour kept for another time); "Sin relleno"
    // takes the fill away.
    QTest::mouseClick(d->ChkBordeSup, Qt::LeftButton);
    QTest::mouseClick(d->ChkBordeInf, Qt::LeftButton);
    QTest::mouseClick(d->BtnSinRelleno, Qt::LeftButton);
    const QByteArray sinBorde = d->currentTemplate().toXml();
    EXPECT_FALSE(sinBorde.contains("border=")) << sinBorde.toStdString();
    EXPECT_FALSE(sinBorde.contains("border-sides")) << sinBorde.toStdString();
    EXPECT_FALSE(sinBorde.contains("fill")) << sinBorde.toStdString();
    while (d->undoStack()->canUndo())
        d->AcDeshacer->trigger();
    EXPECT_EQ(d->currentTemplate().toXml(), ReportTemplate::parse(kVentas).toXml());
}

// Closing asks to save only when the template changed; "Cancelar" keeps the designer open.
TEST_F(DisenadorVentas, CerrarConCambiosPreguntaSiSeGuardan) {
    using platform::ui::Answer;
    struct Caso {
        const char* que;
        bool edita, deshace;
        std::optional<Answer> respuesta; // none: no question
        bool conBoton;                   // "Cerrar", else the window's own close
        bool cierra, guarda;
    };
    const Caso casos[] = {
        {"sin cambios", false, false, std::nullopt, true, true, false},
        {"cambios deshechos", true, true, std::nullopt, false, true, false},
        {"Cancelar", true, false, Answer::Cancel, false, false, false},
        {"No", true, false, Answer::No, true, true, false},
        {"Sí", true, false, Answer::Yes, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        dialogos.shown.clear();
        auto v = abrir();
        TemplateDesigner* d = v->Disenador;
        if (c.edita) {
            clic(d, 0, {50, 4});
            QTest::keyClick(d->view(), Qt::Key_Right);
        }
        if (c.deshace)
            d->AcDeshacer->trigger();
        if (c.respuesta)
            dialogos.queueAnswer(*c.respuesta);
        if (c.conBoton)
            QTest::mouseClick(v->BtnCerrar, Qt::LeftButton);
        else
            v->close();
        EXPECT_EQ(dialogos.shown, c.respuesta
                                      ? QStringList{QStringLiteral("¿Desea guardar los cambios del reporte?")}
                                      : QStringList());
        EXPECT_EQ(v->isVisible(), !c.cierra);
        EXPECT_EQ(archivo(), c.guarda ? d->currentTemplate().toXml() : QByteArray(kVentas));
        const PreparedReport p = impresa();
        if (const PageItem* it = c.guarda ? item(p, QStringLiteral("Ventas de Ana")) : nullptr) {
            EXPECT_DOUBLE_EQ(it->rect.x(), 10.5);
        }
    }
}

// Enter in a field of the panel takes its value and nothing more: no button of the designer
// (the colour last chosen, the preview) is pressed by it.
TEST_F(DisenadorVentas, EnterEnElPanelNoPulsaBotones) {
    auto v = abrir();
    TemplateDesigner* d = v->Disenador;
    clic(d, 0, {50, 4});
    dialogos.queueText(QStringLiteral("#ff0000"));
    QTest::mouseClick(d->BtnColorBorde, Qt::LeftButton);
    for (QDoubleSpinBox* campo : {d->SpnX, d->SpnGrosor}) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QStringLiteral("2"));
        QTest::keyClick(campo, Qt::Key_Return);
    }
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("Color del borde")});
    EXPECT_EQ(v->Pestanas->currentWidget(), d);
    EXPECT_EQ(objeto(d, 0, 0).rect.x(), 2);
    EXPECT_EQ(objeto(d, 0, 0).thickness, 2);
}

// On a narrow screen the page opens from its left, with the bands' names beside it in sight.
TEST_F(Disenador, LaPaginaAbreDesdeSuIzquierda) {
    TFrmDisenador v(ctx, ruta, datos());
    v.resize(1600, 900);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Narrowed once shown, as when the window manager fits it to a smaller screen.
    v.resize(1024, 740);
    QGraphicsView* vista = v.Disenador->view();
    ASSERT_GT(vista->horizontalScrollBar()->maximum(), 0) << "the page is wider than the view";
    EXPECT_GE(vista->mapFromScene(vista->sceneRect().topLeft()).x(), 0);
    EXPECT_GE(vista->mapFromScene(vista->sceneRect().topLeft()).y(), 0);
}
