#include "FuentePrueba.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "restore/FrmImportarBaseQUVO.h"
#include "restore/RegistrarRestauracion.h"
#include "support/Principal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace prueba;

namespace {

const char* const kVentanaTerminada = "Importación terminada!";
const char* const kVentanaReiniciar =
    "La configuración restaurada ya está en uso; cierra el sistema y vuelve a entrar para que todos los "
    "módulos tomen los datos restaurados, gracias.";

} // namespace

// The restore window, opened and driven as a user does: files come from the scripted dialogs.
class VentanaRestauracion : public PrincipalPrueba {
protected:
    VentanaRestauracion() : PrincipalPrueba(RegistrarRestauracion) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (IsSkipped())
            return;
        fuente = std::make_unique<FuentePrueba>(inst->raiz() + QStringLiteral("Anterior.db"));
        fuente->configuracion({{12, "6.5"}, {2, "Tienda anterior"}});
        fuente->vacias(static_cast<int>(TGrupo::General), static_cast<int>(TTipoFuente::Version6));
        fuente->vacias(static_cast<int>(TGrupo::Usuarios), static_cast<int>(TTipoFuente::Version6));
        fuente->filas(QStringLiteral("Tbl_App_Usuarios"), {"Id", "Nombre", "Usuario", "Password"},
                      {{4, "Cuatro", "cuatro", "clave"}});
    }
    void TearDown() override {
        delete FrmImportarBaseQUVO;
        fuente.reset();
        PrincipalPrueba::TearDown();
    }
    TFrmImportarBaseQUVO& ventana() {
        if (!FrmImportarBaseQUVO)
            FrmImportarBaseQUVO = new TFrmImportarBaseQUVO(*p, p.get());
        return *FrmImportarBaseQUVO;
    }
    static QStringList fila(const QTreeWidget* lista, int i) {
        QStringList textos;
        for (int c = 0; c < lista->columnCount(); ++c)
            textos << lista->topLevelItem(i)->text(c);
        return textos;
    }
    QStringList bitacoras() const {
        return QDir(inst->raiz()).entryList({QStringLiteral("LogImportacionBaseQUVO_*.txt")}, QDir::Files);
    }
    // The window shown with only "Usuarios" on, and a run from `archivo` confirmed twice.
    void generalYUsuarios(QPushButton* boton, const QString& archivo) {
        ventana().show();
        ventana().TSUsuarios->setChecked(true);
        dialogos.queueText(archivo);
        dialogos.queueYes();
        dialogos.queueYes();
        QTest::mouseClick(boton, Qt::LeftButton);
    }
    // The run's end: its own message, then the word to restart.
    QStringList fin(const char* mensaje = kVentanaTerminada) const {
        return {QString::fromUtf8(mensaje), QString::fromUtf8(kVentanaReiniciar)};
    }
    QStringList ultimos() const { return dialogos.messages().mid(dialogos.messages().size() - 2); }
    bool usuario4() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios WHERE Id = 4")).toInt() == 1;
    }
    std::unique_ptr<FuentePrueba> fuente;
};

TEST_P(VentanaRestauracion, TheActionShowsTheWindowWithEveryToggleOff) {
    ventana().TSClientes->setChecked(true);
    ventana().TSCompras->setChecked(true);
    bool visible = false, alguna = true;
    QTimer::singleShot(0, &ventana(), [&] {
        visible = ventana().isVisible();
        alguna = false;
        for (QCheckBox* c : ventana().findChildren<QCheckBox*>())
            alguna = alguna || c->isChecked();
        ventana().reject();
    });
    ejecutar("ImpDB");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(alguna);
    EXPECT_FALSE(ventana().Panel3->isVisible());
    EXPECT_FALSE(ventana().Button4->isEnabled());
}

// Users on (with its warning), a version-6 file, both confirmations: General and Users run, the
// gauge fills, the log is written; then a sibling-edition run leaves that log alone.
TEST_P(VentanaRestauracion, AVersion6RunFromTheFileTheUserPicks) {
    TFrmImportarBaseQUVO& v = ventana();
    v.show();
    QTest::mouseClick(v.TSUsuarios, Qt::LeftButton);
    ASSERT_TRUE(v.TSUsuarios->isChecked());
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("Por seguridad el usuario 1")))
        << dialogos.lastMessage().toStdString();

    dialogos.queueText(fuente->archivo());
    dialogos.queueYes();
    dialogos.queueYes();
    QTest::mouseClick(v.Button1, Qt::LeftButton);

    EXPECT_EQ(ultimos(), fin());
    EXPECT_FALSE(dialogos.pendingAnswers());
    ASSERT_EQ(v.LstActividad->topLevelItemCount(), 8 + 2);
    const QStringList primera = fila(v.LstActividad, 0);
    EXPECT_EQ(primera.value(0), QStringLiteral("Importación de configuraciones"));
    EXPECT_EQ(primera.value(2), QStringLiteral("2 de 2"));
    EXPECT_EQ(primera.value(3), QStringLiteral("Terminado con 0 errores."));
    EXPECT_EQ(fila(v.LstActividad, 8).value(0), QStringLiteral("Importación de usuarios"));
    EXPECT_EQ(v.PB1->maximum(), 10);
    EXPECT_EQ(v.PB1->value(), 10);
    EXPECT_FALSE(v.Panel3->isVisible());
    EXPECT_TRUE(v.Panel1->isEnabled());
    EXPECT_TRUE(usuario4());
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2")).toString(),
              QStringLiteral("Tienda anterior"));
    // The settings in memory are the restored ones: the next sale does not use the old shop's.
    EXPECT_EQ(p->ConfNombreEmpresa, QStringLiteral("Tienda anterior"));
    const QStringList memo = v.Memo1->toPlainText().split(u'\n');
    EXPECT_EQ(memo.value(0), QStringLiteral("//////--------ImportarGeneral"));
    EXPECT_TRUE(memo.contains(QStringLiteral("//////--------ImportarUsuarios")));
    ASSERT_EQ(bitacoras().size(), 1);
    QFile bitacora(inst->raiz() + bitacoras().first());
    ASSERT_TRUE(bitacora.open(QIODevice::ReadOnly));
    // Windows-1252 with CRLF, as the older log files were.
    EXPECT_TRUE(
        bitacora.readAll().startsWith("//////--------ImportarGeneral\r\n--------Configuraci\xf3n\r\n"));

    FuentePrueba hermana(inst->raiz() + QStringLiteral("Hermana.db"));
    hermana.configuracion({{2, "Refaccionaria"}});
    v.TSUsuarios->setChecked(false);
    dialogos.queueText(hermana.archivo());
    dialogos.queueYes();
    dialogos.queueYes();
    QTest::mouseClick(v.Button3, Qt::LeftButton);
    EXPECT_EQ(ultimos(), fin());
    EXPECT_EQ(p->ConfNombreEmpresa, QStringLiteral("Refaccionaria"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2")).toString(),
              QStringLiteral("Refaccionaria"));
    EXPECT_EQ(v.Memo1->toPlainText().split(u'\n'), memo);
    EXPECT_EQ(bitacoras().size(), 1);
}

// Every way out before the confirmations leaves the database and the last run's activity alone.
TEST_P(VentanaRestauracion, NothingChangesUntilBothConfirmations) {
    TFrmImportarBaseQUVO& v = ventana();
    v.show();
    v.TSUsuarios->setChecked(true);
    new QTreeWidgetItem(v.LstActividad, {QStringLiteral("Corrida anterior")});
    QFile texto(inst->raiz() + QStringLiteral("NoEsBase.mdb"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("solo texto, ninguna base de datos");
    texto.close();
    FuentePrueba vieja(inst->raiz() + QStringLiteral("Vieja.db"));
    vieja.configuracion({{12, "6.3"}});
    const QString version =
        QStringLiteral("La base de datos que intenta importar no es de la versión más reciente");
    const struct {
        const char* caso;
        QString archivo; // empty: the file dialog is closed
        int confirmaciones;
        QString mensaje;
    } casos[] = {
        {"sin archivo", {}, 0, {}},
        {"no es una base", texto.fileName(), 0,
         QStringLiteral(
             "No ha sido posible accesar la base de datos, posiblemente no sea de la versión 6, gracias!")},
        {"versión anterior", vieja.archivo(), 0, version},
        {"primera confirmación", fuente->archivo(), 1, {}},
        {"segunda confirmación", fuente->archivo(), 2, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int mensajes = static_cast<int>(dialogos.messages().size());
        if (c.archivo.isEmpty())
            dialogos.queueCancel();
        else
            dialogos.queueText(c.archivo);
        for (int i = 1; i <= c.confirmaciones; ++i)
            i < c.confirmaciones ? dialogos.queueYes() : dialogos.queueNo();
        QTest::mouseClick(v.Button1, Qt::LeftButton);
        EXPECT_FALSE(dialogos.pendingAnswers());
        if (c.mensaje.isEmpty())
            EXPECT_EQ(dialogos.messages().size(), mensajes);
        else
            EXPECT_TRUE(dialogos.lastMessage().startsWith(c.mensaje)) << dialogos.lastMessage().toStdString();
        EXPECT_FALSE(usuario4());
        EXPECT_EQ(v.LstActividad->topLevelItemCount(), 1);
        EXPECT_TRUE(v.Panel1->isEnabled());
    }
    EXPECT_TRUE(bitacoras().isEmpty());
}

// "Cancelar" pressed while the first table runs: that table keeps what it copied, no later table
// or group runs, and the run still ends with its log and its end message, then the window closes
// as the user asked during the run.
TEST_P(VentanaRestauracion, CancelStopsAfterTheRowInProgress) {
    TFrmImportarBaseQUVO& v = ventana();
    // Taken by the first turn of the event loop during the run: after its first copied row.
    // Esc first: the window stays until the run has ended.
    bool visible = false;
    QTimer::singleShot(0, v.Button2, [&] {
        QTest::keyClick(&v, Qt::Key_Escape);
        visible = v.isVisible() && v.Panel3->isVisible();
        QTest::mouseClick(v.Button2, Qt::LeftButton);
    });
    generalYUsuarios(v.Button1, fuente->archivo());

    EXPECT_TRUE(visible);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(ultimos(), fin());
    ASSERT_EQ(v.LstActividad->topLevelItemCount(), 1);
    EXPECT_EQ(fila(v.LstActividad, 0).value(2), QStringLiteral("1 de 2"));
    EXPECT_EQ(fila(v.LstActividad, 0).value(3), QStringLiteral("¡¡Proceso cancelado por el usuario!!"));
    EXPECT_EQ(v.PB1->value(), 0);
    EXPECT_FALSE(v.Panel3->isVisible());
    EXPECT_FALSE(usuario4());
    EXPECT_EQ(bitacoras().size(), 1);
}

// A click elsewhere in the program while a table is copied (its rows held in its transaction) is not
// taken: what it would open, a question here, never waits on a person meanwhile.
TEST_P(VentanaRestauracion, AClickElsewhereDuringTheRunIsNotTaken) {
    TFrmImportarBaseQUVO& v = ventana();
    QPushButton otra(QStringLiteral("Otra ventana"));
    int clics = 0;
    QObject::connect(&otra, &QPushButton::clicked, [&] {
        ++clics;
        platform::ui::dialogs().message(QStringLiteral("Otra ventana"));
    });
    otra.show();
    bool enCurso = false;
    QTimer::singleShot(0, &otra, [&] {
        enCurso = v.Panel3->isVisible();
        QTest::mouseClick(&otra, Qt::LeftButton);
    });
    generalYUsuarios(v.Button1, fuente->archivo());
    EXPECT_TRUE(enCurso);
    EXPECT_EQ(clics, 0);
    EXPECT_EQ(ultimos(), fin());
    EXPECT_TRUE(usuario4());
    QTest::mouseClick(&otra, Qt::LeftButton);
    EXPECT_EQ(clics, 1) << "the program takes clicks again once the run ended";
}

// A failure outside a row (here a users table the run cannot order) ends the run at that table
// with its own message: what was restored before stays, that table is as it was.
TEST_P(VentanaRestauracion, AFailureOutsideARowEndsTheRunAndSaysWhy) {
    fuente->tabla(QStringLiteral("Tbl_App_Usuarios"), {"Nombre"}, {{"Sin Id"}});
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password) VALUES (2, 'Dos', 'dos', 'x')"));
    TFrmImportarBaseQUVO& v = ventana();
    generalYUsuarios(v.Button1, fuente->archivo());

    ASSERT_EQ(ultimos().size(), 2);
    EXPECT_TRUE(ultimos()[0].contains(QStringLiteral("no tiene la columna Id")))
        << ultimos()[0].toStdString();
    EXPECT_EQ(ultimos()[1], QString::fromUtf8(kVentanaReiniciar));
    EXPECT_FALSE(dialogos.messages().contains(QString::fromUtf8(kVentanaTerminada)));
    EXPECT_EQ(v.LstActividad->topLevelItemCount(), 8);
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2")).toString(),
              QStringLiteral("Tienda anterior"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Usuarios WHERE Id = 2")).toString(),
              QStringLiteral("Dos"));
    EXPECT_FALSE(v.Panel3->isVisible());
    EXPECT_TRUE(v.Panel1->isEnabled());
}

// A run that stops before its first table (a source table missing) changed nothing: it says so
// and does not send the user to close the program and enter again.
TEST_P(VentanaRestauracion, ARunThatRestoredNothingDoesNotAskToEnterAgain) {
    fuente->quitar(QStringLiteral("Tbl_App_Usuarios"));
    TFrmImportarBaseQUVO& v = ventana();
    generalYUsuarios(v.Button1, fuente->archivo());

    ASSERT_FALSE(dialogos.messages().isEmpty());
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("No se restauró nada: falta la tabla "
                                                                 "Tbl_App_Usuarios")))
        << dialogos.lastMessage().toStdString();
    EXPECT_FALSE(dialogos.messages().contains(QString::fromUtf8(kVentanaReiniciar)));
    EXPECT_TRUE(v.Panel1->isEnabled());
}

QUVO_MOTORES(VentanaRestauracion);
