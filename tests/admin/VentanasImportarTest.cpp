// The import and journal windows driven as the owner would: the workbook chosen through the
// file dialog, the sheet and the columns picked, the questions answered, the file saved.
#include "LibroXlsPrueba.h"
#include "admin/FrmConfiguracion.h"
#include "admin/FrmExportaVentas.h"
#include "admin/FrmImportar.h"
#include "admin/ImportaClientes.h"
#include "admin/ImportaProductos.h"
#include "admin/PolizaContable.h"
#include "admin/RegistrarAdmin.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "support/Principal.h"
#include "support/TextosCortados.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Fixture shared by the tests below. `p` is the main window and `dialogos` stands in for the user:
// file paths and yes/no answers are queued before the action that asks for them, and what the
// program said is read back afterwards.
class VentanasImportar : public prueba::PrincipalPrueba {
protected:
    VentanasImportar() : PrincipalPrueba(RegistrarAdmin) {}
    // The clock is set through a static call, so a time pinned by one test would outlive its
    // fixture; the empty value is put back before the base class tears down.
    void TearDown() override {
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // Looks for a descendant of `v` by object name and type. A missing control is recorded with
    // its name but does not stop the test, so a caller that dereferences the result at once needs
    // the control to exist.
    template <class T> static T* control(QWidget* v, const QString& nombre) {
        auto* c = v->findChild<T*>(nombre);
        EXPECT_TRUE(c) << nombre.toStdString();
        return c;
    }
    // The ASSERT leaves this helper only, and the calling test goes on. `trigger()` runs directly
    // connected slots before it returns, so whatever the action will ask has to be queued first.
    static void accion(QWidget* v, const char* nombre) {
        QAction* a = control<QAction>(v, QString::fromLatin1(nombre));
        ASSERT_TRUE(a);
        a->trigger();
    }
    // The import window's products page with the workbook `libro` chosen in it.
    QWidget* abrirLibro(const QString& libro) {
        // Returns null only when the import window did not open, so callers assert on the result
        // before using the page. A workbook that was refused still gives back the page.
        ejecutar("AcImportarDatosExcel");
        auto* v = p->findChild<TFrmImportar*>();
        if (!v)
            return nullptr;
        QWidget* pg = v->Productos();
        dialogos.queueText(libro);
        accion(pg, "AcBuscar");
        return pg;
    }
    // Each test has its own fixture object and so its own folder, deleted with it; that is why two
    // tests can both write "catalogo.xls".
    QTemporaryDir dir;
};

TEST_P(VentanasImportar, ProductosDesdeLaHojaElegidaConLasColumnasRecordadas) {
    const QString libro = dir.filePath(QStringLiteral("catalogo.xls"));
    // "Notas" comes first so that the products sheet has to be picked by hand at index 1. In that
    // sheet the titles give the column boxes Nombre at 0, Precio1 at 1 and Codigo at 2.
    prueba::escribirLibroXls(
        libro, {{QStringLiteral("Notas"), {{QStringLiteral("Nada")}}},
                {QStringLiteral("Productos"),
                 {{QStringLiteral("Nombre"), QStringLiteral("Precio1"), QStringLiteral("Codigo")},
                  {QStringLiteral("Martillo"), 120, QStringLiteral("750100")},
                  {QStringLiteral("Pinzas"), 85.5, QStringLiteral("750101")}}}});
    // Remembered names are compared exactly: "codigo" is not the sheet's "Codigo".
    GuardarMapeoImportacion(*p, TImportaProductos::Campos(),
                            {{QStringLiteral("TxtProducto"), QStringLiteral("Nombre")},
                             {QStringLiteral("txtcodigobarras"), QStringLiteral("codigo")}});
    mostrarActiva();
    QWidget* pg = abrirLibro(libro);
    ASSERT_TRUE(pg);
    auto* hojas = control<QComboBox>(pg, QStringLiteral("LstHojas"));
    ASSERT_EQ(hojas->count(), 2);
    // The column boxes are checked after the sheet changes because the remembered names are
    // matched against the titles of the sheet in use; a name with no match leaves its box at -1.
    hojas->setCurrentIndex(1);
    EXPECT_EQ(control<QComboBox>(pg, QStringLiteral("TxtProducto"))->currentText(), QStringLiteral("Nombre"));
    EXPECT_EQ(control<QComboBox>(pg, QStringLiteral("txtcodigobarras"))->currentIndex(), -1);

    // Without a price column: refused, and what was chosen is remembered all the same.
    accion(pg, "AcAceptar");
    EXPECT_EQ(dialogos.lastMessage(), kColumnasObligatorias);
    EXPECT_EQ(LeerMapeoImportacion(*p, TImportaProductos::Campos()).value(QStringLiteral("txtcodigobarras")),
              QString());

    // Index 1 is "Precio1", the second title; the column summary checked further down confirms it.
    control<QComboBox>(pg, QStringLiteral("txtprecio"))->setCurrentIndex(1);
    // The click lands near the left edge, on the button's own indicator. A radio button ignores
    // clicks outside its indicator and text, and the default centre point can fall there when the
    // widget is stretched.
    QTest::mouseClick(control<QRadioButton>(pg, QStringLiteral("AcAceptarModo2")), Qt::LeftButton, {},
                      QPoint(6, 6));
    // Both confirmations are asked while `accion` is still running, so the two answers have to be
    // waiting before it is called.
    dialogos.queueYes();
    dialogos.queueYes();
    // Emptied so that `first()` and `at(1)` below refer to this run and not to the refusal that
    // came before it.
    dialogos.shown.clear();
    accion(pg, "AcAceptar");
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 2 Registros."));
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Productos")),
              (QStringList{QStringLiteral("Martillo"), QStringLiteral("Pinzas")}));
    // Which column goes to which field is said before the two questions.
    ASSERT_GE(dialogos.shown.size(), 3);
    EXPECT_EQ(dialogos.shown.first(), QStringLiteral("Se importará cada columna de la hoja en este campo:\n\n"
                                                     "Nombre de Producto: columna \"Nombre\"\n"
                                                     "Precio 1: columna \"Precio1\"\n\n"
                                                     "Los campos sin columna no se importan."));
    EXPECT_TRUE(
        dialogos.shown.at(1).startsWith(QStringLiteral("Has seleccionado la opción de agregar todo")));

    // Declining the second question changes nothing.
    dialogos.queueYes();
    // The first question gets a yes and the second a no, so the run is abandoned at the last point
    // where it can be.
    dialogos.queueNo();
    // The last message is still the success text, so this counts how often it has been said.
    // Comparing the count tells a new success from the old one, which checking `lastMessage()`
    // alone could not do if the declined run says nothing.
    const qsizetype terminados = dialogos.messages().count(dialogos.lastMessage());
    accion(pg, "AcAceptar");
    EXPECT_EQ(dialogos.messages().count(
                  QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 2 Registros.")),
              terminados);
    EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Productos")).size(), 2);
}

// The sheet's preview at 1024 x 768, a row chosen: the barcodes and prices read whole while the
// window has room for them, and the preview does not scroll sideways for them.
TEST_P(VentanasImportar, TheSheetsPreviewShowsWholeBarcodesAt1024By768) {
    const QString libro = dir.filePath(QStringLiteral("catalogo.xls"));
    prueba::escribirLibroXls(
        libro, {{QStringLiteral("Productos"),
                 {{QStringLiteral("Nombre"), QStringLiteral("Precio1"), QStringLiteral("Codigo")},
                  {QStringLiteral("Galletas marías 170 g"), 16, QStringLiteral("7509990000127")},
                  {QStringLiteral("Refresco de cola 600 ml"), 15.95, QStringLiteral("7509990000080")}}}});
    p->resize(1024, 768 - 24);
    mostrarSinMenu();
    QWidget* pg = abrirLibro(libro);
    ASSERT_TRUE(pg);
    // Layout and resize work is posted to the event queue, so it is let through before measuring,
    // and again after the row is selected; otherwise the widths read could be those from before
    // the change.
    QCoreApplication::processEvents();
    auto* hoja = pg->findChild<QTableView*>();
    ASSERT_TRUE(hoja);
    ASSERT_GE(hoja->model()->rowCount(), 2);
    hoja->selectRow(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(prueba::columnasCortadas(hoja, hoja->horizontalHeader()), QStringList());
    // `sizeHintForColumn` is public in QAbstractItemView but protected in QTableView, hence the
    // cast to the base class.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(hoja->columnWidth(c), static_cast<QAbstractItemView*>(hoja)->sizeHintForColumn(c)) << c;
    // A maximum of 0 means the columns fit in the viewport. Together with the width checks it
    // rules out both cutting the text and widening the table past its window.
    EXPECT_EQ(hoja->horizontalScrollBar()->maximum(), 0);
}

// A price level the sheet leaves empty is worked out from its margin over the cost, held to the range
// of any price: one past it stops the run naming its line and product, and nothing is stored. Without
// a margin the level takes Precio 1, never the bare cost.
TEST_P(VentanasImportar, LosNivelesSacadosDelMargenRespetanElTopeYSinMargenTomanElPrecio1) {
    // An invalid QVariant stands for a cell with nothing in it, which the cases use alongside a
    // margin of 0.
    const QVariant vacia;
    const QVariantList titulos{QStringLiteral("Nombre"),    QStringLiteral("Precio1"),
                               QStringLiteral("Costo"),     QStringLiteral("Gravable"),
                               QStringLiteral("Ganancia2"), QStringLiteral("Ganancia3")};
    // The names equal the titles exactly, so choosing the sheet fills all six boxes and no case
    // has to pick columns. Levels 4 and 5 have no margin column at all.
    GuardarMapeoImportacion(*p, TImportaProductos::Campos(),
                            {{QStringLiteral("TxtProducto"), QStringLiteral("Nombre")},
                             {QStringLiteral("txtprecio"), QStringLiteral("Precio1")},
                             {QStringLiteral("TxtCosto"), QStringLiteral("Costo")},
                             {QStringLiteral("TxtGravable"), QStringLiteral("Gravable")},
                             {QStringLiteral("TxtGananciaP2"), QStringLiteral("Ganancia2")},
                             {QStringLiteral("TxtGananciaP3"), QStringLiteral("Ganancia3")}});
    const QString no = QStringLiteral("No");
    // Common ending of the two refusals; each case supplies the line, the product and the price
    // that went out of range.
    const QString rango =
        QStringLiteral(" y debe estar entre $0.00 y $9,999,999,999.99; no se guardó nada, gracias!");
    // A good row: level 3 is 10 plus 20 %, which is 12, while a margin of 0 counts as none and
    // leaves level 2 at 85.5. Placed before the bad row of the second case, it shows that a valid
    // line is not kept when a later one fails.
    const QVariantList pinzas{QStringLiteral("Pinzas"), 85.5, 10, no, 0, 20};
    const struct {
        const char* caso;
        QList<QVariantList> filas;
        QString mensaje;
        // Serrucho has a margin of 50 for level 3 but no cost to apply it to, so that level takes
        // 40 like the others.
        QStringList niveles; // "Nombre: Precio1|…|Precio5" of what is stored
    } casos[] = {
        {"a margin that takes a level past the cap",
         {{QStringLiteral("Martillo"), 120, 1000, no, 9999999999.99, vacia}},
         QStringLiteral("Proceso interrumpido por error provocado en linea: 2\nEl Precio 2 de \"Martillo\" "
                        "quedaría en $100,000,000,999.90") +
             rango,
         {}},
        {"a cost at the cap doubled",
         {pinzas, {QStringLiteral("Taladro"), 9999999999.99, 9999999999.99, no, 100, vacia}},
         QStringLiteral("Proceso interrumpido por error provocado en linea: 3\nEl Precio 2 de \"Taladro\" "
                        "quedaría en $19,999,999,999.98") +
             rango,
         {}},
        {"levels without a margin",
         {pinzas, {QStringLiteral("Serrucho"), 40, vacia, no, vacia, 50}},
         QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 2 Registros."),
         {QStringLiteral("Pinzas: 85.5|85.5|12|85.5|85.5"), QStringLiteral("Serrucho: 40|40|40|40|40")}},
    };
    mostrarActiva();
    ejecutar("AcImportarDatosExcel");
    auto* v = p->findChild<TFrmImportar*>();
    ASSERT_TRUE(v);
    QWidget* pg = v->Productos();
    int n = 0;
    // The cases share one database and the order matters: the two refused ones expect an empty
    // table, so the one that stores rows has to stay last.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString libro = dir.filePath(QStringLiteral("niveles%1.xls").arg(++n));
        QList<QVariantList> filas{titulos};
        filas += c.filas;
        prueba::escribirLibroXls(libro, {{QStringLiteral("Notas"), {{QStringLiteral("Nada")}}},
                                         {QStringLiteral("Productos"), filas}});
        dialogos.queueText(libro);
        accion(pg, "AcBuscar");
        // Each pass loads a new workbook, so the sheet is chosen again every time; "Notas" is
        // still the first one.
        control<QComboBox>(pg, QStringLiteral("LstHojas"))->setCurrentIndex(1);
        QTest::mouseClick(control<QRadioButton>(pg, QStringLiteral("AcAceptarModo2")), Qt::LeftButton, {},
                          QPoint(6, 6));
        // Two answers are queued for the refused cases too. The check at the end of the loop that
        // none is left shows that both questions were asked before the prices were rejected.
        dialogos.queueYes();
        dialogos.queueYes();
        accion(pg, "AcAceptar");
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        QStringList niveles;
        for (const QVariantList& f : platform::db::rowValues(
                 p->cnn, QStringLiteral("SELECT Nombre, Precio1, Precio2, Precio3, Precio4, Precio5 FROM "
                                        "Tbl_App_Productos ORDER BY Nombre"))) {
            QStringList precios;
            // Starts at 1 because column 0 is the name. `QString::number` drops trailing zeros, so
            // a stored 12.00 reads "12" whatever number of decimals the database returns.
            for (int i = 1; i < f.size(); ++i)
                precios << QString::number(f.at(i).toDouble());
            niveles << f.at(0).toString() + QStringLiteral(": ") + precios.join(u'|');
        }
        EXPECT_EQ(niveles, c.niveles);
        EXPECT_FALSE(dialogos.pendingAnswers());
    }
}

// The spreadsheet import's column choice at 1024 x 768: each field's name and its box side by
// side, the whole of the box in sight without scrolling sideways, the long names wrapped and whole.
TEST_P(VentanasImportar, TheColumnChoiceFitsBesideItsNamesAt1024By768) {
    // The main window as it opens on a 1024 x 768 screen, less its title bar.
    p->resize(1024, 768 - 24);
    mostrarSinMenu();
    ejecutar("AcImportarDatosExcel");
    QCoreApplication::processEvents();
    QMdiSubWindow* sw = p->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sw);
    // The measurements below are relative to each page's own scroll area, so the subwindow itself
    // must first be known to lie inside the main window's area; otherwise a box could pass while
    // hanging off the screen.
    EXPECT_TRUE(QRect(QPoint(0, 0), p->mdiArea()->viewport()->size()).contains(sw->geometry()))
        << sw->width() << " in " << p->mdiArea()->viewport()->width();
    auto* pestanas = sw->findChild<QTabWidget*>();
    ASSERT_TRUE(pestanas);
    // Counts the boxes measured, so that the check after the loops fails if the search finds few
    // or none and the test would otherwise pass without looking at anything.
    int vistas = 0;
    for (int pagina = 0; pagina < pestanas->count(); ++pagina) {
        // A tab page that is not current may not have been laid out, so each one is brought
        // forward and its events are run before anything on it is measured.
        pestanas->setCurrentIndex(pagina);
        QCoreApplication::processEvents();
        auto* desliza = pestanas->widget(pagina)->findChild<QScrollArea*>();
        ASSERT_TRUE(desliza);
        EXPECT_EQ(desliza->horizontalScrollBar()->maximum(), 0);
        const QRect vista = desliza->viewport()->rect();
        // A box and its label are paired by object name: `txtcodigobarras` goes with
        // `Lbltxtcodigobarras`. A new column box without such a label fails here.
        for (QComboBox* caja : desliza->widget()->findChildren<QComboBox*>()) {
            SCOPED_TRACE(caja->objectName().toStdString());
            auto* nombre = desliza->widget()->findChild<QLabel*>(QStringLiteral("Lbl") + caja->objectName());
            ASSERT_TRUE(nombre);
            // Both rectangles are moved to viewport coordinates, because a widget's own position
            // is relative to its parent and could not be compared with `vista`. Only left and
            // right are checked, as scrolling down is allowed.
            const QRect enCaja(caja->mapTo(desliza->viewport(), QPoint(0, 0)), caja->size());
            const QRect enNombre(nombre->mapTo(desliza->viewport(), QPoint(0, 0)), nombre->size());
            EXPECT_GE(enCaja.width(), 200);
            EXPECT_GE(enCaja.left(), vista.left());
            EXPECT_LE(enCaja.right(), vista.right());
            EXPECT_GE(enNombre.left(), vista.left());
            EXPECT_LT(enNombre.right(), enCaja.left());
            // The whole name fits in its label, in as many lines as it needs.
            const QRect texto = nombre->fontMetrics().boundingRect(QRect(0, 0, nombre->width(), 10000),
                                                                   Qt::TextWordWrap, nombre->text());
            EXPECT_LE(texto.height(), nombre->height()) << nombre->text().toStdString();
            EXPECT_LE(texto.width(), nombre->width()) << nombre->text().toStdString();
            ++vistas;
        }
    }
    EXPECT_GT(vistas, 20);
    // A shortened caption would pass all the fitting checks above, so the full wording of a long
    // one is pinned here.
    const QLabel* barras = sw->findChild<QLabel*>(QStringLiteral("Lbltxtcodigobarras"));
    ASSERT_TRUE(barras);
    EXPECT_EQ(
        barras->text(),
        QStringLiteral("Código de Barras (Utilizado para detectar registros existentes para actualizarlos)"));
}

TEST_P(VentanasImportar, ClientesSinIdNoSeActualizanYUnLibroMaloSeNombra) {
    mostrarActiva();
    ejecutar("AcImportarDatosExcel");
    auto* v = p->findChild<TFrmImportar*>();
    ASSERT_TRUE(v);
    QWidget* pg = v->Clientes();
    const QString malo = dir.filePath(QStringLiteral("malo.xls"));
    QFile f(malo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text under an .xls name: the extension alone does not make it a workbook. It gets the
    // "cannot open" message, while a real workbook that has been damaged gets a different one in a
    // later test.
    f.write("no es un libro");
    f.close();
    dialogos.queueText(malo);
    accion(pg, "AcBuscarClientes");
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se puede abrir el archivo ") + malo +
                  QStringLiteral(" por favor revisa que este en el formato correcto. Gracias!"));

    const QString libro = dir.filePath(QStringLiteral("clientes.xls"));
    // One sheet with a name column and no customer id, so no sheet has to be chosen and the id is
    // the only thing lacking.
    prueba::escribirLibroXls(
        libro, {{QStringLiteral("Clientes"), {{QStringLiteral("Nombre")}, {QStringLiteral("Ana")}}}});
    dialogos.queueText(libro);
    accion(pg, "AcBuscarClientes");
    // A required column's box is red until a column is chosen for it.
    auto* nombre = control<QComboBox>(pg, QStringLiteral("TxtCNombre"));
    // Clearing the choice and then making it shows the colour both appearing and going away. It
    // ends at 0, which leaves the required column set for the imports that follow.
    nombre->setCurrentIndex(-1);
    EXPECT_TRUE(nombre->styleSheet().contains(QStringLiteral("#ff9797")))
        << nombre->styleSheet().toStdString();
    nombre->setCurrentIndex(0);
    EXPECT_TRUE(nombre->styleSheet().isEmpty()) << nombre->styleSheet().toStdString();
    // No mode has been clicked yet, so this runs in the one the page starts with, which refuses a
    // sheet without ids. The second mode then accepts the same sheet.
    accion(pg, "AcAceptarClientes");
    EXPECT_EQ(dialogos.lastMessage(), kImportaClientesSinId);
    QTest::mouseClick(control<QRadioButton>(pg, QStringLiteral("AcAceptarClientesModo2")), Qt::LeftButton, {},
                      QPoint(6, 6));
    dialogos.queueYes();
    dialogos.queueYes();
    accion(pg, "AcAceptarClientes");
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Proceso de importación de clientes Terminado Exitósamente!"));
    // Uses `contains` so that the check does not depend on the customers table having been empty.
    EXPECT_TRUE(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes")).contains(QStringLiteral("Ana")));
}

// A small workbook of the authority's three catalogues as a spreadsheet program saves it: the same
// bytes every time.
QList<prueba::HojaXlsPrueba> libroPequeno() {
    // Keep these contents as they are: the damage test changes one byte at a fixed offset of the
    // file written from them, and any change in text or row count can move it.
    QList<QVariantList> claves{{QStringLiteral("c_ClaveProdServ"), QStringLiteral("Descripción")}};
    QList<QVariantList> cps{{QStringLiteral("c_CodigoPostal"), QStringLiteral("c_Estado")}};
    QList<QVariantList> colonias{{QStringLiteral("c_Colonia"), QStringLiteral("c_CodigoPostal"),
                                  QStringLiteral("Nombre del asentamiento")}};
    // Codes are built as padded text because a numeric cell would lose the leading zeros: 1003 in
    // 5 digits gives "01003", and 7 in 4 digits gives "0007".
    const auto ceros = [](int n, int digitos) {
        return QStringLiteral("%1").arg(n, digitos, 10, QChar(u'0'));
    };
    for (int i = 0; i < 12; ++i) {
        claves << QVariantList{ceros(10101500 + i, 8), QStringLiteral("Producto %1").arg(i)};
        cps << QVariantList{ceros(1000 + i, 5), QStringLiteral("CMX")};
        // Every settlement uses postcode 01000, which is the one the row above adds when `i` is 0.
        colonias << QVariantList{ceros(i, 4), QStringLiteral("01000"), QStringLiteral("Colonia %1").arg(i)};
    }
    return {{QStringLiteral("c_ClaveProdServ"), claves},
            {QStringLiteral("c_CodigoPostal"), cps},
            {QStringLiteral("c_Colonia"), colonias}};
}

// The allocation-table entry of the workbook stream's first sector made to point at that sector.
QByteArray cadenaCircular(QByteArray b) {
    // Reads a little-endian number from the copy of the workbook held in `b`. The offset is not
    // checked, so the function has to be given a whole, well-formed file.
    const auto u32 = [&b](qsizetype i) { return qFromLittleEndian<quint32>(b.constData() + i); };
    // The header holds the sector size as a power of two: a stored 9 gives 512 bytes. Sector 0
    // starts one sector into the file, after the header, which is why `inicio` adds 1.
    const qsizetype sector = qsizetype(1) << qFromLittleEndian<quint16>(b.constData() + 0x1E);
    const auto inicio = [&](quint32 s) { return (qsizetype(s) + 1) * sector; };
    const qsizetype directorio = inicio(u32(0x30));
    // The name is stored with two bytes per character. The length of 16 is given because without
    // it the array would end at the first zero byte, after the "W".
    const QByteArray nombre = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    // Goes through the 128-byte entries one after another from the first directory sector instead
    // of following the directory's chain, and stops before an entry that would run past the end.
    for (qsizetype e = directorio; e + 128 <= b.size(); e += 128)
        if (b.mid(e, 16) == nombre) {
            // The stream's first sector number also picks its 4-byte slot in the allocation table,
            // which normally names the next sector. Writing the sector's own number there makes a
            // reader that follows the chain return to it endlessly. The slot is looked for in the
            // first table sector only.
            const quint32 primero = u32(e + 0x74);
            qToLittleEndian(primero, b.data() + inicio(u32(0x4C)) + primero * 4);
            return b;
        }
    // Fails the test if the stream is not found; otherwise an undamaged workbook would be passed
    // off as a damaged one.
    ADD_FAILURE() << "no Workbook stream";
    return b;
}

// Damaged workbooks never take the program down: the reader that crashes on them, or cannot read
// them, is a process of its own. The product and customer imports and the authority's catalogue
// load each answer that the workbook cannot be read, and nothing is loaded or written.
TEST_P(VentanasImportar, UnLibroDanadoSeRechazaSinTumbarElPrograma) {
    // Written once and read into memory; the cases damage copies of those bytes, so one kind of
    // damage never adds to another.
    const QString sano = dir.filePath(QStringLiteral("sano.xls"));
    prueba::escribirLibroXls(sano, libroPequeno());
    QFile f(sano);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The byte of a record that, changed, makes freexl read where it must not.
    ASSERT_EQ(bytes.at(0xC37), '\x0A');
    const struct {
        const char* caso;
        // Takes the bytes by value, so each case alters its own copy. `std::function` lets the
        // table hold both the lambdas and `cadenaCircular`.
        std::function<QByteArray(QByteArray)> danar;
    } casos[] = {
        {"a byte changed",
         [](QByteArray b) {
             b[0xC37] = '\x5D';
             return b;
         }},
        {"a chain that points at itself", cadenaCircular},
        {"cut short", [](QByteArray b) { return b.left(b.size() / 2); }},
    };
    mostrarActiva();
    ejecutar("AcImportarDatosExcel");
    auto* v = p->findChild<TFrmImportar*>();
    ASSERT_TRUE(v);
    ejecutar("AcConfigGeneral");
    auto* conf = p->findChild<TFrmConfiguracion*>();
    ASSERT_TRUE(conf);
    conf->AcDatosGenerales->trigger();
    auto* sat = control<QPushButton>(conf, QStringLiteral("BtnCatalogosSat"));
    ASSERT_TRUE(sat);
    // Row counts of the tables the three loads would fill. The two catalogue tables are read
    // through `CnnAne`, the connection they are kept on, and the four numbers come in a fixed
    // order so two lists can be compared directly.
    const auto foto = [this] {
        return lista(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")) +
               lista(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes")) +
               QStringList{
                   platform::db::text(platform::db::scalar(
                       p->CnnAne, QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_ClavesProductosYServicios"))),
                   platform::db::text(platform::db::scalar(
                       p->CnnAne, QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Colonias")))};
    };
    const QStringList antes = foto();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The case's name becomes the file's, as in "cut_short.xls". The expected message includes
        // the path, so one left over from an earlier case cannot match.
        const QString danado =
            dir.filePath(QString::fromLatin1(c.caso).replace(u' ', u'_') + QStringLiteral(".xls"));
        QFile d(danado);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(c.danar(bytes));
        d.close();
        const QString ilegible = danado + QStringLiteral(" no es un libro de Excel legible");
        const struct {
            QWidget* pagina;
            const char* buscar;
            const char* hojas;
        } paginas[] = {{v->Productos(), "AcBuscar", "LstHojas"},
                       {v->Clientes(), "AcBuscarClientes", "LstHojas2"}};
        // The two pages differ in the names of their action and sheet list, so the same checks are
        // run from this small table. An empty list means no sheet of the damaged file was offered.
        for (const auto& pg : paginas) {
            dialogos.queueText(danado);
            accion(pg.pagina, pg.buscar);
            EXPECT_EQ(dialogos.lastMessage().toStdString(), ilegible.toStdString()) << pg.buscar;
            EXPECT_EQ(control<QComboBox>(pg.pagina, QString::fromLatin1(pg.hojas))->count(), 0) << pg.buscar;
        }
        dialogos.queueText(danado);
        QTest::mouseClick(sat, Qt::LeftButton);
        EXPECT_EQ(dialogos.lastMessage().toStdString(), ilegible.toStdString());
        // Compared after every case, so a load that wrote something is blamed on the damage that
        // caused it.
        EXPECT_EQ(foto(), antes);
    }
}

// Presses "Cancelar" on each reading's bar as soon as it shows.
class CancelaLectura : public QObject {
public:
    // A filter on the application sees the events of the objects in its thread, so the bar is
    // caught although it is created deep inside the import and the test never holds a pointer to
    // it.
    CancelaLectura() { qApp->installEventFilter(this); }
    ~CancelaLectura() override { qApp->removeEventFilter(this); }
    int vistas = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* d = qobject_cast<QProgressDialog*>(o);
        if (d && e->type() == QEvent::Show) {
            ++vistas;
            // The filter runs before the dialog has handled its own show event, so the click waits
            // for the next turn of the event loop. With `d` as context, the click is dropped if
            // the dialog is destroyed first.
            QTimer::singleShot(0, d, [d] {
                if (auto* b = d->findChild<QPushButton*>())
                    QTest::mouseClick(b, Qt::LeftButton);
            });
        }
        // Returning false passes the event on; true would keep the dialog from ever processing it.
        return false;
    }
};

// A workbook whose file never finishes opening (a reader that says nothing) shows its bar and
// "Cancelar" at once; pressed, the reading stops, nothing is said and no sheet is offered. A pipe
// is no workbook, told at once.
TEST_P(VentanasImportar, UnLibroQueNoTerminaDeAbrirseSeCancela) {
    mostrarActiva();
    ejecutar("AcImportarDatosExcel");
    auto* v = p->findChild<TFrmImportar*>();
    ASSERT_TRUE(v);
    QWidget* pg = v->Productos();
    const QString lento = dir.filePath(QStringLiteral("lento.sh"));
    QFile f(lento);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // `exec` replaces the shell with `sleep`, so ending the reader's process ends the wait itself
    // and leaves no child running.
    f.write("#!/bin/sh\nexec sleep 600\n");
    f.close();
    // The script has to be executable to be started as the reader, and it is closed before that
    // because a file still open for writing may not be run.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    // The variable belongs to the whole process, so its value is kept and put back below. A fatal
    // assertion added between the two would leave later tests with the reader that never answers.
    const QByteArray lector = qgetenv("QUVO_LECTOR_XLS");
    qputenv("QUVO_LECTOR_XLS", QFile::encodeName(lento));
    const QString libro = dir.filePath(QStringLiteral("libro.xls"));
    // The workbook is a good one, so what keeps it from opening is the reader alone.
    prueba::escribirLibroXls(libro, libroPequeno());
    const qsizetype dichos = dialogos.messages().size();
    {
        // The inner block limits the filter to this one reading. `accion` comes back only when the
        // reading has ended, which here depends on the filter pressing the button.
        CancelaLectura cancela;
        dialogos.queueText(libro);
        accion(pg, "AcBuscar");
        EXPECT_EQ(cancela.vistas, 1);
    }
    qputenv("QUVO_LECTOR_XLS", lector);
    // Same number of messages as before: cancelling is not reported as an error.
    EXPECT_EQ(dialogos.messages().size(), dichos);
    EXPECT_EQ(control<QComboBox>(pg, QStringLiteral("LstHojas"))->count(), 0);

    const QString tubo = dir.filePath(QStringLiteral("tubo.xls"));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait
    // indefinitely. The usual reader is back in place by now, and no bar is being cancelled.
    ASSERT_EQ(mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    dialogos.queueText(tubo);
    accion(pg, "AcBuscar");
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No se puede abrir el archivo ") + tubo +
                                          QStringLiteral(" por favor revisa que este en el formato correcto. "
                                                         "Gracias!"));
}

TEST_P(VentanasImportar, LaPolizaSeGeneraYSeGuardaComoArchivo) {
    // Pinned to the evening of the day of the sale inserted below at noon, so the date the window
    // starts with already covers it and none has to be chosen.
    platform::Clock::set(QDateTime(QDate(2026, 3, 9), QTime(18, 0)));
    // The amounts agree with each other, 50 plus 8 of tax making 58. The date is bound as a value,
    // not written into the text, so the statement does not depend on a database's date format.
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Fecha, Cliente, Total, SubTotal, TotalIVA, TotalIEPS, "
            "Credito, Tipo) VALUES (1, :fecha, 0, 58, 50, 8, 0, FALSE, 'Venta')"),
        {{QStringLiteral("fecha"), QDateTime(QDate(2026, 3, 9), QTime(12, 0))}});
    mostrarActiva();
    ejecutar("AcExportarVentas");
    auto* v = p->findChild<TFrmExportaVentas*>();
    ASSERT_TRUE(v);
    EXPECT_EQ(control<QCalendarWidget>(v, QStringLiteral("fecha1"))->selectedDate(), QDate(2026, 3, 9));

    // The owner gives the cash account a number of the firm's own.
    auto* cuentas = control<QTableWidget>(v, QStringLiteral("TblCuentas"));
    // The account is found by its number in column 1, not by its row. If it were absent nothing
    // would change here, and the check for "11010001" in the journal would fail.
    for (int i = 0; i < cuentas->rowCount(); ++i)
        if (cuentas->item(i, 1)->text() == QLatin1String("11020200"))
            cuentas->item(i, 1)->setText(QStringLiteral("11010001"));
    // Editing the cell changes only the table on screen; the accounts are saved before the journal
    // is generated, which must then show the new number.
    accion(v, "AcGuardarCuentas");
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos guardados correctamente, gracias!"));

    accion(v, "AcGenerar");
    const QString texto = control<QPlainTextEdit>(v, QStringLiteral("Memo1"))->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("P  20260309    3         1 1"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("M  11010001"))) << texto.toStdString();

    const QString archivo = dir.filePath(QStringLiteral("PolizaExterna"));
    dialogos.queueText(archivo);
    accion(v, "AcGuardarComo");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is compared with the text shown in the window, so what was saved is what the owner
    // saw. The ending is checked separately because the expected bytes come from `Archivo` itself,
    // and a change in its line endings would alter both sides alike.
    EXPECT_EQ(bytes, TPolizaContable::Archivo(texto.split(u'\n')));
    EXPECT_TRUE(bytes.endsWith("0.0\r\n"));
}

// A TEST_P body runs only once its suite is instantiated with parameter values, so without this
// line none of the tests above would run.
QUVO_MOTORES(VentanasImportar);

} // namespace
