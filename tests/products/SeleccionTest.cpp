#include "ProductosPrueba.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Seleccion : public prueba::ProductosPrueba {
protected:
    // Which product a fresh object finds, 0 when none.
    int hallado(const QString& codigo, TTipoSeleccion tipo) {
        TProducto p(*ctx);
        return p.SelProducto(codigo, tipo, QVP_AgregarProductoVenta) ? p.Id() : 0;
    }
    int halladoVenta(const QString& codigo, TTipoSeleccion tipo) {
        TProducto p(*ctx);
        return p.SelProductoParaVenta(codigo, tipo) ? p.Id() : 0;
    }
};

TEST_P(Seleccion, KeysFindByIdBarcodeSupplierCodeAndExtraBarcode) {
    alta(7, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501234567890")},
             {QStringLiteral("CodigoProveedor"), QStringLiteral("PRV-7")}});
    alta(50, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("007")}});
    alta(60, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("O'Brien 1")}});
    alta(70);
    alta(80, {{QStringLiteral("CodigoProveedor"), QStringLiteral("7509999999999")},
              {QStringLiteral("Inactivo"), true}});
    codigoExtra(70, QStringLiteral("EXTRA-70"));

    const struct {
        const char* codigo;
        TTipoSeleccion tipo;
        int esperado;
    } casos[] = {
        {"7", QVT_Id, 7},
        {"007", QVT_Id, 7}, // an Id is a number
        {"abc", QVT_Id, 0},
        {"7501234567890", QVT_Id, 0},
        {"7501234567890", QVT_CodigoDeBarras, 7},
        {"007", QVT_CodigoDeBarras, 50}, // a barcode is text
        {"O'Brien 1", QVT_CodigoDeBarras, 60},
        {"O'Brien 1", QVT_BusquedaIdPrioritario, 60},
        {"PRV-7", QVT_CodigoDeProveedor, 7},
        {"PRV-7", QVT_CodigoDeBarras, 0},
        {"7501234567890", QVT_BusquedaIdPrioritario, 7},
        {"PRV-7", QVT_BusquedaCodProveedorPrioritario, 7},
        {"PRV-7", QVT_BusquedaCodDeBarrasPrioritario, 7},
        {"70", QVT_BusquedaCodDeBarrasPrioritario, 70},
        {"7509999999999", QVT_BusquedaCodDeBarrasPrioritario, 80}, // too long for an Id: stays a code
        {"EXTRA-70", QVT_CodigoDeBarras, 70},
        {"EXTRA-70", QVT_BusquedaIdPrioritario, 70},
        {"EXTRA-70", QVT_BusquedaCodDeBarrasPrioritario, 70},
        {"EXTRA-70", QVT_BusquedaCodProveedorPrioritario, 70},
        {"EXTRA-70", QVT_CodigoDeProveedor, 0},
        {"x' OR '1'='1", QVT_BusquedaIdPrioritario, 0},
        {"7", static_cast<TTipoSeleccion>(99), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " key " + std::to_string(c.tipo));
        EXPECT_EQ(hallado(QString::fromUtf8(c.codigo), c.tipo), c.esperado);
    }
}

TEST_P(Seleccion, BarcodeFirstKeyPrefersTheBarcodeOverAnId) {
    alta(1, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("2")}});
    alta(2);
    EXPECT_EQ(hallado(QStringLiteral("2"), QVT_BusquedaCodDeBarrasPrioritario), 1);
    EXPECT_EQ(halladoVenta(QStringLiteral("2"), QVT_BusquedaCodDeBarrasPrioritario), 1);
    EXPECT_EQ(hallado(QStringLiteral("2"), QVT_Id), 2);
}

TEST_P(Seleccion, SaleLookupSkipsInactiveBarcodesButNotIds) {
    alta(5, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("111")}, {QStringLiteral("Inactivo"), true}});
    alta(6, {{QStringLiteral("Inactivo"), true}});
    codigoExtra(6, QStringLiteral("EXTRA-6"));
    EXPECT_EQ(halladoVenta(QStringLiteral("111"), QVT_CodigoDeBarras), 0);
    EXPECT_EQ(halladoVenta(QStringLiteral("EXTRA-6"), QVT_CodigoDeBarras), 0);
    // Only the first alternative filters: the sales screen refuses the inactive product itself.
    alta(8, {{QStringLiteral("CodigoProveedor"), QStringLiteral("P-8")}, {QStringLiteral("Inactivo"), true}});
    EXPECT_EQ(halladoVenta(QStringLiteral("P-8"), QVT_BusquedaIdPrioritario), 8);
    EXPECT_EQ(halladoVenta(QStringLiteral("P-8"), QVT_CodigoDeProveedor), 0);
    TProducto p(*ctx);
    ASSERT_TRUE(p.SelProductoParaVenta(QStringLiteral("5"), QVT_Id));
    EXPECT_TRUE(p.Inactivo());
    EXPECT_EQ(p.CodigoDeBarras(), QStringLiteral("111"));
}

TEST_P(Seleccion, LookupsLoadWhatTheyAskFor) {
    alta(9, {{QStringLiteral("Nombre"), QStringLiteral("Café")},
             {QStringLiteral("Existencia"), 12.5},
             {QStringLiteral("Marca"), QStringLiteral("Marca X")},
             {QStringLiteral("Minimo"), 3},
             {QStringLiteral("TipoProducto"), 2},
             {QStringLiteral("Precio1"), 10},
             {QStringLiteral("ClaveSAT"), QStringLiteral("50201700")},
             {QStringLiteral("BloquearDescuentos"), true},
             {QStringLiteral("TipoIEPS"), 1},
             {QStringLiteral("MayoreoP3"), true},
             {QStringLiteral("MayoreoP3Cantidad"), 12}});

    TProducto lista(*ctx);
    ASSERT_TRUE(
        lista.SelProducto(QStringLiteral("9"), QVT_Id, QStringLiteral(" nombre, EXISTENCIA ,marca,bogus")));
    EXPECT_EQ(lista.Nombre(), QStringLiteral("Café"));
    EXPECT_DOUBLE_EQ(lista.Existencia(0), 12.5);
    EXPECT_TRUE(lista.Cargado(TProducto::C_Existencia));
    EXPECT_FALSE(lista.Cargado(TProducto::C_Marca));
    EXPECT_FALSE(lista.Cargado(TProducto::C_Precio1));
    EXPECT_EQ(lista.ClaveSAT(), QStringLiteral("50201700"));
    EXPECT_TRUE(lista.BloquearDescuentos());
    EXPECT_EQ(lista.TipoIEPS(), 1);

    TProducto avisos(*ctx);
    ASSERT_TRUE(avisos.SelProducto(QStringLiteral("9"), QVT_Id, QVP_AvisosInventarios));
    EXPECT_TRUE(avisos.EsFraccional());
    EXPECT_FALSE(avisos.EsUnitario());
    EXPECT_DOUBLE_EQ(avisos.Minimo(), 3);
    EXPECT_FALSE(avisos.Cargado(TProducto::C_Precio1));

    TProducto venta(*ctx);
    ASSERT_TRUE(venta.SelProducto(QStringLiteral("9"), QVT_Id, QVP_AgregarProductoVenta));
    EXPECT_TRUE(venta.MayoreoP3());
    EXPECT_DOUBLE_EQ(venta.MayoreoCantidad(3), 12);
    EXPECT_DOUBLE_EQ(venta.Precio1(), 10);
    EXPECT_FALSE(venta.Cargado(TProducto::C_TipoProducto));

    TProducto guardar(*ctx);
    ASSERT_TRUE(guardar.SelProductoParaGuardarVenta(QStringLiteral("0009")));
    EXPECT_EQ(guardar.Id(), 9);
    EXPECT_TRUE(guardar.EsFraccional());
    EXPECT_DOUBLE_EQ(guardar.Minimo(), 3);
    EXPECT_FALSE(guardar.SelProductoParaGuardarVenta(QStringLiteral("10")));
    EXPECT_THROW(guardar.SelProductoParaGuardarVenta(QStringLiteral("abc")), DbError);
}

TEST_P(Seleccion, GenericCodesNeverReachTheDatabase) {
    alta(3, {{QStringLiteral("Nombre"), QStringLiteral("Jabón")},
             {QStringLiteral("Costo"), 8},
             {QStringLiteral("IEPS"), 8},
             {QStringLiteral("Grabable"), false}});
    ctx->cnn.close(); // a statement would now fail
    for (const char* codigo : {"00", "00s", "-1"}) {
        SCOPED_TRACE(codigo);
        TProducto p(*ctx);
        EXPECT_TRUE(p.SelProducto(QString::fromUtf8(codigo), QVT_Id, QVP_GuardarVenta));
        EXPECT_TRUE(p.Gravable());
        EXPECT_TRUE(p.Inactivo());
        EXPECT_EQ(p.Costo(), 0);
    }
    ctx->cnn.reopen();

    TProducto p(*ctx);
    ASSERT_TRUE(p.SelProductoParaVenta(QStringLiteral("3"), QVT_Id));
    ASSERT_TRUE(p.SelProductoParaVenta(QStringLiteral("00s"), QVT_BusquedaIdPrioritario));
    EXPECT_EQ(p.Id(), 3);
    EXPECT_EQ(p.Nombre(), QStringLiteral("Jabón"));
    EXPECT_TRUE(p.Gravable());
    EXPECT_EQ(p.Costo(), 0);
    EXPECT_EQ(p.IEPS(), 0);
    EXPECT_TRUE(p.Inactivo());

    // "-1" leaves the tax flag of the sale lookups as it was.
    TProducto q(*ctx);
    ASSERT_TRUE(q.SelProductoParaVenta(QStringLiteral("3"), QVT_Id));
    ASSERT_TRUE(q.SelProductoParaGuardarVenta(QStringLiteral("-1")));
    EXPECT_FALSE(q.Gravable());

    for (const char* codigo : {"0", "00", "00s", "000", "000s"})
        EXPECT_TRUE(EsCodigoGenerico(QString::fromUtf8(codigo))) << codigo;
    for (const char* codigo : {"", "0000", "-1", "7", "00S"})
        EXPECT_FALSE(EsCodigoGenerico(QString::fromUtf8(codigo))) << codigo;
}

QUVO_MOTORES(Seleccion);

} // namespace
