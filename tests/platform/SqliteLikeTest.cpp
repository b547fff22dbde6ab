#include "platform/db/SqliteLike.h"
#include "platform/db/Sql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

TEST(SqliteLike, MatchesLikeItsPatternIgnoringTheCaseOfEveryLetter) {
    const struct {
        const char* patron;
        const char* texto;
        bool coincide;
    } casos[] = {
        {"%jalapeño%", "Chile JALAPEÑO", true},
        {"%JALAPEÑO%", "jalapeño", true},
        {"%jalapeño%", "jalapeno", false},
        {"café", "CAFÉ", true},
        {"caf_", "Café", true},
        {"%", "", true},
        {"a%b%c", "aXXbYYc", true},
        {"a%b%c", "aXXcYYb", false},
        {"%ab", "aab", true},
        {"_", "", false},
        {"%%x", "x", true},
        {"abc", "abcd", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(likeMatches(QString::fromUtf8(c.patron), QString::fromUtf8(c.texto)), c.coincide)
            << c.patron << " ~ " << c.texto;
}

TEST(SqliteLike, EscapedWildcardsMatchThemselves) {
    const struct {
        const char* texto;
        const char* valor;
        bool coincide;
    } casos[] = {{"50%", "Descuento 50% jabón", true},
                 {"50%", "Jabón 50 g", false},
                 {"e_d", "Dulce_de", true},
                 {"e_d", "Dulce de", false},
                 {"D'G", "Galletas D'Gari", true},
                 {"a\\b", "xa\\by", true},
                 {"a\\b", "xaby", false}};
    for (const auto& c : casos)
        EXPECT_EQ(likeMatches(likePattern(QString::fromUtf8(c.texto), true), QString::fromUtf8(c.valor),
                              QLatin1Char('\\')),
                  c.coincide)
            << c.texto << " ~ " << c.valor;
    EXPECT_EQ(likePattern(QStringLiteral("5%_\\"), false), QStringLiteral("5\\%\\_\\\\"));
}

TEST(SqliteLike, ASQLiteConnectionUsesIt) {
    QTemporaryDir dir;
    Connection cnn(QStringLiteral("prueba_like"));
    cnn.create(Target::sqlite(dir.filePath(QStringLiteral("l.db"))));
    exec(cnn, QStringLiteral("CREATE TABLE t (n VARCHAR(50))"));
    exec(cnn, QStringLiteral("INSERT INTO t VALUES ('CHILE JALAPEÑO'), ('50% menos'), ('500 g'), (NULL)"));
    auto cuenta = [&](const QString& patron) {
        return scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM t WHERE n LIKE :p ESCAPE '\\'"),
                      {{QStringLiteral("p"), patron}})
            .toInt();
    };
    EXPECT_EQ(cuenta(likePattern(QStringLiteral("jalapeño"), true)), 1);
    EXPECT_EQ(cuenta(likePattern(QStringLiteral("50%"), true)), 1);
    EXPECT_EQ(cuenta(QStringLiteral("%50%")), 2);
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM t WHERE n LIKE '%ñ%'")).toInt(), 1);
}
