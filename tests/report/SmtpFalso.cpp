/*
 * Plays the server side of an SMTP conversation on loopback, so that tests can inspect what a mail
 * client sent. Each accepted socket gets a session, which reads line by line and treats a line as
 * message text, as credentials or as a command, depending on what came before. The session gathers
 * the envelope, text and login, and hands the mail to the server's list when the closing dot
 * arrives. A separate helper runs openssl to make the certificate and key that the TLS modes need.
 */
#include "report/SmtpFalso.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <memory>

namespace prueba {

namespace {

// One conversation; lives as long as its socket.
class Sesion : public QObject {
public:
    Sesion(SmtpFalso& servidor, QSslSocket* s, const QSslCertificate& cert, const QSslKey& clave,
           bool implicito)
        : QObject(s), servidor_(servidor), s_(s), cert_(cert), clave_(clave) {
        connect(s_, &QSslSocket::readyRead, this, [this] { leer(); });
        // The session is a child of the socket, so this deletes both.
        connect(s_, &QSslSocket::disconnected, s_, &QObject::deleteLater);
        if (!implicito) {
            responder("220 falso ESMTP");
            return;
        }
        // With implicit TLS the greeting must wait for the handshake, since the client expects
        // nothing in clear.
        connect(s_, &QSslSocket::encrypted, this, [this] { responder("220 falso ESMTP"); });
        s_->setLocalCertificate(cert_);
        s_->setPrivateKey(clave_);
        s_->startServerEncryption();
    }

private:
    void responder(const QByteArray& linea) { s_->write(linea + "\r\n"); }

    // One readyRead may bring several lines or part of one; an incomplete line stays in the
    // socket's buffer. Message text is tested first, so a body line reading "QUIT" is not taken as
    // a command.
    void leer() {
        while (s_->canReadLine()) {
            QByteArray linea = s_->readLine();
            linea.chop(linea.endsWith("\r\n") ? 2 : 1);
            if (enDatos_) {
                if (linea == ".") {
                    enDatos_ = false;
                    servidor_.correos << actual_;
                    actual_ = {};
                    responder("250 2.0.0 recibido");
                } else {
                    // Undoes SMTP dot-stuffing: "..hola" is stored as ".hola".
                    actual_.datos += (linea.startsWith("..") ? linea.mid(1) : linea) + "\r\n";
                }
                continue;
            }
            if (esperandoAuth_) {
                esperandoAuth_ = false;
                autenticar(linea);
                continue;
            }
            comando(linea);
        }
    }

    // PLAIN credentials decode to identity, user and password separated by NULs: "\0ana\0abc"
    // splits into "", "ana", "abc". A missing part yields an empty value.
    void autenticar(const QByteArray& b64) {
        const QList<QByteArray> partes = QByteArray::fromBase64(b64).split('\0');
        usuario_ = partes.value(1);
        contrasena_ = partes.value(2);
        servidor_.contrasenas << contrasena_;
        responder("235 2.7.0 aceptado");
    }

    void comando(const QByteArray& linea) {
        const QByteArray verbo =
            linea.left(linea.indexOf(' ') < 0 ? linea.size() : linea.indexOf(' ')).toUpper();
        if (verbo == "EHLO" || verbo == "HELO") {
            s_->write("250-falso\r\n");
            // Once the socket is encrypted, a repeated EHLO no longer offers STARTTLS.
            if (!cert_.isNull() && !s_->isEncrypted())
                s_->write("250-STARTTLS\r\n");
            responder("250 AUTH PLAIN");
        } else if (verbo == "STARTTLS") {
            if (cert_.isNull()) {
                responder("502 5.5.1 no disponible");
                return;
            }
            // This reply must be written before encryption starts, because the client reads it in
            // clear.
            responder("220 2.0.0 adelante");
            s_->setLocalCertificate(cert_);
            s_->setPrivateKey(clave_);
            s_->startServerEncryption();
        } else if (verbo == "AUTH") {
            const QList<QByteArray> p = linea.split(' ');
            // "AUTH PLAIN xyz" carries the credentials; "AUTH PLAIN" alone makes the next line the
            // credentials.
            if (p.size() >= 3)
                autenticar(p[2]);
            else {
                esperandoAuth_ = true;
                responder("334 ");
            }
        } else if (verbo == "MAIL") {
            // Starts a fresh mail and copies the session's login into it, so AUTH has to come
            // before MAIL to be recorded.
            actual_ = {};
            // "MAIL FROM:<a@b>" gives "<a@b>", brackets included.
            actual_.de = linea.mid(linea.indexOf(':') + 1).trimmed();
            actual_.usuario = usuario_;
            actual_.contrasena = contrasena_;
            actual_.cifrado = s_->isEncrypted();
            responder("250 2.1.0 ok");
        } else if (verbo == "RCPT") {
            actual_.para << linea.mid(linea.indexOf(':') + 1).trimmed();
            responder("250 2.1.5 ok");
        } else if (verbo == "DATA") {
            enDatos_ = true;
            responder("354 termine con .");
        } else if (verbo == "QUIT") {
            responder("221 2.0.0 adios");
            s_->disconnectFromHost();
        } else {
            responder("250 ok");
        }
    }

    SmtpFalso& servidor_;
    QSslSocket* s_;
    QSslCertificate cert_;
    QSslKey clave_;
    bool enDatos_ = false, esperandoAuth_ = false;
    QByteArray usuario_, contrasena_;
    SmtpFalso::Correo actual_;
};

} // namespace

SmtpFalso::SmtpFalso() {
    // No port is given, so the system picks a free one, which puerto() reports.
    listen(QHostAddress::LocalHost);
}

SmtpFalso::SmtpFalso(const QSslCertificate& certificado, const QSslKey& clave, bool tlsImplicito)
    : certificado_(certificado), clave_(clave), implicito_(tlsImplicito) {
    listen(QHostAddress::LocalHost);
}

void SmtpFalso::incomingConnection(qintptr descriptor) {
    auto* s = new QSslSocket(this);
    // The descriptor must be set before the session is built, as its constructor already writes or
    // starts TLS.
    s->setSocketDescriptor(descriptor);
    ++conexiones;
    new Sesion(*this, s, certificado_, clave_, implicito_);
}

CertificadoPrueba CertificadoPrueba::crear(const QString& carpeta) {
    CertificadoPrueba c;
    const QString cert = carpeta + QStringLiteral("/servidor.pem"),
                  key = carpeta + QStringLiteral("/servidor.key");
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return c;
    QFile fc(cert), fk(key);
    if (!fc.open(QIODevice::ReadOnly) || !fk.open(QIODevice::ReadOnly))
        return c;
    // Set only after both files open, so an earlier failure returns an empty result.
    c.archivoCertificado = cert;
    c.certificado = QSslCertificate(fc.readAll(), QSsl::Pem);
    // The algorithm must match the "ec" key requested above; "-nodes" leaves it unencrypted, so no
    // passphrase is needed.
    c.clave = QSslKey(fk.readAll(), QSsl::Ec, QSsl::Pem);
    return c;
}

} // namespace prueba
