#include "shell/Hash.h"

#include "platform/core/Ansi.h"
#include "platform/crypto/Digest.h"

using platform::DigestAlgorithm;

QString HashStream(QIODevice& stream, bool sha1) {
    return platform::hexDigest(stream, sha1 ? DigestAlgorithm::Sha1 : DigestAlgorithm::Md5);
}

QString HashString(const QString& texto, bool sha1) {
    return platform::hexDigest(platform::toAnsi(texto), sha1 ? DigestAlgorithm::Sha1 : DigestAlgorithm::Md5);
}
