/*
 * Drives the product catalogue window and the product search through their own widgets and checks
 * the rows they leave in the database, once per engine the fixture is given. A test opens the
 * window, starts an add or an edit, types into the boxes and presses Return to save. It then looks
 * at three places: the dialogs recorded in dialogos, the mode and boxes of the window, and the
 * tables. The helpers keep that order, because Return saves only while the window is adding or
 * modifying. Rows a test needs beforehand are inserted straight into the database, and a trigger
 * that raises an error stands in for a failed write.
 */
#include "VentanasPrueba.h"
#include <QLabel>

#include "products/FrmBuscaProductos.h"
#include "products/FrmProductos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace platform::db;

namespace {

// These texts are compared whole with what the dialog shows, so a change of wording, accent or
// punctuation in the window has to be made here as well.
const QString kFaltanDatos = QStringLiteral(
    "Te faltan datos importantes (Nombre, Familia, Precio 1, Mínimo, Máximo, Proveedor o Costo)");
// Differs from the next text only in the words after "igual al", which tell the user which of the
// two code boxes holds the clash. The conflict test relies on that difference to know which box
// was refused.
const QString kBarrasRepetido = QStringLiteral("Ya existe un código de barras, o un Id, o un código de "
                                               "proveedor igual al código de barras seleccionado, por "
                                               "favor selecciona uno diferente, Gracias!");
const QString kProveedorRepetido = QStringLiteral("Ya existe un código de barras, o un Id, o un código de "
                                                  "proveedor igual al código de proveedor seleccionado, "
                                                  "por favor selecciona uno diferente, Gracias!");
const QString kSinCosto = QStringLiteral("Por favor asegúrate de tener un costo capturado, gracias!");

// Adds the product window's own steps to the general window fixture. GetParam() is the database
// engine, needed here where the SQL differs between engines and where only one of them should
// write pictures.
class Productos : public prueba::VentanasPrueba {
protected:
    // FrmProductos points to the window opened last, so the pointer has to be copied right after
    // the action runs; a second call makes it point elsewhere. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value, so after a failure the caller
    // receives null.
    TFrmProductos* abrir() {
        ejecutar("AcProductos");
        TFrmProductos* v = FrmProductos;
        EXPECT_NE(v, nullptr);
        return v;
    }
    // F1 and the data every product needs: name, family, supplier, cost 58 with taxes, bounds.
    void nuevo(TFrmProductos* v, const QString& nombre) {
        tecla(v->DBGrid3, Qt::Key_F1);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with a window that is not adding.
        ASSERT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
        teclear(v->txtnombre, nombre);
        v->CmbFamilias->setCurrentIndex(v->CmbFamilias->findText(QStringLiteral("Abarrotes")));
        v->cmbproveedores->setCurrentIndex(0);
        // click() toggles, so this counts on F1 having left the box unticked. It comes before the
        // cost so that the 58 typed next is read as a cost with taxes included, which makes 50.00
        // before taxes.
        v->ChkGrabable->click();
        teclear(v->txtcosto, QStringLiteral("58"));
        teclear(v->txtminimo, QStringLiteral("2"));
        teclear(v->txtmaximo, QStringLiteral("20"));
    }
    // F3 edits whichever product the window is showing, so the product has to be shown first. As
    // in nuevo(), a failed check returns from the helper only.
    void modificar(TFrmProductos* v, int id) {
        v->MostrarProducto(id);
        tecla(v->DBGrid3, Qt::Key_F3);
        ASSERT_EQ(v->modo(), TFrmProductos::Modo::Modificando);
    }
    // The key goes to the name box, which is enabled only while adding or modifying. A test that
    // calls this must have started one of the two, and afterwards modo() tells whether the save
    // went through: Navegando if it did, the earlier mode if it was refused.
    void aceptar(TFrmProductos* v) { tecla(v->txtnombre, Qt::Key_Return); }
    // Makes every insert into `tabla` fail.
    void bloquear(const QString& tabla) {
        // Both branches raise an error before the row goes in, so the statement that tried to
        // insert it fails inside the save. SQLite can raise from the trigger body, while
        // PostgreSQL needs a trigger function, which must exist before the trigger that names it.
        // The names are fixed, so a database can take this once. Call it after inserting by hand
        // any row that `tabla` needs.
        if (GetParam() == Engine::SQLite) {
            sql("CREATE TRIGGER bloqueo BEFORE INSERT ON " + tabla +
                " BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
            return;
        }
        sql(QStringLiteral(
            "CREATE FUNCTION bloqueo() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'bloqueada'; "
            "END $$ LANGUAGE plpgsql"));
        sql("CREATE TRIGGER bloqueo BEFORE INSERT ON " + tabla + " FOR EACH ROW EXECUTE FUNCTION bloqueo()");
    }
    int filas(const QString& tabla) { return valor("SELECT COUNT(*) FROM " + tabla).toInt(); }
    // Column names cannot be bound as SQL parameters, so the name is joined into the text and only
    // the Id is bound. Pass literals for the column.
    QVariant columna(int id, const QString& col) {
        return valor("SELECT " + col + " FROM Tbl_App_Productos WHERE Id = :id",
                     {{QStringLiteral("id"), id}});
    }
};

TEST_P(Productos, TheOwnerCreatesAProductWithPricesAndTaxes) {
    // The counter holds the Id the next new product will get, so it is read before the add; the
    // save moves it on by one.
    const qint64 siguiente = valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong();
    TFrmProductos* v = abrir();
    nuevo(v, QStringLiteral("Jabón de tocador"));
    EXPECT_EQ(v->TxtCostoSIVA->text(), QStringLiteral("50.00"));
    // Margins make the prices from the cost; typing a price makes the margin.
    teclear(v->Margen[0], QStringLiteral("35"));
    // The tax rate is 16 %, so a margin of 35 on the cost of 50.00 gives 50 × 1.35 = 67.50, and
    // 67.50 × 1.16 = 78.30 with taxes. The other two rows go the opposite way: 100 is twice the
    // cost, a margin of 100, and 87 with taxes is 87 / 1.16 = 75.00, a margin of 50. Margins are
    // taken on the cost before taxes.
    EXPECT_EQ(v->Precio[0]->text(), QStringLiteral("67.50"));
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("78.30"));
    teclear(v->Precio[1], QStringLiteral("100"));
    EXPECT_EQ(v->PrecioCIVA[1]->text(), QStringLiteral("116.00"));
    EXPECT_EQ(v->Margen[1]->text(), QStringLiteral("100"));
    teclear(v->PrecioCIVA[2], QStringLiteral("87"));
    EXPECT_EQ(v->Precio[2]->text(), QStringLiteral("75.00"));
    EXPECT_EQ(v->Margen[2]->text(), QStringLiteral("50"));
    teclear(v->TxtExistencia, QStringLiteral("5"));
    teclear(v->txtcodigobarras, QStringLiteral("7501000000017"));
    aceptar(v);

    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    const int id = static_cast<int>(siguiente);
    EXPECT_EQ(valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong(),
              siguiente + 1);
    EXPECT_EQ(columna(id, QStringLiteral("Nombre")).toString(), QStringLiteral("Jabón de tocador"));
    EXPECT_DOUBLE_EQ(columna(id, QStringLiteral("Precio1")).toDouble(), 67.5);
    EXPECT_DOUBLE_EQ(columna(id, QStringLiteral("Precio2")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(columna(id, QStringLiteral("Precio3")).toDouble(), 75);
    // The cost is stored with taxes, 58, while Precio1 to Precio3 are stored without them.
    EXPECT_DOUBLE_EQ(columna(id, QStringLiteral("Costo")).toDouble(), 58);
    EXPECT_DOUBLE_EQ(columna(id, QStringLiteral("PorcentajeGananciaP1")).toDouble(), 35);
    // The 3 and the 4 are Ids from the fixture's data: the family picked by its text and the
    // supplier in the first position of its list. A change in that data or in the order of the
    // suppliers changes them.
    EXPECT_EQ(columna(id, QStringLiteral("Familia")).toInt(), 3);
    EXPECT_EQ(columna(id, QStringLiteral("Proveedor")).toInt(), 4);
    EXPECT_EQ(columna(id, QStringLiteral("TipoProducto")).toInt(), 1);
    EXPECT_TRUE(columna(id, QStringLiteral("Grabable")).toBool());
    for (const char* falso : {"Sellado", "Fraccional", "Sincronizado", "ExSincronizado", "TasaCero"})
        EXPECT_FALSE(columna(id, QString::fromLatin1(falso)).toBool()) << falso;
    // A new product's prices are its first ones: no history; its opening stock is an adjustment.
    EXPECT_EQ(filas(QStringLiteral("Tbl_Hist_PreciosyCostos")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexAjustes WHERE Codigo = :id"),
                    {{QStringLiteral("id"), id}})
                  .toDouble(),
              5);
    // The list and the record page show the saved product.
    EXPECT_EQ(v->DBEdit1->text(), QString::number(id));
    EXPECT_EQ(v->LblProd->text(), QStringLiteral("Jabón de tocador"));
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("78.30"));
    EXPECT_EQ(v->TxtCostoSIVA->text(), QStringLiteral("50.00"));
    // Back in browsing mode the record page is read-only, which is why aceptar() cannot be used
    // again without F1 or F3.
    EXPECT_FALSE(v->txtnombre->isEnabled());
}

// Half an emoji pasted into the name is stored as U+FFFD on both engines: the character after it
// (a quote, a letter) stays.
TEST_P(Productos, HalfAnEmojiPastedInTheNameKeepsTheCharacterAfterIt) {
    // One is the first half of a surrogate pair and the other the second half, each without its
    // partner. Neither can be written as valid UTF-8, and a careless conversion could swallow the
    // quote that follows it.
    for (const char16_t mitad : {u'\xD83D', u'\xDE00'}) {
        SCOPED_TRACE(int(mitad));
        const int id = static_cast<int>(
            valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong());
        TFrmProductos* v = abrir();
        nuevo(v, QStringLiteral("Pan"));
        v->txtnombre->selectAll();
        // insert() over the selected text acts like a paste: the whole string, with the lone half
        // in it, arrives in one step instead of key by key.
        v->txtnombre->insert(QStringLiteral("Pan ") + QChar(mitad) + QStringLiteral("\"dulce\""));
        teclear(v->Precio[0], QStringLiteral("75"));
        aceptar(v);
        EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
        EXPECT_EQ(columna(id, QStringLiteral("Nombre")).toString(), QStringLiteral("Pan \uFFFD\"dulce\""));
        v->close();
        // The second pass opens a window of its own, so the first is closed and freed here, and
        // the Id is read again at the top because the save has used one.
        liberarCerradas();
    }
}

TEST_P(Productos, MissingDataKeepsTheWindowAddingAndWritesNothing) {
    TFrmProductos* v = abrir();
    // nuevo() is not used here, since it would fill in the family, supplier, cost and bounds that
    // have to be missing.
    tecla(v->DBGrid3, Qt::Key_F1);
    teclear(v->txtnombre, QStringLiteral("Sin familia"));
    aceptar(v);
    EXPECT_EQ(dialogos.lastMessage(), kFaltanDatos);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
    EXPECT_EQ(v->txtnombre->text(), QStringLiteral("Sin familia"));
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 0);
    // A price typed before any cost cannot have a margin.
    teclear(v->Precio[0], QStringLiteral("9"));
    tecla(v->Precio[0], Qt::Key_Tab);
    EXPECT_EQ(dialogos.lastMessage(), kSinCosto);
    // Esc gives the add up.
    tecla(v->txtnombre, Qt::Key_Escape);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 0);
}

TEST_P(Productos, APriceBeforeTheCostIsTypedWholeAndTheCostIsAskedForOnLeavingIt) {
    TFrmProductos* v = abrir();
    tecla(v->DBGrid3, Qt::Key_F1);
    teclear(v->Precio[0], QStringLiteral("18.50"));
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(v->Precio[0]->text(), QStringLiteral("18.50"));
    // F1 leaves the taxable box unticked and this test does not touch it, so the price with taxes
    // equals the price without them.
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("18.50"));
    tecla(v->Precio[0], Qt::Key_Tab);
    // The whole list is compared, not just its last entry: the question about the cost must come
    // once, on leaving the box, and not after each of the five characters typed.
    EXPECT_EQ(dialogos.messages(), QStringList{kSinCosto});

    // Tab reaches the cost before the prices, and the cost puts every price on its margin.
    v->Txtunidadespaquete->setFocus();
    for (QLineEdit* siguiente : {v->txtcosto, v->TxtCostoSIVA, v->Precio[0]}) {
        // The key goes to whichever widget has the focus, so each step starts where the one before
        // ended. If one step lands elsewhere, the following ones fail too.
        tecla(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), siguiente) << siguiente->objectName().toStdString();
    }
    // A margin can be typed while the cost is still empty, and it waits there. When 58 arrives,
    // with no taxes ticked, the price becomes 58 × 1.5 = 87.00 in place of the 18.50 typed
    // earlier. The message count stays at 1, so neither step asks for the cost again.
    teclear(v->Margen[0], QStringLiteral("50"));
    teclear(v->txtcosto, QStringLiteral("58"));
    EXPECT_EQ(v->Precio[0]->text(), QStringLiteral("87.00"));
    EXPECT_EQ(v->Margen[0]->text(), QStringLiteral("50"));
    EXPECT_EQ(dialogos.messages().size(), 1);
}

// The product list and the product search show each product on one line, with whole headers and
// codes and amounts in two decimals; a reviewer finds their pictures in the test output folder.
TEST_P(Productos, ProductGridsReadOnOneLineWithWholeHeadersAndTwoDecimals) {
    producto(31, QStringLiteral("Refresco de cola de seiscientos mililitros en botella retornable"),
             {{QStringLiteral("Precio1"), 18.5},
              {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501055300075")}});
    producto(32, QStringLiteral("Jabón de barra"), {{QStringLiteral("Precio1"), 9.0}});
    p->resize(1280, 800);
    TFrmProductos* v = abrir();
    TFrmBuscaProductos* b = FrmBuscaProductos;
    ASSERT_NE(b, nullptr);
    b->resize(1100, 500);
    b->show();
    teclear(b->Edit1, QStringLiteral("Refresco"));
    // Fires the search timer by the name of its signal, so the test does not wait for its
    // interval. invokeMethod returns false if no such method exists, and the test stops there.
    ASSERT_TRUE(QMetaObject::invokeMethod(b->Timer1, "timeout"));
    QApplication::processEvents();
    // The numbers are column positions in each grid's model, so a column added or moved in either
    // list has to be followed here. The same product reads 18.50 in the catalogue, which shows the
    // price before taxes, and 21.46 in the search, which is 18.5 × 1.16.
    const struct {
        QTableView* rejilla;
        int precio, barras;
        const char* precioVisto;
        QWidget* ventana;
        const char* foto;
    } casos[] = {{v->DBGrid3, 3, 11, "18.50", v, "lista-de-productos"},
                 {b->DBGrid1, 2, 9, "21.46", b, "busqueda-de-productos"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.foto);
        QTableView* g = c.rejilla;
        ASSERT_GE(g->model()->rowCount(), 1);
        EXPECT_FALSE(g->wordWrap());
        const QModelIndex precio = g->model()->index(0, c.precio);
        auto* delegado = qobject_cast<QStyledItemDelegate*>(g->itemDelegateForColumn(c.precio));
        ASSERT_NE(delegado, nullptr);
        // The model holds the bare number, so the text is asked of the delegate that paints the
        // column. Without a delegate of its own the column would fail the check above.
        EXPECT_EQ(delegado->displayText(precio.data(), QLocale()), QString::fromLatin1(c.precioVisto));
        EXPECT_GE(g->columnWidth(c.barras),
                  g->fontMetrics().horizontalAdvance(QStringLiteral("7501055300075")));
        for (int col = 0; col < g->model()->columnCount(); ++col) {
            const QString titulo = g->model()->headerData(col, Qt::Horizontal).toString();
            if (col == 1 || g->isColumnHidden(col))
                continue; // the name takes what is left
            EXPECT_GE(g->columnWidth(col), g->horizontalHeader()->fontMetrics().horizontalAdvance(titulo))
                << titulo.toStdString();
        }
        // The file name does not include the engine, so a second engine's run would overwrite the
        // same picture.
        if (GetParam() == Engine::SQLite) {
            const QString archivo =
                carpetaSalida() + u'/' + QString::fromLatin1(c.foto) + QStringLiteral(".png");
            EXPECT_TRUE(c.ventana->grab().save(archivo)) << archivo.toStdString();
        }
    }
}

TEST_P(Productos, ATypedIdMustBeANumber) {
    p->ConfIdManual = 1;
    TFrmProductos* v = abrir();
    nuevo(v, QStringLiteral("Jabón"));
    // The box takes digits only; a text put there some other way is refused on saving.
    teclear(v->DBEdit1, QStringLiteral("abc"));
    EXPECT_TRUE(v->DBEdit1->text().isEmpty());
    // QLineEdit::setText() does not consult the validator, so this gets letters into a box that
    // refuses them from the keyboard.
    v->DBEdit1->setText(QStringLiteral("abc"));
    aceptar(v);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor captura el Id del producto, Gracias!"));
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 0);
    v->DBEdit1->clear();
    teclear(v->DBEdit1, QStringLiteral("77"));
    aceptar(v);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_EQ(columna(77, QStringLiteral("Nombre")).toString(), QStringLiteral("Jabón"));
}

// A typed cost of 0 differs from an empty cost box. With an empty one a price brings up the
// request for a cost, while with 0 there is nothing to divide by, so the margin is put at 0 and no
// message appears.
TEST_P(Productos, ACostOfZeroGivesAZeroMarginWithoutAMessage) {
    TFrmProductos* v = abrir();
    tecla(v->DBGrid3, Qt::Key_F1);
    teclear(v->txtcosto, QStringLiteral("0"));
    EXPECT_TRUE(v->TxtCostoSIVA->text().isEmpty());
    teclear(v->Precio[0], QStringLiteral("10"));
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("10.00"));
    EXPECT_EQ(v->Margen[0]->text(), QStringLiteral("0"));
}

TEST_P(Productos, ANewProductDoesNotInheritTheDiscountLockShownBefore) {
    producto(43, QStringLiteral("Galletas"), {{QStringLiteral("BloquearDescuentos"), true}});
    TFrmProductos* v = abrir();
    // The locked product must be on screen before F1, otherwise there would be no tick to carry
    // over and the test would prove nothing. The saved column is checked as well as the box.
    v->MostrarProducto(43);
    EXPECT_TRUE(v->ChkBloquearDescuentos->isChecked());
    nuevo(v, QStringLiteral("Jabón"));
    EXPECT_FALSE(v->ChkBloquearDescuentos->isChecked());
    aceptar(v);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_FALSE(valor(QStringLiteral("SELECT BloquearDescuentos FROM Tbl_App_Productos WHERE Nombre = :n"),
                       {{QStringLiteral("n"), QStringLiteral("Jabón")}})
                     .toBool());
}

TEST_P(Productos, EditingAPriceWritesTwoHistoryRowsAndAChangedStockAnAdjustment) {
    producto(40, QStringLiteral("Cloro"),
             {{QStringLiteral("Precio2"), 10.0}, {QStringLiteral("Existencia"), 5.0}});
    // Stock in a second warehouse, apart from the 5 units in the product's own row. The adjustment
    // has to count both when it notes the stock after the change.
    sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) "
                       "VALUES (40, 2, 4, TRUE)"));
    TFrmProductos* v = abrir();
    modificar(v, 40);
    teclear(v->Precio[1], QStringLiteral("12"));
    teclear(v->TxtExistencia, QStringLiteral("8"));
    aceptar(v);
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(columna(40, QStringLiteral("Precio2")).toDouble(), 12);

    QStringList historia;
    QSqlQuery q = exec(p->cnn, QStringLiteral("SELECT Producto, Tipo, Valor, Usuario, Modulo FROM "
                                              "Tbl_Hist_PreciosyCostos ORDER BY Modulo"));
    // The value goes through a double and QString::number so that both engines give "12", whatever
    // number of decimals the driver returns. Sorting by Modulo settles the order of the two rows,
    // which are otherwise equal.
    while (q.next())
        historia << QStringLiteral("%1/%2/%3/%4/%5")
                        .arg(q.value(0).toString(), q.value(1).toString(),
                             QString::number(q.value(2).toDouble()), q.value(3).toString(),
                             q.value(4).toString());
    EXPECT_EQ(historia, (QStringList{QStringLiteral("40/Precio 2/12/1/Ajustes"),
                                     QStringLiteral("40/Precio 2/12/1/Catálogo de Productos")}));
    const auto ajuste =
        first(p->cnn, QStringLiteral("SELECT Cantidad, Subtotal, Tipo, ExAct, Costo, Corte, Nombre "
                                     "FROM Tbl_App_KardexAjustes WHERE Codigo = 40"));
    ASSERT_TRUE(ajuste);
    // The adjustment records the difference, not the new stock: 8 typed over 5 is 3, with a
    // subtotal of 3 × 5.8 = 17.4. The stock after it is the 8 in the product row plus the 4 in
    // warehouse 2, so 12.
    EXPECT_DOUBLE_EQ(ajuste->value(0).toDouble(), 3);
    EXPECT_DOUBLE_EQ(ajuste->value(1).toDouble(), 3 * 5.8);
    EXPECT_EQ(ajuste->value(2).toString(), QStringLiteral("Módulo de Ajustes"));
    EXPECT_DOUBLE_EQ(ajuste->value(3).toDouble(), 8 + 4);
    EXPECT_FALSE(ajuste->value(5).toBool());
    EXPECT_EQ(ajuste->value(6).toString(), QStringLiteral("Cloro"));
}

TEST_P(Productos, AnEditLeavesTheStockThatSalesMovedMeanwhile) {
    producto(41, QStringLiteral("Escoba"), {{QStringLiteral("Existencia"), 5.0}});
    TFrmProductos* v = abrir();
    modificar(v, 41);
    // A sale at another workstation while the owner edits the name.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 3 WHERE Id = 41"));
    teclear(v->txtnombre, QStringLiteral("Escoba de mijo"));
    aceptar(v);
    // The window loaded 5 and its stock box was not touched. Writing that 5 back would undo the
    // sale, so the save must leave the column at 3. With neither stock nor prices changed by the
    // user, both the adjustment and the history tables stay empty.
    EXPECT_DOUBLE_EQ(columna(41, QStringLiteral("Existencia")).toDouble(), 3);
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_KardexAjustes")), 0);
    EXPECT_EQ(filas(QStringLiteral("Tbl_Hist_PreciosyCostos")), 0);
}

// The product row and its history are written together or not at all. The user keeps the 15 typed
// and stays in the edit, able to try again, while the table still has 10.
TEST_P(Productos, AFailedWriteKeepsTheEditAndWritesNoRowsAtAll) {
    producto(42, QStringLiteral("Detergente"));
    // The history cannot be written: the row must not be written either.
    bloquear(QStringLiteral("Tbl_Hist_PreciosyCostos"));
    TFrmProductos* v = abrir();
    modificar(v, 42);
    teclear(v->Precio[0], QStringLiteral("15"));
    aceptar(v);
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(
        dialogos.messages().at(0),
        QStringLiteral("Error al guardar el producto, si el problema persiste, envía a soporte técnico QUVO "
                       "una impresión de pantalla sobre este error, Gracias!"));
    // Only the start is compared, because what follows is the database's own error text and
    // differs between engines.
    EXPECT_TRUE(dialogos.messages().at(1).startsWith(
        QStringLiteral("DbError Error generado en el proceso de guardado. Mensaje: ")));
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Modificando);
    EXPECT_EQ(v->Precio[0]->text(), QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(columna(42, QStringLiteral("Precio1")).toDouble(), 10);
}

TEST_P(Productos, ANewProductThatCannotBeWrittenGivesItsIdBack) {
    const qint64 siguiente = valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong();
    // An adjustment row is written only because the test types an opening stock of 4 further down.
    // Without that stock nothing would reach this trigger and the save would succeed.
    bloquear(QStringLiteral("Tbl_App_KardexAjustes"));
    TFrmProductos* v = abrir();
    nuevo(v, QStringLiteral("Cubeta"));
    teclear(v->Precio[0], QStringLiteral("30"));
    teclear(v->TxtExistencia, QStringLiteral("4"));
    aceptar(v);
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
    EXPECT_EQ(v->txtnombre->text(), QStringLiteral("Cubeta"));
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 0);
    // The step of the counter is undone together with the product row, so the failed attempt
    // leaves no gap and the next product gets the same Id.
    EXPECT_EQ(valor(QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos")).toLongLong(), siguiente);
}

TEST_P(Productos, BarcodeAndSupplierCodeConflictsAreRefusedWithTheirMessage) {
    producto(123, QStringLiteral("Arroz"), {{QStringLiteral("CodigoProveedor"), QStringLiteral("AR-1")}});
    producto(124, QStringLiteral("Frijol"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("750%1")}});
    TFrmProductos* v = abrir();
    const struct {
        const char* barras;
        const char* proveedor;
        QString mensaje;
    } casos[] = {
        {"123", "", kBarrasRepetido},   // another product's Id
        {"ar-1", "", kBarrasRepetido},  // another product's supplier code, in any case
        {"750%1", "", kBarrasRepetido}, // a barcode with a percent sign means itself
        {"", "750%1", kProveedorRepetido},
    };
    nuevo(v, QStringLiteral("Lenteja"));
    teclear(v->Precio[0], QStringLiteral("10"));
    for (const auto& c : casos) {
        // Three cases in a row expect the same text. Without emptying the list, a case that showed
        // nothing would pass on the message left by the one before.
        dialogos.shown.clear();
        teclear(v->txtcodigobarras, QString::fromLatin1(c.barras));
        teclear(v->txtcodigoproveedor, QString::fromLatin1(c.proveedor));
        aceptar(v);
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje) << c.barras << c.proveedor;
        EXPECT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
    }
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 2);
    // Leading zeros are not an Id; a wildcard alone matches no code.
    const int mensajes = static_cast<int>(dialogos.messages().size());
    teclear(v->txtcodigobarras, QStringLiteral("00123"));
    teclear(v->txtcodigoproveedor, QStringLiteral("%"));
    aceptar(v);
    EXPECT_EQ(dialogos.messages().size(), mensajes);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 3);
}

TEST_P(Productos, IepsRatesAndQuotasOutsideTheLawAreRefused) {
    TFrmProductos* v = abrir();
    nuevo(v, QStringLiteral("Refresco"));
    teclear(v->Precio[0], QStringLiteral("20"));
    // The case that is accepted has to be the last: nuevo() runs once, and the refusals leave the
    // same unsaved product open for the next try. A rate of 16 is refused although the higher
    // 30.40 is accepted, so the rate is not checked against an upper limit alone. The quota does
    // have a limit: 66.51 is over it and 66.5062, tried further down, is not.
    const struct {
        bool cuota;
        const char* ieps;
        bool acepta;
    } casos[] = {{false, "16", false}, {true, "66.51", false}, {false, "30.40", true}};
    for (const auto& c : casos) {
        (c.cuota ? v->RBCuota : v->RBTasa)->click();
        teclear(v->TxtIEPS, QString::fromLatin1(c.ieps));
        const int antes = static_cast<int>(dialogos.messages().size());
        aceptar(v);
        EXPECT_EQ(dialogos.messages().size() > antes, !c.acepta) << c.ieps;
        EXPECT_EQ(v->modo() == TFrmProductos::Modo::Navegando, c.acepta) << c.ieps;
    }
    const auto fila = first(p->cnn, QStringLiteral("SELECT IEPS, TipoIEPS FROM Tbl_App_Productos"));
    ASSERT_TRUE(fila);
    EXPECT_DOUBLE_EQ(fila->value(0).toDouble(), 30.4);
    // TipoIEPS is 0 for a rate and 1 for a quota, following the two radio buttons.
    EXPECT_EQ(fila->value(1).toInt(), 0);

    // A quota at the limit; an empty box is no IEPS.
    modificar(v, valor(QStringLiteral("SELECT Id FROM Tbl_App_Productos")).toInt());
    v->RBCuota->click();
    teclear(v->TxtIEPS, QStringLiteral("66.5062"));
    aceptar(v);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT TipoIEPS FROM Tbl_App_Productos")).toInt(), 1);
    tecla(v->DBGrid3, Qt::Key_F3);
    // teclear() replaces what the box held, so an empty text clears it.
    teclear(v->TxtIEPS, QString());
    aceptar(v);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT IEPS FROM Tbl_App_Productos")).toDouble(), 0);
}

// Every number box of the record page refuses a text that is not a number in its range: the
// message names the box, the box keeps what was typed and has the focus, and nothing is written;
// a number in range is stored as typed (0 only when 0 was typed).
TEST_P(Productos, NumberBoxesRefuseWhatIsNotANumberInRange) {
    // Builds the expected message from the name of the box and the reason, so that the table below
    // needs only those two parts.
    const auto no = &PrincipalPrueba::rechazoCifra;
    // A comma is accepted only where it separates thousands: "1,234.5" is 1234.5, but "1,5" is
    // refused and not read as 1.5 or 15. Prices take up to four decimals, so "1.23456" has one too
    // many. Venta Mínima takes whole numbers up to 2,147,483,647, the largest 32-bit integer, and
    // the case one above it must be refused, not wrapped around. "3O" ends in a letter, not a
    // zero.
    const struct {
        const char* caja;
        const char* texto;
        QString mensaje;     // empty: saved
        const char* columna; // when saved
        double valor;
    } casos[] = {
        {"txtprecio", "1,5", no("Precio 1", "no es válida, por favor corrígela"), nullptr, 0},
        {"txtprecio", "abc", no("Precio 1", "no es válida, por favor corrígela"), nullptr, 0},
        {"txtprecio", "12abc34", no("Precio 1", "no es válida, por favor corrígela"), nullptr, 0},
        {"txtprecio", "-5", no("Precio 1", "no puede ser negativa"), nullptr, 0},
        {"txtprecio", "99,999,999,999.999", no("Precio 1", "no puede pasar de $9,999,999,999.99"), nullptr,
         0},
        {"txtprecio", "1.23456", no("Precio 1", "lleva a lo más 4 decimales, por favor corrígela"), nullptr,
         0},
        {"txtprecio", "0", {}, "Precio1", 0},
        {"txtprecio", "1,234.5", {}, "Precio1", 1234.5},
        {"txtprecio3", "3O", no("Precio 3", "no es válida, por favor corrígela"), nullptr, 0},
        {"txtcosto", "-5", no("Costo C/Imptos.", "no puede ser negativa"), nullptr, 0},
        {"txtcosto", "5 pesos", no("Costo C/Imptos.", "no es válida, por favor corrígela"), nullptr, 0},
        {"TxtPrecio2P", "mucho", no("Ganancia del Precio 2", "no es válida, por favor corrígela"), nullptr,
         0},
        {"TxtMayoreoP2Cantidad", "dos", no("Mayoreo del Precio 2", "no es válida, por favor corrígela"),
         nullptr, 0},
        {"TxtExistencia", "abc", no("Existencia", "no es válida, por favor corrígela"), nullptr, 0},
        {"txtminimo", "1,5", no("Mínimo", "no es válida, por favor corrígela"), nullptr, 0},
        {"txtminimo", "2.5", {}, "Minimo", 2.5},
        {"txtmaximo", "-20", no("Máximo", "no puede ser negativa"), nullptr, 0},
        {"txtresurtido", "1.2.3", no("Venta Mínima", "debe ser un número entero, por favor corrígela"),
         nullptr, 0},
        {"txtresurtido", "2.5", no("Venta Mínima", "debe ser un número entero, por favor corrígela"), nullptr,
         0},
        {"txtresurtido", "2147483648", no("Venta Mínima", "no puede pasar de 2,147,483,647"), nullptr, 0},
        {"txtresurtido", "5", {}, "TiempoResurtido", 5},
        {"Txtunidadespaquete", "doce", no("Unidades paquete", "no es válida, por favor corrígela"), nullptr,
         0},
        {"TxtIEPS", "8%", no("IEPS", "no es válida, por favor corrígela"), nullptr, 0},
        {"TxtISH", "150", no("ISH", "no puede pasar de 100"), nullptr, 0},
        {"TxtISH", "3", {}, "ISH", 3},
        {"TxtDescuento", "101", no("Comisión Vendedores", "no puede pasar de 100"), nullptr, 0},
        {"txtmonedero", "-1", no("Monedero Electrónico", "no puede ser negativa"), nullptr, 0},
    };
    TFrmProductos* v = abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " \"" + c.texto + "\"");
        // The count names the product. A refused case writes nothing, so the next one uses the
        // same name again: the first seven cases are all "Producto 1", the seventh is saved, and
        // the eighth becomes "Producto 2". Each saved row can then be found by its name.
        const int productos = filas(QStringLiteral("Tbl_App_Productos"));
        nuevo(v, QStringLiteral("Producto %1").arg(productos + 1));
        teclear(v->Precio[0], QStringLiteral("20"));
        // Commission and wallet as percentages, whatever the product shown before had.
        v->RBComPor->setChecked(true);
        v->RbMonPor->setChecked(true);
        // Boxes are found by object name inside the record page, so renaming a widget there means
        // changing the table above too.
        auto* caja = v->Ficha->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_NE(caja, nullptr);
        // Typed last, over the valid values already filled in, so the box under test is the only
        // one that can cause a refusal.
        teclear(caja, QString::fromUtf8(c.texto));
        const qsizetype mensajes = dialogos.messages().size();
        aceptar(v);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
            EXPECT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.texto));
            EXPECT_TRUE(caja->hasFocus());
            EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), productos);
            // Leaves the add, so that F1 can start the next case from browsing mode.
            v->AcCancelar->trigger();
        } else {
            EXPECT_EQ(dialogos.messages().size(), mensajes) << dialogos.lastMessage().toStdString();
            ASSERT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM Tbl_App_Productos WHERE Nombre = :n")
                                       .arg(QString::fromLatin1(c.columna)),
                                   {{QStringLiteral("n"), QStringLiteral("Producto %1").arg(productos + 1)}})
                                 .toDouble(),
                             c.valor);
        }
    }
}

TEST_P(Productos, TaxOptionsRecomputeTheBoxesWhileEditing) {
    producto(43, QStringLiteral("Galletas"),
             {{QStringLiteral("Precio1"), 10.03},
              {QStringLiteral("IEPS"), 8.0},
              {QStringLiteral("TipoIEPS"), 0},
              {QStringLiteral("Costo"), 8.7}});
    TFrmProductos* v = abrir();
    v->MostrarProducto(43);
    // 10.03 with 8 % and then 16 % is 10.03 × 1.08 × 1.16 = 12.5656. A product just loaded shows
    // 12.56, while the recalculation during an edit gives 12.57, so the two paths round
    // differently. Unticking the 16 % leaves 10.8324, shown as 10.83. After Esc the box must read
    // 12.56 again, which shows that the record was loaded afresh and not just recalculated.
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("12.56"));
    EXPECT_EQ(v->TxtIEPS->text(), QStringLiteral("8"));
    tecla(v->DBGrid3, Qt::Key_F3);
    v->ChkGrabable->click();
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("10.83"));
    EXPECT_TRUE(v->ChkTasaCero->isVisible());
    v->ChkGrabable->click();
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("12.57"));
    EXPECT_FALSE(v->ChkTasaCero->isVisible());
    // The cost before taxes holds; the cost with taxes follows the options.
    v->RBCuota->click();
    EXPECT_TRUE(v->LblSignoCuota->isVisible());
    EXPECT_FALSE(v->LblSignoIEPS->isVisible());
    tecla(v->txtnombre, Qt::Key_Escape);
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);
    EXPECT_EQ(v->PrecioCIVA[0]->text(), QStringLiteral("12.56"));
    EXPECT_TRUE(v->RBTasa->isChecked());
}

TEST_P(Productos, DeletingTakesItsComponentsSubProductsBarcodesAndFitmentsAlong) {
    // Type 3 is what makes tab 2 of the window visible. Once this product is gone and product 51
    // is shown, the tab must be hidden again.
    producto(50, QStringLiteral("Despensa"), {{QStringLiteral("TipoProducto"), 3}});
    producto(51, QStringLiteral("Aceite"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Componentes (Id, Producto, Componente, Cantidad, Sincronizado) VALUES "
        "(8, 50, 51, 2, FALSE)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_SubProductos (Id, Producto, FamiliaSubProductos, CantidadMinima, "
                       "CantidadMaxima, Sincronizado) VALUES (9, 50, 3, 1, 2, FALSE)"));
    // The dependent rows have different Ids, 8, 9 and 11, so each entry in the list of web actions
    // further down can be traced to its row.
    sql(QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo, Sincronizado) VALUES "
                       "(11, 50, 'DESP-1', FALSE)"));
    sql(QStringLiteral(
        "INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo, Ano, Motor) VALUES (50, 1, 1, "
        "'2010', 1)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) VALUES "
                       "(50, 2, 4, TRUE)"));
    TFrmProductos* v = abrir();
    v->MostrarProducto(50);
    EXPECT_TRUE(v->PageControl1->isTabVisible(2));
    // The answer is queued before the key, because the question is asked and answered while the
    // key press is being handled. The first round answers no and must leave both products in
    // place.
    dialogos.queueNo();
    tecla(v->DBGrid3, Qt::Key_F2);
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 2);
    dialogos.queueYes();
    tecla(v->DBGrid3, Qt::Key_F2);
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer borrar el producto??"));
    EXPECT_EQ(filas(QStringLiteral("Tbl_App_Productos")), 1);
    for (const char* t : {"Tbl_App_Componentes", "Tbl_App_SubProductos", "Tbl_App_CodigosDeBarras",
                          "TblCat_Semejantes", "Tbl_App_Existencias"})
        EXPECT_EQ(filas(QString::fromLatin1(t)), 0) << t;
    // The order counts: components, sub-products and barcodes are announced before the product
    // they belong to. The rows in the fitments and stock tables are deleted too but leave no entry
    // here.
    EXPECT_EQ(accionesWeb(),
              (QStringList{QStringLiteral("Componentes/B/N/8"), QStringLiteral("SubProductos/B/N/9"),
                           QStringLiteral("CodigosDeBarras/B/N/11"), QStringLiteral("Productos/B/N/50")}));
    EXPECT_EQ(v->DBEdit1->text(), QStringLiteral("51"));
    EXPECT_FALSE(v->PageControl1->isTabVisible(2));
}

TEST_P(Productos, EachRunOpensOneMoreWindow) {
    TFrmProductos* v = abrir();
    EXPECT_EQ(p->mdiChildrenTabs->count(), 1);
    EXPECT_EQ(p->mdiChildrenTabs->tabText(0), QStringLiteral("Catálogo de Productos"));
    ejecutar("AcProductos");
    TFrmProductos* segunda = FrmProductos;
    ASSERT_NE(segunda, nullptr);
    EXPECT_NE(segunda, v);
    EXPECT_EQ(p->mdiChildrenTabs->count(), 2);
    EXPECT_FALSE(v->AcAceptar->isEnabled());
    // Esc closes a window that is browsing, whereas in an add or an edit it only gives that up.
    // The closed windows are then freed, and only after that is FrmProductos expected to be null.
    tecla(segunda->DBGrid3, Qt::Key_Escape);
    tecla(v->DBGrid3, Qt::Key_Escape);
    liberarCerradas();
    EXPECT_TRUE(FrmProductos.isNull());
    EXPECT_EQ(p->mdiChildrenTabs->count(), 0);
}

TEST_P(Productos, FunctionKeysBrowseTheProductsAndNameTheMode) {
    for (int id : {5, 6, 7})
        producto(id, QStringLiteral("Producto %1").arg(id),
                 {{QStringLiteral("Descripcion"), QStringLiteral("Caja")}});
    TFrmProductos* v = abrir();
    EXPECT_EQ(v->DBEdit1->text(), QStringLiteral("5"));
    // The label joins the name and the description with " - ". A product without a description
    // shows its name alone, as the first test expects.
    EXPECT_EQ(v->LblProd->text(), QStringLiteral("Producto 5 - Caja"));
    // The steps depend on each other, starting from product 5: F9 goes to the last, F7 back one,
    // F6 to the first, F8 forward one, and F5 stays on the product shown, so the walk is 7, 6, 5,
    // 6, 6.
    const struct {
        Qt::Key tecla;
        const char* id;
    } pasos[] = {
        {Qt::Key_F9, "7"}, {Qt::Key_F7, "6"}, {Qt::Key_F6, "5"}, {Qt::Key_F8, "6"}, {Qt::Key_F5, "6"}};
    for (const auto& paso : pasos) {
        tecla(v->DBGrid3, paso.tecla);
        EXPECT_EQ(v->DBEdit1->text(), QString::fromLatin1(paso.id)) << paso.tecla;
    }
    EXPECT_EQ(v->Titulo->text(), QStringLiteral("Seleccionar Producto"));
    tecla(v->DBGrid3, Qt::Key_F3);
    EXPECT_EQ(v->Titulo->text(), QStringLiteral("Modificar Producto"));
    // While editing the browse keys do nothing.
    tecla(v->txtnombre, Qt::Key_F8);
    EXPECT_EQ(v->DBEdit1->text(), QStringLiteral("6"));
    EXPECT_FALSE(v->AcSiguiente->isEnabled());
    tecla(v->txtnombre, Qt::Key_Escape);
    tecla(v->DBGrid3, Qt::Key_F1);
    EXPECT_EQ(v->Titulo->text(), QStringLiteral("Agregar Producto Nuevo"));
    EXPECT_TRUE(v->RBUnitario->isChecked());
    EXPECT_TRUE(v->AcProductoSimilar->isVisible());
    EXPECT_TRUE(v->TxtExistencia->isEnabled());
    tecla(v->txtnombre, Qt::Key_Escape);
    // Giving up an add brings back the product that was on screen before F1, not the first of the
    // list.
    EXPECT_EQ(v->DBEdit1->text(), QStringLiteral("6"));
    EXPECT_EQ(v->Titulo->text(), QStringLiteral("Seleccionar Producto"));
}

// Each side panel opens and closes from its "||||" strip; modifying a product closes the list's and
// the record's panels and leaves the right one as it was.
TEST_P(Productos, SidePanelsOpenFromTheirStripAndCloseOnModifying) {
    producto(31, QStringLiteral("Jabón de barra"), {{QStringLiteral("Precio1"), 9.0}});
    TFrmProductos* v = abrir();
    // The part that folds has no name to search by, so it is reached as the parent of the first
    // tool button inside the panel. The result is null if the panel or the button is missing, and
    // the loop checks for that before abierto() uses it.
    const auto cuerpo = [v](const char* panel) -> QWidget* {
        auto* p = v->findChild<QWidget*>(QString::fromLatin1(panel));
        auto* b = p ? p->findChild<QToolButton*>() : nullptr;
        return b ? b->parentWidget() : nullptr;
    };
    // isVisibleTo() asks whether the body would show if its parent did. A plain isVisible() would
    // call a panel closed whenever its page is not the current tab, and the record's panel is
    // checked at the end from the list page.
    const auto abierto = [&](const char* panel) {
        return cuerpo(panel)->isVisibleTo(cuerpo(panel)->parentWidget());
    };
    // The list's and the record's panels are clicked on their own pages, as the user sees them.
    const struct {
        const char* panel;
        int pagina;
        QAction* primera;
    } casos[] = {{"PanelListado", 0, v->AcModificar},
                 {"PanelFicha", 1, v->AcModificar},
                 {"PanelDerecho", 0, v->AcFamiliasyCategorias}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.panel);
        v->PageControl1->setCurrentIndex(c.pagina);
        ASSERT_NE(cuerpo(c.panel), nullptr);
        EXPECT_EQ(cuerpo(c.panel)->findChild<QToolButton*>()->defaultAction(), c.primera);
        auto* tira = v->findChild<QLabel*>(QString::fromLatin1(c.panel) + QStringLiteral("Tira"));
        ASSERT_NE(tira, nullptr);
        EXPECT_EQ(tira->text(), QStringLiteral("||||"));
        EXPECT_FALSE(abierto(c.panel));
        QTest::mouseClick(tira, Qt::LeftButton);
        EXPECT_TRUE(abierto(c.panel));
        QTest::mouseClick(tira, Qt::LeftButton);
        EXPECT_FALSE(abierto(c.panel));
        // A third click leaves the panel open. All three are therefore open when F3 is pressed,
        // and the final checks can tell those that close from the one that stays.
        QTest::mouseClick(tira, Qt::LeftButton);
    }
    v->PageControl1->setCurrentIndex(0);
    v->MostrarProducto(31);
    tecla(v->DBGrid3, Qt::Key_F3);
    ASSERT_EQ(v->modo(), TFrmProductos::Modo::Modificando);
    EXPECT_FALSE(abierto("PanelListado"));
    EXPECT_FALSE(abierto("PanelFicha"));
    EXPECT_TRUE(abierto("PanelDerecho"));
}

// TEST_P only defines the tests. They run once the suite is instantiated with the values that
// GetParam() returns, here the database engines.
QUVO_MOTORES(Productos);

} // namespace
