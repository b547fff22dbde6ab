/*
 * Drives the payment box `caja` as a cashier would, with typed keys, clicks and pasted text, and
 * checks the payments listed, the labels, the dialogs and the TCobro that reaches the save hook.
 * The fixture holds the state the tests share: `ctx` for settings, `cliente`, `monedero`, `total`,
 * `lineas` and `sinPermiso` for the sale, and `ventas`, `dialogos` and `bitacora` for what came
 * out. A usual test sets that state, calls abrirCaja with the total, types, and ends with Enter or
 * Escape. Tests that swap a hook or need rows in the box's lists call nuevaCaja before opening.
 */
#include "CobroPrueba.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kCapturaPagada = QStringLiteral("Por favor captura la cantidad pagada, gracias!");
const QString kRetiro =
    QStringLiteral("Por favor realiza un retiro de efectivo para poder continuar. Gracias!");

// The empty subclass gives these parameterised tests their own suite name, which TEST_P and the
// macro at the end both use.
class Cobro : public prueba::CobroPrueba {};

TEST_P(Cobro, CashWithAnEmptyBoxPaysTheWholeAmountAndEnterHandsTheSaleOver) {
    abrirCaja(150);
    ASSERT_FALSE(caja->isHidden());
    // The value is -1 while the box is open and 0 after it closes, by sale or by cancelling. A
    // path that closes the box and leaves -1 has missed its half of the pair.
    EXPECT_EQ(pantallaHabilitada, -1);
    EXPECT_EQ(caja->Label9->text(), QStringLiteral("$150.00"));
    EXPECT_EQ(caja->Label27->text(), QStringLiteral("T.C.: $20.00"));
    // A medium key with no amount typed takes everything still owed, here the whole 150.
    teclear(QStringLiteral("e"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 150")});
    EXPECT_EQ(cantidadMostrada(0), QStringLiteral("$150.00"));
    // `cambio` is paid minus due, so its sign matters throughout: 150 - 150 = 0 here, a positive
    // value is change to hand back and a negative one is money owed.
    EXPECT_EQ(caja->Cobro().cambio, 0);
    EXPECT_EQ(caja->Label9->text(), QStringLiteral("$0.00"));
    EXPECT_TRUE(caja->Label9->styleSheet().contains(QStringLiteral("green")));
    EXPECT_TRUE(caja->AcCobrar2->isEnabled());

    // Enter charges the sale. The save hook has run by the time the key call returns, so `ventas`
    // can be read at once.
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    const TCobro& v = ventas[0];
    ASSERT_EQ(v.pagos.size(), 1);
    EXPECT_EQ(v.pagos[0].medio, TMetodoPago::QVEfectivo);
    EXPECT_EQ(v.pagos[0].cantidad, 150);
    EXPECT_EQ(v.Total, 150);
    EXPECT_EQ(v.cambio, 0);
    EXPECT_FALSE(v.credito);
    EXPECT_TRUE(caja->isHidden());
    EXPECT_FALSE(caja->EnProceso);
    EXPECT_EQ(pantallaHabilitada, 0);
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Presione Cobrar")));
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Presione Efectivo")));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(Cobro, TypedCashAboveTheTotalGivesChangeAndNothingOwedAddsNoDollars) {
    abrirCaja(150);
    teclear(QStringLiteral("200e"));
    // 200 - 150 leaves 50 of change, and at the rate of 20 the dollar label shows 50 / 20 = 2.50.
    EXPECT_EQ(caja->Cobro().cambio, 50);
    EXPECT_EQ(caja->Label9->text(), QStringLiteral("$50.00"));
    EXPECT_EQ(caja->Label28->text(), QStringLiteral("$2.50 Dólares"));
    // An empty amount means "what is owed", and nothing is owed now, so the dollar key must leave
    // the list with the cash line alone.
    teclear(QStringLiteral("d"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 200")});
    // Letters other than the media and a second decimal point are not typed.
    teclear(QStringLiteral("1z2.5.0"));
    // The `z` and the second point are dropped one by one while the other keys go in: 1, 2, point,
    // 5, 0.
    EXPECT_EQ(caja->TxtCantidadCobro->text(), QStringLiteral("12.50"));
}

// One dollar payment: what is typed, the text kept for the save, the text shown and the resulting
// change. The kept text and the shown text are checked apart because only the second has the money
// format.
struct CasoDolares {
    const char* nombre;
    double tipoCambio;
    double total;
    const char* tecleado;
    const char* cantidad; // column the sale save reads
    const char* mostrada; // as money
    double cambio;
};

TEST_P(Cobro, DollarsCountAtTheRateTypedOrNot) {
    // By row: 10 x 17.5 = 175, so 25 over 150; 150 / 20 = 7.50 exactly; 100 / 30 = 3.333..., cut
    // to 3.33, which is worth 99.90 and leaves 0.10 owed.
    const CasoDolares casos[] = {
        {"tecleados", 17.5, 150, "10", "10", "$10.00", 25},
        {"sin teclear", 20, 150, "", "7.50", "$7.50", 0},
        // Cut to cents, so a rate that does not divide the amount leaves a few cents owed.
        {"sin teclear con resto", 30, 100, "", "3.33", "$3.33", -0.10},
    };
    for (const CasoDolares& c : casos) {
        SCOPED_TRACE(c.nombre);
        // One box serves all the cases, so it is reset first; a payment left from the case before
        // would add a second line and change the balance.
        caja->Reiniciar();
        ctx->ConfTipoCambio = c.tipoCambio;
        abrirCaja(c.total);
        teclear(QString::fromUtf8(c.tecleado) + QStringLiteral("d"));
        ASSERT_EQ(pagos(), QStringList{QStringLiteral("Dólares ") + QString::fromUtf8(c.cantidad)});
        EXPECT_EQ(cantidadMostrada(0), QString::fromUtf8(c.mostrada));
        // The products of rate and amount are not exact in binary, so the comparison allows for
        // rounding in the last digits.
        EXPECT_DOUBLE_EQ(caja->Cobro().cambio, c.cambio);
    }
}

TEST_P(Cobro, CardTypedByHandPlusCashShowsTheCardDigitsAndCoversTheSale) {
    abrirCaja(150);
    EXPECT_TRUE(caja->TxtCuenta->isHidden());
    // The card takes the typed 100 and not the whole sale, which leaves 50 owed and brings up the
    // field for the account digits.
    teclear(QStringLiteral("100t"));
    EXPECT_EQ(caja->Cobro().cambio, -50);
    EXPECT_FALSE(caja->TxtCuenta->isHidden());
    EXPECT_FALSE(caja->Lblcuenta->isHidden());
    EXPECT_TRUE(caja->Label9->styleSheet().contains(QStringLiteral("red")));
    // The digits go straight to their own field. Sent through the amount box they would be read as
    // a payment.
    QTest::keyClicks(caja->TxtCuenta, QStringLiteral("4321"));
    // The amount box is empty again after the card payment, so the cash button takes the remaining
    // 50.
    QTest::mouseClick(caja->BtnEfectivo, Qt::LeftButton);
    EXPECT_EQ(pagos(), (QStringList{QStringLiteral("Tarjeta Débito 100"), QStringLiteral("Efectivo 50")}));
    EXPECT_EQ(caja->Cobro().cambio, 0);
    QTest::mouseClick(caja->BtnCobrar, Qt::LeftButton);
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].pagos.size(), 2);
    EXPECT_EQ(ventas[0].digitosCuenta, QStringLiteral("4321"));
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Presione Debito")));
}

TEST_P(Cobro, RemovingThePaymentRestoresTheAmountOwed) {
    abrirCaja(150);
    teclear(QStringLiteral("e"));
    // Nothing selected: nothing happens.
    caja->LstPagos->setCurrentItem(nullptr);
    // Both the current item and the selection are cleared, so Delete finds no row whichever of the
    // two is consulted.
    caja->LstPagos->clearSelection();
    QTest::keyClick(caja->LstPagos, Qt::Key_Delete);
    EXPECT_EQ(pagos().size(), 1);
    caja->LstPagos->setCurrentItem(caja->LstPagos->topLevelItem(0));
    QTest::keyClick(caja->LstPagos, Qt::Key_Delete);
    EXPECT_TRUE(pagos().isEmpty());
    // The total stays and the payment goes: 0 - 150 = -150, the same state as a box just opened.
    EXPECT_EQ(caja->Cobro().cambio, -150);
    EXPECT_EQ(caja->Label9->text(), QStringLiteral("$150.00"));
    EXPECT_TRUE(caja->Label9->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Presione Eliminar")));
}

TEST_P(Cobro, AnApprovedCardStaysWhileTheTerminalIsOnAndTheBoxCannotBeCancelled) {
    // The setting is stored before the box opens, so the card key below already finds the terminal
    // on.
    ctx->Configuracion->GuardarConf(QStringLiteral("EVO"), QStringLiteral("1"), QVLocal);
    abrirCaja(150);
    // With the terminal on, a card key reaches the terminal and adds nothing by hand.
    teclear(QStringLiteral("t"));
    EXPECT_TRUE(pagos().isEmpty());
    // The call enters an approved payment directly, with its reference and card digits. The amount
    // comes as a number and is listed with two decimals, while typed amounts keep the text as
    // typed.
    caja->AgregarPagoTarjeta(TMetodoPago::QVTarjetaCredito, 150.00, QStringLiteral("778899"),
                             QStringLiteral("1234"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Tarjeta Crédito 150.00")});
    EXPECT_EQ(caja->TxtCuenta->text(), QStringLiteral("1234"));
    EXPECT_EQ(caja->Cobro().cambio, 0);
    caja->LstPagos->setCurrentItem(caja->LstPagos->topLevelItem(0));
    // With the terminal on, the card line can be neither removed nor abandoned by Escape. Each way
    // out has its own message, and the payment and the open box must survive both.
    QTest::mouseClick(caja->BtnEliminarPago, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No puedes eliminar un pago con tarjeta, gracias!"));
    EXPECT_EQ(pagos().size(), 1);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Ya no puedes cancelar la venta, ya que tiene un pago con tarjeta!"));
    EXPECT_FALSE(caja->isHidden());
    // Charging is the one exit left, and the sale must carry the reference given with the
    // approval.
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].pagos[0].referencia, QStringLiteral("778899"));
}

TEST_P(Cobro, CancellingClosesTheBoxAndForgetsThePayments) {
    abrirCaja(150);
    teclear(QStringLiteral("100e"));
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(caja->isHidden());
    EXPECT_TRUE(pagos().isEmpty());
    // Cancelling drops the payments but not the total, so the balance goes back to 0 - 150. The
    // save hook must not have been called.
    EXPECT_EQ(caja->Cobro().cambio, -150);
    EXPECT_EQ(pantallaHabilitada, 0);
    EXPECT_TRUE(ventas.isEmpty());
    // Opening again starts with credit off: the plan list waits for credit to be accepted.
    abrirCaja(150);
    EXPECT_FALSE(caja->chkcredito->isChecked());
    EXPECT_FALSE(caja->CmbPlazos->isEnabled());
    EXPECT_TRUE(caja->ChkBancos->isEnabled());
}

// Pasting does not pass through the key filter, so the field itself has to refuse the text. It
// refuses the whole of it: "1,500" must become neither 1 nor 1500, since either would be a wrong
// payment that looks right.
TEST_P(Cobro, PastedTextThatIsNoAmountStaysOutOfTheAmountBoxes) {
    struct Caso {
        const char* pegado;
        const char* queda;
    } casos[] = {{"1,500", ""}, {"-20", ""}, {"abc", ""}, {"12.50", "12.50"}};
    abrirCaja(150);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pegado);
        // A refused paste leaves the field as it was, so it is emptied before each case to show
        // that nothing came in.
        caja->TxtCantidadCobro->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        caja->TxtCantidadCobro->paste(); // as the context menu's "Paste" does
        EXPECT_EQ(caja->TxtCantidadCobro->text(), QString::fromUtf8(c.queda));
    }
    // The last case left 12.50 in the field, and cash takes that amount and not the 150 owed.
    // Accepted pasted text thus counts the same as typed text.
    teclear(QStringLiteral("e"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 12.50")});
    // The calculator's number box likewise.
    tecla(Qt::Key_Plus);
    QGuiApplication::clipboard()->setText(QStringLiteral("1,500"));
    caja->calculadora()->TxtNumeros->paste();
    EXPECT_TRUE(caja->calculadora()->TxtNumeros->text().isEmpty());
}

// Typed text that is not a positive amount adds no payment and says why; the text stays to be
// corrected.
TEST_P(Cobro, AnAmountThatIsNotPositiveAddsNoPayment) {
    abrirCaja(150);
    // Each text is made of keys the box accepts, so the key filter cannot stop it: a lone point
    // has no digits and the other two are worth zero. They must not be confused with an empty box,
    // which means the whole amount owed.
    for (const char* tecleado : {".", "0.00", "00"}) {
        SCOPED_TRACE(tecleado);
        teclear(QString::fromLatin1(tecleado));
        teclear(QStringLiteral("e"));
        EXPECT_TRUE(pagos().isEmpty());
        EXPECT_EQ(
            dialogos.lastMessage(),
            QStringLiteral("La cantidad \"%1\" no es un importe válido, por favor captura una cantidad mayor "
                           "a cero, gracias!")
                .arg(QString::fromLatin1(tecleado)));
        EXPECT_EQ(caja->TxtCantidadCobro->text(), QString::fromLatin1(tecleado));
        // The refused text is still there; without this the next one would be typed after it.
        caja->TxtCantidadCobro->clear();
    }
    teclear(QStringLiteral("150"));
    teclear(QStringLiteral("e"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 150")});
}

// No payment above the money bound is taken, typed in any medium, reached in dollars or summed
// over several payments, so no change above it is handed out.
TEST_P(Cobro, AmountsAboveTheMoneyBoundAreRefused) {
    const QString tecleadoDeMas =
        QStringLiteral("La cantidad de \"Cantidad a Cobrar\" no puede pasar de $9,999,999,999.99, gracias!");
    const QString tresDecimales = QStringLiteral(
        "La cantidad de \"Cantidad a Cobrar\" lleva a lo más dos decimales, por favor corrígela, gracias!");
    const QString sumaDeMas = QStringLiteral(
        "Con esta cantidad lo pagado excede el máximo permitido de $9,999,999,999.99, por favor revisa los "
        "pagos, gracias!");
    // Each row pairs a typed amount and a medium key with its refusal. 600000000 dollars is under
    // the bound as typed, but at the rate of 20 it is worth 12,000,000,000 pesos, so it fails on
    // the sum paid. 10.005 is small enough and fails on its third decimal.
    const struct {
        const char* cantidad;
        char medio;
        // A reference, so the three message strings above have to be declared before the table and
        // outlive it.
        const QString& mensaje; // the sum paid is refused apart from what was typed
    } casos[] = {
        {"99999999999", 'e', tecleadoDeMas},    {"10000000000", 'h', tecleadoDeMas},
        {"10000000000.00", 'x', tecleadoDeMas}, {"10000000000", 'n', tecleadoDeMas},
        {"10000000000", 'd', tecleadoDeMas},    {"600000000", 'd', sumaDeMas},
        {"10.005", 'e', tresDecimales},
    };
    abrirCaja(150);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        const QString cantidad = QString::fromLatin1(c.cantidad);
        teclear(cantidad + QLatin1Char(c.medio));
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        EXPECT_TRUE(pagos().isEmpty());
        EXPECT_EQ(caja->TxtCantidadCobro->text(), cantidad);
        caja->TxtCantidadCobro->clear();
    }
    // Up to the bound is taken; one cent more over several payments is not.
    teclear(QStringLiteral("9999999999.99e"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 9999999999.99")});
    teclear(QStringLiteral("0.01e"));
    EXPECT_EQ(dialogos.lastMessage(), sumaDeMas);
    EXPECT_EQ(pagos().size(), 1);
    // The refused 0.01 must not slip in with Enter: nothing is owed, so the change is exactly
    // 9999999999.99 - 150 = 9999999849.99.
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_DOUBLE_EQ(ventas[0].cambio, 9999999849.99);
}

TEST_P(Cobro, OwedMoneyWithoutCreditIsNotHandedToTheSave) {
    abrirCaja(150);
    teclear(QStringLiteral("100"));
    // Enter with an amount typed and no medium chosen enters it as cash first and then tries to
    // charge. The 100 is therefore in the list although the sale is refused for the missing 50.
    tecla(Qt::Key_Return);
    EXPECT_TRUE(ventas.isEmpty());
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("Aún faltan $50.00 por pagar. Captura el resto del pago o envía la venta a crédito, "
                       "gracias!"));
    EXPECT_FALSE(caja->isHidden());
    // The refusal must release the in-process flag and leave the box open; with the flag still
    // set, the second Enter could not charge.
    EXPECT_FALSE(caja->EnProceso);
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 100")});
    EXPECT_EQ(pantallaHabilitada, -1);
    // The rest in cash, and the sale goes.
    tecla(Qt::Key_Return);
    // The field was empty on the second Enter, so the 50 owed went in as automatic cash and became
    // the second payment.
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].pagos.size(), 2);
    EXPECT_EQ(ventas[0].pagos[1].cantidad, 50);
    EXPECT_EQ(ventas[0].cambio, 0);
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Se agrego como efectivo automático")));
}

TEST_P(Cobro, OwedMoneyGoesToCreditWhenTheCreditSwitchIsOn) {
    // The customer is set before the switch is used, because the credit has to be charged to
    // someone.
    cliente = 7;
    abrirCaja(150);
    // Only part is paid. With credit on, Enter must not fill the other 50 as automatic cash, so
    // the sale keeps one payment and a change of -50, which is the amount that goes to credit.
    teclear(QStringLiteral("100e"));
    // The screen routes F5 to the box while it is open.
    EXPECT_TRUE(caja->TeclaFuncion(Qt::Key_F5));
    ASSERT_TRUE(caja->chkcredito->isChecked());
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_TRUE(ventas[0].credito);
    EXPECT_EQ(ventas[0].cambio, -50);
    EXPECT_EQ(ventas[0].pagos.size(), 1);
}

// The mirror case of owing without credit: the cash already covers the 150, so a credit sale would
// carry a debt of zero. The box stays open for the cashier to switch credit off or correct the
// payments.
TEST_P(Cobro, CreditWithNothingOwedIsRefused) {
    cliente = 7;
    abrirCaja(150);
    teclear(QStringLiteral("e"));
    caja->chkcredito->setChecked(true);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(ventas.isEmpty());
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "No hay saldo pendiente para enviar a crédito, por favor checa lo capturado, gracias!"));
    EXPECT_FALSE(caja->isHidden());
}

TEST_P(Cobro, TheAmountMustBeTypedWhenSoSet) {
    // With this setting on, an empty amount no longer stands for the whole amount owed, and
    // charging stays disabled until the payments cover the total.
    ctx->ConfCantidadPagada = 1;
    abrirCaja(150);
    EXPECT_FALSE(caja->AcCobrar2->isEnabled());
    EXPECT_FALSE(caja->BtnCobrar->isEnabled());
    teclear(QStringLiteral("e"));
    EXPECT_EQ(dialogos.lastMessage(), kCapturaPagada);
    EXPECT_TRUE(pagos().isEmpty());
    // A typed zero is refused like an empty field. The count of two shows that this key brought a
    // message of its own.
    teclear(QStringLiteral("0e"));
    EXPECT_EQ(dialogos.messages().size(), 2);
    teclear(QStringLiteral("100e"));
    EXPECT_FALSE(caja->AcCobrar2->isEnabled());
    // Enter does nothing while the amount is not covered.
    tecla(Qt::Key_Return);
    EXPECT_TRUE(ventas.isEmpty());
    teclear(QStringLiteral("50e"));
    EXPECT_TRUE(caja->AcCobrar2->isEnabled());
    // Removing a payment does not ask for an amount.
    caja->LstPagos->setCurrentItem(caja->LstPagos->topLevelItem(1));
    QTest::mouseClick(caja->BtnEliminarPago, Qt::LeftButton);
    EXPECT_EQ(dialogos.messages().size(), 2);
    EXPECT_FALSE(caja->AcCobrar2->isEnabled());
}

// Two limits apply to the wallet, the amount of the sale and the stored balance of 120. The quote
// in the code checks that it reaches the database as a value and not as part of the statement.
TEST_P(Cobro, TheWalletPaysUpToItsBalanceAndTheAmountOwed) {
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad, Cliente) VALUES (:c, 120, 3)"),
        {{QStringLiteral("c"), QStringLiteral("MON'01")}});
    abrirCaja(150);
    EXPECT_FALSE(caja->BtnMonedero->isEnabled());
    teclear(QStringLiteral("m"));
    EXPECT_TRUE(pagos().isEmpty());
    // The box was opened without a wallet and its button is off, so it is closed and opened again
    // once the code is set.
    caja->AcCancelar2Execute();
    monedero = QStringLiteral("MON'01");
    abrirCaja(150);
    EXPECT_TRUE(caja->BtnMonedero->isEnabled());
    // 200 is over the total of 150 and gets the first message. The 130 below fits the sale but
    // exceeds the balance of 120, so it gets the other one.
    teclear(QStringLiteral("200m"));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La cantidad pagada con monedero electrónico, no puede exceder "
                             "el total de la venta, gracias!"));
    teclear(QStringLiteral("130m"));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La cantidad ingresada supera el saldo del monedero electrónico!"));
    EXPECT_TRUE(pagos().isEmpty());
    // With no amount typed the wallet does not quietly pay the 120 it has: a third message comes
    // out and no payment is added.
    teclear(QStringLiteral("m"));
    EXPECT_EQ(dialogos.messages().size(), 3);
    teclear(QStringLiteral("120m"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Monedero 120")});
    // 120 - 150 = -30, still to be paid by another medium.
    EXPECT_EQ(caja->Cobro().cambio, -30);
    // The balance is the sale save's to lower.
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")).toDouble(), 120);
}

// A balance kept with fractions of a centavo is taken as it is shown.
TEST_P(Cobro, TheWalletPaysTheBalanceItShows) {
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad, Cliente) VALUES (:c, 0.999999, 3)"),
        {{QStringLiteral("c"), QStringLiteral("MON01")}});
    monedero = QStringLiteral("MON01");
    // The total of 5 is well above both amounts tried, so only the balance can refuse them.
    // 0.999999 shows as 1.00, so 1 must pass and 1.01 must not.
    abrirCaja(5);
    teclear(QStringLiteral("1.01m"));
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("La cantidad ingresada supera el saldo del monedero electrónico!")});
    teclear(QStringLiteral("1m"));
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Monedero 1")});
}

TEST_P(Cobro, TheCashLimitHidesAceptarAfterTheSaleThatPassesIt) {
    ctx->ConfLimiteEfectivo = 1000;
    // Without a row of the user nothing changes.
    caja->ChecaEfectivo();
    EXPECT_FALSE(caja->BtnAceptar->isHidden());
    EXPECT_TRUE(dialogos.messages().isEmpty());
    // User 1 is below the limit of 1000 with 900. The row of user 2, at 5000, is well past it and
    // must not affect this cashier.
    sql(QStringLiteral("INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (:u, 900)"),
        {{QStringLiteral("u"), 1}});
    sql(QStringLiteral(
            "INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (:u, 5000)"),
        {{QStringLiteral("u"), 2}});
    caja->ChecaEfectivo();
    EXPECT_FALSE(caja->BtnAceptar->isHidden());
    EXPECT_TRUE(dialogos.messages().isEmpty());
    // The save adds the cash taken, as it does before the header.
    guardar = true;
    abrirCaja(150);
    teclear(QStringLiteral("e"));
    // 900 + 150 = 1050 passes the limit. The update comes before Enter because the box checks the
    // cash after the save returns and must find the new sum.
    sql(QStringLiteral("UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = CantidadAcumulada + :c "
                       "WHERE Usuario = :u"),
        {{QStringLiteral("c"), 150}, {QStringLiteral("u"), 1}});
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(dialogos.lastMessage(), kRetiro);
    // The sale that passes the limit is completed; it is the next one that is blocked, so `ventas`
    // holds it and the button is hidden afterwards.
    EXPECT_TRUE(caja->BtnAceptar->isHidden());
    // "Aceptar" no longer opens the box.
    caja->AcCobrar->trigger();
    EXPECT_TRUE(caja->isHidden());
    // After a withdrawal the check shows it again.
    sql(QStringLiteral("UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = 0 WHERE Usuario = :u"),
        {{QStringLiteral("u"), 1}});
    caja->ChecaEfectivo();
    EXPECT_FALSE(caja->BtnAceptar->isHidden());
}

TEST_P(Cobro, TheHandOverCarriesTheChoicesOfTheBox) {
    // The rows go in before the box is built. The ids 4 and 9 differ from their positions in the
    // lists, so handing over an index in place of an id would show.
    sql(QStringLiteral("INSERT INTO Tbl_App_Mercadotecnia (Nombre) VALUES ('Radio')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (4, 'Lupita')"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_CuentasBancos (Id, Cuenta, Banco) VALUES (9, '0011', 'Banorte')"));
    // A box made now sees the lists.
    nuevaCaja(ganchos());
    ASSERT_EQ(caja->CmbCuentas->count(), 1);
    EXPECT_EQ(caja->CmbCuentas->itemText(0), QStringLiteral("Banorte - 0011"));
    EXPECT_EQ(caja->CmbPlazos->itemText(0), QStringLiteral("Un Solo Pago"));

    abrirCaja(150);
    // The bank switch needs a customer.
    caja->ChkBancos->setChecked(true);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un cliente, Gracias!"));
    EXPECT_FALSE(caja->ChkBancos->isChecked());
    // The customer is read when the switch is used, not when the box opens, so choosing one now is
    // enough.
    cliente = 3;
    caja->ChkBancos->setChecked(true);
    EXPECT_TRUE(caja->CmbCuentas->isEnabled());
    // An open popup takes the keyboard and mouse, which would keep the keys and clicks below from
    // reaching their fields.
    caja->CmbCuentas->hidePopup();
    caja->CmbCuentas->setCurrentIndex(0);
    caja->CmbMedios->setCurrentIndex(0);
    caja->LstVendedores->setCurrentIndex(0);
    caja->TxtInfoExtra->setText(QStringLiteral("Entregar el lunes"));
    caja->ChkFactura->setChecked(true);
    caja->ChkParcialidades->setChecked(true);
    teclear(QStringLiteral("150x"));
    QTest::keyClicks(caja->TxtCuenta, QStringLiteral("9876"));
    QTest::mouseClick(caja->BtnCobrar, Qt::LeftButton);
    ASSERT_EQ(ventas.size(), 1);
    const TCobro& v = ventas[0];
    EXPECT_EQ(v.pagos[0].medio, TMetodoPago::QVTransferencia);
    EXPECT_TRUE(v.bancos);
    EXPECT_EQ(v.cuenta, 9);
    EXPECT_EQ(v.mercadotecnia, QStringLiteral("Radio"));
    EXPECT_EQ(v.vendedor, 4);
    EXPECT_EQ(v.infoExtra, QStringLiteral("Entregar el lunes"));
    EXPECT_EQ(v.digitosCuenta, QStringLiteral("9876"));
    EXPECT_TRUE(v.factura);
    EXPECT_TRUE(v.parcialidades);
    EXPECT_FALSE(v.sinNota);
    // No plan was chosen, so the sale carries 0 for it.
    EXPECT_EQ(v.plazo, 0);
}

TEST_P(Cobro, ForcedChoicesSendTheCashierBackToTheBox) {
    struct Caso {
        const char* nombre;
        // A pointer to member lets one loop turn on a different setting of the context in each
        // case and turn it off again afterwards.
        int TContexto::*bandera;
        QString mensaje;
    };
    const Caso casos[] = {
        {"medio", &TContexto::ConfForzarMerca,
         QStringLiteral(
             "Por favor selecciona el medio por el cual el cliente se entero de nuestra empresa!")},
        {"vendedor", &TContexto::ConfSiempreVendedor,
         QStringLiteral("Por favor selecciona el vendedor, gracias!")},
        {"bancos sin cliente", &TContexto::ConfSiempreBancos,
         QStringLiteral("Por favor selecciona un cliente, Gracias!")},
        {"crédito automático sin cliente", &TContexto::ConfCreditoAutomatico,
         QStringLiteral("Debes de seleccionar primero al cliente! Gracias!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        (*ctx).*c.bandera = 1;
        abrirCaja(150);
        // The typed 100 does not cover the sale either, yet the last message has to be about the
        // forced choice and not about the 50 owed.
        teclear(QStringLiteral("100"));
        QTest::mouseClick(caja->BtnCobrar, Qt::LeftButton);
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        EXPECT_FALSE(caja->isHidden());
        EXPECT_FALSE(caja->EnProceso);
        EXPECT_TRUE(ventas.isEmpty());
        (*ctx).*c.bandera = 0;
        // The box is closed between cases so that no payment or open state passes to the next one.
        caja->AcCancelar2Execute();
    }
}

TEST_P(Cobro, TheTicketIsCheckedBeforeTheBoxOpens) {
    // No lines: nothing opens and nothing is said. A total of 0 without right 137: nothing opens,
    // and the cashier reads why.
    total = 0;
    lineas = {};
    caja->AcCobrar->trigger();
    EXPECT_TRUE(caja->isHidden());
    EXPECT_TRUE(dialogos.messages().isEmpty());
    // One line at price 0 is a ticket with something to charge, unlike the empty one above, so
    // this time the missing right has to be explained.
    lineas = {{QStringLiteral("0"), 1, 0}};
    sinPermiso = {ModCobrarVentasEnCero};
    caja->AcCobrar->trigger();
    EXPECT_TRUE(caja->isHidden());
    EXPECT_EQ(
        dialogos.messages(),
        QStringList{QStringLiteral(
            "El total de la venta es $0.00 y no tienes el permiso \"Cobrar ventas en cero\", gracias!")});

    // Cost 60 and Precio1 80 give the cases their limits: 50 plus tax is 58, below both; 60 plus
    // tax is 69.60, between them; 80 plus tax is 92.80, above both.
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Costo, Precio1, IEPS, Grabable, Inactivo, "
                       "TasaCero) VALUES (5, 'Aceite', 60, 80, 0, TRUE, FALSE, FALSE)"));
    struct Caso {
        const char* nombre;
        double precio; // before taxes; 16 % IVA on top
        QSet<TModulo> sin;
        QString mensaje;
    };
    // Cost is checked before Precio1. At 50 with neither right the cost message appears; with only
    // the right to sell below cost, the same price passes that check and stops at Precio1.
    const Caso casos[] = {
        {"bajo costo",
         50,
         {ModVenderAbajoDelPrecio1, ModVenderAbajoDelCosto},
         QStringLiteral("No puedes poner un precio menor al costo, gracias. Producto: Aceite")},
        {"bajo precio 1",
         60,
         {ModVenderAbajoDelPrecio1, ModVenderAbajoDelCosto},
         QStringLiteral("No puedes poner un precio menor al Precio1, gracias. Producto: Aceite")},
        {"bajo costo con derecho 102",
         50,
         {ModVenderAbajoDelPrecio1},
         QStringLiteral("No puedes poner un precio menor al Precio1, gracias. Producto: Aceite")},
        {"con ambos derechos", 50, {}, QString()},
        {"precio completo", 80, {ModVenderAbajoDelPrecio1, ModVenderAbajoDelCosto}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sinPermiso = c.sin;
        // The total is kept with the 16 % on top and the line with the price before it, so the two
        // have to be changed together.
        total = c.precio * 1.16;
        lineas = {{QStringLiteral("5"), 1, c.precio}};
        revisarApertura(c.mensaje);
    }
}

TEST_P(Cobro, SubProductBoundsOfGraphicSales) {
    ctx->ConfVenGraSubProds = 1;
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre) VALUES (1, 'Tortas'), (2, 'Ingredientes'), "
                       "(3, 'Salsas')"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Productos (Id, Nombre, Familia, Inactivo, TasaCero) VALUES "
        "(10, 'Torta', 1, FALSE, FALSE), (11, 'Queso', 2, FALSE, FALSE), (12, 'Verde', 3, FALSE, FALSE)"));
    // A torta takes one to two ingredients; the sauce family has no minimum and always passes.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_SubProductos (Id, Producto, FamiliaSubProductos, CantidadMinima, "
        "CantidadMaxima, Sincronizado) VALUES (1, 10, 2, 1, 2, FALSE), (2, 10, 3, 0, 1, FALSE)"));
    // The bounds are per torta and two are sold, so the ingredients must number from 2 x 1 = 2 to
    // 2 x 2 = 4. 0 is short, 5 is over and 4 sits on the upper edge. The sauces, 3 and 7, exceed 2
    // x 1 and still pass because their minimum is 0.
    struct Caso {
        const char* nombre;
        double quesos;
        double salsas;
        QString mensaje;
    };
    const Caso casos[] = {
        {"faltan", 0, 3,
         QStringLiteral("Hacen falta subproductos de la familia: \"Ingredientes\" para los productos "
                        "marcados, por favor revisa tu venta, gracias!")},
        {"sobran", 5, 0,
         QStringLiteral("Hay más subproductos de la familia: \"Ingredientes\" de los permitidos para "
                        "los productos marcados, por favor revisa tu venta, gracias!")},
        {"justos", 4, 7, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        total = 100;
        lineas = {{QStringLiteral("10"), 2, 50}};
        // A product with no quantity gets no line at all, so "faltan" tests a family absent from
        // the ticket and not a line with zero.
        if (c.quesos > 0)
            lineas.append({QStringLiteral("11"), c.quesos, 0});
        if (c.salsas > 0)
            lineas.append({QStringLiteral("12"), c.salsas, 0});
        revisarApertura(c.mensaje);
    }
}

TEST_P(Cobro, KeysAndButtonsFollowTheUsersRights) {
    sinPermiso = {ModPagoEnEfectivoYDolares, ModPagosPorDefinir};
    // The rights were changed after the box was built, so they are applied again before the
    // buttons are checked.
    caja->AplicarPermisos();
    EXPECT_FALSE(caja->BtnEfectivo->isEnabled());
    EXPECT_FALSE(caja->BtnDolares->isEnabled());
    EXPECT_FALSE(caja->Button35->isEnabled());
    EXPECT_TRUE(caja->BtnTDebito->isEnabled());
    abrirCaja(150);
    // The cash and dollar keys do nothing, 50 is typed, and the `n` is blocked as well. It must
    // leave the 50 in place, because the next key pays with it.
    teclear(QStringLiteral("ed50n"));
    EXPECT_TRUE(pagos().isEmpty());
    // "No Aplica" has no button to enable but answers its key.
    EXPECT_TRUE(caja->BtnNoAplica->isHidden());
    teclear(QStringLiteral("a"));
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("No Aplica 50")});
    EXPECT_EQ(caja->Cobro().cambio, -100);
    EXPECT_TRUE(bitacora.contains(QStringLiteral("Presione NA")));
}

TEST_P(Cobro, ASecondCobrarWhileTheSaleIsBeingSavedDoesNothing) {
    int llamadas = 0;
    TPantallaCobro p = ganchos();
    // The hook charges again from inside the save, as a second key press would while the first is
    // still running. Without the in-process flag it would call itself over and over and record the
    // sale more than once.
    p.GuardaVenta = [this, &llamadas](const TCobro&) {
        ++llamadas;
        caja->AcCobrar2Execute();
        return true;
    };
    nuevaCaja(std::move(p));
    abrirCaja(150);
    // Nothing is typed, so Enter adds the 150 as automatic cash and charges in the same step.
    tecla(Qt::Key_Return);
    EXPECT_EQ(llamadas, 1);
    EXPECT_FALSE(caja->EnProceso);
}

TEST_P(Cobro, ASaveThatStopsBringsTheBoxBackWithItsPayments) {
    // The hook still records the sale it was offered and then answers false, so `ventas` has one
    // entry although nothing was completed.
    guardar = false;
    abrirCaja(150);
    teclear(QStringLiteral("e"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_FALSE(caja->isHidden());
    EXPECT_FALSE(caja->EnProceso);
    // The payments must come back as they were, so that the cashier can try again without asking
    // for the money twice.
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 150")});
    EXPECT_EQ(pantallaHabilitada, -1);
}

TEST_P(Cobro, AutomaticCreditTakesTheOwedAmountOrFallsBackToTheRefusal) {
    ctx->ConfCreditoAutomatico = 1;
    cliente = 5;
    bool aceptarCredito = true;
    QList<bool> revisiones;
    TPantallaCobro p = ganchos();
    // The hook's answer decides whether credit stays on, and each call is noted. Both locals are
    // captured by reference, so changing `aceptarCredito` later alters the answer of the box
    // already built.
    p.chkcreditoClick = [&](bool encendido, double) {
        revisiones << encendido;
        return aceptarCredito;
    };
    nuevaCaja(std::move(p));

    abrirCaja(150);
    teclear(QStringLiteral("100e"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 1);
    // Nobody touched the switch: the box turned it on by itself for the 50 owed, after asking the
    // hook.
    EXPECT_TRUE(ventas[0].credito);
    EXPECT_EQ(ventas[0].cambio, -50);
    EXPECT_TRUE(revisiones.contains(true));

    // The credit checks refuse: the switch goes off, the typed amount goes in as cash and the
    // rest is refused as without credit.
    aceptarCredito = false;
    abrirCaja(150);
    // Opening switches credit off through its handler.
    EXPECT_EQ(revisiones.last(), false);
    // The call made by opening is dropped, so that the first entry below belongs to the charge.
    revisiones.clear();
    teclear(QStringLiteral("100"));
    tecla(Qt::Key_Return);
    EXPECT_FALSE(caja->chkcredito->isChecked());
    EXPECT_EQ(revisiones.first(), true);
    EXPECT_EQ(ventas.size(), 1);
    EXPECT_EQ(pagos(), QStringList{QStringLiteral("Efectivo 100")});
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("Aún faltan $50.00 por pagar")));
    // With nothing typed the rest is taken as cash.
    tecla(Qt::Key_Return);
    ASSERT_EQ(ventas.size(), 2);
    EXPECT_FALSE(ventas[1].credito);
    // The 100 already listed plus 50 of automatic cash cover the sale. With nothing left owed,
    // credit is not needed and the hook's refusal no longer matters.
    EXPECT_EQ(ventas[1].cambio, 0);
    EXPECT_EQ(ventas[1].pagos.size(), 2);
}

TEST_P(Cobro, APlanMakesTheTotalWithInterestTheAmountDue) {
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Plazos (Nombre, Meses, Intereses, Enganche) VALUES ('Seis meses', 6, "
        "10, 20)"));
    cliente = 5;
    TPantallaCobro p = ganchos();
    // The plan has to be in the table first, since the box made here shows it as the second entry,
    // after the single payment.
    nuevaCaja(std::move(p));
    abrirCaja(1000);
    ASSERT_EQ(caja->CmbPlazos->count(), 2);
    EXPECT_FALSE(caja->CmbPlazos->isEnabled());
    teclear(QStringLiteral("220e"));
    EXPECT_EQ(caja->Cobro().cambio, -780);
    caja->chkcredito->setChecked(true);
    EXPECT_TRUE(caja->CmbPlazos->isEnabled());
    EXPECT_FALSE(caja->ChkBancos->isEnabled());
    caja->CmbPlazos->setCurrentIndex(1);
    // With 10 % interest the amount due is 1100, and 220 - 1100 = -880. Without the plan it was
    // 220 - 1000 = -780.
    EXPECT_EQ(caja->Cobro().cambio, -880);
    // The plan's down payment (20% of the total with interest) is offered as the amount to pay.
    EXPECT_EQ(caja->TxtCantidadCobro->text(), QStringLiteral("220"));
    // The id of the plan is given by the database, so it is read from the list and not written
    // here.
    EXPECT_EQ(caja->Cobro().plazo, caja->CmbPlazos->itemData(1).toInt());
    // Credit off takes the interest away with it: the amount due is 1000 again, and the bank
    // switch, closed while credit was on, opens.
    caja->chkcredito->setChecked(false);
    EXPECT_EQ(caja->Cobro().cambio, -780);
    EXPECT_TRUE(caja->ChkBancos->isEnabled());
}

TEST_P(Cobro, NoTicketSwitchesOffCreditInvoiceAndSecondPrinter) {
    abrirCaja(150);
    // The invoice needs a customer.
    QTest::keyClick(caja->TxtCantidadCobro, Qt::Key_F8);
    EXPECT_TRUE(caja->TeclaFuncion(Qt::Key_F8));
    EXPECT_FALSE(caja->ChkFactura->isChecked());
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un cliente"));
    // With a customer set, the same key now works. The three switches are turned on first so that
    // F7 has something to turn off.
    cliente = 2;
    caja->TeclaFuncion(Qt::Key_F8);
    caja->TeclaFuncion(Qt::Key_F6);
    caja->TeclaFuncion(Qt::Key_F5);
    EXPECT_TRUE(caja->ChkFactura->isChecked());
    EXPECT_TRUE(caja->Chk2daopcion->isChecked());
    EXPECT_TRUE(caja->chkcredito->isChecked());
    caja->TeclaFuncion(Qt::Key_F7);
    for (QCheckBox* c : {caja->ChkFactura, caja->Chk2daopcion, caja->chkcredito}) {
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    // While F7 holds the switch disabled its key must not turn it on, or a sale without ticket
    // could go to credit.
    caja->TeclaFuncion(Qt::Key_F5);
    EXPECT_FALSE(caja->chkcredito->isChecked());
    caja->TeclaFuncion(Qt::Key_F7);
    EXPECT_TRUE(caja->chkcredito->isEnabled());
    // False tells the caller that the box has no use for the key.
    EXPECT_FALSE(caja->TeclaFuncion(Qt::Key_F9));
}

TEST_P(Cobro, TheWalletLoadLinePutsThePriceEditorOverThePriceCell) {
    // The grid and the editor are locals with the screen as parent. They are destroyed before it
    // and remove themselves from it, so nothing is deleted twice; the item set below belongs to
    // the grid.
    QTableWidget grid(2, 12, pantalla.get());
    grid.setGeometry(300, 100, 800, 300);
    // The price is read from column 7, while the editor is placed over column 3 of the same row.
    // Column 3 has no item here, so the text can only have come from column 7.
    grid.setItem(0, 7, new QTableWidgetItem(QStringLiteral("86.206897")));
    grid.show();
    grid.setCurrentCell(0, 2);
    QLineEdit edit4(pantalla.get());
    edit4.hide();
    QString modificando = QStringLiteral("Cantidad");
    AbonoMonedero(&grid, &edit4, modificando);
    EXPECT_EQ(modificando, QStringLiteral("Precio"));
    EXPECT_FALSE(edit4.isHidden());
    EXPECT_EQ(edit4.text(), QStringLiteral("86.206897"));
    EXPECT_EQ(edit4.selectedText(), QStringLiteral("86.206897"));
    const QRect celda = grid.visualRect(grid.model()->index(0, 3));
    // visualRect counts from the grid's viewport and the editor's geometry from the screen, so the
    // corner has to be mapped before the two are compared.
    EXPECT_EQ(edit4.geometry().topLeft(), grid.viewport()->mapTo(pantalla.get(), celda.topLeft()));
    EXPECT_EQ(edit4.geometry().size(), celda.size());
}

// TEST_P cases do not run until their suite is instantiated, so the suite name has to be passed on
// here, after the tests and within the same namespace.
QUVO_MOTORES(Cobro);

} // namespace
