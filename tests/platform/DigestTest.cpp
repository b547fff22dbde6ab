#include "platform/crypto/Digest.h"
#include "shell/Hash.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

struct Vector {
    const char* input;
    bool sha1;
    const char* hex;
};

TEST(Digest, KnownVectors) {
    const Vector cases[] = {
        {"", true, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"", false, "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", true, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abc", false, "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", true, "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"The quick brown fox jumps over the lazy dog", false, "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const Vector& v : cases)
        EXPECT_EQ(HashString(QString::fromLatin1(v.input), v.sha1), QString::fromLatin1(v.hex)) << v.input;
}

TEST(Digest, TextIsHashedInTheAnsiCodePage) {
    // "ñ" is one byte (0xF1) in Windows-1252, two in UTF-8.
    EXPECT_EQ(HashString(QStringLiteral("ñ"), false),
              platform::hexDigest(QByteArray("\xF1"), platform::DigestAlgorithm::Md5));
}

TEST(Digest, StreamFromItsPositionAndAtItsEnd) {
    QByteArray data(25000, 'x'); // more than two read blocks
    QBuffer b(&data);
    b.open(QIODevice::ReadOnly);
    const QString whole = HashStream(b, true);
    EXPECT_EQ(whole, platform::hexDigest(data, platform::DigestAlgorithm::Sha1));
    EXPECT_EQ(HashStream(b, true), HashString(QString(), true)); // at its end: digest of nothing
    b.seek(24997);
    EXPECT_EQ(HashStream(b, false), HashString(QStringLiteral("xxx"), false));
}

TEST(Digest, UnreadableStreamGivesEmptyText) {
    QBuffer b;
    EXPECT_EQ(HashStream(b, true), QString());
}

} // namespace
