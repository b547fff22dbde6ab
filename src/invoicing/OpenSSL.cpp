#include "invoicing/OpenSSL.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace {

const QString kSinCertificado = QStringLiteral("Hay un problema con la ubicación del certificado, por favor "
                                               "revisa la configuración de facturación, gracias!");

platform::DigestAlgorithm algoritmo(TMetodoDigestion t) {
    switch (t) {
    case TMetodoDigestion::tdMD5:
        return platform::DigestAlgorithm::Md5;
    case TMetodoDigestion::tdSHA1:
        return platform::DigestAlgorithm::Sha1;
    case TMetodoDigestion::tdSHA256:
        break;
    }
    return platform::DigestAlgorithm::Sha256;
}

// Decrypting the key is most of the time a seal takes, and a batch or a working session seals
// many documents with one key: the last key decrypted stays, known by a digest of its file's
// contents and its password (never the password itself), so a changed file or password is
// decrypted afresh.
struct LlaveGuardada {
    std::mutex candado;
    QByteArray huella;
    platform::PrivateKey llave;
};

LlaveGuardada& llaveGuardada() {
    static LlaveGuardada guardada;
    return guardada;
}

QByteArray huellaLlave(const QByteArray& der, const QString& contrasena) {
    return platform::hexDigest(contrasena.toUtf8() + '\0' + der, platform::DigestAlgorithm::Sha256)
        .toLatin1();
}

QString textoFecha(const QDateTime& d) {
    return d.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

platform::PrivateKey TOpenSSL::leerLlave(const QString& ruta, const QString& contrasena) {
    if (!QFileInfo(ruta).isFile())
        throw ENoExisteArchivoException(QStringLiteral("El archivo de llave privada no existe: ") + ruta);
    if (ruta.toUpper().contains(QStringLiteral(".PEM")))
        throw ELlaveFormatoIncorrectoException(QStringLiteral(
            "La llave privada debe de ser el archivo binario (.key, .cer) y no el formato base64 .pem"));
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ELlaveLecturaException(QStringLiteral("Error al leer llave privada. Error reportado: ") +
                                     f.errorString());
    const QByteArray der = f.readAll();
    if (contrasena.trimmed().isEmpty())
        throw ELlavePrivadaClaveIncorrectaException(
            QStringLiteral("La clave de la llave privada esta vacia"));
    const QByteArray huella = huellaLlave(der, contrasena);
    LlaveGuardada& guardada = llaveGuardada();
    {
        const std::lock_guard<std::mutex> l(guardada.candado);
        if (!guardada.llave.isNull() && guardada.huella == huella)
            return guardada.llave;
    }
    try {
        // The password is used as typed: a trailing blank is part of it.
        platform::PrivateKey llave = platform::PrivateKey::fromEncryptedPkcs8Der(der, contrasena.toUtf8());
        const std::lock_guard<std::mutex> l(guardada.candado);
        guardada.huella = huella;
        guardada.llave = llave;
        return llave;
    } catch (const platform::KeyError& e) {
        switch (e.kind) {
        case platform::KeyErrorKind::Undecodable:
            throw ELlaveLecturaException(QStringLiteral("Error al leer llave privada. Error reportado: ") +
                                         e.libraryText);
        case platform::KeyErrorKind::WrongPassword:
            throw ELlavePrivadaClaveIncorrectaException(
                QStringLiteral("La clave de la llave privada fue incorrecta"));
        case platform::KeyErrorKind::UnsupportedAlgorithm:
            throw ELlavePareceSerFiel(QStringLiteral("Al parecer la llave privada pertenece a la FIEL"));
        case platform::KeyErrorKind::Unusable:
            break;
        }
        throw ELlaveLecturaException(QStringLiteral("No fue posible leer la llave privada"));
    }
}

void TOpenSSL::AsignarLlavePrivada(const QString& aRutaArchivoLlavePrivada, const QString& aContrasena) {
    fLlavePrivadaDesencriptada = {};
    fLlavePrivadaDesencriptada = leerLlave(aRutaArchivoLlavePrivada, aContrasena);
    if (fLlavePrivadaDesencriptada.isNull())
        throw ELlaveLecturaException(QStringLiteral("No fue posible leer la llave privada"));
}

QString TOpenSSL::HacerDigestion(const QByteArray& aCadena, TMetodoDigestion aTipoDigestion) const {
    if (fLlavePrivadaDesencriptada.isNull())
        throw ELlaveLecturaException(QStringLiteral(
            "No se tiene asiganada la llave privada, favor de asignarla con el metodo AsignarLlavePrivada"));
    if (aCadena.size() >= 1000000)
        throw ELongitudBufferPequenoException(QStringLiteral(
            "Error de sellado digital: La cadena original fue mas grande que el tamaño del buffer,por favor "
            "intente aumentando el tamaño del buffer."));
    try {
        return QString::fromLatin1(
            fLlavePrivadaDesencriptada.sign(aCadena, algoritmo(aTipoDigestion)).toBase64());
    } catch (const std::runtime_error& e) {
        throw ELlaveLecturaException(QStringLiteral("Error de sellado digital: ") +
                                     QString::fromStdString(e.what()));
    }
}

QString TOpenSSL::CalcularSHA1(const QByteArray& aCadena) {
    return platform::hexDigest(aCadena, platform::DigestAlgorithm::Sha1);
}

bool TOpenSSL::SonPareja(const QString& aRutaCertificado, const QString& aRutaLlavePrivada,
                         const QString& aClaveLlavePrivada) {
    const QString llave = leerLlave(aRutaLlavePrivada, aClaveLlavePrivada).modulusHex();
    const TCertificadoEmisor cer = LeeCertificadoEmisor(aRutaCertificado);
    return !llave.isEmpty() && llave == cer.Modulo;
}

TCertificadoEmisor LeeCertificadoEmisor(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ECertificadoException(kSinCertificado);
    const auto info = platform::readCertificate(f.readAll());
    if (!info || info->serial.isEmpty())
        throw ECertificadoException(kSinCertificado);
    if (!info->rsa)
        throw ECertificadoException(
            QStringLiteral("No se soporta la lectura de certificados que no son RSA"));
    TCertificadoEmisor c;
    // SAT certificates carry their number as the serial's bytes, one ASCII digit each.
    QByteArray serie = info->serial;
    const qsizetype cero = serie.indexOf('\0');
    if (cero >= 0)
        serie.truncate(cero);
    c.NoCertificado = QString::fromLatin1(serie.left(20));
    c.Certificado = QString::fromLatin1(info->der.toBase64());
    c.Modulo = info->modulusHex;
    c.VigenteDesde = info->notBefore;
    c.VigenteHasta = info->notAfter;
    return c;
}

void VerificaCertificadoYLlave(const TCertificadoEmisor& certificado, const TOpenSSL& llave,
                               const QDateTime& fecha) {
    if (!certificado.VigenteDesde.isValid() || !certificado.VigenteHasta.isValid() ||
        fecha < certificado.VigenteDesde || fecha > certificado.VigenteHasta)
        throw ECertificadoNoVigenteException(
            QStringLiteral("El certificado ") + certificado.NoCertificado +
            QStringLiteral(" no está vigente para la fecha del comprobante (") + textoFecha(fecha) +
            QStringLiteral("): es válido del ") + textoFecha(certificado.VigenteDesde) +
            QStringLiteral(" al ") + textoFecha(certificado.VigenteHasta) +
            QStringLiteral(", por favor revisa la configuración de facturación, gracias!"));
    if (llave.Modulo().isEmpty() || llave.Modulo() != certificado.Modulo)
        throw ELlaveNoCorrespondeException(
            QStringLiteral("La llave privada no corresponde al certificado ") + certificado.NoCertificado +
            QStringLiteral(", por favor revisa la configuración de facturación, gracias!"));
}
