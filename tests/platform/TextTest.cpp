#include "platform/core/Text.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace std::literals;

namespace {

QString texto(std::u16string_view t) {
    return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}

struct CasoSinControles {
    std::u16string_view entrada;
    bool tabuladores;
    std::u16string_view salida;
};

} // namespace

// What a one-line box or a file's field keeps: every control character goes, tabs only when asked.
TEST(Text, WithoutControlCharactersDropsEveryControlButAskedTabs) {
    const CasoSinControles casos[] = {
        {u"abc"sv, false, u"abc"sv},
        {u"a\0b"sv, false, u"ab"sv},
        {u"a\0b"sv, true, u"ab"sv},
        {u"a\r\nb\u001Fc"sv, false, u"abc"sv},
        {u"a\tb"sv, false, u"ab"sv},
        {u"a\tb"sv, true, u"a\tb"sv},
        {u"7501\t2\r"sv, true, u"7501\t2"sv},
        {u"Año “café” €"sv, false, u"Año “café” €"sv},
        {u"\u0007\u007F\u0085"sv, true, u""sv},
        {u""sv, false, u""sv},
    };
    for (const auto& c : casos)
        EXPECT_EQ(platform::withoutControlCharacters(texto(c.entrada), c.tabuladores), texto(c.salida))
            << texto(c.entrada).toStdString();
}

TEST(Text, ElidedCutsLongTextWithAnEllipsis) {
    EXPECT_EQ(platform::elided(QStringLiteral("corto"), 10), QStringLiteral("corto"));
    EXPECT_EQ(platform::elided(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(platform::elided(QStringLiteral("abcdefg"), 6), QStringLiteral("abcdef") + QChar(0x2026));
}
