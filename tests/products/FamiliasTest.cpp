#include "CatalogosPrueba.h"

#include "products/Familias.h"
#include "products/FrmFamilias.h"
#include "shell/RejillaCatalogo.h"

#include <QAction>
#include <QLineEdit>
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
    void familia(int id, const QString& nombre) {
        sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) "
                           "VALUES (:id, :nombre, 10, TRUE)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}});
    }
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
    // Ordered by name, with the two columns the user edits.
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Abarrotes"));
    EXPECT_EQ(celda(v->DBGrid1, 1, 0), QStringLiteral("Limpieza"));
    EXPECT_EQ(v->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Porcentaje Ganancia Precio 1"));
    EXPECT_EQ(v->DBGrid1->columnWidth(0), 300);

    // With another window in front, choosing the catalogue again brings this one forward.
    ejecutar("AcAlmacenes");
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(abrir(), v);
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(p->mdiArea()->activeSubWindow(), v->subVentana());
    EXPECT_EQ(tabs()->currentIndex(), 0);

    // Esc inside a cell only undoes the typing; on the grid it closes the window.
    escribir(v->DBGrid1, 0, 0, QStringLiteral("Otra cosa"), false);
    QTest::keyClick(p->focusWidget(), Qt::Key_Escape);
    liberarCerradas();
    ASSERT_FALSE(FrmFamilias.isNull());
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Abarrotes"));
    v->DBGrid1->setFocus();
    QTest::keyClick(v->DBGrid1, Qt::Key_Escape);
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
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 40 WHERE Id = 1"));
    TFrmFamilias* v = abrir();
    ASSERT_NE(v, nullptr);
    v->AcAgregar->trigger();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(p->focusWidget(), v->DBGrid1);
    // A second "Agregar" on the untouched row adds none; neither does the context menu's.
    v->AgregarFamilia->trigger();
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(v->DBGrid1->actions().contains(v->AgregarFamilia));
    EXPECT_TRUE(v->DBGrid1->actions().contains(v->BorrarFamilia));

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
    EXPECT_FALSE(v->DBGrid1->FilaNueva());

    // A change stores the same row again, unsynchronised; an empty percentage is no value.
    sql(QStringLiteral("UPDATE Tbl_App_Familias SET Sincronizado = TRUE"));
    escribir(v->DBGrid1, 0, 1, QString());
    EXPECT_EQ(familias(), 1);
    EXPECT_EQ(consecutivo(1), 41);
    EXPECT_TRUE(isNull(valor(QStringLiteral("SELECT Porcentaje FROM Tbl_App_Familias WHERE Id = 40"))));
    EXPECT_FALSE(valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Familias WHERE Id = 40")).toBool());

    // The name takes at most the field's 50 characters.
    escribir(v->DBGrid1, 0, 0, QString(60, QLatin1Char('x')));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Familias WHERE Id = 40")).toString(),
              QString(50, QLatin1Char('x')));

    // Leaving an edited row for another stores it too.
    v->AgregarFamilia->trigger();
    escribir(v->DBGrid1, 1, 0, QStringLiteral("Dulcería"), false);
    EXPECT_EQ(familias(), 1);
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Familias WHERE Id = 41")).toString(),
              QStringLiteral("Dulcería"));
    EXPECT_EQ(consecutivo(1), 42);
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(Familias, AFailedPostKeepsTheRowInEditAndGivesTheNumberBack) {
    // The counter behind the table: the next number is taken already.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 5 WHERE Id = 1"));
    familia(5, QStringLiteral("Existente"));
    TFrmFamilias* v = abrir();
    ASSERT_NE(v, nullptr);
    v->AcAgregar->trigger();
    escribir(v->DBGrid1, 1, 0, QStringLiteral("Nueva"));
    // Enter swallows the error: no message, the row stays new and edited, no number spent.
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_TRUE(v->DBGrid1->FilaNueva());
    EXPECT_EQ(celda(v->DBGrid1, 1, 0), QStringLiteral("Nueva"));
    EXPECT_EQ(familias(), 1);
    EXPECT_EQ(consecutivo(1), 5);

    // Leaving it, by mouse or by key, shows the database's error instead, and the cursor stays on
    // the row to correct, with only its cell selected.
    clic(v->DBGrid1, 0, 0);
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(v->DBGrid1->selectionModel()->selectedIndexes(), QModelIndexList{v->DBGrid1->currentIndex()});
    QTest::keyClick(v->DBGrid1, Qt::Key_Up);
    EXPECT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), 1);
    // A double click on the other row opens no cell there.
    QTest::mouseDClick(v->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                       v->DBGrid1->visualRect(v->DBGrid1->model()->index(0, 0)).center());
    for (const QLineEdit* e : v->DBGrid1->viewport()->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), 1);
    // Nor does "Agregar" leave it: no row is added.
    v->AcAgregar->trigger();
    EXPECT_EQ(dialogos.messages().size(), 3);
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(familias(), 1);
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Existente"));

    // Once the clash is gone, Enter on the row stores it with the counter's number.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 6 WHERE Id = 1"));
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(1, 0));
    QTest::keyClick(v->DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(v->DBGrid1->FilaNueva());
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Familias WHERE Id = 6")).toString(),
              QStringLiteral("Nueva"));
    EXPECT_EQ(consecutivo(1), 7);
}

TEST_P(Familias, WhatTheGridShowsIsWhatTheTableHolds) {
    familia(3, QStringLiteral("Abarrotes"));
    familia(4, QStringLiteral("Limpieza"));
    TFrmFamilias* v = abrir();
    ASSERT_NE(v, nullptr);
    QTableView* g = v->DBGrid1;
    const auto igual = [&] {
        EXPECT_EQ(columna(g, 0), lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Familias")));
    };

    // A new row nobody typed in goes when the cursor leaves it, by key or by mouse.
    v->AcAgregar->trigger();
    ASSERT_EQ(g->model()->rowCount(), 3);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->currentIndex().row(), 1);
    igual();
    v->AcAgregar->trigger();
    clic(g, 0, 0);
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->currentIndex().row(), 0);
    igual();

    // A name and Enter stores it; a name typed in another row is stored when the user clicks away.
    v->AcAgregar->trigger();
    escribir(g, 2, 0, QStringLiteral("Bebidas"));
    igual();
    escribir(g, 0, 0, QStringLiteral("Abarrotes finos"), false);
    clic(g, 1, 0);
    EXPECT_EQ(g->currentIndex().row(), 1);
    igual();
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Familias")),
              (QStringList{QStringLiteral("Abarrotes finos"), QStringLiteral("Bebidas"),
                           QStringLiteral("Limpieza")}));

    // No keeps the family, Yes deletes it from the grid and the table.
    dialogos.queueNo();
    dialogos.queueYes();
    clic(g, 2, 0);
    ASSERT_EQ(celda(g, 2, 0), QStringLiteral("Bebidas"));
    v->AcBorrar->trigger();
    EXPECT_EQ(g->model()->rowCount(), 3);
    igual();
    v->AcBorrar->trigger();
    EXPECT_EQ(g->model()->rowCount(), 2);
    igual();

    // Esc closes it; opened again it shows the table in order.
    cerrarConEsc(g);
    ASSERT_TRUE(FrmFamilias.isNull());
    v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Abarrotes finos"));
    EXPECT_EQ(celda(v->DBGrid1, 1, 0), QStringLiteral("Limpieza"));
    g = v->DBGrid1;
    igual();
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_FALSE(dialogos.pendingAnswers());
}

TEST_P(Familias, DeletionFromTheToolbarOrTheContextMenu) {
    const struct {
        const char* caso;
        bool menu;        // the context menu's "Borrar Familia" instead of the toolbar's "Borrar"
        bool conProducto; // a product belongs to the family
        bool si;          // the answer to the question (when asked)
    } casos[] = {
        {"used, toolbar", false, true, false},      {"used, menu", true, true, false},
        {"free, toolbar, yes", false, false, true}, {"free, menu, yes", true, false, true},
        {"free, toolbar, no", false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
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
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
        if (!c.conProducto)
            c.si ? dialogos.queueYes() : dialogos.queueNo();
        (c.menu ? v->BorrarFamilia : v->AcBorrar)->trigger();

        const bool borrada = !c.conProducto && c.si;
        EXPECT_EQ(dialogos.shown, QStringList{c.conProducto ? kConProductos : kPregunta});
        EXPECT_EQ(familias(), borrada ? 1 : 2);
        EXPECT_EQ(accionesWeb(), borrada ? QStringList{QStringLiteral("Familias/B/N/12")} : QStringList{});
        EXPECT_EQ(v->DBGrid1->model()->rowCount(), borrada ? 1 : 2);
        EXPECT_EQ(celda(v->DBGrid1, 0, 0), borrada ? QStringLiteral("Cremería") : QStringLiteral("Bebidas"));
        v->Cerrar();
        liberarCerradas();
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
}

TEST_P(Familias, ARowNeverStoredOnlyLeavesTheGrid) {
    // Products without a family hold 0, the Id of a row not stored yet: they must not block it.
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Familia) VALUES (900, 'Suelto', 0)"));
    const qint64 antes = consecutivo(1);
    TFrmFamilias* v = abrir();
    ASSERT_NE(v, nullptr);
    v->AcAgregar->trigger();
    escribir(v->DBGrid1, 0, 0, QStringLiteral("Borrador"), false);
    dialogos.queueYes();
    v->AcBorrar->trigger();
    EXPECT_EQ(dialogos.shown, QStringList{kPregunta});
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(familias(), 0);
    EXPECT_TRUE(accionesWeb().isEmpty());
    EXPECT_EQ(consecutivo(1), antes);
    // An empty grid deletes nothing and asks nothing.
    v->AcBorrar->trigger();
    EXPECT_EQ(dialogos.shown.size(), 1);
}

TEST_P(Familias, ThePlainDeletionChecksTheProductsInItsTransaction) {
    familia(20, QStringLiteral("Papelería"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Familia) VALUES (901, 'Cuaderno', 20)"));
    EXPECT_FALSE(TFamilias::Borrar(p->cnn, 20));
    EXPECT_EQ(familias(), 1);
    EXPECT_TRUE(accionesWeb().isEmpty());
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Familia = 0"));
    EXPECT_TRUE(TFamilias::Borrar(p->cnn, 20));
    EXPECT_EQ(familias(), 0);
    EXPECT_EQ(accionesWeb(), QStringList{QStringLiteral("Familias/B/N/20")});
    // A family already gone leaves no second queue row.
    EXPECT_TRUE(TFamilias::Borrar(p->cnn, 20));
    EXPECT_EQ(accionesWeb().size(), 1);
    // Changing a family that another workstation deleted is an error, not a silent success.
    EXPECT_THROW(TFamilias::Guardar(p->cnn, 20, QStringLiteral("Papelería"), 5), DbError);
}

TEST_P(Familias, AWindowThatCannotReadItsTableOpensNoTab) {
    sql(QStringLiteral("ALTER TABLE Tbl_App_Familias RENAME TO Tbl_App_FamiliasAparte"));
    p->Accion(QStringLiteral("AcFamiliasyCategorias"))->trigger();
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(FrmFamilias.isNull());
    EXPECT_FALSE(p->FamiliasOpen);
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(p->mdiArea()->updatesEnabled());
}

QUVO_MOTORES(Familias);

} // namespace
