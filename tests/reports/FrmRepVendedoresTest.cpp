/*
 * Exercises five sales report windows inside the main window, where each opens from its action as
 * an MDI child. Before each test the clock is fixed on 30 November 2026 and a month of sales and
 * collections is written, so the opening period and the figures are known in advance. The tests
 * check the preview, the exported PDF, the messages and the settings saved for user 1. Preview
 * text read through vista() is enough for most option checks, while pdf() takes the longer way
 * through a file to test what is really printed.
 */
#include "../sales/PdfPrueba.h"
#include "CobranzaMes.h"
#include "platform/core/Clock.h"
#include "platform/report/ReportView.h"
#include "reports/FrmRepComVendedores.h"
#include "reports/FrmRepTopVentas.h"
#include "reports/FrmRepVentasGananciasCobranza.h"
#include "reports/FrmRepVentasXVendedor.h"
#include "reports/FrmReporteConf.h"
#include "reports/ListaMarcada.h"
#include "reports/RegistrarReportes.h"
#include "reports/RepVentasProveedor.h"
#include "shell/FraReportePers.h"
#include "support/Principal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

namespace {

// These two texts are compared whole with the last message, so they have to match the windows'
// wording to the letter. The two windows that filter by salesperson share this one.
const QString kSinVendedores = QStringLiteral("Por favor selecciona los vendedores que deseas, gracias!");
const QString kSinProveedores = QStringLiteral("Por favor selecciona los parámetros requeridos, gracias!");

// Hosts the report windows in a main window and adds ways to open them and read their text. Dates
// and data are set up again for each test, so no test depends on another.
class FrmRepVendedoresTest : public prueba::PrincipalPrueba {
protected:
    // Hands RegistrarReportes to the base, so that the main window of these tests knows the report
    // windows.
    FrmRepVendedoresTest() : PrincipalPrueba(RegistrarReportes) {}
    void SetUp() override {
        // The clock is set before the base prepares anything, so whatever reads the date during
        // set-up already sees 30 November at 18:00.
        platform::Clock::set(QDateTime(QDate(2026, 11, 30), QTime(18, 0)));
        PrincipalPrueba::SetUp();
        // Comes last because it writes through p->cnn, the connection that the base's SetUp() has
        // to have ready.
        prueba::escribirCobranzaMes(p->cnn);
    }
    // Runs in the reverse order of SetUp(): closed windows are released while the main window
    // still exists, then the base is torn down. The clock receives an empty QDateTime at the end,
    // so the fixed date does not stay set for later tests.
    void TearDown() override {
        liberarCerradas();
        PrincipalPrueba::TearDown();
        platform::Clock::set({});
    }
    // Runs the action and returns the widget of the active MDI window as T. The result is null
    // when no window is active and also when the widget is of another class, so the ASSERT_TRUE
    // after a call checks the type as well as the opening.
    template <class T = TFrmReporte> T* abrir(const char* accion) {
        ejecutar(accion);
        QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    // Joins the texts of the prepared report in their own order, without writing a file. Because
    // the order is kept, indexOf() on the result can tell which of two headings comes first.
    static QString vista(TFrmReporte* w) { return w->FraReportePers1->Preparado().texts().join(u' '); }
    // The report as printed: exported to PDF and read back.
    QString pdf(TFrmReporte* w, const char* accion) {
        // mkpath() creates missing parent folders and succeeds when the folder is already there,
        // so it can be called before each export.
        QDir().mkpath(carpetaSalida());
        // One file per engine: both cases run at once and would overwrite each other's PDF.
        const QString ruta = QDir(carpetaSalida())
                                 .filePath(QString::number(static_cast<int>(GetParam())) + u'_' +
                                           QString::fromLatin1(accion) + QStringLiteral(".pdf"));
        // For an engine with the value 1, AcRepTopVentas is written to "1_AcRepTopVentas.pdf" and
        // read back from there.
        return prueba::TextoPdf(w->FraReportePers1->Preparado(), ruta);
    }
};

// Each window opens on the current month, runs at once and prints its factory template.
TEST_P(FrmRepVendedoresTest, CadaReporteAbreConElMesYSeImprime) {
    // titulo is the window's caption and nombre the name its report carries. They differ in the
    // row for AcVentasxProveedor and in the last row, so the loop checks each against its own
    // property.
    const struct {
        const char* accion;
        const char* titulo;
        const char* nombre;
        QStringList textos;
    } casos[] = {
        {"AcVentasVendedor",
         "Reporte de Ventas por Vendedor",
         "Reporte de Ventas por Vendedor",
         {"Del 01/11/2026 al 30/11/2026", "Contado", "Tipo de cliente: Mayoreo", "Vendedor: Carlos",
          "Cocina Rosa", "Total General:", "107.80", "5.99"}},
        {"ActRepComisionesVendedores",
         "Reporte de Comisiones por Vendedor",
         "Reporte de Comisiones por Vendedor",
         {"Vendedor: Carlos", "Vendedor: Ana", "Total comisiones:", "5.99", "Resumen por familia",
          "Panadería", "35.00"}},
        {"AcVentasxProveedor",
         "Reporte de Ventas/Cotizaciones por Proveedor",
         "Reporte de Ventas por Proveedor",
         {"Ventas por Proveedor", "Del 01/nov/2026 al 30/nov/2026", "Refrescos del Norte", "Burbuja", "RN-01",
          "Panificadora Sur", "122.60"}},
        {"AcRepTopVentas",
         "Reporte de Top Ventas",
         "Reporte de Top Ventas",
         {"Productos más vendidos por cantidad", "Productos más vendidos por importe", "Chicle", "58.00",
          "50.00"}},
        {"AcRepVentasGananciasCob",
         "Reporte de Ventas y Ganancias Respecto a Cobranza",
         "Reporte de Ventas y Ganancias resepecto Cobranza",
         {"Del 01/11/2026 al 30/11/2026", "Vendedor: Carlos", "Cocina Rosa", "20/11/2026", "Crédito",
          "112.60", "65.10"}},
    };
    for (const auto& c : casos) {
        TFrmReporte* w = abrir(c.accion);
        ASSERT_TRUE(w) << c.accion;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->FraReportePers1->NombreReporte, QString::fromUtf8(c.nombre));
        EXPECT_EQ(w->Fecha1->selectedDate(), QDate(2026, 11, 1));
        // A closed panel and at least one page show that the window ran its report on opening,
        // with no click from the test.
        EXPECT_FALSE(w->PanelAbierto());
        EXPECT_GT(w->FraReportePers1->Reporte->pageCount(), 0) << c.accion;
        const QString texto = pdf(w, c.accion);
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << c.accion << ": " << t.toStdString() << "\n"
                                           << texto.toStdString();
        // Checked inside the loop, so a message is blamed on the window that raised it.
        EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
        EXPECT_TRUE(w->Cerrar());
    }
    // Opens the top sales window once more to check what is absent: the profit section belongs to
    // ChkGan, which is off when the window opens.
    EXPECT_FALSE(pdf(abrir("AcRepTopVentas"), "AcRepTopVentas")
                     .contains(QStringLiteral("Productos con más ganancia")));
}

// Unticking "Seleccionar Todos" leaves nothing to report on: the window says so before asking
// the database, keeps its last preview and opens its parameters again. One entry ticked again
// from the keyboard is enough.
TEST_P(FrmRepVendedoresTest, SinNadaMarcadoAvisaYConUnoVuelveACorrer) {
    const struct {
        const char* accion;
        QString mensaje;
        QString marcado; // the entry ticked again and a text only its rows show
        QString ausente;
    } casos[] = {
        {"AcVentasVendedor", kSinVendedores, QStringLiteral("Ana"), QStringLiteral("Cocina Rosa")},
        {"AcVentasxProveedor", kSinProveedores, QStringLiteral("Panificadora Sur"),
         QStringLiteral("Burbuja")},
        {"AcRepVentasGananciasCob", kSinVendedores, QStringLiteral("Ana"), QStringLiteral("Cocina Rosa")},
    };
    for (const auto& c : casos) {
        TFrmReporte* w = abrir(c.accion);
        ASSERT_TRUE(w) << c.accion;
        // The search is by type alone, so the three windows need not give their list the same
        // name.
        auto* lista = w->findChild<TListaMarcada*>();
        ASSERT_TRUE(lista);
        // Taken before the refusal and compared after it, to prove that the last preview survives.
        const int paginas = w->FraReportePers1->Reporte->pageCount();
        lista->Todos->click();
        EXPECT_TRUE(lista->Marcados().isEmpty());
        w->BtnAceptar->click();
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje) << c.accion;
        EXPECT_TRUE(w->PanelAbierto());
        EXPECT_TRUE(w->AcAceptar->isEnabled());
        EXPECT_EQ(w->FraReportePers1->Reporte->pageCount(), paginas);

        // An exact match and a size of 1 rule out a second entry containing the same text, and
        // they make item.first() valid.
        const QList<QListWidgetItem*> item = lista->Lista->findItems(c.marcado, Qt::MatchExactly);
        ASSERT_EQ(item.size(), 1);
        lista->Lista->setFocus();
        // Space acts on the current item, so the entry has to be made current before the key is
        // sent; the key then flips its tick.
        lista->Lista->setCurrentItem(item.first());
        QTest::keyClick(lista->Lista, Qt::Key_Space);
        w->BtnAceptar->click();
        const QString texto = vista(w);
        // One text must be present and another gone. With only Ana ticked, for instance, "Ana"
        // stays and "Cocina Rosa" disappears, which shows that the single tick really filtered the
        // rows.
        EXPECT_TRUE(texto.contains(c.marcado)) << c.accion << texto.toStdString();
        EXPECT_FALSE(texto.contains(c.ausente)) << c.accion << texto.toStdString();
        EXPECT_FALSE(w->PanelAbierto());

        // Ticked again, "Seleccionar Todos" ticks every entry.
        lista->Todos->click();
        // Compared with the list's own length, so the check holds however many salespeople or
        // suppliers the sample data has.
        EXPECT_EQ(lista->Marcados().size(), lista->Lista->count());
        EXPECT_TRUE(w->Cerrar());
    }
}

// A failing statement is an error to report as such, not a selection the user forgot.
TEST_P(FrmRepVendedoresTest, UnErrorDeLaBaseSeInformaComoError) {
    // Each row pairs a window with a table that its report needs. Losing that table makes the
    // statement fail, although the user's selection is complete.
    const struct {
        const char* accion;
        const char* tabla;
    } casos[] = {{"AcVentasVendedor", "Tbl_App_CategoriasClientes"},
                 {"AcVentasxProveedor", "Tbl_App_Proveedores"},
                 {"AcRepVentasGananciasCob", "Tbl_App_Credito"}};
    for (const auto& c : casos) {
        TFrmReporte* w = abrir(c.accion);
        ASSERT_TRUE(w) << c.accion;
        const QString tabla = QString::fromLatin1(c.tabla);
        // The window is already open and has run once, so only the run started below meets the
        // missing table. Renaming keeps the rows, which allows the table to be put back
        // afterwards.
        sql(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" RENAME TO TablaFuera"));
        // Messages add up over the loop, so each row asks for exactly one more than before, for
        // instance from 1 to 2, and not for a fixed total.
        const qsizetype antes = dialogos.messages().size();
        w->AcAceptar->trigger();
        ASSERT_EQ(dialogos.messages().size(), antes + 1) << c.accion;
        EXPECT_TRUE(dialogos.lastMessage().contains(tabla, Qt::CaseInsensitive))
            << dialogos.lastMessage().toStdString();
        EXPECT_TRUE(w->AcAceptar->isEnabled());
        EXPECT_TRUE(w->Cerrar());
        // The real name has to return before the next row, which uses "TablaFuera" again and opens
        // another report on the same database.
        sql(QStringLiteral("ALTER TABLE TablaFuera RENAME TO ") + tabla);
    }
}

// Opens four windows one after another without closing them; abrir() returns the active one, so
// each block works on the window it has just opened. Each block changes an option and checks what
// the report gains, loses or reorders.
TEST_P(FrmRepVendedoresTest, LasOpcionesDeCadaVentanaCambianLoQueMuestra) {
    auto* vendedores = abrir<TFrmRepVentasXVendedor>("AcVentasVendedor");
    ASSERT_TRUE(vendedores);
    // The opening order puts the payment type before the salesperson. This is the starting point
    // for the change that RbOp2 makes.
    EXPECT_LT(vista(vendedores).indexOf(QStringLiteral("Contado")),
              vista(vendedores).indexOf(QStringLiteral("Vendedor: Carlos")));
    vendedores->RbOp2->click();
    // Both options are set before one run: RbOp2 changes the grouping and ChkNuevos limits the
    // report to customers with no earlier purchase.
    vendedores->ChkNuevos->click();
    vendedores->BtnAceptar->click();
    QString texto = vista(vendedores);
    // Salesperson first; customer 7 bought before the month and is no new customer.
    EXPECT_LT(texto.indexOf(QStringLiteral("Vendedor: Carlos")),
              texto.indexOf(QStringLiteral("Vendedor: Ana")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Ferretería Sol"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cocina Rosa")));

    auto* comisiones = abrir<TFrmRepComVendedores>("ActRepComisionesVendedores");
    ASSERT_TRUE(comisiones);
    // The opening run of this window shows 5.99 among its figures. With this option the total
    // commission must come to 4.99, while the summary by family stays.
    comisiones->RadioButton2->click();
    comisiones->BtnAceptar->click();
    texto = vista(comisiones);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total comisiones: $4.99"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumen por familia")));

    auto* proveedor = abrir<TRepVentasProveedor>("AcVentasxProveedor");
    ASSERT_TRUE(proveedor);
    // Turns the same window from sales to quotes, which changes both the heading and the amounts.
    proveedor->RbCotizaciones->click();
    proveedor->BtnAceptar->click();
    texto = vista(proveedor);
    EXPECT_TRUE(texto.contains(QStringLiteral("Cotizaciones por Proveedor"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("116.00")));

    auto* top = abrir<TFrmRepTopVentas>("AcRepTopVentas");
    ASSERT_TRUE(top);
    // Adds the profit section, which is missing from this report as it opens.
    top->ChkGan->click();
    top->BtnAceptar->click();
    EXPECT_TRUE(vista(top).contains(QStringLiteral("Productos con más ganancia")));
}

// The dialog keeps the period the next window opens with: with "En Blanco" the window waits with
// its parameters open; the sales-by-supplier report keeps the first of the month then.
TEST_P(FrmRepVendedoresTest, ElDialogoGuardaEnBlancoParaLaSiguienteVentana) {
    // opcion is the number under which each window's period is saved. desde is the start date
    // shown when the period is blank: 1 November for AcVentasxProveedor and the current day, the
    // 30th, for the other two.
    const struct {
        const char* accion;
        const char* tituloConf;
        int opcion;
        QDate desde;
    } casos[] = {
        {"AcVentasxProveedor", "Configuración Reporte Ventas por Proveedor", 8, QDate(2026, 11, 1)},
        {"AcVentasVendedor", "Conf. Reporte de Ventas por Vendedor", 6, QDate(2026, 11, 30)},
        {"AcRepVentasGananciasCob", "Configuración Reporte Ventas Ganancias Cobranza", 17,
         QDate(2026, 11, 30)},
    };
    for (const auto& c : casos) {
        TFrmReporte* w = abrir(c.accion);
        ASSERT_TRUE(w) << c.accion;
        TFrmReporteConf* d = w->CrearDialogo();
        d->show();
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.tituloConf));
        d->findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->click(); // "En Blanco"
        d->close();
        EXPECT_EQ(
            valor(QStringLiteral("SELECT Valor1 FROM tbl_app_personalizacion WHERE Usuario = 1 AND Opcion = "
                                 ":o"),
                  {{QStringLiteral("o"), c.opcion}})
                .toString(),
            QStringLiteral("En Blanco"));
        p->EstablecerUsuario(1, QStringLiteral("Administrador"));
        TFrmReporte* otra = abrir(c.accion);
        ASSERT_TRUE(otra);
        EXPECT_TRUE(otra->PanelAbierto());
        EXPECT_EQ(otra->Fecha1->selectedDate(), c.desde) << c.accion;
        // Zero pages show that no run took place on opening, so the saved choice also stopped the
        // automatic start.
        EXPECT_EQ(otra->FraReportePers1->Reporte->pageCount(), 0);
    }
}

// Shows that restoring a template really writes a file, and writes the chosen one, instead of
// trusting the message alone.
TEST_P(FrmRepVendedoresTest, ElDialogoDeVentasPorVendedorRestauraLaPlantillaElegida) {
    auto* w = abrir<TFrmRepVentasXVendedor>("AcVentasVendedor");
    ASSERT_TRUE(w);
    TFrmReporteConf* d = w->CrearDialogo();
    d->show();
    ASSERT_EQ(d->Plantillas.size(), 2);
    EXPECT_EQ(d->Plantillas[1]->text(), QStringLiteral("Vendedor / Tipo de Cliente / Cliente"));
    d->Plantillas[1]->click();
    const QString trabajo = w->RutaPlantilla(QStringLiteral("VentasXVendedorOrden2"));
    // With the working file gone, anything found there later was written by the restore. The
    // result of remove() is ignored because a file that was never there is just as good a start.
    QFile::remove(trabajo);
    // The confirmation is answered during the click on Button2, so the reply must already be in
    // the queue.
    dialogos.queueYes();
    d->Button2->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El reporte ha sido restaurado a su archivo original."));
    QFile f(trabajo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The template's own name inside the file shows that the second one was restored and not the
    // first.
    EXPECT_TRUE(f.readAll().contains("VentasXVendedorOrden2"));
    d->close();
}

QUVO_MOTORES(FrmRepVendedoresTest);

} // namespace
