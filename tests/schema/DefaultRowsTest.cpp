// Tests of the first rows of a new installation.
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Sql.h"
#include "schema/SatCatalogues.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class FilasIniciales : public prueba::PruebaBase {
protected:
    qint64 contar(Connection& cnn, const QString& sql, const Params& p = {}) {
        return scalar(cnn, sql, p).toLongLong();
    }
};

TEST_P(FilasIniciales, PrincipalCompanyInMainAndWorkstationFiles) {
    for (Connection* cnn : {&ctx->cnn, &ctx->cnn2}) {
        const auto fila =
            first(*cnn, QStringLiteral("SELECT Empresa, BaseDeDatos FROM Tbl_App_Empresas WHERE Id = 1"));
        ASSERT_TRUE(fila);
        EXPECT_EQ(fila->value(0).toString(), QStringLiteral("Principal"));
        EXPECT_EQ(fila->value(1).toString(), QStringLiteral("QUVO_Tendalo.db"));
        EXPECT_EQ(contar(*cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Empresas")), 1);
    }
}

TEST_P(FilasIniciales, AdministratorHoldsEveryModuleButTheGenericCodeLock) {
    const auto admin =
        first(ctx->cnn,
              QStringLiteral("SELECT Nombre, Usuario, Password, Activo FROM Tbl_App_Usuarios WHERE Id = 1"));
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->value(0).toString(), QStringLiteral("Administrador"));
    EXPECT_EQ(admin->value(1).toString(), QStringLiteral("admin"));
    // The first password everybody knows is stored hashed all the same.
    EXPECT_TRUE(platform::isPasswordHash(admin->value(2).toString()))
        << admin->value(2).toString().toStdString();
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("admin"), admin->value(2).toString()));
    EXPECT_TRUE(admin->value(3).toBool());

    // The catalogue is complete, so the updater adds no placeholder rows.
    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos")), 415);
    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Modulos")), 415);
    const struct {
        int id;
        const char* nombre;
        int padre;
    } casos[] = {{int(ModPantallaDeVentas), "Pantalla de Ventas", 0},
                 {int(ModTraspasosEntreAlmacenes), "Traspasos entre Almacenes", 0},
                 {int(ModConfiguracionDeAvisos), "Configuración de Avisos", int(ModConfiguraciones)},
                 {int(ModRealizarTraspasosDe1erAlmacen), "Realizar Traspasos de 1er Almacen",
                  int(ModTraspasosEntreAlmacenes)},
                 {int(ModRealizarTraspasosDe20voAlmacen), "Realizar Traspasos de 20vo Almacen",
                  int(ModTraspasosEntreAlmacenes)},
                 {int(ModRealizarTraspasosAPrincipal), "Realizar Traspasos a Principal",
                  int(ModTraspasosEntreAlmacenes)},
                 {int(ModVenderDe1erAlmacen), "Vender de 1er Almacen", int(ModPantallaDeVentas)},
                 {int(ModPrecio5En20voAlmacen), "Precio 5 en 20vo Almacen", int(ModPantallaDeVentas)},
                 {int(ModBloquearProductoGenerico), "Bloquear Producto Genérico", int(ModPantallaDeVentas)},
                 {int(ModBorrarProductoDeVenta), "Borrar Producto", int(ModPantallaDeVentas)},
                 {int(ModBorrarProducto), "Borrar producto", int(ModCatalogoDeProductos)},
                 {int(ModVentasReporte), "Ventas", int(ModReportesDeVentas)},
                 {int(ModReportesIA), "Reportes IA", 0},
                 {int(ModReporteDeDiagnostico), "Reporte de Diagnóstico", int(ModReportesIA)},
                 {223, "0", 99999}};
    for (const auto& c : casos) {
        const auto m =
            first(ctx->cnn, QStringLiteral("SELECT Nombre, Padre FROM Tbl_App_Modulos WHERE Id = :id"),
                  {{QStringLiteral("id"), c.id}});
        ASSERT_TRUE(m) << c.id;
        EXPECT_EQ(m->value(0).toString(), QString::fromUtf8(c.nombre)) << c.id;
        EXPECT_EQ(m->value(1).toInt(), c.padre) << c.id;
    }

    const QString sinPermiso =
        QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos M WHERE M.Padre <> 99999 AND NOT EXISTS "
                       "(SELECT 1 FROM Tbl_App_Permisos P WHERE P.Usuario = 1 AND P.Modulo = M.Id)");
    EXPECT_EQ(contar(ctx->cnn, sinPermiso), 1); // the generic code lock only
    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Modulo = :m"),
                     {{QStringLiteral("m"), int(ModBloquearProductoGenerico)}}),
              0);
    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Modulo IN "
                                              "(SELECT Id FROM Tbl_App_Modulos WHERE Padre = 99999)")),
              0);
    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos")),
              contar(ctx->cnn, QStringLiteral(
                                   "SELECT COUNT(DISTINCT Modulo) FROM Tbl_App_Permisos WHERE Usuario = 1")));
}

TEST_P(FilasIniciales, EveryCounterStartsWhereItsFirstDocumentExpects) {
    for (int id = 1; id <= 37; ++id) {
        const auto fila =
            first(ctx->cnn,
                  QStringLiteral("SELECT Descripcion, Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        if (id == 3) {
            EXPECT_FALSE(fila);
            continue;
        }
        ASSERT_TRUE(fila) << id;
        EXPECT_FALSE(fila->value(0).toString().isEmpty()) << id;
        EXPECT_EQ(fila->value(1).toInt(), id == 7 ? 2 : 1) << id;
    }
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Descripcion FROM Tbl_App_Consecutivos2 WHERE Id = 29"))
                  .toString(),
              QStringLiteral("Facturas Pagos"));

    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Consecutivos")), 1);
    const auto c =
        first(ctx->cnn,
              QStringLiteral("SELECT Notas, Remisiones, Clientes, Productos, OrdenesProduccion, "
                             "FacturaConsecutivo, Vales, Monederos, FechaActual FROM Tbl_App_Consecutivos"));
    ASSERT_TRUE(c);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c->value(i).toInt(), 1) << i;
    EXPECT_EQ(c->value(5).toInt(), 0); // last invoice folio used
    EXPECT_EQ(c->value(6).toInt(), 0); // last voucher used
    EXPECT_EQ(c->value(7).toInt(), 1);
    EXPECT_TRUE(isNull(c->value(8)));

    // The counter a new user takes follows the administrator.
    EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("Tbl_App_Consecutivos2"), QStringLiteral("Consecutivo"),
                          QStringLiteral("Id"), 7),
              2);
}

TEST_P(FilasIniciales, SatRowsASaleLineNeeds) {
    const auto generica = first(
        ctx->CnnAne, QStringLiteral("SELECT Descripcion, Estimulo FROM "
                                    "Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = '01010101'"));
    ASSERT_TRUE(generica);
    EXPECT_EQ(generica->value(0).toString(), QStringLiteral("No existe en el catálogo"));
    EXPECT_TRUE(generica->value(1).toBool());

    const struct {
        const char* clave;
        const char* texto; // Simbolo when it has one, else Nombre
    } unidades[] = {{"H87", "Pieza"},
                    {"XUN", "Unidad"},
                    {"XKI", "Kit"},
                    {"KGM", "kg"},
                    {"LTR", "l"},
                    {"MTR", "m"},
                    {"E48", "Unidad de servicio"}};
    for (const auto& u : unidades) {
        const auto fila =
            first(ctx->CnnAne,
                  QStringLiteral("SELECT Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c"),
                  {{QStringLiteral("c"), QString::fromLatin1(u.clave)}});
        ASSERT_TRUE(fila) << u.clave;
        const QString simbolo = text(fila->value(0)).trimmed();
        EXPECT_EQ(simbolo.isEmpty() ? text(fila->value(1)) : simbolo, QString::fromUtf8(u.texto)) << u.clave;
    }
}

// The issuer's certificate, key and password have their rows, empty, for the invoicing settings
// to fill and for the issue to read.
TEST_P(FilasIniciales, InvoicingCertificateSettingsStartEmpty) {
    for (int id : {147, 148, 149}) {
        const auto fila =
            first(ctx->cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        ASSERT_TRUE(fila) << id;
        EXPECT_EQ(fila->value(0).toString(), QString()) << id;
        EXPECT_FALSE(fila->value(0).isNull()) << id;
    }
}

// The authority's unit, state, municipality and locality catalogues come whole; colonias are
// the shop's to load from the authority's workbook.
TEST_P(FilasIniciales, TheAuthoritysCataloguesAreThere) {
    const struct {
        const char* sql;
        qint64 filas;
    } cuentas[] = {{"SELECT COUNT(*) FROM Tbl_SAT_Unidades", 2418},
                   {"SELECT COUNT(DISTINCT ClaveUnidad) FROM Tbl_SAT_Unidades", 2418},
                   {"SELECT COUNT(*) FROM Tbl_SAT_Estados", 95},
                   {"SELECT COUNT(*) FROM Tbl_SAT_Estados WHERE c_Pais = 'MEX'", 32},
                   {"SELECT COUNT(*) FROM Tbl_SAT_Municipios", 2478},
                   {"SELECT COUNT(*) FROM Tbl_SAT_Localidades", 664},
                   {"SELECT COUNT(*) FROM Tbl_SAT_Colonias", 0}};
    for (const auto& c : cuentas)
        EXPECT_EQ(contar(ctx->CnnAne, QString::fromLatin1(c.sql)), c.filas) << c.sql;

    const struct {
        const char* sql;
        const char* clave;
        const char* valor;
    } casos[] = {
        {"SELECT NombreEstado FROM Tbl_SAT_Estados WHERE c_Pais = 'MEX' AND c_Estado = :c", "CMX",
         "Ciudad de México"},
        {"SELECT NombreEstado FROM Tbl_SAT_Estados WHERE c_Pais = 'MEX' AND c_Estado = :c", "NLE",
         "Nuevo León"},
        {"SELECT NombreEstado FROM Tbl_SAT_Estados WHERE c_Pais = 'CAN' AND c_Estado = :c", "YT", "Yukón"},
        // The municipality's key: the state's number in the national key and its own three digits.
        {"SELECT c_Estado || '|' || Descripcion FROM Tbl_SAT_Municipios WHERE ClaveUnica = :c", "14039",
         "JAL|Guadalajara"},
        {"SELECT c_Estado || '|' || Descripcion FROM Tbl_SAT_Municipios WHERE ClaveUnica = :c", "20570",
         "OAX|Zimatlán de Álvarez"},
        {"SELECT c_Estado || '|' || Descripcion FROM Tbl_SAT_Municipios WHERE ClaveUnica = :c", "09015",
         "CMX|Cuauhtémoc"},
        {"SELECT c_Estado FROM Tbl_SAT_Localidades WHERE c_Descripcion = :c", "Paso del Macho", "VER"},
        // The first units keep their number and names; the rest follow with numbers of their own.
        {"SELECT Nombre || '|' || Simbolo FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c", "KGM",
         "Kilogramo|kg"},
        {"SELECT CAST(Id AS TEXT) FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c", "H87", "1"},
        {"SELECT Nombre || '|' || FechaDeInicioDeVigencia FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c", "ZZ",
         "Mutuamente definido|2022-01-01"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(text(scalar(ctx->CnnAne, QString::fromLatin1(c.sql),
                              {{QStringLiteral("c"), QString::fromLatin1(c.clave)}})),
                  QString::fromUtf8(c.valor))
            << c.sql << " " << c.clave;
    // The longest description of the catalogue is kept whole.
    EXPECT_GT(contar(ctx->CnnAne, QStringLiteral("SELECT MAX(LENGTH(Descripcion)) FROM Tbl_SAT_Unidades")),
              500);
}

// The catalogue files are read as data: every value is a quoted text, and a line of another shape
// is refused instead of guessed at.
TEST(CatalogoSat, ReadsTheRowsOfTheAuthoritysFilesAndRefusesOtherShapes) {
    const QString cabeza = QStringLiteral("CREATE TABLE IF NOT EXISTS \"t\"(\n  \"a\" text not null\n);\n"
                                          "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\n");
    const QList<QStringList> filas = schema::parseCatalogueRows(
        cabeza + QStringLiteral("INSERT INTO t VALUES('01','AGU','Aguascalientes');\n"
                                "INSERT INTO t VALUES('02','','O''Higgins, (sur)');\nCOMMIT;\n"),
        3);
    EXPECT_EQ(filas, (QList<QStringList>{
                         {QStringLiteral("01"), QStringLiteral("AGU"), QStringLiteral("Aguascalientes")},
                         {QStringLiteral("02"), QString(), QStringLiteral("O'Higgins, (sur)")}}));
    const char* const malas[] = {
        "INSERT INTO t VALUES('01','AGU');",         // one value short
        "INSERT INTO t VALUES('01','AGU','X','Y');", // one too many
        "INSERT INTO t VALUES(1,'AGU','X');",        // not quoted
        "INSERT INTO t VALUES('01','AGU','X')",      // no end
        "INSERT INTO t VALUES('01','AGU','X);",      // a quote never closed
        "INSERT INTO t SELECT * FROM u;",            // not a row
        "INSERT INTO t VALUES('01' 'AGU','X');",     // not separated
    };
    for (const char* m : malas)
        EXPECT_THROW(schema::parseCatalogueRows(QString::fromLatin1(m), 3), std::runtime_error) << m;
}

// Creating every database again, as the start-up does for an older file, adds nothing.
TEST_P(FilasIniciales, CreatingAgainAddsNoRow) {
    const struct {
        schema::Database db;
        Connection* cnn;
    } bases[] = {{schema::Database::Main, &ctx->cnn},
                 {schema::Database::Com, &ctx->CnnCom},
                 {schema::Database::Ane, &ctx->CnnAne},
                 {schema::Database::Config, &ctx->cnn2}};
    auto filas = [&](schema::Database db, Connection& cnn) {
        QMap<QString, qint64> n;
        for (const schema::Table& t : schema::tablesOf(db))
            if (t.viewSql.isEmpty())
                n.insert(t.name, contar(cnn, "SELECT COUNT(*) FROM " + t.name));
        return n;
    };
    for (const auto& b : bases) {
        const auto antes = filas(b.db, *b.cnn);
        schema::createDatabase(*b.cnn, b.db);
        EXPECT_EQ(filas(b.db, *b.cnn), antes);
    }
}

// An older file gets what it lacks and keeps what the shop changed: a right taken from the
// administrator stays away, a missing module comes back granted to the administrator.
TEST_P(FilasIniciales, CompletingAnOlderFileKeepsTheShopsChanges) {
    const Params ia = {{QStringLiteral("grupo"), int(ModReportesIA)},
                       {QStringLiteral("reporte"), int(ModReporteDeDiagnostico)}};
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = :m"),
         {{QStringLiteral("m"), int(ModRestaurarBaseDeDatosQUVO)}});
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id IN (:grupo, :reporte)"), ia);
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Modulo IN (:grupo, :reporte)"), ia);
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Usuarios SET Password = 'otra' WHERE Id = 1"));
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 40 WHERE Id = 7"));
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos SET Notas = 500"));
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Consecutivos2 WHERE Id = 20"));

    schema::createDatabase(ctx->cnn, schema::Database::Main);

    auto tiene = [&](TModulo modulo) {
        return contar(
            ctx->cnn,
            QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo = :m"),
            {{QStringLiteral("m"), int(modulo)}});
    };
    EXPECT_EQ(tiene(ModRestaurarBaseDeDatosQUVO), 0);
    EXPECT_EQ(tiene(ModReportesIA), 1);
    EXPECT_EQ(tiene(ModReporteDeDiagnostico), 1);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = :id"),
                     {{QStringLiteral("id"), int(ModReporteDeDiagnostico)}})
                  .toString(),
              QStringLiteral("Reporte de Diagnóstico"));
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = 1")).toString(),
        QStringLiteral("otra"));
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 7"))
                  .toInt(),
              40);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 20"))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Notas FROM Tbl_App_Consecutivos")).toInt(), 500);
    EXPECT_EQ(contar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Consecutivos")), 1);
    // The generator continues after the catalogue's explicit numbers.
    EXPECT_GT(insertReturningId(
                  ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Modulos (Nombre, Padre) VALUES ('0', 99999) "
                                           "RETURNING Id")),
              415);
}

QUVO_MOTORES(FilasIniciales);

} // namespace
