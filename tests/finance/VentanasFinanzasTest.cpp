// The finance windows driven as the owner uses them: opened from the menu, filled key by key,
// their lists, colours and what they wrote.
#include "finance/FiltroFinanzas.h"
#include "finance/FrmAddBancos.h"
#include "finance/FrmChequesPre.h"
#include "finance/FrmCuentasBancos.h"
#include "finance/FrmEgresos.h"
#include "finance/FrmFinanzas.h"
#include "finance/FrmModMovimientos.h"
#include "finance/FrmModPasivos.h"
#include "finance/FrmMovCheques.h"
#include "finance/FrmMovCuentas.h"
#include "finance/FrmMovPasivos.h"
#include "finance/ListaFinanzas.h"
#include "finance/MovimientosFinanzas.h"
#include "finance/RegistrarFinanzas.h"
#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"
#include "shell/Modulos.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace platform::db;

namespace {

// The editors offer the current time as their default, so this is also the date expected in a
// newly opened one.
const QDateTime kAhoraVentanas(QDate(2025, 7, 15), QTime(10, 30));

class VentanasFinanzas : public prueba::PrincipalPrueba {
protected:
    VentanasFinanzas() : PrincipalPrueba(RegistrarFinanzas) {}
    // The clock is stopped before the main window exists, so what it does while starting already
    // sees this time. Two accounts with different balances let a test tell which one was moved.
    void SetUp() override {
        platform::Clock::set(kAhoraVentanas);
        PrincipalPrueba::SetUp();
        // A fatal failure in the base ends just the base's function. Without this return the lines
        // below would work on a main window that may not be there.
        if (HasFatalFailure())
            return;
        mostrarSinMenu();
        // The report tests preview and edit the factory templates, so these have to be in the
        // system folder before a window asks for one.
        InstalarPlantillasDeFabrica(p->RutaSistema);
        cuenta(1, QStringLiteral("Banorte"), QStringLiteral("0123"), 800);
        cuenta(2, QStringLiteral("Santander"), QStringLiteral("5555"), 0);
        // As if both came from the catalogue.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 3 WHERE Id = 12"));
    }
    // The reverse of SetUp: the windows go down first, still under the stopped clock, and then the
    // clock is handed back.
    void TearDown() override {
        PrincipalPrueba::TearDown();
        platform::Clock::set({});
    }
    void cuenta(int id, const QString& banco, const QString& numero, double saldo) {
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_CuentasBancos"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Banco"), banco},
                          {QStringLiteral("Cuenta"), numero},
                          {QStringLiteral("Saldo"), saldo}});
    }
    double saldo(int id) {
        return valor(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    }
    // Runs `abrir`, which shows `dialogo` modally, and works in it while it is open.
    static void enDialogo(QDialog* dialogo, const std::function<void()>& abrir,
                          const std::function<void()>& dentro) {
        bool entro = false;
        // `abrir` does not return while the modal window is open, so the work has to be queued
        // beforehand. The timer fires inside the window's own event loop, and the locals it refers
        // to are still alive because this function is waiting in `abrir`.
        QTimer::singleShot(0, dialogo, [&] {
            entro = true;
            // The modal window is shown but not yet active when the loop first turns.
            dialogo->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialogo));
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo));
            dentro();
            // A window that `dentro` left open, as after a refused save, is rejected here;
            // otherwise its loop would never end and the test would hang.
            if (dialogo->isVisible())
                dialogo->reject();
        });
        abrir();
        // Catches an action that opened nothing: without it the checks in `dentro` would be
        // skipped and the test would pass.
        EXPECT_TRUE(entro);
    }
    // Texts that are not in the list give index -1, which clears the choice and is reported here
    // with the text sought. The assertion leaves this helper, not the test that called it.
    static void elegir(QComboBox* c, const QString& texto) {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
    }
    // The texts of a grid column, top to bottom.
    static QStringList columna(const QTableView* g, int col) {
        QStringList r;
        for (int f = 0; f < g->model()->rowCount(); ++f)
            r << celda(g, f, col);
        return r;
    }
    // The rectangle of a cell is relative to the viewport, so the click goes there and not to the
    // grid. A real click is used since the side panel opens on it.
    static void clicFila(TRejillaFinanzas* g, int fila) {
        g->setFocus();
        const QRect r = g->visualRect(g->model()->index(fila, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Clicks five pixels inside the left edge of the title, on the header's viewport, so the sort
    // is reached the way a user reaches it.
    static void clicTitulo(QTableView* g, int columna) {
        auto* titulos = g->horizontalHeader();
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(columna) + 5, 5));
    }
    // Writes a stored movement directly, so the amount comes with its sign, and Tipo follows from
    // it: below zero is 1, an expense, otherwise 2. No balance moves.
    void movimiento(const QString& titulo, int categoria, double cantidad) {
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_MovimientosFinanzas"),
                         {{QStringLiteral("Titulo"), titulo},
                          {QStringLiteral("Categoria"), categoria},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("SubTotal"), cantidad},
                          {QStringLiteral("IVA"), 0},
                          {QStringLiteral("Tipo"), cantidad < 0 ? 1 : 2},
                          {QStringLiteral("Descripcion"), titulo},
                          {QStringLiteral("Fecha"), kAhoraVentanas}});
    }
    // "Modificar Reporte" opens the designer on the working copy of `plantilla`, and the factory
    // template lays out with the data the window hands over.
    void abreElDisenador(QWidget* v, QAction* modificar, const QString& plantilla) {
        bool abierto = false;
        // Queued before the action is triggered, since the designer is modal. A failed ASSERT
        // inside leaves just this function, and `abierto` then stays false, which the check at the
        // end reports.
        QTimer::singleShot(0, v, [&] {
            auto* d = v->findChild<TFrmDisenador*>();
            ASSERT_TRUE(d);
            abierto = true;
            EXPECT_TRUE(d->Ruta().endsWith(QStringLiteral("Reportes/") + plantilla))
                << d->Ruta().toStdString();
            // Lays the template out with the window's data. An unknown field or a broken template
            // would show in the error label, so success and an empty label are both asked for.
            EXPECT_TRUE(d->ActualizarVista());
            EXPECT_TRUE(d->LblError->text().isEmpty()) << d->LblError->text().toStdString();
            d->reject();
        });
        // Triggering a disabled action does nothing at all, so this is checked first to give a
        // clear failure.
        ASSERT_TRUE(modificar->isEnabled());
        modificar->trigger();
        EXPECT_TRUE(abierto);
        EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.lastMessage().toStdString();
    }
    // The texts of the one report previewed since the last call.
    QStringList vista() {
        // Expects exactly one preview and then empties the list, so the next call counts from
        // zero. A test that previews without calling this must clear `vistas` itself.
        EXPECT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
        const QStringList r = salida.vistas.empty() ? QStringList() : salida.vistas.back().texts();
        salida.vistas.clear();
        return r;
    }
    // Receives the previews in place of a screen or printer and keeps their texts.
    prueba::SalidaFalsa salida;
};

// One movement goes through its whole life on the window: a deposit of 100 on one account, turned
// into a withdrawal of 30 on the other, then deleted. Both balances must end where they began.
TEST_P(VentanasFinanzas, BankMovementsAddedChangedAndDeletedFromTheWindow) {
    ejecutar("AcMovimientosCuentas");
    ASSERT_TRUE(FrmMovCuentas);
    TFrmMovCuentas* v = FrmMovCuentas;

    enDialogo(
        FrmAddBancos, [&] { v->AcAgregar->trigger(); },
        [&] {
            // No account is chosen beforehand, so the owner cannot book on the first one by
            // accident. The save is refused and the window stays open with what was typed.
            EXPECT_EQ(FrmAddBancos->LstCuentas->currentIndex(), -1);
            teclear(FrmAddBancos->txtcantidad, QStringLiteral("100"));
            QTest::mouseClick(FrmAddBancos->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Elige la cuenta del movimiento, gracias"));
            EXPECT_TRUE(FrmAddBancos->isVisible());
            elegir(FrmAddBancos->LstCuentas, QStringLiteral("Santander - 5555"));
            FrmAddBancos->RBDeposito->click();
            teclas(FrmAddBancos->desc, QStringLiteral("Depósito inicial"));
            QTest::mouseClick(FrmAddBancos->BitBtn1, Qt::LeftButton);
        });
    EXPECT_DOUBLE_EQ(saldo(2), 100);
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 1);
    // The row shows the account's name and number, not its id, and the background tells the
    // direction: green for a deposit here, red for the withdrawal further down.
    EXPECT_EQ(celda(v->DBGrid1, 0, QStringLiteral("Cuenta")), QStringLiteral("Santander - 5555"));
    EXPECT_EQ(celda(v->DBGrid1, 0, QStringLiteral("Cantidad")), QStringLiteral("$100.00"));
    EXPECT_EQ(v->DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(155, 198, 26));

    // The side panel shows on a click on the row; "Modificar" turns it into a withdrawal of 30 on
    // the other account.
    EXPECT_FALSE(v->PanelLateral->isVisible());
    clicFila(v->DBGrid1, 0);
    EXPECT_TRUE(v->PanelLateral->isVisible());
    enDialogo(
        FrmAddBancos, [&] { v->AcModificar->trigger(); },
        [&] {
            // The editor shows the amount without a sign, and the direction is carried by the two
            // radio buttons. The same goes for a withdrawal stored as a negative amount.
            EXPECT_EQ(FrmAddBancos->txtcantidad->text(), QStringLiteral("100"));
            EXPECT_TRUE(FrmAddBancos->RBDeposito->isChecked());
            elegir(FrmAddBancos->LstCuentas, QStringLiteral("Banorte - 0123"));
            FrmAddBancos->RBRetiro->click();
            teclear(FrmAddBancos->txtcantidad, QStringLiteral("30"));
            QTest::mouseClick(FrmAddBancos->BitBtn1, Qt::LeftButton);
        });
    // The change gives back the 100 on the old account and takes the 30 from the new one: 100 -
    // 100 = 0 and 800 - 30 = 770.
    EXPECT_DOUBLE_EQ(saldo(2), 0);
    EXPECT_DOUBLE_EQ(saldo(1), 770);
    EXPECT_EQ(celda(v->DBGrid1, 0, QStringLiteral("Cantidad")), QStringLiteral("-$30.00"));
    EXPECT_EQ(v->DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(255, 119, 122));

    // Filtering by the other account hides it; deleting gives the 30 back.
    v->Chktodascate->setChecked(false);
    // The filter names an account number first, "5555 Santander", while the editor and the grid
    // write "Santander - 5555". Searching one list with the other's text finds nothing.
    elegir(v->CmbCategorias, QStringLiteral("5555 Santander"));
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 0);
    v->Chktodascate->setChecked(true);
    clicFila(v->DBGrid1, 0);
    // The answer is queued before the action runs, because the question is asked during the
    // trigger.
    dialogos.queueYes();
    v->AcBorrar->trigger();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("¿En verdad quieres eliminar el movimiento?"));
    EXPECT_DOUBLE_EQ(saldo(1), 800);
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 0);
    // Adding, changing and deleting each take a snapshot of both accounts: 3 x 2 = 6.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Bancos")).toInt(), 6);
}

// The direction turns on each click, whichever title is clicked. The first click sorts descending
// and the second ascending, even though it falls on another column.
TEST_P(VentanasFinanzas, ListTitleClicksAlternateTheDirection) {
    // Inserted in the order B, A, C, which matches no expected result, so a click that sorted
    // nothing would be noticed.
    for (const auto& [cantidad, concepto] :
         {std::pair{50.0, "B"}, std::pair{-20.0, "A"}, std::pair{900.0, "C"}})
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Bancos"),
                         {{QStringLiteral("Cuenta"), 1},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("Tipo"), cantidad < 0 ? 1 : 2},
                          {QStringLiteral("Concepto"), QString::fromLatin1(concepto)},
                          {QStringLiteral("Fecha"), kAhoraVentanas}});
    ejecutar("AcMovimientosCuentas");
    TFrmMovCuentas* v = FrmMovCuentas;
    auto* titulos = v->DBGrid1->horizontalHeader();
    const int concepto = 4, cantidad = 3;
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(concepto) + 5, 5));
    EXPECT_EQ(columna(v->DBGrid1, concepto), (QStringList{"C", "B", "A"}));
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(cantidad) + 5, 5));
    // By amount ascending: -20, 50, 900, which is A, B, C. If a new title started over at
    // descending, this would read C, B, A.
    EXPECT_EQ(columna(v->DBGrid1, concepto), (QStringList{"A", "B", "C"}));
}

// A button of a finance window that opens another module's window is that module's action on the
// main window: it works only for a user who holds that module, as the menu's button does. A user
// with the expenses but not the categories cannot add or delete categories from the expenses.
TEST_P(VentanasFinanzas, ButtonsToAnotherModuleFollowItsRights) {
    // The last member tells how to recognise the other window. When it is empty that window is
    // modal, and the timer below counts it; otherwise the function looks for a window left open.
    const struct Caso {
        const char* ventana;
        QList<TModulo> suyos;
        std::function<QWidget*()> abierta;
        const char* boton;
        TModulo otro;
        std::function<bool()> abrioElOtro; // after the click; a modal window is closed and counted
    } casos[] = {
        {"AcEgresos",
         {ModFinanzas, ModEgresosYOtrosIngresos},
         [] { return FrmEgresos.data(); },
         "Categorías",
         ModCategorias,
         {}},
        {"AcMovimientosCuentas",
         {ModFinanzas, ModMovimientosEnCuentas},
         [] { return FrmMovCuentas.data(); },
         "Catálogo de Cuentas",
         ModCatalogoDeCuentas,
         [] { return !FrmCuentasBancos.isNull(); }},
    };
    // Raised before each use, so each of the four rounds signs in as a new user and no rights
    // carry over from the round before.
    int usuario = 40;
    for (const Caso& c : casos)
        for (const bool conDerecho : {false, true}) {
            SCOPED_TRACE(std::string(c.ventana) + (conDerecho ? " with its right" : " without"));
            QList<TModulo> modulos = c.suyos;
            if (conDerecho)
                modulos << c.otro;
            // The user signs in before the window is opened, so it is built under the rights being
            // tested.
            entrarComo(++usuario, modulos);
            ejecutar(c.ventana);
            QWidget* v = c.abierta();
            ASSERT_TRUE(v);
            QToolButton* boton = nullptr;
            // The button has no name of its own to search for, so it is found by the text of the
            // action it carries.
            for (QToolButton* b : v->findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->text() == QString::fromUtf8(c.boton))
                    boton = b;
            ASSERT_TRUE(boton);
            auto* panel = v->findChild<QToolButton*>(QStringLiteral("BtnPanelDerecho"));
            ASSERT_TRUE(panel);
            // The button lives in the right-hand pane, which has to be opened first. A user
            // without the right sees the button, but disabled.
            QTest::mouseClick(panel, Qt::LeftButton);
            ASSERT_TRUE(boton->isVisible());
            EXPECT_EQ(boton->isEnabled(), conDerecho);

            bool modal = false;
            // Queued before the click because a modal window would hold it. When nothing modal
            // opens, the timer finds no window and leaves `modal` false.
            QTimer::singleShot(0, p.get(), [&modal] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    modal = true;
                    d->reject();
                }
            });
            QTest::mouseClick(boton, Qt::LeftButton);
            // Lets the timer run when no modal window did it, while the variable it writes to
            // still exists.
            QCoreApplication::processEvents();
            EXPECT_EQ(c.abrioElOtro ? c.abrioElOtro() : modal, conDerecho);
            // The categories close the expenses' tool pane before they show.
            if (conDerecho && !c.abrioElOtro) {
                EXPECT_FALSE(boton->isVisible());
            }
            // The window of this round is closed and released, so the next `ejecutar` builds a new
            // one for the next user and does not bring this one forward.
            p->mdiArea()->closeAllSubWindows();
            liberarCerradas();
        }
}

// A list with nothing to choose says where its items are made; once there are some it says nothing.
TEST_P(VentanasFinanzas, EmptyListsSayWhereTheirItemsAreMade) {
    // Takes away the accounts from SetUp. There are no categories either, so both lists of the
    // expense editor are empty.
    sql(QStringLiteral("DELETE FROM Tbl_App_CuentasBancos"));
    ejecutar("AcEgresos");
    ASSERT_TRUE(FrmEgresos);
    enDialogo(
        FrmModMovimientos, [&] { FrmEgresos->AcAgregar->trigger(); },
        [&] {
            EXPECT_TRUE(FrmModMovimientos->CmbCategorias->placeholderText().contains(
                QStringLiteral("\"Categorías\" de \"Egresos y Otros Ingresos\"")));
            EXPECT_TRUE(FrmModMovimientos->CmbCuentas->placeholderText().contains(
                QStringLiteral("\"Catálogo de Cuentas\"")));
        });
    ejecutar("AcMovimientosCuentas");
    ASSERT_TRUE(FrmMovCuentas);
    enDialogo(
        FrmAddBancos, [&] { FrmMovCuentas->AcAgregar->trigger(); },
        [&] {
            EXPECT_TRUE(FrmAddBancos->LstCuentas->placeholderText().contains(
                QStringLiteral("\"Catálogo de Cuentas\"")));
        });

    // The rows appear while both windows are still open. The editors therefore have to read their
    // lists each time they are shown, not once when they are created.
    cuenta(1, QStringLiteral("Banorte"), QStringLiteral("0123"), 0);
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_CategoriasFinanzas"),
                     {{QStringLiteral("Id"), 3}, {QStringLiteral("Categoria"), QStringLiteral("Servicios")}});
    enDialogo(
        FrmModMovimientos, [&] { FrmEgresos->AcAgregar->trigger(); },
        [&] {
            EXPECT_TRUE(FrmModMovimientos->CmbCategorias->placeholderText().isEmpty());
            EXPECT_TRUE(FrmModMovimientos->CmbCuentas->placeholderText().isEmpty());
        });
    enDialogo(
        FrmAddBancos, [&] { FrmMovCuentas->AcAgregar->trigger(); },
        [&] { EXPECT_TRUE(FrmAddBancos->LstCuentas->placeholderText().isEmpty()); });
}

// Takes an expense from the keyboard to the tables, the bank, the voucher and the list, and then
// changes it. The change must rewrite the movement and leave the bank at 684.
TEST_P(VentanasFinanzas, ExpenseWithIvaBookedOnTheBankFromTheEditor) {
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_CategoriasFinanzas"),
                     {{QStringLiteral("Id"), 3}, {QStringLiteral("Categoria"), QStringLiteral("Servicios")}});
    ejecutar("AcEgresos");
    ASSERT_TRUE(FrmEgresos);
    TFrmEgresos* v = FrmEgresos;
    enDialogo(
        FrmModMovimientos, [&] { v->AcAgregar->trigger(); },
        [&] {
            TFrmModMovimientos* e = FrmModMovimientos;
            // A new movement starts as an expense, dated by the clock.
            EXPECT_TRUE(e->RBRetiro->isChecked());
            EXPECT_EQ(e->CmbFecha->dateTime(), kAhoraVentanas);
            teclear(e->txttitulo, QStringLiteral("Luz"));
            // The title is copied to the description as it is typed, so a short movement need not
            // be written twice.
            EXPECT_EQ(e->desc->toPlainText(), QStringLiteral("Luz"));
            teclear(e->TxtSubtotal, QStringLiteral("100"));
            teclear(e->TxtIVA, QStringLiteral("16"));
            // The total is worked out from the other two boxes: 100 + 16.
            EXPECT_EQ(e->txtcantidad->text(), QStringLiteral("116"));
            elegir(e->CmbCategorias, QStringLiteral("Servicios"));
            // Ticking the bank makes the account compulsory. The save is refused before anything
            // is written, which the count of 0 confirms.
            e->ChkBancos->click();
            QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Elige la cuenta del movimiento, gracias"));
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")).toInt(), 0);
            // This list joins bank and number with a bare hyphen, unlike the "Banorte - 0123" of
            // the bank movement editor.
            elegir(e->CmbCuentas, QStringLiteral("Banorte-0123"));
            QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        });
    const auto m = first(p->cnn, QStringLiteral("SELECT Cantidad, SubTotal, IVA, Tipo, Categoria FROM "
                                                "Tbl_App_MovimientosFinanzas"));
    ASSERT_TRUE(m);
    EXPECT_EQ((QList<double>{m->value(0).toDouble(), m->value(1).toDouble(), m->value(2).toDouble(),
                             m->value(3).toDouble(), m->value(4).toDouble()}),
              (QList<double>{-116, -100, -16, 1, 3}));
    EXPECT_DOUBLE_EQ(saldo(1), 684);
    // The voucher is previewed once the movement is stored.
    const QStringList comprobante = vista();
    for (const char* texto : {"Retiro", "Categoría: Servicios", "Título: Luz", "-$116.00", "-$16.00"})
        EXPECT_TRUE(comprobante.contains(QString::fromUtf8(texto)))
            << texto << " in " << comprobante.join(u'|').toStdString();
    // The bank box goes back to unticked after the save; left ticked, the next movement would
    // start out as one for the bank.
    EXPECT_FALSE(FrmModMovimientos->ChkBancos->isChecked());
    ASSERT_EQ(v->DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(celda(v->DBGrid2, 0, QStringLiteral("Categoría")), QStringLiteral("Servicios"));

    // Ticking "Todas" off with no category ticked shows nothing; ticking the category shows it.
    v->Chktodascate->click();
    EXPECT_EQ(v->DBGrid2->model()->rowCount(), 0);
    v->CmbCategorias->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(v->DBGrid2->model()->rowCount(), 1);

    // A change shows no bank box and leaves the bank alone.
    clicFila(v->DBGrid2, 0);
    // The stored -100 and -116 are shown without sign. Clearing the IVA counts as 0, so the new
    // total is 100, stored as -100.
    enDialogo(
        FrmModMovimientos, [&] { v->AcModificar->trigger(); },
        [&] {
            TFrmModMovimientos* e = FrmModMovimientos;
            EXPECT_FALSE(e->ChkBancos->isVisible());
            EXPECT_EQ(e->TxtSubtotal->text(), QStringLiteral("100"));
            EXPECT_EQ(e->txtcantidad->text(), QStringLiteral("116"));
            teclear(e->TxtIVA, QString());
            QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        });
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_MovimientosFinanzas")).toDouble(),
                     -100);
    // The expense fell from 116 to 100, but the bank keeps what was booked at first: 684, not 700.
    EXPECT_DOUBLE_EQ(saldo(1), 684);
    EXPECT_TRUE(vista().contains(QStringLiteral("-$100.00")));
}

// Each refusal must name its box and keep the window open with nothing stored. At the end a total
// typed with the other two boxes empty is accepted as the amount before IVA.
TEST_P(VentanasFinanzas, ATotalTypedAloneIsSavedAndNothingIsRefusedSilently) {
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_CategoriasFinanzas"),
                     {{QStringLiteral("Id"), 3}, {QStringLiteral("Categoria"), QStringLiteral("Servicios")}});
    ejecutar("AcEgresos");
    ASSERT_TRUE(FrmEgresos);
    const auto guardados = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")).toInt();
    };
    enDialogo(
        FrmModMovimientos, [&] { FrmEgresos->AcAgregar->trigger(); },
        [&] {
            TFrmModMovimientos* e = FrmModMovimientos;
            teclear(e->txttitulo, QStringLiteral("Agua"));
            elegir(e->CmbCategorias, QStringLiteral("Servicios"));
            // One case per box, each breaking a different rule: an amount of zero, one far above
            // the cap and one with three decimals. The 300 nines also show that a very long number
            // is answered with a message.
            const struct {
                QLineEdit* caja;
                QString texto;
                const char* mensaje;
            } rechazos[] = {
                {e->txtcantidad, QStringLiteral("0"),
                 "La cantidad de \"Total\" debe ser mayor a cero, gracias!"},
                {e->TxtSubtotal, QString(300, u'9'),
                 "La cantidad de \"Subtotal\" no puede pasar de $9,999,999,999.99, gracias!"},
                {e->TxtIVA, QStringLiteral("1.234"),
                 "La cantidad de \"IVA\" lleva a lo más dos decimales, por favor corrígela, gracias!"},
            };
            for (const auto& r : rechazos) {
                SCOPED_TRACE(r.mensaje);
                // The three boxes are emptied before each attempt, since the total follows the
                // other two and a leftover could bring up a different message.
                for (QLineEdit* c : {e->TxtSubtotal, e->TxtIVA, e->txtcantidad})
                    c->clear();
                teclear(r.caja, r.texto);
                QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
                EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(r.mensaje));
                EXPECT_TRUE(e->isVisible());
                EXPECT_EQ(guardados(), 0);
            }
            // A total typed with subtotal and IVA empty is the amount before IVA.
            for (QLineEdit* c : {e->TxtSubtotal, e->TxtIVA, e->txtcantidad})
                c->clear();
            teclear(e->txtcantidad, QStringLiteral("250.50"));
            QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        });
    const auto m =
        first(p->cnn, QStringLiteral("SELECT Cantidad, SubTotal, IVA FROM Tbl_App_MovimientosFinanzas"));
    ASSERT_TRUE(m);
    // The 250.50 goes to the subtotal and the total alike, both negative because the editor starts
    // as an expense, and the IVA is 0.
    EXPECT_EQ((QList<double>{m->value(0).toDouble(), m->value(1).toDouble(), m->value(2).toDouble()}),
              (QList<double>{-250.5, -250.5, 0}));
    // The save previewed a voucher that this test does not look at.
    salida.vistas.clear();
}

// A liability of nothing and a payment above the balance are both refused in their editors. The
// accepted values sit right beside the refused ones: 1000.01 is too much and 1000 settles the
// debt.
TEST_P(VentanasFinanzas, LiabilitiesRefuseNothingOwedAndPaymentsAboveTheBalance) {
    ejecutar("AcPasivos");
    ASSERT_TRUE(FrmFinanzas);
    TFrmFinanzas* v = FrmFinanzas;
    const auto pasivos = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Pasivos")).toInt();
    };
    enDialogo(
        FrmModPasivos, [&] { v->AgregarPasivo(); },
        [&] {
            teclear(FrmModPasivos->txtnombre, QStringLiteral("Préstamo"));
            // Both attempts and the good one happen in the same open window, so a refusal must
            // leave it usable.
            for (const auto& [texto, mensaje] :
                 {std::pair{QStringLiteral("0"), "debe ser mayor a cero"},
                  std::pair{QStringLiteral("99999999999"), "no puede pasar de $9,999,999,999.99"}}) {
                teclear(FrmModPasivos->txtcantidad, texto);
                QTest::mouseClick(FrmModPasivos->BitBtn1, Qt::LeftButton);
                EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad de \"Cantidad\" %1, gracias!")
                                                      .arg(QString::fromUtf8(mensaje)));
                EXPECT_EQ(pasivos(), 0);
            }
            teclear(FrmModPasivos->txtcantidad, QStringLiteral("1000"));
            QTest::mouseClick(FrmModPasivos->BitBtn1, Qt::LeftButton);
        });
    ASSERT_EQ(pasivos(), 1);
    const auto movimientos = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosPasivos")).toInt();
    };
    // Turns to the second tab, the one of the movements, before adding one, as the owner would.
    v->PageControl1->setCurrentIndex(1);
    enDialogo(
        FrmMovPasivos, [&] { v->AgregarMovimiento(); },
        [&] {
            elegir(FrmMovPasivos->CmbPasivos, QStringLiteral("Préstamo"));
            // An empty amount has its own message, different from that of a zero.
            FrmMovPasivos->txtcantidad->clear();
            QTest::mouseClick(FrmMovPasivos->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral("Por favor captura la cantidad de \"Cantidad\", gracias!"));
            teclear(FrmMovPasivos->txtcantidad, QStringLiteral("1000.01"));
            FrmMovPasivos->rbpago->click();
            QTest::mouseClick(FrmMovPasivos->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral("El pago es mayor al saldo del pasivo ($1,000.00), por favor corrige la "
                                     "cantidad, gracias"));
            EXPECT_EQ(movimientos(), 0);
            teclear(FrmMovPasivos->txtcantidad, QStringLiteral("1000"));
            QTest::mouseClick(FrmMovPasivos->BitBtn1, Qt::LeftButton);
        });
    EXPECT_EQ(movimientos(), 1);
    // Paying exactly what is owed is allowed and leaves 0.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Pasivos")).toDouble(), 0);
}

// The limits on what is typed hold in these two editors too, with the same wording, and the tables
// stay empty after the refusal.
TEST_P(VentanasFinanzas, BankAndChequeAmountsHaveATop) {
    ejecutar("AcMovimientosCuentas");
    ASSERT_TRUE(FrmMovCuentas);
    enDialogo(
        FrmAddBancos, [&] { FrmMovCuentas->AcAgregar->trigger(); },
        [&] {
            elegir(FrmAddBancos->LstCuentas, QStringLiteral("Santander - 5555"));
            teclear(FrmAddBancos->txtcantidad, QString(300, u'9'));
            QTest::mouseClick(FrmAddBancos->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(
                dialogos.lastMessage(),
                QStringLiteral("La cantidad de \"Cantidad\" no puede pasar de $9,999,999,999.99, gracias!"));
        });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Bancos")).toInt(), 0);
    EXPECT_DOUBLE_EQ(saldo(2), 0);

    ejecutar("AcChequesPre");
    ASSERT_TRUE(FrmChequesPre);
    enDialogo(
        FrmMovCheques, [&] { FrmChequesPre->AcAgregar->trigger(); },
        [&] {
            teclear(FrmMovCheques->TxtNoCheque, QStringLiteral("5"));
            // The number, payee and account are filled in correctly, so the third decimal of
            // 50.505 is what stops the cheque.
            teclear(FrmMovCheques->TxtCantidad, QStringLiteral("50.505"));
            teclear(FrmMovCheques->TxtProveedor, QStringLiteral("Frutas"));
            elegir(FrmMovCheques->CmbCategorias, QStringLiteral("5555 Santander"));
            QTest::mouseClick(FrmMovCheques->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral(
                          "La cantidad de \"Cantidad\" lleva a lo más dos decimales, por favor corrígela, "
                          "gracias!"));
        });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Cheques")).toInt(), 0);
}

TEST_P(VentanasFinanzas, ChequeColoursFollowTheClockAndTheBalance) {
    // Writes cheques that differ in number, account, amount and due date; those last three decide
    // the colour.
    const auto cheque = [&](const char* numero, int cuenta, double cantidad, const QDateTime& vence) {
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Cheques"),
                         {{QStringLiteral("NoCheque"), QString::fromLatin1(numero)},
                          {QStringLiteral("Cuenta"), cuenta},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("Proveedor"), QStringLiteral("Lácteos")},
                          {QStringLiteral("FechaEmision"), kAhoraVentanas.addDays(-10)},
                          {QStringLiteral("FechaVencimiento"), vence},
                          {QStringLiteral("Status"), QStringLiteral("Activo")}});
    };
    cheque("1", 1, 1000, kAhoraVentanas.addDays(1));  // balance 800: short
    cheque("2", 1, 1000, kAhoraVentanas.addDays(-4)); // still watched
    cheque("3", 1, 1000, kAhoraVentanas.addDays(-6)); // left alone
    cheque("4", 1, 800, kAhoraVentanas.addDays(1));   // a balance equal to the amount covers it
    ejecutar("AcChequesPre");
    ASSERT_TRUE(FrmChequesPre);
    TFrmChequesPre* v = FrmChequesPre;
    // Asks the model for the background at the moment of the call, so a change of clock between
    // two calls can show in the answers.
    const auto colores = [&] {
        QList<QColor> r;
        for (int f = 0; f < v->DBGrid1->model()->rowCount(); ++f)
            r << v->DBGrid1->model()->index(f, 2).data(Qt::BackgroundRole).value<QColor>();
        return r;
    };
    const QColor rojo(255, 119, 122), verde(155, 198, 26);
    EXPECT_EQ(colores(), (QList<QColor>{rojo, rojo, QColor(), verde}));
    EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/FrmChequesPre.png")));
    EXPECT_EQ(celda(v->DBGrid1, 0, QStringLiteral("Cuenta")), QStringLiteral("0123 Banorte"));
    // A day later the cheque due four days ago has left the window.
    platform::Clock::set(kAhoraVentanas.addDays(1).addSecs(1));
    // The grid is not reloaded, so colours must be worked out when asked for. The second cheque is
    // now five days and one second past due, just over 120 hours. The first and fourth fell due a
    // second ago and keep their colours.
    EXPECT_EQ(colores(), (QList<QColor>{rojo, QColor(), QColor(), verde}));

    // A new cheque from the editor appears at once, with its account.
    enDialogo(
        FrmMovCheques, [&] { v->AcAgregar->trigger(); },
        [&] {
            // An empty editor is refused first. The same window then takes the good cheque.
            QTest::mouseClick(FrmMovCheques->BitBtn1, Qt::LeftButton);
            EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Faltan datos importantes! Gracias!"));
            teclear(FrmMovCheques->TxtNoCheque, QStringLiteral("5"));
            teclear(FrmMovCheques->TxtCantidad, QStringLiteral("50.5"));
            teclear(FrmMovCheques->TxtProveedor, QStringLiteral("Frutas"));
            elegir(FrmMovCheques->CmbCategorias, QStringLiteral("5555 Santander"));
            FrmMovCheques->CmbFecha2->setDateTime(kAhoraVentanas.addDays(3));
            QTest::mouseClick(FrmMovCheques->BitBtn1, Qt::LeftButton);
        });
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 5);
    EXPECT_EQ(celda(v->DBGrid1, 4, QStringLiteral("Cuenta")), QStringLiteral("5555 Santander"));
    // The second account holds 0, less than 50.5, so the new cheque shows red at once.
    EXPECT_EQ(v->DBGrid1->model()->index(4, 0).data(Qt::BackgroundRole).value<QColor>(), rojo);
    EXPECT_DOUBLE_EQ(saldo(2), 0);
}

// Adds an account by typing in the grid itself and checks that its balance is stored as a real 0.
TEST_P(VentanasFinanzas, AccountsCatalogueTotalsBalancesAndStartsNewOnesAtZero) {
    ejecutar("AcCuentas");
    ASSERT_TRUE(FrmCuentasBancos);
    TFrmCuentasBancos* v = FrmCuentasBancos;
    EXPECT_EQ(v->LblTotal->text(), QStringLiteral("$800.00"));
    v->AcAgregar->trigger();
    // A new account appears as the last row, whatever the number of accounts before it.
    const int fila = v->DBGrid1->model()->rowCount() - 1;
    v->DBGrid1->setFocus();
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(fila, 0));
    QTest::keyClick(v->DBGrid1, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The cell's editor is a child of the viewport created when F2 is pressed. The visible one is
    // taken, since hidden ones may remain.
    for (QLineEdit* e : v->DBGrid1->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    teclas(editor, QStringLiteral("7777"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits and closes on the next turn of the loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Cuenta = '7777'")).toDouble(), 0);
    EXPECT_FALSE(
        isNull(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Cuenta = '7777'"))));
    // The balance column is shown, never edited.
    EXPECT_FALSE(v->DBGrid1->model()->flags(v->DBGrid1->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(celda(v->DBGrid1, 0, 2), QStringLiteral("$800.00"));
}

TEST_P(VentanasFinanzas, LiabilityMovementEditorMovesTheBalance) {
    ejecutar("AcPasivos");
    ASSERT_TRUE(FrmFinanzas);
    TFrmFinanzas* v = FrmFinanzas;
    // Inserted after the window was opened, so the editor must read the liabilities when it is
    // shown for the choice below to find this one.
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Pasivos"),
                     {{QStringLiteral("Id"), 4},
                      {QStringLiteral("Nombre"), QStringLiteral("Préstamo")},
                      {QStringLiteral("Cantidad"), 1000},
                      {QStringLiteral("Saldo"), 1000},
                      {QStringLiteral("Fecha"), kAhoraVentanas}});
    v->PageControl1->setCurrentIndex(1);
    enDialogo(
        FrmMovPasivos, [&] { v->AgregarMovimiento(); },
        [&] {
            teclear(FrmMovPasivos->txtcantidad, QStringLiteral("300"));
            // Refused for lack of a liability, with the 300 still in the box: the second click
            // saves it without typing again.
            QTest::mouseClick(FrmMovPasivos->BitBtn1, Qt::LeftButton);
            EXPECT_TRUE(FrmMovPasivos->isVisible()) << "without a liability nothing happens";
            elegir(FrmMovPasivos->CmbPasivos, QStringLiteral("Préstamo"));
            QTest::mouseClick(FrmMovPasivos->BitBtn1, Qt::LeftButton);
        });
    // No kind of movement was chosen, and 1000 falls to 700, so the editor starts on payment.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Pasivos")).toDouble(), 700);
    ASSERT_EQ(v->DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(celda(v->DBGrid2, 0, QStringLiteral("Pasivo")), QStringLiteral("Préstamo"));
    // The list of liabilities on the other tab is refreshed as well, not just the list of
    // movements being looked at.
    EXPECT_EQ(celda(v->DBGrid1, 0, QStringLiteral("Saldo")), QStringLiteral("$700.00"));
}

// The printed report must follow the screen: the same rows under the filter, in the same order,
// with the total of those rows.
TEST_P(VentanasFinanzas, ExpensesListPrintsAsFilteredAndSorted) {
    for (const auto& [id, nombre] : {std::pair{3, "Servicios"}, std::pair{4, "Renta"}})
        prueba::insertar(
            p->cnn, QStringLiteral("Tbl_App_CategoriasFinanzas"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("Categoria"), QString::fromLatin1(nombre)}});
    movimiento(QStringLiteral("Luz"), 3, -116);
    movimiento(QStringLiteral("Local"), 4, -5000);
    movimiento(QStringLiteral("Venta de cajas"), 3, 250);
    ejecutar("AcEgresos");
    TFrmEgresos* v = FrmEgresos;
    // Leaves the two expenses. The income of 250 must then be missing from both the list and the
    // total.
    v->filtro->RbEgreso->click();
    clicTitulo(v->DBGrid2, 4); // the amount, descending: -116 before -5000
    ASSERT_EQ(columna(v->DBGrid2, 1), (QStringList{"Luz", "Local"}));
    v->AcImprimir->trigger();
    const QStringList t = vista();
    EXPECT_FALSE(t.contains(QStringLiteral("Venta de cajas")));
    ASSERT_TRUE(t.contains(QStringLiteral("Luz")) && t.contains(QStringLiteral("Local")));
    EXPECT_LT(t.indexOf(QStringLiteral("Luz")), t.indexOf(QStringLiteral("Local")));
    EXPECT_TRUE(t.contains(QStringLiteral("Renta"))) << t.join(u'|').toStdString();
    // The total of the filtered rows, -116 - 5000. With the income counted it would be -$4,866.00.
    EXPECT_TRUE(t.contains(QStringLiteral("-$5,116.00"))) << t.join(u'|').toStdString();

    // A click on the next title sorts ascending; the print follows.
    clicTitulo(v->DBGrid2, 4);
    v->AcImprimir->trigger();
    const QStringList t2 = vista();
    EXPECT_LT(t2.indexOf(QStringLiteral("Local")), t2.indexOf(QStringLiteral("Luz")));
    // Opens the right-hand pane so that it is in the picture.
    v->findChild<QToolButton*>(QStringLiteral("BtnPanelDerecho"))->click();
    EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/FrmEgresos.png")));
    abreElDisenador(v, v->AcModificarReporte, QStringLiteral("Egresos.xml"));
}

TEST_P(VentanasFinanzas, BankMovementsListPrintsTheChosenAccount) {
    // Written directly into the table, so no balance changes; the catalogue's total at the end is
    // still 800 for that reason.
    for (const auto& [cuenta, cantidad, concepto] :
         {std::tuple{1, 50.0, "Depósito caja"}, std::tuple{1, -20.0, "Comisión"},
          std::tuple{2, 900.0, "Otro banco"}})
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_Bancos"),
                         {{QStringLiteral("Cuenta"), cuenta},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("Tipo"), cantidad < 0 ? 1 : 2},
                          {QStringLiteral("Concepto"), QString::fromUtf8(concepto)},
                          {QStringLiteral("Fecha"), kAhoraVentanas}});
    ejecutar("AcMovimientosCuentas");
    TFrmMovCuentas* v = FrmMovCuentas;
    // "Todas" has to be unticked before the account counts as a filter.
    v->Chktodascate->setChecked(false);
    elegir(v->CmbCategorias, QStringLiteral("0123 Banorte"));
    v->AcImprimir->trigger();
    const QStringList t = vista();
    EXPECT_FALSE(t.contains(QStringLiteral("Otro banco")));
    // Once per printed row, so two for the chosen account. The movement of the other one appears
    // neither here nor in the total of 50 - 20 = 30.
    EXPECT_EQ(t.count(QStringLiteral("Banorte - 0123")), 2) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Comisión")));
    EXPECT_TRUE(t.contains(QStringLiteral("$30.00"))) << t.join(u'|').toStdString();
    abreElDisenador(v, v->AcModificarReporte, QStringLiteral("MovCuentas.xml"));
    // The accounts catalogue is a button of the same panel.
    v->AcCuentas->trigger();
    ASSERT_TRUE(FrmCuentasBancos);
    EXPECT_EQ(FrmCuentasBancos->LblTotal->text(), QStringLiteral("$800.00"));
}

// The templates must lay out with no movements at all, which is how a new shop finds them.
// Afterwards the action to edit a report must follow the user's rights.
TEST_P(VentanasFinanzas, ReportDesignersOpenOnAnEmptyShopAndFollowTheRight) {
    ejecutar("AcEgresos");
    abreElDisenador(FrmEgresos, FrmEgresos->AcModificarReporte, QStringLiteral("Egresos.xml"));
    ejecutar("AcMovimientosCuentas");
    abreElDisenador(FrmMovCuentas, FrmMovCuentas->AcModificarReporte, QStringLiteral("MovCuentas.xml"));
    // The voucher's template lays out with no movement and no shop data too.
    EXPECT_NO_THROW(TImpresion(*p).Previsualizar(QStringLiteral("MovimientoFinanzas"),
                                                 TMovimientosFinanzas::DatosComprobante(*p, 0)));

    // This user holds both windows' modules but not the one for editing reports.
    entrarComo(7, {ModFinanzas, ModEgresosYOtrosIngresos, ModMovimientosEnCuentas});
    for (TFrmModulo* w : std::initializer_list<TFrmModulo*>{FrmEgresos, FrmMovCuentas}) {
        // The windows were opened under the earlier user. Activating them again is what brings
        // their actions in line with the new one, and printing stays available.
        w->FormActivate();
        EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("AcModificarReporte"))->isEnabled());
        EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("AcImprimir"))->isEnabled());
    }
}

// Repeats the window tests on each engine, since what the lists show depends on the queries behind
// them.
QUVO_MOTORES(VentanasFinanzas);

} // namespace
