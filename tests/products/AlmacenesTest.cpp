/*
 * Drives the warehouse window through its actions and checks the grid, the tabs, the table, the
 * dialogs shown and the web actions left behind. Rows are seeded by SQL before the window opens,
 * and answers to dialogs are queued before the action that asks. A delete is refused when the
 * warehouse has a positive stock row, goes ahead after a yes otherwise, and does nothing on a row
 * without a name.
 */
#include "CatalogosPrueba.h"

#include "products/FrmAlmacenes.h"
#include "shell/RejillaCatalogo.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace platform::db;

namespace {

const QString kConExistencias =
    QStringLiteral("No puedes eliminar este almacen, ya que tiene productos asignados. Gracias!");

class Almacenes : public prueba::CatalogosPrueba {
protected:
    // Written straight to the table and not through the window, so it leaves no web action and the
    // tests can expect an empty list.
    void almacen(int id, const QString& nombre) {
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Almacenes (Id, Almacen, Sincronizado) VALUES (:id, :nombre, FALSE)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}});
    }
    void existencia(int producto, int almacen, double cantidad) {
        sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) "
                           "VALUES (:producto, :almacen, :cantidad, FALSE)"),
            {{QStringLiteral("producto"), producto},
             {QStringLiteral("almacen"), almacen},
             {QStringLiteral("cantidad"), cantidad}});
    }
    // Opens one more window on each call, and FrmAlmacenes then points to the newest. Keep the
    // returned pointer to reach an older one.
    TFrmAlmacenes* abrir() {
        ejecutar("AcAlmacenes");
        return FrmAlmacenes;
    }
    int almacenes() { return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Almacenes")).toInt(); }
};

TEST_P(Almacenes, EveryRunOpensAMaximisedWindowWithItsTab) {
    almacen(1, QStringLiteral("Bodega"));
    TFrmAlmacenes* a = abrir();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->subVentana()->isMaximized());
    EXPECT_GE(a->minimumWidth(), 1000);
    EXPECT_GE(a->minimumHeight(), 700);
    EXPECT_EQ(celda(a->DBGrid1, 0, 0), QStringLiteral("Bodega"));
    TFrmAlmacenes* b = abrir();
    ASSERT_NE(b, a);
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Configuración Almacenes"));
    // Activating the first selects its tab; Esc closes it and its tab goes.
    p->mdiArea()->setActiveSubWindow(a->subVentana());
    EXPECT_EQ(tabs()->currentIndex(), 0);
    a->DBGrid1->setFocus();
    QTest::keyClick(a->DBGrid1, Qt::Key_Escape);
    // The first window is closed by now, so only b is used from here on.
    liberarCerradas();
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(FrmAlmacenes, b);
}

TEST_P(Almacenes, OnlyPositiveStockOfItsOwnKeepsAWarehouse) {
    const struct {
        const char* caso;
        std::vector<double> existencias; // the warehouse's stock rows
        bool borrado;
    } casos[] = {
        {"zero and negative rows", {0, -3, 0}, true},
        {"one positive row", {0, 2.5, -4}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one database, so what the previous one left would spoil the counts and
        // the list of web actions.
        sql(QStringLiteral("DELETE FROM Tbl_App_Almacenes"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Existencias"));
        sql(QStringLiteral("DELETE FROM Tbl_Web_Acciones"));
        almacen(6, QStringLiteral("Bodega Sur"));
        almacen(9, QStringLiteral("Otra"));
        existencia(1, 9, 50); // another warehouse's stock counts for nothing here
        // Product 1 is taken by the other warehouse. Each stock row gets a product of its own: 0,
        // 2.5 and -4 go to products 2, 3 and 4.
        int producto = 2;
        for (double e : c.existencias)
            existencia(producto++, 6, e);
        // One row above zero is enough, whatever the sum: 0 + 2.5 - 4 is -1.5 and the delete is
        // still refused.
        const bool positiva =
            std::any_of(c.existencias.begin(), c.existencias.end(), [](double e) { return e > 0; });
        dialogos.shown.clear();
        // The yes is queued only when the question will be asked; a refusal takes no answer, and
        // one left over would fail the check that closes the case.
        if (!positiva)
            dialogos.queueYes();
        TFrmAlmacenes* v = abrir();
        ASSERT_NE(v, nullptr);
        // The delete below acts on row 0, so this makes sure that row is warehouse 6 and not the
        // other one.
        ASSERT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Bodega Sur"));
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
        v->AcBorrar->trigger();

        // Comparing the whole list also proves that a single dialog came up.
        EXPECT_EQ(dialogos.shown,
                  QStringList{
                      positiva ? kConExistencias
                               : QStringLiteral("Estas seguro de querer eliminar el almacen: Bodega Sur?")});
        EXPECT_EQ(almacenes(), c.borrado ? 1 : 2);
        EXPECT_EQ(accionesWeb(), c.borrado ? QStringList{QStringLiteral("Almacenes/B/N/6")} : QStringList{});
        EXPECT_EQ(v->DBGrid1->model()->rowCount(), c.borrado ? 1 : 2);
        // Its rows of zero or negative stock stay.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Existencias WHERE Almacen = 6")).toInt(),
                  static_cast<int>(c.existencias.size()));
        // abrir adds a window each time, so this one is closed before the next case.
        v->Cerrar();
        liberarCerradas();
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
}

TEST_P(Almacenes, ANamelessRowIsNotDeleted) {
    almacen(3, QString());
    TFrmAlmacenes* v = abrir();
    ASSERT_NE(v, nullptr);
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
    v->AcBorrar->trigger();
    // Nor a new row nobody named yet.
    v->AcAgregar->trigger();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 2);
    v->AcBorrar->trigger();
    EXPECT_TRUE(dialogos.shown.isEmpty());
    // The table holds one row and the grid two, because the added row is not stored while it has
    // no name.
    EXPECT_EQ(almacenes(), 1);
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 2);
    EXPECT_TRUE(accionesWeb().isEmpty());
}

QUVO_MOTORES(Almacenes);

} // namespace
