#pragma once

#include <QString>

namespace platform {

// Salted PBKDF2-SHA256 password hashes, stored with their parameters:
//   "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>"
// so the work factor can be raised later without breaking stored values.

// Work factor for new hashes.
constexpr int kPasswordIterations = 600000;

// A new hash of `password` with a fresh random salt. Throws std::runtime_error when the
// library cannot produce random bytes or the key.
QString hashPassword(const QString& password, int iterations = kPasswordIterations);

// Whether the stored text is a hash of this format (anything else is an old plain password).
bool isPasswordHash(const QString& stored);

// Whether `password` matches the stored value: a hash is recomputed with its own parameters
// and compared in constant time; an old plain value is compared exactly (case and blanks
// count), also in constant time. A malformed hash never matches.
bool verifyPassword(const QString& password, const QString& stored);

// Whether a stored value that matched should be stored again as a new hash: a plain password,
// or a hash made with fewer iterations than today's work factor.
bool passwordNeedsRehash(const QString& stored);

} // namespace platform
