#include "ProductosPrueba.h"

#include "products/Semejantes.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

TEST(AnosDesplegados, ASpanIsSpelledOutYearByYear) {
    QStringList cincuentaYUno;
    for (int a = 2003; a <= 2053; ++a)
        cincuentaYUno << QString::number(a);
    const struct {
        const char* anos;
        std::optional<QString> desplegados;
    } casos[] = {
        {"2000-2005", QStringLiteral("2000,2001,2002,2003,2004,2005")},
        {"2003-0000", cincuentaYUno.join(u',')}, // fifty years on
        {"2005-2005", QStringLiteral("2005")},
        {"2005-2003", QString()}, // backwards: no years
        {"2003/2005", QStringLiteral("2003,2004,2005")},
        {"2003-05", std::nullopt}, // not 9 characters
        {"", std::nullopt},
        {"2003-20050", std::nullopt},
        {"abcd-efgh", std::nullopt},
        {"2003-20x5", std::nullopt},
        {"0000-2005", std::nullopt}, // two thousand years do not fit their column
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anos);
        EXPECT_EQ(AnosDesplegados(QString::fromUtf8(c.anos)), c.desplegados);
    }
    EXPECT_EQ(cincuentaYUno.size(), 51);
}

class Semejantes : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        alta(10);
        for (const char* s :
             {"INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Nissan')",
              "INSERT INTO TblCat_Marcas (Id, Marca) VALUES (2, 'Chevrolet')",
              "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (11, 1, 'Tsuru')",
              "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (12, 1, 'Sentra')",
              "INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (21, 2, 'Chevy')",
              "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (111, 1, 11, '1.6L')",
              "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (112, 1, 11, '1.4L')",
              "INSERT INTO TblCat_Motores (Id, Marca, Modelo, Motor) VALUES (211, 2, 21, '1.6L')"})
            sql(QString::fromLatin1(s));
    }
    static QStringList nombres(const TListaIds& l) {
        QStringList r;
        for (const TElementoId& e : l)
            r << QStringLiteral("%1 %2").arg(e.Id).arg(e.Nombre);
        return r;
    }
    static QStringList texto(const QList<TSemejante>& l) {
        QStringList r;
        for (const TSemejante& s : l)
            r << QStringList{s.Marcanom, s.Modelonom, s.MotorNom, s.Ano}.join(u'|');
        return r;
    }
};

TEST_P(Semejantes, ModelsAndEnginesAreThoseOfTheChosenBrandAndModel) {
    EXPECT_EQ(nombres(TSemejantes::Marcas(*ctx)), (QStringList{"2 Chevrolet", "1 Nissan"}));
    EXPECT_EQ(nombres(TSemejantes::Modelos(*ctx, 1)), (QStringList{"12 Sentra", "11 Tsuru"}));
    EXPECT_EQ(nombres(TSemejantes::Motores(*ctx, 11)), (QStringList{"112 1.4L", "111 1.6L"}));
    EXPECT_TRUE(TSemejantes::Modelos(*ctx, 3).isEmpty());
}

TEST_P(Semejantes, AFitmentKeepsItsYearsAsTypedAndSpelledOut) {
    const auto id = TSemejantes::Agregar(*ctx, {10, 1, 11, 111, QStringLiteral("2003-0000")});
    ASSERT_TRUE(id.has_value());
    const QSqlRecord r =
        first(ctx->cnn,
              QStringLiteral("SELECT Producto, Marca, Modelo, Motor, Ano, AnoDesplegado FROM "
                             "TblCat_Semejantes WHERE Id = :id"),
              {{QStringLiteral("id"), *id}})
            .value();
    EXPECT_EQ(r.value(0).toInt(), 10);
    EXPECT_EQ(r.value(3).toInt(), 111);
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("2003-0000"));
    const QStringList anos = r.value(5).toString().split(u',');
    EXPECT_EQ(anos.size(), 51);
    EXPECT_EQ(anos.front(), QStringLiteral("2003"));
    EXPECT_EQ(anos.back(), QStringLiteral("2053"));

    // Without an engine chosen none is stored.
    const auto sinMotor = TSemejantes::Agregar(*ctx, {10, 2, 21, std::nullopt, QStringLiteral("2005-2003")});
    ASSERT_TRUE(sinMotor.has_value());
    EXPECT_TRUE(isNull(valor(QStringLiteral("SELECT Motor FROM TblCat_Semejantes WHERE Id = :id"),
                             {{QStringLiteral("id"), *sinMotor}})));
    EXPECT_EQ(texto(TSemejantes::Lista(*ctx, 10)),
              (QStringList{"Nissan|Tsuru|1.6L|2003-0000", "Chevrolet|Chevy||2005-2003"}));

    // Refused years write nothing.
    EXPECT_FALSE(TSemejantes::Agregar(*ctx, {10, 1, 11, 111, QStringLiteral("2003-05")}).has_value());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TblCat_Semejantes")).toInt(), 2);

    EXPECT_TRUE(TSemejantes::Borrar(*ctx, *id));
    EXPECT_FALSE(TSemejantes::Borrar(*ctx, *id));
    EXPECT_EQ(texto(TSemejantes::Lista(*ctx, 10)), QStringList{"Chevrolet|Chevy||2005-2003"});
}

QUVO_MOTORES(Semejantes);

} // namespace
