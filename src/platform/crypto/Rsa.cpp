#include "platform/crypto/Rsa.h"

#include "platform/crypto/EvpDigest.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace platform {

namespace {

QString modulusOf(const EVP_PKEY* key) {
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        return {};
    BIGNUM* n = nullptr;
    if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1)
        return {};
    char* hex = BN_bn2hex(n);
    QString text = hex ? QString::fromLatin1(hex) : QString();
    OPENSSL_free(hex);
    BN_free(n);
    return text;
}

QDateTime utcOf(const ASN1_TIME* t) {
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
}

} // namespace

QString lastLibraryError() {
    unsigned long code = 0, last = 0;
    while ((code = ERR_get_error()) != 0)
        last = code;
    if (last == 0)
        return {};
    char buf[256];
    ERR_error_string_n(last, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

PrivateKey PrivateKey::fromEncryptedPkcs8Der(const QByteArray& der, const QByteArray& password) {
    ERR_clear_error();
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509_SIG, decltype(&X509_SIG_free)> sig(d2i_X509_SIG(nullptr, &p, der.size()),
                                                            X509_SIG_free);
    if (!sig)
        throw KeyError(KeyErrorKind::Undecodable, lastLibraryError());
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(
        PKCS8_decrypt(sig.get(), password.constData(), static_cast<int>(password.size())),
        PKCS8_PRIV_KEY_INFO_free);
    if (!info) {
        // A wrong password usually fails the padding check, but may pass it by chance and then
        // fail the decoding of what came out: both mean the password does not open the key.
        const unsigned long code = ERR_peek_last_error();
        const int reason = ERR_GET_REASON(code);
        const QString text = lastLibraryError();
        if (reason == EVP_R_UNKNOWN_PBE_ALGORITHM || reason == EVP_R_UNSUPPORTED_CIPHER ||
            reason == EVP_R_UNSUPPORTED_KEY_DERIVATION_FUNCTION || reason == EVP_R_UNSUPPORTED_PRF ||
            reason == ERR_R_UNSUPPORTED)
            throw KeyError(KeyErrorKind::UnsupportedAlgorithm, text);
        throw KeyError(KeyErrorKind::WrongPassword, text);
    }
    EVP_PKEY* key = EVP_PKCS82PKEY(info.get());
    if (!key)
        throw KeyError(KeyErrorKind::Unusable, lastLibraryError());
    PrivateKey k;
    k.key_.reset(key, EVP_PKEY_free);
    return k;
}

QByteArray PrivateKey::sign(const QByteArray& data, DigestAlgorithm algorithm) const {
    if (!key_)
        throw std::runtime_error("no key");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t len = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, evpDigest(algorithm), nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) != 1)
        throw std::runtime_error(lastLibraryError().toStdString());
    QByteArray signature(static_cast<qsizetype>(len), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) != 1)
        throw std::runtime_error(lastLibraryError().toStdString());
    signature.resize(static_cast<qsizetype>(len));
    return signature;
}

QString PrivateKey::modulusHex() const {
    return modulusOf(key_.get());
}

std::optional<CertificateInfo> readCertificate(const QByteArray& derOrPem) {
    ERR_clear_error();
    X509* raw = nullptr;
    if (derOrPem.contains("-----BEGIN")) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(derOrPem.constData(), derOrPem.size()),
                                                      BIO_free);
        raw = bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    } else {
        const auto* p = reinterpret_cast<const unsigned char*>(derOrPem.constData());
        raw = d2i_X509(nullptr, &p, derOrPem.size());
    }
    if (!raw) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::unique_ptr<X509, decltype(&X509_free)> cert(raw, X509_free);
    CertificateInfo info;
    const ASN1_INTEGER* serial = X509_get0_serialNumber(cert.get());
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(ASN1_INTEGER_to_BN(serial, nullptr), BN_free);
    if (bn) {
        info.serial.resize(BN_num_bytes(bn.get()));
        BN_bn2bin(bn.get(), reinterpret_cast<unsigned char*>(info.serial.data()));
    }
    unsigned char* der = nullptr;
    const int len = i2d_X509(cert.get(), &der);
    if (len > 0)
        info.der = QByteArray(reinterpret_cast<const char*>(der), len);
    OPENSSL_free(der);
    const EVP_PKEY* pub = X509_get0_pubkey(cert.get());
    info.rsa = pub && EVP_PKEY_get_base_id(pub) == EVP_PKEY_RSA;
    info.modulusHex = modulusOf(pub);
    info.notBefore = utcOf(X509_get0_notBefore(cert.get()));
    info.notAfter = utcOf(X509_get0_notAfter(cert.get()));
    ERR_clear_error();
    return info;
}

} // namespace platform
