/*
 * Drives the purchase-return and accounts-payable windows through their widgets, then reads the
 * tables with SQL to see what was written. The fixture stores two credit purchases before each
 * test, writing header, lines and debt straight into the tables. Questions are answered from a
 * queue in dialogos, so an answer has to be queued before the action that asks. One test follows a
 * return into stock, purchase total and debt; the other follows two payments and the cancelling of
 * one of them.
 */
#include "VentanasCompras.h"

#include "platform/core/Clock.h"
#include "purchasing/FrmCuentasxPagar.h"
#include "purchasing/FrmDevolucionesCompra.h"
#include "report/SalidaFalsa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

using namespace platform::db;

namespace {

// Two credit purchases of supplier 1 stored as the purchase save stores them: purchase 1 holds
// lines 1 (10 of product 1 at 2) and 2 (5 of product 2 at 4), purchase 2 one line of product 1.
class VentanasDespues : public prueba::VentanasCompras {
protected:
    void SetUp() override {
        VentanasCompras::SetUp();
        // A skip or a fatal assertion in the base SetUp only leaves that function, so this one has
        // to stop by itself before it inserts rows into a database that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        proveedor(1, QStringLiteral("Abarrotes D'Leon"), 30);
        prueba::insertarProducto(p->cnn, 1, {{QStringLiteral("Existencia"), 50}});
        prueba::insertarProducto(p->cnn, 2, {{QStringLiteral("Existencia"), 50}});
        // compra() stores the total as given, so it has to equal the sum of the lines: 10 × 2 + 5
        // × 4 = 40 here and 3 × 2 = 6 for the second purchase.
        compra(1, 40, {{1, 1, 10, 2}, {2, 2, 5, 4}});
        compra(2, 6, {{3, 1, 3, 2}});
    }
    struct Linea {
        int id, codigo;
        double cantidad, precio;
    };
    // The id is also the day of March 2026, the document number and the debt's id, so it has to be
    // a valid day. A higher id is therefore a newer purchase, and the tests lean on that order.
    void compra(int id, double total, const QList<Linea>& lineas) {
        const QDateTime f(QDate(2026, 3, id), QTime(9, 0));
        insertar(QStringLiteral("Tbl_App_SaldosCompras"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Total"), total},
                  {QStringLiteral("Fecha"), f},
                  {QStringLiteral("Tipo"), QStringLiteral("Compra")},
                  {QStringLiteral("Proveedor"), 1},
                  {QStringLiteral("Documento"), QString::number(id)},
                  {QStringLiteral("TipoPago"), QStringLiteral("Crédito")},
                  {QStringLiteral("Almacen"), 0}});
        for (const Linea& l : lineas)
            insertar(QStringLiteral("Tbl_App_KardexCompras"),
                     {{QStringLiteral("Id"), l.id},
                      {QStringLiteral("Codigo"), l.codigo},
                      {QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(l.codigo)},
                      {QStringLiteral("Precio"), l.precio},
                      {QStringLiteral("Cantidad"), l.cantidad},
                      {QStringLiteral("Subtotal"), l.precio * l.cantidad},
                      {QStringLiteral("Total"), total},
                      {QStringLiteral("Fecha"), f},
                      {QStringLiteral("Tipo"), QStringLiteral("Compra")},
                      {QStringLiteral("Saldo"), id},
                      {QStringLiteral("Corte"), false}});
        // The debt starts fully open, Saldo equal to Cantidad, and falls due 10 days per unit of
        // id after the purchase: 1 + 10 is 11 March, 2 + 20 is 22 March.
        insertar(QStringLiteral("TblCtrl_CuentasxPagar"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Proveedor"), 1},
                  {QStringLiteral("Cantidad"), total},
                  {QStringLiteral("Documento"), id},
                  {QStringLiteral("Fecha"), f},
                  {QStringLiteral("Pagado"), false},
                  {QStringLiteral("FechaVencimiento"), f.addDays(10 * id)},
                  {QStringLiteral("Saldo"), total},
                  {QStringLiteral("Status"), QStringLiteral("Nota sin pago")},
                  {QStringLiteral("Compra"), id}});
    }
    double numero(const QString& sql) { return scalar(p->cnn, sql).toDouble(); }
    // Clicks a line of the purchase and lists `cantidad` of it.
    void listar(TFrmDevolucionesCompra* v, int fila, const QString& cantidad) {
        // Moving the current cell does not emit cellClicked, so the signal is raised by hand to
        // reach the window's click handling. A failed focus check ends only this helper; the
        // calling test goes on.
        v->DBGrid2->setCurrentCell(fila, 0);
        emit v->DBGrid2->cellClicked(fila, 0);
        ASSERT_TRUE(v->Edit1->hasFocus());
        teclear(v->Edit1, cantidad);
        tecla(v->Edit1, Qt::Key_Return);
    }
    prueba::SalidaFalsa salida;
};

TEST_P(VentanasDespues, AReturnListedRowByRow) {
    ejecutar("AcDevoluciones");
    TFrmDevolucionesCompra* v = FrmDevolucionesCompra;
    ASSERT_NE(v, nullptr);
    // Newest purchase first; choose purchase 1.
    ASSERT_EQ(v->DBGrid1->rowCount(), 2);
    v->DBGrid1->setCurrentCell(1, 0);
    ASSERT_EQ(v->DBGrid2->rowCount(), 2);
    v->DBGrid2->setCurrentCell(0, 0);
    emit v->DBGrid2->cellClicked(0, 0);
    EXPECT_EQ(v->Edit1->text(), QStringLiteral("10"));

    listar(v, 0, QStringLiteral("3"));
    listar(v, 1, QStringLiteral("1"));
    listar(v, 0, QStringLiteral("8")); // 3 + 8 exceed the 10 bought
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La cantidad excede lo capturado en la compra, por favor verifícalo, Gracias!"));
    // 3 + 2 = 5 stays within the 10 bought, which shows that the refused 8 was not counted and
    // that one line may be listed twice.
    listar(v, 0, QStringLiteral("2"));
    ASSERT_EQ(v->grid->rowCount(), 5); // titles, three rows, the entry row

    // Another purchase cannot be chosen while rows are listed.
    v->DBGrid1->setCurrentCell(0, 0);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Para seleccionar una compra diferente, por favor limpia el listado, gracias!"));
    EXPECT_EQ(v->DBGrid1->currentRow(), 1);

    // Removing the first row leaves the others returning their own lines.
    v->grid->setCurrentCell(1, 1);
    dialogos.queueYes();
    v->acRemoverProductoExecute();
    const auto r = v->Renglones();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).Linea, 2);
    EXPECT_EQ(r.at(1).Linea, 1);
    EXPECT_DOUBLE_EQ(r.at(1).Cantidad, 2);

    dialogos.queueYes();
    v->AcAceptarExecute();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Devolución realizada!"));
    EXPECT_EQ(v->grid->rowCount(), 2);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexCompras WHERE Id = 1")), 8);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexCompras WHERE Id = 2")), 4);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCompras WHERE Id = 1")), 32);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Compra = 1")), 32);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")), 48);
}

TEST_P(VentanasDespues, APaymentFromThePayablesWindowAndItsCancellation) {
    // The window colours debts by the current date, so the clock is pinned between the two due
    // dates; the guard restores it even when an ASSERT leaves the test early.
    platform::Clock::set(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
    const auto reloj = qScopeGuard([] { platform::Clock::set({}); });
    ejecutar("AcCuentasXPagar");
    TFrmCuentasxPagar* v = FrmCuentasxPagar;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->grid->rowCount(), 0);
    EXPECT_TRUE(v->lbltotal->text().isEmpty());
    v->CmbProveedores->setCurrentIndex(0);
    v->CmbProveedoresChange();
    ASSERT_EQ(v->grid->rowCount(), 2);
    EXPECT_EQ(v->lbltotal->text(), QStringLiteral("$46.00"));
    EXPECT_TRUE(v->grid->isColumnHidden(5));
    // Purchase 1 fell due on the 11th; purchase 2 falls due on the 22nd.
    EXPECT_EQ(v->grid->item(0, 0)->background().color(), QColor(255, 128, 0));
    EXPECT_NE(v->grid->item(1, 0)->background().color(), QColor(255, 128, 0));

    // With no debt selected nothing is paid.
    v->grid->setCurrentCell(-1, -1);
    v->AcPagoTotalExecute();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")), 0);

    v->grid->setCurrentCell(0, 0);
    teclear(v->TxtCantidad, QStringLiteral("50"));
    tecla(v->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad es mayor al saldo del documento, gracias"));
    teclear(v->TxtCantidad, QStringLiteral("39"));
    dialogos.queueYes();
    tecla(v->TxtCantidad, Qt::Key_Return);
    EXPECT_EQ(dialogos.shown.last().toStdString(),
              "¿Realizar pago del documento: 1 del proveedor: Abarrotes D'Leon por la cantidad de: $39.00?");
    // 40 - 39 leaves 1 on purchase 1, and with the 6 of purchase 2 the label reads 7.
    EXPECT_EQ(v->lbltotal->text(), QStringLiteral("$7.00"));
    EXPECT_TRUE(v->TxtCantidad->text().isEmpty());
    ASSERT_EQ(salida.vistas.size(), 1u);

    // Paying in full settles the remaining 1.00, so the debt leaves the grid and a second payment
    // row is stored.
    v->grid->setCurrentCell(0, 0);
    dialogos.queueYes();
    v->AcPagoTotalExecute();
    EXPECT_EQ(v->grid->rowCount(), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")), 2);
    EXPECT_EQ(salida.vistas.size(), 2u);

    // "Todos": every open debt and the total of every row.
    v->chktodos->setChecked(true);
    v->chktodosClick();
    EXPECT_FALSE(v->grid->isColumnHidden(5));
    EXPECT_EQ(v->lbltotal->text(), QStringLiteral("$6.00"));

    TFrmCancelaCuentasxpagar c(*p);
    c.Leer();
    ASSERT_EQ(c.grid->rowCount(), 2);
    c.grid->setCurrentCell(0, 0); // the full payment of purchase 1, 1.00
    dialogos.queueYes();
    c.BitBtn1Click();
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Id = 1")), 1);
    // The payables window shows the reopened debt although the test calls nothing on it after the
    // cancellation: 1 + 6 = 7.
    EXPECT_EQ(v->grid->rowCount(), 2);
    EXPECT_EQ(v->lbltotal->text(), QStringLiteral("$7.00"));
}

QUVO_MOTORES(VentanasDespues);

} // namespace
