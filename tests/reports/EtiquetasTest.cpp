/*
 * Runs the barcode-label feature from queue to paper on each database engine. A queue of products
 * and quantities is turned into label rows stored under a run identifier, the report reads those
 * rows, and the run is then erased. The first tests call those steps directly; the later ones
 * drive the label window, the quick-label window and the product editor, with queued answers
 * standing in for the user. Sheets are checked through the prepared report, the text of the PDF
 * and its pixels. Dialog answers must be queued before the click that opens the dialog.
 */
#include "../report/SalidaFalsa.h"
#include "../sales/PdfPrueba.h"
#include "DatosPrueba.h"
#include "VentanasReportes.h"
#include "platform/db/Transaction.h"
#include "products/FrmProductos.h"
#include "products/RegistrarProductos.h"
#include "purchasing/FrmReimpresionCompras.h"
#include "reports/EtiquetasRapidas.h"
#include "reports/FrmRepEtiquetasCB.h"
#include "reports/FrmReporteConf.h"
#include "reports/RegistrarReportes.h"
#include "shell/Contexto.h"
#include "shell/FraReportePers.h"
#include "support/Filas.h"
#include "support/LectorPdf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDriver>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>
#include <zint.h>

using platform::report::PageItem;
using prueba::filas;

namespace {

// Column order of the expected strings: "1|Refresco|$11.90|1|$23.80|$59.50|REF-01" reads Codigo,
// Nombre, Precio, CodigoB, Precio2, Precio5, CodigoProveedor. Changing the order here breaks the
// comparisons made through etiquetas().
const QStringList kCamposEtiqueta{"Codigo",  "Nombre",  "Precio",         "CodigoB",
                                  "Precio2", "Precio5", "CodigoProveedor"};

// Gives the tests three products with known prices and taxes, plus helpers to fill the queue and
// read back one run. The base SetUp has to go first, because the updates change rows that must
// already exist.
class EtiquetasTest : public prueba::VentanaReportePrueba {
protected:
    void SetUp() override {
        VentanaReportePrueba::SetUp();
        // Refresco: levels 10 … 50, IVA and 3 % ISH; Galletas: 8 % IEPS and IVA; Pan: no taxes.
        sql(QStringLiteral(
            "UPDATE Tbl_App_Productos SET Precio1 = 10, Precio2 = 20, Precio3 = 30, Precio4 = 40, "
            "Precio5 = 50, ISH = 3 WHERE Id = 1"));
        // Precio2 and Precio5 are not set for Pan, and its labels are expected to show $0.00 for
        // both.
        sql(QStringLiteral(
            "UPDATE Tbl_App_Productos SET Precio1 = 5, Grabable = FALSE, IEPS = 0 WHERE Id = 2"));
        sql(QStringLiteral(
            "UPDATE Tbl_App_Productos SET Precio1 = 20, Precio2 = 25, Grabable = TRUE, IEPS = 8 "
            "WHERE Id = 3"));
    }
    TContexto& ctx() { return *p; }
    // Queues pairs of product Id and number of labels. The name "x" is a marker: the labels are
    // expected to show the name held in the product table, or none for product 99, so an "x" in a
    // result would mean the queue's text was used.
    void cola(const std::vector<std::pair<qint64, int>>& filas) {
        std::vector<TFilaColaEtiquetas> f;
        for (const auto& [id, cantidad] : filas)
            f.push_back({id, QStringLiteral("x"), cantidad, {}, {}, {}, {}});
        AgregarACola(ctx(), f);
    }
    QStringList etiquetas(const QString& corrida) {
        return filas(EtiquetasDeCorrida(ctx(), corrida), kCamposEtiqueta);
    }
};

// Checks the label count per queue row and the effect of each option on the code and the price.
TEST_P(EtiquetasTest, CadaFilaDaSusEtiquetasConElCodigoYElPrecioElegidos) {
    using C = TOpcionesEtiquetas::TCodigo;
    // Two labels, none for 0 or less, and one of a product that no longer exists.
    cola({{1, 2}, {2, 0}, {3, -1}, {99, 1}, {3, 1}});
    struct Caso {
        const char* que;
        TOpcionesEtiquetas o;
        QStringList esperadas;
    };
    // Precio follows the chosen price level, while Precio2 and Precio5 are filled in every case:
    // 20 × 1.19 = $23.80 and 50 × 1.19 = $59.50 for Refresco, 25 × 1.24 = $31.00 for Galletas.
    // Level 0 leaves Precio empty, and the third option drops the taxes, giving $20.00 and $50.00.
    // The missing product 99 still gets a label, with its Id as code just when the internal code
    // is chosen.
    const Caso casos[] = {
        // 10 + 16 % IVA + 3 % ISH; Galletas 20 + 16 % + 8 %, each on the bare price.
        {"interno, precio 1",
         {C::Interno, 1, false, 16},
         {"1|Refresco|$11.90|1|$23.80|$59.50|REF-01", "1|Refresco|$11.90|1|$23.80|$59.50|REF-01",
          "99||$0.00|99|$0.00|$0.00|", "3|Galletas|$24.80|3|$31.00|$0.00|GAL-03"}},
        {"ninguno, código de barras",
         {C::Barras, 0, false, 16},
         {"1|Refresco||7501000000011|$23.80|$59.50|REF-01", "1|Refresco||7501000000011|$23.80|$59.50|REF-01",
          "99||||$0.00|$0.00|", "3|Galletas||1|$31.00|$0.00|GAL-03"}},
        {"sin impuestos, código de proveedor, precio 5",
         {C::Proveedor, 5, true, 16},
         {"1|Refresco|$50.00|REF-01|$20.00|$50.00|REF-01", "1|Refresco|$50.00|REF-01|$20.00|$50.00|REF-01",
          "99||$0.00||$0.00|$0.00|", "3|Galletas|$0.00|GAL-03|$25.00|$0.00|GAL-03"}},
    };
    // One run serves all the cases, so each exact comparison also proves that generating again
    // replaces the earlier labels of that run instead of adding to them.
    const QString corrida = NuevaCorrida();
    for (const Caso& c : casos) {
        GenerarEtiquetas(ctx(), corrida, c.o);
        EXPECT_EQ(etiquetas(corrida), c.esperadas) << c.que;
    }
    // An empty queue leaves the run without labels.
    LimpiarCola(ctx());
    GenerarEtiquetas(ctx(), corrida, {});
    EXPECT_EQ(etiquetas(corrida), QStringList());
}

TEST_P(EtiquetasTest, DosCorridasAlMismoTiempoConservanCadaUnaSusEtiquetas) {
    cola({{1, 1}, {2, 2}});
    // Another workstation on its own connections.
    const std::unique_ptr<TContexto> otra = inst->abrir();
    // Both runs come from the same queue but differ in options, so a row that strayed into the
    // other run would show a wrong code or price: Refresco costs $11.90 in the first and $10.00
    // less its label price in the second, where Precio is empty.
    const QString a = NuevaCorrida(), b = NuevaCorrida();
    GenerarEtiquetas(ctx(), a, {TOpcionesEtiquetas::TCodigo::Interno, 1, false, 16});
    GenerarEtiquetas(*otra, b, {TOpcionesEtiquetas::TCodigo::Barras, 0, true, 16});
    EXPECT_EQ(etiquetas(a),
              QStringList({"1|Refresco|$11.90|1|$23.80|$59.50|REF-01", "2|Pan|$5.00|2|$0.00|$0.00|PAN-02",
                           "2|Pan|$5.00|2|$0.00|$0.00|PAN-02"}));
    EXPECT_EQ(filas(EtiquetasDeCorrida(*otra, b), {"Codigo", "Precio", "CodigoB", "Precio2"}),
              QStringList({"1||7501000000011|$20.00", "2||7501000000028|$0.00", "2||7501000000028|$0.00"}));
    // Deleting must be limited to the run named: the three labels of the first one survive, even
    // though both runs share a table.
    BorrarCorrida(*otra, b);
    EXPECT_EQ(etiquetas(a).size(), 3);
}

// Another till's write holding the file when the run starts (SQLite answers "database is locked"
// once its wait is over), or a server restarted under the run: the run is written again, whole.
TEST_P(EtiquetasTest, UnaCorridaQueTopaConOtraCajaOSinSesionSeEscribeDeNuevo) {
    cola({{1, 1}, {2, 2}});
    const TOpcionesEtiquetas o{TOpcionesEtiquetas::TCodigo::Interno, 1, false, 16};
    const QString corrida = NuevaCorrida();
    // The session is dropped before the run starts, so the three labels (1 + 2) can appear only if
    // the work is taken up again on a live connection.
    prueba::perderSesion(ctx().cnn);
    GenerarEtiquetas(ctx(), corrida, o);
    EXPECT_EQ(etiquetas(corrida).size(), 3);
    // What follows works on the raw SQLite handle and its busy handler, which the other engines
    // don't have.
    if (GetParam() != platform::db::Engine::SQLite)
        return;

    // Declared before the struct that holds its transaction, because locals are destroyed in
    // reverse order and the transaction must go before the connection it uses.
    const std::unique_ptr<TContexto> otra = inst->abrir();
    struct Otra {
        std::unique_ptr<platform::db::Transaction> escritura;
        int esperas = 0;
    } suya{std::make_unique<platform::db::Transaction>(otra->cnn)};
    // Qt hands out the native handle inside a QVariant whose data is a sqlite3*, hence the cast to
    // a pointer to that pointer.
    sqlite3* h = *static_cast<sqlite3* const*>(ctx().cnn.database().driver()->handle().constData());
    // The run meets the lock: the other till finishes its write, and this try is given up as a
    // wait that ran out would be.
    sqlite3_busy_handler(
        h,
        [](void* d, int) {
            // SQLite takes a plain function pointer, so the lambda captures nothing and gets its
            // state through the pointer registered with it.
            auto* o = static_cast<Otra*>(d);
            ++o->esperas;
            // Committing frees the lock, so a second attempt by the run can go through.
            o->escritura->commit();
            o->escritura.reset();
            // Zero tells SQLite to stop waiting and fail the statement with SQLITE_BUSY. The
            // labels can then come only from GenerarEtiquetas starting over, not from SQLite's own
            // waiting.
            return 0;
        },
        &suya);
    const QString otraCorrida = NuevaCorrida();
    EXPECT_NO_THROW(GenerarEtiquetas(ctx(), otraCorrida, o));
    // A connection has a single busy handler, so setting a timeout replaces the one above. That
    // also drops the pointer to a local variable before it goes out of scope. The wait is 10
    // seconds.
    sqlite3_busy_timeout(h, 10000);
    EXPECT_EQ(suya.esperas, 1);
    // Same queue and same options, so the repeated run must match the first one row by row, with
    // nothing doubled or left out.
    EXPECT_EQ(etiquetas(otraCorrida), etiquetas(corrida));
}

// Fills one queue by every route the window offers, then edits, deletes and clears it through the
// grid and its actions.
TEST_P(EtiquetasTest, LaColaSeLlenaPorCodigoFamiliaProveedorYCompra) {
    mostrarSinMenu();
    auto* w = abrir<TFrmRepEtiquetasCB>("AcEtCodigosBarras");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Etiquetas de Código de Barras"));
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);

    // A barcode, then its quantity with Enter.
    teclear(w->Edit1, QStringLiteral("7501000000028"));
    tecla(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(w->LblProd->text(), QStringLiteral("Pan"));
    // The letter is rejected as it is typed, so the field holds "3", and Enter then queues three
    // labels and empties the fields for the next code.
    teclear(w->Edit2, QStringLiteral("3x"));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("3"));
    tecla(w->Edit2, Qt::Key_Return);
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->LblProd->text().isEmpty());

    // A text that is no Id and no barcode.
    teclear(w->Edit1, QStringLiteral("abc"));
    tecla(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("No existe el producto")});
    // The rejected text stays selected, so the next scan or typing overwrites it.
    EXPECT_EQ(w->Edit1->selectedText(), QStringLiteral("abc"));

    w->LstFamiliasClick(w->LstFamilias->findText(QStringLiteral("Bebidas")));
    w->LstProveedoresClick(w->LstProveedores->findText(QStringLiteral("Abarrotes Sur")));

    // A purchase with fractional quantities loaded from the purchase history.
    for (const auto& [id, cantidad] : {std::pair{1, 2.5}, std::pair{3, 3.5}})
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_KardexCompras"),
                         {{QStringLiteral("Codigo"), id},
                          {QStringLiteral("Nombre"), QStringLiteral("Comprado %1").arg(id)},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("Precio"), 1.0},
                          {QStringLiteral("Subtotal"), cantidad},
                          {QStringLiteral("Saldo"), 2}});
    // Padre is set before the choice is made and must be null again after it. The day filter is
    // emptied before Listar so that it can't keep purchase 2 off the list.
    TFrmReimpresionCompras* historial = ReimpresionCompras(*p, w);
    historial->Padre = w;
    historial->Filtro.Dias.reset();
    historial->Listar();
    const int fila = historial->Compras->Buscar(QStringLiteral("Id"), 2);
    ASSERT_GE(fila, 0);
    historial->DBGrid1->selectRow(fila);
    historial->BitBtn1Click();
    EXPECT_EQ(historial->Padre, nullptr);

    // COALESCE is needed because joining text with NULL gives NULL, which would swallow the whole
    // row of product 3, as it has no family or supplier. Purchased quantities round halves to the
    // even number: 2.5 gives 2 and 3.5 gives 4. Repeated products keep separate rows instead of
    // being added up.
    EXPECT_EQ(
        lista(
            QStringLiteral("SELECT Id || '|' || Nombre || '|' || Cantidad || '|' || COALESCE(Familia, '') || "
                           "'|' || COALESCE(Proveedor, '') FROM Tbl_Tmp_Etiquetas")),
        QStringList({"1|Comprado 1|2|Bebidas|Distribuidora Norte", "1|Refresco|1|Bebidas|Distribuidora Norte",
                     "1|Refresco|9|Bebidas|Distribuidora Norte", "2|Pan|1|Panadería|Abarrotes Sur",
                     "2|Pan|3|Panadería|Abarrotes Sur", "3|Comprado 3|4||"}));
    EXPECT_EQ(w->QTmpEtiquetas->rowCount(), 6);

    // The grid edits the number of labels of a row; "Eliminar" asks first.
    const QModelIndex cantidad = w->QTmpEtiquetas->index(0, 3);
    EXPECT_TRUE(w->QTmpEtiquetas->flags(cantidad) & Qt::ItemIsEditable);
    EXPECT_FALSE(w->QTmpEtiquetas->flags(w->QTmpEtiquetas->index(0, 1)) & Qt::ItemIsEditable);
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(cantidad);
    tecla(w->DBGrid1, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // If F2 opened no editor, the focus would still be on the grid and the keys below would go
    // there.
    ASSERT_NE(editor, w->DBGrid1);
    // Selecting everything first makes the 5 replace the old quantity instead of being added to
    // its digits.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    teclas(editor, QStringLiteral("5"));
    tecla(editor, Qt::Key_Return);
    // Polls the cell while events are processed, since the new value may show up after the key
    // press returns. Enter also moves the current cell to the next row.
    QTRY_COMPARE_WITH_TIMEOUT(celda(w->DBGrid1, 0, QStringLiteral("Cantidad")), QStringLiteral("5"), 60000);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
    w->DBGrid1->selectRow(0);
    // A "no" must leave all six rows; the "yes" that follows takes out one, which is counted in
    // the table itself as well as asked of the user.
    dialogos.queueNo();
    w->AcEliminar->trigger();
    EXPECT_EQ(w->QTmpEtiquetas->rowCount(), 6);
    dialogos.queueYes();
    w->AcEliminar->trigger();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de eliminar la linea seleccionada?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Tmp_Etiquetas")).toInt(), 5);

    dialogos.queueYes();
    w->AcLimpiar->trigger();
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("En verdad quieres borrar todas las etiquetas?"));
    EXPECT_EQ(w->QTmpEtiquetas->rowCount(), 0);
}

// Modules straight from libzint, to hold the printed barcodes against.
std::vector<bool> etiquetasModulos(const QByteArray& data) {
    zint_symbol* s = ZBarcode_Create();
    // Subset B is forced so that digits aren't packed in pairs as subset C would do, which would
    // change the modules.
    s->symbology = BARCODE_CODE128B;
    // Results below ZINT_ERROR are success or warnings, and both leave a usable symbol.
    EXPECT_LT(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.constData()),
                              static_cast<int>(data.size())),
              ZINT_ERROR);
    std::vector<bool> m(s->width);
    // Modules are packed eight to a byte, lowest bit first: module 10 is bit 2 of byte 1.
    for (int c = 0; c < s->width; ++c)
        m[c] = (s->encoded_data[0][c / 8] >> (c % 8)) & 1;
    ZBarcode_Delete(s);
    return m;
}

// Follows a sheet from the window to the drawn page, then checks how the layout and sheet choices
// affect each other.
TEST_P(EtiquetasTest, LaHojaImpresaLlevaLosCodigosDeLibzintYLaCabezeraSuPlantilla) {
    cola({{1, 2}, {2, 1}});
    auto* w = abrir<TFrmRepEtiquetasCB>("AcEtCodigosBarras");
    ASSERT_TRUE(w);
    w->AcAceptar->trigger();
    const platform::report::PreparedReport& r = w->FraReportePers1->Preparado();
    ASSERT_EQ(r.pages.size(), 1u);
    // The labels were read into the report; the run leaves no rows behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Etiquetas")).toInt(), 0);

    QDir().mkpath(carpetaSalida());
    // The engine number in the file name keeps the PDFs of the different engines apart.
    const QString pdf =
        QDir(carpetaSalida()).filePath(QStringLiteral("%1_EtiquetasCB.pdf").arg(int(GetParam())));
    const QString texto = prueba::TextoPdf(r, pdf);
    for (const char* t : {"Refresco", "$11.90", "Pan", "$5.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << " en " << texto.toStdString();

    // The PDF drawn back at 300 dpi: every module of each barcode as libzint encodes the code.
    const std::unique_ptr<prueba::DocumentoPdf> doc = prueba::AbrePdf(pdf);
    ASSERT_TRUE(doc);
    // Report positions are in millimetres, so k turns them into pixels: 300 / 25.4 is about 11.81
    // per millimetre.
    const double dpi = 300, k = dpi / 25.4;
    const QImage img = doc->imagen(0, dpi);
    std::vector<QRectF> codigos;
    for (const PageItem& it : r.pages[0].items)
        if (it.kind == PageItem::Kind::Barcode)
            codigos.push_back(it.rect);
    ASSERT_EQ(codigos.size(), 3u);
    // Three across, 65.4 mm wide with 5 mm between them.
    EXPECT_NEAR(codigos[1].left() - codigos[0].left(), 70.4, 1e-6);
    const char* datos[] = {"1", "1", "2"};
    for (size_t i = 0; i < codigos.size(); ++i) {
        const auto m = etiquetasModulos(datos[i]);
        // The module width comes from the printed rectangle. A one-character Code 128 symbol has
        // 46 modules: 11 each for start, data and check, and 13 for stop.
        const double ancho = codigos[i].width() / static_cast<double>(m.size());
        for (size_t c = 0; c < m.size(); ++c) {
            // Samples the middle of each module, away from the blurred edges between bars, and 2
            // mm below the top of the barcode.
            const QPoint punto(static_cast<int>((codigos[i].left() + (c + 0.5) * ancho) * k),
                               static_cast<int>((codigos[i].top() + 2) * k));
            ASSERT_EQ(qGray(img.pixel(punto)) < 128, m[c]) << "etiqueta " << i << " módulo " << c;
        }
    }

    // The 80-a-sheet layout: four across; the header cards: their template whatever the sheet.
    w->R80->setChecked(true);
    w->AcAceptar->trigger();
    std::vector<double> izquierdas;
    for (const PageItem& it : w->FraReportePers1->Preparado().pages[0].items)
        if (it.kind == PageItem::Kind::Barcode)
            izquierdas.push_back(it.rect.left());
    ASSERT_EQ(izquierdas.size(), 3u);
    EXPECT_NEAR(izquierdas[1] - izquierdas[0], 48, 1e-6);

    // Ticked before switching to the header cards, to show that the tick has no effect there: the
    // box is disabled and $11.90 is still printed. The switch also moves the sheet choice from R80
    // to R30.
    w->ChkPrecio->setChecked(true);
    w->RBCabezera->setChecked(true);
    EXPECT_TRUE(w->R30->isChecked());
    EXPECT_FALSE(w->R80->isEnabled());
    EXPECT_FALSE(w->ChkPrecio->isEnabled());
    EXPECT_TRUE(w->RBPrecio1->isChecked());
    w->AcAceptar->trigger();
    const auto& cab = w->FraReportePers1->Preparado();
    ASSERT_EQ(cab.pages.size(), 1u);
    EXPECT_TRUE(cab.pages[0].texts().contains(QStringLiteral("$11.90")));
    for (const PageItem& it : cab.pages[0].items)
        EXPECT_NE(it.kind, PageItem::Kind::Barcode) << "las cabezeras no llevan código";
    w->RBProductos->setChecked(true);
    EXPECT_TRUE(w->R80->isEnabled());

    // "Configuración" opens on the template of the layout and sheet chosen.
    w->R80->setChecked(true);
    std::unique_ptr<TFrmReporteConf> conf(w->CrearConfiguracion());
    ASSERT_EQ(conf->Plantillas.size(), 3);
    EXPECT_TRUE(conf->Plantillas[1]->isChecked());
    EXPECT_EQ(conf->PlantillaElegida(), QStringLiteral("EtiquetasCB80"));
}

// Prints from the quick-label window against a fake output that records each job instead of
// sending it to a printer.
TEST_P(EtiquetasTest, LasEtiquetasRapidasImprimenAlMenosUnaCopiaYRecuerdanLaEleccion) {
    prueba::SalidaFalsa salida;
    ASSERT_TRUE(FrmEtiquetasRapidas);
    TFrmEtiquetasRapidas& v = *FrmEtiquetasRapidas;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Etiquetas Rápidas"));
    struct Caso {
        int cantidad;
        size_t copias;
    };
    // Quantities below one still give a copy: 12 prints 12, while 0 and -3 print 1 each.
    for (const Caso c : {Caso{12, 12u}, Caso{0, 1u}, Caso{-3, 1u}}) {
        salida.impresiones.clear();
        v.Producto = 1;
        v.Cantidad = c.cantidad;
        v.ChkPrecio->setChecked(true);
        v.RBCodigoDeBarras->setChecked(true);
        // Answers the printer prompt that the click brings up; the name must come back in the
        // recorded job.
        dialogos.queueText(QStringLiteral("Laser"));
        v.BtnImprimir->click();
        ASSERT_EQ(salida.impresiones.size(), c.copias) << c.cantidad;
        const platform::report::PreparedReport& hoja = salida.impresiones[0].reporte;
        EXPECT_EQ(salida.impresiones[0].impresora, QStringLiteral("Laser"));
        EXPECT_TRUE(hoja.pages[0].texts().contains(QStringLiteral("7501000000011")));
        // With ChkPrecio ticked the price is left off the label.
        EXPECT_FALSE(hoja.pages[0].texts().contains(QStringLiteral("$11.90")));
    }
    // Hidden, not freed: the choices stay for the next use.
    EXPECT_TRUE(v.isHidden());
    EXPECT_TRUE(v.ChkPrecio->isChecked());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Etiquetas")).toInt(), 0);
}

// The product editor with the label windows beside it.
class EtiquetasEditorTest : public prueba::PrincipalPrueba {
protected:
    // Registers the product and report modules together, since the editor's action opens a window
    // from the reports side.
    EtiquetasEditorTest()
        : PrincipalPrueba([](TFrmPrincipal& p) {
              RegistrarProductos(p);
              RegistrarReportes(p);
          }) {}
};

TEST_P(EtiquetasEditorTest, ImprimirCodigosAbreLasEtiquetasRapidasConLaExistencia) {
    struct Caso {
        double existencia;
        int copias;
    };
    // The stock to the nearest whole number, halves to the even one.
    for (const Caso c : {Caso{12.5, 12}, Caso{13.5, 14}}) {
        prueba::insertarProducto(p->cnn, 1, {{QStringLiteral("Existencia"), c.existencia}});
        ejecutar("AcProductos");
        ASSERT_TRUE(FrmProductos);
        FrmProductos->MostrarProducto(1);
        ASSERT_TRUE(FrmProductos->AcImprimirCodigos->isEnabled());
        prueba::SalidaFalsa salida;
        bool visto = false;
        // Scheduled before the trigger because the trigger blocks until the modal window closes;
        // the timer fires inside that window's own event loop. A failed ASSERT leaves just the
        // lambda, so "visto" records whether it got past the wait.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                QTest::qWaitFor([] { return QApplication::activeModalWidget() == FrmEtiquetasRapidas; }));
            visto = true;
            EXPECT_EQ(FrmEtiquetasRapidas->Producto, 1);
            EXPECT_EQ(FrmEtiquetasRapidas->Cantidad, c.copias);
            dialogos.queueText(QStringLiteral("Laser"));
            FrmEtiquetasRapidas->BtnImprimir->click();
        });
        FrmProductos->AcImprimirCodigos->trigger();
        EXPECT_TRUE(visto);
        EXPECT_EQ(salida.impresiones.size(), static_cast<size_t>(c.copias));
        // The editor is closed and freed and the product deleted so that the next case can insert
        // Id 1 again and open a fresh editor.
        FrmProductos->close();
        liberarCerradas();
        sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 1"));
    }
}

QUVO_MOTORES(EtiquetasTest);
QUVO_MOTORES(EtiquetasEditorTest);

} // namespace
