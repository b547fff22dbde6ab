/*
 * Drives the sales report window from inside the real main window, once per database engine,
 * against a month of sales written by the fixture. The clock, the main window and the sales rows
 * are set up in that order; abrir() then fires the menu action and hands back the window it
 * opened. Tests store preferences before abrir(), change controls after it, trigger AcAceptar to
 * run again, and read the outcome from FraReportePers1->Preparado(). Answers to questions are
 * queued in dialogos beforehand, because a question is asked while the click is still being
 * handled.
 */
#include "reports/FrmRepVentas.h"
#include "../sales/PdfPrueba.h"
#include "VentasMes.h"
#include "platform/core/Clock.h"
#include "platform/report/ReportView.h"
#include "reports/FrmReporteConf.h"
#include "reports/PanelParametros.h"
#include "reports/RegistrarReportes.h"
#include "shell/FraReportePers.h"
#include "support/Principal.h"
#include <QPushButton>

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// The last day of November, so "first of the month to today" spans 1 to 30 November and the
// expected dates can be literals.
const QDateTime kAhora(QDate(2026, 11, 30), QTime(18, 0));

class FrmRepVentasTest : public prueba::PrincipalPrueba {
protected:
    FrmRepVentasTest() : PrincipalPrueba(RegistrarReportes) {}
    void SetUp() override {
        // Fixed before the main window is built, so code that asks for the date during
        // construction already gets kAhora. The rows come last because they are written through
        // p->cnn.
        platform::Clock::set(kAhora);
        PrincipalPrueba::SetUp();
        prueba::escribirMes(p->cnn);
    }
    void TearDown() override {
        // Destroys the closed windows while the main window they belong to still exists.
        liberarCerradas();
        PrincipalPrueba::TearDown();
        // The clock is shared by the whole process; leaving kAhora in it would carry over into
        // later tests.
        platform::Clock::set({});
    }
    // Gives null when no subwindow is active or the active one holds another kind of window, so
    // callers assert the result before using it.
    TFrmRepVentas* abrir() {
        ejecutar("AcVentasDia");
        QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<TFrmRepVentas*>(sub->widget()) : nullptr;
    }
    // A reference to the live user's settings. The window reads them while opening, so a test has
    // to change them before abrir().
    TUsuarioSettings& preferencias() { return p->UsuarioActual->ConfRepVentas; }
    // Joins the text pieces of the report with spaces, so one contains() can look through the
    // whole report.
    QString textoVista(TFrmRepVentas* w) { return w->FraReportePers1->Preparado().texts().join(u' '); }
};

TEST_P(FrmRepVentasTest, SinPreferenciaMuestraElMesEnCursoYCorreAlAbrir) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Ventas"));
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 1));
    EXPECT_EQ(w->Fecha2->selectedDate(), QDate(2026, 11, 30));
    EXPECT_FALSE(w->PanelAbierto());
    // The action is disabled during a run, so finding it enabled means the run made on opening has
    // ended.
    EXPECT_TRUE(w->AcAceptar->isEnabled());
    EXPECT_EQ(w->FraReportePers1->NombreReporte, QStringLiteral("Reporte de Ventas por Día"));
    EXPECT_GT(w->FraReportePers1->Reporte->pageCount(), 0);

    // The factory template, printed to PDF and read back, carries the month's figures.
    // One file per engine: both cases run at once and would overwrite each other's PDF.
    const QString pdf =
        QDir(carpetaSalida())
            .filePath(QString::number(static_cast<int>(GetParam())) + QStringLiteral("_ReporteVentas.pdf"));
    // The PDF and the picture below both go to this folder, and neither write would create it.
    QDir().mkpath(carpetaSalida());
    const QString texto = prueba::TextoPdf(w->FraReportePers1->Preparado(), pdf);
    for (const char* esperado :
         {"Reporte de Ventas", "Bebidas", "Panadería", "Refresco", "107.80", "58.00", "26.95"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    w->grab().save(QDir(carpetaSalida()).filePath(QStringLiteral("ReporteVentas.png")));
}

// Folded after the run, the parameters panel is a narrow bar whose "||||" handle and two buttons
// show whole, one above the other; a click on the handle opens it again.
TEST_P(FrmRepVentasTest, ElPanelPlegadoMuestraSuAsaYSusBotones) {
    p->resize(1024, 768);
    mostrarSinMenu();
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->PanelAbierto());
    TPanelParametros* panel = w->SVParametros;
    // Child geometry is expressed in the parent's coordinates, so the bar is taken from (0, 0) and
    // not from the panel's own position.
    const QRect barra(QPoint(0, 0), panel->size());
    for (QWidget* c :
         std::initializer_list<QWidget*>{panel->RzLabel2, panel->BtnActualizar, panel->BtnConfiguracion}) {
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_TRUE(c->isVisible());
        // A control may be narrower than its size hint if it fills the bar less 4 pixels: with a
        // hint of 60 in a bar of 40, a width of 36 is enough.
        EXPECT_GE(c->width(), std::min(c->sizeHint().width(), barra.width() - 4));
        EXPECT_TRUE(barra.contains(c->geometry()));
    }
    EXPECT_LT(panel->RzLabel2->geometry().bottom(), panel->BtnActualizar->geometry().top());
    QTest::mouseClick(panel->RzLabel2, Qt::LeftButton, Qt::NoModifier, panel->RzLabel2->rect().center());
    EXPECT_TRUE(w->PanelAbierto());
    // Once open, the button no longer starts below the handle, the reverse of the folded check
    // above.
    EXPECT_LT(panel->BtnActualizar->geometry().top(), panel->RzLabel2->geometry().bottom());
}

// The factory "Ventas" template charts its datasets: sales per day, per family, the best
// sellers, the marketing media and the number of sales per day, one bar or point per row; an
// excluded figure takes its chart with it, the per-day chart stays.
TEST_P(FrmRepVentasTest, LaPlantillaVentasGraficaSusDatos) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    // Counts the filled frames of one colour. The charts use different colours, so the count is
    // the number of bars or points of a single chart. It reads Preparado() on each call and
    // therefore sees the latest run.
    const auto barras = [&](const char* color) {
        int n = 0;
        for (const auto& pagina : w->FraReportePers1->Preparado().pages)
            for (const auto& it : pagina.items)
                if (it.kind == platform::report::PageItem::Kind::Frame &&
                    it.fill == QColor::fromString(QLatin1String(color)))
                    ++n;
        return n;
    };
    const struct {
        const char* color;
        const char* titulo;
        // filas is the count after the run on opening, excluidas the count after the three figures
        // are switched off: 3 stays 3 for the per-day charts, the others drop to 0.
        int filas, excluidas;
    } graficas[] = {{"#4a7ebb", "Ventas por día", 3, 3},
                    {"#9bc61a", "Ventas por Familia", 3, 0},
                    {"#e8a33c", "Los 20 productos más vendidos", 3, 0},
                    {"#8e5ea2", "Ventas por medio de mercadotecnia", 2, 0},
                    {"#c0504d", "Número de ventas por día", 3, 3}};
    const QString texto = textoVista(w);
    for (const auto& g : graficas) {
        EXPECT_EQ(barras(g.color), g.filas) << g.titulo;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(g.titulo))) << g.titulo;
    }
    w->AbrirPanel(true);
    // click() flips a box from its opening state, in which its chart was drawn, so these clicks
    // take the figures out.
    for (QCheckBox* c : {w->ChkFamilia, w->ChkTop, w->ChkMerca})
        c->click();
    w->AcAceptar->trigger();
    for (const auto& g : graficas)
        EXPECT_EQ(barras(g.color), g.excluidas) << g.titulo;
}

TEST_P(FrmRepVentasTest, EnBlancoAbreElPanelSinCorrerYConservaElMes) {
    preferencias().GuardarValor1(QStringLiteral("En Blanco"));
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->PanelAbierto());
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 1));
    EXPECT_EQ(w->FraReportePers1->Reporte->pageCount(), 0);
}

// "abc" is not a whole number, so it counts as 1: one week back from 30 November gives 23
// November.
TEST_P(FrmRepVentasTest, UnaCantidadPersonalizadaQueNoEsEnteraCuentaComoUno) {
    // The three values are the mode, the amount and the unit, and they are read together.
    preferencias().GuardarValor1(QStringLiteral("Personalizado"));
    preferencias().GuardarValor2(QStringLiteral("abc"));
    preferencias().GuardarValor3(QStringLiteral("Semanas"));
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 23));
    EXPECT_GT(w->FraReportePers1->Reporte->pageCount(), 0);
}

TEST_P(FrmRepVentasTest, UnErrorEnLaCorridaSeMuestraYLaVentanaVuelveAReposo) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    // Renamed after the run on opening has succeeded, so the failure belongs to the run triggered
    // below.
    sql(QStringLiteral("ALTER TABLE Tbl_App_Familias RENAME TO Tbl_App_FamiliasFuera"));
    dialogos.shown.clear();
    w->AcAceptar->trigger();
    ASSERT_EQ(dialogos.messages().size(), 1);
    // Engines differ in the letter case they use for a table name in an error, hence the
    // comparison without case.
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("tbl_app_familias"), Qt::CaseInsensitive));
    EXPECT_TRUE(w->AcAceptar->isEnabled());
    EXPECT_TRUE(w->Cerrar());
}

TEST_P(FrmRepVentasTest, MientrasCorreNoSeCierra) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    // Cerrar() takes a disabled AcAceptar as a run in progress, which lets the test imitate one
    // without timing. The refusal is silent, and enabling the action again is enough to allow
    // closing.
    w->AcAceptar->setEnabled(false);
    EXPECT_FALSE(w->Cerrar());
    EXPECT_TRUE(dialogos.messages().isEmpty());
    w->AcAceptar->setEnabled(true);
    EXPECT_TRUE(w->Cerrar());
}

TEST_P(FrmRepVentasTest, LasVariantesDeIvaFiltranPorUsuarioYNoPorAlmacen) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    w->CmbAlmacenes->setCurrentIndex(1);
    w->RbPorP->click();
    EXPECT_FALSE(w->CmbAlmacenes->isEnabled());
    EXPECT_EQ(w->CmbAlmacenes->currentText(), QStringLiteral("Todos"));
    // isHidden() reports the panel's own state. isVisible() would also be false merely because the
    // main window is not on screen.
    EXPECT_TRUE(w->Panel3->isHidden());
    w->CmbUsuarios->setCurrentText(QStringLiteral("Beatriz"));
    w->AcAceptar->trigger();
    const QString texto = textoVista(w);
    EXPECT_TRUE(texto.contains(QStringLiteral("Usuario: Beatriz"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Galletas")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Refresco")));

    // Going back undoes both effects: the warehouse box is enabled again and the user filter
    // "Beatriz" is dropped.
    w->rbgeneral->click();
    EXPECT_TRUE(w->CmbAlmacenes->isEnabled());
    EXPECT_EQ(w->CmbUsuarios->currentText(), QStringLiteral("Todos"));
    EXPECT_FALSE(w->Panel3->isHidden());
}

TEST_P(FrmRepVentasTest, ElDialogoGuardaElPeriodoAlMomento) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración Reporte de Ventas"));
    EXPECT_EQ(d->PageControl1->tabText(0), QStringLiteral("Preferencias"));
    // The upper limit depends on the unit: 500 is cut to 100 when the unit becomes "Años", and the
    // reduced amount is what gets stored.
    d->SECantidadInicial->setValue(500);
    d->CmbTipoCantidadInicial->setCurrentText(QStringLiteral("Años"));
    EXPECT_EQ(d->SECantidadInicial->value(), 100);
    // Read straight from the table while the dialog is still open, which proves that no confirming
    // step is needed.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Valor2 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = 1"))
            .toString(),
        QStringLiteral("100"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Valor3 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = 1"))
            .toString(),
        QStringLiteral("Años"));
    d->findChild<QRadioButton*>(QStringLiteral("RadioButton5"))->click();
    d->close();

    // The stored period applies to the next window, as a fresh user object reads it.
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    TFrmRepVentas* otra = abrir();
    ASSERT_TRUE(otra);
    // 100 years before 30 November 2026.
    EXPECT_EQ(otra->Fecha1->selectedDate(), QDate(1926, 11, 30));

    // Opening the dialog again shows what was stored.
    TFrmReporteConf* d2 = otra->CrearDialogo();
    d2->show();
    EXPECT_TRUE(d2->findChild<QRadioButton*>(QStringLiteral("RadioButton5"))->isChecked());
    EXPECT_EQ(d2->SECantidadInicial->value(), 100);
    EXPECT_EQ(d2->CmbTipoCantidadInicial->currentText(), QStringLiteral("Años"));
    d2->close();
}

TEST_P(FrmRepVentasTest, RestaurarElReportePreguntaYCopiaElOriginalElegido) {
    TFrmRepVentas* w = abrir();
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->Plantillas[1]->setChecked(true); // "Desglose de IVA"
    EXPECT_EQ(d->PlantillaElegida(), QStringLiteral("DesgloseIVA"));
    const QString trabajo = w->RutaPlantilla(QStringLiteral("DesgloseIVA"));
    // A marker replaces the working template, so later reads can tell whether the restore touched
    // it. The file is closed before the restore, which flushes the marker and frees the file.
    QFile f(trabajo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<report name=\"x\"/>");
    f.close();

    // With "No" the marker must survive.
    dialogos.queueNo();
    d->Button2->click();
    QFile leido(trabajo);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), QByteArray("<report name=\"x\"/>"));
    leido.close();

    dialogos.queueYes();
    d->Button2->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El reporte ha sido restaurado a su archivo original."));
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(leido.readAll().contains("Desglose de IVA"));
    leido.close();

    // Removes the original that the restore copies from, so accepting now has to end in the error
    // message.
    QFile::remove(QDir(p->RutaServerArchivos).filePath(QStringLiteral("RestoreReports/DesgloseIVA.xml")));
    dialogos.queueYes();
    d->Button2->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "Ocurrió un error en la restauración del archivo original, favor de contactar a soporte."));
    d->close();
}

// Supplies the engines as parameters; googletest runs no TEST_P case of a suite that is not
// instantiated.
QUVO_MOTORES(FrmRepVentasTest);

} // namespace
