/*
 * Checks that Spanish text survives conversion to single-byte ANSI and back, and how unmappable
 * characters and line lists come out.
 */
#include "platform/core/Ansi.h"
#include <QStringList>

#include <gtest/gtest.h>

TEST(Ansi, RoundTripsSpanishAndWindowsExtras) {
    const QString t = QStringLiteral("Año €5 – “café” ÑÜ");
    const QByteArray b = platform::toAnsi(t);
    EXPECT_EQ(b.size(), t.size());
    EXPECT_EQ(static_cast<unsigned char>(b.at(4)), 0x80); // €
    EXPECT_EQ(platform::fromAnsi(b), t);
    // A character outside the code page becomes a question mark, so it cannot be recovered.
    EXPECT_EQ(platform::toAnsi(QStringLiteral("漢")), QByteArray("?"));
    // The last line ends in CRLF too.
    EXPECT_EQ(platform::ansiLines({QStringLiteral("a"), QStringLiteral("ñ")}), QByteArray("a\r\n\xF1\r\n"));
}
