/*
 * Checks the family catalogue from the main window's action down to the database rows: opening and
 * tabs, adding and editing in the grid, deletion, and a failed read. The tests drive the window
 * through its actions and keys, then compare the grid, the tables, the queue of web actions and
 * the recorded dialogs. The main window p, its connection and the dialog recorder come from the
 * fixture and are shared by the steps of a test, so earlier dialogs and windows have to be cleared
 * between cases. The deletion rules are also tested without a window, through TFamilias.
 */
#include "CatalogosPrueba.h"

#include "products/Familias.h"
#include "products/FrmFamilias.h"
#include "shell/RejillaCatalogo.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace platform::db;

namespace {

const QString kConProductos =
    QStringLiteral("No se puede eliminar una familia con productos asignados. Gracias!");
const QString kPregunta = QStringLiteral("En verdad quieres borrar la familia??");

class Familias : public prueba::CatalogosPrueba {
protected:
    // Writes the row straight to the table, so the test fixes the Id: neither the counter nor the
    // queue of web actions is touched.
    void familia(int id, const QString& nombre) {
        sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) "
                           "VALUES (:id, :nombre, 10, TRUE)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}});
    }
    // FrmFamilias is a guarded pointer that reads null when no window exists, so a caller has to
    // check the result before using it.
    TFrmFamilias* abrir() {
        ejecutar("AcFamiliasyCategorias");
        return FrmFamilias;
    }
    int familias() { return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Familias")).toInt(); }
};

TEST_P(Familias, OpensOnceFromTheMainWindowSelectsItsTabAndClosesOnEsc) {
    familia(7, QStringLiteral("Limpieza"));
    familia(3, QStringLiteral("Abarrotes"));
    ASSERT_FALSE(p->FamiliasOpen);
    TFrmFamilias* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(p->FamiliasOpen);
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Catálogo de Familias"));
    EXPECT_FALSE(tabs()->tabIcon(0).isNull());
    EXPECT_EQ(tabs()->currentIndex(), 0);
    // Ordered by name.
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Abarrotes"));
    EXPECT_EQ(celda(v->DBGrid1, 1, 0), QStringLiteral("Limpieza"));

    // With another window in front, choosing the catalogue again brings this one forward.
    ejecutar("AcAlmacenes");
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(abrir(), v);
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(p->mdiArea()->activeSubWindow(), v->subVentana());
    EXPECT_EQ(tabs()->currentIndex(), 0);

    // Esc on the grid closes it: the flag goes down and its tab goes.
    v->DBGrid1->setFocus();
    QTest::keyClick(v->DBGrid1, Qt::Key_Escape);
    // The pointer reads null once the window is destroyed, not merely closed, so the closed
    // windows are freed before the checks.
    liberarCerradas();
    EXPECT_TRUE(FrmFamilias.isNull());
    EXPECT_FALSE(p->FamiliasOpen);
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Configuración Almacenes"));

    // Closed, the action makes a new one.
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(Familias, ANewFamilyTakesTheCounterAndEveryPostMarksItUnsynchronised) {
    // The new row takes the counter's present value, 40, and leaves 41 for the next one.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 40 WHERE Id = 1"));
    TFrmFamilias* v = abrir();
    ASSERT_NE(v, nullptr);
    // The grid's context menu adds as the toolbar does: none on an untouched new row.
    EXPECT_TRUE(v->DBGrid1->actions().contains(v->AgregarFamilia));
    EXPECT_TRUE(v->DBGrid1->actions().contains(v->BorrarFamilia));
    v->AgregarFamilia->trigger();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 1);
    v->AgregarFamilia->trigger();
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 1);

    escribir(v->DBGrid1, 0, 0, QStringLiteral("Ferretería"), false);
    escribir(v->DBGrid1, 0, 1, QStringLiteral("35"));
    EXPECT_EQ(consecutivo(1), 41);
    auto fila =
        first(p->cnn,
              QStringLiteral("SELECT Nombre, Porcentaje, Sincronizado FROM Tbl_App_Familias WHERE Id = 40"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(0).toString(), QStringLiteral("Ferretería"));
    EXPECT_EQ(fila->value(1).toInt(), 35);
    EXPECT_FALSE(fila->value(2).toBool());

    // A change stores the row again, unsynchronised; an empty percentage is no value.
    sql(QStringLiteral("UPDATE Tbl_App_Familias SET Sincronizado = TRUE"));
    escribir(v->DBGrid1, 0, 1, QString());
    // Still one row: the edit updated Id 40 instead of inserting another.
    EXPECT_EQ(familias(), 1);
    // The cleared percentage must come back as NULL, not as 0.
    EXPECT_TRUE(isNull(valor(QStringLiteral("SELECT Porcentaje FROM Tbl_App_Familias WHERE Id = 40"))));
    EXPECT_FALSE(valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Familias WHERE Id = 40")).toBool());
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(Familias, DeletionFromTheContextMenu) {
    const struct {
        const char* caso;
        bool conProducto; // a product belongs to the family
    } casos[] = {{"used", true}, {"free, yes", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both cases start from the same two families and an empty queue, so the counts below
        // belong to one pass.
        sql(QStringLiteral("DELETE FROM Tbl_App_Familias"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Productos"));
        sql(QStringLiteral("DELETE FROM Tbl_Web_Acciones"));
        familia(12, QStringLiteral("Bebidas"));
        familia(13, QStringLiteral("Cremería"));
        if (c.conProducto)
            sql(QStringLiteral(
                "INSERT INTO Tbl_App_Productos (Id, Nombre, Familia) VALUES (900, 'Refresco', 12)"));
        dialogos.shown.clear();
        TFrmFamilias* v = abrir();
        ASSERT_NE(v, nullptr);
        // Row 0 is Bebidas, Id 12, because the grid goes by name; the deletion acts on the current
        // row.
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
        // A used family is refused before the question, so an answer queued there would stay
        // unread and fail the last check of the pass.
        if (!c.conProducto)
            dialogos.queueYes();
        v->BorrarFamilia->trigger();

        const bool borrada = !c.conProducto;
        EXPECT_EQ(dialogos.shown, QStringList{c.conProducto ? kConProductos : kPregunta});
        EXPECT_EQ(familias(), borrada ? 1 : 2);
        EXPECT_EQ(accionesWeb(), borrada ? QStringList{QStringLiteral("Familias/B/N/12")} : QStringList{});
        EXPECT_EQ(v->DBGrid1->model()->rowCount(), borrada ? 1 : 2);
        EXPECT_EQ(celda(v->DBGrid1, 0, 0), borrada ? QStringLiteral("Cremería") : QStringLiteral("Bebidas"));
        // Closing makes the next pass open a new window, which reads the rows inserted for it.
        v->Cerrar();
        liberarCerradas();
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
}

TEST_P(Familias, ThePlainDeletionChecksTheProductsInItsTransaction) {
    familia(20, QStringLiteral("Papelería"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Familia) VALUES (901, 'Cuaderno', 20)"));
    // The refusal is a false result, and it leaves both the family and the queue as they were.
    EXPECT_FALSE(TFamilias::Borrar(*p, 20));
    EXPECT_EQ(familias(), 1);
    EXPECT_TRUE(accionesWeb().isEmpty());
    // With the product moved to family 0, nothing refers to family 20 and the same call succeeds.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Familia = 0"));
    EXPECT_TRUE(TFamilias::Borrar(*p, 20));
    EXPECT_EQ(familias(), 0);
    EXPECT_EQ(accionesWeb(), QStringList{QStringLiteral("Familias/B/N/20")});
    // A family already gone leaves no second queue row.
    EXPECT_TRUE(TFamilias::Borrar(*p, 20));
    EXPECT_EQ(accionesWeb().size(), 1);
    // Changing a family that another workstation deleted is an error, not a silent success.
    EXPECT_THROW(TFamilias::Guardar(*p, 20, QStringLiteral("Papelería"), 5), DbError);
}

TEST_P(Familias, AWindowThatCannotReadItsTableOpensNoTab) {
    // Renaming the table makes the window's query fail while the other tables can still be read.
    sql(QStringLiteral("ALTER TABLE Tbl_App_Familias RENAME TO Tbl_App_FamiliasAparte"));
    p->Accion(QStringLiteral("AcFamiliasyCategorias"))->trigger();
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(FrmFamilias.isNull());
    EXPECT_FALSE(p->FamiliasOpen);
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());
    // An area left with updates off would stop repainting, so a failed opening has to leave them
    // on.
    EXPECT_TRUE(p->mdiArea()->updatesEnabled());
}

QUVO_MOTORES(Familias);

} // namespace
