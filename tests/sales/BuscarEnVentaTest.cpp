#include "PantallaPrueba.h"

#include "products/FrmBuscaProductos.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace prueba {
namespace {

class BuscarEnVenta : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        // Made at start-up, as the program does, before any sales window exists.
        FrmBuscaProductos = new TFrmBuscaProductos(*p, p.get());
    }
};

TEST_P(BuscarEnVenta, F4ChoosesAProductIntoTheTicket) {
    producto(31, {{QStringLiteral("Nombre"), QStringLiteral("Jabón de barra")},
                  {QStringLiteral("Precio1"), 12.5}});
    TFrmVentas* v = abrir();
    ASSERT_NE(v, nullptr);
    TFrmBuscaProductos* b = FrmBuscaProductos;
    bool mostrada = false;
    // The search is modal: the cashier types, waits for the pause and chooses with Enter.
    QTimer::singleShot(0, b, [&] {
        mostrada = b->isVisible();
        QTest::keyClicks(b->Edit1, QStringLiteral("jab"));
        QMetaObject::invokeMethod(b->Timer1, "timeout");
        ASSERT_GT(b->DBGrid1->model()->rowCount(), 0);
        b->DBGrid1->setCurrentIndex(b->DBGrid1->model()->index(0, 0));
        b->DBGrid1->setFocus();
        QTest::keyClick(b->DBGrid1, Qt::Key_Return);
    });
    v->TxtCodigo->setFocus();
    QTest::keyClick(v->TxtCodigo, Qt::Key_F4);
    EXPECT_TRUE(mostrada);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->ventana, 1);
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColProducto), QStringLiteral("Jabón de barra"));
    EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("1"));
    EXPECT_EQ(v->Ticket.Total, 14.5); // 12.50 plus 16% VAT
    // A closed sales window is no longer the search's caller.
    v->ReiniciarVentas();
    ASSERT_TRUE(v->Cerrar());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(b->Padre, nullptr);
}

QUVO_MOTORES(BuscarEnVenta);

} // namespace
} // namespace prueba
