#include "ContextoGrabado.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"
#include "updater/ActualizarEsquema.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;
using namespace actualizador;

namespace {

QString fuenteAnterior() {
    QFile f(prueba::rutaDeCompilacion(QUVO_ESQUEMA_ANTERIOR));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no fixture");
    return QString::fromUtf8(f.readAll());
}

// Empties a database and gives it the tables of the earlier build.
void crearAnterior(Connection& cnn, schema::Database base) {
    prueba::vaciarBase(cnn);
    for (const QString& s :
         schema::createStatements(schema::parseTables(fuenteAnterior()), base, cnn.dialect(), false))
        exec(cnn, s);
}

// What a database is made of, as the engine's catalogue tells it: tables, views, indexes,
// triggers and every column with its type.
QStringList estructura(Connection& cnn) {
    static const QRegularExpression longitud(QStringLiteral("\\(\\d+\\)$"));
    QStringList s;
    if (cnn.engine() == Engine::SQLite) {
        QStringList tablas;
        for (const QVariantList& r : rowValues(
                 cnn, QStringLiteral(
                          "SELECT type, lower(name) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"))) {
            s << r.at(0).toString() + ' ' + r.at(1).toString();
            if (r.at(0).toString() == QLatin1String("table"))
                tablas << r.at(1).toString();
        }
        for (const QString& t : tablas)
            for (const QVariantList& c :
                 rowValues(cnn,
                           QStringLiteral("SELECT lower(name), upper(type), \"notnull\", "
                                          "dflt_value FROM pragma_table_info(:t)"),
                           {{QStringLiteral("t"), t}}))
                // A text column's declared length limits nothing in SQLite, and the update leaves it
                // as it was: only the kind of column counts.
                s << t + '.' + c.at(0).toString() + ' ' + c.at(1).toString().remove(longitud) + ' ' +
                         c.at(2).toString() + ' ' + text(c.at(3));
    } else {
        for (const QVariantList& r : rowValues(
                 cnn, QStringLiteral("SELECT table_type, table_name FROM information_schema.tables WHERE "
                                     "table_schema = current_schema()")))
            s << r.at(0).toString() + ' ' + r.at(1).toString();
        for (const QVariantList& r : rowValues(
                 cnn, QStringLiteral("SELECT table_name, column_name, data_type, "
                                     "COALESCE(character_maximum_length, 0), is_nullable, "
                                     "COALESCE(column_default, '') FROM information_schema.columns WHERE "
                                     "table_schema = current_schema()")))
            s << r.at(0).toString() + '.' + r.at(1).toString() + ' ' + r.at(2).toString() + ' ' +
                     r.at(3).toString() + ' ' + r.at(4).toString() + ' ' + r.at(5).toString();
        for (const QVariantList& r :
             rowValues(cnn, QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = "
                                           "current_schema()")))
            s << QStringLiteral("index ") + r.at(0).toString() + ' ' + r.at(1).toString();
        // A table's storage settings (fill factor, when the vacuum visits new rows).
        for (const QVariantList& r : rowValues(
                 cnn, QStringLiteral("SELECT relname, array_to_string(reloptions, ',') FROM pg_class WHERE "
                                     "relnamespace = CAST(current_schema() AS regnamespace) AND reloptions "
                                     "IS NOT NULL")))
            s << QStringLiteral("storage ") + r.at(0).toString() + ' ' + r.at(1).toString();
    }
    s.sort();
    return s;
}

class EsquemaAnterior : public prueba::PruebaBase {};

// An older database of this program, on either engine, becomes what a new installation has:
// tables, columns with their types and defaults, indexes, unique keys, text search and views.
// Its rows stay: integer delivery-note codes come back as text, a cashier's two accumulated-cash
// rows become one holding both amounts, and the products are found by the new text search.
// A second run finds nothing to do.
TEST_P(EsquemaAnterior, AnOlderDatabaseIsBroughtUpToANewInstallationsSchema) {
    crearAnterior(ctx->cnn, schema::Database::Main);
    crearAnterior(ctx->CnnCom, schema::Database::Com);
    sql(QStringLiteral("INSERT INTO Tbl_App_KardexRemisiones (Saldo, Codigo, Cantidad) VALUES (7, 12, 1)"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (3, 100.5)"));
    sql(QStringLiteral("INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (3, 20)"));
    sql(QStringLiteral("INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (4, 7)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras) VALUES (:id, :n, :c)"),
        {{QStringLiteral("id"), 5},
         {QStringLiteral("n"), QStringLiteral("Martillo de uña")},
         {QStringLiteral("c"), QStringLiteral("750100")}});
    const QStringList antes = estructura(ctx->cnn);

    QStringList oidos;
    const QStringList cambios =
        ActualizarEsquema(ctx->cnn, schema::Database::Main, [&](const QString& c) { oidos << c; });
    ActualizarEsquema(ctx->CnnCom, schema::Database::Com);
    EXPECT_EQ(oidos, cambios);
    EXPECT_TRUE(cambios.contains(QStringLiteral("Creando Tabla Tbl_App_Timbrados")));
    // The documents' keys, that a save whose COMMIT answer was lost is looked for by.
    EXPECT_TRUE(cambios.contains(QStringLiteral("Creando Tabla Tbl_App_DocumentosGuardados")));
    EXPECT_TRUE(cambios.contains(
        QStringLiteral("Cambiando el tipo de la Variable Codigo de tabla Tbl_App_KardexRemisiones")));
    EXPECT_TRUE(cambios.contains(
        QStringLiteral("Uniendo 1 registros repetidos de tabla Tbl_Tmp_EfectivoAcumulado por Usuario")));
    // The product names' index now holds the Id and the folded name too: made anew, the older one
    // goes.
    EXPECT_TRUE(cambios.contains(QStringLiteral(
        "Creando índice ix_tbl_app_productos_nombre_id_nombrebusqueda de tabla Tbl_App_Productos")));
    EXPECT_TRUE(cambios.contains(
        QStringLiteral("Quitando índice ix_tbl_app_productos_nombre de tabla Tbl_App_Productos")));
    // The sale lines' date and note indexes now carry what the sales report reads.
    for (const char* viejo : {"ix_tbl_app_kardex_fecha", "ix_tbl_app_kardex_saldo"})
        EXPECT_TRUE(cambios.contains(
            QStringLiteral("Quitando índice %1 de tabla Tbl_App_Kardex").arg(QString::fromLatin1(viejo))))
            << viejo;
    EXPECT_NE(antes, estructura(ctx->cnn));

    prueba::InstalacionPrueba nueva(GetParam());
    const auto nuevo = nueva.abrir();
    // PostgreSQL keeps column defaults with their casts: compared as the new file has them.
    const QStringList hoy = estructura(nuevo->cnn);
    const QStringList actualizada = estructura(ctx->cnn);
    QStringList sobran, faltan;
    for (const QString& l : actualizada)
        if (!hoy.contains(l))
            sobran << l;
    for (const QString& l : hoy)
        if (!actualizada.contains(l))
            faltan << l;
    EXPECT_TRUE(sobran.isEmpty() && faltan.isEmpty()) << "de mas:\n"
                                                      << sobran.join(u'\n').toStdString() << "\nfaltan:\n"
                                                      << faltan.join(u'\n').toStdString();
    EXPECT_EQ(estructura(ctx->CnnCom), estructura(nuevo->CnnCom));

    const auto codigo = firstValues(ctx->cnn, QStringLiteral("SELECT Codigo FROM Tbl_App_KardexRemisiones"));
    ASSERT_TRUE(codigo);
    EXPECT_EQ(codigo->at(0).metaType().id(), QMetaType::QString);
    EXPECT_EQ(codigo->at(0).toString(), QStringLiteral("12"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = 3")).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = 3"))
            .toDouble(),
        120.5);
    EXPECT_THROW(sql(QStringLiteral(
                     "INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (4, 1)")),
                 DbError);
    const Dialect& d = ctx->cnn.dialect();
    const QString filtro =
        d.trigramFilter(QStringLiteral("Tbl_App_Productos"), QStringLiteral("Id"), QStringLiteral("q"));
    Params p{{QStringLiteral("n"), likePattern(QStringLiteral("tillo de"), true)}};
    if (!filtro.isEmpty())
        p.insert(QStringLiteral("q"),
                 Dialect::trigramQuery({QStringLiteral("NombreBusqueda")}, QStringLiteral("tillo de")));
    EXPECT_EQ(valor("SELECT Id FROM Tbl_App_Productos WHERE " +
                        (filtro.isEmpty() ? QString() : filtro + " AND ") + "Nombre " + d.ilike() +
                        " :n ESCAPE '\\'",
                    p)
                  .toInt(),
              5);

    EXPECT_EQ(ActualizarEsquema(ctx->cnn, schema::Database::Main), QStringList());
    EXPECT_EQ(ActualizarEsquema(ctx->CnnCom, schema::Database::Com), QStringList());
    EXPECT_EQ(estructura(ctx->cnn), actualizada);
}

// An older file's amounts get their ranges. A value already outside one is replaced by 0 and kept
// as it was, named by its row on every run until corrected, so the documents
// that write such a row go through; from then on a value outside is refused by the storage, naming
// the column, with nothing written.
TEST_P(EsquemaAnterior, RowsOutsideARangeAreBroughtInsideKeptAndNamedUntilCorrected) {
    crearAnterior(ctx->cnn, schema::Database::Main);
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Precio3, Existencia, "
                       "PorcentajeGananciaP8) VALUES (1, 'Arroz', 10, -40, 20000000000, 1e14), "
                       "(2, 'Frijol', 10, 0, 5, 0)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, LimiteCredito) VALUES (3, 'Ana', 2e10)"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Pasivos (Id, Nombre, Saldo) VALUES (4, 'Banco', 29999999999.97)"));
    sql(QStringLiteral("INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (3, 100)"));

    const QStringList avisos = {
        "Tbl_App_Productos \"Arroz\" (Id 1): Precio3 valía -40, fuera del rango permitido (de 0.00 a "
        "9,999,999,999.99); se dejó en 0.00, corrígelo.",
        "Tbl_App_Productos \"Arroz\" (Id 1): Existencia valía 2e+10, fuera del rango permitido (de "
        "-9,999,999,999.99 a 9,999,999,999.99); se dejó en 0.00, corrígelo.",
        "Tbl_App_Productos \"Arroz\" (Id 1): PorcentajeGananciaP8 valía 1e+14, fuera del rango permitido (de "
        "-9,999,999,999.99 a 9,999,999,999.99); se dejó en 0.00, corrígelo.",
        "Tbl_App_Clientes \"Ana\" (Id 3): LimiteCredito valía 2e+10, fuera del rango permitido (de 0.00 a "
        "9,999,999,999.99); se dejó en 0.00, corrígelo.",
        "Tbl_App_Pasivos \"Banco\" (Id 4): Saldo valía 29999999999.97, fuera del rango permitido (de "
        "-9,999,999,999.99 a 9,999,999,999.99); se dejó en 0.00, corrígelo."};
    // The engines write a kept number each its own way: compared as numbers.
    const auto comoNumeros = [](QStringList lineas) {
        static const QRegularExpression valia(QStringLiteral("valía (\\S+),"));
        for (QString& l : lineas)
            if (const auto m = valia.match(l); m.hasMatch())
                l.replace(m.capturedStart(1), m.capturedLength(1), QString::number(m.captured(1).toDouble()));
        return lineas;
    };
    const auto nombrados = [&](const QStringList& cambios) {
        QStringList out;
        for (const QString& c : cambios)
            if (c.endsWith(QStringLiteral("corrígelo.")))
                out << c;
        return comoNumeros(out);
    };
    const QStringList cambios = ActualizarEsquema(ctx->cnn, schema::Database::Main);
    EXPECT_EQ(nombrados(cambios), comoNumeros(avisos)) << cambios.join(u'\n').toStdString();
    EXPECT_TRUE(cambios.contains(QStringLiteral("Creando rangos de tabla Tbl_App_Productos")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ValoresFueraDeRango")).toInt(), 5);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT CAST(Valor AS DOUBLE PRECISION) FROM Tbl_App_ValoresFueraDeRango WHERE "
                             "Columna = 'Precio3'"))
            .toDouble(),
        -40);

    // Guarded as a new installation is: SQLite's table written anew with its CHECKs, no triggers.
    const QSet<QString> guardas = schema::rangeGuards(ctx->cnn);
    const schema::Table& productos = *schema::findTable(QStringLiteral("Tbl_App_Productos"));
    EXPECT_TRUE(schema::rangesLacking(productos, guardas, ctx->cnn.dialect().oneCheckPerTable()).isEmpty());
    EXPECT_FALSE(guardas.contains(QStringLiteral("rg_tbl_app_productos_au")));

    // Every write of those rows goes through: a sale's and a purchase's stock, a price, a payment of
    // the liability.
    for (const char* escribe : {"UPDATE Tbl_App_Productos SET Existencia = Existencia - 1 WHERE Id = 1",
                                "UPDATE Tbl_App_Productos SET Existencia = Existencia + 10 WHERE Id = 1",
                                "UPDATE Tbl_App_Productos SET Precio1 = 11 WHERE Id = 1",
                                "UPDATE Tbl_App_Clientes SET Nombre = 'Ana María' WHERE Id = 3",
                                "UPDATE Tbl_App_Pasivos SET Saldo = Saldo - 100 WHERE Id = 4"})
        EXPECT_NO_THROW(sql(QString::fromUtf8(escribe))) << escribe;

    const struct {
        const char* sql;
        const char* columna;
    } refusals[] = {
        {"INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1) VALUES (5, 'Sal', -1)", "Precio1"},
        {"UPDATE Tbl_App_Productos SET Precio1 = Precio1 + 9999999999.99 WHERE Id = 2", "Precio1"},
        {"UPDATE Tbl_App_Productos SET Existencia = -10000000000 WHERE Id = 2", "Existencia"},
        {"INSERT INTO Tbl_Tmp_EfectivoAcumulado (Usuario, CantidadAcumulada) VALUES (4, 10000000000)",
         "CantidadAcumulada"},
    };
    const QString antes =
        QStringLiteral("SELECT COUNT(*), SUM(Precio1), SUM(Existencia) FROM Tbl_App_Productos");
    const auto filas = firstValues(ctx->cnn, antes);
    for (const auto& r : refusals) {
        try {
            sql(QString::fromUtf8(r.sql));
            ADD_FAILURE() << r.sql << " was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.falla(), Falla::Rango) << r.sql;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("El valor de %1 está fuera del rango permitido")
                                                   .arg(QString::fromUtf8(r.columna))))
                << e.message().toStdString();
        }
        EXPECT_EQ(firstValues(ctx->cnn, antes), filas) << r.sql;
    }

    // Named again on the next run but for what was corrected since; nothing else to do.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio3 = 12, PorcentajeGananciaP8 = 30 WHERE Id = 1"));
    EXPECT_EQ(comoNumeros(ActualizarEsquema(ctx->cnn, schema::Database::Main)), comoNumeros({avisos[3]}));
}

// Rows that break a unique key an older file lacked are merged before the key is made: the
// cashier's cut of a day keeps the row whose amounts were stored, a setting keeps one row.
TEST_P(EsquemaAnterior, DuplicatesAreMergedBeforeTheirUniqueKey) {
    const schema::Table* corte = schema::findTable(QStringLiteral("Tbl_App_CorteDeCaja"));
    const schema::Table* conf = schema::findTable(QStringLiteral("Tbl_App_ConfiguracionV3"));
    sql("DROP INDEX " + schema::uniqueIndexName(*corte, {QStringLiteral("Usuario"), QStringLiteral("Dia")}));
    sql("DROP INDEX " + schema::uniqueIndexName(*conf, {QStringLiteral("Nombre")}));
    const QString insertar =
        QStringLiteral("INSERT INTO Tbl_App_CorteDeCaja (Usuario, Dia, Efectivo, Procesado) "
                       "VALUES (2, '2025-11-05', :efectivo, :procesado)");
    sql(insertar, {{QStringLiteral("efectivo"), 500}, {QStringLiteral("procesado"), true}});
    sql(insertar, {{QStringLiteral("efectivo"), -1}, {QStringLiteral("procesado"), false}});
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_CorteDeCaja (Usuario, Dia, Efectivo) VALUES (3, '2025-11-05', 80)"));
    sql(QStringLiteral("INSERT INTO Tbl_App_ConfiguracionV3 (Nombre, Valor) VALUES ('Repetida', 'a')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_ConfiguracionV3 (Nombre, Valor) VALUES ('Repetida', 'a')"));

    const QStringList cambios = ActualizarEsquema(ctx->cnn, schema::Database::Main);
    EXPECT_TRUE(
        cambios.contains(QStringLiteral("Uniendo 1 registros repetidos de tabla Tbl_App_CorteDeCaja por "
                                        "Usuario, Dia")));
    EXPECT_TRUE(cambios.contains(
        QStringLiteral("Uniendo 1 registros repetidos de tabla Tbl_App_ConfiguracionV3 por Nombre")));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CorteDeCaja WHERE Dia = '2025-11-05'")).toInt(),
        2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Efectivo FROM Tbl_App_CorteDeCaja WHERE Usuario = 2")).toInt(),
              500);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ConfiguracionV3 WHERE Nombre = 'Repetida'"))
                  .toInt(),
              1);
    EXPECT_THROW(sql(insertar, {{QStringLiteral("efectivo"), 1}, {QStringLiteral("procesado"), false}}),
                 DbError);
}

// Another workstation still open on the server changes a cashier's accumulated cash while the
// update merges that cashier's rows: the merge waits for it, and the sum keeps the change.
TEST_P(EsquemaAnterior, AMergeWaitsForAnotherWorkstationsChangeToTheRowsItSums) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "un archivo SQLite admite un solo escritor a la vez";
    const schema::Table* efectivo = schema::findTable(QStringLiteral("Tbl_Tmp_EfectivoAcumulado"));
    sql("DROP INDEX " + schema::uniqueIndexName(*efectivo, {QStringLiteral("Usuario")}));
    sql(QStringLiteral(
        "INSERT INTO Tbl_Tmp_EfectivoAcumulado (Id, Usuario, CantidadAcumulada) VALUES (1, 4, 100)"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_Tmp_EfectivoAcumulado (Id, Usuario, CantidadAcumulada) VALUES (2, 4, 50)"));

    const Target destino = ctx->cnn.target();
    Connection otra(QStringLiteral("otra_caja"));
    otra.open(destino);
    auto cambio = std::make_unique<Transaction>(otra);
    exec(otra,
         QStringLiteral("UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = CantidadAcumulada + 25 "
                        "WHERE Id = 2"));

    std::string falla;
    std::thread actualizacion([&destino, &falla] {
        try {
            Connection c(QStringLiteral("actualizacion"));
            c.open(destino);
            ActualizarEsquema(c, schema::Database::Main);
        } catch (const std::exception& e) {
            falla = e.what();
        }
    });
    // The server says when the update waits for the other workstation's row.
    QDeadlineTimer limite(60000);
    while (valor(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                "AND wait_event_type = 'Lock'"))
                   .toInt() == 0 &&
           !limite.hasExpired()) {
    }
    cambio->commit();
    actualizacion.join();
    ASSERT_EQ(falla, "");
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = 4")).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = 4"))
            .toDouble(),
        175);
}

// A text search an earlier build made over other columns is made again over today's, with its
// contents: on SQLite the search table, on PostgreSQL the per-column indexes.
TEST_P(EsquemaAnterior, ATextSearchOverOtherColumnsIsMadeAgain) {
    const QStringList hoy = estructura(ctx->cnn);
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras) VALUES (77, 'Clavo', 'ABC-7501')"));
    if (GetParam() == Engine::SQLite) {
        for (const char* cola : {"_ai", "_ad", "_au"})
            sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_Texto") + QLatin1String(cola));
        sql(QStringLiteral("DROP TABLE Tbl_App_Productos_Texto"));
        sql(QStringLiteral("CREATE VIRTUAL TABLE Tbl_App_Productos_Texto USING fts5(Nombre, "
                           "content='Tbl_App_Productos', content_rowid='Id', tokenize='trigram')"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Productos_Texto (Tbl_App_Productos_Texto) VALUES ('rebuild')"));
    } else {
        sql(QStringLiteral("DROP INDEX tx_tbl_app_productos_codigodebarras"));
        sql(QStringLiteral("CREATE INDEX tx_tbl_app_productos_viejo ON Tbl_App_Productos USING gin (Nombre "
                           "gin_trgm_ops)"));
    }
    EXPECT_NE(estructura(ctx->cnn), hoy);
    ActualizarEsquema(ctx->cnn, schema::Database::Main);
    EXPECT_EQ(estructura(ctx->cnn), hoy);

    const Dialect& d = ctx->cnn.dialect();
    const QString filtro =
        d.trigramFilter(QStringLiteral("Tbl_App_Productos"), QStringLiteral("Id"), QStringLiteral("q"));
    Params p{{QStringLiteral("c"), likePattern(QStringLiteral("7501"), true)}};
    if (!filtro.isEmpty())
        p.insert(QStringLiteral("q"),
                 Dialect::trigramQuery({QStringLiteral("CodigoDeBarras")}, QStringLiteral("7501")));
    EXPECT_EQ(valor("SELECT Id FROM Tbl_App_Productos WHERE " +
                        (filtro.isEmpty() ? QString() : filtro + " AND ") + "CodigoDeBarras " + d.ilike() +
                        " :c ESCAPE '\\'",
                    p)
                  .toInt(),
              77);
}

// A database made before names were kept folded gets the folded names of the products it holds,
// the triggers that keep them and their index, and a search of the folded names takes it (on
// SQLite, the text table made again over the folded names in place of the names as typed).
TEST_P(EsquemaAnterior, AnOlderDatabaseGetsItsNamesFoldedAndTheirIndex) {
    const QStringList hoy = estructura(ctx->cnn);
    const bool servidor = GetParam() == Engine::PostgreSQL;
    if (servidor) {
        sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_NombreBusqueda ON Tbl_App_Productos"));
        sql(QStringLiteral("DROP INDEX tx_tbl_app_productos_nombrebusqueda"));
    } else {
        sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_NombreBusqueda_ai"));
        sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_NombreBusqueda_au"));
        const QString fts = Dialect::trigramTable(QStringLiteral("Tbl_App_Productos"));
        for (const char* cola : {"_ai", "_ad", "_au"})
            sql("DROP TRIGGER " + fts + QLatin1String(cola));
        sql("DROP TABLE " + fts);
        sql("CREATE VIRTUAL TABLE " + fts +
            " USING fts5(Nombre, Descripcion, CodigoDeBarras, CodigoProveedor, CodigoOriginal, CodigoParte, "
            "content='Tbl_App_Productos', content_rowid='Id', tokenize='trigram')");
    }
    // A file of then had no first holders either: their triggers read the folded names.
    for (const char* cola : {"_ai", "_au"})
        sql(QLatin1String("DROP TRIGGER Tbl_App_Productos_Primeros") + QLatin1String(cola) +
            (servidor ? QStringLiteral(" ON Tbl_App_Productos") : QString()));
    sql(QStringLiteral("DROP TABLE Tbl_App_Productos_Primeros"));
    sql(QStringLiteral("DROP INDEX ix_tbl_app_productos_nombre_id_nombrebusqueda"));
    sql(QStringLiteral("ALTER TABLE Tbl_App_Productos DROP COLUMN NombreBusqueda"));
    Transaction t(ctx->cnn);
    for (int id = 1; id <= 3000; ++id)
        exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (:id, :nombre)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("nombre"),
               id == 1234 ? QStringLiteral("LIMÓN persa") : QStringLiteral("Producto %1").arg(id)}});
    t.commit();
    EXPECT_NE(estructura(ctx->cnn), hoy);
    ActualizarEsquema(ctx->cnn, schema::Database::Main);
    EXPECT_EQ(estructura(ctx->cnn), hoy);

    const Dialect& d = ctx->cnn.dialect();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT NombreBusqueda FROM Tbl_App_Productos WHERE Id = 1234")).toString(),
        QStringLiteral("limon persa"));
    const QString filtro =
        d.trigramFilter(QStringLiteral("Tbl_App_Productos"), QStringLiteral("Id"), QStringLiteral("q"));
    Params p{{QStringLiteral("p"), likePattern(QStringLiteral("LIMON"), true)}};
    if (!filtro.isEmpty())
        p.insert(QStringLiteral("q"),
                 Dialect::trigramQuery({QStringLiteral("NombreBusqueda")}, QStringLiteral("limon")));
    const QString consulta = "SELECT Id FROM Tbl_App_Productos WHERE " +
                             (filtro.isEmpty() ? QString() : filtro + " AND ") +
                             d.likeFolded(QStringLiteral("NombreBusqueda"), QStringLiteral("p"));
    EXPECT_EQ(valor(consulta, p).toInt(), 1234);
    QStringList plan;
    if (servidor) {
        // As the server's vacuum leaves it: the new rows' entries moved from the index's pending
        // list into the index itself, and the table's statistics taken.
        sql(QStringLiteral("VACUUM ANALYZE Tbl_App_Productos"));
        // The server plans a bound value as it plans the same constant.
        QString constante = consulta;
        constante.replace(QStringLiteral(":p"), QStringLiteral("'%LIMON%'"));
        for (const QVariantList& r : rowValues(ctx->cnn, "EXPLAIN " + constante))
            plan << r.at(0).toString();
        EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("tx_tbl_app_productos_nombrebusqueda")))
            << plan.join(u'\n').toStdString();
    } else {
        for (const QVariantList& r : rowValues(ctx->cnn, "EXPLAIN QUERY PLAN " + consulta, p))
            plan << r.at(3).toString();
        EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("VIRTUAL TABLE INDEX")))
            << plan.join(u'\n').toStdString();
    }
}

// On PostgreSQL the short-text pieces of inserted products are taken once per statement: a database
// whose trigger still takes them row by row gets today's, and a multi-row insert adds its pieces.
TEST_P(EsquemaAnterior, TheShortTextInsertTriggerRunsOncePerStatement) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite's triggers run row by row";
    sql(QStringLiteral("DROP TRIGGER Tbl_App_Productos_Cortos_ai ON Tbl_App_Productos"));
    sql(QStringLiteral(
        "CREATE TRIGGER Tbl_App_Productos_Cortos_ai AFTER INSERT ON Tbl_App_Productos FOR EACH "
        "ROW EXECUTE FUNCTION tbl_app_productos_cortos()"));
    const auto porSentencia = [&] {
        // Bit 0 of a trigger's type marks one run per row.
        return valor(QStringLiteral("SELECT tgtype & 1 FROM pg_trigger WHERE tgname = "
                                    "'tbl_app_productos_cortos_ai'"))
                   .toInt() == 0;
    };
    EXPECT_FALSE(porSentencia());
    ActualizarEsquema(ctx->cnn, schema::Database::Main);
    EXPECT_TRUE(porSentencia());
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre) VALUES (901, 'Zq'), (902, 'Wj')"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos_Cortos WHERE Texto IN ('zq', 'wj') "
                             "AND Columna = 'Nombre'"))
            .toInt(),
        2);
}

// The factory templates a company's folder lacks are written there; a template the shop changed
// stays as it is.
TEST_P(EsquemaAnterior, CopiesTheMissingTemplatesWithoutOverwriting) {
    const QString raiz = instalacion->raiz();
    const QString carpeta = raiz + QStringLiteral("Sucursal2/Reportes/");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QStringList fabrica =
        QDir(raiz + QStringLiteral("Compartido/RestoreReports/")).entryList(QDir::Files);
    ASSERT_FALSE(fabrica.isEmpty());
    const QString propia = carpeta + fabrica.first();
    {
        QFile f(propia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<hecha en la tienda/>");
    }
    QFile::remove(raiz + QStringLiteral("Reportes/") + fabrica.last());
    prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.1"));
    g.ctx.raizInstalacion = raiz;
    g.ctx.carpetaEmpresa = QStringLiteral("Sucursal2");
    LlamarActualizaciones(g.ctx);
    EXPECT_FALSE(g.ctx.fallo) << g.bitacora.join(u'\n').toStdString();
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), fabrica);
    QFile f(propia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<hecha en la tienda/>"));
    // The principal's working copies are the company's when no folder is named.
    EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("Reportes/") + fabrica.last()));
    g.ctx.carpetaEmpresa.clear();
    LlamarActualizaciones(g.ctx);
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("Reportes/") + fabrica.last()));
}

// Credits invoiced before the invoiced amount was kept get it from their invoices: a note invoiced
// alone whose credit nothing paid before, the invoice's total (its withholdings off); notes
// invoiced together, the credit's amount with what goods given back since took off it. A note not
// invoiced keeps none, and a second run changes nothing.
TEST_P(EsquemaAnterior, LosCreditosFacturadosTomanLoFacturadoDeSuFactura) {
    crearAnterior(ctx->cnn, schema::Database::Main);
    crearAnterior(ctx->CnnCom, schema::Database::Com);
    const QDateTime factura(QDate(2025, 3, 1), QTime(10, 0));
    const struct {
        int nota;
        const char* folio;
        double total, credito;
        QVariant facturada; // what the update works out
    } casos[] = {
        {1, "5", 1160.00, 953.33, 953.33},
        {2, "6", 1160.00, 1160.00, 1160.00},
        {3, "6", 580.00, 464.00, 580.00},
        {4, "0", 100.00, 100.00, QVariant()},
    };
    for (const auto& c : casos) {
        const bool facturada = QLatin1String(c.folio) != QLatin1String("0");
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Saldos (Id, Total, Factura, FechaFactura) VALUES (:id, :total, "
                ":folio, :fecha)"),
            {{QStringLiteral("id"), c.nota},
             {QStringLiteral("total"), c.total},
             {QStringLiteral("folio"), QString::fromLatin1(c.folio)},
             {QStringLiteral("fecha"),
              facturada ? QVariant(factura) : QVariant(QMetaType(QMetaType::QDateTime))}});
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_Credito (Id, Cliente, Cantidad, Documento, Fecha, Saldo, Pagado) "
                "VALUES (:id, 1, :cantidad, :id, :fecha, :cantidad, FALSE)"),
            {{QStringLiteral("id"), c.nota},
             {QStringLiteral("cantidad"), c.credito},
             {QStringLiteral("fecha"), factura.addDays(-1)}});
    }
    for (const auto& [folio, total] : {std::pair{5, 953.33}, std::pair{6, 1740.00}, std::pair{6, 1740.00}})
        sql(QStringLiteral("INSERT INTO Tbl_App_SaldosCFDI (Folio, Total) VALUES (:folio, :total)"),
            {{QStringLiteral("folio"), folio}, {QStringLiteral("total"), total}});
    // One of the box's goods given back after the invoice of notes 2 and 3.
    sql(QStringLiteral("INSERT INTO Tbl_App_KardexDevolucionesInv (Codigo, Cantidad, Subtotal, Fecha, Saldo) "
                       "VALUES (116, 1, 116, :fecha, 3)"),
        {{QStringLiteral("fecha"), factura.addDays(2)}});
    prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.1"));
    for (int corrida = 0; corrida < 2; ++corrida) {
        LlamarActualizaciones(g.ctx);
        EXPECT_FALSE(g.ctx.fallo) << g.bitacora.join(u'\n').toStdString();
        for (const auto& c : casos) {
            const QVariant v =
                valor(QStringLiteral("SELECT CantidadFacturada FROM Tbl_App_Credito WHERE Id = :id"),
                      {{QStringLiteral("id"), c.nota}});
            EXPECT_EQ(v.isNull(), c.facturada.isNull()) << c.nota;
            if (!c.facturada.isNull()) {
                EXPECT_DOUBLE_EQ(v.toDouble(), c.facturada.toDouble()) << c.nota;
            }
        }
    }
}

QUVO_MOTORES(EsquemaAnterior);

} // namespace
