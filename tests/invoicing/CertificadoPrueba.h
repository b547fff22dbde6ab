#pragma once

#include <QByteArray>
#include <QDateTime>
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

// The validity of the tests' certificates: it covers every date the tests set their clock to,
// and the system's clock.
inline const QDateTime kVigenteDesde{QDate(2025, 1, 1), QTime(0, 0), Qt::UTC};
inline const QDateTime kVigenteHasta{QDate(2045, 1, 1), QTime(0, 0), Qt::UTC};

// A certificate valid from `desde` to `hasta` and its key in `carpeta` (made once per folder
// and number).
CertificadoPrueba creaCertificado(const QString& carpeta,
                                  const QString& numero = QStringLiteral("30001000000500003416"),
                                  const QString& clave = QStringLiteral("12345678a"),
                                  const QDateTime& desde = kVigenteDesde,
                                  const QDateTime& hasta = kVigenteHasta);

// A certificate of its own number and key that expired before every date the tests use.
CertificadoPrueba creaCertificadoVencido(const QString& carpeta);

// Runs the openssl tool; fails the test with its output when it does not end well.
QByteArray openssl(const QStringList& argumentos, const QByteArray& entrada = {});

// Whether `sello` (base64) is the RSA signature of `datos` by the key of `publica` over the
// digest `digesto` (SHA-256 by default, "-sha1" for a 3.2 document), as `openssl dgst -verify`
// says.
bool selloVerifica(const QString& publica, const QByteArray& datos, const QString& sello,
                   const QString& digesto = QStringLiteral("-sha256"));

} // namespace prueba
