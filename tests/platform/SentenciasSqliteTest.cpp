#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlBound.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace platform::db;

namespace {

// A SQLite file of its own with a column of no type, which keeps each value as it was bound.
class SentenciasSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driverHandleUsable());
        ASSERT_TRUE(dir.isValid());
        ruta = dir.path() + QStringLiteral("/sentencias.db");
        cnn.create(Target::sqlite(ruta));
        exec(cnn, QStringLiteral("CREATE TABLE t_valor (Id INTEGER PRIMARY KEY, V)"));
    }
    // The stored kind and SQLite's own literal of the value: equal only for the same bytes.
    QString guardado(int id) {
        const auto v = firstValues(cnn,
                                   QStringLiteral("SELECT typeof(V) || ' ' || quote(V) FROM t_valor "
                                                  "WHERE Id = :id"),
                                   {{QStringLiteral("id"), id}});
        return v ? v->value(0).toString() : QStringLiteral("(sin fila)");
    }
    // Whether the statement runs on the session's own SQLite statement, as a write or as a read.
    bool guardadaPorElArchivo(const QString& sql, bool filas = false) {
        const StatementCache::FileStatement* f = cnn.statements().findFile(sql);
        return f && f->stmt && f->rows == filas;
    }

    QTemporaryDir dir;
    QString ruta;
    Connection cnn{QStringLiteral("sentencias")};
};

const QString kAlta = QStringLiteral("INSERT INTO t_valor (Id, V) VALUES (:id, :v)");

// Writes kept prepared on the file store each value as the driver does when it runs the statement
// itself: texts (quotes, accents, NUL, empty, null), numbers at their edges, moments of each kind,
// days, hours, bytes, and the kinds the driver writes as text.
TEST_F(SentenciasSqlite, KeptWritesStoreWhatTheDriverStores) {
    const QDate dia(2026, 3, 1);
    const QVariant casos[] = {
        QStringLiteral("O'Brien \\ 100% :x ñandú"),
        QString(),
        QStringLiteral(""),
        QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
        QVariant(),
        QVariant(QMetaType::fromType<int>()),
        5,
        -1,
        std::numeric_limits<int>::min(),
        true,
        false,
        uint(4000000000u),
        qlonglong(-9007199254740993),
        std::numeric_limits<qlonglong>::max(),
        0.1 + 0.2,
        1e-300,
        std::nan(""),
        float(1.1f),
        short(-3),
        std::numeric_limits<qulonglong>::max(),
        QChar(u'ñ'),
        QDateTime(dia, QTime(10, 30, 15, 250)),
        QDateTime(dia, QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(dia, QTime(0, 0), Qt::OffsetFromUTC, -6 * 3600),
        QDateTime(),
        QVariant(QMetaType::fromType<QDateTime>()),
        QDate(2024, 2, 29),
        QDate(),
        QTime(12, 0, 0, 1),
        QTime(),
        QByteArray("a\0b", 3),
        QByteArray(),
        QByteArray(""),
    };
    int id = 0;
    for (const QVariant& v : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(v.typeName()), v.toString()).toStdString());
        const int porQt = ++id, guardada = ++id, enLista = ++id;
        // exec runs it through the driver, prepared for this call alone.
        exec(cnn, kAlta, {{QStringLiteral("id"), porQt}, {QStringLiteral("v"), v}});
        EXPECT_EQ(execCount(cnn, kAlta, {{QStringLiteral("id"), guardada}, {QStringLiteral("v"), v}}), 1);
        EXPECT_EQ(execCountBound(cnn, kAlta, {QStringLiteral("id"), QStringLiteral("v")}, {enLista, v}), 1);
        EXPECT_EQ(guardado(guardada), guardado(porQt));
        EXPECT_EQ(guardado(enLista), guardado(porQt));
    }
    EXPECT_TRUE(guardadaPorElArchivo(kAlta));

    // Many rows in one statement, and a statement that names a value twice.
    std::vector<QVariantList> filas;
    for (const QVariant& v : casos)
        filas.push_back({++id, v});
    EXPECT_EQ(execRowValues(cnn, QStringLiteral("INSERT INTO t_valor (Id, V) VALUES"),
                            QStringLiteral("(:id, :v)"), QString(), filas),
              int(std::size(casos)));
    for (size_t k = 0; k < std::size(casos); ++k)
        EXPECT_EQ(guardado(filas[k][0].toInt()), guardado(int(3 * k + 1))) << k;
    const QString dos = QStringLiteral("INSERT INTO t_valor (Id, V) VALUES (:id, :v || '-' || :v)");
    EXPECT_EQ(execCount(cnn, dos, {{QStringLiteral("id"), ++id}, {QStringLiteral("v"), QStringLiteral("x")}}),
              1);
    EXPECT_TRUE(guardadaPorElArchivo(dos));
    EXPECT_EQ(guardado(id), QStringLiteral("text 'x-x'"));
}

// Reads on the session's own statements give each value as the driver gives it: its kind, and a
// NULL as a null text.
TEST_F(SentenciasSqlite, KeptReadsGiveWhatTheDriverGives) {
    exec(cnn,
         QStringLiteral("CREATE TABLE t_tipos (Id INTEGER PRIMARY KEY, E INTEGER, R REAL, N NUMERIC(19,4), "
                        "T VARCHAR(20), M TIMESTAMP, L BOOLEAN, B BLOB)"));
    const QString alta =
        QStringLiteral("INSERT INTO t_tipos (Id, E, R, N, T, M, L, B) VALUES (:id, :e, :r, :n, "
                       ":t, :m, :l, :b)");
    const QVariantList casos[] = {
        {qlonglong(9007199254740993), 0.1 + 0.2, 12345.6789, QStringLiteral("ñandú 'x'"),
         QDateTime(QDate(2026, 3, 1), QTime(10, 30, 15, 250)), true, QByteArray("a\0b", 3)},
        {-1, 1e300, 5, QStringLiteral(""), QDateTime(), false, QByteArray("")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("12"), QStringLiteral("1.5"), QStringLiteral("abc"), 7, 1.25, 2, QStringLiteral("t")},
    };
    const QStringList columnas = {QStringLiteral("e"), QStringLiteral("r"), QStringLiteral("n"),
                                  QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("l"),
                                  QStringLiteral("b")};
    for (int k = 0; k < int(std::size(casos)); ++k) {
        Params p{{QStringLiteral("id"), k}};
        for (int c = 0; c < columnas.size(); ++c)
            p.insert(columnas[c], casos[k][c]);
        execCount(cnn, alta, p);
    }
    const QString lee =
        QStringLiteral("SELECT E, R, N, T, M, L, B, E + R, COUNT(*) OVER () FROM t_tipos WHERE "
                       "Id >= :desde ORDER BY Id");
    QSqlQuery q = exec(cnn, lee, {{QStringLiteral("desde"), 0}});
    QList<QVariantList> porQt;
    while (q.next()) {
        QVariantList fila;
        for (int c = 0; c < q.record().count(); ++c)
            fila << q.value(c);
        porQt << fila;
    }
    q.finish();
    const QList<QVariantList> leidas = rowValues(cnn, lee, {{QStringLiteral("desde"), 0}});
    EXPECT_TRUE(guardadaPorElArchivo(lee, true));
    ASSERT_EQ(leidas.size(), porQt.size());
    ASSERT_EQ(leidas.size(), qsizetype(std::size(casos)));
    for (qsizetype f = 0; f < leidas.size(); ++f)
        for (qsizetype c = 0; c < porQt[f].size(); ++c) {
            SCOPED_TRACE(QStringLiteral("fila %1 columna %2").arg(f).arg(c).toStdString());
            const QVariant &a = leidas[f][c], &b = porQt[f][c];
            EXPECT_EQ(a.typeId(), b.typeId());
            EXPECT_EQ(a.isNull(), b.isNull());
            EXPECT_EQ(a, b);
        }
    EXPECT_EQ(firstValues(cnn, lee, {{QStringLiteral("desde"), 0}}),
              std::optional<QVariantList>(porQt.first()));
    EXPECT_EQ(scalar(cnn, lee, {{QStringLiteral("desde"), 3}}), porQt.last().first());
    // No row: no values, and an invalid scalar, as through the driver.
    EXPECT_EQ(firstValues(cnn, lee, {{QStringLiteral("desde"), 9}}), std::nullopt);
    EXPECT_FALSE(scalar(cnn, lee, {{QStringLiteral("desde"), 9}}).isValid());
    EXPECT_TRUE(rowValues(cnn, lee, {{QStringLiteral("desde"), 9}}).isEmpty());
    // A read that fails is told, and the statement runs again afterwards.
    EXPECT_THROW(scalar(cnn, QStringLiteral("SELECT abs(:x) FROM t_tipos"),
                        {{QStringLiteral("x"), std::numeric_limits<qlonglong>::min()}}),
                 DbError);
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM t_tipos WHERE Id >= :desde"),
                     {{QStringLiteral("desde"), 1}}),
              QVariant(qlonglong(3)));
}

// What the kept path leaves to the driver still runs there: a write that gives rows, a value whose
// name the statement does not have, a text of two statements.
TEST_F(SentenciasSqlite, WritesItDoesNotTakeRunThroughTheDriver) {
    const QString devuelve = QStringLiteral("INSERT INTO t_valor (Id, V) VALUES (:id, :v) RETURNING Id");
    execCount(cnn, devuelve, {{QStringLiteral("id"), 1}, {QStringLiteral("v"), 1}});
    execCount(cnn, devuelve, {{QStringLiteral("id"), 2}, {QStringLiteral("v"), 2}});
    EXPECT_FALSE(guardadaPorElArchivo(devuelve));
    execCount(cnn, kAlta, {{QStringLiteral("id"), 3}, {QStringLiteral("v"), 3}, {QStringLiteral("otro"), 4}});
    EXPECT_FALSE(guardadaPorElArchivo(kAlta));
    // Two statements in one text are refused whole, as the driver refuses them.
    EXPECT_THROW(execCount(cnn,
                           QStringLiteral("INSERT INTO t_valor (Id, V) VALUES (:id, 4); DELETE FROM t_valor"),
                           {{QStringLiteral("id"), 4}}),
                 DbError);
    EXPECT_EQ(rowValues(cnn, QStringLiteral("SELECT Id, V FROM t_valor ORDER BY Id")),
              (QList<QVariantList>{{1, 1}, {2, 2}, {3, 3}}));
}

// A refused write is told by its kind and leaves the session good; a document with one rolls back
// whole; the kept statements go before the session, so closing it leaves no log behind.
TEST_F(SentenciasSqlite, AFailedKeptWriteIsToldByKindAndTheSessionClosesWhole) {
    const auto fallaDe = [&](const std::function<void()>& paso) {
        try {
            paso();
        } catch (const DbError& e) {
            return std::pair{e.falla(), e.message()};
        }
        ADD_FAILURE() << "no error";
        return std::pair{Falla::Otra, QString()};
    };
    const auto alta = [&](int id, const QVariant& v) {
        return execCount(cnn, kAlta, {{QStringLiteral("id"), id}, {QStringLiteral("v"), v}});
    };
    alta(1, QStringLiteral("a"));
    const auto [repetida, texto] = fallaDe([&] { alta(1, QStringLiteral("b")); });
    EXPECT_EQ(repetida, Falla::Restriccion);
    EXPECT_TRUE(texto.contains(QStringLiteral("UNIQUE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(kAlta)) << texto.toStdString();

    const int paginas = scalar(cnn, QStringLiteral("PRAGMA page_count")).toInt();
    exec(cnn, QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
    EXPECT_EQ(fallaDe([&] { alta(2, QString(20000, u'x')); }).first, Falla::DiscoLleno);
    exec(cnn, QStringLiteral("PRAGMA max_page_count = 1073741823"));
    exec(cnn, QStringLiteral("PRAGMA query_only = 1"));
    EXPECT_EQ(fallaDe([&] { alta(2, 2); }).first, Falla::SoloLectura);
    exec(cnn, QStringLiteral("PRAGMA query_only = 0"));

    EXPECT_THROW(
        {
            Transaction tx(cnn);
            alta(2, 2);
            alta(1, 1);
            tx.commit();
        },
        DbError);
    EXPECT_EQ(alta(2, 2), 1);
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM t_valor")).toInt(), 2);

    ASSERT_TRUE(QFileInfo::exists(ruta + QStringLiteral("-wal")));
    cnn.close();
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal")));
    cnn.open(Target::sqlite(ruta));
    EXPECT_EQ(alta(3, 3), 1);
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM t_valor")).toInt(), 3);
}

} // namespace
