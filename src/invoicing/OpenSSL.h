#pragma once

#include "platform/crypto/Rsa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <stdexcept>

// Failures of the issuer's key, each with the text the user is shown. The key's password never
// enters a message.
class ELlaveException : public std::runtime_error {
public:
    explicit ELlaveException(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), Mensaje(mensaje) {}
    QString Mensaje;
};
class ENoExisteArchivoException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
class ELlaveFormatoIncorrectoException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
class ELlaveLecturaException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
class ELlavePrivadaClaveIncorrectaException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
class ELlavePareceSerFiel : public ELlaveException {
    using ELlaveException::ELlaveException;
};
class ELongitudBufferPequenoException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
// The certificate cannot be loaded or is not RSA.
class ECertificadoException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
// The certificate does not cover the document's date, or the key is not its pair: the
// provider would refuse the document.
class ECertificadoNoVigenteException : public ELlaveException {
    using ELlaveException::ELlaveException;
};
class ELlaveNoCorrespondeException : public ELlaveException {
    using ELlaveException::ELlaveException;
};

enum class TMetodoDigestion { tdMD5, tdSHA1, tdSHA256 };

// The seal of an electronic document: the issuer's private key (a DER encrypted PKCS#8 ".key"
// file) signs the digest of the original string.
class TOpenSSL {
public:
    // Reads and decrypts the key; throws one of the exceptions above. A key already decrypted
    // from the same file contents and password is not decrypted again.
    void AsignarLlavePrivada(const QString& aRutaArchivoLlavePrivada, const QString& aContrasena);
    // The base64 PKCS#1 v1.5 signature of the digest of `aCadena` (the original string in UTF-8).
    QString HacerDigestion(const QByteArray& aCadena, TMetodoDigestion aTipoDigestion) const;
    // SHA-1 of the bytes as 40 lower-case hex digits.
    static QString CalcularSHA1(const QByteArray& aCadena);
    // Whether the certificate and the key belong together (same RSA modulus).
    static bool SonPareja(const QString& aRutaCertificado, const QString& aRutaLlavePrivada,
                          const QString& aClaveLlavePrivada);
    // The assigned key's RSA modulus, upper-case hex; empty when none is assigned.
    QString Modulo() const { return fLlavePrivadaDesencriptada.modulusHex(); }

private:
    static platform::PrivateKey leerLlave(const QString& ruta, const QString& contrasena);
    platform::PrivateKey fLlavePrivadaDesencriptada;
};

// The issuer's certificate as a document carries it.
struct TCertificadoEmisor {
    QString NoCertificado;                // the serial's bytes read as characters (SAT's 20 digits)
    QString Certificado;                  // base64 of the DER certificate on one line
    QString Modulo;                       // RSA modulus, upper-case hex
    QDateTime VigenteDesde, VigenteHasta; // UTC
};

// Reads a ".cer" file (DER or PEM); throws ECertificadoException with the invoicing window's
// text when it cannot be loaded.
TCertificadoEmisor LeeCertificadoEmisor(const QString& ruta);

// Refuses a document dated `fecha` that the certificate does not cover
// (ECertificadoNoVigenteException) or sealed by a key that is not the certificate's
// (ELlaveNoCorrespondeException).
void VerificaCertificadoYLlave(const TCertificadoEmisor& certificado, const TOpenSSL& llave,
                               const QDateTime& fecha);
