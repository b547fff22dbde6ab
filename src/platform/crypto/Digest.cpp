#include "platform/crypto/Digest.h"
#include "platform/crypto/EvpDigest.h"

#include <QBuffer>
#include <memory>
#include <openssl/evp.h>

namespace platform {

const EVP_MD* evpDigest(DigestAlgorithm a) {
    switch (a) {
    case DigestAlgorithm::Sha1:
        return EVP_sha1();
    case DigestAlgorithm::Md5:
        return EVP_md5();
    case DigestAlgorithm::Sha256:
        return EVP_sha256();
    }
    return nullptr;
}

QString hexDigest(QIODevice& device, DigestAlgorithm algorithm) {
    const EVP_MD* md = evpDigest(algorithm);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!md || !ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        return {};
    if (!device.isOpen() || !device.isReadable())
        return {};
    constexpr qint64 kBlock = 10240;
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(buffer.data(), kBlock);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.constData(), static_cast<size_t>(n)) != 1)
            return {};
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), static_cast<int>(len)).toHex());
}

QString hexDigest(const QByteArray& bytes, DigestAlgorithm algorithm) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return hexDigest(buffer, algorithm);
}

} // namespace platform
