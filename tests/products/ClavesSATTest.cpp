// The SAT product key picker: the key list by kind, level and name, the lookup of the products to
// list, and the bulk assignment by family or by list, headless and through the window.
#include "ProductosPrueba.h"
#include "VentanasPrueba.h"

#include "products/ClavesSAT.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmSeleccionClaveSAT.h"
#include "support/Filas.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

using namespace platform::db;

namespace {

// These level names serve both as filter values and as expected combo texts. catalogoPrueba holds
// its own narrow copies of the same words, so a spelling changed in one place must be changed in
// the other or the filters find nothing.
const QString kMaterialVivo = QStringLiteral("Material Vivo Vegetal y Animal");
const QString kPapel = QStringLiteral("Materiales y productos de papel");
const QString kGestion = QStringLiteral("Servicios de gestión");
const QString kAnimalesVivos = QStringLiteral("Animales vivos");
const QString kGranja = QStringLiteral("Animales de granja");

// A few rows of the SAT classification and its keys (the generic key comes with every
// installation). Division 95 has keys but no classification, so it is never listed.
void catalogoPrueba(Connection& ane) {
    // Each row is one class that repeats the names of its division and group. "Material Vivo
    // Vegetal y Animal" therefore appears on three rows, while the tests expect it once in the
    // division list, so the lists must drop duplicates.
    const struct {
        const char *tipo, *cveDivision, *division, *cveGrupo, *grupo, *cveClase, *clase;
    } clasificacion[] = {
        {"Producto", "10000000", "Material Vivo Vegetal y Animal", "10100000", "Animales vivos", "10101500",
         "Animales de granja"},
        {"Producto", "10000000", "Material Vivo Vegetal y Animal", "10100000", "Animales vivos", "10101600",
         "Pájaros y aves de corral"},
        {"Producto", "10000000", "Material Vivo Vegetal y Animal", "10110000",
         "Productos para animales domésticos", "10111300", "Accesorios para mascotas"},
        {"Producto", "14000000", "Materiales y productos de papel", "14110000", "Productos de papel",
         "14111500", "Papel de imprenta y papel de escribir"},
        {"Servicio", "80000000", "Servicios de gestión", "80100000", "Servicios de asesoría de gestión",
         "80101500", "Servicios de consultoría de negocios"},
    };
    for (const auto& c : clasificacion)
        prueba::insertar(ane, QStringLiteral("Tbl_SAT_Clasif_ClavesProductosYServicios"),
                         {{QStringLiteral("Tipo"), QString::fromUtf8(c.tipo)},
                          {QStringLiteral("cve_division"), QString::fromUtf8(c.cveDivision)},
                          {QStringLiteral("Division"), QString::fromUtf8(c.division)},
                          {QStringLiteral("cve_grupo"), QString::fromUtf8(c.cveGrupo)},
                          {QStringLiteral("Grupo"), QString::fromUtf8(c.grupo)},
                          {QStringLiteral("cve_clase"), QString::fromUtf8(c.cveClase)},
                          {QStringLiteral("Clase"), QString::fromUtf8(c.clase)}});
    // A key belongs to a level by its leading digits: 10101501 shares six with class 10101500,
    // four with group 10100000 and two with division 10000000. 10101601 is in the same group but
    // another class, which is what tells the group filter from the class filter.
    const char* claves[][2] = {
        {"10101500", "Animales vivos de granja"},
        {"10101501", "Gatos vivos"},
        {"10101601", "Pollos vivos"},
        {"10111302", "Productos para el aseo y cuidado de mascotas"},
        {"14111500", "Papel de imprenta y papel de escribir"},
        {"14111507", "Papel para impresora o fotocopiadora"},
        {"80101500", "Servicios de consultoría de negocios y administración corporativa"},
        {"80101505", "Desarrollo de políticas u objetivos empresariales"},
        {"95121500", "Edificios y estructuras"},
    };
    for (const auto& k : claves)
        prueba::insertar(ane, QStringLiteral("Tbl_SAT_ClavesProductosYServicios"),
                         {{QStringLiteral("ClaveProdServ"), QString::fromUtf8(k[0])},
                          {QStringLiteral("Descripcion"), QString::fromUtf8(k[1])},
                          {QStringLiteral("Estimulo"), false}});
}

// Keeps the order of the result, so comparing with a literal list checks the sorting as well as
// the contents.
QStringList soloClaves(const QList<TClaveSAT>& claves) {
    QStringList l;
    for (const TClaveSAT& c : claves)
        l << c.Clave;
    return l;
}

// Reads the key straight from the products table, so the checks do not rely on the class being
// tested. A product that was given no key compares equal to an empty string.
QString claveSATDe(Connection& cnn, int producto) {
    return text(scalar(cnn, QStringLiteral("SELECT ClaveSAT FROM Tbl_App_Productos WHERE Id = :id"),
                       {{QStringLiteral("id"), producto}}));
}

// The generic key, which catalogoPrueba does not insert, followed by the six inserted keys of
// divisions 10 and 14 in ascending order. The two keys starting with 80 are services and stay out.
const QStringList kTodosLosBienes{"01010101", "10101500", "10101501", "10101601",
                                  "10111302", "14111500", "14111507"};

// Fixture for the tests without a window. The catalogue goes in through CnnAne while the products
// are read through cnn, so the two kinds of data are reached over different connections.
class ClavesSAT : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the next line would use a context that may not be ready.
        if (HasFatalFailure())
            return;
        catalogoPrueba(ctx->CnnAne);
    }
    QString claveDe(int producto) { return claveSATDe(ctx->cnn, producto); }
    // Reads the flag that a key change is expected to turn off. Products are created with it on,
    // so a false value here shows that the assignment touched the row.
    bool sincronizado(int producto) {
        return valor(QStringLiteral("SELECT Sincronizado FROM Tbl_App_Productos WHERE Id = :id"),
                     {{QStringLiteral("id"), producto}})
            .toBool();
    }
};

TEST_P(ClavesSAT, TheDeepestLevelChosenAndTheNameNarrowTheKeys) {
    // Builds a filter from the left: a level left out stays an empty string, which means "not
    // chosen". A name without levels thus needs three empty arguments before it.
    const auto filtro = [](const char* tipo, QString division = {}, QString grupo = {}, QString clase = {},
                           QString nombre = {}) {
        TFiltroClavesSAT f;
        f.Tipo = QString::fromLatin1(tipo);
        f.Division = std::move(division);
        f.Grupo = std::move(grupo);
        f.Clase = std::move(clase);
        f.Nombre = std::move(nombre);
        return f;
    };
    // The generic key comes back only in the cases with no division, and there even when the name
    // matches nothing: "zzz" gives just 01010101. Once a division is given the result can be
    // empty, as with a division of the other kind. Name matching is expected to ignore both case
    // and accents.
    const struct {
        const char* caso;
        TFiltroClavesSAT filtro;
        QStringList claves;
    } casos[] = {
        {"nothing chosen: the generic key, then every key of the goods divisions", filtro("Producto"),
         kTodosLosBienes},
        {"services", filtro("Servicio"), {"01010101", "80101500", "80101505"}},
        {"a name with no level keeps the generic key first",
         filtro("Producto", {}, {}, {}, QStringLiteral("PAPEL")),
         {"01010101", "14111500", "14111507"}},
        {"a name that matches nothing", filtro("Producto", {}, {}, {}, QStringLiteral("zzz")), {"01010101"}},
        {"division", filtro("Producto", kMaterialVivo), {"10101500", "10101501", "10101601", "10111302"}},
        {"group", filtro("Producto", kMaterialVivo, kAnimalesVivos), {"10101500", "10101501", "10101601"}},
        {"class", filtro("Producto", kMaterialVivo, kAnimalesVivos, kGranja), {"10101500", "10101501"}},
        {"class and name",
         filtro("Producto", kMaterialVivo, kAnimalesVivos, kGranja, QStringLiteral("gatos")),
         {"10101501"}},
        {"accented capitals",
         filtro("Servicio", kGestion, {}, {}, QStringLiteral("CONSULTORÍA")),
         {"80101500"}},
        {"a name typed without its accent",
         filtro("Servicio", kGestion, {}, {}, QStringLiteral("consultoria")),
         {"80101500"}},
        {"wildcards and quotes are plain text",
         filtro("Producto", {}, {}, {}, QStringLiteral("o'%_")),
         {"01010101"}},
        {"a level name is a value, never SQL", filtro("Producto", QStringLiteral("x' OR '1'='1")), {}},
        {"a division of the other kind", filtro("Servicio", kMaterialVivo), {}},
    };
    TClavesSAT claves(*ctx);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(soloClaves(claves.Claves(c.filtro)), c.claves);
    }
    // The table above compares keys only, so the description gets its own check on a filter that
    // leaves a single key.
    const QList<TClaveSAT> una =
        claves.Claves(filtro("Producto", kMaterialVivo, kAnimalesVivos, kGranja, QStringLiteral("gatos")));
    // Must be fatal: the next line reads element 0, which does not exist in an empty list.
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(una[0].Descripcion, QStringLiteral("Gatos vivos"));
}

TEST_P(ClavesSAT, EachLevelListsThePartsOfTheOneAbove) {
    TClavesSAT claves(*ctx);
    EXPECT_EQ(claves.Divisiones(QStringLiteral("Producto")), (QStringList{kMaterialVivo, kPapel}));
    EXPECT_EQ(claves.Divisiones(QStringLiteral("Servicio")), QStringList{kGestion});
    // Tipo is left at its default throughout this test; the division and group names alone decide
    // what is listed.
    TFiltroClavesSAT f;
    // With no division chosen the answer is an empty list, not every group there is. The same
    // holds below for classes while the group is still blank, even though the division is already
    // set.
    EXPECT_TRUE(claves.Grupos(f).isEmpty());
    f.Division = kMaterialVivo;
    EXPECT_EQ(claves.Grupos(f),
              (QStringList{kAnimalesVivos, QStringLiteral("Productos para animales domésticos")}));
    EXPECT_TRUE(claves.Clases(f).isEmpty());
    f.Grupo = kAnimalesVivos;
    EXPECT_EQ(claves.Clases(f), (QStringList{kGranja, QStringLiteral("Pájaros y aves de corral")}));
}

TEST_P(ClavesSAT, AProductIsFoundByIdOrByAnEqualCode) {
    // Product 9 below carries the barcode "5", which is also the Id of this product. That clash is
    // what the first case of the table settles.
    alta(5, {{QStringLiteral("Nombre"), QStringLiteral("Martillo")},
             {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")},
             {QStringLiteral("CodigoProveedor"), QStringLiteral("MART-1")}});
    alta(9, {{QStringLiteral("Nombre"), QStringLiteral("Clavos")},
             {QStringLiteral("CodigoDeBarras"), QStringLiteral("5")}});
    alta(12, {{QStringLiteral("Nombre"), QStringLiteral("Pinzas")},
              {QStringLiteral("CodigoProveedor"), QStringLiteral("pz-12")}});
    // "75%" and "MART_1" would match 7501 and MART-1 if the code were used as a LIKE pattern, so
    // they must find nothing. Blank codes must not match products that have no barcode, and the
    // 14-digit number is too large for a 32-bit Id yet must simply find none. Surrounding spaces
    // are ignored, as " MART-1 " shows.
    const struct {
        const char* codigo;
        qint64 id; // 0: none
    } casos[] = {
        {"5", 5}, // its Id wins over another product's barcode
        {"9", 9},      {"7501", 5}, {" MART-1 ", 5}, {"pz-12", 12}, {"75%", 0},
        {"MART_1", 0}, {"", 0},     {"  ", 0},       {"999", 0},    {"99999999999999", 0},
    };
    TClavesSAT claves(*ctx);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto p = claves.BuscaProducto(QString::fromUtf8(c.codigo));
        // Fatal, so that past this point an empty result can only belong to a case that expects
        // none; the check below then skips it.
        ASSERT_EQ(p.has_value(), c.id != 0);
        if (p) {
            EXPECT_EQ(p->Id, c.id);
        }
    }
    EXPECT_EQ(claves.BuscaProducto(QStringLiteral("pz-12"))->Nombre, QStringLiteral("Pinzas"));
}

TEST_P(ClavesSAT, BulkAssignmentChangesOnlyTheKeyOfTheProductsReached) {
    // Pairs of product Id and family: 1, 2 and 4 are in family 3, and product 3 is in family 7.
    // The Id 3 and the family 3 are unrelated, so code that mixed them up would change the wrong
    // rows.
    const std::pair<int, int> familias[] = {{1, 3}, {2, 3}, {3, 7}, {4, 3}};
    for (const auto& [id, familia] : familias)
        alta(id, {{QStringLiteral("Familia"), familia},
                  {QStringLiteral("ClaveSAT"), QStringLiteral("01010101")},
                  {QStringLiteral("Sincronizado"), true}});
    TClavesSAT claves(*ctx);
    // The return value is the number of products changed, here 1, 2 and 4.
    EXPECT_EQ(claves.AsignarAFamilia(QStringLiteral("14111507"), 3), 3);
    EXPECT_EQ(claveDe(1), QStringLiteral("14111507"));
    EXPECT_EQ(claveDe(4), QStringLiteral("14111507"));
    EXPECT_EQ(claveDe(3), QStringLiteral("01010101"));
    EXPECT_FALSE(sincronizado(1)) << "the cloud copy must learn the new key";
    // Product 3 was outside the family, so its flag must stay on: an untouched product has nothing
    // to send again.
    EXPECT_TRUE(sincronizado(3));
    EXPECT_EQ(claves.AsignarAFamilia(QStringLiteral("14111507"), 99), 0);

    // Listed twice counts once; an Id that is gone changes nothing.
    EXPECT_EQ(claves.AsignarAProductos(QStringLiteral("10101501"), {3, 1, 3, 999}), 2);
    // Product 3 is in family 7 and product 1 in family 3; assignment by list pays no attention to
    // the family.
    EXPECT_EQ(claveDe(3), QStringLiteral("10101501"));
    EXPECT_EQ(claveDe(1), QStringLiteral("10101501"));
    // Product 2 was not in the list, so it keeps the key that the family assignment gave it.
    EXPECT_EQ(claveDe(2), QStringLiteral("14111507"));

    // A blank key never wipes the products' keys.
    EXPECT_EQ(claves.AsignarAFamilia(QString(), 3), 0);
    // A key made only of spaces counts as blank too, not just an empty one.
    EXPECT_EQ(claves.AsignarAProductos(QStringLiteral(" "), {1, 2}), 0);
    EXPECT_EQ(claveDe(2), QStringLiteral("14111507"));
}

// GoogleTest needs parameters for a fixture before its TEST_P cases can run; each fixture here is
// named in a line like this one after its tests.
QUVO_MOTORES(ClavesSAT);

// The window on the main window's start-up instance.
class SeleccionClaveSAT : public prueba::VentanasPrueba {
protected:
    void SetUp() override {
        VentanasPrueba::SetUp();
        if (HasFatalFailure())
            return;
        catalogoPrueba(p->CnnAne);
        // The window is a shared global instance, borrowed and not created here, so the tests must
        // not delete it. It is still hidden at this point; each test sets its mode and then shows
        // it.
        v = FrmSeleccionClaveSAT;
        ASSERT_NE(v, nullptr);
    }
    // Reads the first column through the grid's model, so it returns the keys as the user sees
    // them, in display order.
    QStringList claves() const {
        QStringList l;
        const QAbstractItemModel* m = v->DBGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            l << m->index(i, 0).data().toString();
        return l;
    }
    static QStringList elementos(const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Picks an entry by its exact text, which fires the combo's change signal as a user's choice
    // would. Setting the index that is already current fires nothing. The assertion ends only this
    // helper, not the test that called it.
    static void elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    // Makes key `clave` the current row of the key list.
    void claveActual(const QString& clave) {
        // indexOf gives -1 when the key is not listed. The check below stops there, since a row of
        // -1 would give an invalid index and leave the grid with no current key.
        const int fila = static_cast<int>(claves().indexOf(clave));
        ASSERT_GE(fila, 0) << clave.toStdString();
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(fila, 0));
    }
    QString claveDe(int producto) { return claveSATDe(p->cnn, producto); }
    // Returns the code and name of one row of the product list. They sit in columns 1 and 2, and a
    // cell with no item reads as empty text, so the blank last row can be read without a null
    // access.
    QStringList filaLista(int fila) const {
        QStringList l;
        for (int c = 1; c <= 2; ++c) {
            const QTableWidgetItem* i = v->StringGrid1->item(fila, c);
            l << (i ? i->text() : QString());
        }
        return l;
    }
    // Ventana chooses the mode, so it is set before the window opens: "Masivo" shows the bulk
    // assignment panel and "Productos" hides it.
    void abrirMasivo() {
        v->Ventana = QStringLiteral("Masivo");
        v->show();
    }

    TFrmSeleccionClaveSAT* v = nullptr;
};

TEST_P(SeleccionClaveSAT, ChoosingLevelsAndNameNarrowsTheListAndHandsTheKeyBack) {
    QStringList elegidas;
    v->Ventana = QStringLiteral("Productos");
    // Key and description are joined with a bar so that one comparison checks both, and the list
    // also shows how many times the window handed something back.
    v->AlElegir = [&](const QString& clave, const QString& descripcion) {
        elegidas << clave + u'|' + descripcion;
    };
    v->show();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Seleccionar Clave SAT"));
    EXPECT_FALSE(v->PnMasivo->isVisible());
    EXPECT_TRUE(v->BtnProductos->isChecked());
    EXPECT_EQ(elementos(v->LstDivision), (QStringList{kMaterialVivo, kPapel}));
    // Index -1 means nothing is chosen. A combo that preselected its first entry would narrow the
    // key list before the user had asked for it.
    EXPECT_EQ(v->LstDivision->currentIndex(), -1);
    EXPECT_EQ(claves(), kTodosLosBienes);

    // Keys ending in 00 are painted as mandatory to refine, the rest as optional.
    const QAbstractItemModel* m = v->DBGrid1->model();
    // Row 0 is the generic key, so row 1 is 10101500, which ends in 00, and row 2 is 10101501,
    // which does not. One check uses column 0 and the other column 1 because the colour covers
    // both.
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0xFF, 0x80));
    EXPECT_EQ(m->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));

    // The name filters after the typing pause; the generic key stays first.
    teclear(v->TxtNombre, QStringLiteral("papel"));
    ASSERT_TRUE(v->Timer1->isActive());
    EXPECT_EQ(v->Timer1->interval(), 300);
    EXPECT_TRUE(v->Timer1->isSingleShot());
    // Typing alone must not change the list; it is still complete while the timer runs.
    EXPECT_EQ(claves(), kTodosLosBienes);
    // Raises the timer's signal by hand, so the test need not wait for the 300 ms to pass.
    QMetaObject::invokeMethod(v->Timer1, "timeout");
    EXPECT_EQ(claves(), (QStringList{"01010101", "14111500", "14111507"}));
    tecla(v->TxtNombre, Qt::Key_Return);
    EXPECT_TRUE(v->DBGrid1->hasFocus());

    // The name "papel" stays in the box when the kind changes. Neither service key has it in its
    // description, so only the generic key is left.
    v->BtnServicios->click();
    EXPECT_EQ(elementos(v->LstDivision), QStringList{kGestion});
    EXPECT_EQ(claves(), QStringList{"01010101"});
    v->BtnLimpiarBusqueda->click();
    EXPECT_TRUE(v->TxtNombre->text().isEmpty());
    // A timer still running after the reset would filter the list a second time.
    EXPECT_FALSE(v->Timer1->isActive());
    EXPECT_TRUE(v->BtnProductos->isChecked());
    EXPECT_EQ(claves(), kTodosLosBienes);

    // A division offers its groups, a group its classes; a new division empties both.
    elegir(v->LstDivision, kMaterialVivo);
    EXPECT_EQ(elementos(v->LstGrupo),
              (QStringList{kAnimalesVivos, QStringLiteral("Productos para animales domésticos")}));
    EXPECT_EQ(v->LstGrupo->currentIndex(), -1);
    EXPECT_EQ(v->LstClase->count(), 0);
    EXPECT_EQ(claves(), (QStringList{"10101500", "10101501", "10101601", "10111302"}));
    elegir(v->LstGrupo, kAnimalesVivos);
    EXPECT_EQ(elementos(v->LstClase), (QStringList{kGranja, QStringLiteral("Pájaros y aves de corral")}));
    EXPECT_EQ(v->LstClase->currentIndex(), -1);
    EXPECT_EQ(claves(), (QStringList{"10101500", "10101501", "10101601"}));
    elegir(v->LstClase, kGranja);
    EXPECT_EQ(claves(), (QStringList{"10101500", "10101501"}));
    // Group and class are both chosen at this moment, so this shows that a new division drops
    // them. If the old group were kept, the filter would pair a paper division with an animal
    // group and list nothing.
    elegir(v->LstDivision, kPapel);
    EXPECT_EQ(elementos(v->LstGrupo), QStringList{QStringLiteral("Productos de papel")});
    EXPECT_EQ(v->LstGrupo->currentIndex(), -1);
    EXPECT_EQ(v->LstClase->count(), 0);
    EXPECT_EQ(claves(), (QStringList{"14111500", "14111507"}));

    // Nothing listed: nothing is handed back and the window stays.
    teclear(v->TxtNombre, QStringLiteral("zzz"));
    QMetaObject::invokeMethod(v->Timer1, "timeout");
    // The list can be empty only because a division is chosen; with no level the generic key would
    // remain and there would be something to hand back.
    ASSERT_TRUE(claves().isEmpty());
    v->BtnAsignar->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona una clave, gracias!"));
    EXPECT_TRUE(elegidas.isEmpty());
    EXPECT_TRUE(v->isVisible());

    // Enter on a key hands it back with its description and closes.
    teclear(v->TxtNombre, QStringLiteral("impresora"));
    QMetaObject::invokeMethod(v->Timer1, "timeout");
    ASSERT_EQ(claves(), QStringList{"14111507"});
    v->DBGrid1->setFocus();
    // No row is picked beforehand: the single key listed must already count as the current one
    // when Enter is pressed.
    tecla(v->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(elegidas, QStringList{QStringLiteral("14111507|Papel para impresora o fotocopiadora")});
    EXPECT_FALSE(v->isVisible());

    // Reused: the levels and name are still there.
    v->show();
    EXPECT_EQ(v->LstDivision->currentText(), kPapel);
    EXPECT_EQ(claves(), QStringList{"14111507"});
}

TEST_P(SeleccionClaveSAT, ByFamilyAfterTwoConfirmations) {
    producto(1, QStringLiteral("Jabón"),
             {{QStringLiteral("Familia"), 7}, {QStringLiteral("ClaveSAT"), QStringLiteral("01010101")}});
    producto(2, QStringLiteral("Arroz"), {{QStringLiteral("ClaveSAT"), QStringLiteral("01010101")}});
    abrirMasivo();
    EXPECT_TRUE(v->PnMasivo->isVisible());
    // Neither way of assigning is preselected, so the user has to choose one on purpose before
    // many products change.
    EXPECT_FALSE(v->RbFamilia->isChecked());
    EXPECT_FALSE(v->RbProductos->isChecked());
    EXPECT_EQ(elementos(v->LstFamilias),
              (QStringList{QStringLiteral("Abarrotes"), QStringLiteral("Limpieza")}));
    // The first family, "Abarrotes", comes preselected. The test therefore picks "Limpieza", the
    // family of product 1, before assigning.
    EXPECT_EQ(v->LstFamilias->currentIndex(), 0);
    claveActual(QStringLiteral("14111507"));

    v->BtnAsignar->click();
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("Por favor selecciona la forma en que deseas asignar las claves, ya sea por familia o "
                       "por selección de productos, gracias!"));

    v->RbFamilia->click();
    elegir(v->LstFamilias, QStringLiteral("Limpieza"));
    const QString pregunta = QStringLiteral(
        "Estas seguro de querer asignar la clave seleccionada a todos los productos de la familia: "
        "Limpieza??");
    // Two ways to refuse: No to the first question, or Yes and then No to the second. Both must
    // leave the key as it was.
    const QList<QList<bool>> respuestasNo{{false}, {true, false}};
    for (const QList<bool>& respuestas : respuestasNo) {
        // The answers are queued before the click because the questions come up while the click is
        // being handled.
        for (const bool r : respuestas)
            r ? dialogos.queueYes() : dialogos.queueNo();
        dialogos.shown.clear();
        v->BtnAsignar->click();
        // One dialog per queued answer: after a first No the second question must not appear, and
        // after a refusal there is no closing message.
        EXPECT_EQ(dialogos.shown.size(), respuestas.size());
        EXPECT_EQ(dialogos.shown.first(), pregunta);
        EXPECT_EQ(claveDe(1), QStringLiteral("01010101"));
    }

    dialogos.queueYes();
    dialogos.queueYes();
    dialogos.shown.clear();
    v->BtnAsignar->click();
    // The second question repeats the first behind a prefix, and the success message comes only
    // after both were accepted.
    EXPECT_EQ(dialogos.shown, (QStringList{pregunta, QStringLiteral("SEGUNDA CONFIRMACIÓN!! ") + pregunta,
                                           QStringLiteral("El cambio se ha llevado a cabo")}));
    EXPECT_EQ(claveDe(1), QStringLiteral("14111507"));
    EXPECT_EQ(claveDe(2), QStringLiteral("01010101"));
    // In bulk mode the window stays open after assigning, while in "Productos" mode handing back a
    // key closes it.
    EXPECT_TRUE(v->isVisible());

    // With no key listed nothing is asked: a blank key would wipe the family's keys.
    teclear(v->TxtNombre, QStringLiteral("zzz"));
    // Choosing a division refreshes the list at once with the name already typed, so the timer
    // need not be fired here. The division also removes the generic key, which would otherwise
    // keep the list from being empty.
    elegir(v->LstDivision, kPapel);
    ASSERT_TRUE(claves().isEmpty());
    dialogos.shown.clear();
    v->BtnAsignar->click();
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("Por favor selecciona una clave, gracias!")});
    EXPECT_EQ(claveDe(1), QStringLiteral("14111507"));

    // Every opening asks again for the way to assign.
    v->hide();
    v->show();
    EXPECT_FALSE(v->RbFamilia->isChecked());
}

TEST_P(SeleccionClaveSAT, WithNoFamilyNothingIsAsked) {
    // The families are removed before the window opens, so that its family combo comes up empty.
    sql(QStringLiteral("DELETE FROM Tbl_App_Familias"));
    abrirMasivo();
    EXPECT_EQ(v->LstFamilias->count(), 0);
    v->RbFamilia->click();
    // A valid key is made current so that the missing family is the only thing left to complain
    // about.
    claveActual(QStringLiteral("10101500"));
    v->BtnAsignar->click();
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("Por favor selecciona una familia, gracias!")});
}

TEST_P(SeleccionClaveSAT, ByListedProductsTypedOrPicked) {
    // Each product has its own part: 10, 11 and 12 are added by Id, barcode and supplier code, 13
    // by leaving the box, 14 and 15 through the search for "lija", and 16 is never listed and must
    // keep its key.
    producto(10, QStringLiteral("Martillo"));
    producto(11, QStringLiteral("Pinzas"), {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7502")}});
    producto(12, QStringLiteral("Clavos"), {{QStringLiteral("CodigoProveedor"), QStringLiteral("CL-12")}});
    producto(13, QStringLiteral("Serrucho"));
    producto(14, QStringLiteral("Lija gruesa"));
    producto(15, QStringLiteral("Lija fina"));
    producto(16, QStringLiteral("Desarmador"), {{QStringLiteral("ClaveSAT"), QStringLiteral("01010101")}});
    abrirMasivo();
    v->RbProductos->click();
    claveActual(QStringLiteral("10111302"));
    const QString pregunta = QStringLiteral(
        "Estas seguro de querer asignar la clave seleccionada a todos los productos en el listado??");

    dialogos.queueYes();
    dialogos.queueYes();
    v->BtnAsignar->click();
    // Only the last message is compared, so this check does not depend on whether the questions
    // are asked before the empty list is noticed.
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("Por favor selecciona los productos que deseas, gracias!"));

    // By Id with Enter, by barcode with Enter, by supplier code with "Agregar".
    teclear(v->Edit7, QStringLiteral("10"));
    tecla(v->Edit7, Qt::Key_Return);
    EXPECT_EQ(filaLista(0), (QStringList{"10", "Martillo"}));
    // The grid always ends in a blank row for the next product, so its row count is the number of
    // products plus one: 2 here, 4 after three products, 7 after six and 1 once cleared. The blank
    // row is the current one.
    EXPECT_EQ(v->StringGrid1->rowCount(), 2);
    EXPECT_EQ(v->StringGrid1->currentRow(), 1);
    EXPECT_TRUE(v->Edit7->text().isEmpty());
    EXPECT_TRUE(v->LblProducto->text().isEmpty());
    // The box is emptied and keeps the focus, so that codes can be entered one after another
    // without the mouse.
    EXPECT_TRUE(v->Edit7->hasFocus());
    teclear(v->Edit7, QStringLiteral("7502"));
    tecla(v->Edit7, Qt::Key_Return);
    teclear(v->Edit7, QStringLiteral("CL-12"));
    v->BtnAgregar->click();
    EXPECT_EQ(filaLista(2), (QStringList{"12", "Clavos"}));

    // An unknown code adds nothing, whether typed with Enter or added with the button.
    teclear(v->Edit7, QStringLiteral("NOEXISTE"));
    tecla(v->Edit7, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe el producto"));
    // The unknown code stays in the box, selected, so that the next typing replaces it.
    EXPECT_EQ(v->Edit7->selectedText(), QStringLiteral("NOEXISTE"));
    dialogos.shown.clear();
    // click() does not move the focus, so the box is not left and only the button's own handling
    // runs. Exactly one message must appear.
    v->BtnAgregar->click();
    EXPECT_EQ(dialogos.shown, QStringList{QStringLiteral("No existe el producto")});
    EXPECT_EQ(v->StringGrid1->rowCount(), 4);

    // Leaving the box adds what it names.
    teclear(v->Edit7, QStringLiteral("13"));
    tecla(v->Edit7, Qt::Key_Tab);
    EXPECT_EQ(filaLista(3), (QStringList{"13", "Serrucho"}));

    // Enter on a blank box opens the product search; every chosen product joins the list.
    TFrmBuscaProductos* b = FrmBuscaProductos;
    bool mostrada = false;
    // Queued before Enter is pressed because the search window holds control in its own event loop
    // until it closes; the lambda runs inside that loop. Queued afterwards, it would never get its
    // turn. It captures locals by reference, which is fine while the key press below has not
    // returned.
    QTimer::singleShot(0, b, [&] {
        mostrada = b->isVisible();
        QTest::keyClicks(b->Edit1, QStringLiteral("lija"));
        QMetaObject::invokeMethod(b->Timer1, "timeout");
        ASSERT_EQ(b->DBGrid1->model()->rowCount(), 2);
        b->DBGrid1->selectAll();
        b->DBGrid1->setFocus();
        QTest::keyClick(b->DBGrid1, Qt::Key_Return);
    });
    teclear(v->Edit7, QString());
    tecla(v->Edit7, Qt::Key_Return);
    // The checks inside the lambda prove nothing if it never ran; this flag shows that it did and
    // that the search window was open.
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(b->ventana, 16);
    EXPECT_FALSE(b->isVisible());
    QList<qint64> listados = v->ProductosListados();
    ASSERT_EQ(listados.size(), 6);
    // The four typed products must keep the order in which they were added, but the order of the
    // two picked together is left open, so only the tail is sorted. The size check above
    // guarantees that the fifth position exists.
    std::sort(listados.begin() + 4, listados.end());
    EXPECT_EQ(listados, (QList<qint64>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(v->StringGrid1->rowCount(), 7);

    // Yes followed by No: the list is complete, yet the second refusal alone must stop the change.
    dialogos.queueYes();
    dialogos.queueNo();
    v->BtnAsignar->click();
    EXPECT_EQ(claveDe(10), QString());

    dialogos.queueYes();
    dialogos.queueYes();
    dialogos.shown.clear();
    v->BtnAsignar->click();
    EXPECT_EQ(dialogos.shown, (QStringList{pregunta, QStringLiteral("SEGUNDA CONFIRMACIÓN!! ") + pregunta,
                                           QStringLiteral("El cambio se ha llevado a cabo")}));
    // The query covers the whole table, so it shows both that the six listed products got the key
    // and that no other product did.
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE ClaveSAT = '10111302'")),
              (QStringList{"10", "11", "12", "13", "14", "15"}));
    EXPECT_EQ(claveDe(16), QStringLiteral("01010101"));

    v->BtnLimpiar->click();
    EXPECT_EQ(v->StringGrid1->rowCount(), 1);
    EXPECT_TRUE(v->ProductosListados().isEmpty());
    // Clearing removes the products but must leave the column headings in place.
    EXPECT_EQ(v->StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Codigo"));
}

QUVO_MOTORES(SeleccionClaveSAT);

// A new installation's catalogue holds only the generic key until the shop loads the authority's
// workbook. A shop that invoices is told so at start, and the key picker and the bulk assignment
// say so while it lasts, with where to load it.
class SinCatalogoSAT : public prueba::VentanasPrueba {};

TEST_P(SinCatalogoSAT, TheShopIsToldWhereToLoadTheKeyCatalogue) {
    const QString aviso = TClavesSAT::AvisoSinCatalogo();
    EXPECT_TRUE(aviso.contains(
        QStringLiteral("\"Configuración General\", \"Datos Generales\", \"Cargar catálogos del SAT\"")));
    TFrmSeleccionClaveSAT* v = FrmSeleccionClaveSAT;
    ASSERT_NE(v, nullptr);
    // The order of the rows matters: the catalogue, once inserted, stays for the rest of the test,
    // so the case that loads it has to come last.
    const struct {
        const char* caso;
        int tipoFactura;
        bool cargado;
        bool avisa;
    } casos[] = {
        {"factura sin catálogo", 5, false, true},
        {"no factura", 0, false, false},
        {"factura con el catálogo cargado", 5, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.cargado)
            catalogoPrueba(p->CnnAne);
        p->ConfTipoFactura = c.tipoFactura;
        dialogos.shown.clear();
        p->EjecutarTareasInicio();
        // Counts this one notice instead of comparing the whole list, because the start-up tasks
        // may show other messages; these are printed if the check fails.
        EXPECT_EQ(dialogos.shown.count(aviso), c.avisa ? 1 : 0) << dialogos.shown.join(u'\n').toStdString();
        for (const char* ventana : {"Productos", "Masivo"}) {
            v->Ventana = QString::fromLatin1(ventana);
            v->show();
            // The label depends only on the catalogue: it is shown in the case that does not
            // invoice too, where the start-up notice is not. It is checked in both modes, and the
            // window is closed each time so that the next show is a new opening.
            EXPECT_EQ(v->LblSinCatalogo->isVisible(), !c.cargado) << ventana;
            EXPECT_EQ(v->LblSinCatalogo->text(), aviso);
            v->close();
        }
    }
}

QUVO_MOTORES(SinCatalogoSAT);

} // namespace
