// First rows of the goods tables and the constraints the product code relies on.
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class FilasProductos : public prueba::PruebaBase {};

TEST_P(FilasProductos, UnitsCarryTheirSatKeys) {
    const struct {
        int unidad;
        const char* clave;
    } casos[] = {{1, "H87"}, {2, "KGM"}, {3, "LTR"},  {4, "MTR"},  {5, "FOT"},  {6, "INH"},  {7, "LBR"},
                 {8, "YRD"}, {9, "GRM"}, {10, "CMT"}, {11, "MLT"}, {12, "XBX"}, {13, "XUN"}, {14, "A75"}};
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Unidades")).toInt(), 14);
    for (const auto& c : casos)
        EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT ClaveSAT FROM Tbl_App_Unidades WHERE Id = :id"),
                         {{QStringLiteral("id"), c.unidad}})
                      .toString(),
                  QString::fromLatin1(c.clave))
            << c.unidad;
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Abreviatura FROM Tbl_App_Unidades WHERE Id = 1")).toString(),
        QStringLiteral("Pza"));
}

TEST_P(FilasProductos, TaxRatesOfferSixteenAndEight) {
    QSqlQuery q = exec(
        ctx->cnn, QStringLiteral("SELECT Nombre, Porcentaje FROM Tbl_App_Impuestos ORDER BY Porcentaje"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Iva 8%"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 8);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Iva 16%"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 16);
    EXPECT_FALSE(q.next());
}

// Completing an existing file keeps what the shop changed and does not bring back what it removed.
TEST_P(FilasProductos, CreatingAgainKeepsTheShopsUnitsAndTaxes) {
    exec(ctx->cnn,
         QStringLiteral("UPDATE Tbl_App_Unidades SET Unidad = 'Bolsa', Abreviatura = 'Bol' WHERE Id = 12"));
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Unidades WHERE Id = 14"));
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Impuestos WHERE Porcentaje = 8"));
    schema::createDatabase(ctx->cnn, schema::Database::Main);
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Unidad FROM Tbl_App_Unidades WHERE Id = 12")).toString(),
        QStringLiteral("Bolsa"));
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT ClaveSAT FROM Tbl_App_Unidades WHERE Id = 14")).toString(),
        QStringLiteral("A75"));
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Impuestos")).toInt(), 1);
}

// Stock per warehouse moves by insert-or-update on product + warehouse.
TEST_P(FilasProductos, StockPerWarehouseIsOneRowPerProductAndWarehouse) {
    const QString mover = QStringLiteral(
        "INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) VALUES (:p, :a, :c, "
        "FALSE) "
        "ON CONFLICT (Producto, Almacen) DO UPDATE SET Existencia = Tbl_App_Existencias.Existencia + :c2, "
        "Sincronizado = FALSE");
    exec(ctx->cnn, mover, {{"p", 7}, {"a", 3}, {"c", -2.5}, {"c2", -2.5}});
    exec(ctx->cnn, mover, {{"p", 7}, {"a", 3}, {"c", 4.0}, {"c2", 4.0}});
    exec(ctx->cnn, mover, {{"p", 7}, {"a", 4}, {"c", 1.0}, {"c2", 1.0}});
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Existencias WHERE Producto = 7"))
                  .toInt(),
              2);
    EXPECT_DOUBLE_EQ(
        scalar(ctx->cnn, QStringLiteral(
                             "SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = 7 AND Almacen = 3"))
            .toDouble(),
        1.5);
}

// Codes are text: leading zeros and 13-digit barcodes come back as written.
TEST_P(FilasProductos, CodesKeepLeadingZerosAndLongBarcodes) {
    exec(ctx->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras, CodigoProveedor, TasaCero) "
             "VALUES (1, 'Clavo', :barras, :prov, FALSE)"),
         {{"barras", QStringLiteral("7501234567890")}, {"prov", QStringLiteral("007")}});
    const auto fila = first(ctx->cnn,
                            QStringLiteral("SELECT CodigoDeBarras, CodigoProveedor, TipoProducto, Unidad "
                                           "FROM Tbl_App_Productos WHERE CodigoProveedor = :prov"),
                            {{"prov", QStringLiteral("007")}});
    ASSERT_TRUE(fila.has_value());
    EXPECT_EQ(fila->value(0).toString(), QStringLiteral("7501234567890"));
    EXPECT_EQ(fila->value(1).toString(), QStringLiteral("007"));
    EXPECT_EQ(fila->value(2).toInt(), 1);
    EXPECT_EQ(fila->value(3).toInt(), 1);
}

// The parts search shows one row per fitment, with the names of make, model and engine and a
// search text that holds the words a user types.
TEST_P(FilasProductos, PartsViewJoinsFitmentsToTheirProduct) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre) VALUES (2, 'Filtros')"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Chevrolet')"));
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (5, 1, 'Silverado')"));
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (9, 1, 5, 'V6')"));
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Familia, CodigoParte, Precio1, TasaCero) "
                        "VALUES (40, 'Filtro Aire', 2, 'A-100', 150, FALSE)"));
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo, Motor, Ano, AnoDesplegado) "
                        "VALUES (40, 1, 5, 9, '2009-2010', '2009,2010')"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO TblCat_Semejantes (Producto, Marca, Modelo, Motor, Ano) "
                                  "VALUES (40, 1, 5, 9, '2011')"));
    QSqlQuery q =
        exec(ctx->cnn, QStringLiteral("SELECT Id, MarcaAuto, Modelo, Motor, ModeloId, MotorId, FamNom, Datos "
                                      "FROM View_Partes2 WHERE Ano = '2009-2010'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 40);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Chevrolet"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Silverado"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("V6"));
    EXPECT_EQ(q.value(4).toInt(), 5);
    EXPECT_EQ(q.value(5).toInt(), 9);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("Filtros"));
    const QString datos = q.value(7).toString();
    for (const char* palabra : {"A-100", "Filtro Aire", "Chevrolet", "Silverado", "2010"})
        EXPECT_TRUE(datos.contains(QLatin1String(palabra))) << palabra << " in " << datos.toStdString();
    EXPECT_FALSE(q.next());
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM View_Partes2")).toInt(), 2);
}

// Merchandise value per family: cost times the stock of every place; composites add nothing.
TEST_P(FilasProductos, MerchandiseValueCountsEveryWarehouse) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre) VALUES (1, 'A'), (2, 'B')"));
    exec(ctx->cnn, QStringLiteral(
                       "INSERT INTO Tbl_App_Productos (Id, Nombre, Familia, Costo, Existencia, TipoProducto, "
                       "TasaCero) VALUES (1, 'x', 1, 10, 3, 1, FALSE), (2, 'y', 1, 5, 0, 2, FALSE), "
                       "(3, 'kit', 1, 100, 7, 3, FALSE)"));
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia, Sincronizado) "
                        "VALUES (1, 4, 2, FALSE), (2, 4, 1.5, FALSE)"));
    EXPECT_DOUBLE_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Total FROM View_App_Mercancias WHERE Familia = 1"))
            .toDouble(),
        57.5);
    EXPECT_DOUBLE_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Total FROM View_App_Mercancias WHERE Familia = 2"))
            .toDouble(),
        0);
}

QUVO_MOTORES(FilasProductos);

} // namespace
