/*
 * Drives the purchase window as a user does, typing codes, quantities and costs, editing grid
 * cells and triggering actions, and then checks labels, cells, messages and stored rows. The
 * fixture prepares a supplier and two products; abrir opens a window and capturar enters one line,
 * and the tests build on these. Answers and file names are queued in the dialog object before the
 * action that asks for them, since the action runs to its end within the call. Entered lines live
 * in the window's Compra and show through Modelo, which has one row more than there are lines.
 */
#include "VentanasCompras.h"

#include "products/Producto.h"
#include "purchasing/FrmCompras.h"
#include "support/VigiaEspera.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::db;

namespace {

using M = TModeloCompra;

class FrmComprasPrueba : public prueba::VentanasCompras {
protected:
    void SetUp() override {
        VentanasCompras::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // At 16% the stored cost of 11.60 is 10.00 before taxes and the stored price of 20 is
        // 23.20 with them; many figures expected below come from these two.
        p->ConfIVA = 16;
        // The 30 are days of credit: a credit purchase from this supplier falls due 30 days after
        // its date.
        proveedor(1, QStringLiteral("Abarrotes D'Leon"), 30);
        // Product 1 has no package size, so it is bought by the unit; product 2 comes in packages
        // of 12.
        prueba::insertarProducto(p->cnn, 1,
                                 {{QStringLiteral("Costo"), 11.6},
                                  {QStringLiteral("Precio1"), 20},
                                  {QStringLiteral("Existencia"), 5},
                                  {QStringLiteral("UnidadesPaquete"), 0}});
        prueba::insertarProducto(p->cnn, 2,
                                 {{QStringLiteral("Costo"), 11.6},
                                  {QStringLiteral("Precio1"), 20},
                                  {QStringLiteral("Existencia"), 0},
                                  {QStringLiteral("UnidadesPaquete"), 12}});
    }
    // FrmCompras points at the window opened last, so a test that opens a second one must keep the
    // first pointer itself.
    TFrmCompras* abrir() {
        ejecutar("AcCompras");
        return FrmCompras;
    }
    // Code, Enter, quantity, Enter, optionally a cost, Enter: as a user enters a line.
    void capturar(TFrmCompras* v, const QString& codigo, const QString& cantidad, const QString& costo = {}) {
        teclear(v->Edit3, codigo);
        tecla(v->Edit3, Qt::Key_Return);
        // Focus moves on to the quantity only when the code was found. A failed ASSERT here leaves
        // this helper but not the calling test, which goes on with its next statement.
        ASSERT_TRUE(v->Edit6->hasFocus()) << dialogos.lastMessage().toStdString();
        teclas(v->Edit6, cantidad);
        tecla(v->Edit6, Qt::Key_Return);
        ASSERT_TRUE(v->Edit5->hasFocus());
        // Without a cost, the one proposed by the lookup stays in the box and is used for the
        // line.
        if (!costo.isEmpty())
            teclear(v->Edit5, costo);
        tecla(v->Edit5, Qt::Key_Return);
    }
};

// A line's "Total Factura" is before taxes and the purchase's "Total Factura" with them; the
// prices follow "Precio con Imptos.". The titles stay; the window says which is which.
TEST_P(FrmComprasPrueba, EachFigureSaysWhetherItCarriesTaxes) {
    TFrmCompras* v = abrir();
    ASSERT_NE(v, nullptr);
    capturar(v, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("8"));
    const auto tip = [v](int col) {
        return v->Modelo->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    const struct {
        bool conImpuestos;
        const char *texto, *precios;
    } casos[] = {
        {true,
         "En las líneas, Costo Factura y Total Factura van sin impuestos y los precios con impuestos; el "
         "Total Factura de la compra lleva impuestos.",
         "Con impuestos"},
        {false,
         "En las líneas, Costo Factura y Total Factura van sin impuestos y los precios sin impuestos; el "
         "Total Factura de la compra lleva impuestos.",
         "Sin impuestos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conImpuestos);
        // The click toggles the switch, so it is made only when the state differs; the loop works
        // whichever state the window opens in.
        if (v->TSPreciosCImpuestos->isChecked() != c.conImpuestos)
            QTest::mouseClick(v->TSPreciosCImpuestos, Qt::LeftButton);
        EXPECT_TRUE(v->LblBaseImportes->isVisible());
        EXPECT_EQ(v->LblBaseImportes->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(tip(M::ColPrecio1), QString::fromUtf8(c.precios));
        EXPECT_EQ(tip(M::ColPrecio5), QString::fromUtf8(c.precios));
        EXPECT_EQ(tip(M::ColTotalFactura), QStringLiteral("Cantidad por Costo Factura, sin impuestos"));
        EXPECT_EQ(v->Modelo->headerData(M::ColTotalFactura, Qt::Horizontal).toString(),
                  QStringLiteral("Total\nFactura"));
    }
}

TEST_P(FrmComprasPrueba, APurchaseEnteredAndSavedFromTheWindow) {
    TFrmCompras* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("Compras"));
    EXPECT_EQ(v->CmbImpuestos->currentText(), QStringLiteral("Iva 16%"));
    v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Abarrotes D'Leon")));
    teclear(v->Edit8, QStringLiteral("123"));
    v->TSCredito->setChecked(true);

    // The lookup proposes the stored cost without taxes.
    teclear(v->Edit3, QStringLiteral("1"));
    tecla(v->Edit3, Qt::Key_Return);
    EXPECT_EQ(v->Label8->text(), QStringLiteral("Producto 1"));
    EXPECT_EQ(v->Edit5->text(), QStringLiteral("10.0000"));
    EXPECT_EQ(v->LblExistencia->text(), QStringLiteral("5"));
    EXPECT_FALSE(v->RbPaquetes->isVisible());
    capturar(v, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("8"));
    // Two packages of 12 at the proposed package cost of 120.
    capturar(v, QStringLiteral("2"), QStringLiteral("2"));
    EXPECT_TRUE(v->Edit3->hasFocus());
    // Two lines plus the empty row at the end. The lookup made on its own before them added no
    // line.
    ASSERT_EQ(v->Modelo->rowCount(), 3);
    EXPECT_EQ(v->Label12->text(), QStringLiteral("2"));
    const QStringList fila0{celda(v->grid, 0, M::ColCodigo), celda(v->grid, 0, M::ColCantidad),
                            celda(v->grid, 0, M::ColCostoFactura), celda(v->grid, 0, M::ColTotalFactura),
                            celda(v->grid, 0, M::ColCostoReal)};
    // 3 x 8.00 = 24.00 before taxes, while the real cost includes them: 8.00 x 1.16 = 9.28.
    EXPECT_EQ(fila0, (QStringList{"1", "3", "$8.00", "$24.00", "$9.28"}));
    // The grid holds units, not packages: 2 x 12 = 24 units, at 120 / 12 = 10.00 each, make
    // 240.00.
    EXPECT_EQ(celda(v->grid, 1, M::ColCantidad), QStringLiteral("24"));
    EXPECT_EQ(celda(v->grid, 1, M::ColCostoFactura), QStringLiteral("$10.00"));
    EXPECT_EQ(celda(v->grid, 1, M::ColTotalFactura), QStringLiteral("$240.00"));
    // The stored price of 20 shown with taxes: 20 x 1.16 = 23.20.
    EXPECT_EQ(celda(v->grid, 1, "Precio 1"), QStringLiteral("$23.20"));
    // Its editor starts from the number itself.
    EXPECT_EQ(v->Modelo->index(1, M::ColPrecio1).data(Qt::EditRole).toString(), QStringLiteral("23.2"));
    // (24.00 + 240.00) x 1.16 = 306.24.
    EXPECT_EQ(v->Label14->text(), QStringLiteral("$306.24"));

    // The quantity edited in its cell recomputes the totals.
    escribir(v->grid, 0, M::ColCantidad, QStringLiteral("5"));
    EXPECT_EQ(celda(v->grid, 0, M::ColTotalFactura), QStringLiteral("$40.00"));
    // 40.00 + 240.00 = 280.00, and 16% of it is 44.80. Together they make 324.80, the balance
    // expected in the account payable once the purchase is saved.
    EXPECT_EQ(v->Label23->text(), QStringLiteral("$280.00"));
    EXPECT_EQ(v->Label18->text(), QStringLiteral("$44.80"));

    // The taxes are fixed once lines exist.
    v->CmbImpuestos->setFocus();
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No puedes cambiar los impuestos después de haber comenzado a capturar la compra, "
                       "gracias!"));
    EXPECT_TRUE(v->Edit3->hasFocus());

    // One answer is enough here because no selling price was changed, so no second question about
    // prices comes up. An empty queue afterwards shows that the question was really asked.
    dialogos.queueYes();
    v->AcAceptar->trigger();
    EXPECT_FALSE(dialogos.pendingAnswers());
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")).toInt(), 1)
        << dialogos.lastMessage().toStdString();
    // Stock grows by the units bought: 5 + 5 = 10 for product 1 and 0 + 24 = 24 for product 2.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 2")).toDouble(), 24);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = 1")).toDouble(),
                     9.28);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 1")).toDouble(),
                     20);
    // Only product 1 changes cost, from 11.60 to 9.28. Product 2 was bought at 10.00 x 1.16 =
    // 11.60, its stored cost, and an unchanged cost or price leaves no history.
    EXPECT_EQ(lista(QStringLiteral("SELECT Producto || ' ' || Tipo FROM Tbl_Hist_PreciosyCostos")),
              QStringList{QStringLiteral("1 Costo")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_HistorialCostos")).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Documento = 123")).toDouble(),
        324.8);
    // The due date is counted from the stored date of the purchase, so the check does not depend
    // on when the test runs.
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaVencimiento FROM TblCtrl_CuentasxPagar")).toDateTime(),
              valor(QStringLiteral("SELECT Fecha FROM Tbl_App_SaldosCompras")).toDateTime().addDays(30));
    // Ready for the next purchase; the switches stay.
    EXPECT_EQ(v->Modelo->rowCount(), 1);
    EXPECT_EQ(v->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(v->Edit8->text().isEmpty());
    // After saving, the total is blank; deleting the last line of a purchase shows $0.00 instead.
    EXPECT_TRUE(v->Label14->text().isEmpty());
    EXPECT_TRUE(v->TSCredito->isChecked());
}

// Every heading of the lines' grid shows whole (each line of a two-line one), however narrow its
// column was meant to be.
TEST_P(FrmComprasPrueba, TheGridHeadingsShowWhole) {
    TFrmCompras* v = abrir();
    ASSERT_NE(v, nullptr);
    const QHeaderView* h = v->grid->horizontalHeader();
    const QFontMetrics fm(h->font());
    // Column 0 is left out. With no flags, the size of a text takes its line breaks into account,
    // so for a two-line heading the width is that of its longer line.
    for (int c = 1; c < M::kColumnas; ++c) {
        const QString titulo = v->grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GT(v->grid->columnWidth(c), fm.size(0, titulo).width()) << titulo.toStdString();
    }
}

TEST_P(FrmComprasPrueba, LinesNeedAProductAndAQuantity) {
    TFrmCompras* v = abrir();
    const QString sinProducto = QStringLiteral(
        "No hay un producto que agregar, por favor teclea su clave y presiona Enter, gracias!");
    // Nothing looked up: nothing to add, and the user is told why.
    v->AcAgregar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), sinProducto);
    EXPECT_TRUE(v->Edit3->hasFocus());
    teclear(v->Edit3, QStringLiteral("999"));
    tecla(v->Edit3, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
    EXPECT_TRUE(v->Edit3->hasFocus());
    // A failed lookup leaves no product behind, so adding is refused just as in a window where no
    // code was typed.
    v->AcAgregar->trigger();
    EXPECT_EQ(dialogos.lastMessage(), sinProducto);
    EXPECT_EQ(v->Modelo->rowCount(), 1);

    teclear(v->Edit3, QStringLiteral("1"));
    tecla(v->Edit3, Qt::Key_Return);
    teclas(v->Edit6, QStringLiteral("0"));
    tecla(v->Edit6, Qt::Key_Return);
    tecla(v->Edit5, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La cantidad debe de ser diferente a cero, gracias."));
    EXPECT_TRUE(v->Edit6->hasFocus());
    EXPECT_EQ(v->Modelo->rowCount(), 1);
    // No negative quantity, no more units than money could pay for, no cost left out or unreadable,
    // as a file or the scale could fill the boxes.
    const struct {
        const char *cantidad, *costo, *mensaje;
    } rechazos[] = {
        {"-2", "8", "La cantidad debe de ser mayor a cero, gracias."},
        {"1000000000000", "8", "La cantidad es demasiado grande, por favor corrígela, gracias!"},
        {"2.0005", "8", "La cantidad lleva a lo más tres decimales, por favor corrígela, gracias!"},
        {"2", "", "Por favor captura la cantidad de \"Costo S/Impuestos\", gracias!"},
        {"2", ".", "La cantidad de \"Costo S/Impuestos\" no es válida, por favor corrígela, gracias!"},
        {"2", "abc", "La cantidad de \"Costo S/Impuestos\" no es válida, por favor corrígela, gracias!"},
        {"2", "-8", "La cantidad de \"Costo S/Impuestos\" no puede ser negativa, gracias!"},
        {"2000000", "10000", "El total de la línea no puede pasar de $9,999,999,999.99, gracias!"},
    };
    // Setting the text from code does not go through the key presses that would drop a sign or a
    // letter, so these values reach the checks made when the line is added. In the last case each
    // figure passes its own check, but 2,000,000 x 10,000 = 20,000,000,000 is over the limit for a
    // line.
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.mensaje);
        teclear(v->Edit3, QStringLiteral("1"));
        tecla(v->Edit3, Qt::Key_Return);
        v->Edit6->setText(QString::fromUtf8(r.cantidad));
        v->Edit5->setText(QString::fromUtf8(r.costo));
        v->AcAgregar->trigger();
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(r.mensaje));
        EXPECT_EQ(v->Modelo->rowCount(), 1);
    }
    // No code is typed again: the product looked up in the last refused round is still waiting,
    // and with a valid quantity it becomes the first line.
    teclear(v->Edit6, QStringLiteral("-2"));
    EXPECT_EQ(v->Edit6->text(), QStringLiteral("2")) << "no sign is typed";
    tecla(v->Edit6, Qt::Key_Return);
    tecla(v->Edit5, Qt::Key_Return);
    ASSERT_EQ(v->Modelo->rowCount(), 2);
    EXPECT_EQ(v->Compra.Lineas[0].Cantidad, 2);

    // Deleting the only line leaves an empty purchase.
    v->grid->setCurrentIndex(v->Modelo->index(0, M::ColProducto));
    dialogos.queueYes();
    v->AcBorrar->trigger();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer borrar la linea?"));
    EXPECT_EQ(v->Modelo->rowCount(), 1);
    EXPECT_EQ(v->Label14->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(v->Label12->text(), QStringLiteral("0"));
}

TEST_P(FrmComprasPrueba, LeavingClaveWithTabLooksTheCodeUpOnce) {
    TFrmCompras* v = abrir();
    teclear(v->Edit3, QStringLiteral("1"));
    // Leaving the box with Tab has to do the same lookup as Enter: name, proposed cost and focus
    // on the quantity.
    tecla(v->Edit3, Qt::Key_Tab);
    EXPECT_EQ(v->Label8->text(), QStringLiteral("Producto 1"));
    EXPECT_EQ(v->Edit5->text(), QStringLiteral("10.0000"));
    EXPECT_TRUE(v->Edit6->hasFocus());
    teclas(v->Edit6, QStringLiteral("2"));
    tecla(v->Edit6, Qt::Key_Return);
    tecla(v->Edit5, Qt::Key_Return);
    ASSERT_EQ(v->Modelo->rowCount(), 2);
    EXPECT_EQ(v->Compra.Lineas[0].Codigo, 1);
    EXPECT_EQ(v->Compra.Lineas[0].Cantidad, 2);
    EXPECT_TRUE(v->Edit3->hasFocus());

    // Enter then Tab looks a code up once; an unknown code is told once and keeps the box.
    const qsizetype antes = dialogos.shown.size();
    teclear(v->Edit3, QStringLiteral("999"));
    tecla(v->Edit3, Qt::Key_Return);
    tecla(v->Edit3, Qt::Key_Tab);
    EXPECT_EQ(dialogos.shown.mid(antes), QStringList{QStringLiteral("No existe el producto")});
    // A code typed over a product found before is looked up again on leaving the box.
    teclear(v->Edit3, QStringLiteral("1"));
    tecla(v->Edit3, Qt::Key_Return);
    teclear(v->Edit3, QStringLiteral("2"));
    tecla(v->Edit3, Qt::Key_Tab);
    // The name and the package choice both belong to product 2, so nothing of the earlier lookup
    // of product 1 is left in the boxes.
    EXPECT_EQ(v->Label8->text(), QStringLiteral("Producto 2"));
    EXPECT_TRUE(v->RbPaquetes->isChecked());
}

TEST_P(FrmComprasPrueba, ANewSellingPriceIsShownAndMayBeDeclined) {
    TFrmCompras* v = abrir();
    v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Abarrotes D'Leon")));
    teclear(v->Edit8, QStringLiteral("77"));
    capturar(v, QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_EQ(celda(v->grid, 0, "Precio 1"), QStringLiteral("$23.20"));
    // The cell takes the price with taxes, as it shows it; the question therefore compares $23.20
    // with $25.00 and not with the stored 20.
    escribir(v->grid, 0, M::ColPrecio1, QStringLiteral("25"));
    // Answers are used in the order they are queued: yes to saving the purchase, then no to the
    // new prices.
    dialogos.queueYes();
    dialogos.queueNo();
    v->AcAceptar->trigger();
    EXPECT_FALSE(dialogos.pendingAnswers());
    EXPECT_TRUE(dialogos.shown.contains(QStringLiteral(
        "La compra cambiará estos precios de venta:\n1-Producto 1, Precio 1: $23.20 → $25.00\n\n¿Quieres "
        "guardar los precios nuevos? Si respondes No, la compra se guarda sin cambiar los precios.")))
        << dialogos.shown.join(u'|').toStdString();
    // Declining affects the prices alone: the purchase is stored and the product keeps its price
    // of 20.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 1")).toDouble(),
                     20);
}

TEST_P(FrmComprasPrueba, GridCellsRefuseWhatTheBoxesRefuseAndKeepTheirValue) {
    TFrmCompras* v = abrir();
    capturar(v, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("8"));
    ASSERT_EQ(v->Modelo->rowCount(), 2);
    // The quantity of 2,000,000,000 is refused for the total it makes with the line's cost: x 8.00
    // gives 16,000,000,000, over the limit.
    const struct {
        int columna;
        const char *texto, *mensaje;
    } rechazos[] = {
        {M::ColCantidad, "0", "La cantidad debe de ser diferente a cero, gracias."},
        {M::ColCantidad, "-1", "La cantidad debe de ser mayor a cero, gracias."},
        {M::ColCantidad, "2000000000", "El total de la línea no puede pasar de $9,999,999,999.99, gracias!"},
        {M::ColCostoFactura, "abc",
         "La cantidad de \"Costo Factura\" no es válida, por favor corrígela, gracias!"},
        {M::ColPrecio1, "99999999999",
         "La cantidad de \"Precio 1\" no puede pasar de $9,999,999,999.99, gracias!"},
    };
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.mensaje);
        escribir(v->grid, 0, r.columna, QString::fromUtf8(r.texto));
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(r.mensaje));
        // Checked after each refusal, so a value that slipped in is caught at the case that caused
        // it; the total must still be 3 x 8.00.
        EXPECT_EQ(celda(v->grid, 0, M::ColCantidad), QStringLiteral("3"));
        EXPECT_EQ(celda(v->grid, 0, M::ColTotalFactura), QStringLiteral("$24.00"));
    }
    // The stored line is checked as well, because a cell shows rounded text and could look right
    // over a changed number.
    EXPECT_EQ(v->Compra.Lineas[0].CostoFactura, 8);
    EXPECT_DOUBLE_EQ(v->Compra.Lineas[0].Precios[0], 23.2);
}

TEST_P(FrmComprasPrueba, FourDecimalsStayInThePurchaseWindow) {
    TFrmCompras* v = abrir();
    capturar(v, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("8.12345"));
    EXPECT_EQ(celda(v->grid, 0, M::ColCostoFactura), QStringLiteral("$8.12"));
    v->TS4Decimales->setChecked(true);
    // The switch changes what is shown, not the cost kept. The subtotal comes from the full
    // figure, 3 x 8.12345 = 24.37035, shown as $24.3704; from the rounded 8.1235 it would be
    // $24.3705.
    EXPECT_EQ(celda(v->grid, 0, M::ColCostoFactura), QStringLiteral("$8.1235"));
    EXPECT_EQ(v->Label23->text(), QStringLiteral("$24.3704"));
    // Another purchase window keeps two.
    ejecutar("AcCompras");
    TFrmCompras* otra = FrmCompras;
    ASSERT_NE(otra, v);
    // The switch is still on in the first window, so two decimals here show that the setting
    // belongs to each window.
    capturar(otra, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("8.12345"));
    EXPECT_EQ(celda(otra->grid, 0, M::ColCostoFactura), QStringLiteral("$8.12"));
}

TEST_P(FrmComprasPrueba, TextImportAddsGoodLinesAndStopsAtAMalformedOne) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("compra.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Code, quantity and an optional cost, separated by tabs. The first line has no cost and takes
    // the proposed 10; code 999 does not exist; the fifth line lacks its quantity, so the good
    // sixth line must not be read.
    f.write("1\t2\n1\t3\t15.5\n999\t1\n2\t1\t7\n1\n1\t4\n");
    // Closing writes out what the file object still buffers; the import opens the file by its name
    // and would otherwise find it incomplete.
    f.close();
    TFrmCompras* v = abrir();
    // Created before the import starts, because the wait window appears and goes away within the
    // trigger call.
    prueba::VigiaEspera espera(v);
    dialogos.queueText(archivo);
    v->AcImportarTexto->trigger();
    // The wait window says how far the file is read while it is imported, and goes.
    ASSERT_FALSE(espera.mostradas.isEmpty());
    EXPECT_TRUE(espera.mostradas.first().startsWith(QStringLiteral("Importar Archivo de Texto|")))
        << espera.mostradas.first().toStdString();
    EXPECT_FALSE(espera.visible());
    // An unknown product is told and the reading goes on with the next line, while a malformed
    // line ends it. Lines added before the error stay in the purchase.
    EXPECT_EQ(
        dialogos.messages(),
        (QStringList{QStringLiteral("No existe el producto"),
                     QStringLiteral("El archivo de texto tiene un error en su estructura, por favor chécalo, "
                                    "gracias! Línea 5: no tiene el código y la cantidad separados por un "
                                    "tabulador.")}));
    QStringList lineas;
    for (const TLineaCompra& l : v->Compra.Lineas)
        lineas << QStringLiteral("%1 x%2 @%3").arg(l.Codigo).arg(l.Cantidad).arg(l.CostoFactura);
    // The file counts units, also of a product sold in packages.
    EXPECT_EQ(lineas, (QStringList{"1 x2 @10", "1 x3 @15.5", "2 x1 @7"}));
    EXPECT_EQ(v->Label12->text(), QStringLiteral("3"));
}

// A figure of the file that is not a plain decimal number stops the import at its line, by name,
// as a word in its place does: never a cost of 0 nor the product's stored cost.
TEST_P(FrmComprasPrueba, TextImportRefusesWhatIsNotAPlainDecimalNumberByLine) {
    const struct {
        const char* archivo;
        const char* motivo;
        QStringList lineas; // kept from before it
    } casos[] = {
        {"1\t2\t10\n1\t3\tNaN\n", "Línea 2: el costo \"NaN\" no es un número decimal.", {"1 x2 @10"}},
        {"1\t2\t-inf\n", "Línea 1: el costo \"-inf\" no es un número decimal.", {}},
        {"1\t2\t0x10\n", "Línea 1: el costo \"0x10\" no es un número decimal.", {}},
        {"1\t1e3\t5\n", "Línea 1: la cantidad \"1e3\" no es un número decimal.", {}},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        const QString archivo = dir.filePath(QStringLiteral("compra.txt"));
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.archivo);
        f.close();
        // Messages pile up over the cases, so the ones from earlier rounds are left out of the
        // comparison.
        const qsizetype antes = dialogos.messages().size();
        TFrmCompras* v = abrir();
        dialogos.queueText(archivo);
        v->AcImportarTexto->trigger();
        EXPECT_EQ(dialogos.messages().mid(antes),
                  QStringList{QStringLiteral("El archivo de texto tiene un error en su estructura, por favor "
                                             "chécalo, gracias! ") +
                              QString::fromUtf8(c.motivo)});
        QStringList lineas;
        for (const TLineaCompra& l : v->Compra.Lineas)
            lineas << QStringLiteral("%1 x%2 @%3").arg(l.Codigo).arg(l.Cantidad).arg(l.CostoFactura);
        EXPECT_EQ(lineas, c.lineas);
        // Each case opens a window of its own; closing and releasing it here keeps the windows
        // from piling up over the loop.
        v->close();
        liberarCerradas();
    }
}

TEST_P(FrmComprasPrueba, TheSameDocumentOfTheSupplierIsWarnedOf) {
    // The stored purchase has series A. The test does not touch the series box before the warning
    // is expected, so the warning depends on what the window starts with.
    insertar(QStringLiteral("Tbl_App_SaldosCompras"), {{QStringLiteral("Id"), 1},
                                                       {QStringLiteral("Proveedor"), 1},
                                                       {QStringLiteral("Documento"), QStringLiteral("77")},
                                                       {QStringLiteral("Serie"), QStringLiteral("A")}});
    TFrmCompras* v = abrir();
    teclear(v->Edit8, QStringLiteral("77"));
    tecla(v->Edit8, Qt::Key_Tab);
    EXPECT_TRUE(dialogos.messages().isEmpty()); // no supplier chosen yet
    // A document number is compared within one supplier, so the check can only answer once one is
    // chosen; index 0 is the supplier added in SetUp.
    v->ComboBox1->setCurrentIndex(0);
    teclear(v->Edit8, QStringLiteral("77"));
    tecla(v->Edit8, Qt::Key_Tab);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La compra ya existe, por favor verifícalo, gracias!"));
    EXPECT_TRUE(v->Edit8->hasFocus());
    // The same document in another series is another purchase.
    v->TxtSerie->setText(QStringLiteral("B"));
    // The earlier warning is still in the list, so the test compares counts: no new message means
    // the document was accepted.
    const qsizetype vistos = dialogos.messages().size();
    teclear(v->Edit8, QStringLiteral("77"));
    tecla(v->Edit8, Qt::Key_Tab);
    EXPECT_EQ(dialogos.messages().size(), vistos);
}

// Goods with IEPS bought at the proposed cost keep their cost, the purchase's total is what its
// lines add up to, and the grid shows each price with taxes as the counter charges it.
TEST_P(FrmComprasPrueba, GoodsWithIepsBoughtAtTheProposedCostKeepTheirCost) {
    const struct {
        int id;
        bool gravable;
        double ieps, costo, precio;
        const char* cantidad;
    } casos[] = {
        {3, true, 8, 11.00, 14.01, "12"}, // the chips of the sample shop
        {4, false, 8, 9.00, 12.34, "7"},
        {5, true, 25, 23.45, 30.07, "3"},
    };
    // The risk is in taking taxes off and putting them back. With 8% alone, 9.00 / 1.08 is 8.3333
    // on four decimals, and 8.3333 x 1.08 = 8.999964, which is no longer the stored 9.00.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        prueba::insertarProducto(p->cnn, c.id,
                                 {{QStringLiteral("Costo"), c.costo},
                                  {QStringLiteral("Precio1"), c.precio},
                                  {QStringLiteral("Grabable"), c.gravable},
                                  {QStringLiteral("IEPS"), c.ieps},
                                  {QStringLiteral("UnidadesPaquete"), 0}});
        TFrmCompras* v = abrir();
        v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Abarrotes D'Leon")));
        // The product id doubles as document number, so the purchases from the same supplier do
        // not set off the repeated document warning.
        teclear(v->Edit8, QString::number(c.id));
        capturar(v, QString::number(c.id), QString::fromLatin1(c.cantidad));
        ASSERT_EQ(v->Modelo->rowCount(), 2);
        // The expected price comes from the sale calculation for one unit, at the same 16% set in
        // SetUp, so the grid is held to what a sale charges and not to a figure worked out here.
        TProducto caja(*p);
        ASSERT_TRUE(caja.SelProductoParaVenta(QString::number(c.id), QVT_Id));
        const double cobrado = caja.CalcularPartida(1, c.precio, 16, 0).Total;
        EXPECT_EQ(celda(v->grid, 0, M::ColPrecio1), TextoMonedaCompra(cobrado, 2));
        EXPECT_EQ(celda(v->grid, 0, M::ColCostoReal), TextoMonedaCompra(c.costo, 2));
        // Read before saving, because the window blanks its total once the purchase is stored.
        const QString total = v->Label14->text();
        dialogos.queueYes();
        v->AcAceptar->trigger();
        // Purchases of earlier rounds stay in the table, so the highest id picks the one just
        // saved.
        const QVariant compra = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosCompras"));
        ASSERT_FALSE(compra.isNull()) << dialogos.lastMessage().toStdString();
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = :id"),
                               {{QStringLiteral("id"), c.id}})
                             .toDouble(),
                         c.costo);
        const double guardado =
            valor(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCompras WHERE Id = :id"),
                  {{QStringLiteral("id"), compra}})
                .toDouble();
        const double lineas =
            valor(QStringLiteral("SELECT SUM(Subtotal) FROM Tbl_App_KardexCompras WHERE Saldo = :id"),
                  {{QStringLiteral("id"), compra}})
                .toDouble();
        // The header total and the sum of the line subtotals are each rounded to the two decimals
        // shown, so both must agree with the window to the cent.
        EXPECT_EQ(TextoMonedaCompra(guardado, 2), total);
        EXPECT_EQ(TextoMonedaCompra(lineas, 2), total);
        // The grid showed the price with taxes; after saving, the product must still hold the
        // stored price, not the displayed one.
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = :id"),
                               {{QStringLiteral("id"), c.id}})
                             .toDouble(),
                         c.precio);
        v->close();
    }
}

// Freight, other costs and the discount are checked before the purchase is saved: what the box's
// filter lets through but is no amount in range is named, kept in its box, and nothing is stored.
TEST_P(FrmComprasPrueba, HeaderAmountsOutOfRangeAreNamedAndNothingIsSaved) {
    // Shortens the calls to the helper that builds the expected refusal text from the name of the
    // box and the reason.
    const auto no = &PrincipalPrueba::rechazoCifra;
    const struct {
        const char* caja;
        const char* texto;
        QString mensaje;
    } casos[] = {
        {"Edit1", ".", no("Flete", "no es válida, por favor corrígela")},
        {"Edit2", "99999999999.99", no("Otros Gastos", "no puede pasar de $9,999,999,999.99")},
        {"Edit7", "150", no("Descuento (%)", "no puede pasar de 100")},
    };
    TFrmCompras* v = abrir();
    v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Abarrotes D'Leon")));
    capturar(v, QStringLiteral("1"), QStringLiteral("2"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        // The boxes are found by object name, so renaming one in the window makes this check fail
        // instead of passing over the case.
        auto* caja = v->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_TRUE(caja);
        caja->setText(QString::fromLatin1(c.texto));
        dialogos.queueYes();
        v->AcAceptar->trigger();
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        // The rejected text stays in the box for the user to correct, and the count of 0 shows
        // that the check comes before anything is written.
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")).toInt(), 0);
        // Emptied so that the next case has a single wrong amount and its message can only come
        // from that box.
        caja->clear();
    }
    // A save refused early may leave its queued yes unused; dropping the answers keeps them from
    // replying to anything asked later, such as on closing the window.
    dialogos.clearAnswers();
    v->close();
}

QUVO_MOTORES(FrmComprasPrueba);

} // namespace
