#include "ProductosPrueba.h"

#include "products/CatalogoRapido.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class CatalogoRapido : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the inserts would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre) VALUES (1, 'ropa'), (2, 'abarrotes')"));
        // Names, prices, families, suppliers and stock with ties and empty values, in no order.
        const struct {
            int id;
            const char* nombre;
            QVariant precio, familia, proveedor, existencia;
        } productos[] = {
            {9, "pera", 12.5, 1, 3, 4.0},
            {2, "manzana", QVariant(), 2, QVariant(), -1.0},
            {5, nullptr, 0.1, QVariant(), 3, 0.0},
            {7, "pera", 0.1, 2, 1, QVariant()},
            {3, "uva", 100.0, 1, 2, 4.0},
            {8, "kiwi", 12.5, QVariant(), 1, 2.5},
            {4, "durazno", 7.0, 2, QVariant(), 4.0},
            {6, nullptr, 0.3, 1, 2, 1.0},
            {1, "higo", 12.5, 2, 3, 0.25},
        };
        // A null `nombre` (products 5 and 6) becomes a null QVariant typed as QString, so those
        // rows have no name instead of some text.
        for (const auto& p : productos)
            alta(p.id, {{QStringLiteral("Nombre"), p.nombre ? QVariant(QString::fromLatin1(p.nombre))
                                                            : QVariant(QMetaType::fromType<QString>())},
                        {QStringLiteral("Precio1"), p.precio},
                        {QStringLiteral("Familia"), p.familia},
                        {QStringLiteral("Proveedor"), p.proveedor},
                        {QStringLiteral("Existencia"), p.existencia}});
    }
    // Every row the model can read, reading page after page.
    static QList<qint64> todos(TCatalogoRapido& m) {
        // Id(f) is read only for loaded rows, so the pages are exhausted first. The list keeps
        // duplicates, which lets a row delivered by two pages show up in the comparison.
        while (m.canFetchMore({}))
            m.fetchMore({});
        QList<qint64> l;
        for (int f = 0; f < m.rowCount(); ++f)
            l << m.Id(f);
        return l;
    }
    // The Ids ordered by `clave` (empty values first) and then by Id.
    template <typename F> static QList<qint64> ordenados(F clave) {
        QList<qint64> ids{1, 2, 3, 4, 5, 6, 7, 8, 9};
        // The Ids start ascending and the sort is stable, so equal keys stay in Id order. For
        // price, 12.5 is shared by 1, 8 and 9, giving 2, 5, 7, 6, 4, 1, 8, 9, 3.
        std::stable_sort(ids.begin(), ids.end(), [&](qint64 a, qint64 b) { return clave(a) < clave(b); });
        return ids;
    }
};

TEST_P(CatalogoRapido, EveryOrderIsReadPageByPageWithEachProductOnceAndEmptyValuesFirst) {
    // The empty string stands for a missing name and compares lower than any other, so 5 and 6
    // come first.
    const QHash<qint64, QString> nombre{{9, "pera"}, {2, "manzana"}, {5, ""}, {7, "pera"}, {3, "uva"},
                                        {8, "kiwi"}, {4, "durazno"}, {6, ""}, {1, "higo"}};
    const QHash<qint64, double> precio{{9, 12.5}, {2, 0}, {5, 0.1}, {7, 0.1}, {3, 100},
                                       {8, 12.5}, {4, 7}, {6, 0.3}, {1, 12.5}};
    // The expected order goes by the family's name, not its number: family 2 (abarrotes) sorts
    // before family 1 (ropa).
    const QHash<qint64, QString> familia{{9, "ropa"},      {2, "abarrotes"}, {5, ""},
                                         {7, "abarrotes"}, {3, "ropa"},      {8, ""},
                                         {4, "abarrotes"}, {6, "ropa"},      {1, "abarrotes"}};
    // 0 stands for no supplier, below the lowest real number, 1.
    const QHash<qint64, int> proveedor{{9, 3}, {2, 0}, {5, 3}, {7, 1}, {3, 2},
                                       {8, 1}, {4, 0}, {6, 2}, {1, 3}};
    // No stock at all (NULL) sorts before any figure, negative ones too.
    const QHash<qint64, double> existencia{{9, 4},   {2, -1}, {5, 0}, {7, -1e9}, {3, 4},
                                           {8, 2.5}, {4, 4},  {6, 1}, {1, 0.25}};
    const struct {
        int columna;
        QList<qint64> esperados;
    } casos[] = {
        {TCatalogoRapido::C_Nombre, ordenados([&](qint64 i) { return nombre[i]; })},
        {TCatalogoRapido::C_Precio1, ordenados([&](qint64 i) { return precio[i]; })},
        {TCatalogoRapido::C_Id, ordenados([](qint64 i) { return i; })},
        {TCatalogoRapido::C_Familia, ordenados([&](qint64 i) { return familia[i]; })},
        {TCatalogoRapido::C_Proveedor, ordenados([&](qint64 i) { return proveedor[i]; })},
        {TCatalogoRapido::C_Existencia, ordenados([&](qint64 i) { return existencia[i]; })},
    };
    // With pages of 2 the price tie 1, 8, 9 is split between the third page (4, 1) and the fourth
    // (8, 9), which a cursor on price alone could not resume correctly. Pages of 4 leave a last
    // page of one row, and 200 holds everything at once.
    for (int pagina : {2, 4, 200}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << "columna " << c.columna << ", página " << pagina);
            TCatalogoRapido m(*ctx);
            m.setPagina(pagina);
            ASSERT_TRUE(m.Ordenar(c.columna));
            // Ordenar alone loads just the first page: 2, 4 or all 9 rows.
            EXPECT_EQ(m.rowCount(), std::min(pagina, 9));
            EXPECT_EQ(todos(m), c.esperados);
        }
    }
    // A search pages the same way.
    TCatalogoRapido m(*ctx);
    m.setPagina(2);
    // Matches inside the name: durazno (4) and pera (7 and 9), so three results need a second page
    // of 2.
    m.Buscar({}, QStringLiteral("r"));
    EXPECT_EQ(todos(m), (QList<qint64>{4, 7, 9}));
    // A name typed with an accent it lacks still finds it.
    m.Buscar({}, QStringLiteral("PÉRA"));
    EXPECT_EQ(todos(m), (QList<qint64>{7, 9}));
    EXPECT_FALSE(m.Ordenar(TCatalogoRapido::C_Columnas));
}

TEST_P(CatalogoRapido, ARowThatSortsFurtherDownAfterItsPostIsShownOnce) {
    TCatalogoRapido m(*ctx);
    // The first page holds 5, 6 and 4, so the new name moves product 5 past uva, into the part not
    // read yet. The later pages meet it again and must not add it a second time.
    m.setPagina(3);
    m.Buscar({}, {});
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.Id(0), 5); // no name
    ASSERT_TRUE(m.setData(m.index(0, TCatalogoRapido::C_Nombre), QStringLiteral("zarzamora")));
    EXPECT_TRUE(m.EnEdicion(0));
    EXPECT_EQ(m.FilasEnEdicion(), QList<int>{0});
    m.Postear(0);
    EXPECT_FALSE(m.EnEdicion(0));
    const QList<qint64> ids = todos(m);
    EXPECT_EQ(ids.size(), 9);
    EXPECT_EQ(ids.count(5), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Productos WHERE Id = 5")).toString(),
              QStringLiteral("zarzamora"));
}

TEST_P(CatalogoRapido, APostWritesOnlyWhatChangedAndNothingForAProductThatIsGone) {
    TCatalogoRapido m(*ctx);
    // The rows are loaded here, before the UPDATE below, so the model still holds the old name and
    // price 4. Moving this after the UPDATE would leave nothing stale to test.
    m.Ordenar(TCatalogoRapido::C_Id);
    // Another workstation changes price 4 and the name after the grid read the product.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio4 = 44, Nombre = 'Higo seco' WHERE Id = 1"));
    ASSERT_EQ(m.Id(0), 1);
    // Typed values the model does not take leave the row as it was.
    EXPECT_FALSE(m.setData(m.index(0, TCatalogoRapido::C_Precio2), QStringLiteral("abc")));
    EXPECT_FALSE(m.setData(m.index(0, TCatalogoRapido::C_Id), QStringLiteral("70")));
    // A refused setData must not open an edit either.
    EXPECT_FALSE(m.EnEdicion(0));
    ASSERT_TRUE(m.setData(m.index(0, TCatalogoRapido::C_Precio2), QStringLiteral("15")));
    // Writing the whole row from the model would put back the stale name and price 4; only Precio2
    // may change.
    m.Postear(0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio2 FROM Tbl_App_Productos WHERE Id = 1")).toDouble(),
                     15);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio4 FROM Tbl_App_Productos WHERE Id = 1")).toDouble(),
                     44);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Productos WHERE Id = 1")).toString(),
              QStringLiteral("Higo seco"));

    // A product deleted meanwhile: the post fails, nothing is logged and the row stays in edit.
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 2"));
    ASSERT_EQ(m.Id(1), 2);
    ASSERT_TRUE(m.setData(m.index(1, TCatalogoRapido::C_Precio1), QStringLiteral("9")));
    // Price and stock are both edited so that the failed post has a chance to leave a row in
    // either log table checked below.
    ASSERT_TRUE(m.setData(m.index(1, TCatalogoRapido::C_Existencia), QStringLiteral("3")));
    EXPECT_THROW(m.Postear(1), DbError);
    EXPECT_TRUE(m.EnEdicion(1));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Producto = 2")).toInt(), 0);
    // This count covers the whole table, while the price history is limited to product 2 because
    // product 1 had a price posted above.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexAjustes")).toInt(), 0);
    // The failed post leaves the edit open, so it takes Cancelar to end it.
    m.Cancelar(1);
    EXPECT_FALSE(m.EnEdicion(1));
}

QUVO_MOTORES(CatalogoRapido);

} // namespace
