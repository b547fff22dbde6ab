/*
 * Plays the server side of an SMTP conversation on a loopback port that the system picks. Each
 * connection gets a socket and a Sesion, which reads whole lines and takes each as mail data, a
 * login answer or a command, depending on its state. The session fills a Correo as commands arrive
 * and appends it to the server's list when the data ends, so results are read from the SmtpFalso
 * object. Socket signals drive it all, so the server's thread must be running an event loop.
 * CertificadoServidor supplies the certificate and key for the TLS modes.
 */
#include "support/SmtpFalso.h"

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
        connect(s_, &QSslSocket::disconnected, s_, &QObject::deleteLater);
        // In implicit TLS the greeting waits for the encrypted signal, because the client opens
        // with its handshake and plain bytes sent before it would break it.
        if (!implicito) {
            responder("220 falso ESMTP");
            return;
        }
        connect(s_, &QSslSocket::encrypted, this, [this] { responder("220 falso ESMTP"); });
        s_->setLocalCertificate(cert_);
        s_->setPrivateKey(clave_);
        s_->startServerEncryption();
    }

private:
    void responder(const QByteArray& linea) { s_->write(linea + "\r\n"); }

    void leer() {
        // One readyRead may bring several lines or part of one; an unfinished line stays in the
        // socket's buffer until the rest arrives.
        while (s_->canReadLine()) {
            QByteArray linea = s_->readLine();
            linea.chop(linea.endsWith("\r\n") ? 2 : 1);
            if (enDatos_) {
                if (linea == ".") {
                    enDatos_ = false;
                    // A mail is kept only once its closing dot arrives; a conversation cut before
                    // that leaves nothing in correos.
                    servidor_.correos << actual_;
                    actual_ = {};
                    responder("250 2.0.0 recibido");
                } else {
                    // SMTP clients double a dot that starts a line, so "..x" is stored as ".x"; a
                    // lone dot was already taken as the end.
                    actual_.datos += (linea.startsWith("..") ? linea.mid(1) : linea) + "\r\n";
                }
                continue;
            }
            if (auth_ != Auth::Ninguna) {
                autenticar(linea);
                continue;
            }
            comando(linea);
        }
    }

    // Any user and password get the 235. Clearing auth_ makes the next line a command again.
    void aceptar(const QByteArray& mecanismo, const QByteArray& usuario, const QByteArray& contrasena) {
        usuario_ = usuario;
        contrasena_ = contrasena;
        mecanismo_ = mecanismo;
        servidor_.contrasenas << contrasena_;
        auth_ = Auth::Ninguna;
        responder("235 2.7.0 aceptado");
    }

    // The client's answer to a 334, by the mechanism under way.
    void autenticar(const QByteArray& linea) {
        const QByteArray t = QByteArray::fromBase64(linea);
        switch (auth_) {
        case Auth::Plain: {
            // PLAIN packs three fields split by NUL, the user second and the password third:
            // "\0ana\0abc" gives "", "ana" and "abc". value() yields an empty field when one is
            // missing.
            const QList<QByteArray> partes = t.split('\0');
            aceptar("PLAIN", partes.value(1), partes.value(2));
            break;
        }
        case Auth::LoginUsuario:
            usuario_ = t;
            auth_ = Auth::LoginClave;
            responder("334 UGFzc3dvcmQ6");
            break;
        case Auth::LoginClave:
            aceptar("LOGIN", usuario_, t);
            break;
        case Auth::Cram:
            // The digest follows the last space, so a user name with spaces stays whole: "ana b
            // 0f3e" gives "ana b" and "0f3e".
            aceptar("CRAM-MD5", t.left(t.lastIndexOf(' ')), t.mid(t.lastIndexOf(' ') + 1));
            break;
        case Auth::Ninguna:
            break;
        }
    }

    void comando(const QByteArray& linea) {
        const QByteArray verbo =
            linea.left(linea.indexOf(' ') < 0 ? linea.size() : linea.indexOf(' ')).toUpper();
        if (verbo == "EHLO" || verbo == "HELO") {
            s_->write("250-falso\r\n");
            // STARTTLS disappears from the EHLO answer once the socket is encrypted, so a client
            // that greets again after the upgrade is not offered it twice.
            if (!cert_.isNull() && !s_->isEncrypted())
                s_->write("250-STARTTLS\r\n");
            responder("250 " + servidor_.anuncioAuth);
        } else if (verbo == "STARTTLS") {
            if (cert_.isNull()) {
                responder("502 5.5.1 no disponible");
                return;
            }
            // This answer must be written before encryption starts: the client reads it in clear
            // and only then begins its handshake.
            responder("220 2.0.0 adelante");
            s_->setLocalCertificate(cert_);
            s_->setPrivateKey(clave_);
            s_->startServerEncryption();
        } else if (verbo == "AUTH") {
            const QList<QByteArray> p = linea.split(' ');
            const QByteArray mecanismo = p.value(1).toUpper();
            // mid(5) drops "AUTH " or "AUTH=" alike, so "AUTH PLAIN LOGIN" offers two mechanisms
            // and "AUTH=LOGIN" one.
            if (!servidor_.anuncioAuth.mid(5).toUpper().split(' ').contains(mecanismo)) {
                responder("504 5.5.4 mecanismo no ofrecido");
            } else if (mecanismo == "PLAIN") {
                auth_ = Auth::Plain;
                // The client may send its credentials on the AUTH line itself; otherwise an empty
                // challenge asks for them, and leer passes the next line to autenticar.
                if (p.size() >= 3)
                    autenticar(p[2]);
                else
                    responder("334 ");
            } else if (mecanismo == "LOGIN") {
                auth_ = Auth::LoginUsuario;
                responder("334 VXNlcm5hbWU6");
            } else {
                auth_ = Auth::Cram;
                responder("334 " + QByteArray(SmtpFalso::kRetoCram).toBase64());
            }
        } else if (verbo == "MAIL") {
            // A new MAIL drops the sender and recipients of an unfinished one. The login belongs
            // to the session, so it is copied into each mail.
            actual_ = {};
            // Keeps what follows the colon, angle brackets included: "MAIL FROM:<a@b>" gives
            // "<a@b>".
            actual_.de = linea.mid(linea.indexOf(':') + 1).trimmed();
            actual_.usuario = usuario_;
            actual_.contrasena = contrasena_;
            actual_.mecanismo = mecanismo_;
            actual_.cifrado = s_->isEncrypted();
            responder("250 2.1.0 ok");
        } else if (verbo == "RCPT" && servidor_.rechazarDestinatarios) {
            responder("550 5.1.1 no existe");
        } else if (verbo == "RCPT") {
            actual_.para << linea.mid(linea.indexOf(':') + 1).trimmed();
            responder("250 2.1.5 ok");
        } else if (verbo == "DATA") {
            enDatos_ = true;
            responder("354 termine con .");
        } else if (verbo == "QUIT") {
            responder("221 2.0.0 adios");
            // disconnectFromHost sends the pending bytes before closing, so the 221 still goes
            // out; the disconnected signal then frees the socket and, as its child, this session.
            s_->disconnectFromHost();
        } else {
            responder("250 ok");
        }
    }

    SmtpFalso& servidor_;
    QSslSocket* s_;
    QSslCertificate cert_;
    QSslKey clave_;
    enum class Auth { Ninguna, Plain, LoginUsuario, LoginClave, Cram };
    bool enDatos_ = false;
    Auth auth_ = Auth::Ninguna;
    QByteArray usuario_, contrasena_, mecanismo_;
    SmtpFalso::Correo actual_;
};

} // namespace

// Finds the first text/plain header, skips to the blank line that ends the headers, and joins the
// lines up to the next blank line or "--" boundary. The body is decoded as base64 whatever
// encoding its headers declare. With no such part the result is empty.
QString SmtpFalso::Correo::texto() const {
    const QList<QByteArray> partes = datos.split('\n');
    bool enTexto = false, enCuerpo = false;
    QByteArray base64;
    for (QByteArray l : partes) {
        l = l.trimmed();
        if (!enTexto) {
            enTexto = l.startsWith("Content-Type: text/plain");
        } else if (!enCuerpo) {
            enCuerpo = l.isEmpty();
        } else if (l.isEmpty() || l.startsWith("--")) {
            break;
        } else {
            base64 += l;
        }
    }
    return QString::fromUtf8(QByteArray::fromBase64(base64));
}

SmtpFalso::SmtpFalso() {
    listen(QHostAddress::LocalHost);
}

SmtpFalso::SmtpFalso(const QSslCertificate& certificado, const QSslKey& clave, bool tlsImplicito)
    : certificado_(certificado), clave_(clave), implicito_(tlsImplicito) {
    listen(QHostAddress::LocalHost);
}

// Overridden to create a QSslSocket, which can start in clear and switch to TLS later. The server
// owns the socket, and the socket owns the session, hence the bare new.
void SmtpFalso::incomingConnection(qintptr descriptor) {
    auto* s = new QSslSocket(this);
    s->setSocketDescriptor(descriptor);
    ++conexiones;
    new Sesion(*this, s, certificado_, clave_, implicito_);
}

CertificadoServidor CertificadoServidor::crear(const QString& carpeta) {
    CertificadoServidor c;
    const QString cert = carpeta + QStringLiteral("/servidor.pem"),
                  key = carpeta + QStringLiteral("/servidor.key");
    QProcess p;
    // -nodes leaves the key without a passphrase, so QSslKey can read it unaided. The address goes
    // in subjectAltName because TLS clients check the host they connect to against it.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // A missing openssl ends here too: the process never starts and waitForFinished returns false.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return c;
    QFile fc(cert), fk(key);
    if (!fc.open(QIODevice::ReadOnly) || !fk.open(QIODevice::ReadOnly))
        return c;
    c.archivoCertificado = cert;
    c.certificado = QSslCertificate(fc.readAll(), QSsl::Pem);
    // The algorithm must match the "ec" key requested above, or QSslKey comes out null.
    c.clave = QSslKey(fk.readAll(), QSsl::Ec, QSsl::Pem);
    return c;
}

} // namespace prueba
