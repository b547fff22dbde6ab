#include "FuentePrueba.h"
#include "platform/db/Sql.h"
#include "restore/FrmImportarBaseQUVO.h"
#include "restore/GrupoComun.h"
#include "restore/RegistrarRestauracion.h"
#include "support/Principal.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace prueba;

// The restore window with a database of the sibling auto-parts edition.
class VentanaHermana : public PrincipalPrueba {
protected:
    VentanaHermana() : PrincipalPrueba(RegistrarRestauracion) {}
    void TearDown() override {
        delete FrmImportarBaseQUVO;
        PrincipalPrueba::TearDown();
    }
};

// Its sales history leaves layaways, delivery notes, wallets and the like in place, pointing at
// notes that are now others: the user is told so before the confirmations, and may stop there.
TEST_P(VentanaHermana, WarnsBeforeASalesHistoryRunThatKeepsTheOtherDocuments) {
    FuentePrueba fuente(inst->raiz() + QStringLiteral("Pelmora.db"));
    fuente.tabla(QStringLiteral("TblCat_Productos"), {QStringLiteral("Id")});
    sql(QStringLiteral("INSERT INTO Tbl_App_Saldos (Id, Total) VALUES (70, 5)"));
    FrmImportarBaseQUVO = new TFrmImportarBaseQUVO(*p, p.get());
    TFrmImportarBaseQUVO& v = *FrmImportarBaseQUVO;
    v.show();
    const QString aviso = AvisoHistorialVentasHermana();
    const QString primera = QStringLiteral("TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN");
    const struct {
        const char* caso;
        bool historial;
        QList<bool> respuestas;
        QStringList preguntas; // the start of each question asked, in order
    } casos[] = {
        {"aviso rechazado", true, {false}, {aviso}},
        {"aviso aceptado", true, {true, false}, {aviso, primera}},
        {"sin historial de ventas", false, {false}, {primera}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        v.TSHistorialVentas->setChecked(c.historial);
        dialogos.shown.clear();
        dialogos.queueText(fuente.archivo());
        for (bool r : c.respuestas)
            r ? dialogos.queueYes() : dialogos.queueNo();
        QTest::mouseClick(v.Button3, Qt::LeftButton);
        EXPECT_FALSE(dialogos.pendingAnswers());
        // After the file dialog, the questions.
        const QStringList preguntas = dialogos.shown.mid(1);
        ASSERT_EQ(preguntas.size(), c.preguntas.size())
            << preguntas.join(QStringLiteral(" | ")).toStdString();
        for (int i = 0; i < c.preguntas.size(); ++i)
            EXPECT_TRUE(preguntas[i].startsWith(c.preguntas[i])) << preguntas[i].toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Id = 70")).toInt(), 1);
        EXPECT_TRUE(v.Panel1->isEnabled());
    }
}

QUVO_MOTORES(VentanaHermana);
