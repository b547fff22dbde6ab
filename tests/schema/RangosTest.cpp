// The storage holds every amount and quantity within its range, whatever path writes it.
#include "platform/db/MultiRow.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlBound.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// A value of each type a row needs in its columns that take no default.
QVariant valorDe(const schema::Column& c, int n) {
    // The same `n` gives the same value on each call (n = 3 gives 900003 for an integer and "R3"
    // for a text), so two stored rows of one table could clash on their keys. The tests below
    // therefore keep none of the rows made with these values.
    switch (c.type) {
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return 900000 + n;
    case ColumnType::Double:
    case ColumnType::Money:
        // Zero lies inside both forms of range seen here, from 0 up and from the negative end up,
        // so a filler amount does not trip a range of its own and hide the column under test.
        return 0.0;
    case ColumnType::Boolean:
        return false;
    case ColumnType::DateTime:
        return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    case ColumnType::Blob:
        return QByteArray("x");
    default:
        return QStringLiteral("R%1").arg(n);
    }
}

// One row of `t` holding `valor` in `columna`, with whatever else the table insists on.
void insertar(Connection& cnn, const schema::Table& t, const schema::Column& columna, double valor) {
    // The column under test goes first as `:v`; the fillers follow as `:c1`, `:c2` and so on.
    // Names, markers and parameters have to grow in step, since the statement pairs names and
    // markers by position.
    QStringList nombres{columna.name};
    QStringList marcas{QStringLiteral(":v")};
    Params p{{QStringLiteral("v"), valor}};
    int n = 0;
    for (const schema::Column& c : t.columns) {
        // Compared by address, so `columna` must be a reference to an element of `t.columns`. A
        // copy would not match, and the column would be named twice in the INSERT. An AutoId is
        // left for the engine to number.
        if (&c == &columna || c.type == ColumnType::AutoId)
            continue;
        // A column that takes NULL or has a default can stay out of the statement. A primary key
        // is filled in whatever its other marks say.
        if (!c.primaryKey && (!c.notNull || !c.defaultValue.isEmpty()))
            continue;
        // Counted up before use, so the first filler is `c1`, and an integer there receives
        // 900001.
        const QString marca = QStringLiteral("c%1").arg(++n);
        nombres << c.name;
        marcas << ':' + marca;
        p.insert(marca, valorDe(c, n));
    }
    // Names and markers are joined into the text while the values travel as parameters. A table T
    // whose key is Id gives "INSERT INTO T (Precio1, Id) VALUES (:v, :c1)".
    exec(cnn,
         "INSERT INTO " + t.name + " (" + nombres.join(QStringLiteral(", ")) + ") VALUES (" +
             marcas.join(QStringLiteral(", ")) + ')',
         p);
}

// Adds nothing to its base, from which the tests take `ctx`, `sql` and `valor`. It exists so that
// the TEST_P bodies have a name of their own to be run under for each engine.
class Rangos : public prueba::PruebaBase {};

// Each range column of every table of every database, one step past each end of its range: the
// engine refuses the row, the message names the column, and the table holds what it held.
TEST_P(Rangos, EveryRangeColumnRefusesAValuePastEitherEnd) {
    // Pairs each declared database with the connection that holds it. A wrong pair would send a
    // table's INSERT to a database where that table may not exist.
    const struct {
        schema::Database db;
        Connection* cnn;
    } bases[] = {{schema::Database::Main, &ctx->cnn},
                 {schema::Database::Com, &ctx->CnnCom},
                 {schema::Database::Ane, &ctx->CnnAne},
                 {schema::Database::Config, &ctx->cnn2}};
    // Counts the columns tried, because loops that find nothing to try would otherwise pass in
    // silence.
    int probadas = 0;
    for (const auto& b : bases) {
        for (const schema::Table& t : schema::tablesOf(b.db)) {
            // A view has no rows of its own to write, so only real tables are tried.
            if (!t.viewSql.isEmpty())
                continue;
            const QString contar = "SELECT COUNT(*) FROM " + t.name;
            for (const schema::Column& c : t.columns) {
                if (!schema::hasRange(c))
                    continue;
                // Taken before either refusal; both attempts on this column are measured against
                // the same count.
                const qint64 antes = scalar(*b.cnn, contar).toLongLong();
                // One hundredth is the smallest step of an amount with two decimals: a maximum of
                // 9,999,999,999.99 gives 10,000,000,000.00 and a minimum of 0 gives -0.01. A
                // double still tells hundredths apart at that size, where its neighbouring values
                // lie about 0.000002 from each other.
                for (const double fuera : {schema::rangeMaximum(c) + 0.01, schema::rangeMinimum(c) - 0.01}) {
                    const std::string donde =
                        QString(t.name + '.' + c.name + ' ' + QString::number(fuera, 'f', 2)).toStdString();
                    try {
                        // Expected to throw. If it returns, the next line records the failure and
                        // the loop goes on to the remaining columns.
                        insertar(*b.cnn, t, c, fuera);
                        ADD_FAILURE() << donde << " was stored";
                    } catch (const DbError& e) {
                        // The kind is checked besides the text, so a DbError raised by a filler
                        // value or a missing column does not pass for a range refusal.
                        EXPECT_EQ(e.falla(), Falla::Rango) << donde << ": " << e.message().toStdString();
                        // Only the beginning is compared, since the two ends that close the
                        // message differ from column to column.
                        EXPECT_TRUE(e.message().startsWith("El valor de " + c.name +
                                                           " está fuera del rango "
                                                           "permitido"))
                            << donde << ": " << e.message().toStdString();
                    }
                    // Checked after the catch, so it also covers an engine that reports the
                    // refusal and yet keeps the row.
                    EXPECT_EQ(scalar(*b.cnn, contar).toLongLong(), antes) << donde;
                }
                // Each end itself is a value the column holds (each tried alone, and taken back).
                for (const double borde : {schema::rangeMaximum(c), schema::rangeMinimum(c)}) {
                    // Opened anew for each end and left without a commit, so the row is gone when
                    // the scope closes. Both ends use the same filler keys, and the second INSERT
                    // would clash with the first if that row stayed.
                    Transaction tx(*b.cnn);
                    EXPECT_NO_THROW(insertar(*b.cnn, t, c, borde))
                        << QString(t.name + '.' + c.name).toStdString();
                }
                ++probadas;
            }
        }
    }
    // Fails if `tablesOf` gave no tables or `hasRange` answered false for each column, cases in
    // which nothing above would have been checked.
    EXPECT_GT(probadas, 0);
}

// The refusal of an UPDATE reads the same as an INSERT's, and the row keeps its value.
TEST_P(Rangos, AnUpdatePastTheRangeKeepsTheRowAsItWas) {
    // A stock of -3 is a valid start, because Existencia may go below zero while Precio1 may not.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Existencia) VALUES (7, 'Café', 10, "
        "-3)"));
    // Worked from the row above: 10 - 50 = -40 falls under 0; 10 + 9,999,999,999.99 =
    // 10,000,000,009.99 passes the top; -3 - 9,999,999,999.99 = -10,000,000,002.99 passes the
    // bottom. Each case counts on the one before it having left the row unchanged.
    const struct {
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"UPDATE Tbl_App_Productos SET Precio1 = Precio1 - 50 WHERE Id = 7",
         "El valor de Precio1 está fuera del rango permitido (de 0.00 a 9,999,999,999.99)."},
        {"UPDATE Tbl_App_Productos SET Precio1 = Precio1 + 9999999999.99 WHERE Id = 7",
         "El valor de Precio1 está fuera del rango permitido (de 0.00 a 9,999,999,999.99)."},
        {"UPDATE Tbl_App_Productos SET Existencia = Existencia - 9999999999.99 WHERE Id = 7",
         "El valor de Existencia está fuera del rango permitido (de -9,999,999,999.99 a 9,999,999,999.99)."},
    };
    for (const auto& caso : casos) {
        try {
            sql(QString::fromUtf8(caso.sql));
            ADD_FAILURE() << caso.sql << " was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.falla(), Falla::Rango);
            // The whole sentence is compared here, with both ends and their thousands separators.
            // The literal is UTF-8, so reading it as Latin-1 would split each accented letter in
            // two.
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensaje));
        }
    }
    // Had a refused UPDATE been stored, this would read -40 or some other amount instead of the 10
    // inserted.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 7")).toDouble(),
                     10);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 7")).toDouble(), -3);
}

// Through the documents' door: a refusal by range is no lock and no lost session, so the document
// is written once, rolled back whole, and the refusal comes out in the user's words.
TEST_P(Rangos, TheDocumentDoorTriesARefusalOnceAndWritesNothing) {
    // Lives outside the lambda and is captured by reference, so it adds up the runs of the body,
    // and a repeated attempt would show as 2.
    int intentos = 0;
    try {
        enDocumento(ctx->cnn, [&] {
            ++intentos;
            // A price of 5 is inside the range, so this statement goes through and leaves
            // something to be undone when the next one is refused.
            sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1) VALUES (8, 'Sal', 5)"));
            // 5 - 50 = -45, under the minimum of 0: the refusal comes from the second statement of
            // the document, not the first.
            sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = Precio1 - 50 WHERE Id = 8"));
        });
        ADD_FAILURE() << "the document was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.falla(), Falla::Rango);
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "El valor de Precio1 está fuera del rango permitido (de 0.00 a 9,999,999,999.99)."));
    }
    // Repeating helps against a lock or a lost session, but the same amounts would be refused
    // again each time.
    EXPECT_EQ(intentos, 1);
    // Zero shows that the accepted INSERT went back together with the refused UPDATE.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos WHERE Id = 8")).toInt(), 0);
}

// Every road to either engine meets the storage's own refusal and tells it the same way: the
// field and its range, of kind Rango, nothing written.
TEST_P(Rangos, EveryRoadTellsARealRefusalByItsField) {
    // The name holds a comma on purpose: a message worked out by cutting the text of a row at its
    // commas would set the later values against the wrong columns.
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Existencia) VALUES (7, 'Café, "
                       "de olla', 10, 5)"));
    const QString bajar = QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = Precio1 - 50 WHERE Id = 7");
    // RETURNING makes the UPDATE give back a row, so the helpers that read results can carry the
    // same refused write.
    const QString devolver = bajar + QStringLiteral(" RETURNING Precio1");
    const QString precio =
        QStringLiteral("El valor de Precio1 está fuera del rango permitido (de 0.00 a 9,999,999,999.99).");
    const QString existencia = QStringLiteral(
        "El valor de Existencia está fuera del rango permitido (de -9,999,999,999.99 a 9,999,999,999.99).");
    Connection& cnn = ctx->cnn;
    // `camino` labels the failures, `escribir` makes the write and `mensaje` is the exact sentence
    // expected. The lambdas capture by reference and are called before this test returns, while
    // the captured strings still live.
    const struct {
        const char* camino;
        std::function<void()> escribir;
        QString mensaje;
    } caminos[] = {
        {"exec", [&] { exec(cnn, bajar); }, precio},
        {"execCount", [&] { execCount(cnn, bajar); }, precio},
        {"scalar", [&] { scalar(cnn, devolver); }, precio},
        {"rowValues", [&] { rowValues(cnn, devolver); }, precio},
        {"firstValues", [&] { firstValues(cnn, devolver); }, precio},
        {"rows", [&] { rows(cnn, devolver); }, precio},
        {"insertReturningId",
         [&] {
             // A price of -1 is under the minimum of 0. Id 8 is free at each run, since no earlier
             // road managed to store it.
             insertReturningId(cnn,
                               QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1) VALUES "
                                              "(8, 'Sal', :p) RETURNING Id"),
                               {{QStringLiteral("p"), -1}});
         },
         precio},
        {"execCountBound",
         [&] {
             // Names and values are matched by position, e with 2e10 and id with 7. 2e10 is above
             // the top of 9,999,999,999.99.
             execCountBound(cnn,
                            QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = :e WHERE Id = :id"),
                            {QStringLiteral("e"), QStringLiteral("id")}, {2e10, 7});
         },
         existencia},
        {"execRows",
         [&] {
             // The first row, at price 1, is valid and only the second, at 1e11, is out of range.
             // The refusal has to take both, or the count at the end would find row 8. The name
             // "Sal, fina" repeats the comma trap among bound values.
             execRows(cnn, QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1) VALUES"),
                      QStringLiteral("(:id, :nombre, :p)"), {},
                      {{{QStringLiteral("id"), 8},
                        {QStringLiteral("nombre"), QStringLiteral("Sal, fina")},
                        {QStringLiteral("p"), 1}},
                       {{QStringLiteral("id"), 9},
                        {QStringLiteral("nombre"), QStringLiteral("Azúcar")},
                        {QStringLiteral("p"), 1e11}}});
         },
         precio},
        {"updateRows",
         [&] {
             // Both engines name the columns of a bare VALUES list `column1` and `column2`, hence
             // the names in the SET and the WHERE. The casts give each parameter its type, which
             // PostgreSQL would otherwise take as text in such a list. -2e10 is under the minimum.
             updateRows(cnn,
                        QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = v.column2 FROM (VALUES"),
                        QStringLiteral("(CAST(:id AS INTEGER), CAST(:e AS DOUBLE PRECISION))"),
                        QStringLiteral(") AS v WHERE Tbl_App_Productos.Id = v.column1"),
                        {{{QStringLiteral("id"), 7}, {QStringLiteral("e"), -2e10}}});
         },
         existencia},
    };
    for (const auto& c : caminos) {
        SCOPED_TRACE(c.camino);
        // Twice: the second run takes the statement the engine kept from the first.
        for (int vez = 0; vez < 2; ++vez) {
            try {
                c.escribir();
                ADD_FAILURE() << "stored";
            } catch (const DbError& e) {
                EXPECT_EQ(e.falla(), Falla::Rango) << e.message().toStdString();
                EXPECT_EQ(e.message(), c.mensaje);
            }
        }
    }
    // Only the row of Id 7 remains: neither Id 8 nor Id 9 came in by one of the roads that insert,
    // on the first run or the second.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 7")).toDouble(),
                     10);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 7")).toDouble(), 5);
}

// The guards an earlier build gave a table (the server's CHECK per column, unchecked against the rows
// it held; SQLite's triggers) check every column of a written row, so a value kept from before
// stopped every write of its row. The update replaces them with today's, after bringing the row
// inside and keeping what it held: the row takes writes again, and a value outside is still refused.
TEST_P(Rangos, AnEarlierLayoutIsReplacedAndItsRowsBroughtInside) {
    const schema::Table& t = *schema::findTable(QStringLiteral("Tbl_App_Productos"));
    Connection& cnn = ctx->cnn;
    // Chooses which earlier layout to rebuild: CHECK constraints added column by column on the
    // server, a pair of triggers on SQLite.
    const bool servidor = cnn.dialect().oneCheckPerTable();
    QStringList columnas;
    for (const schema::Column& c : t.columns)
        if (schema::hasRange(c))
            columnas << c.name;
    // Precio3 at -40 is the value kept from before, while Precio1 at 10 is valid. The row can only
    // enter while no guard stands on the table, so both branches insert it between removing
    // today's guards and adding the old ones.
    const QString fila =
        QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Precio3) VALUES (7, "
                       "'Refresco pieza', 10, -40)");
    if (servidor) {
        // Today's single CHECK goes first, as it would refuse the -40 of the next statement.
        sql("ALTER TABLE Tbl_App_Productos DROP CONSTRAINT " + schema::tableRangeName(t));
        sql(fila);
        // NOT VALID leaves the rows already stored unchecked, so the -40 stays, but a later write
        // of that row is checked in full.
        for (const schema::Column& c : t.columns)
            if (schema::hasRange(c))
                sql("ALTER TABLE Tbl_App_Productos ADD " + schema::rangeConstraint(t, c) + " NOT VALID");
    } else {
        sql(QStringLiteral("DROP TABLE Tbl_App_Productos"));
        // Created without its ranges, so that the next statement can store the -40.
        sql(schema::createTableStatement(t, cnn.dialect(), {}, false));
        sql(fila);
        // Gathers one SELECT per range column, and each trigger runs them all. That is why one bad
        // value blocks an UPDATE of some other column. RAISE words its message as a failed CHECK
        // with the range's name, the form the engine gives for a real one.
        QStringList rechazos;
        for (const schema::Column& c : t.columns)
            if (schema::hasRange(c))
                rechazos << "SELECT RAISE(ABORT, 'CHECK constraint failed: " + schema::rangeName(t, c) +
                                "') WHERE NOT (" + schema::rangeCondition(c, "new." + c.name) + ");";
        // The first letter of the event in lower case ends the name, giving
        // `rg_tbl_app_productos_i` and `rg_tbl_app_productos_u`; the second is looked for again
        // further down.
        for (const char* evento : {"INSERT", "UPDATE"})
            sql("CREATE TRIGGER rg_tbl_app_productos_" + QString::fromLatin1(evento).left(1).toLower() +
                " BEFORE " + QLatin1String(evento) + " ON Tbl_App_Productos BEGIN " + rechazos.join(u' ') +
                " END");
    }
    const QString vender =
        QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = Existencia - 1 WHERE Id = 7");
    // Only Existencia changes, and -1 is allowed there. The refusal comes from the -40 in Precio3,
    // which the old guards check as well.
    EXPECT_THROW(sql(vender), DbError);

    const QStringList avisos = schema::installRanges(cnn, schema::Database::Main);
    // Stops the test here if the list is empty, because the next check reads `avisos[0]`.
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos[0].startsWith(
        QStringLiteral("Tbl_App_Productos \"Refresco pieza\" (Id 7): Precio3 valía -40")))
        << avisos[0].toStdString();
    // The very statement refused before the update goes through now.
    EXPECT_NO_THROW(sql(vender));
    // -40 was moved to 0, the nearer end of the range; the value it had survives in the notice.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio3 FROM Tbl_App_Productos WHERE Id = 7")).toDouble(),
                     0);
    // One sale, not two: the stock went from 0 to -1, so the refused attempt left no trace.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 7")).toDouble(), -1);
    // Reads from the database the names of the guards standing now; `rangesLacking` compares them
    // with the ones the table needs, and an empty answer means none is missing.
    const QSet<QString> guardas = schema::rangeGuards(cnn);
    EXPECT_TRUE(schema::rangesLacking(t, guardas, servidor).isEmpty());
    if (servidor) {
        // Expects one single CHECK, named for the table and followed by "true". A leftover
        // constraint per column would lengthen the list, and one still marked NOT VALID would read
        // "false".
        EXPECT_EQ(
            valor(QStringLiteral("SELECT string_agg(conname || ' ' || convalidated, ', ') FROM pg_constraint "
                                 "WHERE conrelid = to_regclass('tbl_app_productos') AND contype = 'c'"))
                .toString(),
            schema::tableRangeName(t) + QStringLiteral(" true"));
    } else {
        // The old trigger must be gone and not merely joined by the new one, since while it stands
        // it goes on checking the whole row.
        EXPECT_FALSE(guardas.contains(QStringLiteral("rg_tbl_app_productos_u")));
        EXPECT_TRUE(guardas.contains(QStringLiteral("rg_tbl_app_productos_au")));
    }
    try {
        // Bringing the row inside must not have left the table open: -1 is under the minimum, and
        // the new guard has to say so.
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = -1 WHERE Id = 7"));
        ADD_FAILURE() << "stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "El valor de Precio1 está fuera del rango permitido (de 0.00 a 9,999,999,999.99)."));
    }
    // Named on every run until corrected.
    EXPECT_EQ(schema::installRanges(cnn, schema::Database::Main), avisos);
    // Once a price is written in place of the 0, the notice has nothing left to ask and the next
    // run returns an empty list.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio3 = 12 WHERE Id = 7"));
    EXPECT_TRUE(schema::installRanges(cnn, schema::Database::Main).isEmpty());
}

// TEST_P bodies run only when instantiated. The test after this line opens no database, so it
// stands outside the fixture and runs once.
QUVO_MOTORES(Rangos);

// A money or double column declared tomorrow comes with its range without a word more, and the
// statements that create its table hold it.
TEST(RangosDeclarados, EveryAmountColumnHasItsRange) {
    for (const schema::Table& t : schema::tables())
        for (const schema::Column& c : t.columns)
            if (c.type == ColumnType::Money || c.type == ColumnType::Double) {
                // Walks the real schema, so a column added there falls under this check with no
                // change here.
                EXPECT_TRUE(schema::hasRange(c)) << QString(t.name + '.' + c.name).toStdString();
                // The engine reports a broken constraint by its name. A name that `rangeRefusal`
                // cannot turn back into a sentence would leave the user without the field and its
                // ends.
                EXPECT_FALSE(schema::rangeRefusal(schema::rangeName(t, c)).isEmpty())
                    << QString(t.name + '.' + c.name).toStdString();
            }
    // Importe and Peso declare nothing about a range and must still get both ends, while `nonneg`
    // lifts the lower end of Costo to 0.
    const QList<schema::Table> nuevas = schema::parseTables(QStringLiteral(
        "table Tbl_App_Nueva main\n  Id autoid\n  Importe money\n  Peso double\n  Costo money nonneg\n"));
    ASSERT_EQ(nuevas.size(), 1);
    const QString crear = schema::createTableStatement(nuevas[0], Dialect::of(Engine::SQLite));
    EXPECT_TRUE(crear.contains("CHECK (Importe BETWEEN -9999999999.99 AND 9999999999.99)"))
        << crear.toStdString();
    EXPECT_TRUE(crear.contains("CHECK (Peso BETWEEN -9999999999.99 AND 9999999999.99)"))
        << crear.toStdString();
    EXPECT_TRUE(crear.contains("CHECK (Costo BETWEEN 0 AND 9999999999.99)")) << crear.toStdString();
    // The server holds a table's ranges in one CHECK: it prepares each one again for every write.
    const QString servidor = schema::createTableStatement(nuevas[0], Dialect::of(Engine::PostgreSQL));
    // Columns are grouped by type, Importe and Costo apart from Peso, and then by lower end. With
    // Importe 5 and Costo -1, GREATEST gives 5 and passes, but LEAST(Costo) is -1 and the row is
    // refused. PostgreSQL's GREATEST and LEAST skip NULLs, so an empty column does not hide the
    // others of its group.
    EXPECT_TRUE(
        servidor.contains("CONSTRAINT " + schema::tableRangeName(nuevas[0]) +
                          " CHECK (GREATEST(Importe, Costo) <= 9999999999.99 AND LEAST(Costo) >= 0 "
                          "AND LEAST(Importe) >= -9999999999.99 AND GREATEST(Peso) <= 9999999999.99 AND "
                          "LEAST(Peso) >= -9999999999.99)"))
        << servidor.toStdString();
    EXPECT_FALSE(servidor.contains(QStringLiteral("BETWEEN"))) << servidor.toStdString();
    // A minimum means nothing for a text, so the declaration is refused when parsed and not when
    // some table is created.
    EXPECT_THROW(schema::parseTables(QStringLiteral("table Tbl_App_Mala main\n  Nombre text nonneg\n")),
                 std::runtime_error);
    // The name of an index is no range: the empty answer keeps another constraint's failure from
    // being told as an amount out of range.
    EXPECT_TRUE(schema::rangeRefusal(QStringLiteral("ux_tbl_app_productos_id")).isEmpty());
}

} // namespace
