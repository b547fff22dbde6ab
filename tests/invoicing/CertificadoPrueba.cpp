#include "CertificadoPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace prueba {

QByteArray openssl(const QStringList& argumentos, const QByteArray& entrada) {
    QProcess p;
    p.start(QStringLiteral("openssl"), argumentos);
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << "openssl " << argumentos.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

namespace {

// The self-signed certificate of the key in `pem`, with the validity the test asks for (the
// openssl tool only counts days from now).
void certificado(const QString& pem, const QString& numero, const QDateTime& desde, const QDateTime& hasta,
                 const QString& salida) {
    std::unique_ptr<BIO, decltype(&BIO_free)> entrada(BIO_new_file(pem.toLocal8Bit().constData(), "r"),
                                                      BIO_free);
    ASSERT_TRUE(entrada);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> llave(
        PEM_read_bio_PrivateKey(entrada.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    ASSERT_TRUE(llave);
    std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
    X509_set_version(x.get(), 2);
    // The serial's bytes are the number's ASCII digits.
    const QByteArray digitos = numero.toLatin1();
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serie(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(digitos.constData()),
                  static_cast<int>(digitos.size()), nullptr),
        BN_free);
    BN_to_ASN1_INTEGER(serie.get(), X509_get_serialNumber(x.get()));
    X509_NAME* nombre = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("EMPRESA DEMO SA DE CV"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nombre, "x500UniqueIdentifier", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("EKU9003173C9"), -1, -1, 0);
    X509_set_issuer_name(x.get(), nombre);
    ASN1_TIME_set(X509_getm_notBefore(x.get()), static_cast<time_t>(desde.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(x.get()), static_cast<time_t>(hasta.toSecsSinceEpoch()));
    X509_set_pubkey(x.get(), llave.get());
    ASSERT_GT(X509_sign(x.get(), llave.get(), EVP_sha256()), 0);
    std::unique_ptr<BIO, decltype(&BIO_free)> der(BIO_new_file(salida.toLocal8Bit().constData(), "wb"),
                                                  BIO_free);
    ASSERT_TRUE(der);
    ASSERT_EQ(i2d_X509_bio(der.get(), x.get()), 1);
}

} // namespace

CertificadoPrueba creaCertificado(const QString& carpeta, const QString& numero, const QString& clave,
                                  const QDateTime& desde, const QDateTime& hasta) {
    CertificadoPrueba c;
    const QString base = carpeta + u'/' + numero;
    c.cer = base + QStringLiteral(".cer");
    c.key = base + QStringLiteral(".key");
    c.pem = base + QStringLiteral("_llave.pem");
    c.publica = base + QStringLiteral("_publica.pem");
    c.numero = numero;
    c.clave = clave;
    if (QFileInfo::exists(c.cer) && QFileInfo::exists(c.key))
        return c;
    openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"),
             QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:2048"), QStringLiteral("-out"),
             c.pem});
    certificado(c.pem, numero, desde, hasta, c.cer);
    openssl({QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-in"), c.pem,
             QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-v2"), QStringLiteral("des3"),
             QStringLiteral("-passout"), QStringLiteral("pass:") + clave, QStringLiteral("-out"), c.key});
    openssl({QStringLiteral("pkey"), QStringLiteral("-in"), c.pem, QStringLiteral("-pubout"),
             QStringLiteral("-out"), c.publica});
    return c;
}

CertificadoPrueba creaCertificadoVencido(const QString& carpeta) {
    return creaCertificado(carpeta, QStringLiteral("30001000000500003420"), QStringLiteral("12345678a"),
                           QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC),
                           QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
}

bool selloVerifica(const QString& publica, const QByteArray& datos, const QString& sello,
                   const QString& digesto) {
    QTemporaryDir dir;
    const QString firma = dir.filePath(QStringLiteral("firma.bin"));
    const QString archivo = dir.filePath(QStringLiteral("cadena.txt"));
    QFile f(firma);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromBase64(sello.toLatin1()));
    f.close();
    QFile a(archivo);
    a.open(QIODevice::WriteOnly);
    a.write(datos);
    a.close();
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), digesto, QStringLiteral("-verify"), publica,
                                        QStringLiteral("-signature"), firma, archivo});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           p.readAllStandardOutput().contains("Verified OK");
}

} // namespace prueba
