#include "shell/FrmAyuda.h"
#include "shell/FrmMenu.h"
#include "shell/FrmShortCuts.h"
#include "shell/Modulos.h"
#include "support/CarpetaSalida.h"
#include "support/Principal.h"
#include "support/RutaDeCompilacion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace platform::db;
using prueba::VentanaPrueba;

namespace {

class Menu : public prueba::PrincipalPrueba {
protected:
    Menu()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              prueba::DeclararAccionesDePrueba(p);
              p.RegistrarVentana(QStringLiteral("AcVentas"),
                                 [&p] { return new VentanaPrueba(p, QStringLiteral("Ventas")); });
          }) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure())
            return;
        p->resize(1280, 800);
        p->show();
        m = p->FrmMenu();
    }
    void abrirCompleto() {
        m->AbrirMenu();
        m->TerminarFundido();
    }
    // The user drags the splitter's handle by `dx` pixels and lets go.
    void arrastrarSplitter(int dx) {
        QSplitterHandle* h = m->Splitter1->handle(1);
        const QPoint desde = h->rect().center();
        const QPoint hasta = desde + QPoint(dx, 0);
        auto enviar = [h](QEvent::Type tipo, QPoint local, Qt::MouseButtons botones) {
            QMouseEvent ev(tipo, local, h->mapToGlobal(local), Qt::LeftButton, botones, Qt::NoModifier);
            QCoreApplication::sendEvent(h, &ev);
        };
        enviar(QEvent::MouseButtonPress, desde, Qt::LeftButton);
        enviar(QEvent::MouseMove, hasta, Qt::LeftButton);
        enviar(QEvent::MouseButtonRelease, hasta, Qt::NoButton);
    }
    QString anchoGuardado(int usuario) {
        return text(valor(QStringLiteral("SELECT Valor1 FROM tbl_app_personalizacion WHERE Usuario = :u AND "
                                         "Opcion = 29"),
                          {{QStringLiteral("u"), usuario}}));
    }
    TFrmMenu* m = nullptr;
};

TEST_P(Menu, OpensAndClosesWithItsFadesOverTheClientArea) {
    ASSERT_FALSE(m->isVisible());
    m->AbrirMenu();
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->Abierto);
    EXPECT_EQ(m->geometry(), p->centralWidget()->geometry());
    EXPECT_EQ(m->Opacidad(), 0);
    m->TMuestraTimer();
    EXPECT_EQ(m->Opacidad(), 10);
    m->TerminarFundido();
    EXPECT_EQ(m->Opacidad(), 255);
    EXPECT_FALSE(m->TMuestra->isActive());

    m->CerrarMenu();
    EXPECT_TRUE(m->Cerrando);
    EXPECT_FALSE(m->Abierto);
    EXPECT_EQ(m->Opacidad(), 250);
    m->TOcultaTimer();
    EXPECT_EQ(m->Opacidad(), 240);
    EXPECT_TRUE(m->isVisible());
    m->TerminarFundido();
    EXPECT_EQ(m->Opacidad(), 0);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->Cerrando);

    // Closed while still fading in: the fade-in idles, the fade-out hides it.
    m->AbrirMenu();
    for (int i = 0; i < 3; ++i)
        m->TMuestraTimer();
    m->CerrarMenu();
    m->TMuestraTimer();
    EXPECT_EQ(m->Opacidad(), 250);
    while (m->TOculta->isActive()) {
        m->TMuestraTimer();
        m->TOcultaTimer();
    }
    EXPECT_FALSE(m->isVisible());

    // Opened again while fading out: it stays up and fades in from where it was.
    m->AbrirMenu();
    m->TerminarFundido();
    m->CerrarMenu();
    m->TOcultaTimer();
    m->AbrirMenu();
    EXPECT_FALSE(m->Cerrando);
    EXPECT_FALSE(m->TOculta->isActive());
    m->TerminarFundido();
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->Opacidad(), 255);

    // Esc closes it, wherever the focus is in it.
    auto* boton = m->findChild<TBotonMenu*>(QStringLiteral("BtnAcAcerca"));
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Escape);
    EXPECT_TRUE(m->Cerrando);
    m->TerminarFundido();
    EXPECT_FALSE(m->isVisible());
}

TEST_P(Menu, ItsButtonsRunTheActionsAndTheModuleClosesTheMenu) {
    abrirCompleto();
    ASSERT_EQ(m->Paneles.size(), 12);
    const QStringList captions = {QStringLiteral("Ventas"),
                                  QStringLiteral("Inventarios"),
                                  QStringLiteral("Finanzas"),
                                  QStringLiteral("Producción"),
                                  QStringLiteral("Reportes de Ventas"),
                                  QStringLiteral("Reportes de Inventarios"),
                                  QStringLiteral("Reportes de Finanzas"),
                                  QStringLiteral("Reportes IA"),
                                  QStringLiteral("Reportes de Catálogos"),
                                  QStringLiteral("Herramientas"),
                                  QStringLiteral("Configuraciones"),
                                  QStringLiteral("Ayuda y Soporte Técnico")};
    int botones = 0;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m->Paneles[i]->Encabezado->text(), captions[i]);
        botones += static_cast<int>(m->Paneles[i]->Botones.size());
    }
    // One button per declaration that has a place in a panel, found in that panel: here the
    // shell's own; the whole program's menu is checked where the subsystems are linked.
    int conLugar = 0;
    for (const TDeclaracionAccion& d : p->Declaraciones()) {
        if (d.panel.isEmpty())
            continue;
        ++conLugar;
        auto* panel = m->findChild<TPanelCategoria*>(d.panel);
        ASSERT_NE(panel, nullptr) << d.panel.toStdString();
        EXPECT_EQ(std::count_if(panel->Botones.cbegin(), panel->Botones.cend(),
                                [&d](const TBotonMenu* b) {
                                    return b->objectName() == QStringLiteral("Btn") + d.nombre;
                                }),
                  1)
            << d.nombre.toStdString();
    }
    EXPECT_EQ(botones, conLugar);
    auto* ventas = m->findChild<TBotonMenu*>(QStringLiteral("BtnAcVentas"));
    ASSERT_NE(ventas, nullptr);
    EXPECT_EQ(ventas->text(), QStringLiteral("Pantalla de Ventas"));
    EXPECT_EQ(ventas->height(), 40);
    EXPECT_TRUE(ventas->isEnabled());
    // A module nobody has wired shows its button disabled, and so does one the user may not run.
    EXPECT_FALSE(m->findChild<TBotonMenu*>(QStringLiteral("BtnAcFacturacion"))->isEnabled());
    entrarComo(9, {ModCorteDeCaja});
    EXPECT_FALSE(ventas->isEnabled());
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    p->AplicarPermisos();
    EXPECT_TRUE(ventas->isEnabled());

    QTest::mouseClick(ventas, Qt::LeftButton);
    ASSERT_EQ(p->mdiChildrenTabs->count(), 1);
    EXPECT_EQ(p->mdiChildrenTabs->tabText(0), QStringLiteral("Ventas"));
    EXPECT_TRUE(m->Cerrando);
    m->TerminarFundido();
    EXPECT_FALSE(m->isVisible());
    // The focus went back to the module window.
    EXPECT_EQ(p->focusWidget(), p->mdiArea()->activeSubWindow()->widget());

    // A modal module keeps the menu open; the help panel shows over it.
    abrirCompleto();
    QTest::mouseClick(m->findChild<TBotonMenu*>(QStringLiteral("BtnAcAyudaysoporte")), Qt::LeftButton);
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(m->Cerrando);
    EXPECT_EQ(p->FrmAyuda()->Pagina(), QStringLiteral("Ayuda"));
    p->mdiArea()->closeAllSubWindows();
    liberarCerradas();
}

TEST_P(Menu, OnlyOneCategoryBesideSalesIsExpanded) {
    abrirCompleto();
    auto expandidos = [this] {
        QStringList r;
        for (TPanelCategoria* c : m->Paneles)
            if (!c->Collapsed())
                r << c->objectName();
        return r;
    };
    EXPECT_EQ(expandidos(), QStringList{QStringLiteral("CPVentas")});
    auto* reportes = m->findChild<TPanelCategoria*>(QStringLiteral("CPReportesVentas"));
    QTest::mouseClick(reportes->Encabezado, Qt::LeftButton);
    EXPECT_EQ(expandidos(), (QStringList{QStringLiteral("CPVentas"), QStringLiteral("CPReportesVentas")}));
    QTest::mouseClick(m->findChild<TPanelCategoria*>(QStringLiteral("CPAyuda"))->Encabezado, Qt::LeftButton);
    EXPECT_EQ(expandidos(), (QStringList{QStringLiteral("CPVentas"), QStringLiteral("CPAyuda")}));
    // The sales panel is locked open.
    QTest::mouseClick(m->Paneles.first()->Encabezado, Qt::LeftButton);
    EXPECT_FALSE(m->Paneles.first()->Collapsed());
}

TEST_P(Menu, TheStartAreaAndCtrlEnterToggleItAndTheFirstActivationOpensIt) {
    p->hide();
    ASSERT_FALSE(m->isVisible());
    mostrarActiva(); // the first activation after the login
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->Abierto);
    m->TerminarFundido();

    QTest::keyClick(p.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(m->Abierto);
    m->TerminarFundido();
    EXPECT_FALSE(m->isVisible());
    QTest::keyClick(p.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(m->Abierto);
    m->TerminarFundido();

    // The start area lies above the menu and answers either way.
    ASSERT_TRUE(p->Panel4->isVisible());
    EXPECT_EQ(p->childAt(p->Panel4->geometry().center()), p->Panel4);
    QTest::mouseClick(p->Panel4, Qt::LeftButton);
    EXPECT_FALSE(m->Abierto);
    m->TerminarFundido();
    QTest::mouseClick(p->Panel4, Qt::LeftButton);
    EXPECT_TRUE(m->Abierto);
    // The pointer over it lights its picture up; leaving puts the plain one back.
    QEvent entra(QEvent::Enter);
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(p->Panel4, &sale); // the clicks above left the pointer on it
    EXPECT_FALSE(p->EnInicio);
    const QImage quieta = p->Panel4->pixmap().toImage();
    QCoreApplication::sendEvent(p->Panel4, &entra);
    EXPECT_TRUE(p->EnInicio);
    EXPECT_NE(p->Panel4->pixmap().toImage(), quieta);
    QCoreApplication::sendEvent(p->Panel4, &sale);
    EXPECT_FALSE(p->EnInicio);
    EXPECT_EQ(p->Panel4->pixmap().toImage(), quieta);
}

// Right after the login the menu lies over an empty area: each of its ways out still closes it, and
// so it does once a window lies behind it; then at once, with the shortcut panel the pointer over
// the start area showed, and the window's own box has the keyboard again, where the next scan goes.
TEST_P(Menu, EscTheStartAreaAndCtrlEnterCloseItWithOrWithoutAWindowOpen) {
    const struct {
        const char* via;
        std::function<void()> cerrar;
    } vias[] = {
        {"Esc",
         [this] {
             auto* boton = m->findChild<TBotonMenu*>(QStringLiteral("BtnAcAcerca"));
             boton->setFocus();
             QTest::keyClick(boton, Qt::Key_Escape);
         }},
        {"start area", [this] { QTest::mouseClick(p->Panel4, Qt::LeftButton); }},
        {"Ctrl+Enter", [this] { QTest::keyClick(p.get(), Qt::Key_Return, Qt::ControlModifier); }},
    };
    mostrarActiva(); // the first activation after the login opens it
    QLineEdit* codigo = nullptr;
    for (const bool conVentana : {false, true}) {
        if (conVentana) {
            auto* v = new VentanaPrueba(*p, QStringLiteral("Ventas"));
            auto* lay = new QVBoxLayout(v);
            lay->addWidget(new QComboBox(v));
            codigo = new QLineEdit(v);
            lay->addWidget(codigo);
            QCoreApplication::processEvents();
            p->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == p.get(); }));
            codigo->setFocus();
            ASSERT_TRUE(codigo->hasFocus());
        }
        for (const auto& v : vias) {
            SCOPED_TRACE(std::string(v.via) + (conVentana ? ", a window open" : ", no window open"));
            abrirCompleto();
            ASSERT_TRUE(m->isVisible());
            // The pointer over the start area has shown the shortcut panel.
            QEvent entra(QEvent::Enter);
            QCoreApplication::sendEvent(p->Panel4, &entra);
            p->Timer3Timer();
            ASSERT_TRUE(p->FrmShortCuts()->isVisible());
            v.cerrar();
            EXPECT_FALSE(m->Abierto);
            EXPECT_FALSE(p->FrmShortCuts()->isVisible());
            // The pointer has not moved: the panel stays away until it comes back.
            p->Timer3Timer();
            EXPECT_FALSE(p->FrmShortCuts()->isVisible());
            if (conVentana) {
                EXPECT_FALSE(m->Cerrando);
                EXPECT_FALSE(m->isVisible());
                // The panel shown took the keyboard on this platform: it comes back all the same.
                EXPECT_TRUE(QTest::qWaitFor([codigo] { return QApplication::focusWidget() == codigo; }))
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                    : "nothing");
            } else {
                EXPECT_TRUE(m->Cerrando);
                m->TerminarFundido();
                EXPECT_FALSE(m->isVisible());
            }
        }
    }
}

TEST_P(Menu, TheNoticePanelWidthIsKeptPerUserAndNeverBelowFifty) {
    abrirCompleto();
    EXPECT_EQ(m->Panel5->width(), 272);
    arrastrarSplitter(-400);
    EXPECT_EQ(m->Panel5->width(), 50);
    EXPECT_EQ(anchoGuardado(1), QStringLiteral("50"));
    arrastrarSplitter(130);
    EXPECT_EQ(m->Panel5->width(), 180);
    EXPECT_EQ(anchoGuardado(1), QStringLiteral("180"));

    // Another user has his own; the first gets his back at the next opening.
    m->CerrarMenu();
    m->TerminarFundido();
    entrarComo(7, {});
    abrirCompleto();
    EXPECT_EQ(m->Panel5->width(), 180); // nothing stored for him: the panel stays as it was
    arrastrarSplitter(60);
    EXPECT_EQ(anchoGuardado(7), QStringLiteral("240"));
    EXPECT_EQ(anchoGuardado(1), QStringLiteral("180"));
    m->CerrarMenu();
    m->TerminarFundido();
    p->EstablecerUsuario(1, QStringLiteral("Administrador"));
    abrirCompleto();
    EXPECT_EQ(m->Panel5->width(), 180);
}

TEST_P(Menu, DraggingAButtonCarriesTheModuleAndExplainsADropOutsideTheShortcuts) {
    abrirCompleto();
    QSignalSpy inicio(m, &TFrmMenu::ArrastreIniciado);
    auto* ventas = m->findChild<TBotonMenu*>(QStringLiteral("BtnAcVentas"));
    const QPoint c = ventas->rect().center();
    QTest::mousePress(ventas, Qt::LeftButton, {}, c);
    QMouseEvent mueve(QEvent::MouseMove, c + QPoint(30, 0), ventas->mapToGlobal(c + QPoint(30, 0)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ventas, &mueve);
    QTest::mouseRelease(ventas, Qt::LeftButton, {}, c + QPoint(30, 0));
    ASSERT_EQ(inicio.size(), 1);
    EXPECT_EQ(inicio.first().first().toString(), QStringLiteral("AcVentas"));
    EXPECT_TRUE(p->EnShortcuts);
    EXPECT_TRUE(p->EditandoShortcuts);
    EXPECT_EQ(p->FrmAyuda()->Pagina(), QStringLiteral("Shortcuts3"));
    EXPECT_TRUE(p->FrmAyuda()->isVisible());
    // The drag does not run the module.
    EXPECT_EQ(p->mdiChildrenTabs->count(), 0);
    std::unique_ptr<QMimeData> datos(TFrmMenu::DatosArrastre(QStringLiteral("AcVentas")));
    EXPECT_EQ(datos->data(TFrmMenu::kMimeAccion), QByteArray("AcVentas"));
}

TEST_P(Menu, ScreenshotOfTheMainWindowWithTheMenuOpen) {
    p->Conectar(QStringLiteral("AcFacturacion"), [] {});
    p->AplicarPermisos();
    p->Accion(QStringLiteral("AcVentas"))->trigger();
    abrirCompleto();
    auto* ayuda = m->findChild<TPanelCategoria*>(QStringLiteral("CPAyuda"));
    QTest::mouseClick(ayuda->Encabezado, Qt::LeftButton);
    m->MenuPrincipal->ensureWidgetVisible(ayuda);
    const QString carpeta = prueba::carpetaSalidaDePrueba(prueba::rutaDeCompilacion(QUVO_TEST_OUTPUT_DIR));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString archivo = QDir(carpeta).filePath(
        QStringLiteral("menu-principal-%1.png")
            .arg(GetParam() == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql")));
    const QPixmap foto = p->grab();
    ASSERT_FALSE(foto.isNull());
    ASSERT_TRUE(foto.save(archivo, "PNG")) << archivo.toStdString();
    EXPECT_GT(QFileInfo(archivo).size(), 0);
    std::cout << "captura: " << archivo.toStdString() << std::endl;
    p->mdiArea()->closeAllSubWindows();
    liberarCerradas();
}

QUVO_MOTORES(Menu);

} // namespace
