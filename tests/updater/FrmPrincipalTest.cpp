/*
 * Drives the updater window through its own buttons, radio buttons and keys, on an installation
 * that EscenarioActualizacion provides, and checks both what the window shows and what the run
 * leaves on disk and in the databases. The Ventana fixture owns the scenario, the scripted dialog
 * answers and the window. A test usually sets the installed version, opens the window, queues an
 * answer before the click that raises a question, and then reads pages, texts and stamped
 * versions. Most runs replace the update steps with a recorder, so they check the flow around the
 * steps; the tests on an incomplete schema let the real steps work.
 */
#include "EscenarioActualizacion.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "support/RutaDeCompilacion.h"
#include "support/ScriptedDialogs.h"
#include "updater/ActualizarEsquema.h"
#include "updater/FrmPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace actualizador;
using platform::db::Engine;

namespace {

// Expected third cell of a version row. The notes pass just the version text, so the window itself
// has to supply this rule, and the comparison is on its exact length of 112.
const QString kGuiones = QString(112, u'-');

// The change notes of a version 8.1, for an installation older than it.
void notasDePrueba(const QString& version, const DescAdd& agregar) {
    // Versions at or past 8.1 get no notes: "8.0" and "6.0" receive all three calls below, while
    // "8.1" and "8.2" leave the grid with its heading and its blank last row.
    if (CompararVersiones(version, QStringLiteral("8.1")) >= 0)
        return;
    // The version text travels as the third argument but is expected in the second visible column,
    // with the dashes in the third: the window lays out a QVD_InicioVersion note differently from
    // the others.
    agregar({}, {}, QStringLiteral("8.1 11/Diciembre/2025"), TTipoDescripcion::QVD_InicioVersion);
    agregar(QStringLiteral("Reportes"), QStringLiteral("Se agregó el reporte Diagnostico IA."), {},
            TTipoDescripcion::QVD_Mejora);
    agregar(QStringLiteral("Acerca de"), QStringLiteral("Se corrigió la llave instalada."), {},
            TTipoDescripcion::QVD_Correcion);
}

// Fixture parameterized by database engine. The tests can read the window's widgets directly and
// look behind it through esc, so that a page saying "updated" can be compared with what is really
// installed.
class Ventana : public prueba::PruebaPorMotor {
protected:
    void SetUp() override {
        // Freezes the time so that log lines can be compared whole: this moment is the "11/12/2025
        // 14:30:05" expected at the start of the last lines of Memo1.
        platform::Clock::set(QDateTime(QDate(2025, 12, 11), QTime(14, 30, 5)));
        esc = std::make_unique<prueba::EscenarioActualizacion>(GetParam());
    }
    void TearDown() override {
        // The window goes first because it works on the folders and databases that the scenario
        // owns; the reverse order would take them away while the window still exists.
        w.reset();
        esc.reset();
        platform::Clock::set({});
    }

    // Opens the window on an installation whose configuration and main database both carry the
    // given version. Both are written before the window is built, because the constructor already
    // decides from them which page to show. It can be called again within a test to imitate a
    // later start.
    void abrir(const QString& version) {
        esc->fijarVersionConfiguracion(version);
        esc->fijarVersion(QStringLiteral("QUVO_Tendalo"), version);
        TOpcionesVentana op;
        op.raiz = esc->raiz();
        op.carpetaPaquete = esc->carpetaPaquete();
        op.prefijoPostgres = esc->inst.prefijo();
        op.descripciones = &notasDePrueba;
        // Stands in for the real update steps: it notes the version the run believes it starts
        // from and advances the progress once, so no schema step runs. A test that needs real
        // steps must build its own options and leave this one out.
        op.pasos = [this](ContextoActualizacion& c) {
            versionesPasos << c.versionSistema;
            c.avanzar();
        };
        w = std::make_unique<TFrmPrincipal>(op);
        w->show();
    }

    // A cell without an item reads as an empty string, so the blank last row compares equal to
    // empty texts whether or not the grid created items for it.
    QString celda(int r, int c) const {
        const QTableWidgetItem* i = w->Grid->item(r, c);
        return i ? i->text() : QString();
    }
    // Column 0 is left out: the kind, description and detail that the tests compare are in columns
    // 1 to 3.
    QStringList fila(int r) const { return {celda(r, 1), celda(r, 2), celda(r, 3)}; }

    std::unique_ptr<prueba::EscenarioActualizacion> esc;
    // Answers are queued before the action that asks, since the dialog is answered while that
    // action is still running. The shown list keeps growing through a test, so tests clear it,
    // look at its last entry or compare its size before and after.
    prueba::ScriptedDialogs dialogos;
    // Declared after esc and dialogos, so that even without TearDown it would be destroyed before
    // both.
    std::unique_ptr<TFrmPrincipal> w;
    // One entry for each run that reached the steps. Opening another window does not clear it, so
    // an empty list proves that no run in the test got that far.
    QStringList versionesPasos;
};

const QString kActualizado =
    QStringLiteral("Su sistema esta actualizado a la versión 8.1, por favor si tiene alguna "
                   "duda, comuníquese a soporte@quvo.example");

// The up-to-date page says whether a run changed the installation or there was nothing to do.
const QString kAplicada = QStringLiteral("La actualización se aplicó a su sistema.");
const QString kNadaQueActualizar =
    QStringLiteral("No había nada que actualizar: su sistema ya tenía esta versión.");

// Follows a forced update from start to end. Answering No must leave the up-to-date page and
// ActualizacionForzada as they were; answering Yes turns the same window into a normal run that
// starts from 6.0 instead of the installed 8.1.
TEST_P(Ventana, AnInstallationAtTheTargetVersionOpensUpToDateAndCanBeForced) {
    abrir(QStringLiteral("8.1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Actualización QUVO Punto de Venta 6 3.1"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Actualización QUVO Punto de Venta 8.1"));
    EXPECT_EQ(w->PaginaActual(), w->P0);
    EXPECT_EQ(w->Label3->text(), kActualizado);
    EXPECT_EQ(w->LblResultado->text(), kNadaQueActualizar);
    EXPECT_TRUE(w->BtnForzarActualizacion->isVisible());
    EXPECT_FALSE(w->BtnSiguiente->isVisible());
    EXPECT_FALSE(w->BtnAnterior->isVisible());
    // Heading and blank last row: at 8.1 notasDePrueba adds nothing.
    EXPECT_EQ(w->Grid->rowCount(), 2);

    dialogos.queueNo();
    w->BtnForzarActualizacion->click();
    EXPECT_EQ(w->PaginaActual(), w->P0);
    EXPECT_FALSE(w->ActualizacionForzada);

    dialogos.queueYes();
    w->BtnForzarActualizacion->click();
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral(
                  "Estas seguro de querer forzar la actualización desde la primer versión del sistema?"));
    EXPECT_EQ(w->PaginaActual(), w->P1);
    EXPECT_TRUE(w->BtnSiguiente->isVisible());
    EXPECT_TRUE(w->BtnAnterior->isVisible());
    EXPECT_FALSE(w->BtnForzarActualizacion->isVisible());
    // The notes of every version after 6.0 fill the grid.
    ASSERT_EQ(w->Grid->rowCount(), 5);
    // Forcing reloads the notes for 6.0 instead of 8.1, so the five rows are the heading, this
    // version row, the two notes and the blank last row.
    EXPECT_EQ(fila(1),
              (QStringList{QStringLiteral("Versión"), QStringLiteral("8.1 11/Diciembre/2025"), kGuiones}));

    // The run treats the database as a 6.0 one and stamps it 8.1.
    w->BtnSiguiente->click();
    // The click before this one reached the page that asks for the machine kind, which does not
    // let the user go on without a choice. Of the two clicks that follow, the first leaves that
    // page and the second starts the run.
    w->RbServer->click();
    w->BtnSiguiente->click();
    w->BtnSiguiente->click();
    EXPECT_EQ(versionesPasos, QStringList{QStringLiteral("6.0")});
    EXPECT_EQ(w->PaginaActual(), w->P0);
    EXPECT_EQ(w->Label3->text(), kActualizado);
    EXPECT_EQ(w->LblResultado->text(), kAplicada);
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.1"));
    EXPECT_EQ(w->pb->value(), 1);
    EXPECT_EQ(w->pb->maximum(), 1);
    EXPECT_TRUE(
        w->Memo1->toPlainText().endsWith(QStringLiteral("11/12/2025 14:30:05 - ACTUALIZACIÓN FINALIZADA!!")));
    EXPECT_EQ(w->lblstatus->text(), QStringLiteral("ACTUALIZACIÓN FINALIZADA!!..."));

    // A finished run closes without a question.
    const int preguntas = int(dialogos.shown.size());
    EXPECT_EQ(w->BtnCancelar->text(), QStringLiteral("Cerrar"));
    w->BtnCancelar->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dialogos.shown.size(), preguntas);
}

// A value an earlier run brought inside its range is named on the up-to-date page at every opening,
// until a write gives its row another value.
TEST_P(Ventana, AKeptValueIsNamedOnTheUpToDatePageUntilCorrected) {
    {
        // The inner block ends this connection before the window opens the same database.
        platform::db::Connection cnn(QStringLiteral("prueba"));
        cnn.open(esc->destino(QStringLiteral("QUVO_Tendalo")));
        platform::db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Precio3) "
                                               "VALUES (901, 'Arroz', 10, 0)"));
        // The record an earlier run would have left: Precio3 was -40 and was set to 0.00, the
        // value the product inserted above still holds. That match, with Corregido at FALSE, is
        // what makes the notice due.
        platform::db::exec(cnn,
                           QStringLiteral("INSERT INTO Tbl_App_ValoresFueraDeRango (Tabla, Fila, Nombre, "
                                          "Columna, Valor, Puesto, Corregido) VALUES ('Tbl_App_Productos', "
                                          "'901', 'Arroz', 'Precio3', '-40', '0.00', FALSE)"));
    }
    abrir(QStringLiteral("8.1"));
    ASSERT_EQ(w->PaginaActual(), w->P0);
    // Built from the record's own fields: table, Nombre "Arroz", Fila 901, Columna Precio3, Valor
    // -40 and Puesto 0.00, preceded by the company name. The upper limit is not in the record and
    // has to come from the column's range.
    const QString nombrado = QStringLiteral(
        "Principal: Tbl_App_Productos \"Arroz\" (Id 901): Precio3 valía -40, fuera del rango permitido (de "
        "0.00 a 9,999,999,999.99); se dejó en 0.00, corrígelo.");
    // The notice is added to the usual result text and does not replace it, hence a check of the
    // start and another of the content.
    EXPECT_TRUE(w->LblResultado->text().startsWith(kNadaQueActualizar));
    EXPECT_TRUE(w->LblResultado->text().contains(nombrado)) << w->LblResultado->text().toStdString();
    // Closes the first window before the next start. Without this, abrir would build the second
    // window while the first still exists, since the assignment destroys the old one after the new
    // one is ready.
    w.reset();

    abrir(QStringLiteral("8.1"));
    EXPECT_TRUE(w->LblResultado->text().contains(nombrado));
    w.reset();

    {
        platform::db::Connection cnn(QStringLiteral("prueba"));
        cnn.open(esc->destino(QStringLiteral("QUVO_Tendalo")));
        // Changes the product alone and leaves the record's Corregido to the program. The new
        // value 12 no longer equals the 0.00 put there, so the exact comparison below demands that
        // nothing follows the usual text.
        platform::db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Precio3 = 12 WHERE Id = 901"));
    }
    abrir(QStringLiteral("8.1"));
    EXPECT_EQ(w->LblResultado->text(), kNadaQueActualizar);
}

// Every page a user waits on has its own button out, and Esc presses it: the up-to-date page
// closes at once, the pages before a run ask first.
TEST_P(Ventana, EveryPageBeforeAndAfterARunHasItsWayOutByButtonAndEsc) {
    struct Caso {
        const char* version;
        int siguientes; // clicks on "Siguiente" before the way out is tried
        const char* boton;
        bool pregunta;
    };
    // The cases stand for the finished state, the welcome page and the page one click further on.
    // The button caption goes with the behaviour: "Cerrar" closes at once here and "Cancelar"
    // asks.
    const Caso casos[] = {
        {"8.1", 0, "Cerrar", false},
        {"8.0", 0, "Cancelar", true},
        {"8.0", 1, "Cancelar", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.version) + " after " + std::to_string(c.siguientes));
        abrir(QString::fromLatin1(c.version));
        for (int i = 0; i < c.siguientes; ++i)
            w->BtnSiguiente->click();
        ASSERT_TRUE(w->BtnCancelar->isVisible());
        EXPECT_EQ(w->BtnCancelar->text(), QString::fromLatin1(c.boton));
        // Drops what the earlier cases showed, because the exact list and the final count below
        // concern this case alone.
        dialogos.shown.clear();
        // With a question, Esc is pressed twice: No must keep the window open, and Yes, queued
        // here for the second press, must close it.
        if (c.pregunta) {
            dialogos.queueNo();
            QTest::keyClick(w.get(), Qt::Key_Escape);
            EXPECT_EQ(dialogos.shown,
                      QStringList{QStringLiteral("Estas seguro de querer cerrar el actualizador?")});
            EXPECT_TRUE(w->isVisible());
            dialogos.queueYes();
        }
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        // Two questions when the page asks, one for the No and one for the Yes, and none when it
        // closes directly.
        EXPECT_EQ(dialogos.shown.size(), c.pregunta ? 2 : 0);
        w.reset();
    }
}

// Compares the whole grid, heading and blank last row included, for a version older than the notes
// and for one newer. Version 8.2 also opens on the welcome page, just without notes: the
// up-to-date page is not shown for it.
TEST_P(Ventana, TheWelcomePageListsTheNotesOfNewerVersions) {
    const struct {
        const char* version;
        QList<QStringList> filas;
    } casos[] = {
        {"8.0",
         {{QStringLiteral("Tipo"), QStringLiteral("Descripción"), QStringLiteral("Detalle")},
          {QStringLiteral("Versión"), QStringLiteral("8.1 11/Diciembre/2025"), kGuiones},
          {QStringLiteral("Mejora"), QStringLiteral("Reportes"),
           QStringLiteral("Se agregó el reporte Diagnostico IA.")},
          {QStringLiteral("Corrección"), QStringLiteral("Acerca de"),
           QStringLiteral("Se corrigió la llave instalada.")},
          {QString(), QString(), QString()}}},
        {"8.2",
         {{QStringLiteral("Tipo"), QStringLiteral("Descripción"), QStringLiteral("Detalle")},
          {QString(), QString(), QString()}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.version);
        abrir(QString::fromLatin1(caso.version));
        EXPECT_EQ(w->PaginaActual(), w->P1);
        EXPECT_TRUE(w->BtnSiguiente->isVisible());
        EXPECT_FALSE(w->BtnAnterior->isVisible());
        ASSERT_EQ(w->Grid->rowCount(), caso.filas.size());
        QStringList texto;
        for (int r = 0; r < caso.filas.size(); ++r) {
            EXPECT_EQ(fila(r), caso.filas.at(r));
            texto << caso.filas.at(r).join(QStringLiteral(" - "));
        }
        // The text copy has one line per grid row, with the cells joined by " - ", as in "Mejora -
        // Reportes - Se agregó el reporte Diagnostico IA."; the blank row therefore becomes a line
        // of separators, not an empty line.
        EXPECT_EQ(w->Memo2->toPlainText(), texto.join(u'\n'));

        // "Ver en Texto" shows the text copy over the grid and hides it again.
        EXPECT_FALSE(w->Memo2->isVisible());
        w->Button1->click();
        EXPECT_TRUE(w->Memo2->isVisible());
        w->Button1->click();
        EXPECT_FALSE(w->Memo2->isVisible());
    }
}

TEST_P(Ventana, TheVersionRowsShowAsAPaleGreenBand) {
    abrir(QStringLiteral("7.6"));
    // Checks the colours as painted, not as stored in the items, so a style or delegate that
    // covered the band would be noticed too.
    const QImage imagen = w->Grid->viewport()->grab().toImage();
    auto fondo = [&](int r, int c) {
        // The last column runs past the visible part.
        const QRect rect = w->Grid->visualRect(w->Grid->model()->index(r, c)) & w->Grid->viewport()->rect();
        // Samples close to the lower right corner of the cell, a little inside its border, where
        // neither the text nor the grid line should decide the colour.
        return imagen.pixelColor(rect.right() - 3, rect.bottom() - 2);
    };
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(fondo(1, c), QColor(218, 250, 220)) << c;
    // Row 2 is an ordinary note; without this check a grid painted green all over would pass.
    EXPECT_NE(fondo(2, 1), QColor(218, 250, 220));
}

// Walks back and forth between the welcome page and the machine page. Neither kind is preselected,
// so the user has to decide, and the single step back stays used up even after going forward
// again.
TEST_P(Ventana, TheMachineKindMustBeChosenAndBackCanBeUsedOnce) {
    abrir(QStringLiteral("8.0"));
    w->BtnSiguiente->click();
    EXPECT_EQ(w->PaginaActual(), w->P2);
    EXPECT_TRUE(w->BtnAnterior->isVisible());
    EXPECT_TRUE(w->BtnAnterior->isEnabled());
    EXPECT_FALSE(w->RbServer->isChecked());
    EXPECT_FALSE(w->RbEsclavo->isChecked());

    // Nothing is chosen yet, so the click has to give the message and stay on the same page.
    w->BtnSiguiente->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona una opción, gracias!"));
    EXPECT_EQ(w->PaginaActual(), w->P2);

    w->BtnAnterior->click();
    EXPECT_EQ(w->PaginaActual(), w->P1);
    EXPECT_FALSE(w->BtnAnterior->isEnabled());
    w->BtnSiguiente->click();
    EXPECT_EQ(w->PaginaActual(), w->P2);
    // The button remains in view on returning to this page but disabled, so visible and enabled
    // have to be checked separately.
    EXPECT_TRUE(w->BtnAnterior->isVisible());
    EXPECT_FALSE(w->BtnAnterior->isEnabled());

    w->RbEsclavo->click();
    w->BtnSiguiente->click();
    EXPECT_EQ(w->PaginaActual(), w->P3);
    // Asked before it closes from any page but the finished one.
    dialogos.queueNo();
    w->BtnCancelarClick();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer cerrar el actualizador?"));
    EXPECT_TRUE(w->isVisible());
    // No answer is queued for this click, unlike for BtnCancelarClick just above.
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// The point-of-sale program holds its lock while it runs: the update waits until it is closed.
TEST_P(Ventana, ARunningProgramBlocksTheRun) {
    abrir(QStringLiteral("8.0"));
    // The lock is held by a separate process, as it would be with the real program running, so the
    // window meets a lock it does not own.
    QProcess programa;
    programa.start(prueba::rutaDeCompilacion(QUVO_TOMAR_CANDADO), {esc->raiz()});
    // Waits for the helper to report "tomado" before the window is used; otherwise the run could
    // look at the lock before it was taken and start.
    ASSERT_TRUE(programa.waitForReadyRead(30000)) << programa.errorString().toStdString();
    ASSERT_EQ(programa.readAllStandardOutput().trimmed(), "tomado");

    w->BtnSiguiente->click();
    w->RbEsclavo->click();
    w->BtnSiguiente->click();
    w->BtnSiguiente->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "El sistema no esta cerrado, por favor verifícalo, si no aparece en tu barra de tareas, "
                  "por favor reinicia el equipo, y sin abrir otro programa, ejecuta este actualizador, "
                  "Gracias!"));
    EXPECT_EQ(w->PaginaActual(), w->P3);
    // The refusal has to come before any work: no step was called, the old program is still in
    // place and no backup of it was made.
    EXPECT_TRUE(versionesPasos.isEmpty());
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("viejo"));
    EXPECT_TRUE(esc->respaldosDePrograma().isEmpty());

    // A program that died without letting go leaves its lock file behind: that one is free.
    programa.kill();
    ASSERT_TRUE(programa.waitForFinished(30000));
    // Makes sure that the leftover file is really there; if it had vanished, the successful retry
    // below would prove nothing about abandoned locks.
    ASSERT_TRUE(QFile::exists(esc->raiz() + QStringLiteral("QUVO_Tendalo_8.lock")));
    // The retry happens in the same window and on the same page: a refused start must leave the
    // window ready to try again.
    w->BtnSiguiente->click();
    EXPECT_EQ(versionesPasos, QStringList{QStringLiteral("8.0")});
    EXPECT_EQ(w->PaginaActual(), w->P0);
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("nuevo"));
    EXPECT_EQ(esc->versionConfiguracion(), QStringLiteral("8.1"));
}

TEST_P(Ventana, AStoppedRunShowsTheFailurePage) {
    abrir(QStringLiteral("8.0"));
    // Added once the window is open, so the opening does not see this company and the failure
    // appears during the run, when its database cannot be accessed.
    esc->agregarFila(QStringLiteral("Norte"), QStringLiteral("QUVO_Tendalo_Norte.db"));
    w->BtnSiguiente->click();
    w->RbServer->click();
    w->BtnSiguiente->click();
    w->BtnSiguiente->click();
    EXPECT_EQ(w->PaginaActual(), w->P00);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No ha sido posible accesar la base de datos por favor contacta a soporte!"));
    EXPECT_EQ(w->lblstatus->text(),
              QStringLiteral("Error! Accesando a la base de datos de la empresa: Norte"));
    EXPECT_TRUE(w->Memo1->toPlainText().endsWith(
        QStringLiteral("11/12/2025 14:30:05 - Error! Accesando a la base de datos de la empresa: Norte")));
    EXPECT_TRUE(w->BtnCancelar->isVisible());
    EXPECT_EQ(w->BtnCancelar->text(), QStringLiteral("Cerrar"));
    // The caption is "Cerrar" as after a finished run, but here closing still asks, so an answer
    // has to be ready.
    dialogos.queueYes();
    w->BtnCancelar->click();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer cerrar el actualizador?"));
    EXPECT_FALSE(w->isVisible());
}

// An installation an earlier build made at this same version lacks a table and a column: the
// window does not call it up to date but lists what it lacks, and the plain run adds them.
TEST_P(Ventana, ATargetVersionInstallationLackingTablesIsCompletedByAPlainRun) {
    // Makes two different gaps in two databases: a whole table missing from the main one and a
    // single column missing from the Com one.
    esc->sqlPrincipal(QStringLiteral("DROP TABLE Tbl_App_IntentosLogin"));
    {
        platform::db::Connection com(QStringLiteral("com"));
        com.open(esc->destino(QStringLiteral("QUVO_Com_Tendalo")));
        platform::db::exec(com, QStringLiteral("ALTER TABLE Tbl_IA_Diagnostico DROP COLUMN Contexto"));
    }
    esc->fijarVersionConfiguracion(QStringLiteral("8.1"));
    esc->fijarVersion(QStringLiteral("QUVO_Tendalo"), QStringLiteral("8.1"));
    // Does not use abrir because that would replace the steps with the recorder; with no steps
    // given in the options, the window runs its own and really adds what is missing. The lambda is
    // used again for the second start.
    const auto ventana = [this] {
        TOpcionesVentana op;
        op.raiz = esc->raiz();
        op.carpetaPaquete = esc->carpetaPaquete();
        op.prefijoPostgres = esc->inst.prefijo();
        op.descripciones = &notasDePrueba;
        return std::make_unique<TFrmPrincipal>(op);
    };
    w = ventana();
    w->show();
    EXPECT_EQ(w->PaginaActual(), w->P1);
    EXPECT_TRUE(w->BtnSiguiente->isVisible());
    EXPECT_FALSE(w->BtnForzarActualizacion->isVisible());
    ASSERT_EQ(w->Grid->rowCount(), 3);
    // Both databases' gaps share one row under the company name: a missing table is listed by its
    // name, a missing column as table and column joined by a dot. With the heading and the blank
    // last row this makes the three rows, as the notes add none at 8.1.
    EXPECT_EQ(fila(1),
              (QStringList{QStringLiteral("Corrección"), QStringLiteral("Estructura"),
                           QStringLiteral("Se agregarán las tablas y columnas que le faltan a la base "
                                          "de datos de Principal: Tbl_App_IntentosLogin, "
                                          "Tbl_IA_Diagnostico.Contexto")}));

    w->BtnSiguiente->click();
    w->RbServer->click();
    w->BtnSiguiente->click();
    w->BtnSiguiente->click();
    EXPECT_EQ(w->PaginaActual(), w->P0) << w->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(w->Memo1->toPlainText().contains(QStringLiteral("Creando Tabla Tbl_App_IntentosLogin")));
    // Asks again with a fresh context read from the installation, so the answer does not depend on
    // anything the window kept in memory.
    TContexto ctx;
    esc->inst.preparar(ctx);
    LeerIni(ctx);
    EXPECT_TRUE(EsquemaPendiente(ctx).isEmpty());
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.1"));

    EXPECT_EQ(w->LblResultado->text(), kAplicada);

    // Whole now: the next start finds it up to date.
    w = ventana();
    w->show();
    EXPECT_EQ(w->PaginaActual(), w->P0);
    EXPECT_EQ(w->LblResultado->text(), kNadaQueActualizar);
}

// An installation the build before this release installed, at this same version, lacks only what
// the tables and columns do not show: the amounts' ranges, the first holders' table and its rows,
// and two receipts' templates. The window lists them and a plain run, as scripts/actualizar
// starts it, brings every one; the next start finds nothing to do.
TEST_P(Ventana, AnInstallationOfTheBuildBeforeIsBroughtUpByAPlainRun) {
    esc->instalarAnterior();
    // Gives the run a product with texts to register; the checks on the first holders further down
    // count the rows it produces.
    esc->sqlPrincipal(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras) VALUES (5, "
                                     "'Martillo de uña', '750100')"));
    const auto ventana = [this] {
        // Neither notes nor steps are replaced here, so what the window lists and does comes from
        // the program's own.
        TOpcionesVentana op;
        op.raiz = esc->raiz();
        op.carpetaPaquete = esc->carpetaPaquete();
        op.prefijoPostgres = esc->inst.prefijo();
        return std::make_unique<TFrmPrincipal>(op);
    };
    w = ventana();
    w->show();
    ASSERT_EQ(w->PaginaActual(), w->P1) << w->LblResultado->text().toStdString();
    // The text copy of the grid is enough to look for the starts of the expected notes, wherever
    // their rows fall.
    const QString notas = w->Memo2->toPlainText();
    for (const char* falta :
         {"Se agregarán los rangos de las cantidades de las tablas de la base de datos de Principal: ",
          "Se agregarán los índices, disparadores y vistas de la base de datos de Principal: ",
          "Se instalarán las plantillas de fábrica de esta versión de la empresa Principal: "
          "NotaPagoCreditoLaser.xml, NotaPagoCreditoMini.xml"})
        EXPECT_TRUE(notas.contains(QString::fromUtf8(falta))) << falta << '\n' << notas.toStdString();

    w->BtnSiguiente->click();
    w->RbServer->click();
    w->BtnSiguiente->click();
    w->BtnSiguiente->click();
    ASSERT_EQ(w->PaginaActual(), w->P0) << w->Memo1->toPlainText().toStdString();
    EXPECT_EQ(w->LblResultado->text(), kAplicada);
    // The version stays at 8.1 before and after, so the log is what shows that the work was done
    // and not skipped.
    const QString log = w->Memo1->toPlainText();
    for (const char* hecho :
         {"Creando rangos de tabla Tbl_App_Productos",
          "Creando tabla Tbl_App_Productos_Primeros de tabla Tbl_App_Productos",
          "Instalando plantilla NotaPagoCreditoMini.xml", "Instalando plantilla NotaPagoCreditoLaser.xml"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(hecho))) << hecho << '\n' << log.toStdString();
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.1"));

    // What a new installation of this build holds.
    prueba::InstalacionPrueba nueva(GetParam());
    const auto nuevo = nueva.abrir();
    TContexto ctx;
    esc->inst.preparar(ctx);
    LeerIni(ctx);
    platform::db::Connection cnn(QStringLiteral("prueba"));
    cnn.open(esc->destino(QStringLiteral("QUVO_Tendalo")));
    // Compares with a freshly made installation instead of a written list, so the expectation
    // follows the schema when ranges are added or changed.
    EXPECT_EQ(schema::rangeGuards(cnn), schema::rangeGuards(nuevo->cnn));
    EXPECT_TRUE(FaltaDelEsquema(cnn, schema::Database::Main).vacia());
    // Each distinct text apart from the marker must have product 5 as its holder: its rows are as
    // many as the distinct texts in the table. A text left out of its rows, or registered for it
    // twice, would make the two counts differ.
    EXPECT_EQ(
        platform::db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos_Primeros WHERE "
                                                 "Id = 5"))
            .toInt(),
        platform::db::scalar(cnn,
                             QStringLiteral("SELECT COUNT(DISTINCT Texto) FROM Tbl_App_Productos_Primeros "
                                            "WHERE Texto <> :marca"),
                             {{QStringLiteral("marca"), schema::firstHoldersShortMark()}})
            .toInt());
    // Without this, an empty table would satisfy the comparison above with 0 equal to 0.
    EXPECT_GT(
        platform::db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos_Primeros")).toInt(),
        0);
    // Two templates in two folders give four comparisons against the built-in copies: both the
    // restore copy and the one in use must be brought up to date.
    for (const QString& p :
         {QStringLiteral("NotaPagoCreditoMini.xml"), QStringLiteral("NotaPagoCreditoLaser.xml")})
        for (const QString& d : {QStringLiteral("Compartido/RestoreReports/"), QStringLiteral("Reportes/")})
            EXPECT_EQ(esc->leer(esc->raiz() + d + p), esc->leer(QStringLiteral(":/RestoreReports/") + p))
                << d.toStdString() << p.toStdString();
    EXPECT_TRUE(EsquemaPendiente(ctx).isEmpty()) << EsquemaPendiente(ctx).join(u'\n').toStdString();

    w = ventana();
    w->show();
    EXPECT_EQ(w->PaginaActual(), w->P0);
    EXPECT_EQ(w->LblResultado->text(), kNadaQueActualizar);
}

// Started outside an update package, the window names the folder and the files it needs before
// anything is backed up, and only closes.
TEST_P(Ventana, WithoutAPackageTheWindowSaysWhatItNeedsAndOnlyCloses) {
    // Empties the package of its required files while its folder remains; the assertion stops the
    // test if one was not there to begin with.
    for (const QString& a : ArchivosDelPaquete())
        ASSERT_TRUE(QFile::remove(esc->carpetaPaquete() + QStringLiteral("Archivos/") + a));
    abrir(QStringLiteral("8.0"));
    ASSERT_EQ(dialogos.messages().size(), 1);
    // The expected text comes from the program's own functions, so this proves that the window
    // uses them; the next check confirms separately that the folder is named.
    EXPECT_EQ(dialogos.lastMessage(),
              MensajePaqueteIncompleto(esc->carpetaPaquete(), FaltanEnPaquete(esc->carpetaPaquete())));
    // Drops the last character of the path, its separator, so the check holds whether the message
    // writes the folder with or without it.
    EXPECT_TRUE(dialogos.lastMessage().contains(esc->carpetaPaquete().chopped(1)));
    EXPECT_FALSE(w->BtnSiguiente->isVisible());
    EXPECT_TRUE(w->BtnCancelar->isVisible());
    EXPECT_EQ(w->BtnCancelar->text(), QStringLiteral("Cerrar"));
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // The warning has to leave the installation as it was: no database backup, the old program and
    // the old version.
    EXPECT_TRUE(esc->respaldosDeBase().isEmpty());
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("viejo"));
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.0"));
}

// Without the configuration database nothing can be updated: the window says so and only closes.
TEST_P(Ventana, WithoutTheConfigurationDatabaseTheWindowOnlyCloses) {
    ASSERT_TRUE(QFile::rename(esc->raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db"),
                              esc->raiz() + QStringLiteral("Compartido/otro.db")));
    // abrir cannot be used here, because it first writes the version into the configuration
    // database that has just been renamed away.
    TOpcionesVentana op;
    op.raiz = esc->raiz();
    op.carpetaPaquete = esc->carpetaPaquete();
    op.descripciones = &notasDePrueba;
    w = std::make_unique<TFrmPrincipal>(op);
    w->show();
    ASSERT_EQ(dialogos.messages().size(), 1);
    // Compares just the beginning, up to the full path of the file, and leaves the rest of the
    // message free.
    EXPECT_TRUE(dialogos.lastMessage().startsWith(
        QStringLiteral("No ha sido posible abrir la base de datos de configuración del sistema (%1Compartido/"
                       "QUVO_Tendalo.db)")
            .arg(esc->raiz())))
        << dialogos.lastMessage().toStdString();
    EXPECT_FALSE(w->BtnSiguiente->isVisible());
    EXPECT_TRUE(w->BtnCancelar->isVisible());
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// The borderless window moves with the mouse held on its top band or its title.
TEST_P(Ventana, TheTopBandMovesTheWindow) {
    abrir(QStringLiteral("8.0"));
    w->move(100, 100);
    // Both widgets are cast to QWidget* because the braced list needs a single element type. The
    // second drag starts from wherever the first one left the window.
    for (QWidget* banda : {static_cast<QWidget*>(w->Shape1), static_cast<QWidget*>(w->Label1)}) {
        const QPoint inicio = w->pos();
        const QPoint local(5, 5);
        const QPoint global = banda->mapToGlobal(local);
        // The events are built by hand to control both positions: the press sets the starting
        // point, and the move carries a global point 40 to the right and 20 down.
        QMouseEvent presion(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(banda, &presion);
        // As Qt reports a drag, the move names no button of its own but lists the left one as
        // held.
        QMouseEvent movimiento(QEvent::MouseMove, local + QPoint(40, 20), global + QPoint(40, 20),
                               Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(banda, &movimiento);
        // Ends the drag, so that the next widget starts from a fresh press.
        QMouseEvent suelta(QEvent::MouseButtonRelease, local + QPoint(40, 20), global + QPoint(40, 20),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(banda, &suelta);
        // From (100, 100) the first drag must end at (140, 120) and the second at (180, 140).
        EXPECT_EQ(w->pos(), inicio + QPoint(40, 20)) << banda->objectName().toStdString();
    }
}

// Instantiates the suite for the database engines; without it the TEST_P bodies above would have
// no parameter to run with.
QUVO_MOTORES(Ventana);

} // namespace
