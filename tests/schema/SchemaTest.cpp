/*
 * Checks the declared schema from two sides: as installed in real databases and as text given to
 * the parser. The tests on the fixture read each view, look at the seeded configuration row and
 * run the creation a second time over changed data. Those outside it open no database: they parse
 * small sources and inspect the tables and statements that result. In such a source a table line
 * opens a table, and the indented lines after it belong to that table.
 */
#include "schema/Schema.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// An empty fixture over the shared base; it brings the installed connections in `ctx` and lets
// each test run once per engine.
class Esquema : public prueba::PruebaBase {};

// A view is checked by the engine only when it is read: each one reads on each engine.
TEST_P(Esquema, EveryViewCanBeRead) {
    const struct {
        schema::Database db;
        Connection* cnn;
    } bases[] = {{schema::Database::Main, &ctx->cnn},
                 {schema::Database::Com, &ctx->CnnCom},
                 {schema::Database::Ane, &ctx->CnnAne},
                 {schema::Database::Config, &ctx->cnn2}};
    for (const auto& b : bases) {
        for (const schema::Table& t : schema::tablesOf(b.db)) {
            if (!t.viewSql.isEmpty()) {
                // `WHERE 1 = 0` makes the engine resolve the tables and columns behind the view
                // without fetching a row, so a broken name shows even when the tables are empty.
                EXPECT_NO_THROW(exec(*b.cnn, "SELECT * FROM " + t.name + " WHERE 1 = 0"))
                    << t.name.toStdString();
            }
        }
    }
}

TEST_P(Esquema, SchemaVersionRowInMainAndConfig) {
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")).toString(),
        QStringLiteral("8.1"));
    EXPECT_EQ(
        scalar(ctx->cnn2, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")).toString(),
        QStringLiteral("8.1"));
}

TEST_P(Esquema, CreatingAgainKeepsRowsAndAddsNone) {
    const qint64 antes =
        scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Configuracion")).toLongLong();
    // Stands for a value changed after installation. If creating again rewrote the seeded rows,
    // this X would turn back into the version.
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'X' WHERE Id = 12"));
    schema::createDatabase(ctx->cnn, schema::Database::Main);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Configuracion")).toLongLong(),
              antes);
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")).toString(),
        QStringLiteral("X"));
}

TEST_P(Esquema, AutoIdContinuesAfterExplicitIds) {
    // The seeded rows carry Ids written by hand, up to at least 12. The engine's counter must
    // already be past them, or the first row without an Id would collide with a seeded one.
    const qint64 id = insertReturningId(
        ctx->cnn,
        QStringLiteral(
            "INSERT INTO Tbl_App_Configuracion (Nombre, Valor) VALUES ('Pais', 'MX') RETURNING Id"));
    EXPECT_GT(id, 12);
}

QUVO_MOTORES(Esquema);

TEST(EsquemaTexto, MalformedSourcesAreRejected) {
    // A column with no table line above it has no owner. The sources below fail for an unknown
    // type, a repeated column, an index on a column not declared and an unknown database.
    EXPECT_THROW(schema::parseTables(QStringLiteral("  Id int\n")), std::runtime_error);
    EXPECT_THROW(schema::parseTables(QStringLiteral("table T main\n  Id nonsense\n")), std::runtime_error);
    EXPECT_THROW(schema::parseTables(QStringLiteral("table T main\n  Id int\n  Id int\n")),
                 std::runtime_error);
    EXPECT_THROW(schema::parseTables(QStringLiteral("table T main\n  Id int\n  index Otro\n")),
                 std::runtime_error);
    EXPECT_THROW(schema::parseTables(QStringLiteral("table T elsewhere\n")), std::runtime_error);
    // One source for several rules: two databases on a line, a trailing comment after `--`, and
    // the defaults each type receives when none is written.
    const auto t = schema::parseTables(QStringLiteral("table T main cfg -- c\n  Id autoid\n  P money null\n  "
                                                      "Q double\n  B bool\n  N text(20) default 'x'\n"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].databases.size(), 2);
    // `null` takes away the default an amount would otherwise get. Asking for "p" finds the column
    // P, so the lookup ignores case.
    EXPECT_TRUE(t[0].column(QStringLiteral("p"))->defaultValue.isEmpty());
    // Without `null`, a number starts at 0 and, in the next line, a boolean at FALSE.
    EXPECT_EQ(t[0].column(QStringLiteral("Q"))->defaultValue, QStringLiteral("0"));
    EXPECT_EQ(t[0].column(QStringLiteral("B"))->defaultValue, QStringLiteral("FALSE"));
    EXPECT_EQ(t[0].column(QStringLiteral("N"))->defaultValue, QStringLiteral("'x'"));
}

// A table's storage settings reach the server apart from the CREATE, so an older database's table
// takes them too, and a SQLite file has nothing to take.
TEST(EsquemaTexto, StorageSettingsReachTheServerOnly) {
    // Each value lies outside what its setting takes or is no number at all: 5 is under
    // PostgreSQL's minimum fillfactor of 10 and 101 above its maximum of 100.
    for (const char* malo : {"fillfactor 5", "fillfactor 101", "fillfactor mitad", "vacuuminserts 0",
                             "vacuuminserts -5", "vacuuminserts mil"})
        EXPECT_THROW(schema::parseTables(QStringLiteral("table T main\n  Id int\n  ") + QLatin1String(malo)),
                     std::runtime_error)
            << malo;
    struct Caso {
        const char* linea;
        const char* servidor;
    };
    const Caso casos[] = {
        {"fillfactor 50", "ALTER TABLE T SET (fillfactor = 50)"},
        {"vacuuminserts 10000", "ALTER TABLE T SET (autovacuum_vacuum_insert_threshold = 10000, "
                                "autovacuum_vacuum_insert_scale_factor = 0)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const auto t =
            schema::parseTables(QStringLiteral("table T main\n  Id int key\n  ") + QLatin1String(c.linea));
        ASSERT_EQ(t.size(), 1);
        // Keeps only the statements that change settings, so the CREATE and any others the table
        // needs do not disturb the comparison.
        const auto ajustes = [](const QStringList& sentencias) {
            return sentencias.filter(QStringLiteral("ALTER TABLE T SET"));
        };
        // The list must hold exactly this one statement; a second ALTER would fail as well as a
        // missing one.
        EXPECT_EQ(ajustes(schema::tableStatements(t[0], Dialect::of(Engine::PostgreSQL))),
                  QStringList{QString::fromLatin1(c.servidor)});
        EXPECT_TRUE(ajustes(schema::tableStatements(t[0], Dialect::of(Engine::SQLite))).isEmpty());
    }
}

} // namespace
