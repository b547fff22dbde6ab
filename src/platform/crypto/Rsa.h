#pragma once

#include "platform/crypto/Digest.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

struct evp_pkey_st;

namespace platform {

enum class KeyErrorKind {
    Undecodable,          // not a DER encrypted PKCS#8 structure
    WrongPassword,        // the password does not open it
    UnsupportedAlgorithm, // protected with an algorithm the library does not offer
    Unusable,             // decrypted, but no key comes out of it
};

struct KeyError : std::runtime_error {
    KeyError(KeyErrorKind kind, const QString& libraryText)
        : std::runtime_error(libraryText.toStdString()), kind(kind), libraryText(libraryText) {}
    KeyErrorKind kind;
    QString libraryText;
};

// An RSA (or other) private key held by the crypto library.
class PrivateKey {
public:
    PrivateKey() = default;
    // Reads a DER encrypted PKCS#8 key and decrypts it with `password`; throws KeyError.
    static PrivateKey fromEncryptedPkcs8Der(const QByteArray& der, const QByteArray& password);
    bool isNull() const { return !key_; }
    // The PKCS#1 v1.5 signature of the digest of `data`; throws std::runtime_error on a
    // library failure.
    QByteArray sign(const QByteArray& data, DigestAlgorithm algorithm) const;
    // The RSA modulus as upper-case hex; empty when the key is not RSA.
    QString modulusHex() const;

private:
    std::shared_ptr<evp_pkey_st> key_;
};

// What a document needs of an X.509 certificate.
struct CertificateInfo {
    QByteArray serial;  // the serial number's bytes, big-endian
    QByteArray der;     // the whole certificate
    bool rsa = false;   // whether its public key is RSA
    QString modulusHex; // the public key's modulus, upper-case hex; empty unless RSA
    // Its validity, UTC.
    QDateTime notBefore, notAfter;
};

// Reads a certificate given as DER or PEM (told apart by its content); nothing when it is
// neither.
std::optional<CertificateInfo> readCertificate(const QByteArray& derOrPem);

// The text of the library's most recent error, emptying its queue.
QString lastLibraryError();

} // namespace platform
