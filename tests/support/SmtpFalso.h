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
        QByteArray mecanismo; // how the client logged in; empty when it did not
        bool cifrado = false;
        // The text part, decoded.
        QString texto() const;
    };
    QList<Correo> correos;
    int conexiones = 0;
    // Every password the server was told, sent or not (for CRAM-MD5, the hex digest).
    QList<QByteArray> contrasenas;
    // The extension line that announces the login mechanisms ("AUTH PLAIN", "AUTH=LOGIN", ...).
    QByteArray anuncioAuth = "AUTH PLAIN";
    // The challenge CRAM-MD5 answers.
    static constexpr const char* kRetoCram = "<1896.697170952@falso.example>";
    bool rechazarDestinatarios = false;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate certificado_;
    QSslKey clave_;
    bool implicito_ = false;
};

// A throwaway self-signed certificate for 127.0.0.1 made with the openssl tool; empty when the
// tool is missing.
struct CertificadoServidor {
    QString archivoCertificado;
    QSslCertificate certificado;
    QSslKey clave;
    static CertificadoServidor crear(const QString& carpeta);
};

} // namespace prueba
