#include "platform/crypto/PasswordHash.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>

namespace {

TEST(PasswordHash, StoresItsParametersAndChecksExactly) {
    const QString h = platform::hashPassword(QStringLiteral("Señor#1"), 1000);
    const QStringList partes = h.split(u'$');
    ASSERT_EQ(partes.size(), 4);
    EXPECT_EQ(partes.at(0), QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(partes.at(1), QStringLiteral("1000"));
    EXPECT_TRUE(platform::isPasswordHash(h));
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("Señor#1"), h));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("señor#1"), h));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("Señor#1 "), h));
    EXPECT_FALSE(platform::verifyPassword(QString(), h));
    // A fresh salt every time.
    EXPECT_NE(platform::hashPassword(QStringLiteral("Señor#1"), 1000), h);
}

TEST(PasswordHash, OldPlainValuesCompareExactlyAndBrokenHashesNeverMatch) {
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"admin", "admin", true},
        {"Admin", "admin", false},
        {"", "", true},
        {"pbkdf2-sha256$1000$xx", "pbkdf2-sha256$1000$xx", false}, // malformed: not a plain value
        {"x", "pbkdf2-sha256$10$c2FsdHNhbHQ=$AAAAAAAAAAAAAAAAAAAAAA==", false}, // too few iterations
        {"x", "pbkdf2-sha256$1000$***$AAAAAAAAAAAAAAAAAAAAAA==", false},
    };
    for (const auto& [tecleado, guardado, ok] : casos)
        EXPECT_EQ(platform::verifyPassword(QString::fromUtf8(tecleado), QString::fromUtf8(guardado)), ok)
            << guardado;
}

TEST(PasswordHash, PlainAndWeakerValuesAskToBeStoredAgain) {
    EXPECT_TRUE(platform::passwordNeedsRehash(QStringLiteral("admin")));
    EXPECT_TRUE(platform::passwordNeedsRehash(platform::hashPassword(QStringLiteral("a"), 1000)));
    EXPECT_TRUE(platform::passwordNeedsRehash(QStringLiteral("pbkdf2-sha256$1000$xx")));
    EXPECT_FALSE(platform::passwordNeedsRehash(platform::hashPassword(QStringLiteral("a"))));
}

} // namespace
