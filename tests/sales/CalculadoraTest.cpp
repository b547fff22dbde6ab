/*
 * Drives the payment box's calculator through keys and clicks, checking its history list, the text
 * it takes and the amount it hands back. The helper opens a ticket of 150, types a first number
 * into the amount box and presses plus, which carries that number into the calculator as its first
 * addend. Later keys go to the calculator's own box. Enter passes the result to the amount box,
 * while Esc closes and leaves that box empty.
 */
#include "CobroPrueba.h"

#include "sales/FrmCalculadora.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class Calculadora : public prueba::CobroPrueba {
protected:
    TFrmCalculadora* abrirCon(const QString& tecleado) {
        abrirCaja(150);
        teclear(tecleado);
        tecla(Qt::Key_Plus);
        return caja->calculadora();
    }
    QStringList historial(TFrmCalculadora* c) const {
        QStringList out;
        for (int i = 0; i < c->LstHistorial->count(); ++i)
            out << c->LstHistorial->item(i)->text();
        return out;
    }
};

TEST_P(Calculadora, AddsAndTakesAwayAndHandsTheSumToTheAmountBox) {
    TFrmCalculadora* c = abrirCon(QStringLiteral("200"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(caja->TxtCantidadCobro->text().isEmpty());
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Presione Calculadora")));
    QTest::keyClicks(c->TxtNumeros, QStringLiteral("50"));
    // The sign key comes after its number and applies to it: 50 then plus adds 50, 20 then minus
    // takes 20 away.
    QTest::keyClick(c->TxtNumeros, Qt::Key_Plus);
    QTest::keyClicks(c->TxtNumeros, QStringLiteral("2x0"));
    QTest::keyClick(c->TxtNumeros, Qt::Key_Minus);
    // Three operations give six rows, and the last one (index 5) must be current.
    EXPECT_EQ(c->LstHistorial->currentRow(), 5);
    QTest::keyClick(c->TxtNumeros, Qt::Key_Return);
    EXPECT_EQ(historial(c),
              (QStringList{QStringLiteral("+200"), QStringLiteral("=$200.00"), QStringLiteral("+50"),
                           QStringLiteral("=$250.00"), QStringLiteral("-20"), QStringLiteral("=$230.00")}));
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(caja->TxtCantidadCobro->text(), QStringLiteral("230"));
    // The sum is then paid as any typed amount.
    teclear(QStringLiteral("e"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 230")});
    // 230 in cash on a ticket of 150 leaves 80.
    EXPECT_EQ(caja->Cobro().cambio, 80);
}

TEST_P(Calculadora, EscLeavesTheAmountBoxEmptyAndReopeningStartsAfresh) {
    TFrmCalculadora* c = abrirCon(QStringLiteral("75"));
    QTest::keyClicks(c->TxtNumeros, QStringLiteral("5.5.0"));
    EXPECT_EQ(c->TxtNumeros->text(), QStringLiteral("5.50"));
    QTest::keyClick(c->TxtNumeros, Qt::Key_Escape);
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(caja->TxtCantidadCobro->text().isEmpty());
    // From the button, with nothing typed: an empty history; Enter on the empty box accepts 0.
    QTest::mouseClick(caja->BtnCalc1, Qt::LeftButton);
    // The same window object is reused, so the empty history shows that reopening clears it.
    EXPECT_EQ(caja->calculadora(), c);
    EXPECT_TRUE(historial(c).isEmpty());
    QTest::keyClicks(c->TxtNumeros, QStringLiteral("12"));
    QTest::keyClick(c->TxtNumeros, Qt::Key_Delete);
    EXPECT_TRUE(c->TxtNumeros->text().isEmpty());
    QTest::keyClick(c->TxtNumeros, Qt::Key_Return);
    EXPECT_EQ(caja->TxtCantidadCobro->text(), QStringLiteral("0"));
}

QUVO_MOTORES(Calculadora);

} // namespace
