#include "restore/ValorMdb.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct CasoValor {
    const char* caso;
    TClaseMdb clase;
    QByteArray texto;
    int largoCrudo;
    QVariant esperado; // a null of the expected type when the value reads as null
    bool ilegible;
};

} // namespace

// A value held in the file (raw length above 0) whose text is empty or does not parse for its
// column is told apart from a null; a null stays a null of its column's type.
TEST(ValorMdb, TellsAnUnreadableValueFromANull) {
    const QVariant fechaNula(QMetaType(QMetaType::QDateTime));
    const QVariant enteroNulo(QMetaType(QMetaType::LongLong));
    const QVariant dobleNulo(QMetaType(QMetaType::Double));
    const QVariant textoNulo(QMetaType(QMetaType::QString));
    const CasoValor casos[] = {
        {"fecha", TClaseMdb::Fecha, "2024-02-29 13:45:07", 8, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7)),
         false},
        {"fecha nula", TClaseMdb::Fecha, "", 0, fechaNula, false},
        {"fecha sin texto", TClaseMdb::Fecha, "", 8, fechaNula, true},
        {"fecha que no existe", TClaseMdb::Fecha, "1900-01-00 00:00:00", 8, fechaNula, true},
        {"fecha basura", TClaseMdb::Fecha, "2030437202-01--211", 8, fechaNula, true},
        {"entero", TClaseMdb::Entero, "-42", 4, qint64(-42), false},
        {"entero nulo", TClaseMdb::Entero, "", 0, enteroNulo, false},
        {"entero sin texto", TClaseMdb::Entero, "", 4, enteroNulo, true},
        {"entero con letras", TClaseMdb::Entero, "4x", 4, enteroNulo, true},
        {"dinero con coma", TClaseMdb::Decimal, "12,50", 8, 12.5, false},
        {"dinero nulo", TClaseMdb::Decimal, "", 0, dobleNulo, false},
        {"dinero sin texto", TClaseMdb::Decimal, "", 8, dobleNulo, true},
        {"doble infinito", TClaseMdb::Decimal, "inf", 8, dobleNulo, true},
        {"texto", TClaseMdb::Texto, "Señor", 10, QStringLiteral("Señor"), false},
        {"texto vacío", TClaseMdb::Texto, "", 0, QString(""), false},
        {"sí", TClaseMdb::Logico, "1", 1, true, false},
        {"no", TClaseMdb::Logico, "0", 0, false, false},
        {"imagen", TClaseMdb::Otra, "", 2048, textoNulo, false},
        {"guid", TClaseMdb::Otra, "{0A}", 16, QStringLiteral("{0A}"), false},
    };
    for (const CasoValor& c : casos) {
        const TValorMdb v = ValorMdb(c.clase, c.texto, c.largoCrudo);
        EXPECT_EQ(v.ilegible, c.ilegible) << c.caso;
        EXPECT_EQ(v.valor.metaType(), c.esperado.metaType()) << c.caso;
        EXPECT_EQ(v.valor.isNull(), c.esperado.isNull()) << c.caso;
        if (!c.esperado.isNull()) {
            EXPECT_EQ(v.valor, c.esperado) << c.caso;
        }
    }
}

// Access keeps a date as days from 1899-12-30 with the time as the fraction, also before it
// (where the day counts down and the time still runs forward); the library formats only up to
// year 4637. Every date Access holds is read, to the second; anything else is no date.
TEST(ValorMdb, ReadsEveryDateAccessHolds) {
    const struct {
        double dias;
        const char* texto; // empty: no date
    } casos[] = {
        {0, "1899-12-30 00:00:00"},
        {36526.5, "2000-01-01 12:00:00"},
        {45351.75, "2024-02-29 18:00:00"},
        {1000001, "4637-11-27 00:00:00"},
        {2958465.5, "9999-12-31 12:00:00"},
        {2958465.999999, ""}, // rounds into year 10000
        {2958466, ""},
        {-1.25, "1899-12-29 06:00:00"},
        {-0.5, "1899-12-30 12:00:00"},
        {-657434, "0100-01-01 00:00:00"},
        {-657435, ""},
        {0.99999999, "1899-12-31 00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoFechaMdb(c.dias), QByteArray(c.texto)) << c.dias;

    // A date of each year 1900 to 9998, through the text to the value the copy gets.
    const QDate base(1899, 12, 30);
    for (int anio = 1900; anio <= 9998; ++anio) {
        const QDateTime f(QDate(anio, 1 + anio % 12, 1 + anio % 28), QTime(anio % 24, anio % 60, 30));
        const double dias =
            static_cast<double>(base.daysTo(f.date())) + QTime(0, 0).secsTo(f.time()) / 86400.0;
        const TValorMdb v = ValorMdb(TClaseMdb::Fecha, TextoFechaMdb(dias), 8);
        ASSERT_FALSE(v.ilegible) << anio;
        ASSERT_EQ(v.valor.toDateTime(), f) << anio;
    }
}
