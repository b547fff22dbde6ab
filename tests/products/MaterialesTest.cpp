/*
 * Exercises the catalogue of materials, its categories and the bill of materials of a product,
 * both through TMateriales and through the windows that use it. The searches come back as SQL text
 * with parameters, which the first test runs itself to compare names. A bill can be edited until
 * it is sealed, and that rule is checked once on the data calls and once on the window. The
 * fixture leaves counter 13 at 30 and one product, 8, with no materials, so the tests can expect
 * exact numbers and row counts.
 */
#include "CatalogosPrueba.h"

#include "platform/db/Sql.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmMateriales.h"
#include "products/Materiales.h"
#include "shell/ModeloFilas.h"
#include "support/Filas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace platform::db;

namespace {

class Materiales : public prueba::CatalogosPrueba {
protected:
    void SetUp() override {
        CatalogosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        // The names are picked for the searches: one has an accent, one a percent sign, and only
        // material 1 has an internal code and only material 3 a barcode. The accented text is why
        // the strings are read as UTF-8; as Latin-1 each ú would turn into two wrong characters.
        for (const char* s :
             {"INSERT INTO Tbl_App_CategoriasMateriales (Id, Categoria) VALUES (5, 'Harinas')",
              "INSERT INTO Tbl_App_CategoriasMateriales (Id, Categoria) VALUES (15, 'Azúcares')",
              "INSERT INTO Tbl_App_CategoriasMateriales (Id, Categoria) VALUES (25, 'Empaques')",
              "INSERT INTO Tbl_App_Materiales (Id, Nombre, Categoria, Costo, CodigoInterno) VALUES "
              "(1, 'Harina de trigo', 5, 12, 'HT-1')",
              "INSERT INTO Tbl_App_Materiales (Id, Nombre, Categoria, Costo) VALUES (2, 'Azúcar "
              "refinada', 15, 20)",
              "INSERT INTO Tbl_App_Materiales (Id, Nombre, Categoria, Costo, CodigoDeBarras) VALUES "
              "(3, 'Bolsa 100% de papel', 25, 1, '750100')",
              "UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 30 WHERE Id = 13"})
            sql(QString::fromUtf8(s));
        prueba::insertarProducto(p->cnn, 8, {{QStringLiteral("Nombre"), QStringLiteral("Pan de caja")}});
    }
    // Runs a search and keeps the names in the order the query gives them, so comparing the lists
    // checks the sorting as well as the matches.
    QStringList nombres(const TConsultaMateriales& c) {
        QStringList r;
        for (const QSqlRecord& f : rows(p->cnn, c.sql, c.params))
            r << f.value(QStringLiteral("Nombre")).toString();
        return r;
    }
};

TEST_P(Materiales, TheSearchMatchesNameCategoryAndCodesLiterally) {
    // Category 0 means no filter, and an empty text matches everything. The case "o'" expects no
    // rows, but it also fails if the quote reaches the SQL unescaped and breaks the statement.
    // Codes match without regard to case and in part: "ht-" finds HT-1 and "7501" finds 750100,
    // while "2" finds a material by its Id.
    const struct {
        const char* caso;
        TConsultaMateriales consulta;
        QStringList nombres;
    } casos[] = {
        {"all",
         TMateriales::Buscar(p->cnn, QString(), 0),
         {"Azúcar refinada", "Bolsa 100% de papel", "Harina de trigo"}},
        {"category 5 only", TMateriales::Buscar(p->cnn, QString(), 5), {"Harina de trigo"}},
        {"name", TMateriales::Buscar(p->cnn, QStringLiteral("HARINA"), 0), {"Harina de trigo"}},
        {"name without its accent",
         TMateriales::Buscar(p->cnn, QStringLiteral("azucar"), 0),
         {"Azúcar refinada"}},
        {"literal %", TMateriales::Buscar(p->cnn, QStringLiteral("0% de"), 0), {"Bolsa 100% de papel"}},
        {"quote", TMateriales::Buscar(p->cnn, QStringLiteral("o'"), 0), {}},
        {"id", TMateriales::BuscarCodigo(p->cnn, QStringLiteral("2")), {"Azúcar refinada"}},
        {"internal code", TMateriales::BuscarCodigo(p->cnn, QStringLiteral("ht-")), {"Harina de trigo"}},
        {"barcode", TMateriales::BuscarCodigo(p->cnn, QStringLiteral("7501")), {"Bolsa 100% de papel"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(nombres(c.consulta), c.nombres);
    }
}

TEST_P(Materiales, ABillTakesMaterialsAtZeroUntilItIsSealed) {
    // The result is the number of the new line in the bill, which the later calls take, and 0
    // means that nothing was added.
    const qint64 fila = TMateriales::AgregarAProducto(*p, 8, 1);
    ASSERT_NE(fila, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_MaterialesProductos")).toDouble(), 0);
    // The line carries the name of the material as well as its number.
    EXPECT_EQ(valor(QStringLiteral("SELECT NomMaterial FROM Tbl_App_MaterialesProductos")).toString(),
              QStringLiteral("Harina de trigo"));
    // 0.25 has an exact binary form, so the final comparison needs no tolerance.
    EXPECT_TRUE(TMateriales::CambiarCantidad(*p, fila, 0.25));
    EXPECT_EQ(TMateriales::AgregarAProducto(*p, 8, 99), 0) << "no such material";
    TMateriales::Sellar(*p, 8);
    // Material 2 exists, unlike 99 above, so this 0 can only come from the seal.
    EXPECT_EQ(TMateriales::AgregarAProducto(*p, 8, 2), 0);
    EXPECT_FALSE(TMateriales::CambiarCantidad(*p, fila, 3));
    EXPECT_FALSE(TMateriales::QuitarDeProducto(*p, fila));
    // The query has no WHERE and relies on the bill having a single line. Its 0.25 shows that
    // neither the change to 3 nor the removal got through after sealing.
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_MaterialesProductos")).toDouble(), 0.25);
}

TEST_P(Materiales, ANewMaterialOnTheCardTakesCounter13) {
    ejecutar("AcMateriales");
    auto* v = p->findChild<TFrmCatMateriales*>();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Catálogo de Materiales"));
    EXPECT_EQ(v->QMateriales->rowCount(), 3);
    v->AcAgregar->trigger();
    EXPECT_EQ(v->PageControl1->currentIndex(), 1);
    teclear(v->TxtNombre, QStringLiteral("Levadura"));
    v->CmbCategoria->setCurrentIndex(v->CmbCategoria->findText(QStringLiteral("Harinas")));
    teclear(v->TxtCosto, QStringLiteral("35.5"));
    // If this moved to another material, the entry in progress would be left behind and the checks
    // on row 30 below would fail.
    v->AcSiguiente->trigger(); // navigation waits while editing
    v->AcAceptar->trigger();
    EXPECT_EQ(v->PageControl1->currentIndex(), 0);
    // The new material took 30, the value the counter had, and left 31 for the next one.
    EXPECT_EQ(consecutivo(13), 31);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Materiales WHERE Id = 30 AND Categoria = 5"))
                  .toString(),
              QStringLiteral("Levadura"));
    EXPECT_EQ(v->TxtId->text(), QStringLiteral("30"));

    // The search moves the catalogue to the material chosen.
    v->AcBuscar->trigger();
    auto* b = v->findChild<TFrmBuscaMateriales*>();
    ASSERT_TRUE(b);
    b->Edit1->setText(QStringLiteral("azú"));
    // Setting the text is enough to filter the list. With exactly one row left, Return can only
    // choose Azúcar refinada.
    ASSERT_EQ(b->QMateriales->rowCount(), 1);
    b->DBGrid1->setFocus();
    tecla(b->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(v->TxtNombre->text(), QStringLiteral("Azúcar refinada"));
}

TEST_P(Materiales, TheAssignmentEditsTheBillUntilTheProductIsSealed) {
    ejecutar("AcAsignacionMateriales");
    auto* v = p->findChild<TFrmAsignacionMateriales*>();
    ASSERT_TRUE(v);
    // Chooses product 8 in the search window. The timer must be set before the action is
    // triggered: its body runs inside the event loop of that window, and without it nothing would
    // press Return to close it. Once the call returns the choice is made, so the checks can follow
    // at once.
    const auto elegirProducto = [&] {
        TFrmBuscaProductos* b = FrmBuscaProductos;
        QTimer::singleShot(0, b, [b] {
            // The search window is reached through a global pointer, so it has to know which
            // window it is choosing for.
            EXPECT_EQ(b->ventana, TFrmAsignacionMateriales::kVentanaAsignacion);
            b->Edit2->setText(QStringLiteral("8"));
            b->BuscarCodigo();
            b->DBGrid1->setFocus();
            tecla(b->DBGrid1, Qt::Key_Return);
        });
        v->AcSeleccionarProducto->trigger();
    };
    elegirProducto();
    EXPECT_EQ(v->LblNombre->text(), QStringLiteral("Pan de caja"));
    EXPECT_TRUE(v->AcAgregar->isEnabled());

    v->AcAgregar->trigger();
    auto* b = v->findChild<TFrmBuscaMateriales*>();
    ASSERT_TRUE(b);
    // Only material 1 is in Harinas, so the category alone narrows the list to the row that Return
    // adds.
    b->LstCategorias->setCurrentIndex(b->LstCategorias->findText(QStringLiteral("Harinas")));
    ASSERT_EQ(b->QMateriales->rowCount(), 1);
    tecla(b->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(celda(v->DBGrid1, 0, 0), QStringLiteral("Harina de trigo"));
    EXPECT_EQ(celda(v->DBGrid1, 0, 1), QStringLiteral("0"));
    // Column 1 is the quantity, which starts at 0. The edit goes to the table as soon as the cell
    // is left, with no separate save.
    escribir(v->DBGrid1, 0, 1, QStringLiteral("0.5"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_MaterialesProductos")).toDouble(), 0.5);

    v->AcSellar->trigger();
    EXPECT_FALSE(v->AcAgregar->isEnabled());
    EXPECT_FALSE(v->DBGrid1->isEnabled());
    // Choosing the same product again shows that the seal is read back with the product and is not
    // just a state left in the window.
    elegirProducto();
    EXPECT_FALSE(v->AcSellar->isEnabled());
    EXPECT_FALSE(v->AcBorrar->isEnabled());
    // The flag of the cell is checked on its own, since a disabled grid would hide a model that
    // still allows editing.
    EXPECT_FALSE(v->DBGrid1->model()->flags(v->DBGrid1->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_P(Materiales, CategoriesAreAddedInTheirGridFromTheCatalogue) {
    ejecutar("AcMateriales");
    auto* v = p->findChild<TFrmCatMateriales*>();
    ASSERT_TRUE(v);
    auto* boton = v->findChild<QPushButton*>(QStringLiteral("BtnCategorias"));
    ASSERT_TRUE(boton);
    EXPECT_EQ(boton->text(), QStringLiteral("Categorías Materiales"));
    mostrarModal("AcCatCategoriasMateriales", [&](QDialog& d) {
        auto* c = qobject_cast<TFrmCategMateriales*>(&d);
        ASSERT_TRUE(c);
        EXPECT_EQ(columna(c->DBGrid1, 0), (QStringList{"Azúcares", "Empaques", "Harinas"}));
        c->BtnAgregar->click();
        // The blank row follows the three stored categories. Levaduras sorts last by name too, so
        // row 1 is still Empaques when it is chosen for deletion below.
        escribir(c->DBGrid1, 3, 0, QStringLiteral("Levaduras"));
        dialogos.queueYes();
        c->DBGrid1->setCurrentIndex(c->DBGrid1->model()->index(1, 0));
        c->BtnBorrar->click();
        EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Estas seguro de querer borrar la categoría???"));
    });
    EXPECT_EQ(lista(QStringLiteral("SELECT Categoria FROM Tbl_App_CategoriasMateriales")),
              (QStringList{"Azúcares", "Harinas", "Levaduras"}));
    // The material of the deleted category keeps its number.
    EXPECT_EQ(valor(QStringLiteral("SELECT Categoria FROM Tbl_App_Materiales WHERE Id = 3")).toInt(), 25);

    // A user with the materials but not their categories finds the button off.
    entrarComo(40, {ModProduccion, ModCatalogoDeMateriales});
    EXPECT_FALSE(boton->isEnabled());
    entrarComo(41, {ModProduccion, ModCatalogoDeMateriales, ModCategoriasMateriales});
    EXPECT_TRUE(boton->isEnabled());
}

QUVO_MOTORES(Materiales);

} // namespace
