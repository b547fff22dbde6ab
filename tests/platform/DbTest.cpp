#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Db : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        exec(ctx->cnn, QStringLiteral("CREATE TABLE t_prueba (Id INTEGER PRIMARY KEY, Nombre VARCHAR(50))"));
        exec(ctx->cnn,
             QStringLiteral("CREATE TABLE t_contador (Id INTEGER PRIMARY KEY, Consecutivo INTEGER)"));
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_contador (Id, Consecutivo) VALUES (1, 10), (2, NULL)"));
    }
    qint64 filas() { return scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toLongLong(); }
};

TEST_P(Db, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    }
    EXPECT_EQ(filas(), 0);
    {
        Transaction tx(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
        tx.commit();
    }
    EXPECT_EQ(filas(), 1);
}

TEST_P(Db, NestedGuardRollsBackOnlyItsPart) {
    Transaction outer(ctx->cnn);
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    {
        Transaction inner(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (2, 'b')"));
    }
    {
        Transaction inner(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, 'c')"));
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(filas(), 2);
    EXPECT_FALSE(first(ctx->cnn, QStringLiteral("SELECT Id FROM t_prueba WHERE Id = 2")).has_value());
}

TEST_P(Db, FailedStatementThrowsAndLeavesNothing) {
    try {
        Transaction tx(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'duplicado')"));
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const DbError&) {
    }
    EXPECT_EQ(filas(), 0);
}

TEST_P(Db, BoundValuesKeepQuotesAndPercent) {
    const QString raro = QStringLiteral("O'Brien 100% \"x\"; DROP TABLE t_prueba");
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, :nombre)"),
         {{QStringLiteral("id"), 7}, {QStringLiteral("nombre"), raro}});
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Nombre FROM t_prueba WHERE Nombre = :n"),
                     {{QStringLiteral("n"), raro}})
                  .toString(),
              raro);
}

TEST_P(Db, CounterGivesConsecutiveNumbersAndRollbackReturnsThem) {
    {
        Transaction tx(ctx->cnn);
        EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1),
                  10);
        EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1),
                  11);
        tx.commit();
    }
    {
        Transaction tx(ctx->cnn);
        EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1),
                  12);
    }
    EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                          QStringLiteral("Id"), 1),
              12);
    // A NULL counter starts at 0.
    EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                          QStringLiteral("Id"), 2),
              0);
    EXPECT_THROW(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                             QStringLiteral("Id"), 99),
                 DbError);
}

TEST_P(Db, TwoConnectionsNeverDrawTheSameNumber) {
    Connection otra(QStringLiteral("otra"));
    otra.open(ctx->cnn.target());
    QList<qint64> vistos;
    for (int i = 0; i < 20; ++i) {
        Connection& c = (i % 2) ? otra : ctx->cnn;
        Transaction tx(c);
        vistos << nextCounter(c, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1);
        tx.commit();
    }
    for (int i = 0; i < vistos.size(); ++i)
        EXPECT_EQ(vistos[i], 10 + i);
}

QUVO_MOTORES(Db);

TEST(Conexion, MissingSqliteFileIsAnErrorNotANewDatabase) {
    QTemporaryDir dir;
    Connection c(QStringLiteral("x"));
    const QString ruta = dir.path() + QStringLiteral("/nada.db");
    EXPECT_THROW(c.open(Target::sqlite(ruta)), DbError);
    EXPECT_FALSE(QFile::exists(ruta));
}

} // namespace
