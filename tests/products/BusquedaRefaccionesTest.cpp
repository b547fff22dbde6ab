/*
 * Tests the car parts search at two levels: the text helpers and the row model against a database,
 * and then the page of the product search window that drives them. Both database fixtures load the
 * same small catalogue through refaccionesVehiculos, so the row sets expected of the model also
 * explain the counts expected of the page. A result row is a product paired with a vehicle it
 * fits, which is why one product can appear twice. Base fixtures must have set up the database or
 * windows before the catalogue is loaded.
 */
#include "ProductosPrueba.h"
#include "VentanasPrueba.h"

#include "products/BusquedaProductos.h"
#include "products/BusquedaRefacciones.h"
#include "products/FrmBuscaProductos.h"
#include "products/PaginaAutopartes.h"
#include "products/Semejantes.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace platform::db;

namespace {

// The century turns between 30 and 31: "30" gives 2030 and "31" gives 1931. Four digits are taken
// as they are, while one non-digit ("x5") or another length gives no value, which callers must
// tell apart from a year.
TEST(AnoBusqueda, TwoDigitsPickTheCenturyAndOtherLengthsSetNoYear) {
    const struct {
        const char* texto;
        std::optional<QString> ano;
    } casos[] = {
        {"05", QStringLiteral("2005")},
        {"30", QStringLiteral("2030")},
        {"31", QStringLiteral("1931")},
        {"99", QStringLiteral("1999")},
        {"2010", QStringLiteral("2010")},
        {"201", std::nullopt},
        {"", std::nullopt},
        {"x5", std::nullopt},
        {"20100", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(AnoBusqueda(QString::fromLatin1(c.texto)), c.ano);
    }
}

// Blanks at the ends make no words, yet the text itself keeps them; only its quotes are replaced.
// A tenth word is dropped from the list but stays in the text.
TEST(PalabrasBusqueda, QuotesBecomeDashesAndOnlyNineWordsCount) {
    const struct {
        const char* texto;
        const char* queda;
        QStringList palabras;
    } casos[] = {
        {"  Filtro Aire  ", "  Filtro Aire  ", {"Filtro", "Aire"}},
        {"o'reilly", "o-reilly", {"o-reilly"}},
        {"a  b", "a  b", {"a", "", "b"}}, // two blanks: an empty word, which every row holds
        {"1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 8 9 10", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"   ", "   ", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Needs to be a named variable: PalabrasBusqueda rewrites its argument, and the rewritten
        // text is checked after the words.
        QString texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(PalabrasBusqueda(texto), c.palabras);
        EXPECT_EQ(texto, QString::fromLatin1(c.queda));
    }
}

// Chevrolet Silverado with a V6 and a V8, Nissan Tsuru 1.6L; two air filters of one equivalence
// group and a brake pad.
void refaccionesVehiculos(TContexto& ctx, const std::function<void(const QString&)>& sql) {
    // Rows refer to each other by Id: engines 211 and 212 both name make 2 and model 21, and the
    // similar entries below reuse these numbers.
    for (const char* s : {"INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Nissan')",
                          "INSERT INTO TblCat_Marcas (Id, Marca) VALUES (2, 'Chevrolet')",
                          "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (11, 1, 'Tsuru')",
                          "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (21, 2, 'Silverado')",
                          "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (111, 1, 11, '1.6L')",
                          "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (211, 2, 21, 'V6')",
                          "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (212, 2, 21, 'V8')"})
        sql(QString::fromLatin1(s));
    const auto producto = [&ctx](int id, const char* nombre, const char* descripcion, int familia,
                                 double existencia, const char* equivalencia) {
        prueba::insertarProducto(ctx.cnn, id,
                                 {{QStringLiteral("Nombre"), QString::fromUtf8(nombre)},
                                  {QStringLiteral("Descripcion"), QString::fromUtf8(descripcion)},
                                  {QStringLiteral("Familia"), familia},
                                  {QStringLiteral("Existencia"), existencia},
                                  {QStringLiteral("Marca"), QStringLiteral("Gonher")},
                                  {QStringLiteral("Precio1"), 100},
                                  {QStringLiteral("Equivalencia"), QString::fromLatin1(equivalencia)}});
    };
    // The zero stock matters: the page test expects this product's row in orange.
    producto(10, "Filtro de aire", "Motor V6", 3, 0, "FA-1");
    producto(11, "Filtro de aire reforzado", "V8", 7, 4, "FA-1");
    producto(12, "Balata delantera", "Cerámica 50 piezas", 3, 2, "BD");
    // Each entry is product, make, model, engine and years. Product 10 fits two vehicles, so it
    // yields two rows. The V6 ranges of products 10 and 12 overlap in 2008-2010, so 2010 finds
    // both and 2011 only product 10.
    for (const TNuevoSemejante& s : {TNuevoSemejante{10, 2, 21, 211, QStringLiteral("2008-2012")},
                                     TNuevoSemejante{10, 1, 11, 111, QStringLiteral("1995-2005")},
                                     TNuevoSemejante{11, 2, 21, 212, QStringLiteral("2010-2014")},
                                     TNuevoSemejante{12, 2, 21, 211, QStringLiteral("2005-2010")}})
        ASSERT_TRUE(TSemejantes::Agregar(ctx, s));
}

class BusquedaRefacciones : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before ctx is used.
        if (HasFatalFailure())
            return;
        refaccionesVehiculos(*ctx, [this](const QString& s) { sql(s); });
    }
    // "producto/modelo" of each row, sorted.
    QStringList filas() const {
        QStringList r;
        for (int i = 0; i < partes.rowCount(); ++i)
            r << QStringLiteral("%1/%2").arg(partes.valor(i, QStringLiteral("Id")).toString(),
                                             partes.valor(i, QStringLiteral("Modelo")).toString());
        // Sorting keeps the comparisons independent of the order in which the search returns its
        // rows.
        r.sort();
        return r;
    }
    // One model serves all the searches of a test, so each search has to replace the rows of the
    // one before.
    TBusquedaRefacciones partes;
};

// Filter values are model, engine, year, family and description; an empty one does not narrow.
// Family 0 is a value, not an empty one, and finds nothing. "11" means 2011, inside 2008-2012 but
// past 2005-2010, leaving product 10; "201" sets no year and finds what the engine alone finds.
TEST_P(BusquedaRefacciones, TheFilterSearchTakesModelEngineYearFamilyAndDescription) {
    const struct {
        const char* caso;
        TFiltroRefacciones filtro;
        QStringList filas;
    } casos[] = {
        {"model", {21, {}, {}, {}, {}}, {"10/Silverado", "11/Silverado", "12/Silverado"}},
        {"engine", {21, 211, {}, {}, {}}, {"10/Silverado", "12/Silverado"}},
        {"year 10", {21, 211, QStringLiteral("10"), {}, {}}, {"10/Silverado", "12/Silverado"}},
        {"year 11", {21, 211, QStringLiteral("11"), {}, {}}, {"10/Silverado"}},
        {"three digits", {21, 211, QStringLiteral("201"), {}, {}}, {"10/Silverado", "12/Silverado"}},
        {"year 97", {{}, {}, QStringLiteral("97"), {}, {}}, {"10/Tsuru"}},
        {"family", {{}, {}, {}, 7, {}}, {"11/Silverado"}},
        {"family --", {{}, {}, {}, 0, {}}, {}},
        {"description", {{}, {}, {}, {}, QStringLiteral("CERÁMICA")}, {"12/Silverado"}},
        {"description without its accent", {{}, {}, {}, {}, QStringLiteral("ceramica")}, {"12/Silverado"}},
        {"literal %", {{}, {}, {}, {}, QStringLiteral("5%")}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        partes.Buscar(*ctx, c.filtro);
        EXPECT_EQ(filas(), c.filas);
    }
    // The names offered for a vehicle come in alphabetical order; both V6 products cover 2010.
    EXPECT_EQ(TBusquedaRefacciones::Nombres(*ctx, 21, 211, QStringLiteral("2010")),
              (QStringList{QStringLiteral("Balata delantera"), QStringLiteral("Filtro de aire")}));
}

// Words may match different columns of a row: name, description, model, make, brand or years.
// "2010" finds product 10 although its years read "2008-2012", so a year counts when it lies
// within the range.
TEST_P(BusquedaRefacciones, EveryWordMustBeInTheRowInAnyOrder) {
    const struct {
        const char* texto;
        QStringList filas;
    } casos[] = {
        {"Filtro Aire Silverado 2010 V6", {"10/Silverado"}},
        {"aire filtro", {"10/Silverado", "10/Tsuru", "11/Silverado"}},
        {"filtro aire silverado 2010 v6 de chevrolet motor gonher zzz",
         {"10/Silverado"}}, // the tenth is ignored
        {"filtro zzz", {}},
        {"balata ceramica", {"12/Silverado"}},
        {"o'reilly", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QString texto = QString::fromUtf8(c.texto);
        partes.BuscarPalabras(*ctx, PalabrasBusqueda(texto));
        EXPECT_EQ(filas(), c.filas);
    }
    // The group brings both filters with all their vehicles, hence three rows; the brake pad
    // belongs to another group.
    partes.Equivalencias(*ctx, QStringLiteral("FA-1"));
    EXPECT_EQ(filas(), (QStringList{"10/Silverado", "10/Tsuru", "11/Silverado"}));
}

QUVO_MOTORES(BusquedaRefacciones);

class PaginaAutopartes : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        if (HasFatalFailure())
            return;
        refaccionesVehiculos(*p, [this](const QString& s) { sql(s); });
    }
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so it is emitted
    // by hand for the page to react as it would to a real choice.
    static void elegir(QComboBox* c, const QString& texto) {
        c->setFocus();
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

TEST_P(PaginaAutopartes, AVehicleAndAYearFindItsPartsAndADoubleClickChoosesOne) {
    TFrmBuscaProductos* b = FrmBuscaProductos;
    ASSERT_TRUE(b);
    QList<qint64> elegidos;
    // The window hands the choice to the receiver stored under the number in ventana, so both must
    // use the same key.
    b->Receptores.insert(99, [&elegidos](const TEleccionProducto& e) { elegidos << e.Ids; });
    b->ventana = 99;
    b->show();
    b->activateWindow();
    // Without an active window there is no focus widget, and the focus checks below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));
    b->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(b->PageControl1->tabText(1), QStringLiteral("Búsqueda Autopartes"));
    auto* g = b->findChild<TPaginaAutopartes*>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TxtAno->count(), 61);
    EXPECT_EQ(g->CmbFamilias->itemText(0), QStringLiteral("--"));

    elegir(g->CmbMarcas, QStringLiteral("Chevrolet"));
    EXPECT_EQ(g->CmbModelos->count(), 1);
    elegir(g->CmbModelos, QStringLiteral("Silverado"));
    EXPECT_EQ(g->CmbMotores->count(), 2);
    elegir(g->CmbMotores, QStringLiteral("V6"));
    EXPECT_EQ(QApplication::focusWidget(), g->TxtAno) << "an engine chosen goes on to the year";
    // Read as 2011, which leaves only product 10 of the two V6 parts.
    QTest::keyClicks(g->TxtAno, QStringLiteral("11"));
    tecla(g->TxtAno, Qt::Key_Return);
    ASSERT_EQ(g->QPartes->rowCount(), 1);
    EXPECT_EQ(celda(g->prodsgrid, 0, 4), QStringLiteral("Filtro de aire"));
    EXPECT_EQ(celda(g->prodsgrid, 0, 13), QStringLiteral("--"));
    EXPECT_EQ(g->TxtDescripcion->count(), 1);
    // Out of stock, named by brand and model: orange.
    EXPECT_EQ(g->QPartes->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));

    // The equivalences are those of the current row, so one is set first: product 10 leads to
    // group FA-1 and its three rows.
    g->prodsgrid->setCurrentIndex(g->QPartes->index(0, 0));
    g->BtnEquivalencias->click();
    EXPECT_EQ(g->QPartes->rowCount(), 3);

    // No make chosen any more: entering the model box offers the last make's models again.
    g->CmbMarcas->setCurrentIndex(-1);
    EXPECT_EQ(g->QPartes->rowCount(), 0);
    EXPECT_EQ(g->CmbModelos->count(), 0);
    // Taking the focus is what refills the list, which was empty just before.
    g->CmbModelos->setFocus();
    ASSERT_EQ(g->CmbModelos->count(), 1);
    EXPECT_EQ(g->CmbModelos->itemText(0), QStringLiteral("Silverado"));

    g->TxtBusquedaGeneral->setText(QStringLiteral("balata 2010"));
    tecla(g->TxtBusquedaGeneral, Qt::Key_Return);
    ASSERT_EQ(g->QPartes->rowCount(), 1);
    const QRect r = g->prodsgrid->visualRect(g->QPartes->index(0, 1));
    // Item views get mouse events through their viewport, and visualRect is in its coordinates. A
    // view takes a double click as one only on the item it saw pressed, so a plain click on the
    // same cell comes first.
    QTest::mouseClick(g->prodsgrid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->prodsgrid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(elegidos, QList<qint64>{12});
    EXPECT_FALSE(b->isVisible());
    // The receiver refers to the local list elegidos, so it is taken out before that list goes
    // away.
    b->Receptores.remove(99);
}

QUVO_MOTORES(PaginaAutopartes);

} // namespace
