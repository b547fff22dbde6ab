// The storage holds every amount and quantity within its range, whatever path writes it.
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// A value of each type a row needs in its columns that take no default.
QVariant valorDe(const schema::Column& c, int n) {
    switch (c.type) {
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return 900000 + n;
    case ColumnType::Double:
    case ColumnType::Money:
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
    QStringList nombres{columna.name};
    QStringList marcas{QStringLiteral(":v")};
    Params p{{QStringLiteral("v"), valor}};
    int n = 0;
    for (const schema::Column& c : t.columns) {
        if (&c == &columna || c.type == ColumnType::AutoId)
            continue;
        if (!c.primaryKey && (!c.notNull || !c.defaultValue.isEmpty()))
            continue;
        const QString marca = QStringLiteral("c%1").arg(++n);
        nombres << c.name;
        marcas << ':' + marca;
        p.insert(marca, valorDe(c, n));
    }
    exec(cnn,
         "INSERT INTO " + t.name + " (" + nombres.join(QStringLiteral(", ")) + ") VALUES (" +
             marcas.join(QStringLiteral(", ")) + ')',
         p);
}

class Rangos : public prueba::PruebaBase {};

// Each range column of every table of every database, one step past each end of its range: the
// engine refuses the row, the message names the column, and the table holds what it held.
TEST_P(Rangos, EveryRangeColumnRefusesAValuePastEitherEnd) {
    const struct {
        schema::Database db;
        Connection* cnn;
    } bases[] = {{schema::Database::Main, &ctx->cnn},
                 {schema::Database::Com, &ctx->CnnCom},
                 {schema::Database::Ane, &ctx->CnnAne},
                 {schema::Database::Config, &ctx->cnn2}};
    int probadas = 0;
    for (const auto& b : bases) {
        for (const schema::Table& t : schema::tablesOf(b.db)) {
            if (!t.viewSql.isEmpty())
                continue;
            const QString contar = "SELECT COUNT(*) FROM " + t.name;
            for (const schema::Column& c : t.columns) {
                if (!schema::hasRange(c))
                    continue;
                const qint64 antes = scalar(*b.cnn, contar).toLongLong();
                for (const double fuera : {schema::rangeMaximum(c) + 0.01, schema::rangeMinimum(c) - 0.01}) {
                    const std::string donde =
                        QString(t.name + '.' + c.name + ' ' + QString::number(fuera, 'f', 2)).toStdString();
                    try {
                        insertar(*b.cnn, t, c, fuera);
                        ADD_FAILURE() << donde << " was stored";
                    } catch (const DbError& e) {
                        EXPECT_EQ(e.falla(), Falla::Rango) << donde << ": " << e.message().toStdString();
                        EXPECT_TRUE(e.message().startsWith("El valor de " + c.name +
                                                           " está fuera del rango "
                                                           "permitido"))
                            << donde << ": " << e.message().toStdString();
                    }
                    EXPECT_EQ(scalar(*b.cnn, contar).toLongLong(), antes) << donde;
                }
                // Each end itself is a value the column holds (each tried alone, and taken back).
                for (const double borde : {schema::rangeMaximum(c), schema::rangeMinimum(c)}) {
                    Transaction tx(*b.cnn);
                    EXPECT_NO_THROW(insertar(*b.cnn, t, c, borde))
                        << QString(t.name + '.' + c.name).toStdString();
                }
                ++probadas;
            }
        }
    }
    EXPECT_GT(probadas, 0);
}

// The refusal of an UPDATE reads the same as an INSERT's, and the row keeps its value.
TEST_P(Rangos, AnUpdatePastTheRangeKeepsTheRowAsItWas) {
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Existencia) VALUES (7, 'Café', 10, "
        "-3)"));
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
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensaje));
        }
    }
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Precio1 FROM Tbl_App_Productos WHERE Id = 7")).toDouble(),
                     10);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 7")).toDouble(), -3);
}

// Through the documents' door: a refusal by range is no lock and no lost session, so the document
// is written once, rolled back whole, and the refusal comes out in the user's words.
TEST_P(Rangos, TheDocumentDoorTriesARefusalOnceAndWritesNothing) {
    int intentos = 0;
    try {
        enDocumento(ctx->cnn, [&] {
            ++intentos;
            sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1) VALUES (8, 'Sal', 5)"));
            sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = Precio1 - 50 WHERE Id = 8"));
        });
        ADD_FAILURE() << "the document was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.falla(), Falla::Rango);
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "El valor de Precio1 está fuera del rango permitido (de 0.00 a 9,999,999,999.99)."));
    }
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos WHERE Id = 8")).toInt(), 0);
}

QUVO_MOTORES(Rangos);

// A money or double column declared tomorrow comes with its range without a word more, and the
// statements that create its table hold it.
TEST(RangosDeclarados, EveryAmountColumnHasItsRange) {
    for (const schema::Table& t : schema::tables())
        for (const schema::Column& c : t.columns)
            if (c.type == ColumnType::Money || c.type == ColumnType::Double) {
                EXPECT_TRUE(schema::hasRange(c)) << QString(t.name + '.' + c.name).toStdString();
                EXPECT_FALSE(schema::rangeRefusal(schema::rangeName(t, c)).isEmpty())
                    << QString(t.name + '.' + c.name).toStdString();
            }
    const QList<schema::Table> nuevas = schema::parseTables(QStringLiteral(
        "table Tbl_App_Nueva main\n  Id autoid\n  Importe money\n  Peso double\n  Costo money nonneg\n"));
    ASSERT_EQ(nuevas.size(), 1);
    const QString crear = schema::createTableStatement(nuevas[0], Dialect::of(Engine::SQLite));
    EXPECT_TRUE(crear.contains("CHECK (Importe BETWEEN -9999999999.99 AND 9999999999.99)"))
        << crear.toStdString();
    EXPECT_TRUE(crear.contains("CHECK (Peso BETWEEN -9999999999.99 AND 9999999999.99)"))
        << crear.toStdString();
    EXPECT_TRUE(crear.contains("CHECK (Costo BETWEEN 0 AND 9999999999.99)")) << crear.toStdString();
    EXPECT_THROW(schema::parseTables(QStringLiteral("table Tbl_App_Mala main\n  Nombre text nonneg\n")),
                 std::runtime_error);
    EXPECT_TRUE(schema::rangeRefusal(QStringLiteral("ux_tbl_app_productos_id")).isEmpty());
}

} // namespace
