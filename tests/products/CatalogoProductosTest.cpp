/*
 * Exercises the product catalogue against a real database connection: which codes it refuses, how
 * its lists are ordered, and which rows a save leaves behind. A save test usually creates a
 * product with alta, reads it with Ficha, keeps its old values through ValoresAnteriores, builds a
 * row over Columnas and hands both to Guardar or GuardarVarios, then reads the tables back with
 * SQL. The old values must be taken before anything changes, because history and stock adjustments
 * come from comparing them with the row. The tests reach the connection and the settings through
 * ctx. A catalogue built with DelLlamador saves only inside a Transaction that the test itself
 * opens and commits.
 */
#include "ProductosPrueba.h"

#include "platform/db/Transaction.h"
#include "products/Almacenes.h"
#include "products/CatalogoProductos.h"
#include "products/Familias.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// These three texts are compared whole with what RechazoCodigos returns, so a change of wording,
// accent or punctuation there has to be repeated here. An empty string stands for "not refused".
const QString kBarras = QStringLiteral(
    "Ya existe un código de barras, o un Id, o un código de proveedor igual al código de barras "
    "seleccionado, por favor selecciona uno diferente, Gracias!");
const QString kProveedor = QStringLiteral("Ya existe un código de barras, o un Id, o un código de proveedor "
                                          "igual al código de proveedor "
                                          "seleccionado, por favor selecciona uno diferente, Gracias!");
const QString kId =
    QStringLiteral("Ya existe un id igual al capturado, por favor selecciona uno diferente, Gracias!");

// The two helpers split a list into its Ids and its names without sorting, so that comparing
// either one also checks the order in which the catalogue returned the elements.
class CatalogoProductos : public prueba::ProductosPrueba {
protected:
    QList<qint64> ids(const TListaIds& lista) {
        QList<qint64> r;
        for (const TElementoId& e : lista)
            r << e.Id;
        return r;
    }
    QStringList nombres(const TListaIds& lista) {
        QStringList r;
        for (const TElementoId& e : lista)
            r << e.Nombre;
        return r;
    }
};

TEST_P(CatalogoProductos, AnotherProductsCodeOrATakenIdIsRefusedUnlessRepeatsAreAllowed) {
    // Product 30 holds both kinds of code and 31 only a barcode, which lets the cases cross the
    // columns: "7504" is offered as a supplier code against the barcode of 31, and "31" as a
    // barcode against its Id. The lower case "prv-30" must still clash with "PRV-30", while an
    // empty supplier code must not clash with anything.
    alta(30, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7503")},
              {QStringLiteral("CodigoProveedor"), QStringLiteral("PRV-30")}});
    alta(31, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7504")}});
    const struct {
        const char* caso;
        int permRep, idManual;
        bool agregando;
        qint64 actual, id;
        const char* barras;
        const char* proveedor;
        // A reference member is enough here: the QString() temporaries are bound during brace
        // initialisation of a named array, so they live as long as the array does. That would not
        // hold if the cases were created with new or passed through a constructor.
        const QString& rechazo;
    } casos[] = {
        {"new product, free codes", 0, 0, true, 0, 0, "7599", "PRV-99", QString()},
        {"new product, another's barcode", 0, 0, true, 0, 0, "7503", "", kBarras},
        {"new product, barcode equal to an Id", 0, 0, true, 0, 0, "31", "", kBarras},
        {"new product, another's supplier code", 0, 0, true, 0, 0, "", "prv-30", kProveedor},
        {"a supplier code equal to another's barcode", 0, 0, true, 0, 0, "", "7504", kProveedor},
        {"editing keeps its own codes", 0, 0, false, 30, 30, "7503", "PRV-30", QString()},
        {"editing takes another's barcode", 0, 0, false, 30, 30, "7504", "PRV-30", kBarras},
        {"a typed Id that is taken", 0, 1, true, 0, 31, "7599", "", kId},
        {"a typed Id that is free", 0, 1, true, 0, 32, "7599", "", QString()},
        {"the Id is not checked without typed Ids", 0, 0, true, 0, 31, "7599", "", QString()},
        {"repeats allowed", 1, 1, true, 0, 31, "7503", "PRV-30", QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both settings are assigned on each pass because ctx outlives the case; otherwise the
        // last case's values would leak into the next. The catalogue is built after them, so it
        // sees the settings of its own case.
        ctx->ConfPermRep = c.permRep;
        ctx->ConfIdManual = c.idManual;
        const TFilaProducto fila{{QStringLiteral("Id"), c.id},
                                 {QStringLiteral("CodigoDeBarras"), QString::fromUtf8(c.barras)},
                                 {QStringLiteral("CodigoProveedor"), QString::fromUtf8(c.proveedor)}};
        EXPECT_EQ(TCatalogoProductos(*ctx).RechazoCodigos(fila, c.agregando, c.actual), c.rechazo);
    }
}

TEST_P(CatalogoProductos, TheEditorsListsComeByNameWithTheirIds) {
    // Families and warehouses are saved in reverse alphabetical order, so a list that came back in
    // order of insertion would fail. The returned Ids are kept to check that each name still
    // travels with its own Id.
    const qint64 bebidas = TFamilias::Guardar(*ctx, 0, QStringLiteral("Bebidas"), 20);
    const qint64 abarrotes = TFamilias::Guardar(*ctx, 0, QStringLiteral("Abarrotes"), 10);
    const qint64 norte = TAlmacenes::Guardar(*ctx, 0, QStringLiteral("Norte"));
    const qint64 bodega = TAlmacenes::Guardar(*ctx, 0, QStringLiteral("Bodega"));
    // Suppliers go in by plain SQL with chosen Ids, so the expected order can be written as
    // literals: "Abarrotera del Centro" is 4 and comes before "Zacatecana", which is 9 although it
    // was inserted first.
    for (const auto& [id, nombre] : {std::pair{9, "Zacatecana"}, std::pair{4, "Abarrotera del Centro"}})
        exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre) VALUES (:id, :nombre)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), QString::fromUtf8(nombre)}});

    const TListaIds familias = TFamilias::Lista(ctx->cnn);
    EXPECT_EQ(nombres(familias), (QStringList{QStringLiteral("Abarrotes"), QStringLiteral("Bebidas")}));
    EXPECT_EQ(ids(familias), (QList<qint64>{abarrotes, bebidas}));
    const TListaIds almacenes = TAlmacenes::Lista(ctx->cnn);
    EXPECT_EQ(nombres(almacenes), (QStringList{QStringLiteral("Bodega"), QStringLiteral("Norte")}));
    EXPECT_EQ(ids(almacenes), (QList<qint64>{bodega, norte}));
    const TListaIds proveedores = TCatalogoProductos(*ctx).Proveedores();
    EXPECT_EQ(ids(proveedores), (QList<qint64>{4, 9}));
    EXPECT_EQ(proveedores.front().Nombre, QStringLiteral("Abarrotera del Centro"));
}

TEST_P(CatalogoProductos, AnEditStartsFromTheStoredStockPricesAndCost) {
    // Only some price levels are given, with different values, so that a level read from the wrong
    // column shows up. The cost has four decimals to check that they survive storage.
    alta(40, {{QStringLiteral("Existencia"), 12.5},
              {QStringLiteral("Costo"), 8.1234},
              {QStringLiteral("Precio1"), 10},
              {QStringLiteral("Precio3"), 9.5},
              {QStringLiteral("Precio5"), 7.25}});
    TCatalogoProductos catalogo(*ctx);
    const QSqlRecord ficha = catalogo.Ficha(40);
    // An empty record is how Ficha reports a missing product, as the last check with Id 41 shows.
    // Stopping here keeps ValoresAnteriores from working on a record without fields.
    ASSERT_FALSE(ficha.isEmpty());
    const TValoresAnteriores a = ValoresAnteriores(ficha);
    EXPECT_DOUBLE_EQ(a.Existencia, 12.5);
    EXPECT_DOUBLE_EQ(a.Costo, 8.1234);
    // The array counts from zero while the columns count from one: Precio1 is Precio[0] and
    // Precio5 is Precio[4].
    EXPECT_DOUBLE_EQ(a.Precio[0], 10);
    EXPECT_DOUBLE_EQ(a.Precio[2], 9.5);
    EXPECT_DOUBLE_EQ(a.Precio[4], 7.25);
    EXPECT_TRUE(catalogo.Ficha(41).isEmpty());
}

// A save that joins its caller's transaction is refused outside of one, and inside one it goes
// (price history and all) with the caller's rollback.
TEST_P(CatalogoProductos, ASaveInTheCallersTransactionGoesWithIt) {
    alta(40, {{QStringLiteral("Precio1"), 10}});
    TCatalogoProductos catalogo(*ctx, TTransaccionGuardado::DelLlamador);
    const QSqlRecord ficha = catalogo.Ficha(40);
    // The row starts as a full copy of what is stored, so the only difference from the old values
    // is the price set afterwards, 10 to 12. The Id is added apart from the Columnas loop.
    TFilaProducto fila{{QStringLiteral("Id"), 40}};
    for (const QString& c : TCatalogoProductos::Columnas())
        fila.insert(c, ficha.value(c));
    fila.insert(QStringLiteral("Precio1"), 12);
    // No transaction is open yet, so this mode must throw. The row and old values are the same
    // ones that succeed below, which leaves the missing transaction as the only cause.
    EXPECT_THROW(catalogo.Guardar(fila, ValoresAnteriores(ficha), false), DbError);
    {
        // There is no commit in this block on purpose: leaving the scope destroys the Transaction
        // and rolls it back. A depth of 1 after the save shows that it neither closed the caller's
        // transaction nor left one of its own open, and 12 is visible only until the scope ends.
        Transaction t(ctx->cnn);
        catalogo.Guardar(fila, ValoresAnteriores(ficha), false);
        EXPECT_EQ(ctx->cnn.transactionDepth(), 1);
        EXPECT_DOUBLE_EQ(
            valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 40")).toDouble(), 12);
    }
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 40")).toDouble(),
                     10);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos")).toInt(), 0);
}

// Every changed price level and the cost get their two history rows, in level order, with what
// was saved; unchanged levels get none.
TEST_P(CatalogoProductos, ASaveWritesTheHistoryOfEachChangedPriceAndTheCost) {
    alta(41,
         {{QStringLiteral("Precio1"), 10}, {QStringLiteral("Precio3"), 9.5}, {QStringLiteral("Costo"), 4}});
    // The default mode is used here, so Guardar is called with no transaction opened by the test.
    TCatalogoProductos catalogo(*ctx);
    const QSqlRecord ficha = catalogo.Ficha(41);
    TFilaProducto fila{{QStringLiteral("Id"), 41}};
    for (const QString& c : TCatalogoProductos::Columnas())
        fila.insert(c, ficha.value(c));
    // Three values differ from the stored ones: Precio1 goes from 10 to 11, Precio4 gets its first
    // value and Costo goes from 4 to 4.5. Precio3 is set again to the same 9.5, so it must leave
    // no trace. Three changes at two rows each give the six rows expected.
    fila.insert(QStringLiteral("Precio1"), 11);
    fila.insert(QStringLiteral("Precio3"), 9.5);
    fila.insert(QStringLiteral("Precio4"), 3.25);
    fila.insert(QStringLiteral("Costo"), 4.5);
    catalogo.Guardar(fila, ValoresAnteriores(ficha), false);
    QStringList filas;
    // Values pass through a double before they are printed, so an amount stored as 11.0000 reads
    // as "11" on any engine. Ordering by Id makes the order of writing part of what is checked.
    for (const QVariantList& f : rowValues(
             ctx->cnn, QStringLiteral("SELECT Tipo, Valor, Modulo, Producto FROM Tbl_Hist_PreciosyCostos "
                                      "ORDER BY Id")))
        filas << QStringLiteral("%1 %2 %3 %4")
                     .arg(f.at(0).toString(), QString::number(f.at(1).toDouble()), f.at(2).toString(),
                          f.at(3).toString());
    EXPECT_EQ(filas, (QStringList{QStringLiteral("Precio 1 11 Ajustes 41"),
                                  QStringLiteral("Precio 1 11 Catálogo de Productos 41"),
                                  QStringLiteral("Precio 4 3.25 Ajustes 41"),
                                  QStringLiteral("Precio 4 3.25 Catálogo de Productos 41"),
                                  QStringLiteral("Costo 4.5 Ajustes 41"),
                                  QStringLiteral("Costo 4.5 Catálogo de Productos 41")}));
}

// A bulk save leaves what saving each product alone leaves: the row, its flags, the history of
// changed levels and cost, and the adjustment of a changed stock counting the other warehouses.
// Each case is saved alone into one product and in one bulk save into its twin, 100 Ids on.
TEST_P(CatalogoProductos, ABulkSaveWritesWhatSavingEachOneWrites) {
    // Starting point of the products that already exist. The leading zeros of the barcode matter:
    // they would be lost if a save handled the code as a number.
    const QVariantMap guardado{{QStringLiteral("Nombre"), QStringLiteral("Jabón")},
                               {QStringLiteral("CodigoDeBarras"), QStringLiteral("0075")},
                               {QStringLiteral("Precio1"), 10},
                               {QStringLiteral("Costo"), 4},
                               {QStringLiteral("Existencia"), 5}};
    const struct {
        const char* caso;
        bool nuevo;
        QVariantMap cambios;
        double vendido; // the stock moves by this meanwhile, as a sale would
    } casos[] = {
        {"prices, cost and stock change",
         false,
         {{QStringLiteral("Precio1"), 12},
          {QStringLiteral("Precio5"), 1.5},
          {QStringLiteral("Costo"), 4.5},
          {QStringLiteral("Existencia"), 7}},
         0},
        {"an unchanged stock is not written over a sale", false, {{QStringLiteral("Precio2"), 3}}, 2},
        {"a changed text only", false, {{QStringLiteral("Descripcion"), QStringLiteral("Ñandú 'x'")}}, 0},
        {"a new product with stock and blank prices",
         true,
         {{QStringLiteral("Nombre"), QStringLiteral("Crema")},
          {QStringLiteral("Existencia"), 3},
          {QStringLiteral("Precio1"), QString()},
          {QStringLiteral("Costo"), 2.25}},
         0},
        {"a new product without stock", true, {{QStringLiteral("Nombre"), QStringLiteral("Sal")}}, 0},
    };
    // The first catalogue saves each product on its own with the default mode; the second joins
    // the transaction opened around the bulk save.
    TCatalogoProductos uno(*ctx), varios(*ctx, TTransaccionGuardado::DelLlamador);
    std::vector<TGuardadoProducto> bloque;
    int id = 1;
    for (const auto& c : casos) {
        // Index 0 is the product saved alone and index 1 its twin in the bulk save, so case 1 uses
        // Ids 1 and 101. The old values stay empty for a new product, which is what tells a
        // creation from an edit.
        TFilaProducto filas[2];
        std::optional<TValoresAnteriores> anteriores[2];
        for (int gemelo = 0; gemelo < 2; ++gemelo) {
            const int n = id + 100 * gemelo;
            if (c.nuevo) {
                for (const QString& col : TCatalogoProductos::Columnas())
                    filas[gemelo].insert(col, QVariant());
                filas[gemelo].insert(QStringLiteral("TasaCero"), false);
            } else {
                alta(n, guardado);
                // Gives the product 3 units in another warehouse, to be counted in the adjustment
                // along with its own stock.
                sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, "
                                   "Sincronizado) VALUES (:n, 1, 3, TRUE)"),
                    {{QStringLiteral("n"), n}});
                // The record is read before the stock is moved below. In the second case the row
                // and the old values both say 5 while the table already says 3, and the save has
                // to see "unchanged" and leave the 3 alone.
                const QSqlRecord ficha = uno.Ficha(n);
                for (const QString& col : TCatalogoProductos::Columnas())
                    filas[gemelo].insert(col, ficha.value(col));
                anteriores[gemelo] = ValoresAnteriores(ficha);
                sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = Existencia - :v WHERE Id = :n"),
                    {{QStringLiteral("v"), c.vendido}, {QStringLiteral("n"), n}});
            }
            filas[gemelo].insert(QStringLiteral("Id"), n);
            // The case's changes go in last so that they replace the stored or null values copied
            // before them.
            for (auto it = c.cambios.cbegin(); it != c.cambios.cend(); ++it)
                filas[gemelo].insert(it.key(), it.value());
        }
        // Saved at once, while the twin only joins the block; both start from the same prepared
        // state, so any difference found later comes from the way of saving.
        uno.Guardar(filas[0], anteriores[0], false);
        bloque.push_back({filas[1], anteriores[1]});
        ++id;
    }
    {
        Transaction t(ctx->cnn);
        varios.GuardarVarios(bloque);
        t.commit();
    }
    // Strings and booleans are kept out of the conversion because a QVariant can turn them into a
    // double as well: "0075" would become 75 and hide a barcode that had lost its zeros.
    const auto filas = [&](const QString& sql, int n) {
        QList<QVariantList> r = rowValues(ctx->cnn, sql, {{QStringLiteral("n"), n}});
        // Money and stock as numbers, whatever type the engine hands back.
        for (QVariantList& f : r)
            for (QVariant& v : f)
                if (v.canConvert<double>() && v.typeId() != QMetaType::QString &&
                    v.typeId() != QMetaType::Bool)
                    v = v.toDouble();
        return r;
    };
    // None of the three queries selects the product's Id, the one value in which twins are meant
    // to differ; it is used only to filter.
    const QString producto = "SELECT " + TCatalogoProductos::Columnas().join(QStringLiteral(", ")) +
                             ", Sincronizado, ExSincronizado FROM Tbl_App_Productos WHERE Id = :n";
    const QString historial = QStringLiteral(
        "SELECT Tipo, Valor, Usuario, Modulo FROM Tbl_Hist_PreciosyCostos WHERE Producto = :n ORDER BY Id");
    const QString ajustes =
        QStringLiteral("SELECT Nombre, Cantidad, Tipo, Usuario, Costo, Subtotal, ExAct, Corte FROM "
                       "Tbl_App_KardexAjustes WHERE Codigo = :n ORDER BY Id");
    // The counter ended one past the last case, so this covers Ids 1 to 5 and case n - 1 belongs
    // to product n.
    for (int n = 1; n < id; ++n) {
        SCOPED_TRACE(casos[n - 1].caso);
        EXPECT_EQ(filas(producto, n), filas(producto, n + 100));
        EXPECT_EQ(filas(historial, n), filas(historial, n + 100));
        EXPECT_EQ(filas(ajustes, n), filas(ajustes, n + 100));
    }
    // Comparing twins would also pass if both ways of saving were wrong alike, so some results are
    // fixed as numbers. Product 102 keeps 5 - 2 = 3 after the sale. Product 101 changed Precio1,
    // Precio5 and Costo, giving 3 x 2 = 6 history rows, and its adjustment records 7 of its own
    // plus 3 elsewhere, 10.
    EXPECT_EQ(valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 102")).toDouble(), 3);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Producto = 101")).toInt(),
        6);
    EXPECT_EQ(valor(QStringLiteral("SELECT ExAct FROM Tbl_App_KardexAjustes WHERE Codigo = 101")).toDouble(),
              10);
}

// Hundreds of rows go in blocks of several statements each, every one written; a stored product
// that is gone stops the save with its Id.
TEST_P(CatalogoProductos, ABulkSaveWritesEveryRowOfManyAndRefusesAProductGone) {
    constexpr int kFilas = 300;
    TCatalogoProductos catalogo(*ctx, TTransaccionGuardado::DelLlamador);
    // Builds a complete row with the columns null except for those set here. The stock n % 3 is
    // zero for every third product, so a single block mixes products with and without an opening
    // stock.
    const auto fila = [](int n, double precio) {
        TFilaProducto f{{QStringLiteral("Id"), n}};
        for (const QString& col : TCatalogoProductos::Columnas())
            f.insert(col, QVariant());
        f.insert(QStringLiteral("TasaCero"), false);
        f.insert(QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(n));
        f.insert(QStringLiteral("Precio1"), precio);
        f.insert(QStringLiteral("Existencia"), n % 3);
        return f;
    };
    std::vector<TGuardadoProducto> nuevos, cambiados;
    for (int n = 1; n <= kFilas; ++n)
        nuevos.push_back({fila(n, n), std::nullopt});
    {
        Transaction t(ctx->cnn);
        catalogo.GuardarVarios(nuevos);
        t.commit();
    }
    // The old values are read after the first block is committed. Only the price differs, by 0.5,
    // since the same n gives the same stock again.
    for (int n = 1; n <= kFilas; ++n)
        cambiados.push_back({fila(n, n + 0.5), ValoresAnteriores(catalogo.Ficha(n))});
    {
        Transaction t(ctx->cnn);
        catalogo.GuardarVarios(cambiados);
        t.commit();
    }
    // The totals count on tables that hold nothing else. The prices add up to 300 x 301 / 2 + 150
    // = 45300. The 600 history rows are two for each price changed by the second save, so creation
    // adds none. The 200 adjustments come from the products created with stock, as the second save
    // leaves it unchanged.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), kFilas);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(Precio1) FROM Tbl_App_Productos")).toDouble(),
                     kFilas * (kFilas + 1) / 2 + kFilas * 0.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos")).toInt(), 2 * kFilas);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexAjustes")).toInt(), 2 * kFilas / 3);

    Transaction t(ctx->cnn);
    // Id 307 was never stored, but it is given the old values of product 1. Having old values
    // makes the entry an edit, so the save must look for the row and fail instead of creating it.
    std::vector<TGuardadoProducto> ido{{fila(kFilas + 7, 1), ValoresAnteriores(catalogo.Ficha(1))}};
    try {
        catalogo.GuardarVarios(ido);
        ADD_FAILURE() << "a product gone was saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("El producto %1 ya no existe").arg(kFilas + 7));
    }
}

// Stored products saved again as they are, given as values: one the cloud copy holds is marked
// for it again, one already marked stays as it is (the server does not even write a new version
// of it), and neither counts as gone; a product gone among them still stops the save by its Id.
TEST_P(CatalogoProductos, ABulkSaveOfUnchangedValuesMarksTheSyncedAndNamesOneGone) {
    const struct {
        const char* caso;
        bool sincronizado, exSincronizado;
    } casos[] = {{"held by the cloud copy", true, false},
                 {"its stock held by the cloud copy", false, true},
                 {"already marked", false, false}};
    // On PostgreSQL, xmin identifies the transaction that wrote the current version of a row, and
    // an UPDATE changes it even when the values stay the same. An equal xmin therefore proves that
    // the row was not written. Other engines get an empty string, which makes that comparison pass
    // without testing anything.
    const bool servidor = ctx->cnn.engine() == Engine::PostgreSQL;
    // A column of product `n`.
    const auto de = [&](const char* columna, int n) {
        // The column name is joined into the statement because a placeholder can only stand for a
        // value; callers pass literals, including the expression "xmin::text".
        return valor("SELECT " + QLatin1String(columna) + " FROM Tbl_App_Productos WHERE Id = :n",
                     {{QStringLiteral("n"), n}});
    };
    const auto version = [&](int n) { return servidor ? de("xmin::text", n).toString() : QString(); };
    TCatalogoProductos catalogo(*ctx, TTransaccionGuardado::DelLlamador);
    std::vector<TGuardadoProducto> bloque;
    QStringList versiones;
    int n = 0;
    for (const auto& c : casos) {
        ++n;
        alta(n, {{QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(n)},
                 {QStringLiteral("Precio1"), 10.5},
                 {QStringLiteral("Existencia"), 4}});
        sql(QStringLiteral(
                "UPDATE Tbl_App_Productos SET Sincronizado = :s, ExSincronizado = :e WHERE Id = :n"),
            {{QStringLiteral("s"), c.sincronizado},
             {QStringLiteral("e"), c.exSincronizado},
             {QStringLiteral("n"), n}});
        const QSqlRecord ficha = catalogo.Ficha(n);
        // In this form the values are matched by position: the Id first, then the columns in the
        // order of Columnas. The row map of the entry is left empty.
        QVariantList valores{n};
        for (const QString& col : TCatalogoProductos::Columnas())
            valores << ficha.value(col);
        bloque.push_back({{}, ValoresAnteriores(ficha), valores});
        // Taken after the flags are updated, since that UPDATE itself writes a new version of the
        // row.
        versiones << version(n);
    }
    {
        Transaction t(ctx->cnn);
        catalogo.GuardarVarios(bloque);
        t.commit();
    }
    // Both flags must end up false whichever of them was set before, with name and stock intact.
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(casos[i - 1].caso);
        EXPECT_EQ(de("Nombre", i).toString(), QStringLiteral("Producto %1").arg(i));
        EXPECT_FALSE(de("Sincronizado", i).toBool());
        EXPECT_FALSE(de("ExSincronizado", i).toBool());
        EXPECT_DOUBLE_EQ(de("Existencia", i).toDouble(), 4);
    }
    // Here n is 3, the last case, whose flags were already false; it is the one whose version must
    // not move.
    EXPECT_EQ(version(n), versiones.last());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexAjustes")).toInt(), 0);

    // Position 0 is the Id, so the last entry now points to product 12, which does not exist.
    // Products 1 and 2 were marked by the first save and now need no change either, yet the error
    // has to name 12 and not one of them.
    bloque.back().Valores[0] = n + 9;
    Transaction t(ctx->cnn);
    try {
        catalogo.GuardarVarios(bloque);
        ADD_FAILURE() << "a product gone was saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("El producto %1 ya no existe").arg(n + 9));
    }
}

// Tests written with TEST_P run only when their suite is instantiated with parameters, so the name
// given here has to be that of the fixture class.
QUVO_MOTORES(CatalogoProductos);

} // namespace
