/*
 * Drives the purchase order code from both ends: directly through TOrdenesCompra, and through its
 * windows by typing, pressing Return and answering dialogs. The fixture seeds suppliers and
 * products, and the expected quantities, costs and totals all derive from those figures. Window
 * tests check the in-memory order first and then, where saving is attempted, the stored rows and
 * the captured print output. Answers to confirmations are queued before the action that asks for
 * them, because the dialog is answered inside that call.
 */
#include "VentanasCompras.h"
#include <QPushButton>

#include "purchasing/FrmCompras.h"
#include "purchasing/FrmOrdenDeCompra.h"
#include "purchasing/OrdenesCompra.h"
#include "report/SalidaFalsa.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

using namespace platform::db;

namespace {

// Supplier 1's products: 1 at its minimum (suggested 17), 2 above it, 3 without a maximum,
// 4 a service, 5 composite, 6 over its maximum; 7 belongs to supplier 2.
class OrdenesCompra : public prueba::VentanasCompras {
protected:
    void SetUp() override {
        VentanasCompras::SetUp();
        // A return inside the base SetUp leaves only that function, so a failure or skip there
        // must be checked again before p is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // With 16 percent tax and IEPS at 0, the seeded cost of 116 is 100 before tax, the figure
        // the purchase test expects.
        p->ConfIVA = 16;
        proveedor(1, QStringLiteral("Abarrotes D'Leon"), 30);
        proveedor(2, QStringLiteral("Bodega Sur"));
        // Cost, price and tax fields are the same for every product, so results differ only by
        // stock, limits, type and supplier. The defaults give a type 1 product of supplier 1.
        auto prod = [this](int id, double existencia, double minimo, double maximo, int tipo = 1,
                           int prov = 1) {
            prueba::insertarProducto(p->cnn, id,
                                     {{QStringLiteral("Proveedor"), prov},
                                      {QStringLiteral("Existencia"), existencia},
                                      {QStringLiteral("Minimo"), minimo},
                                      {QStringLiteral("Maximo"), maximo},
                                      {QStringLiteral("TipoProducto"), tipo},
                                      {QStringLiteral("Costo"), 116},
                                      {QStringLiteral("Grabable"), true},
                                      {QStringLiteral("IEPS"), 0},
                                      {QStringLiteral("Precio1"), 150},
                                      {QStringLiteral("UnidadesPaquete"), 0}});
        };
        prod(1, 3, 5, 20);
        prod(2, 6, 5, 20);
        prod(3, 0, 5, 0);
        prod(4, 0, 5, 20, 5);
        prod(5, 0, 5, 20, 3);
        prod(6, 30, 5, 20);
        prod(7, 0, 5, 20, 1, 2);
    }
    // Reduces lines to code and quantity pairs in their original order, so comparisons also check
    // the order in which products are returned.
    static QList<std::pair<int, double>> cantidades(const QList<TLineaOrden>& l) {
        QList<std::pair<int, double>> r;
        for (const TLineaOrden& x : l)
            r.append({x.CodigoInterno, x.Cantidad});
        return r;
    }
    // Runs the menu action and returns the global window pointer, which then refers to the window
    // just opened. Callers must keep the result, since a later call replaces the global.
    TFrmOrdenDeCompra* abrir() {
        ejecutar("ActOrdenCompra");
        return FrmOrdenDeCompra;
    }
    // The name must match an item's text: findText gives -1 otherwise, and that index leaves the
    // combo with nothing selected.
    void elegirProveedor(TFrmOrdenDeCompra* v, const QString& nombre) {
        v->CmbProveedor->setCurrentIndex(v->CmbProveedor->findText(nombre));
    }
    prueba::SalidaFalsa salida;
};

TEST_P(OrdenesCompra, SuggestedAndAllProductsOfASupplier) {
    TOrdenesCompra o(*p);
    // The quantity is maximum minus stock: 20 - 3 = 17. Product 2 is left out because its stock of
    // 6 exceeds its minimum of 5.
    EXPECT_EQ(cantidades(o.ProductosProveedor(1, true)), (QList<std::pair<int, double>>{{1, 17}}));
    // Without the suggestion filter the same subtraction applies unclamped: 20 - 6 = 14, 0 - 0 = 0
    // and 20 - 30 = -10. Products 4 and 5 stay out by type, and 7 by supplier.
    EXPECT_EQ(cantidades(o.ProductosProveedor(1, false)),
              (QList<std::pair<int, double>>{{1, 17}, {2, 14}, {3, 0}, {6, -10}}));
}

TEST_P(OrdenesCompra, EachWindowKeepsItsOwnLinesAndSavingPrintsTheOrder) {
    TFrmOrdenDeCompra* a = abrir();
    ASSERT_NE(a, nullptr);
    TFrmOrdenDeCompra* b = abrir();
    ASSERT_NE(b, a);

    // No supplier is chosen yet, so the import must stop with a message and add nothing; the
    // single line counted below comes from the second attempt.
    a->AcImportarSugeridoExecute();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un proveedor. Gracias!"));
    elegirProveedor(a, QStringLiteral("Abarrotes D'Leon"));
    a->AcImportarSugeridoExecute();
    ASSERT_EQ(a->Orden().Lineas.size(), 1);
    EXPECT_EQ(a->Label12->text(), QStringLiteral("17"));
    // 17 units at 116 each, tax included, make 1,972.
    EXPECT_EQ(a->Label14->text(), QStringLiteral("$1,972.00"));

    // A composite product typed in "Clave" is refused; a unit one is added.
    b->AlFrente();
    teclear(b->Edit3, QStringLiteral("5"));
    tecla(b->Edit3, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El producto es compuesto, por favor da de alta los insumos"));
    teclear(b->Edit3, QStringLiteral("2"));
    tecla(b->Edit3, Qt::Key_Return);
    teclear(b->Edit6, QStringLiteral("0"));
    tecla(b->Edit6, Qt::Key_Return);
    tecla(b->Edit5, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad debe de ser mayor a cero, gracias."));
    // The rejected zero keeps product 2 loaded in the entry fields, so only the quantity is typed
    // again before Return in Edit5 adds the line.
    teclear(b->Edit6, QStringLiteral("4"));
    tecla(b->Edit6, Qt::Key_Return);
    tecla(b->Edit5, Qt::Key_Return);
    ASSERT_EQ(b->Orden().Lineas.size(), 1);
    EXPECT_EQ(a->Orden().Lineas.size(), 1);
    EXPECT_EQ(a->Orden().Lineas.at(0).CodigoInterno, 1);

    a->AlFrente();
    teclear(a->txtterminospago, QStringLiteral("30 días"));
    teclear(a->txtcostosextras, QStringLiteral("50"));
    dialogos.queueYes();
    a->AcAceptarExecute();
    // A successful save empties the window's order, so what was saved has to be checked in the
    // database from here on.
    EXPECT_TRUE(a->Orden().Lineas.isEmpty());
    // The other window's work is its own.
    ASSERT_EQ(b->Orden().Lineas.size(), 1);
    EXPECT_EQ(b->Orden().Lineas.at(0).CodigoInterno, 2);

    const auto h = first(
        p->cnn, QStringLiteral("SELECT Id, Total, Cliente, Tipo, TerminosPago, CostosExtras, Credito FROM "
                               "Tbl_App_Saldos_OrdenesDeCompra"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->value(0).toInt(), 1);
    // The extra costs of 50 are stored in their own column and do not raise the total.
    EXPECT_DOUBLE_EQ(h->value(1).toDouble(), 1972);
    EXPECT_EQ(h->value(2).toInt(), 1);
    EXPECT_EQ(h->value(3).toString(), QStringLiteral("Abarrotes D'Leon"));
    EXPECT_EQ(h->value(4).toString(), QStringLiteral("30 días"));
    EXPECT_DOUBLE_EQ(h->value(5).toDouble(), 50);
    EXPECT_FALSE(h->value(6).toBool());
    // The first order took number 1, leaving the counter at 2 for the next one.
    EXPECT_EQ(
        scalar(p->cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 16")).toInt(),
        2);
    // Saldo in the detail table holds the order's Id, so this counts the lines of order 1.
    EXPECT_EQ(
        scalar(p->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex_OrdenesDeCompra WHERE Saldo = 1"))
            .toInt(),
        1);
    ASSERT_EQ(salida.vistas.size(), 1u);
    // The main window's teardown trips over two module windows still open.
    b->Cerrar();
}

// A cell that cannot be taken says why and keeps its value; lines each within the cap may still
// sum past it, and the order is not stored.
TEST_P(OrdenesCompra, TheGridSaysWhyAndTheWholeOrderKeepsWithinTheCap) {
    TFrmOrdenDeCompra* v = abrir();
    ASSERT_NE(v, nullptr);
    elegirProveedor(v, QStringLiteral("Abarrotes D'Leon"));
    v->AcImportarSugeridoExecute();
    ASSERT_EQ(v->Orden().Lineas.size(), 1);
    // Finds a column by its exact header text, so the test survives reordering. A title that is
    // not found gives -1, for which the grid has no item to edit.
    const auto columna = [v](const char* titulo) {
        for (int c = 0; c < v->grid->columnCount(); ++c)
            if (v->grid->horizontalHeaderItem(c)->text() == QLatin1String(titulo))
                return c;
        return -1;
    };
    const struct {
        const char* columna;
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"Cantidad", "-5", "La cantidad de \"Cantidad\" no puede ser negativa, gracias!"},
        {"Cantidad", "abc", "La cantidad de \"Cantidad\" no es válida, por favor corrígela, gracias!"},
        {"Costo", "99999999999", "La cantidad de \"Costo\" no puede pasar de $9,999,999,999.99, gracias!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The whole list is compared below, so clearing it proves that each bad edit shows exactly
        // one message, with none added when the cell is restored.
        dialogos.shown.clear();
        v->grid->item(0, columna(c.columna))->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(dialogos.shown, QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_DOUBLE_EQ(v->Orden().Lineas.at(0).Cantidad, 17);
        EXPECT_DOUBLE_EQ(v->Orden().Lineas.at(0).Costo, 116);
    }
    // The cap itself is accepted for a single cost, but 17 units at that cost take the order total
    // far beyond it.
    v->grid->item(0, columna("Costo"))->setText(QStringLiteral("9999999999.99"));
    ASSERT_DOUBLE_EQ(v->Orden().Lineas.at(0).Costo, 9999999999.99);
    dialogos.queueYes();
    v->AcAceptarExecute();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El total de la orden de compra no puede pasar de $9,999,999,999.99, gracias!"));
    // A refused save keeps the line in the window, unlike a successful one, so the user can
    // correct it.
    EXPECT_EQ(v->Orden().Lineas.size(), 1);
    EXPECT_EQ(scalar(p->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos_OrdenesDeCompra")).toInt(),
              0);
    EXPECT_TRUE(salida.vistas.empty());
}

TEST_P(OrdenesCompra, AnOrderLoadedIntoAPurchaseCostsWithoutTaxes) {
    TOrdenCompra o;
    o.Proveedor = 1;
    o.NombreProveedor = QStringLiteral("Abarrotes D'Leon");
    TOrdenesCompra ordenes(*p);
    o.Lineas = ordenes.ProductosProveedor(1, false); // product 3 comes with quantity 0
    const int id = ordenes.Guardar(o, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));

    ejecutar("AcCompras");
    TFrmCompras* c = FrmCompras;
    ASSERT_NE(c, nullptr);
    TFrmHistorialOrdenesCompra h(*p);
    h.Padre2 = c;
    h.Preparar(2);
    // The history window is never shown, so isVisible would be false for any child; isVisibleTo
    // tells whether the button itself was hidden.
    EXPECT_FALSE(h.BitBtn3->isVisibleTo(&h));
    dialogos.queueYes();
    h.BitBtn2Click();
    QList<int> codigos;
    for (const TLineaCompra& l : c->Compra.Lineas)
        codigos << l.Codigo;
    // Of the four saved lines only those with a positive quantity reach the purchase: product 3
    // has 0 and product 6 has -10.
    EXPECT_EQ(codigos, (QList<int>{1, 2}));
    // The order's cost includes tax and the purchase's does not: 116 / 1.16 = 100, compared with a
    // tolerance because of the division.
    EXPECT_NEAR(c->Compra.Lineas.at(0).CostoFactura, 100, 1e-9);
    EXPECT_DOUBLE_EQ(c->Compra.Lineas.at(0).Cantidad, 17);
    // Loading brings in lines only; the purchase's supplier stays unset although the order has
    // supplier 1.
    EXPECT_EQ(c->Compra.Proveedor, 0);

    // Loaded back into an order window, with its header.
    TFrmOrdenDeCompra* v = abrir();
    h.Padre = v;
    h.Preparar(1);
    h.BitBtn2Click();
    // An order window takes back all four lines, including the zero and negative quantities that
    // the purchase left out.
    EXPECT_EQ(v->Orden().Lineas.size(), 4);
    EXPECT_EQ(v->CmbProveedor->currentText(), QStringLiteral("Abarrotes D'Leon"));
    dialogos.queueYes();
    h.BitBtn3Click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Se ha borrado la orden de compra seleccionada!"));
    // Deleting the order must also remove its detail lines, looked up by the Id that Guardar
    // returned.
    EXPECT_EQ(scalar(p->cnn,
                     QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex_OrdenesDeCompra WHERE Saldo = :id"),
                     {{QStringLiteral("id"), id}})
                  .toInt(),
              0);
    v->Cerrar();
}

QUVO_MOTORES(OrdenesCompra);

} // namespace
