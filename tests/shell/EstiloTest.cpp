#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Escritorio.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/FrmEstilo.h"
#include "shell/FrmLogin.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

const QString kAviso =
    QStringLiteral("El estilo se aplicará la próxima vez que reinicies el sistema, gracias!");

class Estilo : public prueba::PruebaPorMotor {
protected:
    void SetUp() override {
        inst = std::make_unique<prueba::InstalacionPrueba>(GetParam());
        p = std::make_unique<TFrmPrincipal>();
        inst->preparar(*p);
        ASSERT_TRUE(p->FormCreate(nullptr));
        p->ConfUsuario = 1;
        exec(p->cnn, QStringLiteral("DELETE FROM Tbl_App_ConfApariencia"));
    }
    void TearDown() override {
        p.reset();
        inst.reset();
    }
    QStringList filas() {
        QSqlQuery q = exec(p->cnn, QStringLiteral("SELECT Usuario, Tema, S1 FROM Tbl_App_ConfApariencia "
                                                  "ORDER BY Usuario"));
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + u'|' + text(q.value(1)) + u'|' + text(q.value(2));
        return r;
    }

    prueba::ScriptedDialogs dialogos;
    std::unique_ptr<prueba::InstalacionPrueba> inst;
    std::unique_ptr<TFrmPrincipal> p;
};

TEST_P(Estilo, TheButtonsStoreTheirStyleNamesForTheUser) {
    const struct {
        const char* boton;
        const char* etiqueta;
        const char* tema;
    } casos[] = {
        {"Button1", "Metrópolis Oscuro", "Metropolis UI Dark"},
        {"Button5", "Esmeralda Claro", "Emerald Light Slate"},
        {"Button7", "Windows 10 Azul", "Windows10 Blue"},
        {"Button13", "Carbón", "Jet"},
        {"Button16", "Plata", "Sterling"},
        {"Button18", "Aureo", "Auric"},
    };
    TFrmEstilo* v = p->FrmEstilo();
    v->show();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Estilo"));
    EXPECT_EQ(v->Botones.size(), 18);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        auto* b = v->findChild<QPushButton*>(QString::fromLatin1(c.boton));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QStringLiteral("Utilizar"));
        const QString n = QString::fromLatin1(c.boton).mid(6);
        EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("Label") + n)->text(), QString::fromUtf8(c.etiqueta));
        dialogos.shown.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(dialogos.shown, QStringList{kAviso});
        // One row per user, holding only the user and the last choice.
        EXPECT_EQ(filas(), QStringList{QStringLiteral("1|") + QString::fromUtf8(c.tema) + u'|'});
    }
    // The running program keeps its style.
    EXPECT_NE(p->EstiloActual(), QStringLiteral("Auric"));
}

TEST_P(Estilo, AnExistingRowKeepsItsShortcutsAndOtherUsersAreUntouched) {
    exec(p->cnn, QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, Tema, S1) VALUES "
                                "(1, 'Coral', 'AcVentas'), (2, 'Vapor', 'AcCompras')"));
    TFrmEstilo* v = p->FrmEstilo();
    v->show();
    QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("Button17")), Qt::LeftButton);
    EXPECT_EQ(filas(),
              (QStringList{QStringLiteral("1|Light|AcVentas"), QStringLiteral("2|Vapor|AcCompras")}));
}

// What the main window and its dialogs store of each user, without any window: every write
// reaches only its user's row and reads back.
TEST_P(Estilo, TheDeskPreferencesAreStoredPerUserWithoutAWindow) {
    exec(p->cnn, QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                                "VALUES (2, 'Otro', 'otro', '', TRUE)"));
    exec(p->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_ConfApariencia (Usuario, Tema, S1) VALUES (1, 'Coral', 'AcVentas')"));
    EXPECT_EQ(TEscritorio::Tema(*p, 2), QString());
    TEscritorio::GuardarTema(*p, 1, QStringLiteral("Vapor"));
    TEscritorio::GuardarTema(*p, 2, QStringLiteral("Jet"));
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("1|Vapor|AcVentas"), QStringLiteral("2|Jet|")}));
    EXPECT_EQ(TEscritorio::Tema(*p, 2), QStringLiteral("Jet"));

    const QString fondoAntes = TEscritorio::FondoPantalla(p->cnn, 1);
    TEscritorio::GuardarFondoPantalla(p->cnn, 2, QStringLiteral("/fondos/playa.png"));
    EXPECT_EQ(TEscritorio::FondoPantalla(p->cnn, 2), QStringLiteral("/fondos/playa.png"));
    EXPECT_EQ(TEscritorio::FondoPantalla(p->cnn, 1), fondoAntes);
    EXPECT_EQ(TEscritorio::FondoPantalla(p->cnn, 99), QString());

    const QString estiloAntes =
        text(scalar(p->cnn, QStringLiteral("SELECT Estilo FROM Tbl_App_Usuarios WHERE Id = 1")));
    TEscritorio::GuardarEstilo(p->cnn, 2, 3);
    EXPECT_EQ(text(scalar(p->cnn, QStringLiteral("SELECT Estilo FROM Tbl_App_Usuarios WHERE Id = 2"))),
              QStringLiteral("3"));
    EXPECT_EQ(text(scalar(p->cnn, QStringLiteral("SELECT Estilo FROM Tbl_App_Usuarios WHERE Id = 1"))),
              estiloAntes);
}

TEST_P(Estilo, TheActionShowsItModallyAndEscClosesIt) {
    bool modal = false;
    QTimer::singleShot(0, p.get(), [this, &modal] {
        modal = p->FrmEstilo()->isModal() && p->FrmEstilo()->isVisible();
        QTest::keyClick(p->FrmEstilo()->Botones.first(), Qt::Key_Escape);
    });
    p->Accion(QStringLiteral("AcApariencia"))->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(p->FrmEstilo()->isVisible());
    EXPECT_TRUE(filas().isEmpty());
}

TEST_P(Estilo, TheWheelScrollsOneLineAtATime) {
    TFrmEstilo* v = p->FrmEstilo();
    v->resize(520, 300);
    v->show();
    QScrollBar* barra = v->Lista->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 2 * barra->singleStep());
    const QPoint centro = v->Lista->viewport()->rect().center();
    auto rueda = [&](int delta) {
        QWheelEvent ev(centro, v->Lista->viewport()->mapToGlobal(centro), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(v->Lista->viewport(), &ev);
    };
    rueda(-120);
    EXPECT_EQ(barra->value(), barra->singleStep());
    rueda(-360); // one line per turn, however far the wheel went
    EXPECT_EQ(barra->value(), 2 * barra->singleStep());
    rueda(120);
    EXPECT_EQ(barra->value(), barra->singleStep());
}

TEST_P(Estilo, TheChosenStyleIsAppliedAtTheNextLoginAndAnUnknownOneFallsBackToLight) {
    const struct {
        const char* boton; // nullptr: the row holds a name that is not ours
        const char* tema;
    } casos[] = {{"Button13", "Jet"}, {"Button6", "Coral"}, {nullptr, "Light"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tema);
        if (c.boton) {
            TFrmEstilo* v = p->FrmEstilo();
            v->show();
            QTest::mouseClick(v->findChild<QPushButton*>(QString::fromLatin1(c.boton)), Qt::LeftButton);
            v->hide();
            // Chosen, not applied: the running program keeps its look.
            EXPECT_NE(p->EstiloActual(), QString::fromLatin1(c.tema));
        } else {
            exec(p->cnn,
                 QStringLiteral("UPDATE Tbl_App_ConfApariencia SET Tema = 'Metropolis' WHERE Usuario = 1"));
        }
        TFrmLogin login(*p);
        login.show();
        login.Edit1->setFocus();
        QTest::keyClicks(login.Edit1, QStringLiteral("admin"));
        QTest::keyClick(login.Edit1, Qt::Key_Return);
        QTest::keyClicks(login.Edit2, QStringLiteral("admin"));
        QTest::keyClick(login.Edit2, Qt::Key_Return);
        ASSERT_EQ(login.result(), QDialog::Accepted) << dialogos.shown.join(u'|').toStdString();
        EXPECT_EQ(p->EstiloActual(), QString::fromLatin1(c.tema));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                  TFrmEstilo::Paleta(QString::fromLatin1(c.tema))->color(QPalette::Window));
    }
    p->AplicarEstilo(QStringLiteral("Light"));
}

QUVO_MOTORES(Estilo);

TEST(Paletas, EachOfTheEighteenNamesHasItsOwnLookAndNoOtherNameHasOne) {
    QSet<QRgb> ventanas;
    ASSERT_EQ(TFrmEstilo::Estilos().size(), 18);
    for (const TFrmEstilo::Estilo& e : TFrmEstilo::Estilos()) {
        SCOPED_TRACE(e.tema.toStdString());
        const auto paleta = TFrmEstilo::Paleta(e.tema);
        ASSERT_TRUE(paleta.has_value());
        EXPECT_EQ(paleta->color(QPalette::Window), e.ventana);
        EXPECT_EQ(paleta->color(QPalette::Highlight), e.resalte);
        // Text stands out from its window in every style.
        EXPECT_GT(std::abs(paleta->color(QPalette::WindowText).lightness() - e.ventana.lightness()), 120);
        ventanas.insert(e.ventana.rgb());
    }
    EXPECT_EQ(ventanas.size(), 18);
    for (const char* ajeno : {"", "light", "Metropolis", "Windows 10"})
        EXPECT_FALSE(TFrmEstilo::Paleta(QString::fromUtf8(ajeno)).has_value()) << ajeno;
}

} // namespace

namespace {

// A label that shows a name draws every character of it: markup in a customer's, a product's or a
// file's name is shown as typed, not taken as formatting.
TEST(TextoPlano, NamesHoldingMarkupAreShownAsTyped) {
    const QStringList nombres = {QStringLiteral("<b>Ana</b> & <i>Hijos</i>"),
                                 QStringLiteral("<img src=x>Abarrotes"),
                                 QStringLiteral("<a href=\"http://x\">Tienda</a>")};
    const auto muestraTodo = [](QLabel* l, const QString& nombre) {
        l->ensurePolished();
        // Formatting would drop the tags: what is drawn would be narrower than the name typed.
        EXPECT_GE(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(nombre)) << nombre.toStdString();
    };
    TContexto ctx;
    TFrmEnviarCorreo correo(ctx);
    QWidget ventana;
    for (const QString& nombre : nombres) {
        muestraTodo(EtiquetaDato("LblNombre", nombre, &ventana), nombre);
        correo.PrepararEnvio(QStringLiteral("Nota"), nombre + QStringLiteral(".pdf"), QString(), QString());
        muestraTodo(correo.LblAdjuntos, nombre + QStringLiteral(".pdf"));
    }
}

} // namespace
