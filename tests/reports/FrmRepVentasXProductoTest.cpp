/*
 * Exercises the per-product movements window the way a user does: codes are typed into Edit7,
 * Return resolves them into rows of prodsgrid, and AcAceptar prints the report chosen by radio
 * button for those rows. The window opens on today's date without running, so tests widen the
 * dates with mes() and fill the list before triggering a run. Results are read back from the PDF
 * text, and warnings from dialogos. The product picker is modal, so the steps inside it are
 * scheduled before the key that opens it.
 */
#include "reports/FrmRepVentasXProducto.h"
#include "VentanasReportes.h"
#include "products/FrmBuscaProductos.h"
#include "reports/FrmReporteConf.h"
#include "shell/FraReportePers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

class FrmRepPorProductoTest : public prueba::VentanaReportePrueba {
protected:
    // Typing needs the main window on screen and active.
    void SetUp() override {
        // The base builds the main window that the next call puts on screen, so it goes first.
        VentanaReportePrueba::SetUp();
        mostrarSinMenu();
    }
    // A second call opens another window and leaves the first one open; the F4 test depends on
    // having two.
    TFrmRepVentasXProducto* abrirPorProducto() { return abrir<TFrmRepVentasXProducto>("AcVentasProducto"); }
    // The list as the grid shows it: "Id Nombre" per row, the empty last row as "".
    static QStringList lista(const QTableWidget* g) {
        // Reads columns 1 and 2; a cell without an item counts as empty text. Id "1" and name
        // "Refresco" give "1 Refresco", while the blank row gives a lone space that trimmed()
        // reduces to "".
        QStringList r;
        for (int f = 0; f < g->rowCount(); ++f) {
            const QTableWidgetItem* id = g->item(f, 1);
            const QTableWidgetItem* nombre = g->item(f, 2);
            const QString fila =
                (id ? id->text() : QString()) + QStringLiteral(" ") + (nombre ? nombre->text() : QString());
            r << fila.trimmed();
        }
        return r;
    }
    // Return is what looks the code up and adds the row; typing alone leaves the list unchanged.
    void escribirCodigo(TFrmRepVentasXProducto* w, const QString& codigo) {
        teclear(w->Edit7, codigo);
        tecla(w->Edit7, Qt::Key_Return);
    }
    // The whole month, as the user picks it on the calendars.
    static void mes(TFrmRepVentasXProducto* w) {
        // Both calendars start on 30 November, so without this a run would cover a single day.
        w->Fecha1->setSelectedDate(QDate(2026, 11, 1));
        w->Fecha2->setSelectedDate(QDate(2026, 11, 30));
    }
};

TEST_P(FrmRepPorProductoTest, AbreConHoyYElPanelAbiertoSinCorrer) {
    TFrmRepVentasXProducto* w = abrirPorProducto();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Movimientos Por Producto (KARDEX)"));
    EXPECT_EQ(w->FraReportePers1->NombreReporte, QStringLiteral("Reporte de Movimientos por Producto"));
    EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 30));
    EXPECT_EQ(w->Fecha2->selectedDate(), QDate(2026, 11, 30));
    EXPECT_TRUE(w->PanelAbierto());
    EXPECT_TRUE(w->chktodos->isChecked());
    EXPECT_TRUE(w->FraReportePers1->Preparado().pages.empty());
    // The list is not empty at the start: it holds one blank row.
    EXPECT_EQ(lista(w->prodsgrid), QStringList{QString()});
}

TEST_P(FrmRepPorProductoTest, LosCodigosTecleadosLlenanLaListaYUnoDesconocidoAvisa) {
    TFrmRepVentasXProducto* w = abrirPorProducto();
    ASSERT_TRUE(w);
    // "1" is Refresco's Id and Galletas' barcode: the first found, by Id, is added.
    escribirCodigo(w, QStringLiteral("1"));
    escribirCodigo(w, QStringLiteral("PAN-02"));
    EXPECT_EQ(lista(w->prodsgrid), QStringList({"1 Refresco", "2 Pan", ""}));
    // A code that was found clears the box, leaving it ready for the next one.
    EXPECT_TRUE(w->Edit7->text().isEmpty());
    EXPECT_TRUE(w->Label24->text().isEmpty());
    // Rows 0 and 1 hold the two products, so the current row is the blank one at the end.
    EXPECT_EQ(w->prodsgrid->currentRow(), 2);

    escribirCodigo(w, QStringLiteral("zzz"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
    // The rejected code stays in the box fully selected, so the next typing replaces it.
    EXPECT_EQ(w->Edit7->selectedText(), QStringLiteral("zzz"));
    // Still two products and the blank row: the unknown code added nothing.
    EXPECT_EQ(lista(w->prodsgrid).size(), 3);

    // Down goes to the list; leaving the box with a code typed adds it as Enter does.
    tecla(w->Edit7, Qt::Key_Down);
    EXPECT_TRUE(w->prodsgrid->hasFocus());
    EXPECT_EQ(w->prodsgrid->currentRow(), 0);
    teclear(w->Edit7, QStringLiteral("7501000000011"));
    tecla(w->Edit7, Qt::Key_Tab);
    // The barcode belongs to Refresco, which is already in the first row. The list keeps
    // duplicates, so it appears again as a third product row.
    EXPECT_EQ(lista(w->prodsgrid), QStringList({"1 Refresco", "2 Pan", "1 Refresco", ""}));

    w->AcLimpiar->trigger();
    EXPECT_EQ(lista(w->prodsgrid), QStringList{QString()});
}

TEST_P(FrmRepPorProductoTest, SinProductosAvisaSalvoQueSeMuestrenTodos) {
    TFrmRepVentasXProducto* w = abrirPorProducto();
    ASSERT_TRUE(w);
    mes(w);
    w->AcAceptar->trigger();
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("Por favor selecciona los productos que deseas, gracias!")});
    // The refused run leaves the window as it was: panel open, action enabled and no pages
    // prepared.
    EXPECT_TRUE(w->PanelAbierto());
    EXPECT_TRUE(w->AcAceptar->isEnabled());
    EXPECT_TRUE(w->FraReportePers1->Preparado().pages.empty());

    // This box asks for all products, which lifts the need for a list.
    w->CheckBox1->click();
    w->AcAceptar->trigger();
    // The count is still the one from the first attempt, so the second run gave no warning.
    EXPECT_EQ(dialogos.messages().size(), 1);
    const QString texto = textoPdf(w, QStringLiteral("VentasXProductoTodos"));
    for (const char* esperado : {"Galletas", "Refresco", "Pan", "Del 01/noviembre/2026 al 30/noviembre/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_P(FrmRepPorProductoTest, UnErrorDeLaBaseNoSeConfundeConUnaListaVacia) {
    TFrmRepVentasXProducto* w = abrirPorProducto();
    ASSERT_TRUE(w);
    // A product is in the list, so the message expected below cannot be the one about choosing
    // products.
    escribirCodigo(w, QStringLiteral("2"));
    sql(QStringLiteral("ALTER TABLE Tbl_Hist_PreciosyCostos RENAME TO Tbl_Hist_PreciosyCostosFuera"));
    // Selects the report that reads the renamed table; the other reports might not touch it.
    w->ChkCambios->click();
    dialogos.shown.clear();
    w->AcAceptar->trigger();
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(
        dialogos.lastMessage().contains(QStringLiteral("tbl_hist_preciosycostos"), Qt::CaseInsensitive))
        << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(w->AcAceptar->isEnabled());
}

TEST_P(FrmRepPorProductoTest, CadaReporteSeImprimeConLosProductosDeLaLista) {
    TFrmRepVentasXProducto* w = abrirPorProducto();
    ASSERT_TRUE(w);
    mes(w);
    // Puts Refresco and Pan in the list and leaves Galletas out, although Galletas was also sold
    // that month. Its absence from the reports shows that the list filters them.
    escribirCodigo(w, QStringLiteral("1"));
    escribirCodigo(w, QStringLiteral("2"));
    // Pairs a radio button with its PDF name and some texts its report must contain. The texts
    // include the report's title, so running the wrong report fails too.
    const struct {
        QRadioButton* radio;
        const char* pdf;
        QStringList textos;
    } casos[] = {
        {w->chktodos,
         "VentasXProducto",
         {"Ventas por Producto", "Bebidas", "Refresco", "58.00", "33.00", "10.00"}},
        {w->Chkmov,
         "KardexMovimientos",
         {"Movimientos por Producto (KARDEX)", "Refresco", "Módulo de Ajustes", "28.00", "Beatriz",
          "Compra"}},
        {w->ChkVentasVendedor,
         "VentasProdxVendedor",
         {"Ventas de Productos por Vendedor", "Carlos Méndez", "Diana Ruiz"}},
        {w->ChkCambios,
         "CambiosPreciosyCostos",
         {"Cambios de Precio y Costo", "Precio 1", "11.00", "Ajustes"}},
    };
    // The same window, dates and list serve the four runs, which also shows that one run does not
    // use up the list for the next.
    for (const auto& c : casos) {
        c.radio->click();
        w->AcAceptar->trigger();
        const QString texto = textoPdf(w, QString::fromLatin1(c.pdf));
        for (const QString& esperado : c.textos)
            EXPECT_TRUE(texto.contains(esperado)) << c.pdf << ": " << esperado.toStdString() << "\n"
                                                  << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Galletas"))) << c.pdf;
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(FrmRepPorProductoTest, LaBusquedaConF4EscribeEnLaVentanaQueLaPidio) {
    // The picker is reached through this global pointer, so it has to exist before F4 is pressed.
    // The main window is its parent and destroys it.
    FrmBuscaProductos = new TFrmBuscaProductos(*p, p.get());
    TFrmRepVentasXProducto* primera = abrirPorProducto();
    ASSERT_TRUE(primera);
    TFrmRepVentasXProducto* segunda = abrirPorProducto();
    ASSERT_TRUE(segunda);
    TFrmBuscaProductos* b = FrmBuscaProductos;
    bool mostrada = false;
    // F4 opens the picker modally and the key press does not return until it closes. The timer is
    // therefore armed first, and its steps run inside the picker's own event loop.
    QTimer::singleShot(0, b, [&] {
        mostrada = b->isVisible();
        QTest::keyClicks(b->Edit1, QStringLiteral("Galle"));
        // Fires the search timer by hand instead of waiting for the delay that follows typing.
        QMetaObject::invokeMethod(b->Timer1, "timeout");
        // With no rows, index (0, 0) would be invalid and Return would have nothing to choose.
        ASSERT_GT(b->DBGrid1->model()->rowCount(), 0);
        b->DBGrid1->setCurrentIndex(b->DBGrid1->model()->index(0, 0));
        b->DBGrid1->setFocus();
        QTest::keyClick(b->DBGrid1, Qt::Key_Return);
    });
    // The older window asks.
    primera->AlFrente();
    primera->Edit7->setFocus();
    QTest::keyClick(primera->Edit7, Qt::Key_F4);
    EXPECT_TRUE(mostrada);
    // This number is a class constant and is the same for both windows, so it cannot tell them
    // apart. The two checks on Edit7 show that the text reached the window that asked.
    EXPECT_EQ(b->ventana, TFrmRepVentasXProducto::kVentanaBusqueda);
    EXPECT_EQ(primera->Edit7->text(), QStringLiteral("3"));
    EXPECT_TRUE(segunda->Edit7->text().isEmpty());
    // The picker just writes the Id into the box; the product enters the list on Return, as with a
    // typed code.
    tecla(primera->Edit7, Qt::Key_Return);
    EXPECT_EQ(lista(primera->prodsgrid), QStringList({"3 Galletas", ""}));
}

TEST_P(FrmRepPorProductoTest, ElDialogoSoloModificaYRestauraLasCuatroPlantillas) {
    TFrmRepVentasXProducto* w = abrirPorProducto();
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Conf. Reporte de Movimientos por Producto"));
    // One tab here: this dialog has no "Preferencias" page, unlike the one of the sales report.
    ASSERT_EQ(d->PageControl1->count(), 1);
    EXPECT_EQ(d->PageControl1->tabText(0), QStringLiteral("Modificación"));
    ASSERT_EQ(d->Plantillas.size(), 4);
    d->Plantillas[1]->click(); // "Todos los Movimientos"
    EXPECT_EQ(d->PlantillaElegida(), QStringLiteral("KardexMovimientos"));
    dialogos.queueNo();
    d->Button2->click();
    // Questions are not counted in messages(), so declining leaves it empty; accepting adds the
    // confirmation checked below.
    EXPECT_TRUE(dialogos.messages().isEmpty());
    dialogos.queueYes();
    d->Button2->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El reporte ha sido restaurado a su archivo original."));
    d->close();
}

// Runs the cases above on the supported engines.
QUVO_MOTORES(FrmRepPorProductoTest);

} // namespace
