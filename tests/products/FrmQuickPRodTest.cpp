/*
 * Drives the quick product grid through its window and then reads the database to see what the
 * edits stored. The fixture lays down three products and a fixed clock, abrir() runs the main
 * window's action and returns the grid's window, and the tests type into cells and search boxes
 * with inherited helpers. An edit stays in its row until Enter, a move to another row, a search or
 * closing tries to post it; a stock change then leaves an adjustment, a price or cost change a
 * history row. Rows are found by product Id through ids() and fila(), because the grid opens in
 * name order.
 */
#include "AjustesPrueba.h"

#include "platform/core/Clock.h"
#include "products/CatalogoRapido.h"
#include "products/FrmQuickPRod.h"
#include "products/RejillaEdicion.h"
#include "support/Filas.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace platform::db;

namespace {

// The numbers of the three products collide: 7 is the Id of one, the barcode of another and the
// supplier code of the third. Changing a name, price or code in SetUp shifts the row orders and
// search results that the tests spell out.
class QuickPRod : public prueba::AjustesPrueba {
protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so without this
        // check the inserts below would run against a database that may not be ready.
        if (HasFatalFailure())
            return;
        // The closing test compares the stored snapshot date with 14 May 2024, so the clock has to
        // stand still before a window opens.
        platform::Clock::set(QDateTime(QDate(2024, 5, 14), QTime(10, 30)));
        familia(3, QStringLiteral("Ferretería"));
        // Both sync flags start true so that a test can see an edit turn them false. Cost 4 and
        // stock 10 are the figures behind the adjustment arithmetic.
        producto(7, {{QStringLiteral("Nombre"), QStringLiteral("Martillo")},
                     {QStringLiteral("Existencia"), 10.0},
                     {QStringLiteral("Costo"), 4.0},
                     {QStringLiteral("Precio1"), 80.0},
                     {QStringLiteral("Precio2"), 100.0},
                     {QStringLiteral("Precio3"), 30.0},
                     {QStringLiteral("Familia"), 3},
                     {QStringLiteral("CodigoDeBarras"), QStringLiteral("111")},
                     {QStringLiteral("Sincronizado"), true},
                     {QStringLiteral("ExSincronizado"), true}});
        producto(12, {{QStringLiteral("Nombre"), QStringLiteral("Clavos")},
                      {QStringLiteral("CodigoDeBarras"), QStringLiteral("7")},
                      {QStringLiteral("Precio1"), 5.0}});
        producto(13, {{QStringLiteral("Nombre"), QStringLiteral("Pinzas")},
                      {QStringLiteral("CodigoProveedor"), QStringLiteral("7")},
                      {QStringLiteral("Precio1"), 60.0}});
        // Stock in two other warehouses, 1 and 2 units. The adjustment test counts on these 3 when
        // it types 12.5 and expects a total of 15.5.
        existencia(7, 2, 1);
        existencia(7, 3, 2);
    }
    void TearDown() override {
        // Clock::set is a static call, so the time set in SetUp would outlast the fixture and
        // reach later tests.
        platform::Clock::set({});
        AjustesPrueba::TearDown();
    }
    // ASSERT macros need a void function, so a null window is noted here with EXPECT and still
    // goes back to the caller. That is why the tests repeat the check with ASSERT_NE before they
    // use the pointer.
    TFrmQuickPRod* abrir() {
        ejecutar("AcAjustes");
        auto* v = enFrente<TFrmQuickPRod>();
        EXPECT_NE(v, nullptr);
        return v;
    }
    // The Ids the grid shows, in order.
    static QList<qint64> ids(const TFrmQuickPRod* v) {
        QList<qint64> l;
        for (int fila = 0; fila < v->ADOQuery1->rowCount(); ++fila)
            l << v->ADOQuery1->Id(fila);
        return l;
    }
    // Row of a product in the order shown now, or -1 when the grid does not show it. The answer
    // goes stale once a search or a title click changes the rows.
    static int fila(const TFrmQuickPRod* v, qint64 id) { return static_cast<int>(ids(v).indexOf(id)); }
};

TEST_P(QuickPRod, OpensWithoutATabAndShowsItsOwnButtonsWhileMaximised) {
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Catálogo Rápido de Productos"));
    // The whole catalogue by name; the family shows, the Id and the family cannot be typed over.
    EXPECT_EQ(ids(v), (QList<qint64>{12, 7, 13}));
    // Row 1 is Martillo, since the names sort as Clavos, Martillo, Pinzas.
    EXPECT_EQ(celda(v->DBGrid1, 1, QStringLiteral("Familia")), QStringLiteral("Ferretería"));
    EXPECT_FALSE(v->ADOQuery1->flags(v->ADOQuery1->index(1, TCatalogoRapido::C_Id)) & Qt::ItemIsEditable);
    EXPECT_FALSE(v->ADOQuery1->flags(v->ADOQuery1->index(1, TCatalogoRapido::C_Familia)) &
                 Qt::ItemIsEditable);

    ASSERT_TRUE(v->subVentana()->isMaximized());
    EXPECT_TRUE(v->PanelMaximizada->isVisible());
    // The button hides the panel, and showMaximized() called directly on the subwindow brings it
    // back: the panel has to follow the window's state and not just its own button.
    v->ImgRestaurar->click();
    EXPECT_FALSE(v->subVentana()->isMaximized());
    EXPECT_FALSE(v->PanelMaximizada->isVisible());
    v->subVentana()->showMaximized();
    EXPECT_TRUE(v->PanelMaximizada->isVisible());
    // A second run opens another grid, still without a tab.
    ejecutar("AcAjustes");
    TFrmQuickPRod* otra = enFrente<TFrmQuickPRod>();
    ASSERT_NE(otra, v);
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(tabs()->count(), 0);

    // Closing takes the day's stock-value snapshot, once a day.
    EXPECT_TRUE(isNull(valor(QStringLiteral("SELECT FechaActual FROM Tbl_App_Consecutivos"))));
    // Counted first so that the test measures rows added. The first close finds no date, writes
    // 2024-05-14 and adds one row; the second falls on the same fixed day and must leave the count
    // at despues.
    const int antes = filas(QStringLiteral("Tbl_Hist_Mercancias"));
    otra->ImgCerrar->click();
    liberarCerradas();
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaActual FROM Tbl_App_Consecutivos")).toDateTime().date(),
              QDate(2024, 5, 14));
    const int despues = filas(QStringLiteral("Tbl_Hist_Mercancias"));
    EXPECT_EQ(despues, antes + 1);
    ASSERT_TRUE(v->Cerrar());
    liberarCerradas();
    EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(filas(QStringLiteral("Tbl_Hist_Mercancias")), despues);
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(QuickPRod, SearchesByCodeOrByNameWithTheTextBound) {
    producto(14, {{QStringLiteral("Nombre"), QStringLiteral("Taladro")},
                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("abc")}});
    producto(15, {{QStringLiteral("Nombre"), QStringLiteral("Lija")},
                  {QStringLiteral("CodigoProveedor"), QStringLiteral("abc")}});
    producto(16, {{QStringLiteral("Nombre"), QStringLiteral("Pala")}});
    // EXTRA-1 is stored nowhere but in this table, so finding Pala by it proves that the search
    // looks here too.
    prueba::insertar(p->cnn, QStringLiteral("Tbl_App_CodigosDeBarras"),
                     {{QStringLiteral("Id"), 1},
                      {QStringLiteral("Producto"), 16},
                      {QStringLiteral("Codigo"), QStringLiteral("EXTRA-1")},
                      {QStringLiteral("Sincronizado"), false}});
    // Two names that tell a literal % from a wildcard: as a pattern, 100% would also take in "1000
    // hilos", so the search must return 17 without 18.
    producto(17, {{QStringLiteral("Nombre"), QStringLiteral("Tela 100% algodón")}});
    producto(18, {{QStringLiteral("Nombre"), QStringLiteral("Tela de 1000 hilos")}});
    producto(19, {{QStringLiteral("Nombre"), QStringLiteral("Pan d'oro")}});
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    const QList<qint64> todos{12, 15, 7, 16, 19, 13, 14, 17, 18};
    EXPECT_EQ(ids(v), todos);
    // A case fills either codigo or nombre and leaves the other null, which picks the box to type
    // in. Results come in name order whatever matched: 7 finds Clavos by barcode, Martillo by Id
    // and Pinzas by supplier code, hence 12, 7, 13.
    const struct {
        const char* caso;
        const char* codigo; // typed in the code box, else the name box
        const char* nombre;
        QList<qint64> esperados;
    } casos[] = {
        {"an Id is also a barcode and a supplier code", "7", nullptr, {12, 7, 13}},
        {"a text is no Id", "abc", nullptr, {15, 14}},
        {"an extra barcode only", "EXTRA-1", nullptr, {16}},
        {"a code nobody has", "EXTRA-9", nullptr, {}},
        {"a number too big for an Id", "99999999999999", nullptr, {}},
        {"a name holding the text", nullptr, "tela", {17, 18}},
        {"wildcards match themselves", nullptr, "100%", {17}},
        {"an apostrophe", nullptr, "d'o", {19}},
    };
    // The searches follow one another in the same window, so each has to replace the previous
    // result, an empty one included. The code made of nines does not fit a 32-bit Id and must give
    // no rows and no message, which the check on dialogos at the end confirms.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.codigo)
            teclear(v->Edit1, QString::fromUtf8(c.codigo));
        else
            teclear(v->Edit2, QString::fromUtf8(c.nombre));
        EXPECT_EQ(ids(v), c.esperados);
        // Typing in one box empties the other.
        EXPECT_TRUE((c.codigo ? v->Edit2 : v->Edit1)->text().isEmpty());
    }
    // Both boxes empty: the whole catalogue again.
    teclear(v->Edit2, QString());
    EXPECT_TRUE(v->Edit1->text().isEmpty());
    EXPECT_EQ(ids(v), todos);
    EXPECT_TRUE(v->Edit2->isEnabled());
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(QuickPRod, AStockChangeIsOneAdjustmentWithItsCostAndTheStockOverEveryWarehouse) {
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    const int martillo = fila(v, 7);
    // The stock was 10, so 12.5 posts an adjustment of 2.5, and at cost 4 its Subtotal is 10.
    // ExAct is the stock over the warehouses after the change: 12.5 + 1 + 2 = 15.5.
    escribir(v->DBGrid1, martillo, TCatalogoRapido::C_Existencia, QStringLiteral("12.5"));

    EXPECT_DOUBLE_EQ(columna(7, QStringLiteral("Existencia")).toDouble(), 12.5);
    // Both flags began true. A stock change clears the two of them, whereas a price change leaves
    // ExSincronizado set, as the price test checks.
    EXPECT_FALSE(columna(7, QStringLiteral("Sincronizado")).toBool());
    EXPECT_FALSE(columna(7, QStringLiteral("ExSincronizado")).toBool());
    const QList<QSqlRecord> a = ajustes();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].value(QStringLiteral("Codigo")).toInt(), 7);
    EXPECT_EQ(a[0].value(QStringLiteral("Nombre")).toString(), QStringLiteral("Martillo"));
    EXPECT_DOUBLE_EQ(a[0].value(QStringLiteral("Cantidad")).toDouble(), 2.5);
    EXPECT_EQ(a[0].value(QStringLiteral("Tipo")).toString(), QStringLiteral("Módulo de Ajustes"));
    EXPECT_EQ(a[0].value(QStringLiteral("Usuario")).toInt(), 1);
    EXPECT_DOUBLE_EQ(a[0].value(QStringLiteral("Costo")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(a[0].value(QStringLiteral("Subtotal")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(a[0].value(QStringLiteral("ExAct")).toDouble(), 15.5);
    EXPECT_FALSE(a[0].value(QStringLiteral("Corte")).toBool());
    EXPECT_TRUE(historial().isEmpty());
    // Enter moved to the next row; the grid shows what was stored.
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), martillo + 1);
    EXPECT_EQ(celda(v->DBGrid1, martillo, TCatalogoRapido::C_Existencia), QStringLiteral("12.5"));
    EXPECT_FALSE(v->ADOQuery1->EnEdicion(martillo));

    // A sale moved the stock since the grid was read: the adjustment is measured from it.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 11 WHERE Id = 7"));
    // The cell still shows 12.5 while the table holds 11. The adjustment has to be 9 - 11 = -2 and
    // not 9 - 12.5 = -3.5, so posting must read the stored stock again. ExAct follows: 9 + 3 = 12.
    escribir(v->DBGrid1, martillo, TCatalogoRapido::C_Existencia, QStringLiteral("9"));
    ASSERT_EQ(ajustes().size(), 2);
    EXPECT_DOUBLE_EQ(ajustes()[1].value(QStringLiteral("Cantidad")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(ajustes()[1].value(QStringLiteral("ExAct")).toDouble(), 12);
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(QuickPRod, EachChangedPriceOrCostIsOneHistoryRowAndMovesNoStock) {
    // historial is the expected row as text joined by slashes, starting with product, label and
    // new value; nullptr means no row. The last case types the 80 already stored and must add
    // nothing.
    const struct {
        const char* caso;
        int columna;
        const char* texto;
        const char* campo;
        double guardado;
        const char* historial;
    } casos[] = {
        {"price 2", TCatalogoRapido::C_Precio2, "120", "Precio2", 120, "7/Precio 2/120/Ajustes/1"},
        {"a cleared price is 0", TCatalogoRapido::C_Precio3, "", "Precio3", 0, "7/Precio 3/0/Ajustes/1"},
        {"the cost", TCatalogoRapido::C_Costo, "4.75", "Costo", 4.75, "7/Costo/4.75/Ajustes/1"},
        {"the same price again", TCatalogoRapido::C_Precio1, "80", "Precio1", 80, nullptr},
    };
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Emptied before the edit so that the comparison below sees the rows of this case alone.
        sql(QStringLiteral("DELETE FROM Tbl_Hist_PreciosyCostos"));
        escribir(v->DBGrid1, fila(v, 7), c.columna, QString::fromLatin1(c.texto));
        EXPECT_DOUBLE_EQ(columna(7, QString::fromLatin1(c.campo)).toDouble(), c.guardado);
        EXPECT_EQ(historial(), c.historial ? QStringList{QString::fromLatin1(c.historial)} : QStringList{});
    }
    EXPECT_TRUE(ajustes().empty());
    EXPECT_DOUBLE_EQ(columna(7, QStringLiteral("Existencia")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(columna(7, QStringLiteral("Precio1")).toDouble(), 80);
    // Price and cost edits clear Sincronizado but not ExSincronizado, in step with the stock,
    // which is still 10.
    EXPECT_TRUE(columna(7, QStringLiteral("ExSincronizado")).toBool());
    EXPECT_FALSE(columna(7, QStringLiteral("Sincronizado")).toBool());
}

// A price or cost cell goes through the one check, named by its column's header: an amount over the
// cap is said and never reaches the catalogue, and the cell keeps the price it had.
TEST_P(QuickPRod, APriceCellOverTheCapIsNamedAndStoresNothing) {
    // caja is the column's header as the message quotes it. It differs in the four cases, so a
    // message left from the previous one cannot satisfy the next. 1.00001 is a small amount and is
    // refused for its five decimals.
    const struct {
        const char* caso;
        int columna;
        const char* texto;
        const char* campo;
        const char* caja;
    } casos[] = {
        {"price 1 over the cap", TCatalogoRapido::C_Precio1, "99999999999.999", "Precio1", "Precio 1"},
        {"price 2 over the cap", TCatalogoRapido::C_Precio2, "10000000000", "Precio2", "Precio 2"},
        {"the cost over the cap", TCatalogoRapido::C_Costo, "99999999999", "Costo", "Costo"},
        {"five decimals", TCatalogoRapido::C_Precio3, "1.00001", "Precio3", "Precio 3"},
    };
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QVariant antes = columna(7, QString::fromLatin1(c.campo));
        sql(QStringLiteral("DELETE FROM Tbl_Hist_PreciosyCostos"));
        escribir(v->DBGrid1, fila(v, 7), c.columna, QString::fromLatin1(c.texto));
        // The text is compared up to the quoted header, so a case passes whatever reason the rest
        // of the message gives.
        EXPECT_TRUE(dialogos.lastMessage().startsWith(
            QStringLiteral("La cantidad de \"%1\" ").arg(QString::fromLatin1(c.caja))))
            << dialogos.lastMessage().toStdString();
        EXPECT_DOUBLE_EQ(columna(7, QString::fromLatin1(c.campo)).toDouble(), antes.toDouble());
        EXPECT_TRUE(historial().isEmpty());
    }
}

TEST_P(QuickPRod, APostThatFailsKeepsNothingAndTheRowInEdit) {
    // Makes the insert of the adjustment fail, a step that a stock change needs in order to post.
    // A price or name edit alone would not run into it.
    fallar(QStringLiteral("INSERT"), QStringLiteral("Tbl_App_KardexAjustes"));
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    const int martillo = fila(v, 7);
    // The last argument leaves the row in edit, without the Enter that would post it, so name and
    // stock go in one post. When the adjustment fails the name must be undone too, although it
    // needs no adjustment of its own.
    escribir(v->DBGrid1, martillo, TCatalogoRapido::C_Nombre, QStringLiteral("Martillo de uña"), false);
    escribir(v->DBGrid1, martillo, TCatalogoRapido::C_Existencia, QStringLiteral("12.5"));
    // Enter fails quietly: the row stays current and in edit, and nothing of it was stored.
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), martillo);
    EXPECT_TRUE(v->ADOQuery1->EnEdicion(martillo));
    EXPECT_DOUBLE_EQ(columna(7, QStringLiteral("Existencia")).toDouble(), 10);
    EXPECT_EQ(columna(7, QStringLiteral("Nombre")).toString(), QStringLiteral("Martillo"));
    EXPECT_TRUE(columna(7, QStringLiteral("Sincronizado")).toBool());

    // Leaving the row tells why and keeps the cursor on it; so does a search or closing.
    tecla(v->DBGrid1, Qt::Key_Down);
    // The count goes up by one at each refused exit: 1 for the Down key, 2 for the search, 3 for
    // Cerrar(), which also returns false.
    EXPECT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(v->DBGrid1->currentIndex().row(), martillo);
    teclear(v->Edit1, QStringLiteral("7"));
    EXPECT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(v->ADOQuery1->rowCount(), 3);
    EXPECT_FALSE(v->Cerrar());
    EXPECT_EQ(dialogos.messages().size(), 3);

    // Esc drops the changes; a second Esc closes the window.
    v->DBGrid1->setFocus();
    // The first Esc has an edit to cancel and leaves the window open. With nothing left in edit
    // the second one closes it without a message, so the count stays at 3.
    tecla(v->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(v->ADOQuery1->EnEdicion(martillo));
    EXPECT_EQ(celda(v->DBGrid1, martillo, TCatalogoRapido::C_Nombre), QStringLiteral("Martillo"));
    EXPECT_EQ(p->mdiArea()->subWindowList().size(), 1);
    tecla(v->DBGrid1, Qt::Key_Escape);
    liberarCerradas();
    EXPECT_TRUE(p->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(dialogos.messages().size(), 3);
    EXPECT_TRUE(ajustes().empty());
}

TEST_P(QuickPRod, ATitleClickOrdersTheWholeCatalogueByThatColumn) {
    producto(14, {{QStringLiteral("Nombre"), QStringLiteral("Taladro")}});
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    // The letter occurs in Clavos, Martillo, Pinzas and Taladro, so the four rows are there for
    // the clicks to order.
    teclear(v->Edit2, QStringLiteral("a"));
    ASSERT_EQ(ids(v), (QList<qint64>{12, 7, 13, 14}));
    // Barcodes sort as text, so 111 comes before 7, and the two products given none come ahead of
    // both. In the family case 7, the one product put in Ferretería, goes last and the others keep
    // 12, 13, 14.
    const struct {
        int columna;
        QList<qint64> esperados;
    } casos[] = {
        {TCatalogoRapido::C_Precio1, {14, 12, 13, 7}}, // no price sorts first
        {TCatalogoRapido::C_Id, {7, 12, 13, 14}},
        {TCatalogoRapido::C_CodigoDeBarras, {13, 14, 7, 12}},
        {TCatalogoRapido::C_Familia, {12, 13, 14, 7}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        QHeaderView* h = v->DBGrid1->horizontalHeader();
        // The click goes to the header's viewport at the middle of the section:
        // sectionViewportPosition() allows for horizontal scrolling, and the middle keeps clear of
        // the edges, where a press could start a resize.
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(h->sectionViewportPosition(c.columna) + h->sectionSize(c.columna) / 2, h->height() / 2));
        EXPECT_EQ(ids(v), c.esperados);
    }
}

TEST_P(QuickPRod, ClosingStoresTheRowStillInEdit) {
    TFrmQuickPRod* v = abrir();
    ASSERT_NE(v, nullptr);
    // Without Enter the description lives in the grid's row alone, so Cerrar() has to post it
    // before the window goes. Such a change leaves neither history nor adjustment.
    escribir(v->DBGrid1, fila(v, 13), TCatalogoRapido::C_Descripcion, QStringLiteral("De electricista"),
             false);
    ASSERT_TRUE(v->Cerrar());
    liberarCerradas();
    EXPECT_EQ(columna(13, QStringLiteral("Descripcion")).toString(), QStringLiteral("De electricista"));
    EXPECT_TRUE(historial().isEmpty());
    EXPECT_TRUE(ajustes().empty());
}

// TEST_P bodies run only for the parameter values an instantiation gives them, so the fixture has
// to be named here.
QUVO_MOTORES(QuickPRod);

} // namespace
