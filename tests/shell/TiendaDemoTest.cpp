#include "shell/TiendaDemo.h"

#include "platform/db/Sql.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"
#include "support/Instalacion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// What a new user needs to sell: rows of each catalogue, the special products among them.
struct Cuenta {
    const char* que;
    const char* sql;
    int demo; // rows in the demo; a real new installation has none
};

const Cuenta kCuentas[] = {
    {"proveedores", "SELECT COUNT(*) FROM Tbl_App_Proveedores", 1},
    {"familias", "SELECT COUNT(*) FROM Tbl_App_Familias", 5},
    {"productos", "SELECT COUNT(*) FROM Tbl_App_Productos", 21},
    {"con código de barras único",
     "SELECT COUNT(DISTINCT CodigoDeBarras) FROM Tbl_App_Productos WHERE CodigoDeBarras <> ''", 21},
    {"con precio y existencia o compuestos",
     "SELECT COUNT(*) FROM Tbl_App_Productos WHERE Precio1 > 0 AND (Existencia > 0 OR TipoProducto = 3)", 21},
    {"con proveedor y familia existentes",
     "SELECT COUNT(*) FROM Tbl_App_Productos P JOIN Tbl_App_Proveedores V ON V.Id = P.Proveedor "
     "JOIN Tbl_App_Familias F ON F.Id = P.Familia",
     21},
    {"pesados", "SELECT COUNT(*) FROM Tbl_App_Productos WHERE Pesado = TRUE AND Unidad = 2", 1},
    {"con IEPS", "SELECT COUNT(*) FROM Tbl_App_Productos WHERE IEPS > 0 AND Grabable = TRUE", 1},
    {"compuestos", "SELECT COUNT(*) FROM Tbl_App_Productos WHERE TipoProducto = 3", 1},
    {"componentes de productos existentes",
     "SELECT COUNT(*) FROM Tbl_App_Componentes C JOIN Tbl_App_Productos P ON P.Id = C.Producto "
     "JOIN Tbl_App_Productos K ON K.Id = C.Componente AND K.TipoProducto <> 3",
     3},
    {"clientes con crédito",
     "SELECT COUNT(*) FROM Tbl_App_Clientes WHERE Credito = TRUE AND LimiteCredito > 0", 1},
    // Counters point past the sample rows, so the first record a user adds takes a free Id.
    {"contadores libres",
     "SELECT COUNT(*) FROM Tbl_App_Consecutivos WHERE Productos > (SELECT MAX(Id) FROM Tbl_App_Productos) "
     "AND Clientes > (SELECT MAX(Id) FROM Tbl_App_Clientes)",
     1},
    {"contadores de catálogos libres",
     "SELECT COUNT(*) FROM Tbl_App_Consecutivos2 WHERE (Id = 1 AND Consecutivo = 6) "
     "OR (Id = 2 AND Consecutivo = 2) OR (Id = 33 AND Consecutivo = 4)",
     3},
};

class TiendaDemo : public prueba::PruebaBase {};

TEST_P(TiendaDemo, ARealInstallationStartsEmptyAndTheDemoHoldsASampleShop) {
    for (const Cuenta& c : kCuentas)
        EXPECT_EQ(valor(QString::fromUtf8(c.sql)).toInt(), 0) << c.que;

    Connection cfg(QStringLiteral("cfg_demo"));
    cfg.open(Target::sqlite(ctx->rutaBaseConfiguracion()));
    CrearTiendaDemo(ctx->cnn, cfg);
    CrearTiendaDemo(ctx->cnn, cfg); // a second run adds nothing
    for (const Cuenta& c : kCuentas)
        EXPECT_EQ(valor(QString::fromUtf8(c.sql)).toInt(), c.demo) << c.que;

    // Demo tickets go to the preview: the machine has no printer named.
    CargarContexto(*ctx);
    for (int modo : {ctx->ConfHImpVenta, ctx->ConfHImpVentaCredito, ctx->ConfHImpCredito,
                     ctx->ConfHImpRemision, ctx->ConfHImpCotizacion, ctx->ConfHImpCorte, ctx->ConfHImpRetiro,
                     ctx->ConfHImpApartado, ctx->ConfHImpTraspaso})
        EXPECT_EQ(modo, 2);
}

QUVO_MOTORES(TiendaDemo);

// The option of the installer gives the sample shop; without it the catalogue is empty.
TEST(InstalacionDemo, OnlyTheDemoOptionBringsTheSampleShop) {
    for (bool demo : {false, true}) {
        QTemporaryDir dir;
        TContexto ctx;
        ctx.RutaInstalacion = ctx.RutaSistema = dir.path() + u'/';
        TOpcionesInstalacion op;
        op.raiz = ctx.RutaInstalacion;
        op.demo = demo;
        CrearInstalacion(op);
        AbrirConexiones(ctx);
        EXPECT_EQ(scalar(ctx.cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(),
                  demo ? 21 : 0);
    }
}

} // namespace
