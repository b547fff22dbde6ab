// The sales screen's line editing as a cashier drives it: grid keys, the in-grid editors, the
// price refresh, and the level and warehouse chosen by the user's rights.
#include "PantallaPrueba.h"
#include <QLabel>

#include "support/ScriptedDialogs.h"
#include "support/VigiaEspera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EdicionVentas : public prueba::PantallaPrueba {
protected:
    static void tecla(TFrmVentas* v, Qt::Key k) {
        v->grid->setFocus();
        v->SeleccionaFila(1);
        QTest::keyClick(v->grid, k, Qt::KeypadModifier);
    }
};

TEST_P(EdicionVentas, GridKeysAndTheQuantityEditor) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    tecla(v, Qt::Key_Plus);
    tecla(v, Qt::Key_Plus);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("3"));
    tecla(v, Qt::Key_Minus);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$23.20"));

    tecla(v, Qt::Key_Asterisk);
    ASSERT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("2"));
    // One decimal point only; letters are refused.
    QTest::keyClicks(v->Edit4, QStringLiteral("1.2.5x"));
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("1.25"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1.25"));
    QTest::keyClick(v->Edit4, Qt::Key_Escape);
    EXPECT_FALSE(v->Edit4->isVisible());
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("2")) << "Esc restores the quantity";

    tecla(v, Qt::Key_Asterisk);
    QTest::keyClicks(v->Edit4, QStringLiteral("4"));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    EXPECT_FALSE(v->Edit4->isVisible());
    EXPECT_EQ(p->focusWidget(), v->TxtCodigo);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("4"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$46.40"));

    // Del removes the line.
    v->grid->setFocus();
    v->SeleccionaFila(1);
    QTest::keyClick(v->grid, Qt::Key_Delete);
    EXPECT_EQ(v->RowCount(), 2);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$0.00"));
}

TEST_P(EdicionVentas, AGenericLineTypedWithoutIVA) {
    p->resize(1280, 800);
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QStringLiteral("00s"));
    ASSERT_TRUE(v->Edit7->isVisible());
    ASSERT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(p->focusWidget(), v->Edit7);
    QTest::keyClicks(v->Edit7, QStringLiteral("Tornillos"));
    QTest::keyClick(v->Edit7, Qt::Key_Return);
    EXPECT_EQ(p->focusWidget(), v->Edit4);
    QTest::keyClicks(v->Edit4, QStringLiteral("100"));
    // The editors over the line, for a reviewer.
    EXPECT_TRUE(p->grab().save(carpetaSalida() + QStringLiteral("/editores-de-linea-") +
                               QString::fromStdString(prueba::nombreMotor({GetParam(), 0})) +
                               QStringLiteral(".png")));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("116.00"));
    EXPECT_FALSE(v->Edit7->isVisible());
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColProducto), QStringLiteral("Tornillos"));
    EXPECT_NEAR(v->Ticket.Linea(1).PrecioBruto, 100, 1e-9);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$127.60"));
}

TEST_P(EdicionVentas, ThePriceEditorTakesIVAOff) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    ASSERT_TRUE(v->PrecioEspecial);
    v->grid->setFocus();
    v->SeleccionaFila(1);
    QTest::keyClick(v->grid, Qt::Key_Return);
    ASSERT_TRUE(v->Edit4->isVisible());
    EXPECT_EQ(v->Edit4->text(), QStringLiteral("11.60"));
    QTest::keyClicks(v->Edit4, QStringLiteral("116"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecioBruto), QStringLiteral("100"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecio), QStringLiteral("$116.00"));
}

TEST_P(EdicionVentas, RefreshTakesThePriceChangedInTheCatalogue) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QStringLiteral("0"));
    QTest::keyClicks(v->Edit4, QStringLiteral("5"));
    QTest::keyClick(v->Edit4, Qt::Key_Return);
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = 20 WHERE Id = 750"));
    prueba::VigiaEspera espera(v);
    v->Button39->click();
    EXPECT_EQ(espera.mostradas, QStringList{QStringLiteral("Recalculando Precios...|")});
    EXPECT_FALSE(espera.visible());
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColPrecio), QStringLiteral("$23.20"));
    EXPECT_EQ(celda(v, 2, TFrmVentas::ColPrecio), QStringLiteral("$5.00"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$28.20"));

    const int antes = v->grid->font().pointSize();
    v->Button28->click();
    EXPECT_EQ(v->grid->font().pointSize(), antes + 1);
    v->Button29->click();
    v->Button29->click();
    EXPECT_EQ(v->grid->font().pointSize(), antes - 1);
}

TEST_P(EdicionVentas, TheUsersRightsChooseWarehouseAndLevel) {
    for (int id : {1, 2, 3})
        sql(QStringLiteral("INSERT INTO Tbl_App_Almacenes (Id, Almacen) VALUES (:id, :nombre)"),
            {{QStringLiteral("id"), id * 10},
             {QStringLiteral("nombre"), QStringLiteral("Almacén %1").arg(id)}});
    // Warehouse 2 only, "Precio 2" there, never the main stock.
    quitarModulo(ModVenderDePrincipal);
    for (int m = int(ModVenderDe1erAlmacen); m <= int(ModVenderDe20voAlmacen); ++m)
        if (TModulo(m) != ModVenderDe2doAlmacen)
            quitarModulo(TModulo(m));
    for (int m = int(ModPrecio1En1erAlmacen); m <= int(ModPrecio1En20voAlmacen); ++m)
        quitarModulo(TModulo(m));
    TFrmVentas* v = abrir();
    EXPECT_TRUE(v->ChkAlmacen->isChecked());
    EXPECT_EQ(v->CmbAlmacen->currentIndex(), 1);
    EXPECT_EQ(v->AlmacenElegido(), 20);
    EXPECT_EQ(v->CmbPrecio->currentIndex(), 1);

    // The warehouse at position 1 is refused, and the screen then asks for one.
    v->CmbAlmacen->setCurrentIndex(0);
    v->CmbAlmacenClick();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No tienes permitido vender de este almacen"));
    EXPECT_EQ(v->CmbAlmacen->currentIndex(), -1);
    v->CmbAlmacen->setCurrentIndex(1);
    // Unticking the box without the main stock puts it back.
    v->ChkAlmacen->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No tienes permitido vender desde almacen principal"));
    EXPECT_TRUE(v->ChkAlmacen->isChecked());

    // "Precio 1" at warehouse 2 (ModPrecio1En2doAlmacen) is not held: no level, and no code is taken.
    v->CmbPrecio->setCurrentIndex(0);
    v->CmbPrecioChange();
    EXPECT_EQ(v->CmbPrecio->currentIndex(), -1);
    escanear(v, QStringLiteral("750"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un precio, gracias!"));
    EXPECT_EQ(v->RowCount(), 2);
}

TEST_P(EdicionVentas, WithoutAnyWarehouseTheRightsStopApplying) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Almacenes (Id, Almacen) VALUES (1, 'Bodega')"));
    quitarModulo(ModVenderDePrincipal);
    for (int m = int(ModVenderDe1erAlmacen); m <= int(ModVenderDe20voAlmacen); ++m)
        quitarModulo(TModulo(m));
    TFrmVentas* v = abrir();
    EXPECT_FALSE(v->ChkAlmacen->isChecked());
    EXPECT_FALSE(v->CmbAlmacen->isEnabled());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = 166"))
            .toInt(),
        0);
    escanear(v, QStringLiteral("750"));
    EXPECT_EQ(v->RowCount(), 3);
}

QUVO_MOTORES(EdicionVentas);

} // namespace
