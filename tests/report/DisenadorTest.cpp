#include "platform/report/Report.h"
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
