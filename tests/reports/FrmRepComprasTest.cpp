/*
 * Checks the purchases report window: its opening state, the choice of families, a failing query,
 * and the dialog that stores the preset and restores a template. Every test opens the window with
 * abrirCompras, and the window runs on opening unless the blank preset is stored. Ticked families
 * are read with marcadas, printed text comes from textoPdf and warnings from dialogos, whose list
 * is cleared where a test compares what one run adds.
 */
#include "reports/FrmRepCompras.h"
#include "VentanasReportes.h"
#include "reports/FrmReporteConf.h"
#include "shell/FraReportePers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class FrmRepComprasTest : public prueba::VentanaReportePrueba {
protected:
    TFrmRepCompras* abrirCompras() { return abrir<TFrmRepCompras>("AcRepCompras"); }
    // Returns the names in list order, so the expected lists must follow that order too.
    static QStringList marcadas(const QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                r << l->item(i)->text();
        return r;
    }
};

TEST_P(FrmRepComprasTest, AbreConElMesYTodasLasFamiliasYMuestraLasTresSecciones) {
    TFrmRepCompras* w = abrirCompras();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Compras"));
    EXPECT_EQ(w->FraReportePers1->NombreReporte, QStringLiteral("Reporte de Compras"));
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 1));
    EXPECT_TRUE(w->RbGeneral->isChecked());
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_EQ(marcadas(w->LstFamilias), QStringList({"Bebidas", "Panadería"}));
    const QString texto = textoPdf(w, QStringLiteral("Compras"));
    for (const char* esperado :
         {"Reporte de Compras", "Compras por Día", "3/11/2026", "196.00", "Compra No. 2", "Abarrotes Sur",
          "noviembre 03, 2026", "Beatriz", "Compras por Proveedor", "Distribuidora Norte", "260.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Galletas has no family to tick: it is in the day's total but not listed.
    EXPECT_FALSE(texto.contains(QStringLiteral("Galletas")));
}

TEST_P(FrmRepComprasTest, SinFamiliasMarcadasAvisaYUnaFamiliaAcotaElDetallado) {
    TFrmRepCompras* w = abrirCompras();
    ASSERT_TRUE(w);
    w->AbrirPanel(true);
    // The box starts checked with every family ticked, so one click unticks them all.
    w->CheckBox1->click();
    EXPECT_TRUE(marcadas(w->LstFamilias).isEmpty());
    // Kept to show that a refused run leaves the earlier report in place.
    const auto paginas = w->FraReportePers1->Preparado().pages.size();
    dialogos.shown.clear();
    w->AcAceptar->trigger();
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Por favor selecciona una familia, gracias!")});
    EXPECT_TRUE(w->PanelAbierto());
    // The early exit must leave the action usable, or the user could not try again after ticking a
    // family.
    EXPECT_TRUE(w->AcAceptar->isEnabled());
    EXPECT_EQ(w->FraReportePers1->Preparado().pages.size(), paginas);

    // Space ticks the current family, as in any check list.
    w->LstFamilias->setFocus();
    // Row 1 is Panadería, since the list holds Bebidas and then Panadería.
    w->LstFamilias->setCurrentRow(1);
    QTest::keyClick(w->LstFamilias, Qt::Key_Space);
    EXPECT_EQ(marcadas(w->LstFamilias), QStringList{QStringLiteral("Panadería")});
    w->RbDetallado->click();
    w->AcAceptar->trigger();
    // The list was not cleared after the warning, so a size of 1 means that this second run added
    // no message.
    EXPECT_EQ(dialogos.messages().size(), 1);
    const QString texto = textoPdf(w, QStringLiteral("ComprasDetallado"));
    for (const char* esperado :
         {"Reporte de Compras Detallado", "Panadería", "Pan", "Costo Promedio", "6.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Refresco belongs to Bebidas, which is no longer ticked.
    EXPECT_FALSE(texto.contains(QStringLiteral("Refresco")));
}

TEST_P(FrmRepComprasTest, UnErrorDeLaBaseSeMuestraComoErrorYNoComoFaltaDeFamilias) {
    TFrmRepCompras* w = abrirCompras();
    ASSERT_TRUE(w);
    // The families stay ticked, so the only thing that can fail is the query on the renamed table.
    sql(QStringLiteral("ALTER TABLE Tbl_App_KardexCompras RENAME TO Tbl_App_KardexComprasFuera"));
    dialogos.shown.clear();
    w->AcAceptar->trigger();
    ASSERT_EQ(dialogos.messages().size(), 1);
    // Letter case is ignored because engines can report the table name in different case.
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("tbl_app_kardexcompras"), Qt::CaseInsensitive))
        << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(w->AcAceptar->isEnabled());
}

TEST_P(FrmRepComprasTest, ElDialogoGuardaEnBlancoYRestauraLaPlantillaElegida) {
    TFrmRepCompras* w = abrirCompras();
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración Reporte de Compras"));
    ASSERT_EQ(d->PageControl1->count(), 2);
    d->findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->click(); // "En Blanco"
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Valor1 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = 19"))
            .toString(),
        QStringLiteral("En Blanco"));

    ASSERT_EQ(d->Plantillas.size(), 2);
    d->Plantillas[1]->click(); // "Detallado"
    const QString trabajo = w->RutaPlantilla(QStringLiteral("ComprasDetallado"));
    // Overwrites the working template with a stub lacking the title, so finding the title later
    // proves that the file was replaced.
    QFile f(trabajo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<report name=\"x\"/>");
    f.close();
    // The answer is queued before the click, because Button2 asks for confirmation while the click
    // is still being handled.
    dialogos.queueYes();
    d->Button2->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El reporte ha sido restaurado a su archivo original."));
    // Reopening the same path reads the restored contents; the file was closed before the click so
    // that it could be replaced.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Reporte de Compras Detallado"));
    f.close();
    d->close();

    // The next window opens blank: the panel open, the first of the month and today, nothing run.
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    TFrmRepCompras* otra = abrirCompras();
    ASSERT_TRUE(otra);
    EXPECT_TRUE(otra->PanelAbierto());
    EXPECT_EQ(otra->Fecha1->selectedDate(), QDate(2026, 11, 1));
    EXPECT_EQ(otra->Fecha2->selectedDate(), QDate(2026, 11, 30));
    EXPECT_TRUE(otra->FraReportePers1->Preparado().pages.empty());
}

QUVO_MOTORES(FrmRepComprasTest);

} // namespace
