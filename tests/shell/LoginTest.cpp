#include "platform/core/Clock.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/FrmCambiaUsuario.h"
#include "shell/FrmLogin.h"
#include "shell/FrmModulo.h"
#include "shell/FrmPrincipal.h"
#include "shell/IntentosLogin.h"
#include "shell/Modulos.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/Principal.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

const QString kUsuarioIncorrecto = QStringLiteral("El usuario es incorrecto, por favor intenta de nuevo");
const QString kPasswordIncorrecto = QStringLiteral("El password es incorrecto, por favor intentalo de nuevo");

// Few iterations keep the tests quick; the stored value carries its own work factor.
QString hashRapido(const QString& pw) {
    return platform::hashPassword(pw, 1000);
}

void agregarUsuario(Connection& cnn, int id, const QString& nombre, const QString& usuario,
                    const QString& password) {
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                        "VALUES (:id, :nombre, :usuario, :password, TRUE)"),
         {{QStringLiteral("id"), id},
          {QStringLiteral("nombre"), nombre},
          {QStringLiteral("usuario"), usuario},
          {QStringLiteral("password"), password}});
}

// A new installation with two companies, "Principal" and "Sucursal", and three users: the
// administrator and "cajero" in the principal company, "vendedor" only in "Sucursal".
class Login : public prueba::PruebaPorMotor {
protected:
    void SetUp() override {
        inst = std::make_unique<prueba::InstalacionPrueba>(GetParam());
        for (const char* base : {"QUVO_Tendalo", "QUVO_Com_Tendalo", "QUVO_Ane_Tendalo"})
            inst->copiarBase(QString::fromLatin1(base),
                             QString::fromLatin1(base) + QStringLiteral("_Sucursal"));
        principal = std::make_unique<TFrmPrincipal>();
        prueba::DeclararAccionesDePrueba(*principal);
        inst->preparar(*principal);
        ASSERT_TRUE(principal->FormCreate(nullptr));
        exec(principal->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Empresas (Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada) "
                 "VALUES ('Sucursal', 'QUVO_Tendalo_Sucursal.db', FALSE, FALSE)"));
        agregarUsuario(principal->cnn, 2, QStringLiteral("Cajero Uno"), QStringLiteral("cajero"),
                       hashRapido("Caja#1"));
        sucursal.open(principal->destinoBase(QStringLiteral("QUVO_Tendalo_Sucursal.db")));
        exec(sucursal, QStringLiteral("DELETE FROM Tbl_App_Usuarios WHERE Id <> 1"));
        agregarUsuario(sucursal, 2, QStringLiteral("Vendedor Sucursal"), QStringLiteral("vendedor"),
                       hashRapido("Suc123"));
        for (TModulo modulo : {ModConfiguracionMultiempresa, ModPantallaDeVentas})
            exec(sucursal,
                 QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (2, :m, 0)"),
                 {{QStringLiteral("m"), int(modulo)}});
    }

    void TearDown() override {
        login.reset();
        principal.reset();
        sucursal.close();
        if (inst && GetParam() == Engine::PostgreSQL)
            for (const char* base : {"QUVO_Tendalo", "QUVO_Com_Tendalo", "QUVO_Ane_Tendalo"})
                inst->borrarBase(QString::fromLatin1(base) + QStringLiteral("_Sucursal"));
        inst.reset();
    }

    TFrmLogin& abrirLogin() {
        login = std::make_unique<TFrmLogin>(*principal);
        login->show();
        return *login;
    }

    void elegirEmpresa(int indice) {
        login->CmbEmpresas->setFocus();
        while (login->CmbEmpresas->currentIndex() < indice)
            QTest::keyClick(login->CmbEmpresas, Qt::Key_Down);
        while (login->CmbEmpresas->currentIndex() > indice)
            QTest::keyClick(login->CmbEmpresas, Qt::Key_Up);
    }

    // Types the user name, Enter, the password, Enter: as at the counter.
    void teclear(const QString& usuario, const QString& password) {
        login->Edit1->setFocus();
        login->Edit1->selectAll();
        QTest::keyClicks(login->Edit1, usuario);
        QTest::keyClick(login->Edit1, Qt::Key_Return);
        login->Edit2->selectAll();
        QTest::keyClicks(login->Edit2, password);
        QTest::keyClick(login->Edit2, Qt::Key_Return);
    }

    // Products 1 "Arroz", 2 "Frijol" and 3 "Sal" in the principal company. The other company keeps
    // its barcodes unique and holds product 99 with the barcode of "Frijol", which collides.
    void productosQueChocan() {
        exec(principal->cnn, QStringLiteral("DELETE FROM Tbl_App_Productos"));
        exec(sucursal, QStringLiteral("DELETE FROM Tbl_App_Productos"));
        exec(sucursal,
             QStringLiteral("CREATE UNIQUE INDEX ux_prueba_codigo ON Tbl_App_Productos (CodigoDeBarras)"));
        exec(sucursal,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras) VALUES (99, 'Suyo', '750')"));
        exec(principal->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras) VALUES "
                            "(1, 'Arroz', '111'), (2, 'Frijol', '750'), (3, 'Sal', '333')"));
    }

    QString password(Connection& cnn, int id) {
        return text(scalar(cnn, QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = :id"),
                           {{QStringLiteral("id"), id}}));
    }

    prueba::ScriptedDialogs dialogos;
    std::unique_ptr<prueba::InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> principal;
    std::unique_ptr<TFrmLogin> login;
    Connection sucursal{QStringLiteral("sucursal")};
};

struct Intento {
    const char* usuario;
    const char* password;
    const QString* mensaje;
    const char* campo;
};

TEST_P(Login, WrongUserOrPasswordKeepsTheWindowWithItsMessage) {
    const Intento intentos[] = {
        {"nadie", "Caja#1", &kUsuarioIncorrecto, "Edit1"},
        {"cajero", "caja#1", &kPasswordIncorrecto, "Edit2"},  // letter case counts
        {"cajero", "Caja#1 ", &kPasswordIncorrecto, "Edit2"}, // and so do blanks
        {"cajero", "", &kPasswordIncorrecto, "Edit2"},
        {"vendedor", "Suc123", &kUsuarioIncorrecto, "Edit1"}, // a user of the other company
    };
    abrirLogin();
    for (const Intento& i : intentos) {
        SCOPED_TRACE(i.usuario + std::string("/") + i.password);
        dialogos.shown.clear();
        teclear(QString::fromUtf8(i.usuario), QString::fromUtf8(i.password));
        EXPECT_EQ(dialogos.shown, QStringList{*i.mensaje});
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->focusWidget()->objectName(), QString::fromLatin1(i.campo));
    }
    EXPECT_EQ(principal->ConfUsuario, 0);
    EXPECT_EQ(principal->UsuarioActual, nullptr);
}

// The contrast ratio of two colours (1 to 21).
double contraste(const QColor& a, const QColor& b) {
    const auto luz = [](const QColor& c) {
        const auto canal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double x = luz(a), y = luz(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A message box opens over the login (its active window): its text is as readable as anywhere
// else, while the login's own captions stay white on its grey.
TEST_P(Login, AMessageOverTheLoginCanBeRead) {
    abrirLogin();
    QMessageBox caja(QMessageBox::Information, QString(), kPasswordIncorrecto, QMessageBox::Ok, login.get());
    caja.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
    const auto* texto = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(texto);
    EXPECT_GE(contraste(texto->palette().color(texto->foregroundRole()),
                        caja.palette().color(caja.backgroundRole())),
              4.5);
    const auto* usuario =
        qobject_cast<QLabel*>(login->findChild<QFormLayout*>()->labelForField(login->Edit1));
    ASSERT_TRUE(usuario);
    EXPECT_EQ(usuario->palette().color(usuario->foregroundRole()), QColor(Qt::white));
}

// After five failures in a row of one user name each attempt with that name waits, and longer
// after every further failure; the count outlives the window (kept in the workstation's
// configuration database), another name is not held by it. The program's clock is set by the test.
TEST_P(Login, AfterFiveFailuresEveryAttemptWaitsLongerAndSaysHowLong) {
    const QDateTime inicio(QDate(2026, 3, 2), QTime(9, 0));
    platform::Clock::set(inicio);
    const auto reloj = qScopeGuard([] { platform::Clock::set(QDateTime()); });
    const auto espera = [](const char* cuanto) {
        return QStringLiteral("Demasiados intentos fallidos, por favor espera %1 antes de intentar de nuevo, "
                              "gracias")
            .arg(QString::fromUtf8(cuanto));
    };
    abrirLogin();
    // The name as typed, in any case, is one user.
    for (int i = 0; i < 5; ++i)
        teclear(i % 2 ? QStringLiteral("CAJERO") : QStringLiteral("cajero"), QStringLiteral("mal"));
    ASSERT_EQ(dialogos.shown.size(), 5);
    const struct {
        int segundo; // after the fifth failure
        const char* usuario;
        const char* password;
        QString mensaje; // empty: let in
        bool reabrir;    // a new login window first, as after a restart of the program
    } pasos[] = {
        {0, "cajero", "Caja#1", espera("30 segundos"), false}, // even the right password waits
        {29, "cajero", "Caja#1", espera("1 segundo"), true},
        {29, "nadie", "Caja#1", kUsuarioIncorrecto, false}, // another name is not held
        {30, "cajero", "mal", kPasswordIncorrecto, false},  // the sixth failure: one minute
        {31, "cajero", "Caja#1", espera("59 segundos"), true},
        {90, "cajero", "mal", kPasswordIncorrecto, false}, // the seventh: two minutes
        {91, "cajero", "Caja#1", espera("2 minutos"), true},
        {209, "cajero", "Caja#1", espera("1 segundo"), false},
        {210, "cajero", "Caja#1", QString(), false},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.segundo);
        platform::Clock::set(inicio.addSecs(paso.segundo));
        if (paso.reabrir)
            abrirLogin();
        dialogos.shown.clear();
        teclear(QString::fromUtf8(paso.usuario), QString::fromUtf8(paso.password));
        if (paso.mensaje.isEmpty()) {
            EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'|').toStdString();
            EXPECT_EQ(login->result(), QDialog::Accepted);
            EXPECT_EQ(principal->ConfUsuario, 2);
        } else {
            EXPECT_EQ(dialogos.shown, QStringList{paso.mensaje});
            EXPECT_TRUE(login->isVisible());
            EXPECT_EQ(principal->ConfUsuario, 0);
        }
    }
    // The login that went through cleared its name's count; the name that is no user left its one
    // failure in the count all such names share, not in a row of its own.
    const QList<QVariantList> filas =
        rowValues(principal->cnn2,
                  QStringLiteral("SELECT Usuario, Fallos FROM Tbl_App_IntentosLogin ORDER BY Usuario"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_NE(filas[0][0].toString(), QStringLiteral("nadie"));
    EXPECT_EQ(filas[0][1].toInt(), 1);
}

// Saving a failure forgets the names whose wait ran out a quarter of an hour ago (a row of
// failures no longer), whatever their count, and keeps the others.
TEST_P(Login, SavingAFailureForgetsTheNamesWhoseWaitRanOut) {
    const QDateTime ahora(QDate(2026, 3, 2), QTime(12, 0));
    platform::Clock::set(ahora);
    const auto reloj = qScopeGuard([] { platform::Clock::set(QDateTime()); });
    const struct {
        const char* usuario;
        int fallos;
        int hace; // seconds since its last failure
        bool queda;
    } casos[] = {
        {"uno-reciente", 1, 899, true}, {"uno-viejo", 1, 900, false},    {"cinco-reciente", 5, 929, true},
        {"cinco-viejo", 5, 930, false}, {"siete", 7, 1019, true},        {"siete-viejo", 7, 1020, false},
        {"doce", 12, 1799, true},       {"doce-viejo", 12, 1800, false},
    };
    for (const auto& c : casos)
        exec(
            principal->cnn2,
            QStringLiteral("INSERT INTO Tbl_App_IntentosLogin (Usuario, Fallos, UltimoFallo) VALUES (:u, :f, "
                           ":t)"),
            {{QStringLiteral("u"), QString::fromUtf8(c.usuario)},
             {QStringLiteral("f"), c.fallos},
             {QStringLiteral("t"), ahora.addSecs(-c.hace)}});
    TIntentosLogin intentos;
    intentos.Fallo(ahora);
    intentos.Guardar(principal->cnn2, QStringLiteral("nuevo"));

    QStringList quedan{QStringLiteral("nuevo")};
    for (const auto& c : casos)
        if (c.queda)
            quedan << QString::fromUtf8(c.usuario);
    quedan.sort();
    QStringList hay;
    for (const QVariantList& f : rowValues(
             principal->cnn2, QStringLiteral("SELECT Usuario FROM Tbl_App_IntentosLogin ORDER BY Usuario")))
        hay << f[0].toString();
    hay.sort();
    EXPECT_EQ(hay, quedan);
}

// However many names the table holds, saving a failure forgets none whose failures are still in a
// row: the oldest of them, a name whose wait still runs, keeps its count and its wait.
TEST_P(Login, NoNameWhoseWaitRunsIsForgottenHoweverManyNamesThereAre) {
    const QDateTime ahora(QDate(2026, 3, 2), QTime(12, 0));
    platform::Clock::set(ahora);
    const auto reloj = qScopeGuard([] { platform::Clock::set(QDateTime()); });
    const int n = 600;
    {
        Transaction tx(principal->cnn2);
        exec(principal->cnn2,
             QStringLiteral("INSERT INTO Tbl_App_IntentosLogin (Usuario, Fallos, UltimoFallo) VALUES "
                            "('admin', 10, :t)"),
             {{QStringLiteral("t"), ahora.addSecs(-800)}});
        for (int i = 0; i < n; ++i)
            execCount(
                principal->cnn2,
                QStringLiteral("INSERT INTO Tbl_App_IntentosLogin (Usuario, Fallos, UltimoFallo) VALUES "
                               "(:u, 1, :t)"),
                {{QStringLiteral("u"), QStringLiteral("nombre%1").arg(i)},
                 {QStringLiteral("t"), ahora.addSecs(-n + i)}});
        tx.commit();
    }
    TIntentosLogin intentos;
    intentos.Fallo(ahora);
    intentos.Guardar(principal->cnn2, QStringLiteral("el ultimo"));

    EXPECT_EQ(scalar(principal->cnn2, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_IntentosLogin")).toInt(),
              n + 2);
    const TIntentosLogin admin = TIntentosLogin::Leer(principal->cnn2, QStringLiteral("admin"));
    EXPECT_EQ(admin.Fallos(), 10);
    EXPECT_EQ(admin.Espera(ahora), 100);
}

// Made-up names typed by the hundred do not lift the wait of the name they were meant to free:
// six failures on "admin" (a minute's wait), then one failure each for 500 other names as fast as
// a till lets them be typed. Names that are no user share one count: after its five free failures
// they wait together, the table holds admin's row and theirs, and "admin" still waits at the end.
TEST_P(Login, FloodingOtherNamesDoesNotLiftAWait) {
    const QDateTime inicio(QDate(2026, 3, 2), QTime(9, 0));
    platform::Clock::set(inicio);
    const auto reloj = qScopeGuard([] { platform::Clock::set(QDateTime()); });
    abrirLogin();
    for (int i = 0; i < 5; ++i)
        teclear(QStringLiteral("admin"), QStringLiteral("mal"));
    platform::Clock::set(inicio.addSecs(30));
    dialogos.shown.clear();
    teclear(QStringLiteral("admin"), QStringLiteral("mal"));
    ASSERT_EQ(dialogos.shown, QStringList{kPasswordIncorrecto});
    const QDateTime sexto = platform::Clock::now();

    const int nombres = 500;
    int esperaron = 0;
    for (int i = 0; i < nombres; ++i) {
        // A tenth of a second an attempt: 50 seconds in all, within admin's minute.
        platform::Clock::set(sexto.addMSecs(100 * (i + 1)));
        dialogos.shown.clear();
        teclear(QStringLiteral("inventado%1").arg(i), QStringLiteral("x"));
        ASSERT_EQ(dialogos.shown.size(), 1) << i;
        if (dialogos.shown.first().startsWith(QStringLiteral("Demasiados intentos fallidos")))
            ++esperaron;
        else
            ASSERT_EQ(dialogos.shown.first(), kUsuarioIncorrecto) << i;
    }
    // Five free failures, the sixth 30 seconds after the fifth, then a minute's wait.
    EXPECT_EQ(esperaron, nombres - 6);
    EXPECT_EQ(scalar(principal->cnn2, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_IntentosLogin")).toInt(),
              2);

    dialogos.shown.clear();
    teclear(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral(
                                  "Demasiados intentos fallidos, por favor espera 10 segundos antes de "
                                  "intentar de nuevo, gracias")});
    EXPECT_EQ(principal->ConfUsuario, 0);
    EXPECT_EQ(TIntentosLogin::Leer(principal->cnn2, QStringLiteral("admin")).Fallos(), 6);

    // Once the shared wait is over a made-up name is told it is wrong again, and once admin's own
    // wait is over its password is checked again.
    platform::Clock::set(sexto.addSecs(61 + 60));
    dialogos.shown.clear();
    teclear(QStringLiteral("otro"), QStringLiteral("x"));
    EXPECT_EQ(dialogos.shown, QStringList{kUsuarioIncorrecto});
    dialogos.shown.clear();
    teclear(QStringLiteral("admin"), QStringLiteral("mal"));
    EXPECT_EQ(dialogos.shown, QStringList{kPasswordIncorrecto});
}

// Twenty made-up names failing within a minute at one workstation hold back no cashier: the right
// user with the right password gets in at once, and a user's wrong password is told as such.
TEST_P(Login, MadeUpNamesDoNotLockOutTheRightCashier) {
    const QDateTime inicio(QDate(2026, 3, 2), QTime(9, 0));
    platform::Clock::set(inicio);
    const auto reloj = qScopeGuard([] { platform::Clock::set(QDateTime()); });
    abrirLogin();
    // A user's name with a blank before it is no user either.
    for (int i = 0; i < 20; ++i) {
        platform::Clock::set(inicio.addSecs(2 * i));
        teclear(i % 4 ? QStringLiteral("inventado%1").arg(i) : QStringLiteral(" cajero"),
                QStringLiteral("x"));
    }
    platform::Clock::set(inicio.addSecs(41));
    dialogos.shown.clear();
    teclear(QStringLiteral("cajero"), QStringLiteral("mal"));
    EXPECT_EQ(dialogos.shown, QStringList{kPasswordIncorrecto});
    dialogos.shown.clear();
    teclear(QStringLiteral("cajero"), QStringLiteral("Caja#1"));
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(principal->ConfUsuario, 2);
    // The made-up names left one row, however many they were.
    EXPECT_EQ(scalar(principal->cnn2, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_IntentosLogin")).toInt(),
              1);
}

TEST(IntentosLogin, TheDelayDoublesAfterTheFifthFailureUpToAQuarterOfAnHour) {
    const QDateTime ahora(QDate(2026, 3, 2), QTime(9, 0));
    const struct {
        int fallos;
        qint64 espera;
    } casos[] = {{1, 0}, {4, 0}, {5, 30}, {6, 60}, {7, 120}, {9, 480}, {10, 900}, {40, 900}};
    for (const auto& c : casos) {
        TIntentosLogin intentos;
        for (int i = 0; i < c.fallos; ++i)
            intentos.Fallo(ahora);
        EXPECT_EQ(intentos.Espera(ahora), c.espera) << c.fallos;
        intentos.Exito();
        EXPECT_EQ(intentos.Espera(ahora), 0) << c.fallos;
    }
    EXPECT_EQ(TIntentosLogin::TextoEspera(900), QStringLiteral("15 minutos"));
    EXPECT_EQ(TIntentosLogin::TextoEspera(61), QStringLiteral("2 minutos"));
}

TEST_P(Login, RightLoginIntoThePrincipalCompany) {
    abrirLogin();
    ASSERT_TRUE(login->CmbEmpresas->isVisible());
    EXPECT_EQ(login->Label3->text(), QStringLiteral("Versión: 8.1"));
    elegirEmpresa(0);
    teclear(QStringLiteral("CAJERO"), QStringLiteral("Caja#1")); // the login name ignores case
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(principal->windowTitle(), TFrmPrincipal::kTitulo + QStringLiteral(" - Principal"));
    EXPECT_EQ(principal->ConfUsuario, 2);
    EXPECT_EQ(principal->NombreUsuario, QStringLiteral("Cajero Uno"));
    ASSERT_NE(principal->UsuarioActual, nullptr);
    EXPECT_EQ(principal->UsuarioActual->UsuarioId(), 2);
    EXPECT_FALSE(principal->Multiempresa);
    EXPECT_EQ(principal->IdEmpresa, 0);
    EXPECT_EQ(principal->RutaSistema, inst->raiz());
    EXPECT_EQ(principal->EstiloActual(), QStringLiteral("Light"));
}

// Typed into the window as it shows, without a click first: the keys reach the box that holds
// the cursor, as they would from a keyboard.
TEST_P(Login, TheNameBoxHoldsTheCursorAsTheWindowShows) {
    for (bool otraVez : {false, true}) {
        SCOPED_TRACE(otraVez ? "shown again" : "fresh");
        login = std::make_unique<TFrmLogin>(*principal);
        if (otraVez) {
            // Left with the cursor elsewhere before it is shown again.
            login->show();
            login->BitBtn2->setFocus();
            login->hide();
        }
        login->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
        EXPECT_EQ(QApplication::focusWidget(), login->Edit1);
        QWindow* ventana = login->windowHandle();
        const auto teclas = [ventana](const char* texto) {
            for (const char* c = texto; *c; ++c)
                QTest::keyClick(ventana, *c);
        };
        teclas("cajero");
        QTest::keyClick(ventana, Qt::Key_Tab);
        teclas("Caja#1");
        QTest::keyClick(ventana, Qt::Key_Return);
        EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'|').toStdString();
        EXPECT_EQ(login->result(), QDialog::Accepted);
        EXPECT_EQ(principal->ConfUsuario, 2);
        principal->ConfUsuario = 0;
    }
}

TEST_P(Login, RightLoginIntoTheOtherCompanySwitchesItsDatabases) {
    exec(sucursal, QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, Tema) VALUES (2, 'Jet')"));
    abrirLogin();
    elegirEmpresa(1);
    teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
    ASSERT_EQ(login->result(), QDialog::Accepted) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(principal->windowTitle(), TFrmPrincipal::kTitulo + QStringLiteral(" - Sucursal"));
    EXPECT_EQ(principal->cnn.target(), principal->destinoBase(QStringLiteral("QUVO_Tendalo_Sucursal.db")));
    EXPECT_EQ(principal->CnnCom.target(),
              principal->destinoBase(QStringLiteral("QUVO_Com_Tendalo_Sucursal.db")));
    EXPECT_EQ(principal->CnnAne.target(),
              principal->destinoBase(QStringLiteral("QUVO_Ane_Tendalo_Sucursal.db")));
    EXPECT_TRUE(principal->Multiempresa);
    EXPECT_EQ(principal->IdEmpresa, 2);
    EXPECT_EQ(principal->RutaSistema, inst->raiz() + QStringLiteral("Sucursal/"));
    EXPECT_EQ(principal->RutaServerMultiEmpresa, principal->RutaServer + QStringLiteral("Sucursal/"));
    EXPECT_EQ(principal->UsuarioActual->UsuarioNombre(), QStringLiteral("Vendedor Sucursal"));
    EXPECT_EQ(principal->EstiloActual(), QStringLiteral("Jet"));
    // Rights come from the company in use; its multi-company settings stay closed.
    principal->Conectar(QStringLiteral("AcVentas"), [] {});
    principal->Conectar(QStringLiteral("AcMultiempresa"), [] {});
    principal->AplicarPermisos();
    EXPECT_TRUE(principal->Accion(QStringLiteral("AcVentas"))->isEnabled());
    EXPECT_FALSE(principal->Accion(QStringLiteral("AcMultiempresa"))->isEnabled());
    principal->AplicarEstilo(QStringLiteral("Light"));
}

// A company whose database the updater has not reached yet is not opened: the user is told to
// run the updater and the program ends, as at start.
TEST_P(Login, AnotherCompanyOfAnOlderVersionIsRefused) {
    exec(sucursal, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '8.0' WHERE Id = 12"));
    abrirLogin();
    elegirEmpresa(1);
    teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_TRUE(login->Terminado);
    EXPECT_EQ(
        dialogos.messages(),
        QStringList{QStringLiteral("La base de datos es de una versión anterior (8.0) a la de este sistema "
                                   "(8.1). Ejecute el actualizador antes de abrir el sistema.")});
    EXPECT_EQ(principal->UsuarioActual, nullptr);
}

TEST_P(Login, FailedAttemptsOnTheOtherCompanyThenPrincipalLoginLandsInPrincipal) {
    abrirLogin();
    elegirEmpresa(1);
    for (int i = 0; i < 3; ++i)
        teclear(QStringLiteral("vendedor"), QStringLiteral("mal"));
    EXPECT_EQ(dialogos.shown, QStringList(3, kPasswordIncorrecto));
    EXPECT_EQ(principal->windowTitle(), TFrmPrincipal::kTitulo + QStringLiteral(" - Sucursal"));
    // The earlier switch must not leave the principal company's login on the other's users.
    elegirEmpresa(0);
    teclear(QStringLiteral("cajero"), QStringLiteral("Caja#1"));
    ASSERT_EQ(login->result(), QDialog::Accepted) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(principal->cnn.target(), principal->destinoBase(QStringLiteral("QUVO_Tendalo.db")));
    EXPECT_FALSE(principal->Multiempresa);
    EXPECT_EQ(principal->RutaSistema, inst->raiz());
}

TEST_P(Login, ASingleCompanyHidesTheListAndAddsNoSuffix) {
    exec(principal->cnn, QStringLiteral("DELETE FROM Tbl_App_Empresas WHERE Id <> 1"));
    abrirLogin();
    EXPECT_FALSE(login->CmbEmpresas->isVisible());
    EXPECT_FALSE(login->Label5->isVisible());
    teclear(QStringLiteral("cajero"), QStringLiteral("Caja#1"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(principal->windowTitle(), TFrmPrincipal::kTitulo);
}

TEST_P(Login, APlainPasswordIsAcceptedOnceAndStoredHashed) {
    // As an older database keeps it.
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Usuarios SET Password = 'admin' WHERE Id = 1"));
    abrirLogin();
    teclear(QStringLiteral("admin"), QStringLiteral("Admin"));
    EXPECT_EQ(dialogos.shown, QStringList{kPasswordIncorrecto});
    EXPECT_EQ(password(principal->cnn, 1), QStringLiteral("admin"));
    teclear(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_EQ(login->result(), QDialog::Accepted);
    const QString guardado = password(principal->cnn, 1);
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("pbkdf2-sha256$"))) << guardado.toStdString();
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("admin"), guardado));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("Admin"), guardado));
    // The next login checks the hash.
    principal->ConfUsuario = 0;
    abrirLogin();
    teclear(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
}

TEST_P(Login, AWeakerHashIsStoredAgainAtTheNextLogin) {
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Usuarios SET Password = :p WHERE Id = 1"),
         {{QStringLiteral("p"), platform::hashPassword(QStringLiteral("admin"), 1000)}});
    abrirLogin();
    teclear(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_EQ(login->result(), QDialog::Accepted);
    const QString guardado = password(principal->cnn, 1);
    EXPECT_EQ(guardado.section(u'$', 1, 1), QString::number(platform::kPasswordIterations));
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("admin"), guardado));
}

TEST_P(Login, ACompanyNameThatLeavesTheFolderIsRefused) {
    const QString nombres[] = {QStringLiteral("../Otra"), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("a\\b"), QStringLiteral("  ")};
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Empresas SET Empresa = :e WHERE Id = 2"),
             {{QStringLiteral("e"), nombre}});
        dialogos.shown.clear();
        abrirLogin();
        elegirEmpresa(1);
        teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
        ASSERT_EQ(dialogos.shown.size(), 1);
        EXPECT_TRUE(dialogos.shown.first().contains(QStringLiteral("no es válido")))
            << dialogos.shown.first().toStdString();
        EXPECT_TRUE(login->isVisible());
        EXPECT_FALSE(principal->Multiempresa);
        EXPECT_EQ(principal->cnn.target(), principal->destinoBase(QStringLiteral("QUVO_Tendalo.db")));
    }
}

TEST_P(Login, MissingCompanyDatabaseEndsTheProgram) {
    sucursal.close();
    inst->borrarBase(QStringLiteral("QUVO_Com_Tendalo_Sucursal"));
    abrirLogin();
    elegirEmpresa(1);
    teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("No ha sido posible accesar la base de datos, por "
                                                         "favor checa la configuración de red, gracias")});
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_TRUE(login->Terminado);
}

TEST_P(Login, CancelarEndsTheProgramBeforeAnyoneLogsIn) {
    abrirLogin();
    QTest::mouseClick(login->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(login->Terminado);
    EXPECT_EQ(principal->ConfUsuario, 0);
}

TEST_P(Login, CopiesProductsAndCustomersIntoTheOtherCompanyWhenAsked) {
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Empresas SET Sincronizar = TRUE WHERE Id = 2"));
    exec(principal->cnn, QStringLiteral("DELETE FROM Tbl_App_Productos"));
    exec(sucursal, QStringLiteral("DELETE FROM Tbl_App_Productos"));
    exec(principal->cnn, QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Dolares) VALUES "
                                        "(1, 'Arroz', 10.5, FALSE), (2, 'Cable importado', 3, TRUE)"));
    exec(sucursal, QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Dolares) VALUES "
                                  "(1, 'Arroz viejo', 9, FALSE), (99, 'Solo aquí', 1, FALSE)"));
    prueba::insertarCliente(principal->cnn, 7,
                            {{QStringLiteral("Nombre"), QStringLiteral("Ana")},
                             {QStringLiteral("RFC"), QStringLiteral("AAAA800101XXX")}});
    dialogos.queueYes();
    abrirLogin();
    elegirEmpresa(1);
    teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
    ASSERT_EQ(login->result(), QDialog::Accepted) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!")});
    EXPECT_FALSE(login->Pb->isVisible());
    EXPECT_FALSE(principal->cnn3.isOpen());
    QSqlQuery q =
        exec(sucursal, QStringLiteral("SELECT Id, Nombre, Dolares FROM Tbl_App_Productos ORDER BY Id"));
    QStringList filas;
    while (q.next())
        filas << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' +
                     (q.value(2).toBool() ? u'1' : u'0');
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1|Arroz|0"), QStringLiteral("2|Cable importado|1"),
                                  QStringLiteral("99|Solo aquí|0")}));
    EXPECT_EQ(text(scalar(sucursal, QStringLiteral("SELECT RFC FROM Tbl_App_Clientes WHERE Id = 7"))),
              QStringLiteral("AAAA800101XXX"));
    // The next product or customer made in the branch does not take a copied Id.
    EXPECT_EQ(scalar(sucursal, QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toInt(), 100);
    EXPECT_EQ(scalar(sucursal, QStringLiteral("SELECT Clientes FROM Tbl_App_Consecutivos")).toInt(), 8);
}

TEST_P(Login, ARowThatCannotBeCopiedIsReportedAndSkipped) {
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Empresas SET Sincronizar = TRUE WHERE Id = 2"));
    productosQueChocan();
    dialogos.queueYes();
    abrirLogin();
    elegirEmpresa(1);
    teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
    ASSERT_EQ(login->result(), QDialog::Accepted) << dialogos.shown.join(u'|').toStdString();
    EXPECT_EQ(
        dialogos.messages(),
        (QStringList{QStringLiteral("Existe un error de datos en el producto: 2 - Frijol , el registro se ha "
                                    "ignorado, gracias."),
                     QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!")}));
    QSqlQuery q = exec(sucursal, QStringLiteral("SELECT Id FROM Tbl_App_Productos ORDER BY Id"));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    EXPECT_EQ(ids, (QList<int>{1, 3, 99}));
}

TEST_P(Login, EnterPressedWhileCopyingStartsNoSecondAttempt) {
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Empresas SET Sincronizar = TRUE WHERE Id = 2"));
    dialogos.queueYes();
    abrirLogin();
    elegirEmpresa(1);
    QTest::keyClicks(login->Edit1, QStringLiteral("vendedor"));
    QTest::keyClicks(login->Edit2, QStringLiteral("Suc123"));
    // The copy keeps the window answering; the cashier presses Enter again meanwhile.
    bool duranteLaCopia = false;
    QTimer::singleShot(0, login.get(), [this, &duranteLaCopia] {
        duranteLaCopia = login->Pb->isVisible();
        QTest::keyClick(login->Edit2, Qt::Key_Return);
    });
    QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(duranteLaCopia);
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(dialogos.shown.count(
                  QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!")),
              1)
        << dialogos.shown.join(u'|').toStdString();
    EXPECT_FALSE(dialogos.pendingAnswers());
}

TEST_P(Login, DecliningTheCopyCopiesNothing) {
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Empresas SET Sincronizar = TRUE WHERE Id = 2"));
    prueba::insertarCliente(principal->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Ana")}});
    dialogos.queueNo();
    abrirLogin();
    elegirEmpresa(1);
    teclear(QStringLiteral("vendedor"), QStringLiteral("Suc123"));
    ASSERT_EQ(login->result(), QDialog::Accepted);
    EXPECT_FALSE(
        scalar(sucursal, QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 7")).isValid());
}

// The copy a window shows progress of, called without one: each table is told as soon as it is
// done, a row that fails is skipped, and cnn3 is left closed.
TEST_P(Login, TheCompanyCopyRunsWithoutTheWindow) {
    productosQueChocan();
    prueba::insertarCliente(principal->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Ana")}});
    const int clientes =
        scalar(principal->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes")).toInt();
    const QList<TEmpresa> empresas = TLogin::Empresas(principal->cnn);
    const auto it = std::find_if(empresas.cbegin(), empresas.cend(),
                                 [](const TEmpresa& e) { return e.Empresa == QLatin1String("Sucursal"); });
    ASSERT_NE(it, empresas.cend());

    QStringList avisos;
    QList<QPair<int, int>> avance;
    const TCopiaEmpresa r = TLogin::CopiarProductosYClientes(
        *principal, *it,
        [&avance](int hechos, int total) {
            avance.append({hechos, total});
        },
        [&avisos, &avance](const QString& que, const TResultadoCopia& t) {
            avisos << que + u':' + QString::number(t.copiados) + u'/' + QString::number(t.fallidos.size()) +
                          u'@' + QString::number(avance.size());
        });
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("producto:2/1@3"),
                                   QStringLiteral("cliente:%1/0@%2").arg(clientes).arg(3 + clientes)}));
    EXPECT_EQ(r.productos.fallidos,
              (QList<QPair<QString, QString>>{{QStringLiteral("2"), QStringLiteral("Frijol")}}));
    EXPECT_EQ(r.clientes.copiados, clientes);
    ASSERT_FALSE(avance.isEmpty());
    EXPECT_EQ(avance.first(), (QPair<int, int>{1, 3}));
    EXPECT_EQ(avance.last(), (QPair<int, int>{clientes, clientes}));
    EXPECT_FALSE(principal->cnn3.isOpen());
    EXPECT_EQ(principal->cnn.target(), principal->destinoBase(QStringLiteral("QUVO_Tendalo.db")));
    EXPECT_EQ(text(scalar(sucursal, QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 7"))),
              QStringLiteral("Ana"));

    // A company whose database is not there: nothing is copied and cnn3 is closed again.
    avisos.clear();
    const TEmpresa falta{9, QStringLiteral("Falta"), QStringLiteral("QUVO_Tendalo_Falta.db"), true, false};
    EXPECT_THROW(
        TLogin::CopiarProductosYClientes(
            *principal, falta, {}, [&avisos](const QString& que, const TResultadoCopia&) { avisos << que; }),
        DbError);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_FALSE(principal->cnn3.isOpen());
}

QUVO_MOTORES(Login);

TEST(NombreDeArchivo, OnlyNamesThatStayInTheFolderAreSafe) {
    const std::pair<QString, bool> casos[] = {
        {QStringLiteral("Sucursal"), true},
        {QStringLiteral("Sucursal Norte 2"), true},
        {QStringLiteral("QUVO_Tendalo_Norte.db"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../Otra"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("C:\\Otra"), false},
        {QStringLiteral("C:Otra"), false},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false},
    };
    for (const auto& [nombre, seguro] : casos)
        EXPECT_EQ(TLogin::NombreDeArchivoSeguro(nombre), seguro) << nombre.toStdString();
}

// The change of cashier, on the principal company after the administrator's login.
class CambioDeCajero : public Login {
protected:
    void SetUp() override {
        Login::SetUp();
        if (HasFatalFailure())
            return;
        principal->ConfUsuario = 1;
        principal->Conectar(QStringLiteral("AcVentas"), [] {});
        principal->Conectar(QStringLiteral("AcCorteCaja"), [] {});
        principal->AplicarPermisos();
        exec(principal->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (2, :m, 0)"),
             {{QStringLiteral("m"), int(ModCorteDeCaja)}});
        ventana = principal->FrmCambiaUsuario();
        ventana->show();
        ventana->LstUsuario->hidePopup();
    }
    void elegir(const QString& usuario) {
        const int i = ventana->LstUsuario->findText(usuario);
        ASSERT_GE(i, 0);
        ventana->LstUsuario->setFocus();
        while (ventana->LstUsuario->currentIndex() < i)
            QTest::keyClick(ventana->LstUsuario, Qt::Key_Down);
        while (ventana->LstUsuario->currentIndex() > i)
            QTest::keyClick(ventana->LstUsuario, Qt::Key_Up);
    }
    void teclearPassword(const QString& pw) {
        ventana->Edit1->setFocus();
        ventana->Edit1->selectAll();
        QTest::keyClicks(ventana->Edit1, pw);
        QTest::keyClick(ventana->Edit1, Qt::Key_Return);
    }
    TFrmCambiaUsuario* ventana = nullptr;
};

TEST_P(CambioDeCajero, RefusesEmptyAndWrongPasswordsAndCannotBeLeft) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Cambiar Usuario"));
    EXPECT_FALSE(ventana->BtnCancelar->isVisible());
    EXPECT_EQ(ventana->LstUsuario->count(), 2);
    elegir(QStringLiteral("cajero"));
    teclearPassword(QString());
    teclearPassword(QStringLiteral("caja#1"));
    EXPECT_EQ(dialogos.shown,
              (QStringList{QStringLiteral("Por favor captura el password"),
                           QStringLiteral("El password es incorrecto, por favor intenta de nuevo")}));
    QTest::keyClick(ventana, Qt::Key_Escape);
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(principal->ConfUsuario, 1);
}

TEST_P(CambioDeCajero, TheNewCashierTakesOverWithHisRights) {
    ASSERT_TRUE(principal->Accion(QStringLiteral("AcVentas"))->isEnabled());
    elegir(QStringLiteral("cajero"));
    QTest::mouseClick(ventana->BtnCambiarUsuario, Qt::LeftButton); // empty first
    teclearPassword(QStringLiteral("Caja#1"));
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("Por favor captura el password")});
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(ventana->LogCor);
    EXPECT_EQ(principal->ConfUsuario, 2);
    EXPECT_EQ(principal->NombreUsuario, QStringLiteral("Cajero Uno"));
    EXPECT_EQ(principal->UsuarioActual->UsuarioId(), 2);
    EXPECT_FALSE(principal->Accion(QStringLiteral("AcVentas"))->isEnabled());
    EXPECT_TRUE(principal->Accion(QStringLiteral("AcCorteCaja"))->isEnabled());
    // Shown again, it starts over.
    ventana->show();
    ventana->LstUsuario->hidePopup();
    EXPECT_FALSE(ventana->LogCor);
    EXPECT_TRUE(ventana->Edit1->text().isEmpty());
}

// A module window that notes for whom it re-applied its rights while the change of cashier was
// still on screen (its activation after the dialog closes does not count).
class VentanaQueCuenta : public TFrmModulo {
public:
    explicit VentanaQueCuenta(TFrmPrincipal& p) : TFrmModulo(p), ventanaPrincipal(p) {
        setWindowTitle(QStringLiteral("Compras"));
    }
    void FormActivate() override {
        if (ventanaPrincipal.FrmCambiaUsuario()->isVisible())
            usuarios << principal.ConfUsuario;
    }
    TFrmPrincipal& ventanaPrincipal;
    QList<int> usuarios;
};

TEST_P(CambioDeCajero, TheActiveModuleWindowReappliesItsRightsAfterTheChange) {
    ventana->hide();
    principal->show();
    auto* modulo = new VentanaQueCuenta(*principal);
    modulo->Mostrar();
    // Shown modally from the action, as F12 does: the module window is no longer the active one
    // while the question is up.
    QTimer::singleShot(0, principal.get(), [this] {
        ventana->LstUsuario->hidePopup();
        elegir(QStringLiteral("cajero"));
        teclearPassword(QStringLiteral("Caja#1"));
    });
    principal->Accion(QStringLiteral("AcCambiarUsuario"))->trigger();
    EXPECT_EQ(principal->ConfUsuario, 2);
    EXPECT_EQ(modulo->usuarios, QList<int>{2});
    modulo->Cerrar();
}

// A module window with the one button that does its work.
class VentanaConBoton : public TFrmModulo {
public:
    VentanaConBoton(TFrmPrincipal& p, const QString& caption) : TFrmModulo(p) {
        setWindowTitle(caption);
        auto* lay = new QVBoxLayout(this);
        Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
        lay->addWidget(Aceptar);
        connect(Aceptar, &QPushButton::clicked, this, [this] { ++pulsado; });
        Mostrar(false);
    }
    QPushButton* Aceptar;
    int pulsado = 0;
};

TEST_P(CambioDeCajero, WindowsTheNewUserMayNotOpenStayLockedUntilAUserWhoMayComesBack) {
    agregarUsuario(principal->cnn, 3, QStringLiteral("Vendedora"), QStringLiteral("vendedora"),
                   hashRapido("Vende#3"));
    exec(principal->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (3, :m, 0)"),
         {{QStringLiteral("m"), int(ModPantallaDeVentas)}});
    exec(principal->cnn, QStringLiteral("UPDATE Tbl_App_Usuarios SET Password = :p WHERE Id = 1"),
         {{QStringLiteral("p"), hashRapido("Dueno#1")}});
    QPointer<VentanaConBoton> corte, compras;
    principal->RegistrarVentana(QStringLiteral("AcCorteCaja"), [this, &corte] {
        return corte = new VentanaConBoton(*principal, QStringLiteral("Corte de Caja"));
    });
    principal->RegistrarVentana(QStringLiteral("AcCompras"), [this, &compras] {
        return compras = new VentanaConBoton(*principal, QStringLiteral("Compras"));
    });
    principal->AplicarPermisos();
    ventana->hide();
    principal->show();
    // Opened by hand, from no action: it only re-applies its own rights, even when not active.
    auto* propia = new VentanaQueCuenta(*principal);
    propia->Mostrar(false);
    for (const char* accion : {"AcCorteCaja", "AcCompras"}) {
        QAction* a = principal->Accion(QString::fromLatin1(accion));
        ASSERT_TRUE(a->isEnabled()) << accion;
        a->trigger();
    }
    ASSERT_TRUE(corte && compras);

    const auto cambiarA = [this](const QString& usuario, const QString& pw) {
        QTimer::singleShot(0, principal.get(), [this, usuario, pw] {
            ventana->LstUsuario->hidePopup();
            elegir(usuario);
            teclearPassword(pw);
        });
        principal->Accion(QStringLiteral("AcCambiarUsuario"))->trigger();
    };
    cambiarA(QStringLiteral("vendedora"), QStringLiteral("Vende#3"));
    ASSERT_EQ(principal->ConfUsuario, 3);
    for (VentanaConBoton* v : {corte.data(), compras.data()}) {
        SCOPED_TRACE(v->windowTitle().toStdString());
        EXPECT_FALSE(v->isEnabled());
        QTest::mouseClick(v->Aceptar, Qt::LeftButton);
        EXPECT_EQ(v->pulsado, 0);
    }
    EXPECT_TRUE(propia->isEnabled());
    EXPECT_EQ(propia->usuarios, QList<int>{3});

    cambiarA(QStringLiteral("admin"), QStringLiteral("Dueno#1"));
    ASSERT_EQ(principal->ConfUsuario, 1);
    for (VentanaConBoton* v : {corte.data(), compras.data()}) {
        SCOPED_TRACE(v->windowTitle().toStdString());
        EXPECT_TRUE(v->isEnabled());
        QTest::mouseClick(v->Aceptar, Qt::LeftButton);
        EXPECT_EQ(v->pulsado, 1);
    }
    EXPECT_EQ(propia->usuarios, (QList<int>{3, 1}));
}

QUVO_MOTORES(CambioDeCajero);

} // namespace

namespace {

// The captions stand out from the grey background, and the pictures beside "Entrar" and the
// close button are icons rather than glyphs a font may lack.
TEST(VentanaLogin, CaptionsReadOnGreyAndButtonsShowIcons) {
    TFrmPrincipal principal;
    TFrmLogin login(principal);
    login.ensurePolished();
    const int fondo = QColor(128, 128, 128).lightness();
    const QList<QLabel*> etiquetas = login.findChildren<QLabel*>();
    ASSERT_GE(etiquetas.size(), 4);
    for (QLabel* l : etiquetas) {
        l->ensurePolished();
        EXPECT_GT(std::abs(l->palette().color(l->foregroundRole()).lightness() - fondo), 100)
            << l->text().toStdString();
    }
    for (QToolButton* b : {login.Image2, login.Image3}) {
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
}

} // namespace
