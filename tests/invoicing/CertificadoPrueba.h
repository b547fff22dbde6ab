#pragma once

#include <QByteArray>
#include <QString>

// Issuer's certificates and keys made with the openssl tool in the authority's form: a DER
// certificate whose serial's bytes are the ASCII digits of its number, and a DER PKCS#8 key
// encrypted with a password.
namespace prueba {

struct CertificadoPrueba {
    QString cer;     // DER certificate
    QString key;     // DER encrypted PKCS#8 key
    QString pem;     // the same key, PEM and unencrypted
    QString publica; // the public key, PEM
    QString numero;  // 20 digits
    QString clave;   // the key's password
};

// A certificate and key in `carpeta` (made once per folder and number).
CertificadoPrueba creaCertificado(const QString& carpeta,
                                  const QString& numero = QStringLiteral("30001000000500003416"),
                                  const QString& clave = QStringLiteral("12345678a"));

// Runs the openssl tool; fails the test with its output when it does not end well.
QByteArray openssl(const QStringList& argumentos, const QByteArray& entrada = {});

// Whether `sello` (base64) is the SHA-256 RSA signature of `datos` by the key of `publica`, as
// `openssl dgst -sha256 -verify` says.
bool selloVerifica(const QString& publica, const QByteArray& datos, const QString& sello);

} // namespace prueba
