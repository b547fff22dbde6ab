#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>

namespace prueba {

// An SMTP server on loopback that accepts one mail per connection and keeps what it got.
// With a certificate and key it offers STARTTLS; without them it does not.
class SmtpFalso : public QTcpServer {
public:
    SmtpFalso();
    // With a certificate the server offers STARTTLS, or, `tlsImplicito`, speaks TLS from the
    // first byte as on port 465.
    SmtpFalso(const QSslCertificate& certificado, const QSslKey& clave, bool tlsImplicito = false);
    quint16 puerto() const { return serverPort(); }

    struct Correo {
        QByteArray de;
        QList<QByteArray> para;
        QByteArray datos;
        QByteArray usuario, contrasena;
        bool cifrado = false;
    };
    QList<Correo> correos;
    int conexiones = 0;
    // Every password the server was told, sent or not.
    QList<QByteArray> contrasenas;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate certificado_;
    QSslKey clave_;
    bool implicito_ = false;
};

// A throwaway self-signed certificate for 127.0.0.1 made with the openssl tool; empty when the
// tool is missing.
struct CertificadoPrueba {
    QString archivoCertificado;
    QSslCertificate certificado;
    QSslKey clave;
    static CertificadoPrueba crear(const QString& carpeta);
};

} // namespace prueba
