// Salespeople: kept in their catalogue, chosen on the sales screen, paid on the sale's lines.
#include "PantallaPrueba.h"

#include "products/FrmBuscaVendedores.h"
#include "products/FrmCatVendedores.h"
#include "sales/PanelCobro.h"
#include "shell/ModeloFilas.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace platform::db;

namespace prueba {
namespace {

// Drives the catalogue and the sales screen through their actions and key presses, then compares
// what they show with what the tables hold. Both tests share one search window, built in the
// fixture's set-up and reached again through `b`. Each test queues its choice on a zero timer
// before opening the search, because the choice has to be made while the call that opens it is
// still running. The chosen salesperson then comes back to the catalogue as its current record, or
// to the sale as the selected entry of its list.
class Vendedores : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the window would be built on a half-prepared `p`.
        if (HasFatalFailure())
            return;
        // Made at start-up, as the program does.
        FrmBuscaVendedores = new TFrmBuscaVendedores(*p, p.get());
        b = FrmBuscaVendedores;
    }
    // Types into the search and chooses row `fila` with Enter.
    void elegir(const QString& texto, int fila) {
        b->TxtNombre->setText(texto);
        // Rows count from 0, so `fila` 1 needs at least two matches. A failure here leaves only
        // this helper: the caller's lambda still goes on to close the window.
        ASSERT_GT(b->QVendedores->rowCount(), fila);
        b->DBGrid1->setCurrentIndex(b->QVendedores->index(fila, 0));
        b->DBGrid1->setFocus();
        QTest::keyClick(b->DBGrid1, Qt::Key_Return);
    }
    TFrmBuscaVendedores* b = nullptr;
};

TEST_P(Vendedores, CatalogueAddsWithTheCounterEditsAndFinds) {
    // Starting the counter at 8 makes the expected numbers exact: the two cards take 8 and 9 and
    // the counter ends at 10, so the refused attempt in between must not use up a number.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 8 WHERE Id = 5"));
    auto* c = new TFrmCatVendedores(*p);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Catálogo de Vendedores/Repartidores"));
    c->AcAgregar->trigger();
    ASSERT_TRUE(c->Editando());
    teclear(c->Cajas.value(QStringLiteral("Nombre")), QStringLiteral("Lupita Ramírez"));
    teclear(c->Cajas.value(QStringLiteral("Sobrecomision")), QStringLiteral("2.5"));
    teclear(c->Cajas.value(QStringLiteral("CampoExtra3")), QStringLiteral("Ruta norte"));
    ASSERT_TRUE(c->AcAceptarExecute());
    c->AcAgregar->trigger();
    teclear(c->Cajas.value(QStringLiteral("Nombre")), QStringLiteral("Pedro"));
    // A commission that is no number is refused and the card stays as typed.
    teclear(c->Cajas.value(QStringLiteral("Sobrecomision")), QStringLiteral("dos"));
    EXPECT_FALSE(c->AcAceptarExecute());
    EXPECT_TRUE(c->Editando());
    // An empty commission is accepted, unlike text that is no number.
    teclear(c->Cajas.value(QStringLiteral("Sobrecomision")), QString());
    ASSERT_TRUE(c->AcAceptarExecute());
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM Tbl_App_Vendedores")), (QStringList{"8", "9"}));
    EXPECT_EQ(consecutivo(5), 10);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Sobrecomision FROM Tbl_App_Vendedores WHERE Id = 8")).toDouble(), 2.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT CampoExtra3 FROM Tbl_App_Vendedores WHERE Id = 8")).toString(),
              QStringLiteral("Ruta norte"));

    // "Buscar" moves the catalogue to the chosen salesperson.
    EXPECT_EQ(c->IdActual(), 9);
    // The catalogue stands on 9, the last card added, so landing on 8 proves that the search moved
    // it.
    QTimer::singleShot(0, b, [&] {
        elegir(QStringLiteral("lupita"), 0);
        b->close();
    });
    c->AcBuscar->trigger();
    EXPECT_EQ(c->IdActual(), 8);
    c->AcModificar->trigger();
    c->Cajas.value(QStringLiteral("Nombre"))->setText(QStringLiteral("Lupita R."));
    ASSERT_TRUE(c->AcAceptarExecute());
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Vendedores WHERE Id = 8")).toString(),
              QStringLiteral("Lupita R."));
    // The answer is queued first, as the question comes up inside the trigger.
    dialogos.queueYes();
    c->AcBorrar->trigger();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer eliminar este vendedor?"));
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM Tbl_App_Vendedores")), QStringList{"9"});
}

TEST_P(Vendedores, ChosenOnTheSalesScreenAndCarriedByTheCommissionRows) {
    // The two named Luis differ in commission, so the stored amount tells which one was paid.
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre, Sobrecomision) VALUES "
                       "(3, 'Luis', 10), (4, 'Luis', 20), (5, 'Ana', 5)"));
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    // Two of the same name: the first entry of the list with that name is chosen, whichever was picked.
    QTimer::singleShot(0, b, [&] {
        elegir(QStringLiteral("lu"), 1);
        b->close();
    });
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_F3);
    EXPECT_EQ(v->LstVendedores->currentText(), QStringLiteral("Luis"));
    // Read before charging and used for the later checks, so the test does not assume which Luis
    // the list puts first.
    const int elegido = v->LstVendedores->currentData().toInt();
    EXPECT_EQ(v->LstVendedores->currentIndex(), v->LstVendedores->findText(QStringLiteral("Luis")));
    // The search keeps its text and list for the next time.
    EXPECT_EQ(b->TxtNombre->text(), QStringLiteral("lu"));
    EXPECT_EQ(b->QVendedores->rowCount(), 2);

    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("20E"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 1);
    const auto l = first(p->cnn, QStringLiteral("SELECT Vendedor, Comision, Precio FROM Tbl_App_Kardex"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->value(0).toInt(), elegido);
    // For a single piece the commission is this percentage of the line's price: a price of 10 at
    // 20 percent gives 2.
    const double sobre = elegido == 3 ? 10 : 20;
    EXPECT_NEAR(l->value(1).toDouble(), l->value(2).toDouble() * sobre / 100, 1e-6);
    EXPECT_EQ(valor(QStringLiteral("SELECT Vendedor FROM Tbl_App_Saldos")).toInt(), elegido);
}

QUVO_MOTORES(Vendedores);

} // namespace
} // namespace prueba
