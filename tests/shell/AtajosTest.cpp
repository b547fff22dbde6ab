/*
 * Exercises the shortcut panel: modules dropped on its 24 slots, slots run or emptied, the change
 * of user, and the panel opening and closing with the pointer. Slot n is stored in column Sn of
 * the user's row in Tbl_App_ConfApariencia, so the tests compare the widget with that row. Drag,
 * enter and leave events are sent straight to the widgets, and a row inserted by SQL has to be
 * loaded by the panel before its slots show it. The last suite needs no panel: two database
 * sessions create the same user's row at once.
 */
#include "shell/Atajos.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/FrmAyuda.h"
#include "shell/FrmCambiaUsuario.h"
#include "shell/FrmMenu.h"
#include "shell/FrmShortCuts.h"
#include "shell/Modulos.h"
#include "support/Principal.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace platform::db;
using prueba::VentanaPrueba;

namespace {

const QString kPregunta = QStringLiteral("¿Estas seguro de querer eliminar el atajo?");

class Atajos : public prueba::PrincipalPrueba {
protected:
    Atajos()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              // The factories make a new window per call. Its title is what the tab shows
              // ("Ventas"), while a slot's tooltip comes from the action ("Pantalla de Ventas"),
              // so the tests can tell which of the two they are looking at.
              prueba::DeclararAccionesDePrueba(p);
              p.RegistrarVentana(QStringLiteral("AcVentas"),
                                 [&p] { return new VentanaPrueba(p, QStringLiteral("Ventas")); });
              p.RegistrarVentana(QStringLiteral("AcCorteCaja"),
                                 [&p] { return new VentanaPrueba(p, QStringLiteral("Corte de Caja")); });
          }) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code would go on to use a window that may not exist.
        if (HasFatalFailure())
            return;
        p->resize(1280, 800);
    }
    TFrmShortCuts* panel() { return p->FrmShortCuts(); }
    // Slots are found by object name, Button1 to Button24. The number is the slot's own and not
    // its place in the grid; an unknown number gives null.
    TRanuraAtajo* ranura(int n) {
        return panel()->findChild<TRanuraAtajo*>(QStringLiteral("Button") + QString::number(n));
    }
    // A module dragged from the menu and let go over the slot, as the toolkit delivers it.
    // Whether the slot took it.
    bool soltar(TRanuraAtajo* r, const QString& accion) {
        // The events keep just a pointer to the data, so it is held here until the drop has been
        // handled.
        std::unique_ptr<QMimeData> datos(TFrmMenu::DatosArrastre(accion));
        const QPoint c = r->rect().center();
        const Qt::DropActions ofrecidas = Qt::CopyAction | Qt::LinkAction;
        QDragEnterEvent entra(c, ofrecidas, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(r, &entra);
        // Qt creates drag events as not accepted, so a true value here comes from the widget. A
        // refused enter ends the drag, and neither move nor drop is sent.
        if (!entra.isAccepted())
            return false;
        QDragMoveEvent pasa(c, ofrecidas, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(r, &pasa);
        QDropEvent suelta(QPointF(c), ofrecidas, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(r, &suelta);
        return suelta.isAccepted();
    }
    // Builds the enter event by hand, with the point (1, 1) given in local and in global
    // coordinates.
    static void entrar(QWidget* w) {
        QEnterEvent ev(QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), w->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(w, &ev);
    }
    static void salir(QWidget* w) {
        QEvent ev(QEvent::Leave);
        QCoreApplication::sendEvent(w, &ev);
    }
    // The user's row as "column=value" for every filled slot, or "no row".
    QStringList filaDe(int usuario) {
        const auto fila =
            first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_ConfApariencia WHERE Usuario = :u"),
                  {{QStringLiteral("u"), usuario}});
        // A user without a row and a user whose slots are all empty are different results: {"no
        // row"} against an empty list.
        if (!fila)
            return {QStringLiteral("no row")};
        QStringList llenas;
        // Walks the columns by number, so S2 comes before S9 and S24 last. Tests that compare the
        // list directly rely on this order.
        for (int n = 1; n <= TAtajos::kRanuras; ++n) {
            const QString v = text(fila->value(QStringLiteral("S%1").arg(n)));
            if (!v.isEmpty())
                llenas << QStringLiteral("S%1=%2").arg(n).arg(v);
        }
        return llenas;
    }
    // Inserts and does not update, so it is meant for a user who has no row yet. The column name
    // is put into the text because SQL parameters can stand for values but not for names. The
    // fixed style 'Coral' lets a test see that emptying a slot leaves the style alone.
    void guardarFila(int usuario, int ranura, const QString& accion) {
        sql(QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, Tema, S%1) VALUES (:u, 'Coral', :a)")
                .arg(ranura),
            {{QStringLiteral("u"), usuario}, {QStringLiteral("a"), accion}});
    }
    // Looks at what the user sees, tooltip and icon, and not at Accion(): that is null in a slot
    // never filled but the action "Acnone" in one that was emptied.
    static bool vacia(TRanuraAtajo* r) { return r->toolTip().isEmpty() && r->icon().isNull(); }
};

TEST_P(Atajos, ANewUserSeesEmptySlotsAndHisFirstDropCreatesHisRow) {
    entrarComo(7, {ModPantallaDeVentas});
    // Logging in and showing empty slots must not write to the database; the row appears with the
    // first accepted drop.
    EXPECT_EQ(filaDe(7), QStringList{QStringLiteral("no row")});
    ASSERT_EQ(panel()->findChildren<TRanuraAtajo*>().size(), 24);
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(ranura(n), nullptr);
        EXPECT_EQ(ranura(n)->Accion(), nullptr);
        EXPECT_TRUE(vacia(ranura(n)));
        EXPECT_TRUE(ranura(n)->text().isEmpty());
        EXPECT_EQ(ranura(n)->size(), QSize(36, 36));
    }
    EXPECT_GE(panel()->width(), 79);
    EXPECT_GE(panel()->height(), 531);
    EXPECT_TRUE(panel()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Something that is not a module of ours is refused.
    EXPECT_FALSE(soltar(ranura(4), QStringLiteral("AcNoExiste")));
    EXPECT_EQ(filaDe(7), QStringList{QStringLiteral("no row")});

    // Set by hand because soltar() sends events without a real drag from the menu. The slot that
    // takes the drop has to clear it.
    p->EditandoShortcuts = true; // the menu's drag is under way
    ASSERT_TRUE(soltar(ranura(4), QStringLiteral("AcVentas")));
    EXPECT_FALSE(p->EditandoShortcuts);
    EXPECT_EQ(filaDe(7), QStringList{QStringLiteral("S4=AcVentas")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ConfApariencia")).toInt(), 1);
    EXPECT_EQ(ranura(4)->Accion(), p->Accion(QStringLiteral("AcVentas")));
    EXPECT_EQ(ranura(4)->toolTip(), QStringLiteral("Pantalla de Ventas"));
    EXPECT_TRUE(ranura(4)->text().isEmpty());
    EXPECT_FALSE(ranura(4)->icon().isNull());
    // Another drop joins the same row; the style kept in it stays.
    sql(QStringLiteral("UPDATE Tbl_App_ConfApariencia SET Tema = 'Coral' WHERE Usuario = 7"));
    // Slot 4 is already filled, so this drop replaces AcVentas. The surviving style shows that the
    // row was updated and not written anew.
    ASSERT_TRUE(soltar(ranura(4), QStringLiteral("AcAcerca")));
    EXPECT_EQ(filaDe(7), QStringList{QStringLiteral("S4=AcAcerca")});
    EXPECT_EQ(text(valor(QStringLiteral("SELECT Tema FROM Tbl_App_ConfApariencia WHERE Usuario = 7"))),
              QStringLiteral("Coral"));
}

TEST_P(Atajos, EachSlotWritesItsOwnColumnWhateverItsPlaceInTheGrid) {
    panel()->MostrarShortcuts();
    // By rows from the top, left then right.
    const int orden[12][2] = {{1, 2},   {3, 4},   {5, 6},   {8, 7},   {9, 10},  {12, 11},
                              {13, 14}, {16, 15}, {17, 18}, {20, 19}, {21, 22}, {24, 23}};
    for (int fila = 0; fila < 12; ++fila) {
        SCOPED_TRACE(fila);
        TRanuraAtajo* izquierda = ranura(orden[fila][0]);
        TRanuraAtajo* derecha = ranura(orden[fila][1]);
        EXPECT_EQ(izquierda->y(), derecha->y());
        EXPECT_LT(izquierda->x(), derecha->x());
        if (fila > 0) {
            EXPECT_GT(izquierda->y(), ranura(orden[fila - 1][0])->y());
        }
    }
    // Slots 7 and 8 are one of the swapped pairs and 1 and 24 are the two ends. AcVentas appears
    // twice, so one module may occupy two slots.
    const struct {
        int ranura;
        const char* accion;
    } casos[] = {{7, "AcVentas"}, {8, "AcCorteCaja"}, {24, "AcAcerca"}, {1, "AcVentas"}};
    QStringList esperadas;
    for (const auto& c : casos) {
        ASSERT_TRUE(soltar(ranura(c.ranura), QString::fromLatin1(c.accion))) << c.ranura;
        esperadas << QStringLiteral("S%1=%2").arg(c.ranura).arg(QString::fromLatin1(c.accion));
        QStringList llenas = filaDe(1);
        // Both lists are sorted as text because their orders differ: esperadas grows in drop order
        // and filaDe counts upwards. As text "S24=..." comes before "S7=...".
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(llenas.begin(), llenas.end());
        EXPECT_EQ(llenas, esperadas) << c.ranura;
    }
    // Valid slot numbers are 1 to 24. Just outside that range there is no column, and the call
    // throws instead of building a name.
    EXPECT_THROW(TAtajos::Columna(0), std::out_of_range);
    EXPECT_THROW(TAtajos::Columna(25), std::out_of_range);
}

TEST_P(Atajos, RemovingAskFirstAndOnlyYesEmptiesTheSlot) {
    guardarFila(1, 3, QStringLiteral("AcVentas"));
    // The row was inserted behind the panel's back, so the panel has to read it again before the
    // slot shows it.
    panel()->CargarShortcuts();
    ASSERT_EQ(ranura(3)->toolTip(), QStringLiteral("Pantalla de Ventas"));
    // Outside edit mode a press is an ordinary click.
    QTest::mouseClick(ranura(3), Qt::LeftButton);
    EXPECT_TRUE(dialogos.shown.isEmpty());
    EXPECT_EQ(tabs()->count(), 1);

    // The gear does three things at once: it puts the panel in edit mode, opens the menu to drag
    // from, and turns the help to the page on editing.
    QTest::mouseClick(panel()->ImgConfNor, Qt::LeftButton);
    ASSERT_TRUE(panel()->Editando);
    EXPECT_TRUE(p->FrmMenu()->Abierto);
    EXPECT_EQ(p->FrmAyuda()->Pagina(), QStringLiteral("Shortcuts2"));

    // Two separate flags: Editando belongs to the panel and follows the gear, while
    // EditandoShortcuts belongs to the main window and is set by hand here. Answering No leaves it
    // set and answering Yes clears it.
    p->EditandoShortcuts = true;
    // The answer is queued before the press because the question is asked while the press is being
    // handled.
    dialogos.queueNo();
    QTest::mousePress(ranura(3), Qt::LeftButton);
    QTest::mouseRelease(ranura(3), Qt::LeftButton);
    EXPECT_EQ(dialogos.shown, QStringList{kPregunta});
    EXPECT_EQ(filaDe(1), QStringList{QStringLiteral("S3=AcVentas")});
    EXPECT_EQ(ranura(3)->toolTip(), QStringLiteral("Pantalla de Ventas"));
    EXPECT_TRUE(p->EditandoShortcuts);
    EXPECT_EQ(tabs()->count(), 1); // the press did not run it either

    dialogos.queueYes();
    QTest::mousePress(ranura(3), Qt::LeftButton);
    QTest::mouseRelease(ranura(3), Qt::LeftButton);
    EXPECT_EQ(dialogos.shown, (QStringList{kPregunta, kPregunta}));
    // An empty list and not "no row": removing the shortcut clears its column and keeps the row,
    // with the style in it.
    EXPECT_TRUE(filaDe(1).isEmpty());
    EXPECT_EQ(text(valor(QStringLiteral("SELECT Tema FROM Tbl_App_ConfApariencia WHERE Usuario = 1"))),
              QStringLiteral("Coral"));
    EXPECT_TRUE(vacia(ranura(3)));
    EXPECT_EQ(ranura(3)->Accion(), p->Accion(QStringLiteral("Acnone")));
    EXPECT_FALSE(p->EditandoShortcuts);
    EXPECT_EQ(tabs()->count(), 1);

    // The second click on the gear ends edit mode: presses are clicks again.
    QTest::mouseClick(panel()->ImgConfNor, Qt::LeftButton);
    EXPECT_FALSE(panel()->Editando);
    QTest::mouseClick(ranura(3), Qt::LeftButton);
    // Still the two questions from before, so this press asked nothing.
    EXPECT_EQ(dialogos.shown.size(), 2);
}

TEST_P(Atajos, ClickingAFilledSlotRunsItsModuleAndAnEmptyOneExplainsHowToFillIt) {
    guardarFila(1, 5, QStringLiteral("AcVentas"));
    mostrarActiva();
    // The menu is open before the click, which gives meaning to the check below that running a
    // module closes it.
    ASSERT_TRUE(p->FrmMenu()->Abierto);
    QTest::mouseClick(ranura(5), Qt::LeftButton);
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Ventas"));
    EXPECT_FALSE(p->FrmMenu()->Abierto);
    EXPECT_FALSE(p->FrmAyuda()->isVisible());

    QTest::mouseClick(ranura(6), Qt::LeftButton);
    // Page Shortcuts1 explains how to fill a slot; Shortcuts2 is the one shown in edit mode.
    EXPECT_EQ(p->FrmAyuda()->Pagina(), QStringLiteral("Shortcuts1"));
    EXPECT_TRUE(p->FrmAyuda()->isVisible());
    EXPECT_EQ(tabs()->count(), 1);

    // A slot whose module the user may not run cannot be used.
    entrarComo(7, {ModCorteDeCaja});
    guardarFila(7, 2, QStringLiteral("AcVentas"));
    // User 7 was already logged in when his row was inserted, so the slots are cleared and loaded
    // by hand. He has permission for ModCorteDeCaja alone, and AcVentas therefore gives a disabled
    // slot.
    panel()->LimpiarShortcuts();
    panel()->CargarShortcuts();
    EXPECT_FALSE(ranura(2)->isEnabled());
}

TEST_P(Atajos, SlotsFollowTheUserAcrossAChangeOfCashier) {
    sql(QStringLiteral("UPDATE Tbl_App_Usuarios SET Password = :p WHERE Id = 1"),
        {{QStringLiteral("p"), platform::hashPassword(QStringLiteral("Dueno#1"), 1000)}});
    sql(QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                       "VALUES (2, 'Cajero Uno', 'cajero', :p, TRUE)"),
        {{QStringLiteral("p"), platform::hashPassword(QStringLiteral("Caja#1"), 1000)}});
    // The one permission matches the module in his slot 2, which is why that slot is expected to
    // be enabled after the change.
    sql(QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (2, :m, 0)"),
        {{QStringLiteral("m"), int(ModCorteDeCaja)}});
    guardarFila(1, 1, QStringLiteral("AcVentas"));
    guardarFila(2, 2, QStringLiteral("AcCorteCaja"));
    panel()->CargarShortcuts();
    ASSERT_EQ(ranura(1)->toolTip(), QStringLiteral("Pantalla de Ventas"));

    TFrmCambiaUsuario* ventana = p->FrmCambiaUsuario();
    // Changes the user through the dialog itself: the name is picked from the list, the password
    // typed, and Return confirms. This way the reloading of the slots is tested as a result of the
    // login, with no call to CargarShortcuts.
    const auto cambiarA = [ventana](const QString& usuario, const QString& pw) {
        ventana->show();
        ventana->LstUsuario->hidePopup();
        ventana->LstUsuario->setCurrentIndex(ventana->LstUsuario->findText(usuario));
        ventana->Edit1->setFocus();
        QTest::keyClicks(ventana->Edit1, pw);
        QTest::keyClick(ventana->Edit1, Qt::Key_Return);
    };
    cambiarA(QStringLiteral("cajero"), QStringLiteral("Caja#1"));
    ASSERT_EQ(p->ConfUsuario, 2);
    EXPECT_TRUE(vacia(ranura(1)));
    EXPECT_EQ(ranura(2)->toolTip(), QStringLiteral("Corte de Caja"));
    EXPECT_TRUE(ranura(2)->isEnabled());
    QTest::mouseClick(ranura(1), Qt::LeftButton);
    EXPECT_EQ(p->FrmAyuda()->Pagina(), QStringLiteral("Shortcuts1"));
    // Dropped after the change, so it must go to user 2's row. The check on user 1's row shows
    // that the panel no longer writes for the earlier user.
    ASSERT_TRUE(soltar(ranura(9), QStringLiteral("AcCorteCaja")));
    EXPECT_EQ(filaDe(2), (QStringList{QStringLiteral("S2=AcCorteCaja"), QStringLiteral("S9=AcCorteCaja")}));
    EXPECT_EQ(filaDe(1), QStringList{QStringLiteral("S1=AcVentas")});

    cambiarA(QStringLiteral("admin"), QStringLiteral("Dueno#1"));
    ASSERT_EQ(p->ConfUsuario, 1);
    EXPECT_EQ(ranura(1)->toolTip(), QStringLiteral("Pantalla de Ventas"));
    EXPECT_TRUE(vacia(ranura(2)));
    EXPECT_TRUE(vacia(ranura(9)));
}

TEST_P(Atajos, ThePanelOpensUnderTheStartAreaAndStaysWhileThePointerIsOverEither) {
    mostrarSinMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p->Timer3->isActive());
    EXPECT_EQ(p->Timer3->interval(), 100);
    p->Timer3->stop(); // ticked by hand below
    TFrmShortCuts* f = panel();
    QWidget* centro = p->centralWidget();
    // The pointer starts wherever the platform put it: over the start area, then away.
    QTest::mouseMove(p->Panel4, p->Panel4->rect().center());
    QTest::mouseMove(centro, centro->rect().center());
    ASSERT_FALSE(p->EnInicio);
    p->Timer3Timer();
    p->Timer3Timer();
    EXPECT_FALSE(f->isVisible());

    QTest::mouseMove(p->Panel4, p->Panel4->rect().center());
    ASSERT_TRUE(p->EnInicio);
    p->Timer3Timer();
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(p->ShortCutsVisibles);
    EXPECT_FALSE(f->CancelarApertura);
    // The panel's top left corner sits at the bottom left of Panel4, in screen coordinates because
    // the panel is a window of its own.
    EXPECT_EQ(f->pos(), p->Panel4->mapToGlobal(QPoint(0, p->Panel4->height())));

    // Down from the start area onto the panel. The offscreen platform moves no pointer between
    // windows, so the panel is told as the window system would tell it.
    QTest::mouseMove(centro, centro->rect().center());
    ASSERT_FALSE(p->EnInicio);
    // The enter event comes before the tick. With EnInicio already false, it is the one thing that
    // keeps the panel open when Timer3Timer runs.
    entrar(f);
    p->Timer3Timer();
    EXPECT_TRUE(f->isVisible());
    // Moving onto a slot inside the panel must not count as leaving it.
    QTest::mouseMove(ranura(4), ranura(4)->rect().center());
    p->Timer3Timer();
    EXPECT_TRUE(f->isVisible());
    salir(f);
    p->Timer3Timer();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(p->ShortCutsVisibles);
    EXPECT_TRUE(f->CancelarApertura);

    // While editing it stays, wherever the pointer goes.
    entrar(f);
    p->Timer3Timer();
    ASSERT_TRUE(f->isVisible());
    QTest::mouseClick(f->ImgConfNor, Qt::LeftButton);
    ASSERT_TRUE(f->Editando);
    salir(f);
    p->Timer3Timer();
    p->Timer3Timer();
    EXPECT_TRUE(f->isVisible());
    // The pointer comes back before edit mode ends; otherwise the next tick would find neither
    // reason to stay and close the panel too early.
    entrar(f);
    QTest::mouseClick(f->ImgConfNor, Qt::LeftButton);
    ASSERT_FALSE(f->Editando);
    p->Timer3Timer();
    salir(f);
    p->Timer3Timer();
    EXPECT_FALSE(f->isVisible());

    // A drag starting in the menu brings it up at once.
    Q_EMIT p->FrmMenu()->ArrastreIniciado(QStringLiteral("AcVentas"));
    EXPECT_TRUE(f->isVisible());
}

TEST_P(Atajos, TheGearShowsItsStateAndLightsUpUnderThePointer) {
    TFrmShortCuts* f = panel();
    EXPECT_EQ(f->ImgConfNor->toolTip(), QStringLiteral("Modificar Atajos"));
    // Compares the pixels as images, since QPixmap offers no comparison by content. The picture
    // depends on two things: edit mode chooses between the Conf and Ace pairs, and the pointer
    // between Nor and Hot.
    const auto muestra = [f](const QPixmap& d) { return f->ImgConfNor->pixmap().toImage() == d.toImage(); };
    EXPECT_TRUE(muestra(f->DibujoConfNor));
    entrar(f->ImgConfNor);
    EXPECT_TRUE(muestra(f->DibujoConfHot));
    salir(f->ImgConfNor);
    EXPECT_TRUE(muestra(f->DibujoConfNor));
    f->ImgConfNorClick();
    EXPECT_TRUE(muestra(f->DibujoAceNor));
    entrar(f->ImgConfNor);
    EXPECT_TRUE(muestra(f->DibujoAceHot));
    // The pointer has not left since the last enter, so the gear must change straight to the lit
    // Conf picture without another enter event.
    f->ImgConfNorClick();
    EXPECT_TRUE(muestra(f->DibujoConfHot));
}

QUVO_MOTORES(Atajos);

class FilaDeAtajos : public prueba::PruebaBase {};

// A first shortcut stored by one session while another session is creating the same user's row
// (his first shortcut elsewhere, or his style) waits for it and joins that row.
TEST_P(FilaDeAtajos, TwoSessionsCreatingTheSameUsersRowAtOnceBothKeepTheirSlot) {
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    // Keeps the new row for user 9 uncommitted, which is what makes the second session wait for
    // it.
    auto suya = std::make_unique<Transaction>(otra->cnn);
    TAtajos::Guardar(*otra, 9, 1, QStringLiteral("AcVentas"));

    // The second save needs its own thread because it blocks until the commit below. It opens its
    // own context there, so the two saves run on different connections.
    std::thread nuestra([this] {
        try {
            const std::unique_ptr<TContexto> propia = instalacion->abrir();
            TAtajos::Guardar(*propia, 9, 5, QStringLiteral("AcCorteCaja"));
        } catch (const std::exception& e) {
            // An exception that left the thread's function would end the whole test program, so it
            // is reported as a failure instead.
            ADD_FAILURE() << e.what();
        }
    });
    // Let the other session commit only once ours is waiting on the row it holds.
    esperarSesionBloqueada();
    suya->commit();
    suya.reset();
    // The thread must have finished before the row is read, or S5 might not be stored yet.
    nuestra.join();
    const auto fila =
        first(ctx->cnn, QStringLiteral("SELECT S1, S5 FROM Tbl_App_ConfApariencia WHERE Usuario = 9"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(text(fila->value(0)), QStringLiteral("AcVentas"));
    EXPECT_EQ(text(fila->value(1)), QStringLiteral("AcCorteCaja"));
    // One row with both slots filled: the waiting session found the committed row and added its
    // column, neither failing nor creating a second one.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ConfApariencia")).toInt(), 1);
}

QUVO_MOTORES(FilaDeAtajos);

} // namespace
