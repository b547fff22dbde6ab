#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace platform {

enum class DigestAlgorithm { Sha1, Md5, Sha256 };

// Lower-case hex digest of the bytes from the device's current position to its end;
// empty text on any failure (unreadable device, library error).
QString hexDigest(QIODevice& device, DigestAlgorithm algorithm);
QString hexDigest(const QByteArray& bytes, DigestAlgorithm algorithm);

} // namespace platform
