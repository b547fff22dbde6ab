#include "CertificadoPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

CertificadoPrueba creaCertificado(const QString& carpeta, const QString& numero, const QString& clave) {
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
    // The serial's bytes are the number's ASCII digits.
    openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"), QStringLiteral("-key"),
             c.pem, QStringLiteral("-subj"),
             QStringLiteral("/CN=EMPRESA DEMO SA DE CV/x500UniqueIdentifier=EKU9003173C9"),
             QStringLiteral("-days"), QStringLiteral("365"), QStringLiteral("-set_serial"),
             QStringLiteral("0x") + QString::fromLatin1(numero.toLatin1().toHex()),
             QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), c.cer});
    openssl({QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-in"), c.pem,
             QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-v2"), QStringLiteral("des3"),
             QStringLiteral("-passout"), QStringLiteral("pass:") + clave, QStringLiteral("-out"), c.key});
    openssl({QStringLiteral("pkey"), QStringLiteral("-in"), c.pem, QStringLiteral("-pubout"),
             QStringLiteral("-out"), c.publica});
    return c;
}

bool selloVerifica(const QString& publica, const QByteArray& datos, const QString& sello) {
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
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"), publica,
             QStringLiteral("-signature"), firma, archivo});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           p.readAllStandardOutput().contains("Verified OK");
}

} // namespace prueba
