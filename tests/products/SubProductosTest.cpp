#include "ProductosPrueba.h"

#include "products/SubProductos.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class SubProductos : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        alta(10);
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Familias (Id, Nombre, Sincronizado) VALUES (5, 'Salsas', TRUE)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Familias (Id, Nombre, Sincronizado) VALUES (6, 'Bebidas', TRUE)"));
    }
    qint64 consecutivo() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 32"))
            .toLongLong();
    }
};

TEST_P(SubProductos, RowsTakeCounter32AndADeletionIsQueuedForTheCloudCopy) {
    const qint64 primero = consecutivo();
    EXPECT_EQ(TSubProductos::Agregar(*ctx, 10, 5, 1, 2), primero);
    EXPECT_EQ(TSubProductos::Agregar(*ctx, 10, 6, 0, 3), primero + 1);
    EXPECT_EQ(consecutivo(), primero + 2);

    QList<TSubProducto> lista = TSubProductos::Lista(*ctx, 10);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Id, primero + 1);
    EXPECT_EQ(lista[0].idsub, 6);
    EXPECT_EQ(lista[0].nombrefam, QStringLiteral("Bebidas"));
    EXPECT_EQ(lista[0].CantidadMinima.toInt(), 0);
    EXPECT_EQ(lista[0].CantidadMaxima.toInt(), 3);
    EXPECT_EQ(lista[1].nombrefam, QStringLiteral("Salsas"));
    EXPECT_TRUE(TSubProductos::Lista(*ctx, 11).isEmpty());

    EXPECT_TRUE(TSubProductos::Cambiar(*ctx, primero, 2, 4));
    lista = TSubProductos::Lista(*ctx, 10);
    EXPECT_EQ(lista[1].CantidadMinima.toInt(), 2);
    EXPECT_EQ(lista[1].CantidadMaxima.toInt(), 4);

    TSubProductos::Borrar(*ctx, primero);
    EXPECT_EQ(TSubProductos::Lista(*ctx, 10).size(), 1);
    const QSqlRecord accion =
        first(ctx->cnn, QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones"))
            .value();
    EXPECT_EQ(accion.value(0).toString(), QStringLiteral("SubProductos"));
    EXPECT_EQ(accion.value(1).toString(), QStringLiteral("B"));
    EXPECT_EQ(accion.value(2).toString(), QStringLiteral("N"));
    EXPECT_EQ(accion.value(3).toLongLong(), primero);
    // Gone already: nothing more is queued.
    TSubProductos::Borrar(*ctx, primero);
    EXPECT_FALSE(TSubProductos::Cambiar(*ctx, primero, 1, 1));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones")).toInt(), 1);
}

QUVO_MOTORES(SubProductos);

} // namespace
