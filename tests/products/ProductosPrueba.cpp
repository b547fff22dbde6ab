/*
 * Puts test rows straight into the database with SQL and reads stock figures back, so a test can
 * set up products, components, barcodes and SAT keys without going through the code it checks.
 */
#include "ProductosPrueba.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace prueba {

TProducto ProductosPrueba::cargar(int id, const QVariantMap& campos) {
    alta(id, campos);
    TProducto p(*ctx);
    // A failed load marks the test as failed but does not stop it; the caller still receives the
    // product.
    EXPECT_TRUE(p.SelProducto(QString::number(id), QVT_Id, QVP_AgregarProductoVenta));
    return p;
}

void ProductosPrueba::componente(int compuesto, int componente, double cantidad) {
    // Lives as long as the process, so Ids run 1001, 1002 and on across tests without repeating.
    // The counters in the database are not moved.
    static int siguiente = 1000;
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_Componentes (Id, Producto, Componente, Cantidad, Sincronizado) "
                        "VALUES (:id, :producto, :componente, :cantidad, FALSE)"),
         {{QStringLiteral("id"), ++siguiente},
          {QStringLiteral("producto"), compuesto},
          {QStringLiteral("componente"), componente},
          {QStringLiteral("cantidad"), cantidad}});
}

void ProductosPrueba::codigoExtra(int producto, const QString& codigo) {
    static int siguiente = 2000;
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo, Sincronizado) "
                        "VALUES (:id, :producto, :codigo, FALSE)"),
         {{QStringLiteral("id"), ++siguiente},
          {QStringLiteral("producto"), producto},
          {QStringLiteral("codigo"), codigo}});
}

void ProductosPrueba::claveSat(const QString& clave, bool estimulo) {
    // SAT keys go through CnnAne, not the main connection that holds the products.
    exec(
        ctx->CnnAne,
        QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion, Estimulo) "
                       "VALUES (:clave, 'Clave de prueba', :estimulo)"),
        {{QStringLiteral("clave"), clave}, {QStringLiteral("estimulo"), estimulo}});
}

double ProductosPrueba::existenciaPrincipal(int producto) {
    // A NULL stock reads as 0.
    return scalar(ctx->cnn, QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :id"),
                  {{QStringLiteral("id"), producto}})
        .toDouble();
}

std::optional<double> ProductosPrueba::existenciaAlmacen(int producto, int almacen) {
    const auto fila = first(
        ctx->cnn,
        QStringLiteral("SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = :p AND Almacen = :a"),
        {{QStringLiteral("p"), producto}, {QStringLiteral("a"), almacen}});
    // Keeps a missing row apart from a row whose stock is 0.
    if (!fila)
        return std::nullopt;
    return fila->value(0).toDouble();
}

} // namespace prueba
