#include "platform/crypto/PasswordHash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace platform {

namespace {

const QLatin1String kScheme("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Bounds on what a stored value may ask for, so a tampered row cannot stall the login.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length) {
    const QByteArray pw = password.toUtf8();
    QByteArray key(length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), static_cast<int>(pw.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString& stored, Parsed& out) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts.at(1).toInt(&ok);
    if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() < 16 || key.decoded.size() > 64)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

} // namespace

QString hashPassword(const QString& password, int iterations) {
    if (iterations < kMinIterations || iterations > kMaxIterations)
        throw std::invalid_argument("PBKDF2 iterations out of range");
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the salt");
    const QByteArray key = derive(password, salt, iterations, kKeyBytes);
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(key.toBase64());
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(kScheme + u'$');
}

bool verifyPassword(const QString& password, const QString& stored) {
    if (!isPasswordHash(stored)) {
        // Digests of equal length, so the comparison takes as long whatever the texts.
        unsigned char a[EVP_MAX_MD_SIZE], b[EVP_MAX_MD_SIZE];
        unsigned int na = 0, nb = 0;
        const QByteArray pa = password.toUtf8(), pb = stored.toUtf8();
        if (EVP_Digest(pa.constData(), static_cast<size_t>(pa.size()), a, &na, EVP_sha256(), nullptr) != 1 ||
            EVP_Digest(pb.constData(), static_cast<size_t>(pb.size()), b, &nb, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 failed");
        return CRYPTO_memcmp(a, b, na) == 0;
    }
    Parsed p;
    if (!parse(stored, p))
        return false;
    const QByteArray key = derive(password, p.salt, p.iterations, static_cast<int>(p.key.size()));
    return CRYPTO_memcmp(key.constData(), p.key.constData(), static_cast<size_t>(key.size())) == 0;
}

bool passwordNeedsRehash(const QString& stored) {
    Parsed p;
    return !isPasswordHash(stored) || !parse(stored, p) || p.iterations < kPasswordIterations;
}

} // namespace platform
