/*
 * Checks the shared report screen FrmReportes, the diagnosis chart, and the way reports reach the
 * menu. Several actions reuse one FrmReportes window and switch its page, p->ReportesOpen tells
 * whether it is open, and closing it lets the next action build a new one. Label tests go from a
 * typed code and quantity to the prepared page and count its texts and barcodes. The last part
 * compares the declarations from AccionesReportes() with the permission rules and with the buttons
 * in the menu panels. Modal windows are handled by timers armed before the action that opens them.
 */
#include "reports/FrmReportes.h"
#include "VentanasReportes.h"
#include "VentasMes.h"
#include "products/FrmBuscaProductos.h"
#include "reports/Diagnostico.h"
#include "reports/FrmDiagnostico.h"
#include "reports/FrmRepMermas.h"
#include "reports/RegistrarReportes.h"
#include "shell/AccionesModulo.h"
#include "shell/Contexto.h"
#include "shell/FraReportePers.h"
#include "shell/FrmMenu.h"
#include "shell/Permisos.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>

using platform::report::PageItem;

namespace {

class FrmReportesTest : public prueba::VentanaReportePrueba {
protected:
    void TearDown() override {
        // FrmReportes is a global, so a screen left open by one test would be found by the next.
        // The windows are closed before the base fixture takes the main window down.
        p->mdiArea()->closeAllSubWindows();
        VentanaReportePrueba::TearDown();
    }
    int ventanas() const { return static_cast<int>(p->mdiArea()->subWindowList().size()); }
    // Counts whole strings equal to texto, not parts of longer ones: "$11.60" inside "Precio
    // $11.60" would not count.
    static int veces(const QStringList& textos, const QString& texto) {
        return static_cast<int>(textos.count(texto));
    }
};

TEST_P(FrmReportesTest, CadaAccionMuestraSuGrupoEnLaUnicaPantallaDeReportes) {
    // Pointers to members let the table be written before any FrmReportes exists; they are applied
    // to the current screen inside the loop.
    struct Caso {
        const char* accion;
        QGroupBox* TFrmReportes::*grupo;
        const char* nombre;
        bool eleccionCodigo;
    };
    // The first action comes back in the third row, so the screen is checked switching to the
    // other group and back again.
    const Caso casos[] = {
        {"AcEtiquetasCabezeras", &TFrmReportes::GbEtiquetasCabeceras, "Etiquetas de Precios para Cabeceras",
         false},
        {"AcEtPrecioycodigo", &TFrmReportes::GbEtiquetasPreciosCodigos,
         "Etiquetas con Precios y Códigos de Barras", true},
        {"AcEtiquetasCabezeras", &TFrmReportes::GbEtiquetasCabeceras, "Etiquetas de Precios para Cabeceras",
         false},
    };
    EXPECT_FALSE(p->ReportesOpen);
    // A QPointer turns null when its object is destroyed, which is how the end of the test knows
    // that the old screen is really gone.
    QPointer<TFrmReportes> primera;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        ejecutar(c.accion);
        ASSERT_TRUE(FrmReportes);
        // The first pass remembers the screen; the later passes must find that same object, still
        // in a single subwindow.
        if (!primera)
            primera = FrmReportes;
        EXPECT_EQ(FrmReportes.data(), primera.data());
        EXPECT_EQ(ventanas(), 1);
        EXPECT_TRUE(p->ReportesOpen);
        EXPECT_EQ(FrmReportes->windowTitle(), QStringLiteral("Reportes"));
        QGroupBox* grupo = FrmReportes.data()->*c.grupo;
        EXPECT_EQ(FrmReportes->PaginasReportes->currentWidget(), grupo);
        EXPECT_EQ(grupo->title(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(FrmReportes->FraReportePers1->NombreReporte, QString::fromUtf8(c.nombre));
        // A header card prints no code, so its group offers no choice of code.
        EXPECT_EQ(FrmReportes->GrupoCodigo->isVisibleTo(FrmReportes), c.eleccionCodigo);
    }
    // Closing the screen clears the flag: the next action makes a new one.
    ASSERT_TRUE(FrmReportes->Cerrar());
    EXPECT_FALSE(p->ReportesOpen);
    // Closing does not destroy the screen at once; this releases it, and primera becomes null.
    liberarCerradas();
    EXPECT_FALSE(primera);
    ejecutar("AcEtPrecioycodigo");
    ASSERT_TRUE(FrmReportes);
    EXPECT_EQ(ventanas(), 1);
    EXPECT_EQ(FrmReportes->PaginasReportes->currentWidget(), FrmReportes->GbEtiquetasPreciosCodigos);
}

TEST_P(FrmReportesTest, ElBuscadorEscribeElProductoEnLaCajaDelGrupoQueLoPidio) {
    FrmBuscaProductos = new TFrmBuscaProductos(*p, p.get());
    TFrmBuscaProductos* b = FrmBuscaProductos;
    // caja is the code box that must receive the product, otra the box of the other group that
    // must stay untouched, and opcion the number by which the picker knows which box asked.
    struct Caso {
        const char* accion;
        QLineEdit* TFrmReportes::*caja;
        QLineEdit* TFrmReportes::*otra;
        QLabel* TFrmReportes::*producto;
        int opcion;
    };
    const Caso casos[] = {
        {"AcEtiquetasCabezeras", &TFrmReportes::Edit3, &TFrmReportes::Edit5, &TFrmReportes::LblProdCabeceras,
         3},
        {"AcEtPrecioycodigo", &TFrmReportes::Edit5, &TFrmReportes::Edit3,
         &TFrmReportes::LblProdPreciosCodigos, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        ejecutar(c.accion);
        ASSERT_TRUE(FrmReportes);
        QLineEdit* caja = FrmReportes.data()->*c.caja;
        QLineEdit* otra = FrmReportes.data()->*c.otra;
        // Compared with its earlier text and not with an empty string, because by the second pass
        // this box has already been used by the first.
        const QString antes = otra->text();
        bool mostrada = false;
        // Armed before Return is pressed: the picker is modal and holds up the key press until it
        // closes, so this code runs inside its event loop.
        QTimer::singleShot(0, b, [&] {
            mostrada = QApplication::activeModalWidget() == b;
            // The picker keeps what was typed in it last time.
            b->Edit1->clear();
            QTest::keyClicks(b->Edit1, QStringLiteral("Galle"));
            // Starts the search at once instead of waiting for the timer.
            QMetaObject::invokeMethod(b->Timer1, "timeout");
            ASSERT_GT(b->DBGrid1->model()->rowCount(), 0);
            b->DBGrid1->setCurrentIndex(b->DBGrid1->model()->index(0, 0));
            b->DBGrid1->setFocus();
            QTest::keyClick(b->DBGrid1, Qt::Key_Return);
        });
        // Enter in the empty code box asks for the picker.
        caja->clear();
        tecla(caja, Qt::Key_Return);
        EXPECT_TRUE(mostrada);
        // Both groups live in the same screen and so share the window number 4; Opcion, 3 or 2, is
        // what separates them.
        EXPECT_EQ(b->ventana, 4);
        EXPECT_EQ(b->Opcion, c.opcion);
        // 3 is the Id of Galletas. The picker hands over the Id, and the name appears after the
        // next Return.
        EXPECT_EQ(caja->text(), QStringLiteral("3"));
        EXPECT_EQ(otra->text(), antes);
        // Enter with the code shows the product found.
        tecla(caja, Qt::Key_Return);
        EXPECT_EQ((FrmReportes.data()->*c.producto)->text(), QStringLiteral("Galletas"));
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(FrmReportesTest, ElReporteImprimeLasEtiquetasDelProductoConLaPlantillaDeSuGrupo) {
    // codigo and cantidad are the two boxes of the group, texto is the quantity typed, and
    // etiquetas is the number of labels it must produce.
    struct Caso {
        const char* accion;
        QLineEdit *TFrmReportes::*codigo, *TFrmReportes::*cantidad;
        const char* texto;
        int etiquetas;
        int codigos; // barcodes drawn
    };
    // Refresco: 10 plus 16 % IVA.
    sql(QStringLiteral(
        "UPDATE Tbl_App_Productos SET Precio1 = 10, Grabable = TRUE, IEPS = 0, ISH = 0 WHERE Id = 1"));
    // A quantity of "2" gives two header cards without barcodes, "3" gives three labels with one
    // barcode apiece, and an empty quantity counts as one label.
    const Caso casos[] = {
        {"AcEtiquetasCabezeras", &TFrmReportes::Edit3, &TFrmReportes::Edit4, "2", 2, 0},
        {"AcEtPrecioycodigo", &TFrmReportes::Edit5, &TFrmReportes::Edit6, "3", 3, 3},
        {"AcEtPrecioycodigo", &TFrmReportes::Edit5, &TFrmReportes::Edit6, "", 1, 1},
    };
    // Typing needs the main window shown and active.
    mostrarActiva();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.accion) + " × '" + c.texto + "'");
        ejecutar(c.accion);
        ASSERT_TRUE(FrmReportes);
        teclear(FrmReportes.data()->*c.codigo, QStringLiteral("1"));
        teclear(FrmReportes.data()->*c.cantidad, QString::fromLatin1(c.texto));
        // Return in the quantity box runs the report, with no need to trigger AcAceptar.
        tecla(FrmReportes.data()->*c.cantidad, Qt::Key_Return);
        EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
        const platform::report::PreparedReport& r = FrmReportes->FraReportePers1->Preparado();
        // Guards the pages[0] accesses below, and also states that these few labels fit on one
        // page.
        ASSERT_EQ(r.pages.size(), 1u);
        const QStringList textos = r.pages[0].texts();
        // The price is printed once per label, so its count is the number of labels: for "3",
        // "$11.60" must appear three times.
        EXPECT_EQ(veces(textos, QStringLiteral("$11.60")), c.etiquetas) << textos.join(u'|').toStdString();
        EXPECT_EQ(veces(textos, QStringLiteral("Refresco")), c.etiquetas);
        int codigos = 0;
        // The comparison adds 1 for a barcode and 0 for anything else on the page.
        for (const PageItem& it : r.pages[0].items)
            codigos += it.kind == PageItem::Kind::Barcode;
        EXPECT_EQ(codigos, c.codigos);
        // The report holds the labels; the run leaves no rows behind.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Etiquetas")).toInt(), 0);
    }

    // A code that matches no product is said, and the preview stays as it was.
    const auto antes = FrmReportes->FraReportePers1->Preparado().pages[0].texts();
    // The loop ended on the price and code group, so Edit5 is the box in use and the previous
    // preview is its single label.
    teclear(FrmReportes->Edit5, QStringLiteral("999"));
    FrmReportes->AcAceptar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
    EXPECT_EQ(FrmReportes->FraReportePers1->Preparado().pages[0].texts(), antes);
    // The name of the product found earlier is cleared, so it cannot be taken for the product of
    // the unknown code.
    EXPECT_TRUE(FrmReportes->LblProdPreciosCodigos->text().isEmpty());
}

TEST_P(FrmReportesTest, LaGraficaDeDiagnosticoMuestraLosSeisMesesAnteriores) {
    // September: 3 Refresco in cash, 34.80 with a cost of 3 × 5.
    prueba::escribirVenta(p->cnn, {20,
                                   QDateTime(QDate(2026, 9, 5), QTime(10, 0)),
                                   1,
                                   0,
                                   {{1, 3}},
                                   prueba::VentaMes::Efectivo,
                                   {},
                                   false});
    // With the clock in November 2026 the chart covers May to October: the month in progress is
    // left out.
    QStringList meses;
    for (int m = 5; m <= 10; ++m)
        meses << QLocale().toString(QDate(2026, m, 1), QStringLiteral("MMM yyyy"));
    // Shared by both ways of opening the chart, so the two windows are held to the same figures.
    const auto revisar = [&](QChartView* vista) {
        ASSERT_EQ(vista->chart()->series().size(), 1);
        auto* serie = qobject_cast<QBarSeries*>(vista->chart()->series().first());
        ASSERT_TRUE(serie);
        ASSERT_EQ(serie->count(), 3);
        const QStringList nombres = {QStringLiteral("Ventas"), QStringLiteral("Costo"),
                                     QStringLiteral("Utilidad")};
        // Sales are 3 × 11.60 = 34.80, the cost is 3 × 5 = 15, and the profit is the difference,
        // 19.80.
        const double septiembre[] = {34.8, 15, 19.8};
        for (int i = 0; i < 3; ++i) {
            QBarSet* s = serie->barSets().at(i);
            EXPECT_EQ(s->label(), nombres[i]);
            ASSERT_EQ(s->count(), 6);
            // Index 0 is May, so index 4 is September. The tolerance absorbs floating-point
            // rounding.
            EXPECT_NEAR(s->at(4), septiembre[i], 1e-9) << nombres[i].toStdString();
            // May to August have no sales and must still be present as zeros; dropping them would
            // shift the bars away from their month labels.
            for (int m = 0; m < 4; ++m)
                EXPECT_EQ(s->at(m), 0) << nombres[i].toStdString() << " " << m;
        }
        auto ejes = vista->chart()->axes(Qt::Horizontal);
        ASSERT_EQ(ejes.size(), 1);
        // The category order must match the order of the values, since a bar is tied to its month
        // by position alone.
        EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(ejes.first())->categories(), meses);
    };

    // Six months without sales still get a scale whose every label reads apart.
    {
        QChart vacia;
        // Draws straight onto a bare chart with six months of default figures, so no window or
        // database is involved.
        DibujarDiagnostico(&vacia, MesesDiagnostico(QDate(2026, 11, 30)), QList<TCifrasMes>(6));
        const auto ejes = vacia.axes(Qt::Vertical);
        ASSERT_EQ(ejes.size(), 1);
        auto* y = qobject_cast<QValueAxis*>(ejes.first());
        ASSERT_TRUE(y);
        QStringList marcas;
        // Rebuilds the labels with the axis's own format at evenly spaced points: 5 ticks from 0
        // to 1 fall at 0, 0.25, 0.5, 0.75 and 1. A format without decimals would print repeated
        // labels there.
        for (int i = 0; i < y->tickCount(); ++i)
            marcas << QString::asprintf(y->labelFormat().toLatin1().constData(),
                                        y->min() + i * (y->max() - y->min()) / (y->tickCount() - 1));
        // A set drops repeated values, so equal sizes mean that no two labels read the same.
        EXPECT_EQ(QSet<QString>(marcas.begin(), marcas.end()).size(), marcas.size())
            << marcas.join(u' ').toStdString();
    }

    // The module window.
    ejecutar("AcDiagnostico");
    QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto* w = qobject_cast<TFrmDiagnostico*>(sub->widget());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gráfica de Diagnóstico"));
    revisar(w->Chart1);

    // Through the older report screen: the chart modally, then the screen closes.
    ASSERT_TRUE(FrmGraficaDiagnostico);
    bool vista = false;
    // The action below blocks while the chart is open, so the check is scheduled first.
    QTimer::singleShot(0, FrmGraficaDiagnostico, [&] {
        // The timer can fire before the chart has become the active modal window, so it waits for
        // that instead of assuming it.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activeModalWidget() == FrmGraficaDiagnostico; }));
        vista = true;
        revisar(FrmGraficaDiagnostico->Chart1);
        // Closing the chart ends its modal loop and lets ejecutar() return.
        FrmGraficaDiagnostico->BtnCerrar->click();
    });
    ejecutar("AcGraficaDiagnostico");
    // Shows that the timer's checks really ran; otherwise their absence would pass unnoticed.
    EXPECT_TRUE(vista);
    // The chart window is hidden but still exists, whereas the report screen that launched it is
    // closed and then released.
    EXPECT_FALSE(FrmGraficaDiagnostico->isVisible());
    EXPECT_FALSE(p->ReportesOpen);
    liberarCerradas();
    EXPECT_FALSE(FrmReportes);
    // The window left is the module window opened earlier by AcDiagnostico.
    EXPECT_EQ(ventanas(), 1);
}

// The reports declare their own actions: the rights, captions and places they give are those
// the main window applies.
TEST(AccionesReportes, TheDiagnosisReportFollowsItsModuleEvenInAMultiCompany) {
    const QList<TDeclaracionAccion> acciones = AccionesReportes();
    const auto it = std::find_if(acciones.cbegin(), acciones.cend(), [](const TDeclaracionAccion& d) {
        return d.nombre == QStringLiteral("AcDiagnosticoIA");
    });
    // Stops here when the action is not declared, because the lines below dereference the
    // iterator.
    ASSERT_NE(it, acciones.cend());
    EXPECT_EQ(it->caption, QStringLiteral("Diagnóstico Empresarial"));
    EXPECT_EQ(it->panel, QStringLiteral("CPReportesProduccion"));
    // Passing one declaration isolates its rule, so reglas[0] is known to belong to
    // AcDiagnosticoIA.
    const QList<TReglaPermiso> reglas = TPermisos::ReglasDe({*it});
    ASSERT_EQ(reglas.size(), 1);
    // With its module the report is enabled whether or not there are several companies; with a
    // different module it is not.
    const struct {
        QSet<TModulo> modulos;
        bool multiempresa;
        bool habilitada;
    } casos[] = {{{ModReporteDeDiagnostico}, true, true},
                 {{ModReporteDeDiagnostico}, false, true},
                 {{ModConfiguracionDeAvisos}, true, false}};
    // The predicate stands in for the set of modules in force, so the rule is judged without a
    // user or a database.
    for (const auto& c : casos)
        EXPECT_EQ(TPermisos::Cumple(
                      reglas[0], [&c](TModulo m) { return c.modulos.contains(m); }, c.multiempresa),
                  c.habilitada);
    // Every report action opens something.
    for (const TDeclaracionAccion& d : acciones)
        EXPECT_TRUE(d.ventana || d.ejecutar) << d.nombre.toStdString();
}

QUVO_MOTORES(FrmReportesTest);

// The menu with the reports declared: their buttons in their panels and order, beside the shell's
// own. The whole program's menu is checked where every subsystem is linked.
class MenuReportes : public prueba::PrincipalPrueba {
protected:
    MenuReportes() : PrincipalPrueba(RegistrarReportes) {}
    static QStringList botonesDe(const TPanelCategoria* panel) {
        QStringList nombres;
        // Button names are the action name with "Btn" in front; mid(3) removes it, so
        // "BtnAcRepMermas" becomes "AcRepMermas".
        for (const TBotonMenu* b : panel->Botones)
            nombres << b->objectName().mid(3);
        return nombres;
    }
};

TEST_P(MenuReportes, EveryReportHasItsButtonInItsPanelInOrder) {
    TFrmMenu* m = p->FrmMenu();
    ASSERT_EQ(m->Paneles.size(), 12);
    int botones = 0;
    for (const TPanelCategoria* panel : std::as_const(m->Paneles))
        botones += static_cast<int>(panel->Botones.size());
    // One button per declaration with a place: the shell's and the reports', nothing else.
    const auto conLugar = [](const QList<TDeclaracionAccion>& declaraciones) {
        return std::count_if(declaraciones.cbegin(), declaraciones.cend(),
                             [](const TDeclaracionAccion& d) { return !d.panel.isEmpty(); });
    };
    // Comparing totals catches what the lists below would miss, such as an extra button in a panel
    // they do not name.
    EXPECT_EQ(botones, conLugar(TAccionesModulo::Todas()) + conLugar(AccionesReportes()));
    // The lists are in display order, and comparing them as string lists checks the order as well
    // as the content. Adding or moving a report means changing them too.
    const struct {
        const char* panel;
        QStringList acciones;
    } paneles[] = {
        {"CPReportesVentas",
         {QStringLiteral("AcVentasDia"), QStringLiteral("AcVentasFamilia"), QStringLiteral("AcGraficaVentas"),
          QStringLiteral("AcVentasCliente"), QStringLiteral("AcReporteVentasCobranza"),
          QStringLiteral("AcVentasVendedor"), QStringLiteral("AcCorteSimplificado"),
          QStringLiteral("AcVentasxProveedor"), QStringLiteral("ActRepComisionesVendedores"),
          QStringLiteral("ActDetalleNotas"), QStringLiteral("AcSegCot"),
          QStringLiteral("AcRepCambiosMercancia"), QStringLiteral("AcRepRemisiones"),
          QStringLiteral("AcRepDiario"), QStringLiteral("AcRepApartados"), QStringLiteral("AcRepTopVentas"),
          QStringLiteral("AcRepVentasGananciasCob"), QStringLiteral("AcRepDatosExtras")}},
        {"CPReportesInventarios",
         {QStringLiteral("AcInventarios"), QStringLiteral("AcVentasProducto"),
          QStringLiteral("AcEtCodigosBarras"), QStringLiteral("AcResurtido"), QStringLiteral("AcRepCompras"),
          QStringLiteral("AcReporteTraspasos"), QStringLiteral("AcRepMermas"),
          QStringLiteral("AcRepCaducidades"), QStringLiteral("AcRepAjustesPorFecha")}},
        {"CPReportesFinanzas",
         {QStringLiteral("AcFlujoDeEfectivo"), QStringLiteral("AcBalanceGeneral"),
          QStringLiteral("AcSaldosClientes"), QStringLiteral("ReportePagosCreditos"),
          QStringLiteral("AcRepSeguimientoCred")}},
        {"CPReportesCatalogos",
         {QStringLiteral("AcCatProductos"), QStringLiteral("ReporteClientes"),
          QStringLiteral("AcCompletoProds")}},
        {"CPReportesProduccion", {QStringLiteral("AcDiagnosticoIA")}},
    };
    for (const auto& c : paneles) {
        SCOPED_TRACE(c.panel);
        auto* panel = m->findChild<TPanelCategoria*>(QString::fromLatin1(c.panel));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(botonesDe(panel), c.acciones);
    }
    // No report lands in the other panels.
    const QList<TDeclaracionAccion> reportes = AccionesReportes();
    for (const TPanelCategoria* panel : std::as_const(m->Paneles)) {
        // These panels belong to the reports; the lists above have already checked them.
        if (panel->objectName().startsWith(QStringLiteral("CPReportes")))
            continue;
        for (const QString& nombre : botonesDe(panel))
            EXPECT_TRUE(std::none_of(reportes.cbegin(), reportes.cend(),
                                     [&nombre](const TDeclaracionAccion& d) { return d.nombre == nombre; }))
                << nombre.toStdString();
    }
    // The rights follow the reports' rules beside the shell's own.
    EXPECT_EQ(TPermisos::ReglasDe(p->Declaraciones()).size(),
              TPermisos::ReglasDe(TAccionesModulo::Todas()).size() +
                  TPermisos::ReglasDe(AccionesReportes()).size());
}

TEST_P(MenuReportes, AReportButtonOpensItsWindowAndClosesTheMenu) {
    // The click is delivered to a real widget position, so the main window gets a size and is
    // shown first.
    p->resize(1280, 800);
    p->show();
    TFrmMenu* m = p->FrmMenu();
    m->AbrirMenu();
    // Ends the opening fade at once, so the button is clicked on a fully open menu and the test
    // does not wait for an animation.
    m->TerminarFundido();
    auto* boton = m->findChild<TBotonMenu*>(QStringLiteral("BtnAcRepMermas"));
    ASSERT_NE(boton, nullptr);
    // A disabled button would ignore the click, and the failure would then look like a window that
    // did not open.
    ASSERT_TRUE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(qobject_cast<TFrmRepMermas*>(sub->widget()), nullptr);
    // The menu starts closing on the click but stays visible while it fades; TerminarFundido()
    // completes that step, and then it must be hidden.
    EXPECT_TRUE(m->Cerrando);
    m->TerminarFundido();
    EXPECT_FALSE(m->isVisible());
    // This fixture has no TearDown of its own, so the window is closed and released here, before
    // the main window goes away.
    p->mdiArea()->closeAllSubWindows();
    liberarCerradas();
}

// Covers the menu cases; the earlier line of this kind applies to FrmReportesTest alone.
QUVO_MOTORES(MenuReportes);

} // namespace
