/*
 * Drives the products window by its actions, keys and signals, then checks both what the window
 * shows and what the database holds. The fixture seeds four products whose codes, names and prices
 * overlap on purpose, and the tests expect exact Ids and row positions from that seed. A test
 * opens the window with abrir(), acts on it, and reads the result back through the list model, the
 * labels or a query. The filter boxes work through a timer, which the tests fire by hand instead
 * of waiting. Tests that need other rights, rows or files prepare them before the step that
 * depends on them.
 */
#include "VentanasPrueba.h"

#include "products/CatalogoProductos.h"
#include "products/FrmCodigosDeBarraExtras.h"
#include "products/FrmExistenciasAlmacenes.h"
#include "products/FrmFotografia.h"
#include "products/FrmHistCostos.h"
#include "products/FrmProductos.h"
#include "products/FrmSeleccionClaveSAT.h"
#include "products/FrmSeleccionUnidad.h"
#include "products/ModeloListaProductos.h"
#include "products/PaginaComponentes.h"
#include "products/PreciosProducto.h"
#include "products/RejillaEdicion.h"
#include "shell/Modulos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace platform::db;

namespace {

// Rows 0 to 3 of a freshly opened list are products 7, 8, 9 and 10, which is why the tests can
// address a product by row. A change to the seed moves those rows and the expected lists with
// them.
class ListadoProductos : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding would go on after a failed start.
        if (HasFatalFailure())
            return;
        producto(7, QStringLiteral("Cloro"), {{QStringLiteral("Precio1"), 30.0}});
        // The barcode of 8 is the Id of 7. That overlap makes a search for "7" find two products,
        // and it is also the clash the barcode refusal relies on.
        producto(
            8, QStringLiteral("Jabón"),
            {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7")}, {QStringLiteral("Precio1"), 20.0}});
        // No price is given here, so the product keeps the default of the seeding helper; the
        // price order tested below counts it as 10. Family 7 sets it apart from the other three,
        // which keep the default family.
        producto(
            9, QStringLiteral("Pinol"),
            {{QStringLiteral("CodigoProveedor"), QStringLiteral("abc")}, {QStringLiteral("Familia"), 7}});
        producto(10, QStringLiteral("Cloro en gel"), {{QStringLiteral("Precio1"), 5.0}});
        // This code lives in a table of its own, so a search that looks only at the product row
        // would miss product 10.
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 10, 'EXTRA-10')"));
    }
    // EXPECT is used because ASSERT cannot return from a function that has a value. The pointer
    // may therefore be null, and a test that wants to stop there must assert it itself.
    TFrmProductos* abrir() {
        ejecutar("AcProductos");
        TFrmProductos* v = FrmProductos;
        EXPECT_NE(v, nullptr);
        return v;
    }
    // The Ids the list shows, in its order, every page read.
    static QList<int> ids(TFrmProductos* v) {
        // rowCount() covers only the rows fetched so far, so the remaining pages are pulled in
        // before counting.
        while (v->QProductos->canFetchMore())
            v->QProductos->fetchMore();
        QList<int> r;
        for (int f = 0; f < v->QProductos->rowCount(); ++f)
            r << v->QProductos->index(f, LisId).data().toInt();
        return r;
    }
    // Fires the filter at once instead of waiting out the interval. The first assertion proves
    // that the edit armed the timer; without it, a box that had lost its connection would still
    // seem to filter. The signal is invoked by name because QTimer::timeout is private and cannot
    // be emitted from outside.
    static void dispararFiltro(TFrmProductos* v) {
        ASSERT_TRUE(v->Timer1->isActive());
        ASSERT_TRUE(QMetaObject::invokeMethod(v->Timer1, "timeout"));
    }
};

// Each box finds what it should, 300 ms after the last key; typing in one empties the others.
TEST_P(ListadoProductos, FilterBoxesFindByCodeNameAndIdSet) {
    TFrmProductos* v = abrir();
    EXPECT_EQ(ids(v), (QList<int>{7, 8, 9, 10}));
    EXPECT_EQ(v->Timer1->interval(), 300);
    // A null mensaje means the search must raise no message, even when it finds nothing, as with
    // "nada".
    const struct {
        QLineEdit* caja;
        const char* texto;
        QList<int> esperados;
        const char* mensaje;
    } casos[] = {
        {v->TxtFiltroCodigo, "7", {7, 8}, nullptr},      // its Id and a barcode "7"
        {v->TxtFiltroCodigo, "abc", {9}, nullptr},       // a supplier code, no Id
        {v->TxtFiltroCodigo, "EXTRA-10", {10}, nullptr}, // only an extra barcode
        {v->TxtFiltroCodigo, "nada", {}, nullptr},
        {v->TxtFiltroNombre, "CLORO", {7, 10}, nullptr},
        {v->TxtFiltroNombre, "50%", {}, nullptr}, // the percent sign is a letter here
        {v->TxtFiltroConjunto, "9, 7", {7, 9}, nullptr},
        {v->TxtFiltroConjunto,
         "7; 9",
         {},
         "Se ha producido un error, por favor asegúrate de separar los ids con comas (,), gracias!"},
        {v->TxtFiltroConjunto,
         "7) OR (1=1",
         {},
         "Se ha producido un error, por favor asegúrate de separar los ids con comas (,), gracias!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The message list grows through the whole loop, so the count taken here lets mid() pick
        // out just what this row raised.
        const auto antes = dialogos.messages().size();
        teclear(c.caja, QString::fromUtf8(c.texto));
        // Checked before the timer fires: typing itself empties the other boxes, not the search
        // that follows.
        for (QLineEdit* otra : {v->TxtFiltroCodigo, v->TxtFiltroNombre, v->TxtFiltroConjunto})
            if (otra != c.caja) {
                EXPECT_TRUE(otra->text().isEmpty());
            }
        dispararFiltro(v);
        EXPECT_EQ(ids(v), c.esperados);
        const QStringList nuevos = dialogos.messages().mid(antes);
        // Comparing whole lists also catches a message shown twice.
        EXPECT_EQ(nuevos, c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList());
    }
    // Emptied, the whole catalogue comes back, by family name then Id (by name on the server).
    v->TxtFiltroConjunto->clear();
    dispararFiltro(v);
    // Product 9 is alone in its family and comes last by family, after 10. By name the order is
    // Cloro, Cloro en gel, Jabón, Pinol, which is 7, 10, 8, 9.
    const QList<int> porFamilia{7, 8, 10, 9}, porNombre{7, 10, 8, 9};
    EXPECT_EQ(ids(v), GetParam() == Engine::SQLite ? porFamilia : porNombre);

    // A product the picker hands over that the filter hides: the filter gives way.
    teclear(v->TxtFiltroCodigo, QStringLiteral("7"));
    dispararFiltro(v);
    // The code filter "7" leaves 7 and 8 in the list, so product 10 can only be shown once that
    // box is cleared.
    v->MostrarProducto(10);
    EXPECT_TRUE(v->TxtFiltroCodigo->text().isEmpty());
    EXPECT_EQ(v->ProductoActual(), 10);
}

// The name filter leaves 7 and 10, yet after the title click four products are expected: sorting
// by a column drops the filter instead of ordering the filtered rows.
TEST_P(ListadoProductos, ATitleClickListsTheWholeCatalogueInThatColumnsOrder) {
    TFrmProductos* v = abrir();
    teclear(v->TxtFiltroNombre, QStringLiteral("cloro"));
    dispararFiltro(v);
    v->DBGrid3->horizontalHeader()->sectionClicked(LisPrecio1);
    EXPECT_EQ(ids(v), (QList<int>{10, 9, 8, 7})); // 5, 10, 20, 30
    v->DBGrid3->horizontalHeader()->sectionClicked(LisNombre);
    EXPECT_EQ(ids(v), (QList<int>{7, 10, 8, 9}));
    // The refresh keeps the order chosen.
    tecla(v->DBGrid3, Qt::Key_F5);
    EXPECT_EQ(ids(v), (QList<int>{7, 10, 8, 9}));
}

TEST_P(ListadoProductos, InactiveRowsAreLightRedUnlessTheProductHasItsOwnColour) {
    // Product 8 ends up only inactive, 9 inactive and coloured, 10 only coloured, and 7 neither,
    // so the four rows cover the four combinations.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Inactivo = TRUE WHERE Id IN (8, 9)"));
    // 65280 is 0x00FF00. Green sits in the middle byte, so the value reads the same whichever end
    // holds red.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Color = 65280 WHERE Id IN (9, 10)")); // green
    TFrmProductos* v = abrir();
    auto fondo = [v](int fila) {
        return v->QProductos->index(fila, LisNombre).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    // Product 7 must give no background at all, which leaves the painting to the view; a white
    // brush would fail here.
    EXPECT_FALSE(v->QProductos->index(0, LisNombre).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(fondo(1), QColor(255, 119, 122));
    EXPECT_EQ(fondo(2), QColor(0, 255, 0));
    EXPECT_EQ(fondo(3), QColor(0, 255, 0));
}

// Typed into the grid, a stock, a price or a code is written as the editor's save writes it.
TEST_P(ListadoProductos, InGridEditingWritesWithTheSaveHooksAndOnlyWithItsRight) {
    // User 20 may modify products but lacks ModAjustes, and that alone must keep the grid toggle
    // disabled. User 21 below differs only in having it.
    entrarComo(20, {ModCatalogoDeProductos, ModModificarProducto});
    TFrmProductos* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->TSEditarGrid->isEnabled());
    // The first window is closed and released before the next user enters, so the second abrir()
    // is tested on a window opened under the new rights.
    v->close();
    liberarCerradas();

    entrarComo(21, {ModCatalogoDeProductos, ModModificarProducto, ModAjustes});
    v = abrir();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->TSEditarGrid->isEnabled());
    // Holding the right is not enough: cells stay read-only until the toggle is clicked.
    EXPECT_FALSE(v->QProductos->flags(v->QProductos->index(0, LisExistencia)) & Qt::ItemIsEditable);
    v->TSEditarGrid->click();
    // These three columns stay read-only even with editing on.
    for (int c : {int(LisId), int(LisFamilia), int(LisProv)})
        EXPECT_FALSE(v->QProductos->flags(v->QProductos->index(0, c)) & Qt::ItemIsEditable) << c;

    // F2 on the cell, the text typed over, Enter.
    auto escribir = [v](int fila, int col, const QString& texto) {
        // The editor is created as a child of the viewport, where it is looked up after F2. The
        // deferred deletion is flushed at the end because processEvents() alone may leave the
        // closed editor alive, and the next call's findChild could then return the old box.
        v->DBGrid3->setCurrentIndex(v->QProductos->index(fila, col));
        QTest::keyClick(v->DBGrid3, Qt::Key_F2);
        auto* caja = v->DBGrid3->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(caja, nullptr);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Return); // the view commits on its next turn
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    };
    // A known starting stock makes the adjustment predictable: typing 12.5 over 10 must record a
    // movement of 2.5, not the new total.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 10 WHERE Id = 7"));
    escribir(0, LisExistencia, QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 7")).toDouble(), 12.5);
    EXPECT_EQ(celda(v->DBGrid3, 0, LisExistencia), QStringLiteral("12.5"));
    EXPECT_EQ(v->TxtExistencia->text(), QStringLiteral("12.5")); // the record page follows
    const auto ajuste =
        first(p->cnn, QStringLiteral("SELECT Cantidad, Subtotal, Usuario FROM Tbl_App_KardexAjustes "
                                     "WHERE Codigo = 7"));
    ASSERT_TRUE(ajuste);
    EXPECT_DOUBLE_EQ(ajuste->value(0).toDouble(), 2.5);
    // 2.5 units at 5.8 give 14.5. The same unit cost makes two units come to 11.6 in the component
    // test.
    EXPECT_DOUBLE_EQ(ajuste->value(1).toDouble(), 2.5 * 5.8);
    EXPECT_EQ(ajuste->value(2).toInt(), 21);

    // The column after LisPrecio1 is the second price. Its change is expected in the history under
    // two Modulo values, and the product must be left marked as not synchronised.
    escribir(0, LisPrecio1 + 1, QStringLiteral("11"));
    EXPECT_EQ(
        lista(QStringLiteral("SELECT Tipo || '/' || Modulo FROM Tbl_Hist_PreciosyCostos WHERE Producto = 7")),
        (QStringList{QStringLiteral("Precio 2/Ajustes"), QStringLiteral("Precio 2/Catálogo de Productos")}));
    EXPECT_FALSE(valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Productos WHERE Id = 7")).toBool());

    // Another product's barcode is refused with the editor's text and nothing changes.
    escribir(0, LisCodigoBarras, QStringLiteral("7"));
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("Ya existe un código de barras, o un Id, o un código de proveedor igual al código de "
                       "barras seleccionado, por favor selecciona uno diferente, Gracias!"));
    // Product 7 was seeded without a barcode, so an empty column proves the refused text was not
    // written.
    EXPECT_TRUE(valor(QStringLiteral("SELECT CodigoDeBarras FROM Tbl_App_Productos WHERE Id = 7"))
                    .toString()
                    .isEmpty());

    // A second click switches editing off again, and the name cell turns read-only.
    v->TSEditarGrid->click();
    EXPECT_FALSE(v->QProductos->flags(v->QProductos->index(0, LisNombre)) & Qt::ItemIsEditable);
}

TEST_P(ListadoProductos, TheRecordPageNamesTheSatKeyAndUnit) {
    // The SAT catalogues are read through CnnAne, a different connection from the one holding the
    // products, so the test rows go there.
    exec(p->CnnAne,
         QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion) "
                        "VALUES ('99887766', 'Clave de prueba')"));
    exec(p->CnnAne, QStringLiteral("INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre) "
                                   "VALUES (99001, 'ZZ9', 'Unidad de prueba')"));
    TFrmProductos* v = abrir();
    const struct {
        const char* clave;
        const char* descripcion;
    } claves[] = {{"99887766", "Clave de prueba"},
                  {"99887767", "NO ENCONTRADA"},
                  {"9988776' OR '1'='1", "NO ENCONTRADA"}};
    // The first key exists and the second differs in its last digit. The third contains quotes and
    // must be looked up as plain text, so it finds nothing.
    for (const auto& c : claves) {
        v->TxtClaveSAT->setText(QString::fromLatin1(c.clave)); // as a product shown or copied sets it
        EXPECT_EQ(v->LblClaveSAT->text(), QString::fromLatin1(c.descripcion)) << c.clave;
    }
    v->PonerUnidadSAT(QStringLiteral("ZZ9"));
    EXPECT_EQ(v->LblNombreUnidad->text(), QStringLiteral("Unidad de prueba"));
    v->PonerUnidadSAT(QStringLiteral("ZZ8"));
    EXPECT_EQ(v->LblNombreUnidad->text(), QStringLiteral("NO ENCONTRADA"));
}

TEST_P(ListadoProductos, ThePictureIsNamedByIdOrBarcode) {
    QTemporaryDir empresa;
    // File names are appended straight to this path, so it has to end in a slash.
    p->RutaServerMultiEmpresa = empresa.path() + u'/';
    QDir().mkpath(p->RutaServerMultiEmpresa + QStringLiteral("Imagenes"));
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    ASSERT_TRUE(foto.save(p->RutaServerMultiEmpresa + QStringLiteral("Imagenes/8.jpg")));
    TFrmProductos* v = abrir();
    // Row 1 is product 8, the only one with a picture on disk: 8.jpg, named by its Id.
    v->DBGrid3->setCurrentIndex(v->QProductos->index(1, 0)); // product 8, barcode "7"
    for (const char* conf : {"0", "1"}) {
        // Changed while the window is open, so the setting has to be read when the picture is
        // asked for, not when the window opens.
        p->ConfImagenesCodBarras = QString::fromLatin1(conf);
        v->AcVerFotografia->trigger();
        const auto fotos = p->findChildren<TFrmFotografia*>();
        ASSERT_EQ(fotos.size(), 1);
        // By Id the file is there; by barcode ("7.jpg") it is not.
        EXPECT_EQ(fotos[0]->LblSinImagen->isHidden(), QString::fromLatin1(conf) == QLatin1String("0"))
            << conf;
        fotos[0]->close();
        // Deleted at once so that the next round again finds exactly one picture window under p.
        delete fotos[0];
    }
}

// The pages follow the product shown; a component added there reaches the record page's cost.
TEST_P(ListadoProductos, ThePagesFollowTheProductAndAComponentChangesTheCostShown) {
    // Type 3 is what makes the components tab appear; product 8, which keeps the seeded type,
    // hides it at the end of the test.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET TipoProducto = 3 WHERE Id = 10"));
    TFrmProductos* v = abrir();
    v->MostrarProducto(10);
    ASSERT_EQ(v->ProductoActual(), 10);
    EXPECT_TRUE(v->PageControl1->isTabVisible(2));
    EXPECT_EQ(v->PaginaComponentes->Producto(), 10);
    // Return in the code box and then in the quantity box adds the component: 2 units of product 7
    // at 5.8 make the cost 11.6.
    teclear(v->PaginaComponentes->txtcodigocomp, QStringLiteral("7"));
    tecla(v->PaginaComponentes->txtcodigocomp, Qt::Key_Return);
    teclear(v->PaginaComponentes->txtcantcomp, QStringLiteral("2"));
    tecla(v->PaginaComponentes->txtcantcomp, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = 10")).toDouble(),
                     11.6);
    EXPECT_EQ(v->txtcosto->text(), TPreciosProducto::TextoImporte(11.6));
    // The new cost reaches the record page without putting the window into edit mode.
    EXPECT_EQ(v->modo(), TFrmProductos::Modo::Navegando);

    v->MostrarProducto(8);
    EXPECT_FALSE(v->PageControl1->isTabVisible(2));
    // The hidden page still follows the product, so it cannot keep pointing at 10.
    EXPECT_EQ(v->PaginaComponentes->Producto(), 8);
}

// Each launcher opens its companion on the product shown; the unit picker writes back the unit.
TEST_P(ListadoProductos, TheLaunchersOpenTheirCompanionsOnTheProductShown) {
    exec(p->CnnAne, QStringLiteral("INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre) "
                                   "VALUES (99001, 'ZZ9', 'Unidad de prueba')"));
    TFrmProductos* v = abrir();
    v->MostrarProducto(8);
    // Runs `lanzar` and `dentro` while the modal window it opens is up, then closes that window.
    auto modal = [](const std::function<void()>& lanzar, const std::function<void(QDialog*)>& dentro) {
        QDialog* visto = nullptr;
        QTimer cuando;
        cuando.setSingleShot(true);
        QObject::connect(&cuando, &QTimer::timeout, [&] {
            visto = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(visto, nullptr);
            // Keys go to the dialog once it is the active window.
            QDialog* d = visto;
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
            // `dentro` may close the dialog or cause its destruction, as choosing a unit does, so
            // the pointer is guarded. A dialog still open is rejected, or `lanzar` would not
            // return.
            QPointer<QDialog> vivo(visto);
            dentro(visto);
            if (vivo && vivo->isVisible())
                vivo->reject();
        });
        cuando.start(0);
        lanzar();
        EXPECT_NE(visto, nullptr);
    };
    modal([v] { v->AcCodigosAdicionales->trigger(); },
          [](QDialog* d) {
              EXPECT_EQ(d, FrmCodigosDeBarraExtras.data());
              EXPECT_EQ(FrmCodigosDeBarraExtras->Prod, 8);
          });
    modal([v] { v->AcHistorialCostos->trigger(); },
          [](QDialog* d) {
              EXPECT_EQ(d, FrmHistCostos.data());
              EXPECT_EQ(FrmHistCostos->ProductoDePadre(), 8);
          });
    // With in-grid editing off the stock per warehouse is only shown.
    sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia) VALUES (8, 2, 5)"));
    modal([v] { v->AcExistenciaAlmacenes->trigger(); },
          [](QDialog* d) {
              EXPECT_EQ(d, FrmExistenciasAlmacenes.data());
              const QAbstractItemModel* m = FrmExistenciasAlmacenes->DBGrid1->model();
              ASSERT_EQ(m->rowCount(), 1);
              for (int c = 0; c < m->columnCount(); ++c)
                  EXPECT_FALSE(m->flags(m->index(0, c)) & Qt::ItemIsEditable) << c;
          });
    modal([v] { v->AcMasivoSAT->trigger(); },
          [](QDialog* d) {
              EXPECT_EQ(d, FrmSeleccionClaveSAT.data());
              EXPECT_EQ(FrmSeleccionClaveSAT->Ventana, QStringLiteral("Masivo"));
          });

    v->MostrarProducto(10); // product 8's barcode is product 7's Id: the save would refuse it
    // F3 puts the record into edit mode, which the test requires before it goes to the unit
    // picker.
    tecla(v->DBGrid3, Qt::Key_F3);
    ASSERT_EQ(v->modo(), TFrmProductos::Modo::Modificando);
    modal([v] { v->findChild<QPushButton*>(QStringLiteral("BtnBuscarUnidad"))->click(); },
          [](QDialog*) {
              // The authority's catalogue has a "de prueba" unit of its own.
              teclear(FrmSeleccionUnidad->TxtNombre, QStringLiteral("unidad de prueba"));
              FrmSeleccionUnidad->BtnSeleccionar->click();
          });
    EXPECT_EQ(v->LblClaveUnidad->text(), QStringLiteral("ZZ9"));
    EXPECT_EQ(v->LblNombreUnidad->text(), QStringLiteral("Unidad de prueba"));
    // Return in the name box saves the record, and the chosen unit must be stored with it.
    tecla(v->txtnombre, Qt::Key_Return);
    EXPECT_EQ(valor(QStringLiteral("SELECT UnidadSAT FROM Tbl_App_Productos WHERE Id = 10")).toString(),
              QStringLiteral("ZZ9"));
}

// TEST_P bodies run only once the suite is instantiated with parameters; here those are the
// database engines that GetParam() returns.
QUVO_MOTORES(ListadoProductos);

} // namespace
