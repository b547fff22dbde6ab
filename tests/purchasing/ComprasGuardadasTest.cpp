/*
 * Drives the purchase window and its dialogs as a user would, to check that a capture saved under
 * a name can be opened again. The fixture fills the tables, opens the window through its menu
 * action and keeps a pointer to it; its helpers add lines, save, reopen and read the grid as text.
 * Questions are answered from a queue, so an answer has to be queued before the click that asks.
 * The last test covers the lot dialog on its own, without the database.
 */
#include "VentanasCompras.h"
#include <QLabel>

#include "purchasing/FrmCompras.h"
#include "purchasing/FrmComprasGuardadas.h"
#include "purchasing/FrmLotesyCaducidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using M = TModeloCompra;

// Rows go in before AcCompras runs, because the tests then pick suppliers, warehouses and
// categories by name in the combos of the window that action opens.
class ComprasGuardadas : public prueba::VentanasCompras {
protected:
    void SetUp() override {
        VentanasCompras::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function, so it
        // is checked again here before p is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        p->ConfIVA = 16;
        proveedor(1, QStringLiteral("Abarrotes D'Leon"), 30);
        proveedor(2, QStringLiteral("Borrado"), 0);
        for (int id : {1, 2})
            prueba::insertarProducto(p->cnn, id,
                                     {{QStringLiteral("Costo"), 11.6},
                                      {QStringLiteral("Precio1"), 20},
                                      {QStringLiteral("UnidadesPaquete"), 0}});
        // Listed by name, so a row's position is not its key.
        for (const auto& [id, nombre] : {std::pair{2, "Bodega"}, {3, "Anexo"}})
            insertar(QStringLiteral("Tbl_App_Almacenes"),
                     {{QStringLiteral("Id"), id},
                      {QStringLiteral("Almacen"), QString::fromUtf8(nombre)},
                      {QStringLiteral("Sincronizado"), true}});
        for (const auto& [id, nombre] : {std::pair{4, "Mercancía"}, {5, "Fletes"}})
            insertar(QStringLiteral("Tbl_App_CategoriasFinanzas"),
                     {{QStringLiteral("Id"), id}, {QStringLiteral("Categoria"), QString::fromUtf8(nombre)}});
        ejecutar("AcCompras");
        // v only borrows the window that FrmCompras points to. After AcCompras runs again it must
        // be read again, as the deleted supplier test does.
        v = FrmCompras;
    }
    // Adds units straight to the window's Compra without going through its entry fields, which is
    // why CalcTot has to be called afterwards. The product is dereferenced unchecked, so id must
    // be one that SetUp inserted: 1 or 2.
    void linea(int id, double cantidad, double costo) {
        TCapturaCompra captura(*p, v->Compra);
        captura.Agregar(*captura.Producto(id), cantidad, costo, false);
        v->CalcTot();
    }
    // Saves what the window holds now. The dialog is never shown, so isVisible would be false for
    // both panels; isVisibleTo tells which one would appear with it. When the name is already in
    // use, the caller must queue the answer to the overwrite question first.
    void guardarComo(const QString& nombre) {
        TFrmComprasGuardadas d(*p, v);
        d.Preparar(true);
        EXPECT_TRUE(d.PnGuardar->isVisibleTo(&d));
        EXPECT_FALSE(d.PnAbrir->isVisibleTo(&d));
        d.TxtNombre->setText(nombre);
        d.BtnGuardarClick();
    }
    // The row is chosen by the name in column 0, since the order of the grid is not known here. A
    // name that is not listed leaves the current row as Preparar set it.
    void abrir(const QString& nombre) {
        TFrmComprasGuardadas d(*p, v);
        d.Preparar(false);
        for (int f = 0; f < d.Grid->rowCount(); ++f)
            if (d.Grid->item(f, 0)->text() == nombre)
                d.Grid->setCurrentCell(f, 0);
        dialogos.queueYes();
        d.BtnAbrirClick();
    }
    // The last row of the model is the empty one that stays even in a purchase without lines, so
    // it is left out. Cells are read as shown, so a change of format counts as a difference too.
    QStringList lineas() {
        QStringList r;
        for (int f = 0; f + 1 < v->Modelo->rowCount(); ++f) {
            QStringList celdas;
            for (int c = M::ColCodigo; c <= M::ColCodigoDeBarras; ++c)
                celdas << celda(v->grid, f, c);
            r << celdas.join(u'|');
        }
        return r;
    }
    TFrmCompras* v = nullptr;
};

// Saves a capture with its options set, moves those options to other values, and opens it again.
// Without the second step a control that is not restored could still pass, just by keeping its old
// value.
TEST_P(ComprasGuardadas, ACaptureComesBackAsItWasSaved) {
    v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Abarrotes D'Leon")));
    v->Edit8->setText(QStringLiteral("F-12"));
    v->Edit1->setText(QStringLiteral("10"));
    v->TSCredito->setChecked(true);
    v->TS4Decimales->setChecked(true);
    v->TSPreciosCImpuestos->setChecked(false);
    v->RbAlmacen->setChecked(true);
    v->CmbAlmacenes->setCurrentIndex(v->CmbAlmacenes->findText(QStringLiteral("Bodega")));
    v->CmbCate->setCurrentIndex(v->CmbCate->findText(QStringLiteral("Mercancía")));
    linea(1, 3, 8.12345);
    linea(2, 1, 10);
    // Changed by hand before the grid is read, so what the grid shows of this price is part of the
    // comparison after reopening.
    v->Compra.Lineas[1].Precios[2] = 99.5;
    const QStringList antes = lineas();
    const QString total = v->Label14->text();
    guardarComo(QStringLiteral("Lunes"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La compra ha sido guardada correctamente, gracias!"));

    // Answers the question that cancelling asks; the purchase must be emptied before its lines can
    // be seen to come back.
    dialogos.queueYes();
    v->AcCancelar->trigger();
    v->TS4Decimales->setChecked(false);
    v->TSPreciosCImpuestos->setChecked(true);
    v->TSCredito->setChecked(false);
    v->ComboBox1->setCurrentIndex(-1);
    v->RbPrincipal->setChecked(true);
    v->CmbAlmacenes->setCurrentIndex(0);
    v->CmbCate->setCurrentIndex(-1);
    // One row is left, the empty one, so the capture really is without lines.
    EXPECT_EQ(v->Modelo->rowCount(), 1);

    abrir(QStringLiteral("Lunes"));
    EXPECT_EQ(lineas(), antes);
    EXPECT_EQ(v->Label14->text(), total);
    EXPECT_TRUE(v->TS4Decimales->isChecked());
    EXPECT_FALSE(v->TSPreciosCImpuestos->isChecked());
    EXPECT_TRUE(v->TSCredito->isChecked());
    EXPECT_EQ(v->ComboBox1->currentText(), QStringLiteral("Abarrotes D'Leon"));
    EXPECT_EQ(v->Edit8->text(), QStringLiteral("F-12"));
    EXPECT_EQ(v->Edit1->text(), QStringLiteral("10"));
    EXPECT_TRUE(v->RbAlmacen->isChecked());
    EXPECT_EQ(v->CmbAlmacenes->currentText(), QStringLiteral("Bodega"));
    EXPECT_EQ(v->CmbCate->currentText(), QStringLiteral("Mercancía"));
    // The labels above could be right with wrong keys behind them. Bodega and Mercancía are second
    // by name in their lists, yet their keys are 2 and 4.
    const TCompra& c = v->CompraActual();
    EXPECT_EQ(c.Proveedor, 1);
    EXPECT_EQ(c.Almacen, 2);
    EXPECT_EQ(c.Categoria, 4);
}

TEST_P(ComprasGuardadas, SavingUnderAnExistingNameReplacesIt) {
    linea(1, 1, 10);
    guardarComo(QStringLiteral("Pedido"));
    // Adds to the same capture, which now holds products 1 and 2 while the saved one still holds
    // only product 1.
    linea(2, 5, 10);
    // No keeps the first capture as it was.
    dialogos.queueNo();
    guardarComo(QStringLiteral("Pedido"));
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("La compra ya existe, desea sobreescribirla?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle")).toInt(), 1);
    dialogos.queueYes();
    guardarComo(QStringLiteral("Pedido"));
    // After the Yes there is still one header, and the detail is exactly 1 and 2. Lines added to
    // the old ones instead of replacing them would read 1, 1, 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas")).toInt(), 1);
    EXPECT_EQ(lista(QStringLiteral("SELECT Codigo FROM Tbl_App_ComprasGuardadasDetalle")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_P(ComprasGuardadas, ADeletedSupplierAndAnotherTaxRate) {
    v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Borrado")));
    linea(1, 1, 10);
    guardarComo(QStringLiteral("Vieja"));
    sql(QStringLiteral("DELETE FROM Tbl_App_Proveedores WHERE Id = 2"));
    // There is a single saved capture in this test, so the update needs no WHERE. Its rate is now
    // 8 while the window is set up with 16.
    sql(QStringLiteral("UPDATE Tbl_App_ComprasGuardadas SET IVA = '8'"));
    // Opens the window again after the supplier is gone and selects the first one. Opening the
    // capture finds no supplier 2 to select and must leave that choice alone.
    ejecutar("AcCompras");
    v = FrmCompras;
    v->ComboBox1->setCurrentIndex(0);
    abrir(QStringLiteral("Vieja"));
    EXPECT_EQ(v->ComboBox1->currentText(), QStringLiteral("Abarrotes D'Leon"));
    EXPECT_EQ(v->CmbImpuestos->currentText(), QStringLiteral("Iva 8%"));
    EXPECT_EQ(v->Compra.IVAConf, 8);
    // The tax follows the saved rate: 1 unit at 10 with 8% gives 0.80, where the configured 16%
    // would give 1.60.
    EXPECT_EQ(v->Label18->text(), QStringLiteral("$0.80"));
}

TEST_P(ComprasGuardadas, TheLotDialogClosesOnlyWithLots) {
    TLineaCompra l;
    l.Codigo = 1;
    l.Producto = QStringLiteral("Leche");
    l.CodigoDeBarras = QStringLiteral("750");
    TFrmLotesyCaducidades d(v);
    std::vector<TLote> lotes;
    // Capturar does not return until the dialog closes, so the steps are queued beforehand and run
    // inside its event loop. Capturing by reference works because this function is still waiting
    // in Capturar when they run.
    QTimer::singleShot(0, &d, [&] {
        EXPECT_EQ(d.TxtProducto->text(), QStringLiteral("Leche"));
        d.BitBtn2->click();
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral(
                      "No puedes cerrar la ventana hasta que captures los lotes y caducidades, gracias!"));
        EXPECT_TRUE(d.isVisible());
        // The other way to close a dialog, the one Escape takes, has to be refused as well while
        // there are no lots.
        d.reject();
        EXPECT_TRUE(d.isVisible());
        d.TxtLote->setText(QStringLiteral("A-1"));
        d.CmbFecha->setDate(QDate(2027, 5, 3));
        // Adding a lot clears the lot text but keeps the date, so the second click stores an empty
        // lot that also expires on 2027-05-03.
        d.BitBtn1->click();
        d.BitBtn1->click(); // an empty lot is a lot too
        EXPECT_EQ(d.Grid->rowCount(), 2);
        // With two lots in the grid the same button now closes the dialog, which lets Capturar
        // return them.
        d.BitBtn2->click();
    });
    lotes = d.Capturar(l);
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_EQ(lotes[0].Lote, QStringLiteral("A-1"));
    EXPECT_EQ(lotes[0].Caducidad, QDate(2027, 5, 3));
    EXPECT_TRUE(lotes[1].Lote.isEmpty());
    EXPECT_EQ(lotes[1].Caducidad, QDate(2027, 5, 3));
}

QUVO_MOTORES(ComprasGuardadas);

} // namespace
