/*
 * Runs the dialog of shrinkage reasons against a real table: a test seeds rows with SQL, shows the
 * dialog through its catalogue action, drives its grid and buttons, and then reads the table back.
 * The dialog is modal, so whatever touches it has to run inside the callback given to `mostrar`,
 * while answers to its questions are queued before it opens. Checks on stored rows come after
 * `mostrar` returns, when the dialog has done its work.
 */
#include "CatalogosPrueba.h"

#include "products/FrmMotivosMermas.h"
#include "shell/RejillaCatalogo.h"

#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace platform::db;

namespace {

class MotivosMermas : public prueba::CatalogosPrueba {
protected:
    qint64 motivo(const QString& texto) {
        return insertReturningId(
            p->cnn, QStringLiteral("INSERT INTO Tbl_App_MotivosAjustes (Motivo) VALUES (:m) RETURNING Id"),
            {{QStringLiteral("m"), texto}});
    }
    QStringList motivos() { return lista(QStringLiteral("SELECT Motivo FROM Tbl_App_MotivosAjustes")); }
    // Runs the action; `dentro` drives the dialog while it is shown modally.
    void mostrar(const std::function<void(TFrmMotivosMermas&)>& dentro) {
        // A failed ASSERT returns from this helper alone, so the calling test goes on with its
        // remaining checks although the dialog was never shown.
        ASSERT_FALSE(FrmMotivosMermas.isNull());
        mostrarModal("AcCatMermas", [&](QDialog&) { dentro(*FrmMotivosMermas); });
    }
};

TEST_P(MotivosMermas, ShownModallyItAddsAReasonWithEnterAndClosesOnEsc) {
    motivo(QStringLiteral("Caducidad"));
    mostrar([this](TFrmMotivosMermas& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Motivos Mermas"));
        EXPECT_EQ(d.width(), 375);
        ASSERT_EQ(d.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(celda(d.DBGrid1, 0, 0), QStringLiteral("Caducidad"));
        QTest::mouseClick(d.BtnAgregar, Qt::LeftButton);
        ASSERT_EQ(d.DBGrid1->model()->rowCount(), 2);
        escribir(d.DBGrid1, 1, 0, QStringLiteral("Robo"));
        EXPECT_FALSE(d.DBGrid1->FilaNueva());
        EXPECT_TRUE(d.isVisible()); // Enter stored the row and pressed no button
        d.DBGrid1->setFocus();
        QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(motivos(), (QStringList{QStringLiteral("Caducidad"), QStringLiteral("Robo")}));
    // Never a tab: the dialog is no module window.
    EXPECT_EQ(tabs()->count(), 0);
}

TEST_P(MotivosMermas, ReadsTheReasonsAgainEachTimeItIsShown) {
    mostrar([](TFrmMotivosMermas& d) { EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0); });
    // Inserted behind the dialog's back, between two showings, so the second one can find the row
    // only by querying again.
    motivo(QStringLiteral("Merma por daño"));
    mostrar([](TFrmMotivosMermas& d) {
        ASSERT_EQ(d.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(celda(d.DBGrid1, 0, 0), QStringLiteral("Merma por daño"));
    });
}

TEST_P(MotivosMermas, DeletingAReasonInUseIsAllowedAfterYes) {
    motivo(QStringLiteral("Caducidad"));
    // The movement holds the reason as plain text, which is why it can outlive the row deleted
    // from the reasons table.
    sql(QStringLiteral("INSERT INTO Tbl_App_KardexInventarioFisico (Saldo, Codigo, Nombre, Cantidad, Motivo) "
                       "VALUES (1, 10, 'Leche', -2, 'Caducidad')"));
    const QString pregunta = QStringLiteral("Estas seguro de querer borrar el motivo?");
    // Answers are used in the order queued: the first click gets No and keeps the row, the second
    // gets Yes and removes it.
    dialogos.queueNo();
    dialogos.queueYes();
    mostrar([](TFrmMotivosMermas& d) {
        d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(0, 0));
        QTest::mouseClick(d.BtnBorrar, Qt::LeftButton);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 1);
        QTest::mouseClick(d.BtnBorrar, Qt::LeftButton);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
    });
    EXPECT_EQ(dialogos.shown, (QStringList{pregunta, pregunta}));
    EXPECT_TRUE(motivos().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM Tbl_App_KardexInventarioFisico")).toString(),
              QStringLiteral("Caducidad"));
    EXPECT_TRUE(accionesWeb().isEmpty());
}

TEST_P(MotivosMermas, AReadingThatFailsShowsNoRowsOfTheLastOne) {
    motivo(QStringLiteral("Caducidad"));
    mostrar([](TFrmMotivosMermas& d) { EXPECT_EQ(d.DBGrid1->model()->rowCount(), 1); });
    // The row still exists under the new table name, so an empty grid here means the failed query
    // cleared what the first showing had loaded.
    sql(QStringLiteral("ALTER TABLE Tbl_App_MotivosAjustes RENAME TO Tbl_App_MotivosAparte"));
    mostrar([](TFrmMotivosMermas& d) { EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0); });
    EXPECT_EQ(dialogos.messages().size(), 1);
}

QUVO_MOTORES(MotivosMermas);

} // namespace
