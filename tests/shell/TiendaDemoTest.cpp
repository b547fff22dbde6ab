#include "shell/TiendaDemo.h"

#include "admin/PolizaContable.h"
#include "platform/db/Sql.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"
#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
     "OR (Id = 2 AND Consecutivo = 2) OR (Id = 33 AND Consecutivo = 4) OR (Id = 9 AND Consecutivo = 6) "
     "OR (Id = 12 AND Consecutivo = 2)",
     5},
    // A withdrawal needs a reason and an expense a category: both are these.
    {"categorías de finanzas", "SELECT COUNT(*) FROM Tbl_App_CategoriasFinanzas WHERE Categoria <> ''", 5},
    {"cuentas de banco", "SELECT COUNT(*) FROM Tbl_App_CuentasBancos WHERE Cuenta <> '' AND Banco <> ''", 1},
    {"clientes con datos fiscales",
     "SELECT COUNT(*) FROM Tbl_App_Clientes WHERE RFC <> '' AND CP <> '' AND RegimenFiscal <> '' AND "
     "RazonSocial <> ''",
     1},
    // F11 offers a discount, a transfer has somewhere to go, the count posts its differences and the
    // journal names every account it writes.
    {"descuentos", "SELECT COUNT(*) FROM Tbl_App_Descuentos WHERE Nombre <> '' AND Descuento > 0", 1},
    {"almacenes además del principal", "SELECT COUNT(*) FROM Tbl_App_Almacenes WHERE Almacen <> ''", 1},
    {"contadores de descuentos y almacenes",
     "SELECT COUNT(*) FROM Tbl_App_Consecutivos2 WHERE (Id = 4 AND Consecutivo = 2) OR (Id = 8 AND "
     "Consecutivo = 2)",
     2},
    {"ajustes automáticos del inventario físico",
     "SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Id = 133 AND Valor = '1'", 1},
    // Invoicing on, of the test issuer, with its key's password.
    {"facturación 4.0", "SELECT COUNT(*) FROM tbl_app_ConfiguracionV2 WHERE Id = 0 AND Dato1 = '1'", 1},
    {"datos fiscales de la empresa",
     "SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE (Id = 16 AND Valor = 'EKU9003173C9') OR (Id = 15 AND "
     "Valor <> '') OR (Id = 144 AND Valor <> '') OR (Id = 146 AND Valor <> '') OR (Id = 149 AND Valor <> '')",
     5},
};

class TiendaDemo : public prueba::PruebaBase {};

TEST_P(TiendaDemo, ARealInstallationStartsEmptyAndTheDemoHoldsASampleShop) {
    for (const Cuenta& c : kCuentas)
        EXPECT_EQ(valor(QString::fromUtf8(c.sql)).toInt(), 0) << c.que;

    Connection cfg(QStringLiteral("cfg_demo"));
    cfg.open(Target::sqlite(ctx->rutaBaseConfiguracion()));
    QTemporaryDir certificados;
    CrearTiendaDemo(ctx->cnn, cfg, certificados.path());
    CrearTiendaDemo(ctx->cnn, cfg, certificados.path()); // a second run adds nothing
    for (const Cuenta& c : kCuentas)
        EXPECT_EQ(valor(QString::fromUtf8(c.sql)).toInt(), c.demo) << c.que;

    // The certificate and key the settings name are there, the certificate a test issuer's.
    for (int id : {147, 148}) {
        const QString ruta = valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                                   {{QStringLiteral("id"), id}})
                                 .toString();
        EXPECT_TRUE(ruta.startsWith(certificados.path())) << ruta.toStdString();
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        if (id == 147) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("x509"), QStringLiteral("-inform"), QStringLiteral("DER"),
                           QStringLiteral("-in"), ruta, QStringLiteral("-noout"), QStringLiteral("-subject"),
                           QStringLiteral("-startdate"), QStringLiteral("-enddate")});
            ASSERT_TRUE(openssl.waitForFinished(60000));
            const QString salida = QString::fromUtf8(openssl.readAllStandardOutput());
            EXPECT_TRUE(salida.contains(QStringLiteral("EKU9003173C9"))) << salida.toStdString();
            EXPECT_TRUE(salida.contains(QStringLiteral("notBefore=Jan  1 00:00:00 2025 GMT")));
            EXPECT_TRUE(salida.contains(QStringLiteral("notAfter=Jan  1 00:00:00 2045 GMT")));
        }
    }

    // The journal's summary accounts: none left for the owner to fill in.
    for (const TCuentaPoliza& c : TPolizaContable(*ctx).Cuentas())
        EXPECT_FALSE(c.Cuenta.contains(u'X')) << c.Descripcion.toStdString();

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

// Every factory template of the repository reaches both folders of a new installation made by
// the installer program, whichever subsystem prints it; the demo's certificate comes with it.
TEST(InstalacionDemo, TheInstallerGivesEveryFactoryTemplate) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + u'/';
    QProcess instalador;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QUVO_HOME"), raiz);
    instalador.setProcessEnvironment(entorno);
    instalador.start(prueba::rutaDeCompilacion(QUVO_CREAR_INSTALACION), {QStringLiteral("--demo")});
    ASSERT_TRUE(instalador.waitForFinished(120000));
    ASSERT_EQ(instalador.exitCode(), 0) << instalador.readAllStandardError().toStdString();

    const QDir fabrica(prueba::rutaDeCompilacion(QUVO_PLANTILLAS_FABRICA));
    const QStringList plantillas = fabrica.entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_GE(plantillas.size(), 41);
    for (const QString& carpeta : {QStringLiteral("Compartido/RestoreReports/"), QStringLiteral("Reportes/")})
        for (const QString& p : plantillas) {
            QFile original(fabrica.filePath(p)), copia(raiz + carpeta + p);
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            ASSERT_TRUE(copia.open(QIODevice::ReadOnly)) << QString(carpeta + p).toStdString();
            EXPECT_EQ(copia.readAll(), original.readAll()) << QString(carpeta + p).toStdString();
        }
    for (const char* archivo : {"30001000000500003416.cer", "30001000000500003416.key"})
        EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("Compartido/Certificados/") + QLatin1String(archivo)))
            << archivo;
}

} // namespace
