#include "shell/ConfigAvisos.h"
#include "shell/FrmConfAvisos.h"
#include "shell/FrmMenu.h"
#include "shell/Sistema.h"
#include "support/Principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class ConfAvisos : public prueba::PrincipalPrueba {
protected:
    // Opens the window from its action, as the menu does, runs `mientras` on it while it is shown
    // and then closes it with Esc, unless `mientras` closed it.
    void conVentana(const std::function<void(TFrmConfAvisos&)>& mientras) {
        bool mostrada = false;
        QTimer::singleShot(0, p.get(), [&] {
            TFrmConfAvisos* v = p->FrmConfAvisos();
            const auto cerrar = qScopeGuard([v] {
                if (v->isVisible())
                    QTest::keyClick(v->TxtBuscar, Qt::Key_Escape);
            });
            mostrada = v->isVisible() && v->isModal();
            mientras(*v);
        });
        ejecutar("AcConfAvisos");
        EXPECT_TRUE(mostrada);
        EXPECT_FALSE(p->FrmConfAvisos()->isVisible());
    }
    QString dato(int aviso, int n) {
        return valor(QStringLiteral("SELECT Dato%1 FROM tbl_app_ConfAvisos WHERE Id = :id").arg(n),
                     {{QStringLiteral("id"), aviso}})
            .toString();
    }
    static QStringList nombres(const QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text() +
                     (l->item(i)->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString());
        return r;
    }
    static void elegir(QComboBox* c, const QString& texto) {
        c->setFocus();
        const int destino = c->findText(texto);
        ASSERT_GE(destino, 0) << texto.toStdString();
        while (c->currentIndex() != destino)
            QTest::keyClick(c, c->currentIndex() < destino ? Qt::Key_Down : Qt::Key_Up);
    }
    int buscaMs() { return p->FrmMenu()->TMBuscaAvisosNuevos->interval(); }
    int cargaMs() { return p->FrmMenu()->TMCargaAvisosNuevos->interval(); }
};

TEST_P(ConfAvisos, AFreshDatabaseShowsAndStoresTheDefaults) {
    conVentana([this](TFrmConfAvisos& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Configuración Avisos"));
        EXPECT_EQ(v.Paginas->currentWidget(), v.PnlGeneral);
        EXPECT_EQ(v.TxtBuscar->text(), QStringLiteral("3"));
        EXPECT_EQ(v.TxtCargar->text(), QStringLiteral("10"));
        EXPECT_EQ(v.CmbBuscar->currentText(), QStringLiteral("Minutos"));
        EXPECT_EQ(v.CmbCargar->currentText(), QStringLiteral("Minutos"));
        EXPECT_FALSE(v.TSActivarInventarios->isChecked());
        EXPECT_EQ(v.CmbFrecuenciaAvisosInventarios->currentText(), QStringLiteral("Al inicio del día"));
        // Stored at once, before anything is closed.
        EXPECT_EQ(dato(1, 1), QStringLiteral("3"));
        EXPECT_EQ(dato(1, 3), QStringLiteral("10"));
        v.AcInventarios->trigger();
        const QString foto = carpetaSalida() + QStringLiteral("/FrmConfAvisos.png");
        EXPECT_TRUE(v.grab().save(foto)) << foto.toStdString();
    });
    // The units shown are the ones stored, so the menu polls by them; the switches are stored off.
    EXPECT_EQ(dato(1, 2), QStringLiteral("Minutos"));
    EXPECT_EQ(dato(1, 4), QStringLiteral("Minutos"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(dato(2, n), QStringLiteral("0")) << n;
    EXPECT_EQ(dato(2, 4), QString());
    EXPECT_EQ(buscaMs(), 3 * 60000);
    EXPECT_EQ(cargaMs(), 10 * 60000);
}

TEST_P(ConfAvisos, TheStoredFrequencyIsSelectedAgainAndAnyOtherIsStartOfDay) {
    const struct {
        const char* guardada;
        const char* mostrada;
    } casos[] = {
        {"En grupos de 10 Productos", "En grupos de 10 Productos"},
        {"Por cada producto", "Por cada producto"},
        {"En grupos de 7 Productos", "Al inicio del día"},
        {"", "Al inicio del día"},
    };
    for (const auto& c : casos) {
        p->Configuracion->ConfAvisosInventarios.SetDat(4, QString::fromUtf8(c.guardada));
        conVentana([&](TFrmConfAvisos& v) {
            EXPECT_EQ(v.CmbFrecuenciaAvisosInventarios->currentText(), QString::fromUtf8(c.mostrada))
                << c.guardada;
        });
        // Showing a choice does not store it.
        EXPECT_EQ(dato(2, 4), QString::fromUtf8(c.guardada));
    }
}

TEST_P(ConfAvisos, EditsAreStoredAsTheUserMakesThem) {
    conVentana([this](TFrmConfAvisos& v) {
        v.AcInventarios->trigger();
        EXPECT_EQ(v.Paginas->currentWidget(), v.PnlInventarios);
        QTest::keyClick(v.TSMinimo, Qt::Key_Space);
        EXPECT_EQ(dato(2, 2), QStringLiteral("1"));
        QTest::keyClick(v.TSActivarInventarios, Qt::Key_Space);
        QTest::keyClick(v.TSActivarInventarios, Qt::Key_Space);
        EXPECT_EQ(dato(2, 1), QStringLiteral("0"));
        elegir(v.CmbFrecuenciaAvisosInventarios, QStringLiteral("En grupos de 20 Productos"));
        EXPECT_EQ(dato(2, 4), QStringLiteral("En grupos de 20 Productos"));
    });
    // What was stored is what the next opening shows.
    conVentana([](TFrmConfAvisos& v) {
        EXPECT_TRUE(v.TSMinimo->isChecked());
        EXPECT_FALSE(v.TSActivarInventarios->isChecked());
        EXPECT_FALSE(v.TSAgotado->isChecked());
        EXPECT_EQ(v.CmbFrecuenciaAvisosInventarios->currentText(),
                  QStringLiteral("En grupos de 20 Productos"));
    });
    // The window keeps the stock notices' object up to date: the product reads it.
    EXPECT_EQ(p->Configuracion->ConfAvisosInventarios.Dat(2), QStringLiteral("1"));
}

TEST_P(ConfAvisos, ClosingGivesTheMenuTimersTheIntervalsTyped) {
    const struct {
        const char* buscar;
        const char* unidadBuscar;
        const char* cargar;
        const char* unidadCargar;
        int buscaMs;
        int cargaMs;
    } casos[] = {
        {"45", "Segundos", "2", "Minutos", 45000, 120000},
        {"5", "Minutos", "90", "Segundos", 300000, 90000},
        // An empty box is the default, in minutes whatever the unit says.
        {"", "Segundos", "", "Segundos", 180000, 600000},
    };
    for (const auto& c : casos) {
        conVentana([&](TFrmConfAvisos& v) {
            prueba::PrincipalPrueba::teclear(v.TxtBuscar, QString::fromUtf8(c.buscar));
            elegir(v.CmbBuscar, QString::fromUtf8(c.unidadBuscar));
            prueba::PrincipalPrueba::teclear(v.TxtCargar, QString::fromUtf8(c.cargar));
            elegir(v.CmbCargar, QString::fromUtf8(c.unidadCargar));
            EXPECT_EQ(dato(1, 1), QString::fromUtf8(c.buscar));
            EXPECT_EQ(dato(1, 2), QString::fromUtf8(c.unidadBuscar));
            EXPECT_EQ(dato(1, 3), QString::fromUtf8(c.cargar));
            EXPECT_EQ(dato(1, 4), QString::fromUtf8(c.unidadCargar));
        });
        EXPECT_EQ(buscaMs(), c.buscaMs) << c.buscar;
        EXPECT_EQ(cargaMs(), c.cargaMs) << c.cargar;
    }
    // The close button does the same as Esc.
    conVentana([](TFrmConfAvisos& v) {
        EXPECT_EQ(v.TxtBuscar->text(), QStringLiteral("3"));
        prueba::PrincipalPrueba::teclear(v.TxtBuscar, QStringLiteral("20"));
        elegir(v.CmbBuscar, QStringLiteral("Segundos"));
        QTest::mouseClick(v.findChild<QPushButton*>(QStringLiteral("BtnCerrarDialogo")), Qt::LeftButton);
    });
    EXPECT_EQ(buscaMs(), 20000);
}

TEST_P(ConfAvisos, RecipientListsFollowLoginNamesAndStoreEachTick) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) VALUES "
                       "(7, 'Ana', 'zeta', 'x', TRUE), (8, 'Zoe', 'beto', 'x', TRUE), "
                       "(9, 'Carla', 'carla', 'x', TRUE)"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_ConfAvisosUsuarios (Aviso, Usuario) VALUES (3, 8), (3, 9), (4, 1)"));
    const auto avisados = [this](int aviso) {
        return lista(
            QStringLiteral("SELECT Usuario FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = %1").arg(aviso));
    };
    conVentana([&](TFrmConfAvisos& v) {
        EXPECT_EQ(nombres(v.LstUsuariosAvisosInventarios),
                  (QStringList{"Administrador", "Zoe", "Carla", "Ana"}));
        EXPECT_EQ(nombres(v.LstUsuariosAvisosTraspasos),
                  (QStringList{"Administrador", "Zoe [x]", "Carla [x]", "Ana"}));
        EXPECT_EQ(nombres(v.LstUsuariosCompras), (QStringList{"Administrador [x]", "Zoe", "Carla", "Ana"}));
        EXPECT_EQ(v.IndiceUsuariosTraspasos, (QList<int>{1, 8, 9, 7}));

        v.AcTraspasos->trigger();
        EXPECT_EQ(v.Paginas->currentWidget(), v.PnlTraspasos);
        v.LstUsuariosAvisosTraspasos->setFocus();
        v.LstUsuariosAvisosTraspasos->setCurrentRow(1);
        QTest::keyClick(v.LstUsuariosAvisosTraspasos, Qt::Key_Space);
        // Gone at once: the menu reads the transfer recipients from the table.
        EXPECT_EQ(avisados(3), QStringList{"9"});

        v.AcCompras->trigger();
        v.LstUsuariosCompras->setFocus();
        v.LstUsuariosCompras->setCurrentRow(3);
        QTest::keyClick(v.LstUsuariosCompras, Qt::Key_Space);
        EXPECT_EQ(avisados(4), (QStringList{"1", "7"}));
        v.AcInventarios->trigger();
        v.LstUsuariosAvisosInventarios->setFocus();
        v.LstUsuariosAvisosInventarios->setCurrentRow(2);
        QTest::keyClick(v.LstUsuariosAvisosInventarios, Qt::Key_Space);
        EXPECT_EQ(avisados(2), QStringList{"9"});
    });
    conVentana([&](TFrmConfAvisos& v) {
        EXPECT_EQ(nombres(v.LstUsuariosAvisosTraspasos),
                  (QStringList{"Administrador", "Zoe", "Carla [x]", "Ana"}));
        EXPECT_EQ(nombres(v.LstUsuariosCompras),
                  (QStringList{"Administrador [x]", "Zoe", "Carla", "Ana [x]"}));
    });
}

QUVO_MOTORES(ConfAvisos);

} // namespace
