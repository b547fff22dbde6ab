#include "platform/db/Sql.h"
#include "shell/FrmAcercaDe.h"
#include "shell/FrmMenu.h"
#include "shell/FrmModulo.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

void borrarPendientes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A module window with only a caption and an edit box: the tab bar's side of every module.
class VentanaModulo : public TFrmModulo {
public:
    VentanaModulo(TFrmPrincipal& p, const QString& caption) : TFrmModulo(p) {
        setWindowTitle(caption);
        edit = new QLineEdit(this);
    }
    void FormActivate() override { ++activaciones; }
    QLineEdit* edit;
    int activaciones = 0;
};

VentanaModulo* abrir(TFrmPrincipal& p, const QString& caption, bool maximizada = false) {
    auto* v = new VentanaModulo(p, caption);
    v->Mostrar(maximizada);
    return v;
}

// Module windows live in a frame; a context without one (a headless tool's) cannot hold them.
TEST(VentanaDeModulo, NeedsAContextWithAFrame) {
    TContexto sinVentanas;
    EXPECT_THROW(TFrmModulo{sinVentanas}, std::logic_error);
    TFrmPrincipal p;
    EXPECT_EQ(static_cast<TContexto&>(p).MarcoMdi(), static_cast<TMarcoMdi*>(&p));
}

class Pestanas : public prueba::PruebaPorMotor {
protected:
    void SetUp() override {
        inst = std::make_unique<prueba::InstalacionPrueba>(GetParam());
        p = std::make_unique<TFrmPrincipal>();
        inst->preparar(*p);
        ASSERT_TRUE(p->FormCreate(nullptr));
        p->ConfUsuario = 1;
        p->TareasAlCerrar.push_back(
            {QStringLiteral("Cierre"), [this](TContexto&, TAvanceInicio&) { ++cierres; }});
        p->show();
    }
    void TearDown() override {
        p.reset();
        inst.reset();
    }
    QTabBar* tabs() { return p->mdiChildrenTabs; }
    void clicEnPestana(int i) { QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(i).center()); }

    prueba::ScriptedDialogs dialogos;
    std::unique_ptr<prueba::InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> p;
    int cierres = 0; // runs of the closing tasks
};

TEST_P(Pestanas, TwoWindowsTabsSelectionEscAndTheClosingTasks) {
    ASSERT_FALSE(p->BtnCerrar->isEnabled());
    auto* primera = abrir(*p, QStringLiteral("Cuadro sin regla"));
    auto* segunda = abrir(*p, QStringLiteral("Ventas"), true);
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Cuadro sin regla"));
    EXPECT_TRUE(tabs()->tabIcon(0).isNull()); // no rule for that caption
    EXPECT_FALSE(tabs()->tabIcon(1).isNull());
    // The window's frame wears its tab's picture, not the toolkit's generic one.
    EXPECT_EQ(segunda->subVentana()->windowIcon().pixmap(24).toImage(),
              tabs()->tabIcon(1).pixmap(24).toImage());
    EXPECT_EQ(tabs()->currentIndex(), 1);
    for (QToolButton* b : {p->BtnRenombrar, p->BtnRestaurar, p->BtnCerrar})
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    EXPECT_TRUE(p->BtnCerrar->isEnabled() && p->BtnRestaurar->isEnabled() && p->BtnRenombrar->isEnabled());

    // Activating a window selects its tab; clicking a tab activates its window.
    p->mdiArea()->setActiveSubWindow(primera->subVentana());
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_GE(primera->activaciones, 1);
    clicEnPestana(1);
    EXPECT_EQ(p->mdiArea()->activeSubWindow(), segunda->subVentana());
    EXPECT_EQ(tabs()->currentIndex(), 1);

    // Esc closes the window that has it.
    clicEnPestana(0);
    primera->edit->setFocus();
    QTest::keyClick(primera->edit, Qt::Key_Escape);
    borrarPendientes();
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Ventas"));
    EXPECT_TRUE(p->BtnCerrar->isEnabled());

    EXPECT_FALSE(p->close());
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias"));
    EXPECT_EQ(cierres, 0);

    QTest::mousePress(p->BtnCerrar, Qt::LeftButton);
    QTest::mouseRelease(p->BtnCerrar, Qt::LeftButton);
    borrarPendientes();
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_FALSE(p->BtnCerrar->isEnabled() || p->BtnRestaurar->isEnabled() || p->BtnRenombrar->isEnabled());
    EXPECT_TRUE(p->close());
    EXPECT_EQ(cierres, 1);
}

// A window that asks before it lets itself be closed, as a sale in progress does.
class VentanaOcupada : public VentanaModulo {
public:
    using VentanaModulo::VentanaModulo;
    bool ocupada = true;
    int preguntas = 0;

protected:
    void closeEvent(QCloseEvent* ev) override {
        if (ocupada) {
            ++preguntas;
            ev->ignore();
            return;
        }
        VentanaModulo::closeEvent(ev);
    }
};

// "Salir" on the menu closes the open windows and then the program; a window that refuses keeps
// the program open with the others closed, and the next "Salir" ends it.
TEST_P(Pestanas, SalirClosesTheWindowsThenTheProgram) {
    abrir(*p, QStringLiteral("Compras"));
    auto* ocupada = new VentanaOcupada(*p, QStringLiteral("Ventas"));
    ocupada->Mostrar(false);
    abrir(*p, QStringLiteral("Ofertas"));
    ASSERT_EQ(tabs()->count(), 3);
    p->FrmMenu()->AbrirMenu();
    p->FrmMenu()->TerminarFundido();
    auto* salir = p->FrmMenu()->findChild<QToolButton*>(QStringLiteral("BtnAcSalir"));
    ASSERT_TRUE(salir);
    EXPECT_TRUE(salir->isVisible() && salir->isEnabled());
    EXPECT_EQ(salir->text(), QStringLiteral("Salir"));

    QTest::mouseClick(salir, Qt::LeftButton);
    borrarPendientes();
    EXPECT_EQ(ocupada->preguntas, 1);
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Ventas"));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(cierres, 0);

    ocupada->ocupada = false;
    QTest::mouseClick(salir, Qt::LeftButton);
    borrarPendientes();
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_P(Pestanas, ClosingTheMiddleOfThreeKeepsTheOthers) {
    VentanaModulo* v[] = {abrir(*p, QStringLiteral("Compras")), abrir(*p, QStringLiteral("Ofertas")),
                          abrir(*p, QStringLiteral("Apartados"))};
    ASSERT_EQ(tabs()->count(), 3);
    EXPECT_EQ(tabs()->currentIndex(), 2);
    v[1]->Cerrar();
    borrarPendientes();
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Compras"));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Apartados"));
    EXPECT_TRUE(p->BtnCerrar->isEnabled());
    // A window without a tab unregisters nothing.
    VentanaModulo suelta(*p, QStringLiteral("Compras"));
    p->MdiChildDestruido(&suelta);
    EXPECT_EQ(tabs()->count(), 2);
    v[0]->Cerrar();
    v[2]->Cerrar();
    borrarPendientes();
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_FALSE(p->BtnCerrar->isEnabled());
}

// Closing the program with windows still open must not bring the dying ones forward.
TEST_P(Pestanas, TheFrameGoesAwayWithSeveralWindowsOpen) {
    abrir(*p, QStringLiteral("Compras"));
    auto* b = abrir(*p, QStringLiteral("Ofertas"), true);
    abrir(*p, QStringLiteral("Apartados"));
    p->mdiArea()->setActiveSubWindow(b->subVentana());
    p.reset();
    SUCCEED();
}

TEST_P(Pestanas, ClickingTheTabOfAMinimisedWindowRestoresIt) {
    auto* a = abrir(*p, QStringLiteral("Compras"));
    auto* b = abrir(*p, QStringLiteral("Catálogo de Materiales"));
    a->subVentana()->showMinimized();
    ASSERT_TRUE(a->subVentana()->isMinimized());
    p->mdiArea()->setActiveSubWindow(b->subVentana());
    ASSERT_EQ(tabs()->currentIndex(), 1);
    clicEnPestana(0);
    EXPECT_FALSE(a->subVentana()->isMinimized());
    EXPECT_EQ(p->mdiArea()->activeSubWindow(), a->subVentana());
    // The restore button acts on the selected tab's window.
    a->subVentana()->showMinimized();
    ASSERT_EQ(tabs()->currentIndex(), 0);
    QTest::mouseClick(p->BtnRestaurar, Qt::LeftButton);
    EXPECT_FALSE(a->subVentana()->isMinimized());
}

TEST_P(Pestanas, TheRenameButtonNamesTheSelectedTabNotItsWindow) {
    abrir(*p, QStringLiteral("Compras"));
    auto* ventas = abrir(*p, QStringLiteral("Ventas"));
    const struct {
        const char* nombre; // nullptr: the user cancels
        const char* texto;
    } pasos[] = {{"Caja 1", "Ventas - Caja 1"},
                 {"Caja 2", "Ventas - Caja 2"},
                 {nullptr, "Ventas - Caja 2"},
                 {"", "Ventas"}};
    for (const auto& paso : pasos) {
        if (paso.nombre)
            dialogos.queueText(QString::fromUtf8(paso.nombre));
        else
            dialogos.queueCancel();
        QTest::mouseClick(p->BtnRenombrar, Qt::LeftButton);
        EXPECT_EQ(tabs()->tabText(1), QString::fromUtf8(paso.texto));
    }
    EXPECT_EQ(dialogos.shown.first(),
              QStringLiteral("Por favor captura el nombre que deseas para la pantalla"));
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Compras"));
    EXPECT_EQ(ventas->windowTitle(), QStringLiteral("Ventas"));
}

// Every tab reads its window's caption, a second window of one kind (a second sales screen, a second
// purchase) too: the user tells them apart by renaming a tab.
TEST_P(Pestanas, WindowsOfOneCaptionShowItAndARenameTellsThemApart) {
    abrir(*p, QStringLiteral("Compras"));
    abrir(*p, QStringLiteral("Ventas"));
    auto* segunda = abrir(*p, QStringLiteral("Compras"));
    dialogos.queueText(QStringLiteral("Caja 1"));
    QTest::mouseClick(p->BtnRenombrar, Qt::LeftButton);
    abrir(*p, QStringLiteral("Ventas"));
    abrir(*p, QStringLiteral("Compras"));
    const auto textos = [this] {
        QStringList r;
        for (int i = 0; i < tabs()->count(); ++i)
            r << tabs()->tabText(i);
        return r;
    };
    EXPECT_EQ(textos(), QStringList({"Compras", "Ventas", "Compras - Caja 1", "Ventas", "Compras"}));
    EXPECT_EQ(segunda->windowTitle(), QStringLiteral("Compras"));
    segunda->Cerrar();
    borrarPendientes();
    abrir(*p, QStringLiteral("Compras"));
    EXPECT_EQ(textos(), QStringList({"Compras", "Ventas", "Ventas", "Compras", "Compras"}));
}

// Seven windows and more do not fit side by side on the bar of a 1024-pixel screen: it shows as many
// whole tabs as it holds around the selected one, never one cut at an edge ("abajo" for "Órdenes de
// Trabajo"), and its arrows bring the windows out of sight forward.
TEST_P(Pestanas, ManyWindowsShowOnlyWholeTabsAndTheArrowsReachTheRest) {
    p->resize(1024, 768);
    const QStringList captions = {QStringLiteral("Ventas"),
                                  QStringLiteral("Control de Crédito"),
                                  QStringLiteral("Apartados"),
                                  QStringLiteral("Órdenes de Trabajo"),
                                  QStringLiteral("Compras"),
                                  QStringLiteral("Catálogo de Productos"),
                                  QStringLiteral("Catálogo de Clientes"),
                                  QStringLiteral("Reporte de Ventas"),
                                  QStringLiteral("Corte de Caja")};
    QList<VentanaModulo*> ventanas;
    for (const QString& c : captions)
        ventanas << abrir(*p, c);
    QCoreApplication::sendPostedEvents();
    auto* anterior = tabs()->findChild<QToolButton*>(QStringLiteral("BtnPestanaAnterior"));
    auto* siguiente = tabs()->findChild<QToolButton*>(QStringLiteral("BtnPestanaSiguiente"));
    ASSERT_TRUE(anterior && siguiente);
    // The tabs in sight, each whole: inside the bar, clear of its buttons, as wide as its caption.
    const auto enVista = [this] {
        QList<int> r;
        int ocupado = 0;
        for (int i = 0; i < tabs()->count(); ++i) {
            const QRect t = tabs()->tabRect(i);
            if (!t.isValid() || !t.intersects(tabs()->rect()))
                continue;
            SCOPED_TRACE(tabs()->tabText(i).toStdString());
            EXPECT_TRUE(t.left() >= 0 && t.right() < tabs()->width()) << t.left() << " to " << t.right();
            for (const QToolButton* b : tabs()->findChildren<QToolButton*>())
                EXPECT_FALSE(b->isVisible() && b->geometry().intersects(t)) << b->objectName().toStdString();
            EXPECT_GE(t.width(), tabs()->fontMetrics().horizontalAdvance(tabs()->tabText(i)) +
                                     tabs()->iconSize().width());
            r << i;
            ocupado += t.width();
        }
        // The room is used: more than half the bar holds tabs.
        EXPECT_GT(ocupado, tabs()->width() / 2);
        return r;
    };
    for (int i = 0; i < captions.size(); ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        tabs()->setCurrentIndex(i);
        EXPECT_EQ(p->mdiArea()->activeSubWindow(), ventanas[i]->subVentana());
        const QList<int> vista = enVista();
        EXPECT_TRUE(vista.contains(i));
        EXPECT_LT(vista.size(), captions.size());
        EXPECT_TRUE(anterior->isVisible() && siguiente->isVisible());
    }
    // The arrows bring the previous and the next window forward, and its tab into sight.
    tabs()->setCurrentIndex(0);
    for (int i = 1; i < captions.size(); ++i) {
        QTest::mouseClick(siguiente, Qt::LeftButton);
        EXPECT_EQ(p->mdiArea()->activeSubWindow(), ventanas[i]->subVentana());
        EXPECT_TRUE(enVista().contains(i));
    }
    EXPECT_FALSE(siguiente->isEnabled());
    QTest::mouseClick(anterior, Qt::LeftButton);
    EXPECT_EQ(tabs()->currentIndex(), captions.size() - 2);

    // Once they fit again, every tab is in sight and the arrows go.
    for (int i = 0; i < 5; ++i)
        ventanas[i]->Cerrar();
    borrarPendientes();
    ASSERT_EQ(tabs()->count(), 4);
    EXPECT_EQ(enVista().size(), 4);
    EXPECT_FALSE(anterior->isVisible() || siguiente->isVisible());
}

TEST(NombreDePestana, ANewNameReplacesWhatFollowedTheFirstHyphen) {
    const struct {
        const char* actual;
        const char* nombre;
        const char* resultado;
    } casos[] = {
        {"Ventas", "Caja 1", "Ventas - Caja 1"},
        {"Ventas - Caja 1", "Caja 2", "Ventas - Caja 2"},
        {"Ventas - Caja 1", "", "Ventas"},
        {"Reporte X-Y", "Mayo", "Reporte  - Mayo"}, // a hyphen of the caption itself
        {"-Raro", "A", " - A"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TBarraPestanas::NombreDePestana(QString::fromUtf8(c.actual), QString::fromUtf8(c.nombre)),
                  QString::fromUtf8(c.resultado))
            << c.actual;
}

TEST_P(Pestanas, TheAboutBoxIsModalAndShowsTheStoredSchemaVersion) {
    const struct {
        const char* valor; // nullptr: no row 12
    } casos[] = {{"8.1"}, {" 7.9 beta "}, {nullptr}};
    for (const auto& c : casos) {
        exec(p->cnn, QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 12"));
        if (c.valor)
            exec(p->cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (12, 'Versión', :v)"),
                 {{QStringLiteral("v"), QString::fromUtf8(c.valor)}});
        QString visto;
        QTimer::singleShot(0, p.get(), [this, &visto] {
            visto = p->FrmAcercaDe()->txtVersion->text();
            EXPECT_TRUE(p->FrmAcercaDe()->isModal());
            p->FrmAcercaDe()->findChild<QPushButton*>(QStringLiteral("BtnCerrarAcerca"))->click();
        });
        p->Accion(QStringLiteral("AcAcerca"))->trigger();
        EXPECT_EQ(visto, c.valor ? QString::fromUtf8(c.valor) : QString());
        EXPECT_EQ(tabs()->count(), 0);
        EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());
    }
}

QUVO_MOTORES(Pestanas);

TEST(IconoDePestana, ChosenByTheCaptionsPrefix) {
    const std::pair<const char*, int> casos[] = {
        {"Ventas", 3},
        {"Ventas por Cliente", 3}, // the first rule wins on a prefix
        {"Catálogo de Materiales", 31},
        {"Reporte de Ventas por Cliente", 32},
        {"Traspasos entre Bodegas", 19},
        {"Traspasos entre Bodegas 2", -1}, // that rule takes the whole caption only
        {"Diagnostico IA", 88},
        {"Acerca de...", -1},
        {"", -1},
    };
    for (const auto& [caption, indice] : casos)
        EXPECT_EQ(TBarraPestanas::IndiceIcono(QString::fromUtf8(caption)), indice) << caption;
}

} // namespace
