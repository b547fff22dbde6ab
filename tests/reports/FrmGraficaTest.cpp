/*
 * Opens the sales chart and the sales versus collections chart through the main window's actions
 * and checks the plotted series, the saved pictures, the stored date preset and the answer to Esc.
 * The tests share a clock fixed at 30/11/2026 18:00 and a database holding the month of sales plus
 * one credit payment in September. A window comes from abrir; guardar then queues a path in
 * dialogos and clicks the save button, so the file dialog is answered without a user.
 */
#include "reports/FrmGrafica.h"
#include "VentasMes.h"
#include "platform/core/Clock.h"
#include "reports/FrmReporteConf.h"
#include "reports/FrmVentasVsCobranza.h"
#include "reports/RegistrarReportes.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

class FrmGraficaTest : public prueba::PrincipalPrueba {
protected:
    FrmGraficaTest() : PrincipalPrueba(RegistrarReportes) {}
    void SetUp() override {
        // The clock is fixed before the base SetUp, so whatever reads the date from then on sees
        // 30/11/2026; the default ranges expected below are counted from it.
        platform::Clock::set(QDateTime(QDate(2026, 11, 30), QTime(18, 0)));
        PrincipalPrueba::SetUp();
        prueba::escribirMes(p->cnn);
        // Gives September a collection of 100 in a month without sales, which the sales versus
        // collections test needs.
        prueba::insertar(
            p->cnn, "Tbl_App_SaldosCredito",
            {{"Id", 1}, {"Fecha", QDateTime(QDate(2026, 9, 10), QTime(11, 0))}, {"Cantidad", 100.0}});
    }
    void TearDown() override {
        liberarCerradas();
        PrincipalPrueba::TearDown();
        // The clock is static and would carry the fixed time into later tests, so a null date is
        // set once the base has finished.
        platform::Clock::set({});
    }
    // Returns null when no subwindow is active or its widget is of another class, so callers
    // assert the result before using it.
    template <class T> T* abrir(const char* accion) {
        ejecutar(accion);
        QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    QString guardar(QPushButton* boton, const QString& nombre) {
        QDir().mkpath(carpetaSalida());
        // One file per engine: both cases run at once and would remove each other's picture.
        const QString ruta =
            QDir(carpetaSalida()).filePath(QString::number(static_cast<int>(GetParam())) + u'_' + nombre);
        // Removing the picture of an earlier run means that a readable image afterwards was
        // written by this click.
        QFile::remove(ruta);
        dialogos.queueText(ruta);
        boton->click();
        return ruta;
    }
};

TEST_P(FrmGraficaTest, LaGraficaDeVentasMuestraElAnoYSeGuardaComoImagen) {
    auto* w = abrir<TFrmGrafica>("AcGraficaVentas");
    ASSERT_TRUE(w);
    // Without a preset: the current year.
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 1, 1));
    ASSERT_EQ(w->Chart1->chart()->series().size(), 1);
    auto* linea = qobject_cast<QLineSeries*>(w->Chart1->chart()->series().first());
    ASSERT_TRUE(linea);
    EXPECT_EQ(linea->name(), QStringLiteral("Ventas"));
    ASSERT_EQ(linea->count(), 2); // October and November
    // Only months with sales get a point, so index 1 is November although the range starts in
    // January.
    EXPECT_DOUBLE_EQ(linea->at(1).y(), 107.8);
    EXPECT_TRUE(linea->pointLabelsVisible());

    w->RbPorDia->setChecked(true);
    w->ChkMostrarCant->setChecked(false);
    w->AcAceptar->trigger();
    // The series is fetched again because Aceptar may rebuild the chart and leave the earlier
    // pointer dangling.
    linea = qobject_cast<QLineSeries*>(w->Chart1->chart()->series().first());
    EXPECT_EQ(linea->count(), 4);
    EXPECT_FALSE(linea->pointLabelsVisible());
    auto* horas = qobject_cast<QAbstractBarSeries*>(w->Chart2->chart()->series().first());
    ASSERT_TRUE(horas);
    EXPECT_EQ(horas->barSets().first()->count(), 4); // 0, 9, 13 and 23 h (October's last sale too)

    const QString ruta = guardar(w->Button8, QStringLiteral("GraficaDeVentas.png"));
    EXPECT_FALSE(QImage(ruta).isNull());
    EXPECT_TRUE(dialogos.messages().isEmpty());
    // Cancelling the file dialog writes nothing.
    dialogos.queueCancel();
    EXPECT_FALSE(w->GuardarImagen(w->Chart2));
}

TEST_P(FrmGraficaTest, VentasContraCobranzaPonenCadaMesLado) {
    auto* w = abrir<TFrmVentasVsCobranza>("AcReporteVentasCobranza");
    ASSERT_TRUE(w);
    // Without a preset: three months back from the first of the month.
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 8, 1));
    auto* barras = qobject_cast<QBarSeries*>(w->Chart1->chart()->series().first());
    ASSERT_TRUE(barras);
    ASSERT_EQ(barras->barSets().size(), 2);
    EXPECT_EQ(barras->barSets()[0]->label(), QStringLiteral("Ventas Totales"));
    EXPECT_EQ(barras->barSets()[1]->label(), QStringLiteral("Cobranza"));
    auto* eje = qobject_cast<QBarCategoryAxis*>(w->Chart1->chart()->axes(Qt::Horizontal).first());
    ASSERT_TRUE(eje);
    EXPECT_EQ(eje->categories(), QStringList({"Sept./2026", "Oct./2026", "Nov./2026"}));
    // September has collections but no sales and still holds a 0 in the sales set, which keeps
    // both sets aligned with the categories: index 0 is September, index 2 November.
    EXPECT_DOUBLE_EQ(barras->barSets()[0]->at(0), 0.0);
    EXPECT_DOUBLE_EQ(barras->barSets()[0]->at(2), 107.8);
    EXPECT_DOUBLE_EQ(barras->barSets()[1]->at(0), 100.0);
    EXPECT_FALSE(QImage(guardar(w->Button8, QStringLiteral("GraficaDeVentasVsCobranza.png"))).isNull());
}

TEST_P(FrmGraficaTest, ElDialogoDeLaGraficaGuardaSuPreset) {
    auto* w = abrir<TFrmGrafica>("AcGraficaVentas");
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->PageControl1->count(), 1);                               // no templates to modify
    d->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->click(); // "6 meses"
    d->close();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Valor1 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = 3"))
            .toString(),
        QStringLiteral("6 Meses"));
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    auto* otra = abrir<TFrmGrafica>("AcGraficaVentas");
    ASSERT_TRUE(otra);
    // Six months back from the first of the current month: 01/11/2026 gives 01/05/2026.
    EXPECT_EQ(otra->Fecha1->selectedDate(), QDate(2026, 5, 1));
}

// Esc closes the sales versus collections dialog, as every parameters dialog, but not the sales
// chart's: that one closes only from its close box.
TEST_P(FrmGraficaTest, EscCierraElDialogoSalvoElDeLaGraficaDeVentas) {
    const struct {
        const char* accion;
        bool cierra;
    } casos[] = {{"AcGraficaVentas", false}, {"AcReporteVentasCobranza", true}};
    for (const auto& caso : casos) {
        auto* w = abrir<TFrmGraficaBase>(caso.accion);
        ASSERT_TRUE(w) << caso.accion;
        // QPointer turns null if closing deletes the dialog, so the checks below never touch a
        // dead object.
        QPointer<TFrmReporteConf> d = w->CrearDialogo();
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        // Esc goes first to an input inside the dialog, which could keep the key for itself, and
        // then to the dialog if it is still open.
        for (QWidget* foco : {static_cast<QWidget*>(d->SECantidadInicial), static_cast<QWidget*>(d.data())}) {
            if (!d || !d->isVisible())
                break;
            QTest::keyClick(foco, Qt::Key_Escape);
        }
        // A dialog counts as closed whether it was deleted or just hidden.
        EXPECT_EQ(!d || !d->isVisible(), caso.cierra) << caso.accion;
        if (d)
            d->close();
    }
}

QUVO_MOTORES(FrmGraficaTest);

} // namespace
