/*
 * Exercises the makes, models and engines of vehicles in two ways: through the static calls of
 * TMarcas, and through the window TFrmMarcas with clicks, typing and keys. SetUp stores a small
 * tree of two makes and fits one engine to product 5, then sets the counters 35, 36 and 37 to 40,
 * 50 and 60, so the number of a new row tells which counter it came from. After the actions the
 * tests read the tables back with SQL, so a grid that only looks right does not pass.
 */
#include "CatalogosPrueba.h"

#include "products/FrmMarcas.h"
#include "products/Marcas.h"
#include "shell/RejillaCatalogo.h"

#include <QPushButton>
#include <QTest>

using namespace platform::db;

namespace {

class Marcas : public prueba::CatalogosPrueba {
protected:
    void SetUp() override {
        CatalogosPrueba::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the inserts would go on against a fixture that was not fully set up.
        if (HasFatalFailure())
            return;
        // Chevrolet has one full chain, 2/21/211, and the fitment of product 5 uses all three of
        // its numbers. Nissan is free of fitments and has two models, of which only Tsuru (11) has
        // an engine. The tests rely on that imbalance, so extra rows here change their expected
        // lists.
        for (const char* s :
             {"INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Nissan')",
              "INSERT INTO TblCat_Marcas (Id, Marca) VALUES (2, 'Chevrolet')",
              "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (11, 1, 'Tsuru')",
              "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (12, 1, 'Sentra')",
              "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (21, 2, 'Silverado')",
              "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (111, 1, 11, '1.6L')",
              "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (211, 2, 21, 'V6')",
              "INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo, Motor, Ano) VALUES (5, 2, 21, 211, "
              "'2010')",
              "UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 40 WHERE Id = 35",
              "UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 50 WHERE Id = 36",
              "UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 60 WHERE Id = 37"})
            sql(QString::fromLatin1(s));
    }
    // Opens the window by its action and takes the first one found under p. The result is null
    // when none was created, so callers assert it before use.
    TFrmMarcas* abrir() {
        ejecutar("AcMarcasModelosMotores");
        return p->findChildren<TFrmMarcas*>().value(0);
    }
};

TEST_P(Marcas, EachNewRowTakesItsCounterAndFilesUnderTheRowsAbove) {
    // An Id of 0 asks for a new row and the call returns the number it was given. The counter
    // holds the next number to hand out: the make takes 40 and leaves 41.
    EXPECT_EQ(TMarcas::GuardarMarca(*p, 0, QStringLiteral("Ford")), 40);
    EXPECT_EQ(TMarcas::GuardarModelo(*p, 0, 40, QStringLiteral("Ranger")), 50);
    EXPECT_EQ(TMarcas::GuardarMotor(*p, 0, 40, 50, QStringLiteral("2.3L")), 60);
    // With an Id other than 0 the row is renamed in place. The same number comes back and no
    // counter is spent, which is why counter 35 is still at 41 below.
    EXPECT_EQ(TMarcas::GuardarMarca(*p, 40, QStringLiteral("Ford Motor")), 40);
    EXPECT_EQ(consecutivo(35), 41);
    EXPECT_EQ(consecutivo(36), 51);
    EXPECT_EQ(consecutivo(37), 61);
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT Marca || '/' || Modelo || '/' || Motor FROM TblCat_Motores WHERE Id = 60")),
              QStringList{QStringLiteral("40/50/2.3L")});
    // No make has number 99, so the rename has nothing to change and must throw instead of passing
    // for a success.
    EXPECT_THROW(TMarcas::GuardarMarca(*p, 99, QStringLiteral("Nadie")), DbError);
}

TEST_P(Marcas, ARowAFitmentUsesIsNotDeletedAndRowsBelowADeletedOneStay) {
    // Each level pairs a number found in the fitment with one that is not. Make 1 goes first,
    // while its models 11 and 12 and engine 111 still exist, so its deletion also shows that rows
    // below do not block it.
    const struct {
        TNivelVehiculo nivel;
        qint64 usada, libre;
    } casos[] = {
        {TNivelVehiculo::Marca, 2, 1}, {TNivelVehiculo::Modelo, 21, 12}, {TNivelVehiculo::Motor, 211, 111}};
    for (const auto& c : casos) {
        EXPECT_TRUE(TMarcas::EnUso(*p, c.nivel, c.usada));
        EXPECT_FALSE(TMarcas::Borrar(*p, c.nivel, c.usada));
        EXPECT_FALSE(TMarcas::EnUso(*p, c.nivel, c.libre));
        EXPECT_TRUE(TMarcas::Borrar(*p, c.nivel, c.libre));
    }
    EXPECT_EQ(lista(QStringLiteral("SELECT Marca FROM TblCat_Marcas")),
              QStringList{QStringLiteral("Chevrolet")});
    // Nissan's Tsuru stays; its engine was deleted on its own.
    EXPECT_EQ(lista(QStringLiteral("SELECT Modelo FROM TblCat_Modelos")),
              (QStringList{QStringLiteral("Silverado"), QStringLiteral("Tsuru")}));
}

// Choosing a make fills the models, and the first model by name fills the engines. Chevrolet comes
// first by name although its Id is 2, so Silverado and V6 show before any click.
TEST_P(Marcas, TheThreeGridsFollowTheChoiceAndStoreNewRowsUnderIt) {
    TFrmMarcas* v = abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Marcas, Modelos y Motores"));
    EXPECT_EQ(columna(v->DBGridMarcas, 0),
              (QStringList{QStringLiteral("Chevrolet"), QStringLiteral("Nissan")}));
    EXPECT_EQ(celda(v->DBGridModelos, 0, 0), QStringLiteral("Silverado"));
    EXPECT_EQ(celda(v->DBGridMotores, 0, 0), QStringLiteral("V6"));

    clic(v->DBGridMarcas, 1, 0);
    EXPECT_EQ(columna(v->DBGridModelos, 0), (QStringList{QStringLiteral("Sentra"), QStringLiteral("Tsuru")}));
    EXPECT_EQ(v->DBGridMotores->model()->rowCount(), 0) << "Sentra, first by name, has no engine";
    clic(v->DBGridModelos, 1, 0);
    EXPECT_EQ(celda(v->DBGridMotores, 0, 0), QStringLiteral("1.6L"));

    // A new make, a model under it and an engine under that.
    v->BtnAgregarMarca->click();
    // The blank row is added after the two stored makes, hence row 2. Once stored, the list is
    // sorted again and Ford moves to row 1, between Chevrolet and Nissan.
    escribir(v->DBGridMarcas, 2, 0, QStringLiteral("Ford"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Marca FROM TblCat_Marcas WHERE Id = 40")).toString(),
              QStringLiteral("Ford"));
    // Stored, it takes its place by name and stays the current make.
    EXPECT_EQ(celda(v->DBGridMarcas, 1, 0), QStringLiteral("Ford"));
    EXPECT_EQ(v->DBGridMarcas->currentIndex().row(), 1);
    // Ford has no models yet, so an empty grid proves that the lower grids followed the new make.
    // The next blank rows are therefore at row 0.
    EXPECT_EQ(v->DBGridModelos->model()->rowCount(), 0);
    v->BtnAgregarModelo->click();
    escribir(v->DBGridModelos, 0, 0, QStringLiteral("Ranger"));
    v->BtnAgregarMotor->click();
    escribir(v->DBGridMotores, 0, 0, QStringLiteral("2.3L"));
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT Marca || '/' || Modelo || '/' || Motor FROM TblCat_Motores WHERE Id = 60")),
              QStringList{QStringLiteral("40/50/2.3L")});
    EXPECT_EQ(valor(QStringLiteral("SELECT Marca FROM TblCat_Modelos WHERE Id = 50")).toInt(), 40);
}

TEST_P(Marcas, DeletingChecksTheFitmentsFromTheButtonAndTheDeleteKey) {
    TFrmMarcas* v = abrir();
    ASSERT_TRUE(v);
    // Chevrolet, first by name, is fitted to a product.
    v->BtnBorrarMarca->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se puede borrar una marca si todavia tiene productos asignados"));
    // Chevrolet is still the current make, so the engine grid stands on V6, which the fitment
    // uses.
    v->DBGridMotores->setFocus();
    tecla(v->DBGridMotores, Qt::Key_Delete);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se puede borrar un motor si todavia tiene productos asignados"));

    clic(v->DBGridMarcas, 1, 0);
    // The deletions below act on the current row. If the click had not reached Nissan they would
    // test Chevrolet, so the test stops here.
    ASSERT_EQ(v->DBGridMarcas->currentIndex().row(), 1);
    // The answer has to be queued before the key is sent, because the question is asked and
    // answered while the key is being handled.
    dialogos.queueNo();
    v->DBGridMarcas->setFocus();
    tecla(v->DBGridMarcas, Qt::Key_Delete);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("¿En realidad quieres borrar la marca: \"Nissan\"?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TblCat_Marcas")).toInt(), 2);
    dialogos.queueYes();
    v->BtnBorrarMarca->click();
    EXPECT_EQ(columna(v->DBGridMarcas, 0), QStringList{QStringLiteral("Chevrolet")});
    // Tsuru and Sentra keep pointing to make 1 after its row is gone: deleting a make does not
    // cascade.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TblCat_Modelos WHERE Marca = 1")).toInt(), 2);
}

QUVO_MOTORES(Marcas);

} // namespace
