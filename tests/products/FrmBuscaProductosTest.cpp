/*
 * Exercises the product picker: its searches by name, code and extra information, the paging of
 * results, the prices it shows and the ways a choice goes back to whoever opened it. One
 * FrmBuscaProductos window serves the callers, and the number in ventana tells it where the choice
 * goes: to the sales screen through Padre, to the product editor, or to a function registered in
 * Receptores. The window keeps its texts and rows between openings, and several tests rely on that
 * to choose again without a new search. Typing searches through Timer1, whose timeout the tests
 * fire themselves to avoid waiting.
 */
#include "VentanasPrueba.h"
#include <QLabel>

#include "platform/db/Transaction.h"
#include "products/BusquedaProductos.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmProductos.h"
#include "products/PaginaComponentes.h"
#include "shell/Modulos.h"
#include "shell/Usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace platform::db;

namespace {

// The sales screen as the picker sees it: its code and quantity boxes, and a record of the codes
// it was asked to process.
class VentasDoble : public TVentasBuscador {
public:
    // enter is declared before codigo, so it outlives the box it watches: members are destroyed in
    // reverse order.
    VentasDoble() {
        codigo.setObjectName(QStringLiteral("TxtCodigo"));
        codigo.installEventFilter(&enter);
    }
    double IVAConf() const override { return iva; }
    QLineEdit* TxtCodigo() override { return &codigo; }
    QLineEdit* TxtCantidad() override { return &cantidad; }
    void setCodBusqueda(bool v) override { CodBusqueda = v; }
    std::optional<int> AlmacenElegido() const override { return almacen; }
    // Stores each call as text, "3 x 2.5" for code 3 and quantity 2.5. CodBusqueda has to be up
    // before the call, which is why it is checked here and not afterwards.
    void ProcesarCodigo(const QString& c, double q) override {
        procesados << QStringLiteral("%1 x %2").arg(c).arg(q);
        EXPECT_TRUE(CodBusqueda);
    }

    // Counts the Enter keys the code box receives, as the sales screen's own handler would act on them.
    struct Enter : QObject {
        int veces = 0;
        bool eventFilter(QObject*, QEvent* ev) override {
            if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Return)
                ++veces;
            // False lets the key go on to the box; true would swallow it.
            return false;
        }
    } enter;

    double iva = 16;
    std::optional<int> almacen;
    bool CodBusqueda = false;
    QLineEdit codigo, cantidad;
    QStringList procesados;
};

class BuscaProductos : public prueba::VentanasPrueba {
protected:
    // Reuses the one existing window, so the texts and rows of an earlier opening remain until a
    // new search replaces them. The number is set before showing: the tests use 1 for the sales
    // screen, 3, 6 and 8 for the product editor and 12 for a registered receiver.
    TFrmBuscaProductos* abrir(int ventana) {
        TFrmBuscaProductos* b = FrmBuscaProductos;
        EXPECT_NE(b, nullptr);
        b->ventana = ventana;
        b->show();
        return b;
    }
    // Types a name and lets the typing pause run out.
    void buscar(TFrmBuscaProductos* b, const QString& nombre) {
        teclear(b->Edit1, nombre);
        ASSERT_TRUE(b->Timer1->isActive());
        EXPECT_EQ(b->Timer1->interval(), 300);
        EXPECT_TRUE(b->Timer1->isSingleShot());
        // timeout is a private signal, so it is fired by name instead of emitted. Firing it does
        // not stop the timer: the handler has to do that, or the same search would run again when
        // the 300 ms are over.
        ASSERT_TRUE(QMetaObject::invokeMethod(b->Timer1, "timeout"));
        EXPECT_FALSE(b->Timer1->isActive());
    }
    // Reads the rows the model has loaded so far; with a longer result, later pages are missing
    // until they are fetched.
    QStringList nombres(TFrmBuscaProductos* b) {
        QStringList l;
        for (int f = 0; f < b->DBGrid1->model()->rowCount(); ++f)
            l << celda(b->DBGrid1, f, QStringLiteral("Producto"));
        return l;
    }
    // Return on the grid chooses the current row, so the row is made current first. fila counts in
    // the grid's order, not by Id.
    void elegirFila(TFrmBuscaProductos* b, int fila) {
        b->DBGrid1->setCurrentIndex(b->DBGrid1->model()->index(fila, 0));
        b->DBGrid1->setFocus();
        tecla(b->DBGrid1, Qt::Key_Return);
    }
};

TEST_P(BuscaProductos, NameSearchIgnoresCaseOfAccentedLettersAndRunsAfterThePause) {
    producto(1, QStringLiteral("Chile JALAPEÑO en lata"));
    producto(2, QStringLiteral("jalapeño rojo"));
    producto(3, QStringLiteral("Jalapeno sin tilde"));
    producto(4, QStringLiteral("CAFÉ de olla"), {{QStringLiteral("Descripcion"), QStringLiteral("Molido")}});
    producto(5, QStringLiteral("Café soluble"), {{QStringLiteral("Familia"), 7}});
    TFrmBuscaProductos* b = abrir(3);
    buscar(b, QStringLiteral("Jalapeño"));
    EXPECT_EQ(nombres(b),
              (QStringList{QStringLiteral("Chile JALAPEÑO en lata"), QStringLiteral("Jalapeno sin tilde"),
                           QStringLiteral("jalapeño rojo")}));
    buscar(b, QStringLiteral("café"));
    EXPECT_EQ(nombres(b), (QStringList{QStringLiteral("CAFÉ de olla"), QStringLiteral("Café soluble")}));
    // Each typed key restarts the pause; the list changes only when it runs out.
    QTest::keyClick(b->Edit1, Qt::Key_X);
    EXPECT_TRUE(b->Timer1->isActive());
    EXPECT_EQ(nombres(b).size(), 2);
    QTest::keyClick(b->Edit1, Qt::Key_Backspace);
    QMetaObject::invokeMethod(b->Timer1, "timeout");
    // The family and the extra information narrow it.
    b->LstFamilias->setCurrentIndex(b->LstFamilias->findText(QStringLiteral("Limpieza")));
    EXPECT_TRUE(b->Timer1->isActive());
    QMetaObject::invokeMethod(b->Timer1, "timeout");
    EXPECT_EQ(nombres(b), QStringList{QStringLiteral("Café soluble")});
    // Entry 0, shown as --, carries the value 0 and lifts the family filter. café stays in Edit1,
    // so the extra text narrows that search.
    b->LstFamilias->setCurrentIndex(0);
    teclear(b->Edit3, QStringLiteral("MOLIDO"));
    QMetaObject::invokeMethod(b->Timer1, "timeout");
    EXPECT_EQ(nombres(b), QStringList{QStringLiteral("CAFÉ de olla")});
    EXPECT_EQ(b->LstFamilias->itemText(0), QStringLiteral("--"));
    QList<qint64> ids;
    for (int i = 0; i < b->LstFamilias->count(); ++i)
        ids << b->LstFamilias->itemData(i).toLongLong();
    EXPECT_EQ(ids, (QList<qint64>{0, 3, 7}));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// A name typed with or without its accents, in either case, short or long, finds the same names.
TEST_P(BuscaProductos, NamesAreFoundWithOrWithoutTheirAccents) {
    const char* const productos[] = {"María Luisa galletas", "MARÍA bolillo", "Maria sin tilde",
                                     "LIMÓN persa",          "limon agrio",   "Mañanitas pan",
                                     "Té 100% limón",        "Tuerca 1_2",    "Tuerca 1/2"};
    int id = 0;
    for (const char* nombre : productos)
        producto(++id, QString::fromUtf8(nombre));
    // Names are expected by character code, not in dictionary order: capitals before small
    // letters, so Té comes before limon, and plain letters before accented ones, so Maria comes
    // before María.
    const QStringList marias{QStringLiteral("MARÍA bolillo"), QStringLiteral("Maria sin tilde"),
                             QStringLiteral("María Luisa galletas")};
    const QStringList limones{QStringLiteral("LIMÓN persa"), QStringLiteral("Té 100% limón"),
                              QStringLiteral("limon agrio")};
    // % and _ are plain characters in a search. Taken as wildcards, 1_2 would also find Tuerca
    // 1/2, and % would find all nine names.
    const struct {
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {"maria", marias},
        {"MARÍA", marias},
        {"maría", marias},
        {"ma", marias + QStringList{QStringLiteral("Mañanitas pan")}},
        {"mañ", {QStringLiteral("Mañanitas pan")}},
        {"limon", limones},
        {"LIMÓN", limones},
        {"1_2", {QStringLiteral("Tuerca 1_2")}},
        {"%", {QStringLiteral("Té 100% limón")}},
        {"maria luisa", {QStringLiteral("María Luisa galletas")}},
        {"TE 100% LIMON", {QStringLiteral("Té 100% limón")}},
        {"tuerca 1_2", {QStringLiteral("Tuerca 1_2")}},
    };
    TFrmBuscaProductos* b = abrir(3);
    for (const auto& c : casos) {
        buscar(b, QString::fromUtf8(c.texto));
        EXPECT_EQ(nombres(b), c.esperado) << c.texto;
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(BuscaProductos, TypedTextsFindWhatTheySayAndShowPricesWithTaxes) {
    producto(1, QStringLiteral("Galletas D'Gari"),
             {{QStringLiteral("IEPS"), 8.0},
              {QStringLiteral("TipoIEPS"), 0},
              {QStringLiteral("Precio2"), 1234.5}});
    producto(2, QStringLiteral("Descuento 50% jabón"), {{QStringLiteral("Grabable"), false}});
    producto(3, QStringLiteral("Jabón 50 g"));
    producto(4, QStringLiteral("Dulce_de_leche"),
             {{QStringLiteral("IEPS"), 1.5}, {QStringLiteral("TipoIEPS"), 1}});
    producto(5, QStringLiteral("Dulce de leche"));
    TFrmBuscaProductos* b = abrir(3);
    buscar(b, QStringLiteral("D'G"));
    EXPECT_EQ(nombres(b), QStringList{QStringLiteral("Galletas D'Gari")});
    // A percentage IEPS goes on the price first and the 16 percent IVA on the result: 10 x 1.08 x
    // 1.16 = 12.528, shown as 12.53. Precio 2 is 1234.5 x 1.08 x 1.16 = 1546.5816.
    EXPECT_EQ(celda(b->DBGrid1, 0, QStringLiteral("Precio 1")), QStringLiteral("12.53"));
    EXPECT_EQ(celda(b->DBGrid1, 0, QStringLiteral("Precio 2")), QStringLiteral("1,546.58"));
    buscar(b, QStringLiteral("50%"));
    EXPECT_EQ(nombres(b), QStringList{QStringLiteral("Descuento 50% jabón")});
    // Grabable is false, so the price of 10 is shown with no tax added.
    EXPECT_EQ(celda(b->DBGrid1, 0, QStringLiteral("Precio 1")), QStringLiteral("10.00"));
    buscar(b, QStringLiteral("e_d"));
    EXPECT_EQ(nombres(b), QStringList{QStringLiteral("Dulce_de_leche")});
    // TipoIEPS 1 adds the IEPS as an amount, not a percentage: (10 + 1.5) x 1.16 = 13.34.
    EXPECT_EQ(celda(b->DBGrid1, 0, QStringLiteral("Precio 1")), QStringLiteral("13.34"));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(BuscaProductos, CodeSearchByIdCodesAndExtraBarcodes) {
    // The first five products each hold 12 in a different way: as the Id, inside a barcode
    // (7501200), in the supplier code, in the part code and as a whole barcode. Product 30 is
    // reached through the separate barcode table.
    producto(12, QStringLiteral("Doce"));
    producto(20, QStringLiteral("Veinte"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501200")}});
    producto(21, QStringLiteral("Veintiuno"), {{QStringLiteral("CodigoProveedor"), QStringLiteral("X-12")}});
    producto(22, QStringLiteral("Veintidos"), {{QStringLiteral("CodigoParte"), QStringLiteral("P12")}});
    producto(23, QStringLiteral("Veintitres"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("12")}});
    producto(30, QStringLiteral("Treinta"));
    sql(QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo, Sincronizado) VALUES "
                       "(1, 30, 'CAJA-30', FALSE)"));
    TFrmBuscaProductos* b = abrir(3);
    // Return runs the code search at once, without the pause used for names; the Ids come back in
    // grid order, joined by commas.
    auto codigo = [&](const QString& c) {
        teclear(b->Edit2, c);
        tecla(b->Edit2, Qt::Key_Return);
        QStringList ids;
        for (int f = 0; f < b->DBGrid1->model()->rowCount(); ++f)
            ids << celda(b->DBGrid1, f, QStringLiteral("Código"));
        return ids.join(u',');
    };
    EXPECT_EQ(codigo(QStringLiteral("12")), QStringLiteral("12,20,21,22,23"));
    EXPECT_EQ(b->Edit2->selectedText(), QStringLiteral("12"));
    // Codes are matched with their case, unlike names: caja-30 finds nothing.
    EXPECT_EQ(codigo(QStringLiteral("caja-30")), QString());
    EXPECT_EQ(codigo(QStringLiteral("CAJA-30")), QStringLiteral("30"));
    EXPECT_EQ(codigo(QStringLiteral("%")), QString());
    // With barcode priority the barcodes go first and the Id only when none matches.
    p->ConfBarrasPrioritario = 1;
    // Products 12, 21 and 22 drop out: they match by Id, supplier code or part code, and two
    // barcodes already hold 12.
    EXPECT_EQ(codigo(QStringLiteral("12")), QStringLiteral("20,23"));
    EXPECT_EQ(codigo(QStringLiteral("30")), QStringLiteral("30"));
    // Typing a name clears the code.
    buscar(b, QStringLiteral("Doce"));
    EXPECT_TRUE(b->Edit2->text().isEmpty());
}

TEST_P(BuscaProductos, TheSalesScreenProcessesTheChosenCodesWithItsQuantity) {
    // By name the active rows are Aceite (1), Arroz (3) and Azúcar (2), so grid rows 1 and 2 are
    // products 3 and 2.
    producto(1, QStringLiteral("Aceite"));
    producto(2, QStringLiteral("Azúcar a granel"), {{QStringLiteral("Pesado"), true}});
    producto(3, QStringLiteral("Arroz"));
    producto(4, QStringLiteral("Atún inactivo"), {{QStringLiteral("Inactivo"), true}});
    sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) VALUES "
                       "(3, 2, 7, TRUE)"));
    VentasDoble ventas;
    ventas.iva = 8; // a border-zone sales screen
    ventas.almacen = 2;
    // Padre is set before opening, since the window takes its tax rate from it: 10 x 1.08 gives
    // the 10.80 below.
    FrmBuscaProductos->Padre = &ventas;
    TFrmBuscaProductos* b = abrir(1);
    EXPECT_DOUBLE_EQ(b->IVAConf, 8);
    buscar(b, QStringLiteral("A"));
    // Inactive products are never offered to the counter; the stock is the chosen warehouse's.
    EXPECT_EQ(nombres(b), (QStringList{QStringLiteral("Aceite"), QStringLiteral("Arroz"),
                                       QStringLiteral("Azúcar a granel")}));
    EXPECT_EQ(celda(b->DBGrid1, 0, QStringLiteral("Precio 1")), QStringLiteral("10.80"));
    EXPECT_EQ(celda(b->DBGrid1, 1, QStringLiteral("Exs.")), QStringLiteral("7"));

    ventas.cantidad.setText(QStringLiteral("2.5"));
    elegirFila(b, 1);
    EXPECT_EQ(ventas.procesados, QStringList{QStringLiteral("3 x 2.5")});
    EXPECT_FALSE(b->isVisible());

    // A weighed product goes through the code box as if typed, so the scale is read.
    ventas.procesados.clear();
    // An empty quantity counts as 1, as the rows processed further down show.
    ventas.cantidad.clear();
    // No new search: the rows of the former opening are still there, with Azúcar at row 2.
    b = abrir(1);
    elegirFila(b, 2);
    EXPECT_TRUE(ventas.procesados.isEmpty());
    EXPECT_EQ(ventas.codigo.text(), QStringLiteral("2"));
    // Exactly one: a second Enter would make the sales screen handle the same code twice.
    EXPECT_EQ(ventas.enter.veces, 1);

    // Several rows: each is processed with the same quantity, the weighed one too.
    b = abrir(1);
    b->DBGrid1->clearSelection();
    // Select without Clear adds to the selection, so rows 0 and 2 are chosen and row 1 between
    // them stays out.
    b->DBGrid1->selectionModel()->select(b->DBGrid1->model()->index(0, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    b->DBGrid1->selectionModel()->select(b->DBGrid1->model()->index(2, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tecla(b->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(ventas.procesados, (QStringList{QStringLiteral("1 x 1"), QStringLiteral("2 x 1")}));

    // Asking for the quantity after the code: the code waits in its box and the quantity box
    // takes the focus.
    ventas.procesados.clear();
    p->ConfCategorias = 1;
    ventas.codigo.clear();
    b = abrir(1);
    elegirFila(b, 0);
    EXPECT_TRUE(ventas.procesados.isEmpty());
    EXPECT_EQ(ventas.codigo.text(), QStringLiteral("1"));
    EXPECT_TRUE(ventas.CodBusqueda);
    // ventas dies with this test while the window lives on, so the pointer must not be left
    // behind.
    FrmBuscaProductos->Padre = nullptr;
}

TEST_P(BuscaProductos, OtherCallersReceiveTheChoiceThroughTheirRegisteredReceiver) {
    producto(1, QStringLiteral("Martillo"));
    producto(2, QStringLiteral("Martillo inactivo"), {{QStringLiteral("Inactivo"), true}});
    QList<TEleccionProducto> recibidas;
    // The receiver is looked up by the ventana number, 12. It captures a local list by reference,
    // so it has to be removed before the test ends.
    FrmBuscaProductos->Receptores.insert(12, [&](const TEleccionProducto& e) { recibidas << e; });
    TFrmBuscaProductos* b = abrir(12);
    b->Opcion = 2;
    buscar(b, QStringLiteral("martillo"));
    // Only the counter and the purchases hide inactive products.
    ASSERT_EQ(nombres(b).size(), 2);
    elegirFila(b, 1);
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0].ventana, 12);
    EXPECT_EQ(recibidas[0].Opcion, 2);
    // Ids holds product Ids, not row numbers: grid row 1 is product 2.
    EXPECT_EQ(recibidas[0].Ids, QVector<qint64>{2});
    EXPECT_EQ(recibidas[0].Producto.value(QStringLiteral("Nombre")).toString(),
              QStringLiteral("Martillo inactivo"));
    EXPECT_FALSE(b->isVisible());

    // Several rows selected reach the caller together.
    b = abrir(12);
    b->DBGrid1->selectAll();
    tecla(b->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(recibidas.size(), 2);
    EXPECT_EQ(recibidas[1].Ids, (QVector<qint64>{1, 2}));
    FrmBuscaProductos->Receptores.remove(12);
}

TEST_P(BuscaProductos, TheEditorMovesToTheChosenProductOrCopiesASimilarOne) {
    producto(1, QStringLiteral("Pintura blanca"),
             {{QStringLiteral("Precio2"), 20.0},
              {QStringLiteral("CodigoProveedor"), QStringLiteral("PB-1")},
              {QStringLiteral("PorcentajeGananciaP1"), 35.0},
              {QStringLiteral("ClaveSAT"), QStringLiteral("31211500")}});
    producto(2, QStringLiteral("Brocha"));
    ejecutar("AcProductos");
    TFrmProductos* v = FrmProductos;
    ASSERT_NE(v, nullptr);
    // F8 shows product 2 here, so the later move to product 1 is a real change.
    tecla(v->DBGrid3, Qt::Key_F8);
    EXPECT_EQ(v->DBEdit1->text(), QStringLiteral("2"));
    // F4 opens the search modally; the user looks for the paint and chooses it.
    TFrmBuscaProductos* b = FrmBuscaProductos;
    bool mostrada = false;
    // F4 does not return until the modal search closes, so the choice is queued first and runs
    // inside the dialog's own event loop. Queued after the key, it would come too late.
    QTimer::singleShot(0, b, [&] {
        mostrada = b->isVisible();
        buscar(b, QStringLiteral("pintura"));
        elegirFila(b, 0);
    });
    tecla(v->DBGrid3, Qt::Key_F4);
    EXPECT_TRUE(mostrada);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->ventana, 3);
    EXPECT_EQ(v->DBEdit1->text(), QStringLiteral("1"));
    // The second price with its tax: 20 x 1.16 = 23.20.
    EXPECT_EQ(v->PrecioCIVA[1]->text(), QStringLiteral("23.20"));
    EXPECT_TRUE(dialogos.messages().isEmpty());

    // The components page's search puts the code in its box.
    b = abrir(6);
    b->Padre2 = v;
    // Row 0 is still Pintura blanca from the search above.
    elegirFila(b, 0);
    EXPECT_EQ(v->PaginaComponentes->txtcodigocomp->text(), QStringLiteral("1"));

    // "Producto Similar" while adding.
    tecla(v->DBGrid3, Qt::Key_F1);
    b = abrir(8);
    b->Padre2 = v;
    elegirFila(b, 0);
    EXPECT_EQ(v->txtnombre->text(), QStringLiteral("Pintura blanca"));
    EXPECT_EQ(v->Precio[1]->text(), QStringLiteral("20.00"));
    EXPECT_EQ(v->txtcodigoproveedor->text(), QStringLiteral("PB-1"));
    EXPECT_EQ(v->Margen[0]->text(), QStringLiteral("35"));
    EXPECT_EQ(v->TxtClaveSAT->text(), QStringLiteral("31211500"));
    // Family and supplier are not set above: they come from what producto() fills in by default.
    EXPECT_EQ(v->CmbFamilias->currentText(), QStringLiteral("Abarrotes"));
    EXPECT_EQ(v->cmbproveedores->currentText(), QStringLiteral("Abarrotera del Centro"));
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Agregando);
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_P(BuscaProductos, ResultsArriveAPageAtATimeInNameOrder) {
    // More rows than a page, with names repeated across the page's edge.
    platform::db::Transaction t(p->cnn);
    // The remainder of 7 gives seven names, Tornillo 0 to Tornillo 6, on 35 or 36 rows each, so
    // the Id has to settle the order among equal names.
    for (int id = 1; id <= 250; ++id)
        producto(id, QStringLiteral("Tornillo %1").arg(id % 7));
    t.commit();
    TBusquedaProductos modelo(*p);
    TCriterioBusqueda c;
    c.Nombre = QStringLiteral("tornillo");
    modelo.BuscarPorNombre(c);
    EXPECT_EQ(modelo.rowCount(), TBusquedaProductos::kPagina);
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
    ASSERT_EQ(modelo.rowCount(), 250);
    QSet<qint64> ids;
    for (int f = 1; f < 250; ++f) {
        const auto anterior = std::make_pair(modelo.valor(f - 1, QStringLiteral("Nombre")).toString(),
                                             modelo.valor(f - 1, QStringLiteral("Id")).toLongLong());
        const auto actual = std::make_pair(modelo.valor(f, QStringLiteral("Nombre")).toString(),
                                           modelo.valor(f, QStringLiteral("Id")).toLongLong());
        // Strictly less, not equal: a row repeated at a page's edge would fail here, and with 250
        // rows counted none was skipped.
        EXPECT_LT(anterior, actual);
        ids.insert(actual.second);
    }
    // The loop starts at row 1, so the Id of row 0 is not in the set: 250 - 1 = 249.
    EXPECT_EQ(ids.size(), 249);
}

TEST_P(BuscaProductos, TheRowsOfAShortTextArriveInTheGridAndTheFirstBecomesCurrent) {
    // A short text is looked for in windows of the name order; the one name holding it is past
    // several windows that hold nothing.
    platform::db::Transaction t(p->cnn);
    for (int id = 1; id <= 30; ++id)
        producto(id, QStringLiteral("Tornillo %1").arg(id));
    producto(40, QStringLiteral("Zacate_verde"));
    t.commit();
    TFrmBuscaProductos* b = abrir(3);
    // In windows of four, the 30 Tornillo names fill seven windows and half of the eighth, where
    // Zacate_verde follows as the 31st name.
    b->QBusqueda->setVentana(4);
    buscar(b, QStringLiteral("_"));
    // Rows reach the model through the event loop, so events are processed until no more can come.
    // The limit of 60 seconds keeps a stalled search from hanging the run, and the check after the
    // loop tells the two endings apart.
    for (QDeadlineTimer plazo(60000); b->QBusqueda->canFetchMore({}) && !plazo.hasExpired();)
        QCoreApplication::processEvents();
    EXPECT_FALSE(b->QBusqueda->canFetchMore({}));
    EXPECT_EQ(nombres(b), QStringList{QStringLiteral("Zacate_verde")});
    EXPECT_EQ(b->DBGrid1->currentIndex().row(), 0);
}

TEST_P(BuscaProductos, KeepsTheUsersLayoutShowsThePictureAndHidesPricesWithoutRights) {
    producto(1, QStringLiteral("Clavo"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("750111")}});
    producto(2, QStringLiteral("Clavija"));
    QTemporaryDir fotos;
    // The path ends in a slash, and the picture inside it is Imagenes/ plus the product's barcode,
    // 750111.jpg.
    p->RutaServerMultiEmpresa = fotos.path() + u'/';
    p->ConfImagenBusqueda = 1;
    p->ConfImagenesCodBarras = QStringLiteral("1");
    QDir(fotos.path()).mkpath(QStringLiteral("Imagenes"));
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    // save returns false where Qt cannot write JPEG; the checks that need the picture are then
    // skipped.
    const bool conFoto = foto.save(fotos.filePath(QStringLiteral("Imagenes/750111.jpg")), "JPG");
    auto& pref = p->UsuarioActual->ConfPantallaVentasPreferencias2;
    // Values 6 and 7 hold the window's width and height; they are stored before opening, which
    // applies them.
    pref.GuardarValor(6, QStringLiteral("910"));
    pref.GuardarValor(7, QStringLiteral("640"));
    sql(QStringLiteral(
            "DELETE FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo IN (:precio2, :existencias)"),
        {{QStringLiteral("precio2"), int(ModVerPrecio2)},
         {QStringLiteral("existencias"), int(ModVerExistencias)}});

    TFrmBuscaProductos* b = abrir(3);
    EXPECT_EQ(b->size(), QSize(910, 640));
    EXPECT_TRUE(b->Panel4->isVisible());
    EXPECT_TRUE(b->DBGrid1->isColumnHidden(4)); // "Precio 2"
    EXPECT_TRUE(b->DBGrid1->isColumnHidden(3)); // "Exs."
    EXPECT_FALSE(b->DBGrid1->isColumnHidden(5));
    buscar(b, QStringLiteral("clav"));
    // "Clavija" first: it has no picture.
    EXPECT_TRUE(b->LblSinImagen->isVisible());
    EXPECT_EQ(b->LblSinImagen->text(), QStringLiteral("No existe imagen para este producto"));
    // Row 1 is Clavo, whose barcode names the picture file.
    b->DBGrid1->setCurrentIndex(b->DBGrid1->model()->index(1, 0));
    if (conFoto) {
        EXPECT_TRUE(b->ImgProducto->isVisible());
        EXPECT_FALSE(b->LblSinImagen->isVisible());
    }

    // The arrows move between the boxes and down into the list.
    auto foco = [](QWidget* w, Qt::Key k) {
        w->setFocus();
        QTest::keyClick(w, k);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(foco(b->Edit1, Qt::Key_Down), b->DBGrid1);
    EXPECT_EQ(foco(b->Edit2, Qt::Key_Left), b->Edit1);
    EXPECT_EQ(foco(b->Edit2, Qt::Key_Right), b->LstFamilias);
    EXPECT_EQ(foco(b->LstFamilias, Qt::Key_Left), b->Edit2);
    EXPECT_EQ(foco(b->Edit3, Qt::Key_Left), b->LstFamilias);

    // Esc closes it and the layout is kept for the next time.
    b->resize(930, 660);
    tecla(b->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(pref.ObtenerValor(6), QStringLiteral("930"));
    EXPECT_EQ(pref.ObtenerValor(7), QStringLiteral("660"));
    EXPECT_FALSE(pref.ObtenerValor(4).isEmpty());
    // Its texts and list stay for the next caller.
    b = abrir(6);
    EXPECT_EQ(b->Edit1->text(), QStringLiteral("clav"));
    EXPECT_EQ(nombres(b).size(), 2);
}

QUVO_MOTORES(BuscaProductos);

} // namespace
