/*
 * Tests the main window's actions: how they are declared, when they become enabled and what
 * running them does. An action comes from a declaration, and something has to be wired to it, by
 * `Conectar` or by a registered window. The rights of the user who enters then decide whether a
 * wired action is enabled. The first tests build a bare window with no user, while those on the
 * `Acciones` fixture run inside an installation and enter as users with different modules. Order
 * matters in them, because a disabled action ignores `trigger()` and its shortcut.
 */
#include "shell/AccionesModulo.h"
#include "shell/FrmMenu.h"
#include "shell/Modulos.h"
#include "shell/Permisos.h"
#include "support/Principal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::db;
using prueba::VentanaPrueba;

namespace {

// The shell's own actions; the whole program's are checked where every subsystem is linked.
TEST(AccionesModulo, EveryDeclaredActionExistsOnceWithItsCaptionCategoryAndPicture) {
    TFrmPrincipal p;
    // Comparing the totals catches an action declared beyond the list, which going through the
    // list alone would miss.
    EXPECT_EQ(p.Declaraciones().size(), TAccionesModulo::Todas().size());
    prueba::RevisarAcciones(p, TAccionesModulo::Todas());
    // Every rule of the rights names one of them.
    for (const TReglaPermiso& r : TPermisos::ReglasDe(p.Declaraciones()))
        EXPECT_NE(TAccionesModulo::Buscar(r.accion), nullptr) << r.accion.toStdString();
    // The captions hold accented letters, so they are read as UTF-8 and compared whole.
    const std::pair<const char*, const char*> captions[] = {
        {"AcMSClientes", "Micrositio Clientes QUVO Vozeda"},
        {"AcMenuAplicacion", "Menú de Aplicación"},
        {"AcAyudaysoporte", "Ayuda y Soporte"},
    };
    for (const auto& [accion, caption] : captions)
        EXPECT_EQ(p.Accion(QString::fromLatin1(accion))->text(), QString::fromUtf8(caption));
}

// The shell's actions beside stand-ins of the subsystems' with their places.
TEST(AccionesModulo, EveryActionTheUserCanReachCanBeEnabledAndSitsInOneMenuPlace) {
    TFrmPrincipal p;
    prueba::DeclararAccionesDePrueba(p);
    prueba::RevisarMenu(p);
}

TEST(AccionesModulo, OnlyWiredActionsStartEnabledAndTheShortcutsAreSet) {
    TFrmPrincipal p;
    prueba::DeclararAccionesDePrueba(p);
    // Enabled from the start and wired by the main window itself.
    const QStringList encendidas = {QStringLiteral("AcCambiarUsuario"), QStringLiteral("AcSalir"),
                                    QStringLiteral("Acnone"),           QStringLiteral("AcMenuAplicacion"),
                                    QStringLiteral("AcMSClientes"),     QStringLiteral("AcApariencia"),
                                    QStringLiteral("AcSoporteRemoto"),  QStringLiteral("AcAcerca"),
                                    QStringLiteral("AcConfAvisos"),     QStringLiteral("AcBuscar")};
    // Checks in both directions: a listed action must be enabled, and one missing from the list
    // must be disabled.
    for (const TDeclaracionAccion& d : p.Declaraciones())
        EXPECT_EQ(p.Accion(d.nombre)->isEnabled(), encendidas.contains(d.nombre)) << d.nombre.toStdString();
    // Enabled from the start once something wires them; the rights decide later.
    QAction* buscar = p.Conectar(QStringLiteral("AcBuscar"), [] {});
    EXPECT_TRUE(buscar->isEnabled());
    // Wiring alone does not enable this one, since no user's rights have been applied to the
    // window.
    EXPECT_FALSE(p.Conectar(QStringLiteral("AcProductos"), [] {})->isEnabled());
    // An unknown name gives a null and creates no action, so a misspelt name shows at the call.
    EXPECT_EQ(p.Conectar(QStringLiteral("AcNoExiste"), [] {}), nullptr);
    // The customise action is never enabled.
    EXPECT_FALSE(p.Accion(QStringLiteral("CustomizeActionBars1"))->isEnabled());

    const std::pair<const char*, QKeySequence> atajos[] = {
        {"AcVentas", QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {"AcFacturacion", QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {"AcCambiarUsuario", QKeySequence(Qt::Key_F12)},
        {"AcBuscar", QKeySequence(Qt::CTRL | Qt::Key_Space)},
        {"AcMenuAplicacion", QKeySequence(Qt::CTRL | Qt::Key_Return)},
    };
    // Looks for the key among the action's shortcuts, since it may have more than one.
    for (const auto& [accion, tecla] : atajos)
        EXPECT_TRUE(p.Accion(QString::fromLatin1(accion))->shortcuts().contains(tecla)) << accion;
    EXPECT_EQ(p.Accion(QStringLiteral("AcCambiarUsuario"))->toolTip(), QStringLiteral("(F12)"));
}

class Acciones : public prueba::PrincipalPrueba {
protected:
    Acciones() : PrincipalPrueba([](TFrmPrincipal& p) { prueba::DeclararAccionesDePrueba(p); }) {}
};

TEST_P(Acciones, RightsEnableAWiredActionOnlyAndItsShortcutFollows) {
    // Count how often each handler runs, which tells an action that did nothing from one that ran
    // twice.
    int ventas = 0, productos = 0;
    p->Conectar(QStringLiteral("AcVentas"), [&ventas] { ++ventas; });
    // One user, the modules granted and the state expected of three wired actions.
    struct Caso {
        int usuario;
        QList<TModulo> modulos;
        bool ventas;  // wired: follows the rights
        bool egresos; // wired, needs finance and its own module
        bool multiempresa;
    };
    // The handlers are empty because only being wired matters here; an action with none would stay
    // disabled whatever the rights.
    p->Conectar(QStringLiteral("AcEgresos"), [] {});
    p->Conectar(QStringLiteral("AcMultiempresa"), [] {});
    // User 10 holds every module asked for. User 11 has the module for Egresos but not finance,
    // and user 13 has finance but not that module, so both see it disabled. User 13 also carries
    // the sales module twice, which must count as once.
    const Caso casos[] = {
        {10,
         {ModPantallaDeVentas, ModCatalogoDeProductos, ModFinanzas, ModEgresosYOtrosIngresos,
          ModConfiguracionMultiempresa},
         true,
         true,
         true},
        {11, {ModCatalogoDeProductos, ModEgresosYOtrosIngresos}, false, false, false},
        {12, {}, false, false, false},
        {13, {ModPantallaDeVentas, ModPantallaDeVentas, ModFinanzas}, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        entrarComo(c.usuario, c.modulos);
        EXPECT_EQ(p->Accion(QStringLiteral("AcVentas"))->isEnabled(), c.ventas);
        EXPECT_EQ(p->Accion(QStringLiteral("AcEgresos"))->isEnabled(), c.egresos);
        EXPECT_EQ(p->Accion(QStringLiteral("AcMultiempresa"))->isEnabled(), c.multiempresa);
        // The products right without a product editor wired: disabled all the same.
        EXPECT_FALSE(p->Accion(QStringLiteral("AcProductos"))->isEnabled());
    }
    // Wired after the rights were applied: the last rights decide at once.
    entrarComo(14, {ModCatalogoDeProductos});
    // No new entry follows: `Conectar` itself has to apply the rights user 14 already holds.
    p->Conectar(QStringLiteral("AcProductos"), [&productos] { ++productos; });
    EXPECT_TRUE(p->Accion(QStringLiteral("AcProductos"))->isEnabled());

    // The keyboard runs what the user may run, and nothing else.
    mostrarActiva();
    // Ends the menu's fade at once, so the keys below are not sent in the middle of it.
    p->FrmMenu()->TerminarFundido();
    QTest::keyClick(p.get(), Qt::Key_F1, Qt::ControlModifier);
    // User 14 holds only the products module, so Ctrl+F1 reaches a disabled action and the counter
    // stays at 0.
    EXPECT_EQ(ventas, 0);
    entrarComo(15, {ModPantallaDeVentas});
    QTest::keyClick(p.get(), Qt::Key_F1, Qt::ControlModifier);
    // Exactly 1: the press made without the right was not kept for later, and this one ran once.
    EXPECT_EQ(ventas, 1);
}

TEST_P(Acciones, AnActionOpensOneMoreWindowOrBringsItsOnlyOneForward) {
    // Registered without a flag, so each run makes another window. The second registration passes
    // `ConfOpen`, the flag that holds its kind to one window at a time.
    p->RegistrarVentana(QStringLiteral("AcVentas"),
                        [this] { return new VentanaPrueba(*p, QStringLiteral("Ventas")); });
    p->RegistrarVentana(
        QStringLiteral("AcConfigGeneral"),
        [this] { return new VentanaPrueba(*p, QStringLiteral("Configuración General")); },
        &TContexto::ConfOpen);
    // Applied after registering and before the first `trigger()`, which does nothing on a disabled
    // action.
    p->AplicarPermisos();
    p->show();
    QTabBar* tabs = p->mdiChildrenTabs;

    p->Accion(QStringLiteral("AcVentas"))->trigger();
    p->Accion(QStringLiteral("AcVentas"))->trigger();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Ventas"));
    // A second window of a kind shows its caption too; a rename tells them apart.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Ventas"));

    EXPECT_FALSE(p->ConfOpen);
    // Opening the window raises the flag, and that is how the next run knows there is one to bring
    // forward.
    p->Accion(QStringLiteral("AcConfigGeneral"))->trigger();
    EXPECT_TRUE(p->ConfOpen);
    QMdiSubWindow* configuracion = p->mdiArea()->activeSubWindow();
    // Opens a third sales window over the configuration one, so that bringing the latter forward
    // can be seen.
    p->Accion(QStringLiteral("AcVentas"))->trigger();
    // Three sales windows and one of configuration.
    ASSERT_EQ(tabs->count(), 4);
    // Running it again only brings the open one forward.
    p->Accion(QStringLiteral("AcConfigGeneral"))->trigger();
    EXPECT_EQ(tabs->count(), 4);
    EXPECT_EQ(p->mdiArea()->activeSubWindow(), configuracion);
    // The configuration window was opened third, so its tab has index 2; it was activated where it
    // stood and not added again.
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Closed, the flag is down and the next run makes a new one.
    configuracion->close();
    // The closed window has to be released before the flag and the tabs are looked at.
    liberarCerradas();
    EXPECT_FALSE(p->ConfOpen);
    EXPECT_EQ(tabs->count(), 3);
    p->Accion(QStringLiteral("AcConfigGeneral"))->trigger();
    EXPECT_EQ(tabs->count(), 4);
    EXPECT_TRUE(p->ConfOpen);

    // Handlers that need another module's window open it through its registration.
    EXPECT_NE(p->AbrirRegistrada(QStringLiteral("AcVentas")), nullptr);
    EXPECT_EQ(tabs->count(), 5);
    // Nothing was registered under this name, so the answer is null and no window opens.
    EXPECT_EQ(p->AbrirRegistrada(QStringLiteral("AcCompras")), nullptr);
    // `subWindowList()` returns a list by value, so closing windows does not change the one being
    // walked.
    for (QMdiSubWindow* sw : p->mdiArea()->subWindowList())
        sw->close();
    liberarCerradas();
}

TEST_P(Acciones, AbreVentanaOpensTheFollowUpWindowOnceItIsThere) {
    p->show();
    // With nothing registered yet, the call opens no window and raises no error.
    p->AbreVentana();
    EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());
    p->RegistrarAbreVentana(
        [this] { return new VentanaPrueba(*p, QStringLiteral("Seguimiento de Cotizaciones")); });
    p->AbreVentana();
    ASSERT_EQ(p->mdiChildrenTabs->count(), 1);
    EXPECT_EQ(p->mdiChildrenTabs->tabText(0), QStringLiteral("Seguimiento de Cotizaciones"));
    p->mdiArea()->closeAllSubWindows();
    liberarCerradas();
}

TEST_P(Acciones, TheBackgroundPictureIsStoredWhateverItsPathHolds) {
    p->AplicarPermisos();
    QTemporaryDir dir;
    // The apostrophe, the semicolon and the spaces would break an SQL statement with the path
    // pasted between quotes; the path must come back exactly as it is.
    const QString archivo = dir.filePath(QStringLiteral("fondo d'Ana; x.png"));
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    ASSERT_TRUE(imagen.save(archivo, "PNG"));
    // Reads the column again at each call, so the same lambda serves before and after each
    // attempt.
    auto fondo = [this] {
        return text(valor(QStringLiteral("SELECT FondoPantalla FROM Tbl_App_Usuarios WHERE Id = 1")));
    };
    const QString antes = fondo();
    QAction* seleccionar = p->Accion(QStringLiteral("AcSeleccionar"));
    ASSERT_TRUE(seleccionar->isEnabled());
    // The answer is queued before the action runs, because the dialog asks for it during
    // `trigger()`.
    dialogos.queueCancel();
    seleccionar->trigger();
    // Cancelling must leave the stored path alone and not empty it.
    EXPECT_EQ(fondo(), antes);
    dialogos.queueText(archivo);
    seleccionar->trigger();
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'|').toStdString();
    EXPECT_EQ(fondo(), archivo);
    auto* image10 = p->findChild<QLabel*>(QStringLiteral("Image10"));
    ASSERT_NE(image10, nullptr);
    // `isHidden()` tells the label's own state. `isVisible()` would also depend on the window,
    // which this test does not show.
    EXPECT_FALSE(image10->isHidden());
    // The size of the picture just made, so the label holds that image at its own scale.
    EXPECT_EQ(image10->pixmap().size(), QSize(40, 30));
}

TEST_P(Acciones, LunaAndObsidianaStoreTheUsersStyleNumber) {
    // Holds the methods themselves, since running the disabled actions would do nothing.
    const struct {
        void (TFrmPrincipal::*ejecutar)();
        const char* estilo;
    } casos[] = {{&TFrmPrincipal::AcLunaExecute, "3"}, {&TFrmPrincipal::AcObsidianaExecute, "2"}};
    // They sit on no control and nothing enables them; a shortcut slot naming them does nothing.
    EXPECT_FALSE(p->Accion(QStringLiteral("AcLuna"))->isEnabled());
    for (const auto& c : casos) {
        (p.get()->*c.ejecutar)();
        // Each pass writes a different number, so the second proves a change and not a value left
        // by the first.
        EXPECT_EQ(text(valor(QStringLiteral("SELECT Estilo FROM Tbl_App_Usuarios WHERE Id = 1"))),
                  QString::fromLatin1(c.estilo));
    }
    // The rights were applied again on the way.
    EXPECT_TRUE(p->Accion(QStringLiteral("AcApariencia"))->isEnabled());
}

TEST_P(Acciones, TheSupportProgramStartsAndTheCustomerSiteOpensOutside) {
    // Collects in `abiertas` the addresses sent to be opened outside, so the test can look at
    // them.
    prueba::Escritorio escritorio;
    // Missing, it starts nothing and says nothing.
    p->Accion(QStringLiteral("AcSoporteRemoto"))->trigger();
    EXPECT_TRUE(dialogos.shown.isEmpty());
    // There, the program of the installation folder runs (this one leaves a mark beside it).
    const QString marca = QDir(p->RutaInstalacion).filePath(QStringLiteral("soporte-iniciado"));
    QFile programa(QDir(p->RutaInstalacion).filePath(QStringLiteral("SoporteRemoto")));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    // The script finds its own folder through `$0`, so the mark falls beside it whatever the
    // working directory is.
    programa.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/soporte-iniciado\"\n");
    programa.close();
    // A file newly written is not executable; without the owner's permission the program could not
    // start.
    programa.setPermissions(programa.permissions() | QFileDevice::ExeOwner);
    p->Accion(QStringLiteral("AcSoporteRemoto"))->trigger();
    // The program runs as a process apart, so its mark is awaited for up to 10 seconds instead of
    // being looked for at once.
    EXPECT_TRUE(QTest::qWaitFor([&marca] { return QFileInfo::exists(marca); }, 10000));

    p->Accion(QStringLiteral("AcMSClientes"))->trigger();
    // Has to hold before `abiertas[0]` is read. It also shows that starting the support program
    // opened no address.
    ASSERT_EQ(escritorio.abiertas.size(), 1);
    EXPECT_EQ(escritorio.abiertas[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_P(Acciones, ADeclarationAddedLaterTakesItsMenuPlaceSearchFunctionAndRights) {
    // Fills in by hand what a subsystem would declare: the texts, the picture, the place in a menu
    // panel, a function number, the modules required and the window to make.
    TDeclaracionAccion d;
    d.nombre = QStringLiteral("AcRepPrueba");
    d.caption = QStringLiteral("Reporte de Prueba");
    d.categoria = QStringLiteral("Reportes de Inventarios");
    d.imagen = 72;
    d.panel = QStringLiteral("CPReportesInventarios");
    d.lugar = 100;
    d.funcion = 9001;
    // Both modules are required together, as the users below show.
    d.modulos = {ModMermas, ModCaducidades};
    // Giving the window in the declaration wires the action, so no call to `Conectar` or
    // `RegistrarVentana` follows.
    d.ventana = [](TFrmPrincipal& principal) -> TFrmModulo* {
        return new VentanaPrueba(principal, QStringLiteral("Reporte de Prueba"));
    };
    QAction* a = p->Declarar(d);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p->Accion(d.nombre), a);
    EXPECT_EQ(a->text(), d.caption);
    // A name already taken is refused, the first declaration kept.
    d.caption = QStringLiteral("Otro");
    // `d` keeps its name and only its caption changes, so the refusal is by name; a null tells the
    // caller.
    EXPECT_EQ(p->Declarar(d), nullptr);
    EXPECT_EQ(p->Declaracion(d.nombre)->caption, QStringLiteral("Reporte de Prueba"));

    // The function number leads back to the action's name, so a search by function finds a late
    // declaration too.
    EXPECT_EQ(p->AccionDeFuncion(9001), d.nombre);
    TPanelCategoria* panel =
        p->FrmMenu()->findChild<TPanelCategoria*>(QStringLiteral("CPReportesInventarios"));
    ASSERT_NE(panel, nullptr);
    // Comes before `last()`, which needs a list with something in it.
    ASSERT_FALSE(panel->Botones.isEmpty());
    EXPECT_EQ(panel->Botones.last()->objectName(), QStringLiteral("BtnAcRepPrueba"));

    // User 20 has both modules, 21 only one of the two and 22 none, so only the first sees the
    // action enabled.
    const struct {
        int usuario;
        QList<TModulo> modulos;
        bool habilitada;
    } casos[] = {{20, {ModMermas, ModCaducidades}, true}, {21, {ModMermas}, false}, {22, {}, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        entrarComo(c.usuario, c.modulos);
        EXPECT_EQ(a->isEnabled(), c.habilitada);
    }
    // The last case left the action disabled, so a user with both modules enters before it is run.
    entrarComo(23, {ModMermas, ModCaducidades});
    p->show();
    a->trigger();
    ASSERT_EQ(p->mdiChildrenTabs->count(), 1);
    EXPECT_EQ(p->mdiChildrenTabs->tabText(0), QStringLiteral("Reporte de Prueba"));
    p->mdiArea()->closeAllSubWindows();
    liberarCerradas();
}

QUVO_MOTORES(Acciones);

} // namespace
