// The small settings, companies, data reset and mass-mail windows, driven as the owner would.
#include "admin/CorreoMasivo.h"
#include "admin/FrmCamposOrdenDeTrabajo.h"
#include "admin/FrmCorreoMasivo.h"
#include "admin/FrmCorreosCorreoMasivo.h"
#include "admin/FrmMonederoElectronico.h"
#include "admin/FrmMultiEmpresa.h"
#include "admin/FrmReiniciacion.h"
#include "admin/FrmTipoDeCambio.h"
#include "admin/FrmWeb.h"
#include "admin/RegistrarAdmin.h"
#include "admin/ReinicioDatos.h"
#include "platform/core/Clock.h"
#include "shell/FrmLogin.h"
#include "shell/FrmMenu.h"
#include "shell/FrmPrincipal.h"
#include "shell/Login.h"
#include "shell/PanelDeslizante.h"
#include "shell/RejillaCatalogo.h"
#include "support/Principal.h"
#include "support/ScriptedDialogs.h"
#include "support/SmtpFalso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The program wires its modules before it opens the databases: the windows made then read nothing.
TEST(ConfPequenasArranque, TheStartUpDialogsReadNothingBeforeTheDatabasesOpen) {
    // Created before the main window, so that a message shown while the modules are being
    // registered is recorded and not put on screen.
    prueba::ScriptedDialogs dialogos;
    TFrmPrincipal principal;
    RegistrarAdmin(principal);
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
}

// Drives the real windows against a company on each engine. The database's settings are read back
// with conf(), and the typed text, clicks and queued answers stand for the owner's.
class VentanasConfPequenas : public prueba::PrincipalPrueba {
protected:
    VentanasConfPequenas() : PrincipalPrueba(RegistrarAdmin) {}
    void TearDown() override {
        // The backup's name follows from momento, so it can be dropped without knowing whether
        // this test made one; IF EXISTS covers those that did not.
        if (p && GetParam() == Engine::PostgreSQL) {
            Connection admin(QStringLiteral("admin"));
            admin.open(Target::postgres(QStringLiteral("postgres")));
            exec(admin, "DROP DATABASE IF EXISTS " + ReinicioDatos::DestinoRespaldo(*p, momento).location +
                            " WITH (FORCE)");
        }
        // The company "Norte" created by one of the tests has three databases of its own, which
        // are removed whatever the outcome of the test.
        if (inst)
            for (const char* base :
                 {"QUVO_Tendalo_Norte", "QUVO_Com_Tendalo_Norte", "QUVO_Ane_Tendalo_Norte"})
                inst->borrarBase(QLatin1String(base));
        // The clock is shared by the whole process. A time fixed by one test would otherwise carry
        // over into the next.
        platform::Clock::set({});
        // Goes last, because the steps above still use what the base fixture holds.
        PrincipalPrueba::TearDown();
    }
    QString conf(int id) {
        return valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toString();
    }
    static void clic(QAbstractButton* b) {
        // The click lands near the left edge at mid height, where a check box has its mark. The
        // centre of a wide check box can fall outside the area that reacts.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The reset test sets the clock to this, which ties the backup's name to the one TearDown
    // drops.
    const QDateTime momento{QDate(2026, 3, 9), QTime(10, 15, 30, 250)};
};

TEST_P(VentanasConfPequenas, TheExchangeRateIsStoredOnlyWhenItIsANumber) {
    FrmTipoDeCambio->show();
    teclear(FrmTipoDeCambio->TxtTipoCambio, QStringLiteral("17,a"));
    // Return in the box submits the value. "17,a" is not a number, so a message appears, the text
    // stays to be corrected and setting 111 is not touched.
    tecla(FrmTipoDeCambio->TxtTipoCambio, Qt::Key_Return);
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("La cantidad de \"Tipo de Cambio\" no es válida, por favor corrígela, gracias!"));
    EXPECT_EQ(FrmTipoDeCambio->TxtTipoCambio->text(), QStringLiteral("17,a")) << "the form is kept";
    EXPECT_NE(conf(111), QStringLiteral("17,a"));

    teclear(FrmTipoDeCambio->TxtTipoCambio, QStringLiteral("18.40"));
    tecla(FrmTipoDeCambio->TxtTipoCambio, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Tipo de Cambio Actualizado"));
    // The setting keeps the text as typed, with its final zero, while the value in memory below is
    // the number 18.4.
    EXPECT_EQ(conf(111), QStringLiteral("18.40"));
    EXPECT_DOUBLE_EQ(p->ConfTipoCambio, 18.4);
    FrmTipoDeCambio->hide();
}

TEST_P(VentanasConfPequenas, WalletSwitchAndSettings) {
    // Set before the window opens, so that the switch starts on and the first click turns it off.
    p->MonAct = 1;
    // One wallet with money and one at zero: the window must show a total of $1,250.50 and a count
    // of 1, not 2.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad) VALUES ('M1', 1250.5), ('M2', 0)"));
    mostrarActiva();
    ejecutar("AcMonedero");
    auto* v = p->findChild<TFrmMonederoElectronico*>();
    ASSERT_TRUE(v);
    // Only the wallets holding money count.
    EXPECT_EQ(v->Label7->text(), QStringLiteral("$1,250.50"));
    EXPECT_EQ(v->Label9->text(), QStringLiteral("1"));
    // The switch writes setting 84 at once, without the accept button, and disables the panel with
    // the other settings.
    clic(v->TSActivado);
    EXPECT_FALSE(v->PanelConfiguracion->isEnabled());
    EXPECT_EQ(conf(84), QStringLiteral("0"));
    // Switched back on because the fields below can only be used while the panel is enabled.
    clic(v->TSActivado);
    const QString antes = conf(85);
    teclear(v->TxtLonCod, QStringLiteral("doce"));
    clic(v->AcAceptar);
    // "doce" is not a number, so accepting it leaves setting 85 as it was.
    EXPECT_EQ(conf(85), antes);
    teclear(v->TxtLonCod, QStringLiteral("12"));
    clic(v->AcAceptar);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos Guardados!"));
    EXPECT_EQ(conf(85), QStringLiteral("12"));
    // Accepting updates the value in memory as well as the stored one, so the running program uses
    // 12 straight away.
    EXPECT_EQ(p->MonLonCod, 12);
}

TEST_P(VentanasConfPequenas, WorkOrderCaptions) {
    FrmCamposOrdenDeTrabajo->show();
    // Fills every caption with its position counted from 1, so the box at index 12 holds "Dato 13"
    // and must end up in Campo13. A shift of one column would show.
    for (int i = 0; i < FrmCamposOrdenDeTrabajo->EditCampo.size(); ++i)
        teclear(FrmCamposOrdenDeTrabajo->EditCampo.at(i), QStringLiteral("Dato %1").arg(i + 1));
    FrmCamposOrdenDeTrabajo->NoCampos->setValue(5);
    clic(FrmCamposOrdenDeTrabajo->BitBtn1);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Campos guardados!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CamposAMostrar FROM Tbl_App_OrdenesDeTrabajo_Campos")).toInt(), 5);
    // Only five fields are to be displayed, but the captions beyond the fifth are stored all the
    // same.
    EXPECT_EQ(valor(QStringLiteral("SELECT Campo13 FROM Tbl_App_OrdenesDeTrabajo_Campos")).toString(),
              QStringLiteral("Dato 13"));
    FrmCamposOrdenDeTrabajo->hide();
}

TEST_P(VentanasConfPequenas, ResetBoxesFollowTheirParentAndTheResetRuns) {
    // The reset started from the window takes its moment from the clock, so fixing it makes the
    // backup's name predictable.
    platform::Clock::set(momento);
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (1, 'Arroz')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre) VALUES (1, 'Rosa')"));
    // Queued before show() because the question comes up while the window is being shown.
    dialogos.queueYes(); // the backup warning on showing
    FrmReiniciacion->show();
    EXPECT_EQ(
        dialogos.shown.value(0),
        QStringLiteral("ATENCION!! ES ALTAMENTE RECOMENDABLE QUE ANTES DE REALIZAR ESTA ACCION RESPALDE SU "
                       "BASE DE DATOS!!"));
    QCheckBox* productos = FrmReiniciacion->Caja(25);
    // With its parent 25 not ticked, a dependent box cannot be chosen.
    EXPECT_FALSE(FrmReiniciacion->Caja(9)->isEnabled());
    clic(productos);
    // Ticking the parent both enables and ticks its three dependents.
    for (int d : {9, 12, 27})
        EXPECT_TRUE(FrmReiniciacion->Caja(d)->isEnabled() && FrmReiniciacion->Caja(d)->isChecked()) << d;
    clic(FrmReiniciacion->Caja(7)); // customers kept
    // Unticking the parent must clear and disable the dependents again; a tick left behind would
    // ask to keep the stock of products that are going.
    clic(productos);
    for (int d : {9, 12, 27})
        EXPECT_FALSE(FrmReiniciacion->Caja(d)->isEnabled() || FrmReiniciacion->Caja(d)->isChecked()) << d;

    // Two answers for the run that follows. Had the second press been taken, its question would
    // have found no answer left, and the count below would be 2.
    dialogos.queueYes();
    dialogos.queueYes();
    // Pressed again while the reset runs (its bar repaints inside its transaction): not taken, so no
    // question waits on a person with every table held.
    bool enCurso = false;
    // The timer is set before the click because clic() returns only when the reset has ended. It
    // fires when events are handled during the run, and that is when the second press takes place.
    QTimer::singleShot(0, FrmReiniciacion, [&] {
        enCurso = true;
        clic(FrmReiniciacion->BitBtn1);
    });
    clic(FrmReiniciacion->BitBtn1);
    // Proves that the second press really happened before the first one returned; without this,
    // the single question counted below would prove nothing.
    EXPECT_TRUE(enCurso);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Proceso Terminado!!!"));
    EXPECT_EQ(dialogos.shown.count(QStringLiteral("Estas seguro de querer reiniciar los datos????")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 1")).toString(),
              QStringLiteral("Rosa"));
    FrmReiniciacion->hide();
}

TEST_P(VentanasConfPequenas, ACompanyIsCreatedFromTheWindowAndThePrincipalOneIsProtected) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (1, 'Arroz')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre) VALUES (1, 'Rosa')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Saldos (Id) VALUES (7)"));
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Notas = 8, Productos = 2"));
    // Two notices, both already read. Only type 800 is to pass to the new company, and there it
    // must be unread, so these values tell a copied notice from a renewed one.
    for (int tipo : {800, 1})
        exec(p->CnnCom, QStringLiteral("INSERT INTO Tbl_App_Avisos (Tipo, Status) VALUES (:t, 'Leido')"),
             {{QStringLiteral("t"), tipo}});
    FrmMultiEmpresa->show();
    FrmMultiEmpresa->Leer();
    EXPECT_TRUE(FrmMultiEmpresa->DBCheckBox1->isHidden());
    teclear(FrmMultiEmpresa->EdtEmpresa, QStringLiteral("No rte"));
    // A name with a space is refused, and the grid keeps its single row for the principal company.
    clic(FrmMultiEmpresa->AcCrearEmpresa);
    EXPECT_EQ(FrmMultiEmpresa->DBGrid1->rowCount(), 1);
    teclear(FrmMultiEmpresa->EdtEmpresa, QStringLiteral("Norte"));
    clic(FrmMultiEmpresa->AcCrearEmpresa);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La empresa se creo correctamente, gracias!"));
    ASSERT_EQ(FrmMultiEmpresa->DBGrid1->rowCount(), 2);
    EXPECT_TRUE(FrmMultiEmpresa->EdtEmpresa->text().isEmpty());

    // Row 1 is the company just created. The check box is hidden on the principal one and appears
    // only for this row.
    FrmMultiEmpresa->DBGrid1->setCurrentCell(1, 0);
    EXPECT_FALSE(FrmMultiEmpresa->DBCheckBox1->isHidden());
    // The change goes to the table on the click itself, with no button to confirm it.
    clic(FrmMultiEmpresa->DBCheckBox1);
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT Sincronizar FROM Tbl_App_Empresas WHERE Empresa = 'Norte'")).toBool());

    // Row 0 is the principal company, whose deletion is refused with a message.
    FrmMultiEmpresa->DBGrid1->setCurrentCell(0, 0);
    clic(FrmMultiEmpresa->AcBorrarEmpresa);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La empresa principal no se puede borrar, gracias!"));
    FrmMultiEmpresa->hide();

    // The login offers the new company and opens it on its own databases: the principal's settings
    // and users, no documents nor catalogues, its counters at 1, only the maker's notices, unread.
    TFrmLogin login(*p);
    login.show();
    login.CmbEmpresas->setFocus();
    QTest::keyClick(login.CmbEmpresas, Qt::Key_Down);
    ASSERT_EQ(login.CmbEmpresas->currentText(), QStringLiteral("Norte"));
    teclear(login.Edit1, QStringLiteral("admin"));
    tecla(login.Edit1, Qt::Key_Return);
    teclear(login.Edit2, QStringLiteral("admin"));
    dialogos.queueNo(); // no copy of the products now, though the company asks for it
    tecla(login.Edit2, Qt::Key_Return);
    // On failure it prints the dialogs shown so far, which say why the login was refused. The
    // lines below make sense only after a successful one.
    ASSERT_EQ(login.result(), QDialog::Accepted) << dialogos.shown.join(u'|').toStdString();
    // The login has switched the connection, so from here on the queries read the new company and
    // not the principal one.
    EXPECT_EQ(p->cnn.target(), p->destinoBase(QStringLiteral("QUVO_Tendalo_Norte.db")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes WHERE Id <> 0")).toInt(), 0);
    // Each counter is 1, so the sum is 2; values copied from the principal company would give 8 +
    // 2 = 10.
    EXPECT_EQ(valor(QStringLiteral("SELECT Notas + Productos FROM Tbl_App_Consecutivos")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Usuarios WHERE Id = 1")).toString(),
              QStringLiteral("Administrador"));
    EXPECT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Configuracion")).toInt(), 0);
    EXPECT_EQ(
        scalar(p->CnnCom, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Avisos WHERE Tipo <> 800")).toInt(),
        0);
    EXPECT_EQ(text(scalar(p->CnnCom, QStringLiteral("SELECT Status FROM Tbl_App_Avisos WHERE Tipo = 800"))),
              QStringLiteral("Sin Leer"));
    // A null company reopens the principal one's databases, so the check below reads the original
    // again.
    TLogin::AbrirBasesEmpresa(*p, nullptr);
    // The principal company keeps everything.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 1);
}

TEST_P(VentanasConfPequenas, MassMailFromTheWindow) {
    // A mail server inside the test that keeps what it receives in correos. It has to be running
    // before the account is stored, since the account needs its port.
    prueba::SmtpFalso servidor;
    // The local server is reached without TLS.
    p->ConfUsarTLS = QStringLiteral("0");
    TCuentaMasiva c;
    c.Correo = QStringLiteral("ventas@tienda.mx");
    c.Relays = 10;
    c.Host = QStringLiteral("127.0.0.1");
    c.Puerto = QString::number(servidor.puerto());
    c.Pass = QStringLiteral("secreta");
    // The account is stored before the window opens, as the owner would have it set up already.
    CorreoMasivo::GuardarCuenta(p->cnn, c);
    // One customer with an address, which is the 1 in the confirmation text further down.
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, Correo) VALUES (1, 'Rosa', 'rosa@x.mx')"));
    mostrarActiva();
    ejecutar("AcCorreoMasivo");
    auto* v = p->findChild<TFrmCorreoMasivo*>();
    ASSERT_TRUE(v);
    teclear(v->TxtTitulo, QStringLiteral("Ofertas"));
    // With nobody chosen to write to, the button sends nothing.
    clic(v->AcEnviarCorreos); // neither a category nor "Todos"
    EXPECT_TRUE(servidor.correos.isEmpty());

    // Writing to everyone makes the category meaningless, so its list is disabled.
    clic(v->ChkTodos);
    EXPECT_FALSE(v->CmbCategorias->isEnabled());
    dialogos.queueYes();
    dialogos.queueYes();
    clic(v->AcEnviarCorreos);
    // Counted from the end: the last dialog is the closing message, the one before it the second
    // question, and this the first.
    EXPECT_EQ(dialogos.shown.value(dialogos.shown.size() - 3),
              QStringLiteral(
                  "Estas apunto de mandar un correo a todos los clientes de la categoría seleccionada(1 en "
                  "total), estas seguro?"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Ya se han enviado todos los correos"));
    ASSERT_EQ(servidor.correos.size(), 1);
    EXPECT_TRUE(v->MemoLog->isVisible());
    EXPECT_EQ(v->MemoLog->toPlainText(), QStringLiteral("Correo enviado correctamente A: rosa@x.mx"));

    // The accounts window never shows a password.
    FrmCorreosCorreoMasivo->show();
    // Column 5 holds the password. The model keeps the real value, and the delegate turns it into
    // dots when it is drawn, so the test asks the delegate for the text it would show.
    const QModelIndex pass = FrmCorreosCorreoMasivo->DBGrid1->model()->index(0, 5);
    EXPECT_EQ(static_cast<QStyledItemDelegate*>(FrmCorreosCorreoMasivo->DBGrid1->itemDelegateForColumn(5))
                  ->displayText(pass.data(), QLocale()),
              QStringLiteral("••••••"));
    FrmCorreosCorreoMasivo->hide();
}

// The accounts' settings sit on a side bar that slides open from its "||||" handle; the button
// there closes the bar and opens the accounts window.
TEST_P(VentanasConfPequenas, MassMailSettingsOnTheSlidingBar) {
    mostrarActiva();
    ejecutar("AcCorreoMasivo");
    auto* v = p->findChild<TFrmCorreoMasivo*>();
    ASSERT_TRUE(v);
    ASSERT_TRUE(FrmCorreosCorreoMasivo);
    EXPECT_FALSE(v->AcCorreos->isVisible());
    EXPECT_EQ(v->SvTools->Asa->text(), QStringLiteral("||||"));
    // The handle toggles: this click opens the bar, the next one closes it and the third leaves it
    // open so that the button can be reached.
    clic(v->SvTools->Asa);
    EXPECT_TRUE(v->AcCorreos->isVisible());
    clic(v->SvTools->Asa);
    EXPECT_FALSE(v->AcCorreos->isVisible());
    clic(v->SvTools->Asa);
    bool cuentas = false;
    // The click below does not return while the accounts window is open, so the timer is set
    // first. It notes that the window is visible and then rejects it; without the reject the test
    // would wait forever.
    QTimer::singleShot(0, FrmCorreosCorreoMasivo, [&cuentas] {
        cuentas = FrmCorreosCorreoMasivo->isVisible();
        FrmCorreosCorreoMasivo->reject();
    });
    clic(v->AcCorreos);
    EXPECT_TRUE(cuentas);
    // The bar was open when the button was pressed, so the button itself closed it.
    EXPECT_FALSE(v->SvTools->Abierto());
    EXPECT_FALSE(FrmCorreosCorreoMasivo->isVisible());
}

TEST_P(VentanasConfPequenas, ThePortalOpensInTheBrowser) {
    // The result does not depend on the engine, so one run is enough.
    if (GetParam() == Engine::PostgreSQL)
        GTEST_SKIP() << "no database involved";
    // Takes the place of the desktop's browser and records the addresses in abiertas, so no real
    // browser opens. It has to exist before the window asks for one.
    prueba::Escritorio escritorio;
    mostrarActiva();
    auto* v = new TFrmWeb(*p);
    QSignalSpy fin(v->Timer1, &QTimer::timeout);
    // The address is opened from the window's timer and not when the window is built, so the test
    // waits for a timeout before looking.
    ASSERT_TRUE(fin.wait(60000));
    ASSERT_EQ(escritorio.abiertas.size(), 1);
    EXPECT_EQ(escritorio.abiertas.at(0).path(), QStringLiteral("/principalMS.php"));
}

TEST_P(VentanasConfPequenas, BothPortalEntriesOfTheHelpMenuOpenThePortalWindowAtItsAddress) {
    if (GetParam() == Engine::PostgreSQL)
        GTEST_SKIP() << "no database involved";
    prueba::Escritorio escritorio;
    mostrarSinMenu();
    TFrmMenu* m = p->FrmMenu();
    for (const char* accion : {"AcSoporteEnLinea", "AcQUVOWeb"}) {
        SCOPED_TRACE(accion);
        // Opened again on every pass, because pressing an entry closes the menu.
        m->AbrirMenu();
        // Ends the fade at once, so the buttons can be pressed without waiting for the animation.
        m->TerminarFundido();
        auto* ayuda = m->findChild<TPanelCategoria*>(QStringLiteral("CPAyuda"));
        ASSERT_TRUE(ayuda);
        // A click on the heading of an open category would fold it and hide the buttons, and it
        // may still be open from the first pass.
        if (ayuda->Collapsed())
            QTest::mouseClick(ayuda->Encabezado, Qt::LeftButton);
        // The button's name is "Btn" plus the action's, for example BtnAcQUVOWeb.
        auto* boton = m->findChild<TBotonMenu*>(QStringLiteral("Btn") + QLatin1String(accion));
        ASSERT_TRUE(boton);
        EXPECT_TRUE(boton->isVisible());
        ASSERT_TRUE(boton->isEnabled());
        // Addresses pile up over both passes, so each one expects a single address more than it
        // started with: 1 after the first, 2 after the second.
        const qsizetype antes = escritorio.abiertas.size();
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_FALSE(m->Abierto);
        QMdiSubWindow* sub = p->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        // Gives null when the active window is of another type, so the check below also proves
        // that the entry opened the portal.
        auto* web = qobject_cast<TFrmWeb*>(sub->widget());
        ASSERT_TRUE(web);
        EXPECT_EQ(web->windowTitle(), QStringLiteral("Navegador QUVO"));
        EXPECT_TRUE(web->WebBrowser1->text().contains(QStringLiteral("/principalMS.php")));
        // The address arrives later, from the timer, so events are processed until it is there or
        // the wait runs out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return escritorio.abiertas.size() == antes + 1; }));
        const QUrl abierta = escritorio.abiertas.last();
        EXPECT_EQ(abierta, TFrmWeb::Portal());
        EXPECT_EQ(abierta.scheme(), QStringLiteral("http"));
        EXPECT_EQ(abierta.path(), QStringLiteral("/principalMS.php"));
    }
    // One window per run of either action.
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 2);
    p->mdiArea()->closeAllSubWindows();
    liberarCerradas();
}

QUVO_MOTORES(VentanasConfPequenas);

} // namespace
