/*
 * Drives the catalogue, export, inventory and restocking windows through their own widgets and
 * checks what each one prints. A test opens a window by its action name, sets options with
 * click(), runs the report with aceptar() and then reads the dialog messages, the panel state and
 * the text of the PDF. Messages pile up during a test, so the counts and lastMessage() checks
 * depend on the order of the steps. The expected names and figures come from sample data that the
 * tests share.
 */
#include "VentanasExistencias.h"
#include "reports/FrmRepCatCompletoProds.h"
#include "reports/FrmRepCatalogoProductos.h"
#include "reports/FrmRepInventarios.h"
#include "reports/FrmRepResurtido.h"
#include "reports/FrmReporteConf.h"
#include "shell/FraReportePers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// aceptar() takes the base window type, so one helper serves all the report windows opened here.
// It clicks the button instead of triggering AcAceptar, which puts the button's own connection
// under test too.
class FrmRepExistenciasTest : public prueba::VentanaExistenciasPrueba {
protected:
    // Runs the report as the user does, with "Aceptar".
    static void aceptar(TFrmReporte* w) { w->BtnAceptar->click(); }
};

// Takes one window through a refusal, a good run and a database failure. The order matters,
// because the message counts 1, 1 and 2 build on each other.
TEST_P(FrmRepExistenciasTest, ElCatalogoPideFamiliasYMuestraSoloLosPreciosPedidos) {
    auto* w = abrir<TFrmRepCatalogoProductos>("AcCatProductos");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Catálogo de Productos"));
    // No period: no dates, nothing run, the panel open and no family ticked.
    EXPECT_TRUE(w->PanelAbierto());
    // isHidden() tells whether the calendar itself was hidden; isVisible() would also be false
    // under a parent that is not shown.
    EXPECT_TRUE(w->Fecha1->isHidden());
    EXPECT_TRUE(w->FraReportePers1->Preparado().pages.empty());
    EXPECT_TRUE(marcadas(w->LstFamilias).isEmpty());
    EXPECT_EQ(w->CheckBox1->text(), QStringLiteral("Seleccionar Todas"));

    // Accepting with nothing ticked gives exactly one message and leaves the panel open and the
    // action enabled, so the user can correct the choice and run again.
    aceptar(w);
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("Por favor selecciona las familias que deseas mostrar, gracias!")});
    EXPECT_TRUE(w->PanelAbierto());
    EXPECT_TRUE(w->AcAceptar->isEnabled());

    // One click ticks both families. The message count is still 1 after the next run, which shows
    // that this time nothing was refused.
    w->CheckBox1->click();
    EXPECT_EQ(marcadas(w->LstFamilias), QStringList({"Bebidas", "Panadería"}));
    // Asks for the first price alone, which is why "Precio 2" and "Costo" must be missing from the
    // text below.
    w->RbPrecio[0]->click();
    aceptar(w);
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_FALSE(w->PanelAbierto());
    // One family per page.
    EXPECT_EQ(w->FraReportePers1->Preparado().pages.size(), 2u);
    const QString texto = textoPdf(w, QStringLiteral("CatalogoDeProductos"));
    EXPECT_EQ(faltan(texto, {"Catálogo de Productos", "Bebidas", "Aceite", "$125.28", "Precio 1", "Panadería",
                             "Entrega", "$34.80"}),
              QStringList())
        << texto.toStdString();
    // Levadura is listed by the inventory report for the same two families, yet this catalogue
    // must leave it out.
    for (const char* ausente : {"Precio 2", "Costo", "Levadura"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;

    // A failing database is told as such, not as families missing.
    sql(QStringLiteral("ALTER TABLE Tbl_App_Familias RENAME TO Tbl_App_FamiliasFuera"));
    // The families are still ticked, so the run gets past the selection check and reaches the
    // renamed table. The error has to name that table, in upper or lower case.
    aceptar(w);
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("tbl_app_familias"), Qt::CaseInsensitive))
        << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(w->AcAceptar->isEnabled());
}

// Uses one window in both of its modes: first the visual report, then the tab-separated text file,
// which must leave the first result on screen.
TEST_P(FrmRepExistenciasTest, LaExportacionMuestraElReporteOGuardaElTextoParaBasculas) {
    auto* w = abrir<TFrmRepCatCompletoProds>("AcCompletoProds");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FraReportePers1->NombreReporte,
              QStringLiteral("Reporte de Catálogo de Productos para Exportación"));
    EXPECT_TRUE(w->RbId->isChecked());
    EXPECT_TRUE(w->RbVisual->isChecked());
    aceptar(w);
    // Kept to compare after the export: writing the text file must not replace the pages already
    // prepared.
    const auto paginas = w->FraReportePers1->Preparado().pages.size();
    ASSERT_GT(paginas, 0u);
    const QString texto = textoPdf(w, QStringLiteral("CatCompletoProds"));
    EXPECT_EQ(faltan(texto, {"Jalapeño", "Levadura", "Abarrotes Sur", "Panadería", "Gravable"}),
              QStringList())
        << texto.toStdString();

    // QTemporaryDir deletes the folder and its contents when it goes out of scope. The QFile below
    // is declared later, so it is destroyed, and its file closed, before the folder goes.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("basculas.txt"));
    w->RadioButton3->click();
    w->RbNombre->click();
    // The answer is queued before the click because the file dialog is answered while click() is
    // still running. A cancel must leave no file behind.
    dialogos.queueCancel();
    aceptar(w);
    EXPECT_FALSE(QFile::exists(ruta));
    dialogos.queueText(ruta);
    aceptar(w);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without QIODevice::Text, so the CR LF endings reach the checks
    // untranslated on every platform.
    const QByteArray bytes = f.readAll();
    // By name: Aceite first; the last line ends with CR LF too.
    EXPECT_TRUE(bytes.startsWith("\tPLU\t4\t4\t7501000000042\tAceite\t116\t1\t10\r\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\tRefresco\t11.6\t1\t10\r\n")) << bytes.toStdString();
    // Eight line endings, the last line's included, mean eight lines, one for each product. The
    // progress bar below must stop at the same 8.
    EXPECT_EQ(bytes.count("\r\n"), 8);
    // The preview keeps the report it showed; the progress bar went as far as the products.
    EXPECT_EQ(w->FraReportePers1->Preparado().pages.size(), paginas);
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    EXPECT_EQ(w->ProgressBar1->value(), 8);
    // Neither the cancelled export nor the finished one may raise a message.
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_TRUE(w->AcAceptar->isEnabled());
}

// Checks all four boxes after every click, not just the one clicked, since each click can lock or
// release the others.
TEST_P(FrmRepExistenciasTest, LosFiltrosDeExistenciaSeExcluyenComoElUsuarioLosMarca) {
    auto* w = abrir<TFrmRepInventarios>("AcInventarios");
    ASSERT_TRUE(w);
    // Per box, in the order "no 0", "no negative", "only 0", "only negative": ticked (X) or not
    // (.), enabled (e) or not (d).
    const auto estado = [w] {
        // Each box adds two characters, so the result has eight. "Xe.e.d.d" reads: Chk0 ticked and
        // enabled, ChkNegativo clear and enabled, ChkSolo0 and ChkSoloNeg clear and disabled.
        QString r;
        for (const QCheckBox* c : {w->Chk0, w->ChkNegativo, w->ChkSolo0, w->ChkSoloNeg})
            r += QString(c->isChecked() ? u'X' : u'.') + (c->isEnabled() ? u'e' : u'd');
        return r;
    };
    // The steps are one continuous sequence. Ticking either "no" box locks both "only" boxes, and
    // they are released at the fourth step, when both "no" boxes are clear again. Ticking an
    // "only" box locks the other three: ChkSoloNeg gives ".d.d.dXe".
    const std::pair<QCheckBox*, const char*> pasos[] = {
        {w->Chk0, "Xe.e.d.d"},        {w->ChkNegativo, "XeXe.d.d"}, {w->Chk0, ".eXe.d.d"},
        {w->ChkNegativo, ".e.e.e.e"}, {w->ChkSoloNeg, ".d.d.dXe"},  {w->ChkSoloNeg, ".e.e.e.e"},
        {w->ChkSolo0, ".d.dXe.d"},
    };
    for (const auto& [caja, esperado] : pasos) {
        // click() does nothing on a disabled button, so each step has to use a box that the
        // previous state left enabled.
        caja->click();
        EXPECT_EQ(estado(), QString::fromLatin1(esperado)) << caja->objectName().toStdString();
    }
}

// The window opens with no family ticked and "Seleccionar Todas" off, and runs nothing until asked.
TEST_P(FrmRepExistenciasTest, AlAbrirNingunaFamiliaEstaMarcadaYNadaCorreHastaAceptar) {
    auto* w = abrir<TFrmRepInventarios>("AcInventarios");
    ASSERT_TRUE(w);
    EXPECT_EQ(marcadas(w->LstFamilias), QStringList());
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_TRUE(w->FraReportePers1->Preparado().pages.empty());
    EXPECT_TRUE(w->PanelAbierto());
    // Empty pages together with no message show that the report did not run at all on opening, as
    // opposed to running and being refused.
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();

    w->CheckBox1->click();
    EXPECT_EQ(marcadas(w->LstFamilias), QStringList({"Bebidas", "Panadería"}));
    aceptar(w);
    const QString texto = textoPdf(w, QStringLiteral("Inventarios"));
    EXPECT_EQ(faltan(texto, {"Reporte de Inventarios", "Bebidas", "Aceite", "Panadería", "Levadura"}),
              QStringList())
        << texto.toStdString();
}

// Covers the extra condition that RbAlmacen brings: a warehouse is needed as well as families, and
// the combo is usable only while that option is chosen.
TEST_P(FrmRepExistenciasTest, OtroAlmacenPideElAlmacenYLasFamiliasYMuestraSuExistencia) {
    auto* w = abrir<TFrmRepInventarios>("AcInventarios");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->CmbAlmacenes->isEnabled());
    w->RbAlmacen->click();
    EXPECT_TRUE(w->CmbAlmacenes->isEnabled());
    // This first run lacks both a warehouse and a family, but only the warehouse is reported. The
    // second run has the warehouse and reports the family, so the two messages come in that order.
    aceptar(w);
    // findText() gives -1 for an unknown name, which would clear the combo, so "Bodega" must match
    // the sample warehouse exactly.
    w->CmbAlmacenes->setCurrentIndex(w->CmbAlmacenes->findText(QStringLiteral("Bodega")));
    aceptar(w);
    EXPECT_EQ(dialogos.messages(), QStringList({"Por favor selecciona un almacén. Gracias!",
                                                "Por favor selecciona una familia, gracias!"}));
    EXPECT_TRUE(w->FraReportePers1->Preparado().pages.empty());
    EXPECT_TRUE(w->PanelAbierto());

    w->CheckBox1->click();
    aceptar(w);
    const QString texto = textoPdf(w, QStringLiteral("Inventarios"));
    // Negative stock is printed as it stands: the list must hold -1.00 as well as 7.00.
    EXPECT_EQ(faltan(texto, {"Reporte de Inventarios", "Almacén: Bodega", "Bebidas", "Aceite", "Refresco",
                             "Pan", "-1.00", "7.00"}),
              QStringList())
        << texto.toStdString();
    // No stock row in that warehouse: not listed.
    EXPECT_FALSE(texto.contains(QStringLiteral("Levadura")));

    // The settings dialog is opened with show() and not exec(), so control comes back here and the
    // test can go on clicking in it.
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración Reporte de Existencias"));
    ASSERT_EQ(d->PageControl1->count(), 1);
    EXPECT_EQ(d->PageControl1->tabText(0), QStringLiteral("Modificación"));
    // ASSERT ends the test on a wrong size, which keeps Plantillas[1] below within range.
    ASSERT_EQ(d->Plantillas.size(), 2);
    d->Plantillas[1]->click();
    EXPECT_EQ(d->PlantillaElegida(), QStringLiteral("ExistenciasXProveedor"));
    // Restoring asks for confirmation, so the "yes" has to be waiting before Button2 is clicked.
    dialogos.queueYes();
    d->Button2->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El reporte ha sido restaurado a su archivo original."));
    d->close();
}

// Families and suppliers sit on two pages of one tab widget, and only the page on show supplies
// the filter. The family run comes first and leaves its tick in place for the supplier run.
TEST_P(FrmRepExistenciasTest, ElResurtidoUsaLaPaginaElegidaYOcultaLoQueNoHayQuePedir) {
    auto* w = abrir<TFrmRepResurtido>("AcResurtido");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->opciones->tabText(w->opciones->currentIndex()), QStringLiteral("Por Familia"));
    const QString falta =
        QStringLiteral("Por favor selecciona los proveedores o familias que deseas mostrar. Gracias!");
    aceptar(w);
    EXPECT_EQ(dialogos.lastMessage(), falta);

    marcar(w->LstFamilias, QStringLiteral("Bebidas"));
    w->RbMinimo->click();
    aceptar(w);
    QString texto = textoPdf(w, QStringLiteral("ResurtidoFamilia"));
    EXPECT_EQ(faltan(texto, {"Reporte de Resurtido de Inventarios", "Bebidas", "Refresco"}), QStringList())
        << texto.toStdString();
    // Aceite is at its minimum: nothing to buy up to it.
    EXPECT_FALSE(texto.contains(QStringLiteral("Aceite")));

    // The page shown chooses: no supplier ticked yet.
    w->opciones->setCurrentIndex(0);
    aceptar(w);
    // Bebidas is still ticked on the other page, but it does not count here. Both refusals have
    // the same text, so only the count, now 2, proves that a second one appeared.
    EXPECT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(dialogos.lastMessage(), falta);
    marcar(w->LstProveedores, QStringLiteral("Abarrotes Sur"));
    // Changes the target from minimum to maximum and adds the statistics, so the figures below
    // belong to this mix of options and not to the family run.
    w->RbMAximo->click();
    w->ChkEstadisticas->click();
    aceptar(w);
    texto = textoPdf(w, QStringLiteral("ResurtidoProveedor"));
    EXPECT_EQ(faltan(texto, {"Abarrotes Sur", "Levadura", "Pan", "17.00", "10.00", "5.00", "7.00"}),
              QStringList())
        << texto.toStdString();
    // Refresco was in the family run. Its absence shows that the supplier filter took the place of
    // the family filter and was not added to it.
    EXPECT_FALSE(texto.contains(QStringLiteral("Refresco")));
}

// TEST_P only defines the cases; this line supplies the database engines they run on.
QUVO_MOTORES(FrmRepExistenciasTest);

} // namespace
