// The layaway and exchange windows driven as a shop uses them.
#include "cash/FrmApartados.h"
#include "cash/FrmCambios.h"
#include "cash/FrmHistorialPagosApar.h"
#include "cash/RegistrarCaja.h"

#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "shell/ModeloFilas.h"
#include "shell/PanelDeslizante.h"
#include "support/Filas.h"
#include "support/Principal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the layaway and exchange windows through keys and mouse clicks, then checks both what the
// widgets show and what the database holds. The fixture seeds two products, a customer with a
// 50.00 wallet and one open layaway, number 5, and each test opens its window through the main
// window's action. Dialog answers are queued before the click that asks for them, and the last
// message is read afterwards. The clock is fixed at this moment, so the seeded layaway is three
// days old in each run.
const QDateTime kAhoraApartados(QDate(2025, 3, 10), QTime(12, 0));

// Layaway 5 is the shared starting point: total 100, paid 10, Cambio -90. Cambio is paid minus
// total, so it is negative while money is owed, and the tests follow it through payments and
// cancellations.
class VentanasApartados : public prueba::PrincipalPrueba {
protected:
    VentanasApartados() : PrincipalPrueba(RegistrarCaja) {}
    void SetUp() override {
        PrincipalPrueba::SetUp();
        // The base may skip the test, and a return from its SetUp does not stop this one; without
        // the check the seeding below would go on regardless.
        if (IsSkipped())
            return;
        platform::Clock::set(kAhoraApartados);
        for (int id : {1, 2})
            prueba::insertarProducto(p->cnn, id,
                                     {{QStringLiteral("Existencia"), 100}, {QStringLiteral("Precio1"), 50}});
        prueba::insertarCliente(p->cnn, 7, {{QStringLiteral("Monedero"), QStringLiteral("M1")}});
        prueba::insertar(
            p->cnn, QStringLiteral("Tbl_App_Monedero"),
            {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")}, {QStringLiteral("Cantidad"), 50.0}});
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_SaldosApartados"),
                         {{QStringLiteral("Id"), 5},
                          {QStringLiteral("Fecha"), kAhoraApartados.addDays(-3)},
                          {QStringLiteral("Total"), 100.0},
                          {QStringLiteral("Abonado"), 10.0},
                          {QStringLiteral("Cambio"), -90.0},
                          {QStringLiteral("Cliente"), 7},
                          {QStringLiteral("Almacen"), 0},
                          {QStringLiteral("Factura"), 0}});
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_KardexApartados"),
                         {{QStringLiteral("Codigo"), 1},
                          {QStringLiteral("Nombre"), QStringLiteral("Producto 1")},
                          {QStringLiteral("Cantidad"), 2.0},
                          {QStringLiteral("Precio"), 50.0},
                          {QStringLiteral("Subtotal"), 100.0},
                          {QStringLiteral("Total"), 100.0},
                          {QStringLiteral("Saldo"), 5}});
        p->ConfHImpApartado = 0; // receipts are tested apart
        p->ConfImpVenta = 0;
    }
    // GoogleTest calls TearDown even after a skip. The clock is cleared here so that the fixed
    // time does not leak into tests that run later in the same process.
    void TearDown() override {
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // The column goes into the SQL text because a bound parameter can stand for a value but not
    // for a column name. Pass literals only.
    double cabecera(const char* columna) {
        return valor(QStringLiteral("SELECT %1 FROM Tbl_App_SaldosApartados WHERE Id = 5")
                         .arg(QString::fromLatin1(columna)))
            .toDouble();
    }
    double existencia(int id) {
        return valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toDouble();
    }
    // Saves a picture of the window for a person to look at. It fails only if the file cannot be
    // written; nothing compares the image.
    void foto(QWidget* w, const char* nombre) {
        const QString archivo = carpetaSalida() + QStringLiteral("/%1.png").arg(QString::fromLatin1(nombre));
        EXPECT_TRUE(w->grab().save(archivo)) << archivo.toStdString();
    }
};

TEST_P(VentanasApartados, PaySettleAndUndoFromTheHistory) {
    mostrarActiva();
    ejecutar("AcApartados");
    auto* w = p->findChild<TFrmApartados*>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Apartados"));
    ASSERT_EQ(w->QApartados->rowCount(), 1);
    EXPECT_EQ(celda(w->DBGrid1, 0, QStringLiteral("Número")), QStringLiteral("5"));
    EXPECT_EQ(celda(w->DBGrid1, 0, QStringLiteral("Restante")), QStringLiteral("$90.00"))
        << "what is still owed, never negative";
    EXPECT_EQ(celda(w->DBGrid2, 0, QStringLiteral("Nombre")), QStringLiteral("Producto 1"));
    // The customer's card is on file: its balance shows, read-only.
    EXPECT_TRUE(w->TxtMonedero->isVisibleTo(w));
    EXPECT_EQ(w->TxtMonedero->text(), QStringLiteral("$50.00"));

    // 90 is exactly what is owed (100 - 10), so this tests the edge of the rule: an instalment has
    // to be smaller than the remainder, and paying it all goes through its own button.
    teclear(w->TxtAbonar, QStringLiteral("90"));
    tecla(w->TxtAbonar, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Un Abono no puede ser mayor o igual a lo restante, gracias!"));
    EXPECT_DOUBLE_EQ(cabecera("Abonado"), 10);

    // The wallet has to be chosen for each payment, since the window goes back to cash afterwards.
    // Paying 30 takes the layaway from 10 to 40 and the wallet from 50 to 20.
    QTest::mouseClick(w->RbMonedero, Qt::LeftButton);
    teclear(w->TxtAbonar, QStringLiteral("30"));
    tecla(w->TxtAbonar, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El pago ha sido abonado"));
    EXPECT_DOUBLE_EQ(cabecera("Abonado"), 40);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")).toDouble(), 20);
    EXPECT_TRUE(w->RbEfectivo->isChecked()) << "the cash tender comes back after a payment";
    EXPECT_TRUE(w->TxtAbonar->text().isEmpty());
    foto(w, "apartados");

    // The answer is queued first because the question comes up while the click is still being
    // handled.
    dialogos.queueYes();
    QTest::mouseClick(w->BtnPagarTotalmente, Qt::LeftButton);
    // Factura is 0 while the layaway is open and holds the sale note's number once it is settled;
    // the message below must quote that same number.
    const int nota =
        valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosApartados WHERE Id = 5")).toInt();
    ASSERT_GT(nota, 0);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "El apartado ha sido liquidado!, si deseas generar la nota de venta, por favor obtenla en "
                  "reimpresiones de notas con el número: %1")
                  .arg(nota));
    EXPECT_EQ(w->QApartados->rowCount(), 0) << "settled layaways leave the list";
    w->TSMostrarPagados->click();
    ASSERT_EQ(w->QApartados->rowCount(), 1);

    // The history: the settling payment is cancelled, the layaway is open again.
    bool visto = false;
    // Queued before the click that opens the history, so it runs from the event loop while that
    // click is still being handled. An ASSERT that fails in here leaves only the lambda; visto,
    // checked after the click, shows whether the window was ever reached.
    QTimer::singleShot(0, w, [&] {
        auto* h = w->FrmHistorialPagosApar.data();
        ASSERT_TRUE(h);
        ASSERT_TRUE(QTest::qWaitForWindowActive(h));
        visto = true;
        EXPECT_EQ(h->windowTitle(), QStringLiteral("Historial de Pagos a Apartados"));
        // The wallet payment of 30 and the settling one of 60. The first 10 was seeded only in the
        // layaway's header, so it has no payment row. Row 0 carries the note, which makes it the
        // settling payment.
        EXPECT_EQ(h->QPagos->rowCount(), 2);
        EXPECT_EQ(celda(h->DBGrid1, 0, QStringLiteral("Nota")), QString::number(nota));
        teclas(h->TxtApartado, QStringLiteral("5"));
        EXPECT_FALSE(h->TxtCliente->isEnabled());
        dialogos.queueYes();
        QTest::mouseClick(h->BtnCancelarPago, Qt::LeftButton);
        EXPECT_TRUE(h->DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).isValid())
            << "cancelled in red";
        // A cancelled payment no longer offers the button, so it cannot be cancelled twice from
        // here.
        EXPECT_FALSE(h->BtnCancelarPago->isVisibleTo(h));
        h->close();
    });
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnHistorialPagos")), Qt::LeftButton);
    EXPECT_TRUE(visto);
    // Undoing the 60 takes paid from 100 back to 40 and Cambio to 40 - 100 = -60. The sale note
    // goes with it: Factura returns to 0 and no row is left in the sales table.
    EXPECT_DOUBLE_EQ(cabecera("Abonado"), 40);
    EXPECT_DOUBLE_EQ(cabecera("Cambio"), -60);
    EXPECT_EQ(cabecera("Factura"), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 0);
    EXPECT_EQ(celda(w->DBGrid1, 0, QStringLiteral("Restante")), QStringLiteral("$60.00"));
}

// Both texts have to be refused with a message that names the box, and the paid amount has to stay
// at 10. The first has three decimals; the second, 300 nines, is far over the limit yet would
// still fit in a double, so it cannot be caught merely as an infinity.
TEST_P(VentanasApartados, APaymentOutOfMeasureNamesItsBox) {
    mostrarActiva();
    ejecutar("AcApartados");
    auto* w = p->findChild<TFrmApartados*>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->QApartados->rowCount(), 1);
    for (const auto& [texto, mensaje] :
         {std::pair{QStringLiteral("10.005"), "lleva a lo más dos decimales, por favor corrígela"},
          std::pair{QString(300, u'9'), "no puede pasar de $9,999,999,999.99"}}) {
        SCOPED_TRACE(mensaje);
        teclear(w->TxtAbonar, texto);
        tecla(w->TxtAbonar, Qt::Key_Return);
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral("La cantidad de \"Abonar\" %1, gracias!").arg(QString::fromUtf8(mensaje)));
        EXPECT_DOUBLE_EQ(cabecera("Abonado"), 10);
    }
}

// Follows one exchange from an empty window to the stored result: product 1 comes in on the first
// side, product 2 goes out on the second, and the difference between the two totals is what gets
// recorded.
TEST_P(VentanasApartados, ExchangeCapturedKeyByKey) {
    prueba::SalidaFalsa salida;
    mostrarActiva();
    ejecutar("Cambios");
    auto* w = p->findChild<TFrmCambios*>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cambios de Mercancía"));

    // "Agregar" before any lookup adds nothing.
    QTest::mouseClick(w->BtnAgregar2, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Primero busca el producto. Gracias!"));
    // An empty grid has one blank row, so the row count is the number of captured lines plus one.
    // The same holds for the 2 and the 1 expected of the other grid below.
    EXPECT_EQ(w->grid2->rowCount(), 1);

    // Only products 1 and 2 are seeded, so 77 is a code that cannot be found.
    teclear(w->Edit1, QStringLiteral("77"));
    tecla(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));

    teclear(w->Edit1, QStringLiteral("1"));
    tecla(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(w->LblProducto1->text(), QStringLiteral("Producto 1"));
    // The typed 100 replaces the product's own price of 50: two pieces give the $200.00 checked
    // below, not $100.00.
    teclear(w->Edit4, QStringLiteral("100"));
    tecla(w->Edit4, Qt::Key_Return);
    EXPECT_TRUE(w->Edit3->hasFocus());
    teclear(w->Edit3, QStringLiteral("2"));
    tecla(w->Edit3, Qt::Key_Return);
    ASSERT_EQ(w->grid->rowCount(), 2);
    EXPECT_EQ(w->grid->item(0, 2)->text(), QStringLiteral("Producto 1"));
    EXPECT_EQ(w->grid->item(0, 4)->text(), QStringLiteral("$200.00"));
    EXPECT_EQ(w->LblTotal1->text(), QStringLiteral("$200.00"));

    teclear(w->Edit2, QStringLiteral("2"));
    tecla(w->Edit2, Qt::Key_Return);
    EXPECT_TRUE(w->Edit6->hasFocus());
    teclear(w->Edit5, QStringLiteral("150"));
    teclear(w->Edit6, QStringLiteral("1"));
    tecla(w->Edit6, Qt::Key_Return);
    // 200 coming in minus 150 going out. The same 50 is what the accepted exchange must store as
    // its Total.
    EXPECT_EQ(w->LblDif->text(), QStringLiteral("$50.00"));
    EXPECT_EQ(w->LblDif->palette().color(QPalette::Window), QColor(192, 220, 192));
    foto(w, "cambios");

    dialogos.queueYes();
    QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCambios")).toDouble(), 50);
    // Stock moves in opposite directions: two pieces returned make 100 + 2 = 102, one handed over
    // makes 100 - 1 = 99.
    EXPECT_DOUBLE_EQ(existencia(1), 102);
    EXPECT_DOUBLE_EQ(existencia(2), 99);
    EXPECT_EQ(w->grid->rowCount(), 1);
    EXPECT_TRUE(w->LblDif->text().isEmpty());

    // Accepting an empty capture records nothing.
    dialogos.queueYes();
    QTest::mouseClick(w->BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No hay productos capturados para el cambio. Gracias!"));
    // The count is still 1, the exchange accepted above; the second click added nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCambios")).toInt(), 1);
}

// The bars beside the lists slide open and closed from their "||||" handles and as the user
// works in the lists, and their buttons still act on the current layaway.
TEST_P(VentanasApartados, SideBarsSlideFromTheirHandlesAndTheirButtonsAct) {
    prueba::SalidaFalsa salida;
    // A second line: what is paid stays covered when one goes.
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_KardexApartados"),
                     {{QStringLiteral("Codigo"), 2},
                      {QStringLiteral("Nombre"), QStringLiteral("Producto 2")},
                      {QStringLiteral("Cantidad"), 1.0},
                      {QStringLiteral("Precio"), 50.0},
                      {QStringLiteral("Subtotal"), 50.0},
                      {QStringLiteral("Total"), 150.0},
                      {QStringLiteral("Saldo"), 5}});
    mostrarActiva();
    ejecutar("AcApartados");
    auto* w = p->findChild<TFrmApartados*>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->QApartados->rowCount(), 1);
    // Gives the state of the three bars as digits in the order layaway, line, history, so "010"
    // means that only the line's bar is open. One string also catches a bar that opened when it
    // should not have.
    const auto abiertas = [w] {
        QString s;
        for (const TPanelDeslizante* b : {w->SvApartado, w->SvRenglon, w->SvHistorial})
            s += b->Cuerpo->isVisible() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(abiertas(), QStringLiteral("000"));
    const std::pair<TPanelDeslizante*, const char*> asas[] = {
        {w->SvApartado, "100"}, {w->SvRenglon, "010"}, {w->SvHistorial, "001"}};
    for (const auto& [barra, esperado] : asas) {
        // Each handle is clicked twice, to open and to close, so every turn of the loop starts
        // with all bars closed.
        barra->Asa->click();
        EXPECT_EQ(abiertas(), QString::fromLatin1(esperado));
        barra->Asa->click();
        EXPECT_EQ(abiertas(), QStringLiteral("000"));
    }

    // The click goes to the viewport, which is the widget that receives mouse events in a Qt item
    // view, at the centre of the first cell. The list needs at least one row, or there is no cell
    // to aim at.
    const auto pulsar = [](QTableView* g) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                          g->visualRect(g->model()->index(0, 0)).center());
    };
    // Working in a list opens its bar; entering the other list closes it; the amount box both.
    pulsar(w->DBGrid1);
    EXPECT_EQ(abiertas(), QStringLiteral("100"));
    pulsar(w->DBGrid2);
    EXPECT_EQ(abiertas(), QStringLiteral("010"));
    QTest::mouseClick(w->TxtAbonar, Qt::LeftButton);
    EXPECT_EQ(abiertas(), QStringLiteral("000"));

    // "Reimprimir" on the layaway's bar closes its bar first.
    pulsar(w->DBGrid1);
    auto* reimprimir = w->SvApartado->findChild<QPushButton*>(QStringLiteral("BtnReimprimirApartado"));
    ASSERT_TRUE(reimprimir);
    ASSERT_TRUE(reimprimir->isVisible());
    QTest::mouseClick(reimprimir, Qt::LeftButton);
    EXPECT_EQ(abiertas(), QStringLiteral("000"));
    // "Eliminar Producto" on the lines' bar takes the line off the layaway.
    pulsar(w->DBGrid2);
    // The lookup goes by exact object name, so the spelling with a double l has to match the one
    // in the window.
    auto* eliminar = w->SvRenglon->findChild<QPushButton*>(QStringLiteral("BtnElliminarProducto"));
    ASSERT_TRUE(eliminar);
    ASSERT_TRUE(eliminar->isVisible());
    dialogos.queueYes();
    QTest::mouseClick(eliminar, Qt::LeftButton);
    // The layaway had two lines, the seeded one and the one added at the start of this test.
    // Exactly one must remain, which shows that the button acted on the current line and not on
    // the whole layaway.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartados WHERE Saldo = 5")).toInt(),
              1)
        << dialogos.lastMessage().toStdString();
}

// Covers the whole fixture, so each test above runs once for every parameter the suite is given.
QUVO_MOTORES(VentanasApartados);

} // namespace
