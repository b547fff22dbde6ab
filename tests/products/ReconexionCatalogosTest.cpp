/*
 * Runs a long chain of catalogue saves, losing the database session around each one, and checks
 * that every save lands exactly once. SetUp seeds the rows; guardarTodo lists the saves with the
 * figures each must move; revisar reads those figures, triggers the loss, saves and compares the
 * differences. The three tests differ only in the kind of loss they hand to guardarTodo. The saves
 * share one database and build on each other's results, so their order in the list matters.
 */
#include "ProductosPrueba.h"
#include "support/ProxyCorte.h"

#include "products/Almacenes.h"
#include "products/AutorizarAvisos.h"
#include "products/CatalogoProductos.h"
#include "products/CatalogoRapido.h"
#include "products/ClavesSAT.h"
#include "products/CodigosBarrasExtra.h"
#include "products/ComponentesProducto.h"
#include "products/ExistenciasAlmacenes.h"
#include "products/Familias.h"
#include "products/IntercambioCatalogo.h"
#include "products/Marcas.h"
#include "products/Materiales.h"
#include "products/Ofertas.h"
#include "products/PreciosMasivos.h"
#include "products/SubProductos.h"
#include "products/Vendedores.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform::db;

namespace {

// A figure a save changes, read before and after it, and by how much the save must move it.
struct Cifra {
    // Must yield a single number, since it is read through valor and turned into a double.
    QString sql;
    // A signed difference, not a final value: -1 means one row fewer. A save written twice would
    // show double the change, and a lost one would show 0.
    double cambio;
};

// One save of the catalogues, run right after the server dropped the session (or the file was
// closed): it must reconnect and write its whole transaction once.
struct Guardado {
    const char* nombre;
    // May be empty. It runs before the figures are first read and before the session is lost, so
    // whatever it writes is not counted as part of the save.
    std::function<void()> preparar; // what the window would have read or the user typed first
    std::function<void()> guardar;
    std::vector<Cifra> cifras;
};

// Counts the whole table, so rows left by earlier saves cancel out in the difference. The name is
// pasted into the SQL as it stands and must be a literal table name.
Cifra filas(const char* tabla, double cambio) {
    return {QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla), cambio};
}

// Expects the counter to move by exactly 1: a repeated transaction that took a second number would
// show 2 even if only one row remained.
Cifra contador(int id) {
    return {QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = %1").arg(id), 1};
}

class ReconexionCatalogos : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the seeding would go on with an installation that may not be there.
        if (HasFatalFailure())
            return;
        ctx->ConfUsuario = 1;
        sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                           "(70, 'Herrajes', 0, TRUE)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, Sincronizado) VALUES "
                           "(71, 'Sin uso', 0, TRUE)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Almacenes (Id, Almacen) VALUES (2, 'Bodega')"));
        // These starting figures are what the changes below are measured from: price 10, cost 4
        // and stock 10, all three products in family 70. Family 71 stays without products so that
        // it can be deleted.
        for (int id : {40, 41, 42})
            alta(id, {{QStringLiteral("Nombre"), QStringLiteral("Artículo %1").arg(id)},
                      {QStringLiteral("Familia"), 70},
                      {QStringLiteral("Precio1"), 10},
                      {QStringLiteral("Costo"), 4},
                      {QStringLiteral("Existencia"), 10},
                      {QStringLiteral("TipoProducto"), 2}});
        // The warehouse save later takes this stock from 5 to 8, a change of 3.
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia) VALUES (40, 2, 5)"));
        // Found again by its text and deleted in the extra barcode case.
        codigoExtra(41, QStringLiteral("EXTRA41"));
        exec(ctx->CnnCom,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Traspasos (Id, SucOrigen, SucDestino, AlmOrigen, AlmDestino, "
                 "Aviso, Aceptado, Tipo) VALUES (7, 'Centro', 'Norte', '0', '0', TRUE, FALSE, 'E')"));
        // Two lines, so authorising transfer 7 must write two kardex rows.
        exec(ctx->CnnCom,
             QStringLiteral("INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) "
                            "VALUES (7, 40, 3), (7, 41, 1)"));
        exec(ctx->CnnCom, QStringLiteral("INSERT INTO Tbl_App_Compras (Id, SucDestino, AlmDestino, Aviso, "
                                         "Aceptado) VALUES (5, 'Norte', '0', TRUE, FALSE)"));
        // One line of 2 units: authorising purchase 5 writes one kardex row and raises the stock
        // of product 42 by 2.
        exec(ctx->CnnCom, QStringLiteral("INSERT INTO Tbl_App_ComprasDetalle (Compra, Producto, Cantidad) "
                                         "VALUES (5, 42, 2)"));
    }
    // Turns a stored product into the row that Guardar takes, copying every column named by
    // Columnas. The Id is put in separately.
    TFilaProducto ficha(qint64 id) {
        const QSqlRecord r = TCatalogoProductos(*ctx).Ficha(id);
        TFilaProducto f{{QStringLiteral("Id"), id}};
        for (const QString& c : TCatalogoProductos::Columnas())
            f.insert(c, r.value(c));
        return f;
    }
    void guardarTodo(prueba::PerdidaDeSesion& perdida);
    // The order is fixed: prepare, read the figures, lose the session, save, read again. The first
    // reading must come before perdida.antes(), so that the save is the first to use the
    // connection after the loss. A save that throws ends this case before its figures are
    // compared, and the loop goes on with the next one.
    void revisar(const Guardado& g, prueba::PerdidaDeSesion& perdida) {
        SCOPED_TRACE(g.nombre);
        if (g.preparar)
            g.preparar();
        std::vector<double> antes;
        for (const Cifra& c : g.cifras)
            antes.push_back(valor(c.sql).toDouble());
        perdida.antes();
        ASSERT_NO_THROW(g.guardar());
        perdida.despues();
        // The figures are doubles and some are prices, so the difference is compared with a small
        // tolerance instead of for equality.
        for (size_t i = 0; i < g.cifras.size(); ++i)
            EXPECT_NEAR(valor(g.cifras[i].sql).toDouble() - antes[i], g.cifras[i].cambio, 1e-9)
                << g.cifras[i].sql.toStdString();
    }
};

void ReconexionCatalogos::guardarTodo(prueba::PerdidaDeSesion& perdida) {
    Connection& cnn = ctx->cnn;
    const QString precio40 = QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 40");
    const QString costo41 = QStringLiteral("SELECT Costo FROM Tbl_App_Productos WHERE Id = 41");
    // The variables from here down to fila carry values from preparar to guardar. The lambdas
    // capture them by reference because they are filled only when each case runs, long after the
    // list was built; they must therefore outlive the list.
    qint64 id = 0;
    TFilaProducto nuevo;
    QByteArray productos, componentes;
    std::unique_ptr<TCatalogoRapido> rapido;
    int fila = 0;
    // Keep the order when adding cases: later ones use the material, component, offer, price and
    // barcode that earlier ones leave behind.
    const std::vector<Guardado> casos{
        {"family",
         {},
         [&] { TFamilias::Guardar(*ctx, 0, QStringLiteral("Pinturas"), 5); },
         {filas("Tbl_App_Familias", 1), contador(1)}},
        {"family deleted",
         {},
         [&] { EXPECT_TRUE(TFamilias::Borrar(*ctx, 71)); },
         {filas("Tbl_App_Familias", -1), filas("Tbl_Web_Acciones", 1)}},
        {"sub-product",
         {},
         [&] { TSubProductos::Agregar(*ctx, 40, 70, 1, 3); },
         {filas("Tbl_App_SubProductos", 1), contador(32)}},
        {"seller",
         {},
         [&] {
             TVendedores::Guardar(*ctx, 0, {{QStringLiteral("Nombre"), QStringLiteral("Rosa")}});
         },
         {filas("Tbl_App_Vendedores", 1), contador(5)}},
        {"warehouse",
         {},
         [&] { TAlmacenes::Guardar(*ctx, 0, QStringLiteral("Patio")); },
         {filas("Tbl_App_Almacenes", 1), contador(8)}},
        {"make",
         {},
         [&] { TMarcas::GuardarMarca(*ctx, 0, QStringLiteral("Nissan")); },
         {filas("TblCat_Marcas", 1), contador(35)}},
        {"model",
         {},
         [&] { TMarcas::GuardarModelo(*ctx, 0, 1, QStringLiteral("Tsuru")); },
         {filas("TblCat_Modelos", 1), contador(36)}},
        {"engine",
         {},
         [&] { TMarcas::GuardarMotor(*ctx, 0, 1, 1, QStringLiteral("1.6")); },
         {filas("TblCat_Motores", 1), contador(37)}},
        {"material",
         {},
         [&] {
             TMaterial m;
             m.Nombre = QStringLiteral("Harina");
             m.Costo = 12;
             TMateriales::Guardar(*ctx, m);
         },
         {filas("Tbl_App_Materiales", 1), contador(13)}},
        {"material of a product",
         [&] { id = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Materiales")).toLongLong(); },
         [&] { EXPECT_GT(TMateriales::AgregarAProducto(*ctx, 40, id), 0); },
         {filas("Tbl_App_MaterialesProductos", 1)}},
        {"component",
         {},
         [&] { TComponentesProducto(*ctx).Agregar(40, 41, 2); },
         {filas("Tbl_App_Componentes", 1), contador(33)}},
        {"component quantity",
         [&] { id = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Componentes")).toLongLong(); },
         [&] { EXPECT_TRUE(TComponentesProducto(*ctx).CambiarCantidad(id, 5)); },
         {{QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_Componentes"), 3}}},
        {"extra barcode",
         {},
         [&] { TCodigosBarrasExtra(*ctx).Guardar(0, 42, QStringLiteral("EXTRA42")); },
         {filas("Tbl_App_CodigosDeBarras", 1), contador(31)}},
        {"extra barcode deleted",
         [&] {
             id = valor(QStringLiteral("SELECT Id FROM Tbl_App_CodigosDeBarras WHERE Codigo = 'EXTRA41'"))
                      .toLongLong();
         },
         [&] { TCodigosBarrasExtra(*ctx).Borrar(id); },
         {filas("Tbl_App_CodigosDeBarras", -1), filas("Tbl_Web_Acciones", 1)}},
        {"SAT key of a family",
         {},
         [&] { EXPECT_EQ(TClavesSAT(*ctx).AsignarAFamilia(QStringLiteral("31161500"), 70), 3); },
         {{QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos WHERE ClaveSAT = '31161500'"), 3}}},
        {"SAT key of products",
         {},
         [&] {
             // Product 40 is given twice but counts once, so three Ids give 2.
             EXPECT_EQ(TClavesSAT(*ctx).AsignarAProductos(QStringLiteral("27111700"), {40, 42, 40}), 2);
         },
         {{QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos WHERE ClaveSAT = '27111700'"), 2}}},
        {"offer",
         {},
         [&] {
             // Two products on the offer make one balance row and two kardex rows; the next case
             // deletes the offer and expects all three to go.
             const TOfertaGuardada g =
                 GuardaOferta(*ctx, {QDate(2026, 1, 1),
                                     QDate(2026, 1, 31),
                                     QStringLiteral("10"),
                                     QString(),
                                     QStringLiteral("1"),
                                     {{40, QStringLiteral("Artículo 40"), QStringLiteral("2")},
                                      {41, QStringLiteral("Artículo 41"), QStringLiteral("1")}}});
             EXPECT_TRUE(g.Error.isEmpty());
         },
         {filas("Tbl_App_SaldosOfertas", 1), filas("Tbl_App_KardexOfertas", 2), contador(24)}},
        {"offer deleted",
         [&] { id = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosOfertas")).toLongLong(); },
         [&] { BorraOferta(*ctx, id); },
         {filas("Tbl_App_SaldosOfertas", -1), filas("Tbl_App_KardexOfertas", -2)}},
        {"stock of a warehouse",
         [&] {
             id = valor(QStringLiteral(
                            "SELECT Id FROM Tbl_App_Existencias WHERE Producto = 40 AND Almacen = 2"))
                      .toLongLong();
         },
         [&] { EXPECT_TRUE(TExistenciasAlmacenes(*ctx).Guardar(id, 8, 5)); },
         {filas("Tbl_App_KardexAjustes", 1),
          {QStringLiteral("SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = 40 AND Almacen = 2"),
           3}}},
        {"new product",
         [&] {
             // Starts from the card of product 40, then changes the barcode and blanks the
             // supplier code so the copy does not repeat them. The copied Id does not lead to
             // product 40 being overwritten: the save must add a row. The stock of 4 accounts for
             // the one adjustment in the kardex.
             nuevo = ficha(40);
             nuevo.insert(QStringLiteral("CodigoDeBarras"), QStringLiteral("750000000099"));
             nuevo.insert(QStringLiteral("CodigoProveedor"), QString());
             nuevo.insert(QStringLiteral("Existencia"), 4);
         },
         [&] { TCatalogoProductos(*ctx).Guardar(nuevo, std::nullopt, true); },
         {filas("Tbl_App_Productos", 1),
          filas("Tbl_App_KardexAjustes", 1),
          {QStringLiteral("SELECT Productos FROM Tbl_App_Consecutivos"), 1}}},
        {"product cell",
         {},
         [&] { TCatalogoProductos(*ctx).GuardarCelda(40, QStringLiteral("Precio1"), 12.5); },
         {{precio40, 2.5}, filas("Tbl_Hist_PreciosyCostos", 2)}},
        {"product cost",
         {},
         [&] { TCatalogoProductos(*ctx).FijarCosto(41, 6); },
         {{costo41, 2}, filas("Tbl_Hist_PreciosyCostos", 1)}},
        {"quick catalogue row",
         [&] {
             // Kept outside the lambda because the edited row must survive until Postear writes
             // it, after the session is lost.
             rapido = std::make_unique<TCatalogoRapido>(*ctx);
             rapido->Ordenar(TCatalogoRapido::C_Id);
             // Finds the row position of product 41, since the model is addressed by row and not
             // by Id. The walk stops at rowCount, and the check after it keeps a missing product
             // from being edited as a row past the end.
             while (fila < rapido->rowCount() && rapido->Id(fila) != 41)
                 ++fila;
             ASSERT_LT(fila, rapido->rowCount());
             // Only the model changes here. The stock in the database must still be 10 when the
             // figures are read, so that Postear accounts for the whole change from 10 to 15.
             ASSERT_TRUE(
                 rapido->setData(rapido->index(fila, TCatalogoRapido::C_Existencia), QStringLiteral("15")));
         },
         [&] { rapido->Postear(fila); },
         {filas("Tbl_App_KardexAjustes", 1),
          {QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 41"), 5}}},
        {"mass price change",
         {},
         [&] {
             // Raises price level 1 of family 70 by 10 %. The expected 1.25 relies on the product
             // cell case having left 12.50; from the seeded price of 10 it would be 1.00.
             TCambioPrecios c;
             c.Familias = {70};
             c.Niveles = {1};
             c.Porcentaje = QStringLiteral("10");
             TPreciosMasivos(*ctx).Aplicar(c);
         },
         // 12.50 + 10 % once; twice would be 15.125.
         {{precio40, 1.25}}},
        {"transfer authorised",
         {},
         [&] { EXPECT_EQ(AutorizarTraspaso(*ctx, 7), TAutorizacion::Autorizado); },
         {filas("Tbl_App_SaldosTraspasos", 1), filas("Tbl_App_KardexTraspasos", 2), contador(26)}},
        {"purchase authorised",
         {},
         [&] { EXPECT_EQ(AutorizarCompra(*ctx, 5), TAutorizacion::Autorizado); },
         {filas("Tbl_App_SaldosCompras", 1),
          filas("Tbl_App_KardexCompras", 1),
          contador(19),
          {QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 42"), 2}}},
        {"catalogue download",
         [&] {
             // The files are taken while the rows still exist and the rows are deleted afterwards,
             // so applying the files has to bring back product 42 and the single component. The
             // restored component takes a new number from counter 33. Products still in the table
             // must not be added again, hence a change of only 1.
             productos = catalogo::ArchivoProductos(cnn);
             componentes = catalogo::ArchivoComponentes(cnn);
             sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 42"));
             sql(QStringLiteral("DELETE FROM Tbl_App_Componentes"));
         },
         [&] { EXPECT_TRUE(catalogo::Aplicar(cnn, productos, componentes).rechazos.isEmpty()); },
         {filas("Tbl_App_Productos", 1), filas("Tbl_App_Componentes", 1), contador(33)}},
        {"component deleted",
         [&] { id = valor(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Componentes")).toLongLong(); },
         [&] { EXPECT_TRUE(TComponentesProducto(*ctx).Borrar(id)); },
         {filas("Tbl_App_Componentes", -1), filas("Tbl_Web_Acciones", 1)}},
        {"product deleted",
         {},
         [&] { TCatalogoProductos(*ctx).Borrar(42); },
         {filas("Tbl_App_Productos", -1), filas("Tbl_App_CodigosDeBarras", -1)}},
    };
    for (const Guardado& g : casos)
        revisar(g, perdida);
}

TEST_P(ReconexionCatalogos, EachSaveReconnectsAndWritesItsDocumentOnce) {
    // Created after SetUp, so seeding runs on an undisturbed connection. One object serves the
    // whole list, and revisar calls its antes and despues around each save.
    prueba::PerdidaDeSesion perdida(ctx->cnn, false);
    guardarTodo(perdida);
}

// The answer to each save's COMMIT is lost: each is found stored, told as stored, and written once.
TEST_P(ReconexionCatalogos, EachSaveWhoseCommitAnswerIsLostIsStoredOnce) {
    // Skips before the loss is set up, so nothing is simulated on the other engines.
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    // True selects the loss of the COMMIT answer, where the first test passes false. The expected
    // figures stay the same: a save that took the missing answer for a failure and wrote again
    // would show double changes.
    prueba::PerdidaDeSesion perdida(ctx->cnn, true);
    guardarTodo(perdida);
}

// Each save's connection drops right after its COMMIT has gone to a server slow to commit: each
// waits for that COMMIT to end, is found stored, told as stored, and written once.
TEST_P(ReconexionCatalogos, EachSaveCutWhileTheServerIsStillCommittingIsStoredOnce) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    // Here the save may look for its result while the COMMIT is still running; deciding too early
    // that nothing was stored would write it twice.
    prueba::PerdidaDeSesion perdida(ctx->cnn, prueba::PerdidaDeSesion::Modo::CommitLento);
    guardarTodo(perdida);
}

// Runs the three tests per engine; the engine is the value GetParam returns.
QUVO_MOTORES(ReconexionCatalogos);

} // namespace
