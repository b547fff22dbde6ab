/*
 * Checks the correction of a product's stock per warehouse, both through the modal dialog and
 * through the class that reads and stores the figures. A correction must change the warehouse row
 * and add one adjustment with the difference, or do neither. The dialog tests drive the real grid
 * with keys and clicks while it is open and then look at the tables. The last test calls Leer and
 * Guardar directly, to control what the table holds between reading and saving.
 */
#include "AjustesPrueba.h"

#include "products/ExistenciasAlmacenes.h"
#include "products/FrmExistenciasAlmacenes.h"
#include "products/FrmQuickPRod.h"
#include "products/RejillaEdicion.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace platform::db;

namespace {

class ExistenciasAlmacenes : public prueba::AjustesPrueba {
protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        if (HasFatalFailure())
            return;
        almacen(2, QStringLiteral("Bodega Norte"));
        almacen(3, QStringLiteral("Bodega Sur"));
        producto(7, {{QStringLiteral("Nombre"), QStringLiteral("Martillo")},
                     {QStringLiteral("Existencia"), 10.0},
                     {QStringLiteral("Costo"), 4.0}});
        producto(8, {{QStringLiteral("Nombre"), QStringLiteral("Serrucho")}});
        // Warehouse 3 is inserted before 2, so a list that shows 2 first has been sorted and does
        // not just follow the order of insertion.
        existencia(7, 3, 4);
        existencia(7, 2, 5);
    }
    // Runs `abrir`, which shows the stock dialog modally, with `dentro` driving it; a dialog left
    // open is closed.
    void modal(const std::function<void()>& abrir,
               const std::function<void(TFrmExistenciasAlmacenes&)>& dentro) {
        // abrir() does not return while the dialog is open, so the checks are put on a zero timer
        // that the dialog's own event loop fires. `visto` shows that they did run.
        bool visto = false;
        QTimer cuando;
        cuando.setSingleShot(true);
        QObject::connect(&cuando, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TFrmExistenciasAlmacenes*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, with `visto` still false, so the caller's
            // last check fails as well.
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d, FrmExistenciasAlmacenes.data());
            visto = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            dentro(*d);
            // A failed ASSERT inside `dentro` returns here with the dialog still open. Without
            // this reject(), abrir() would never return and the test would hang.
            if (d->isVisible())
                d->reject();
        });
        cuando.start(0);
        abrir();
        EXPECT_TRUE(visto);
    }
    // Always asks for product 7. An empty answer means it has no row for that warehouse, which is
    // not the same as a stored 0.
    std::optional<double> enAlmacen(int almacen) {
        const QVariant v =
            valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = 7 "
                                 "AND Almacen = :almacen"),
                  {{QStringLiteral("almacen"), almacen}});
        return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
    }
};

TEST_P(ExistenciasAlmacenes, FromTheQuickGridACorrectionIsOneAdjustmentAndNoRowCanBeAdded) {
    ejecutar("AcAjustes");
    auto* rapido = enFrente<TFrmQuickPRod>();
    ASSERT_NE(rapido, nullptr);
    // The selected row decides which product the dialog opens for, so the click has to come before
    // the button.
    clic(rapido->DBGrid1, 0, 1); // Martillo, first by name
    modal([&] { rapido->BtnExistencias->click(); },
          [&](TFrmExistenciasAlmacenes& d) {
              EXPECT_EQ(d.windowTitle(), QStringLiteral("Existencia en Almacenes"));
              ASSERT_EQ(d.DBGrid1->model()->rowCount(), 2);
              EXPECT_EQ(celda(d.DBGrid1, 0, QStringLiteral("Almacén")), QStringLiteral("Bodega Norte"));
              EXPECT_EQ(celda(d.DBGrid1, 0, QStringLiteral("Existencia")), QStringLiteral("5"));
              EXPECT_EQ(celda(d.DBGrid1, 1, QStringLiteral("Almacén")), QStringLiteral("Bodega Sur"));

              // Posting a row without changing it writes nothing.
              d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(0, 1));
              tecla(d.DBGrid1, Qt::Key_Return);
              // Saving an unchanged row must not clear Sincronizado either, or the row would be
              // marked as changed for nothing.
              d.BtnGuardar->click();
              EXPECT_TRUE(ajustes().empty());
              EXPECT_TRUE(
                  valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Existencias WHERE Almacen = 2"))
                      .toBool());

              // Going from 5 to 3 is stored as the new figure in the warehouse row and as the
              // difference, -2, in the adjustment.
              escribir(d.DBGrid1, 0, 1, QStringLiteral("3"));
              EXPECT_EQ(enAlmacen(2), 3.0);
              EXPECT_FALSE(
                  valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Existencias WHERE Almacen = 2"))
                      .toBool());
              const QList<QSqlRecord> a = ajustes();
              ASSERT_EQ(a.size(), 1);
              EXPECT_EQ(a[0].value(QStringLiteral("Codigo")).toInt(), 7);
              EXPECT_EQ(a[0].value(QStringLiteral("Nombre")).toString(), QStringLiteral("Martillo"));
              EXPECT_DOUBLE_EQ(a[0].value(QStringLiteral("Cantidad")).toDouble(), -2);
              EXPECT_EQ(a[0].value(QStringLiteral("Tipo")).toString(), QStringLiteral("Módulo de Ajustes"));
              EXPECT_EQ(a[0].value(QStringLiteral("Usuario")).toInt(), 1);
              // The warehouses after the change (3 + 4) and the main stock.
              EXPECT_DOUBLE_EQ(a[0].value(QStringLiteral("ExAct")).toDouble(), 17);
              // isNull is checked first because toBool() turns a NULL into false as well, so the
              // second check alone could not tell them apart.
              EXPECT_FALSE(isNull(a[0].value(QStringLiteral("Corte"))));
              EXPECT_FALSE(a[0].value(QStringLiteral("Corte")).toBool());
              // Cost and subtotal are not written: they keep the table's default.
              EXPECT_EQ(a[0].value(QStringLiteral("Costo")).toDouble(), 0);
              EXPECT_EQ(a[0].value(QStringLiteral("Subtotal")).toDouble(), 0);

              // The down arrow on the last row adds none.
              d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(1, 1));
              tecla(d.DBGrid1, Qt::Key_Down);
              EXPECT_EQ(d.DBGrid1->model()->rowCount(), 2);
              EXPECT_EQ(d.DBGrid1->currentIndex().row(), 1);

              // Esc closes it.
              tecla(d.DBGrid1, Qt::Key_Escape);
              EXPECT_FALSE(d.isVisible());
          });
    // Counted again after closing, so leaving the dialog neither added a row nor saved the
    // correction a second time.
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Existencias")), 2);
    EXPECT_EQ(ajustes().size(), 1);
    // No message may have appeared on the way, not even for the save that changed nothing.
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(ExistenciasAlmacenes, ReadOnlyForTheEditorWithoutGridEditingAndEmptyForAProductWithoutRows) {
    // The first case has rows but may not edit them; the second may edit but has none. Neither may
    // end with a stored change or a new row.
    const struct {
        const char* caso;
        int producto;
        bool editable;
        int filas;
    } casos[] = {{"read only", 7, false, 2}, {"no rows", 8, true, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        modal([&] { FrmExistenciasAlmacenes->Abrir(c.producto, c.editable); },
              [&](TFrmExistenciasAlmacenes& d) {
                  EXPECT_EQ(d.DBGrid1->model()->rowCount(), c.filas);
                  EXPECT_EQ(d.BtnGuardar->isEnabled(), c.editable);
                  d.DBGrid1->setFocus();
                  // The same keys would type, post and move past the last row in an editable grid.
                  teclas(d.DBGrid1, QStringLiteral("9"));
                  tecla(d.DBGrid1, Qt::Key_Return);
                  tecla(d.DBGrid1, Qt::Key_Down);
                  EXPECT_EQ(d.DBGrid1->model()->rowCount(), c.filas);
                  // The close button stores nothing either.
                  d.findChild<QPushButton*>(QStringLiteral("BtnCerrarDialogo"))->click();
                  EXPECT_FALSE(d.isVisible());
              });
    }
    // These are the figures from SetUp, so the 9 typed in the read-only grid was never stored.
    EXPECT_EQ(enAlmacen(2), 5.0);
    EXPECT_EQ(enAlmacen(3), 4.0);
    EXPECT_TRUE(ajustes().empty());
}

TEST_P(ExistenciasAlmacenes, TheAdjustmentIsMeasuredFromTheStoredStockAndAFailureKeepsNothing) {
    TExistenciasAlmacenes existencias(*p);
    const QList<TExistenciaAlmacen> leidas = existencias.Leer(7);
    ASSERT_EQ(leidas.size(), 2);
    EXPECT_EQ(leidas[0].Almacen, 2);
    EXPECT_EQ(leidas[0].NomAlmacen, QStringLiteral("Bodega Norte"));
    EXPECT_EQ(leidas[1].Almacen, 3);
    // A sale took one out of warehouse 3 after the window read 4.
    sql(QStringLiteral("UPDATE Tbl_App_Existencias SET Existencia = 3 WHERE Almacen = 3"));
    // The arguments are the row, the figure typed and the figure the window showed. The stored 3
    // is the base of the adjustment, so it is 6 - 3 = 3 and not 6 - 4 = 2.
    EXPECT_TRUE(existencias.Guardar(leidas[1].Id, 6, 4));
    ASSERT_EQ(ajustes().size(), 1);
    EXPECT_DOUBLE_EQ(ajustes()[0].value(QStringLiteral("Cantidad")).toDouble(), 3);
    // The main stock of 10, 5 in warehouse 2 and the new 6 in warehouse 3 make 21.
    EXPECT_DOUBLE_EQ(ajustes()[0].value(QStringLiteral("ExAct")).toDouble(), 21);
    // Typing what the window showed changes nothing, whatever the table holds now.
    EXPECT_FALSE(existencias.Guardar(leidas[0].Id, 5, 5));

    // From here on no adjustment can be inserted, so a correction that gets as far as its
    // adjustment has to take back the change to the stock row.
    fallar(QStringLiteral("INSERT"), QStringLiteral("Tbl_App_KardexAjustes"));
    EXPECT_THROW(existencias.Guardar(leidas[0].Id, 1, 5), DbError);
    // Neither the 1 nor a cleared Sincronizado may remain, and the one adjustment left is that of
    // the earlier save.
    EXPECT_EQ(enAlmacen(2), 5.0);
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Existencias WHERE Almacen = 2")).toBool());
    EXPECT_EQ(ajustes().size(), 1);
}

QUVO_MOTORES(ExistenciasAlmacenes);

} // namespace
