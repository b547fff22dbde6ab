#include "platform/net/SmtpClient.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QMessageAuthenticationCode>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <memory>

namespace platform::net {

namespace {

struct Reply {
    int code = 0;
    QList<QByteArray> lines; // without their code and separator
    QByteArray last;         // the last line as the server wrote it
    bool ok() const { return code >= 200 && code < 300; }
};

// One SMTP conversation over a blocking socket; runs on the worker thread. Every failure
// throws NetError with a text that never holds the password.
class Session {
public:
    explicit Session(const SmtpSettings& s) : s_(s), waitMs_(s.timeoutSeconds * 1000) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!s.caFile.isEmpty())
            tls.setCaCertificates(QSslCertificate::fromPath(s.caFile));
        sock_.setSslConfiguration(tls);
    }

    void send(const MailMessage& m, const QByteArray& mime) {
        connectToServer();
        greet();
        // A server that asks for no login is used without one.
        if (!s_.user.isEmpty() && !mechanisms(caps_).isEmpty() && !login(mechanisms(caps_)))
            throw NetError(QStringLiteral("El servidor de correo rechazó el usuario o la contraseña: ") +
                           lastText_);
        QByteArray mailFrom = "MAIL FROM:" + angle(m.from);
        if (const QByteArray size = find(caps_, "SIZE"); !size.isNull())
            mailFrom += " SIZE=" + QByteArray::number(mime.size());
        expect(command(mailFrom), QStringLiteral("El servidor de correo rechazó el remitente: "));
        for (const QString& a : m.to + m.cc) {
            const Reply r = command("RCPT TO:" + angle(a));
            if (r.code != 250 && r.code != 251)
                fail(r,
                     QStringLiteral("El servidor de correo rechazó el destinatario %1: ").arg(a.trimmed()));
        }
        if (command("DATA").code != 354)
            fail(last_, QStringLiteral("El servidor de correo no aceptó el mensaje: "));
        write(dotStuffed(mime) + ".\r\n");
        expect(read(), QStringLiteral("El servidor de correo no aceptó el mensaje: "));
        // The mail is delivered; a server that hangs up without its goodbye changes nothing.
        write("QUIT\r\n");
        sock_.waitForReadyRead(waitMs_);
        sock_.disconnectFromHost();
    }

private:
    static QByteArray angle(const QString& address) { return "<" + address.trimmed().toUtf8() + ">"; }

    [[noreturn]] void fail(const Reply& r, const QString& what) {
        throw NetError(what + QString::fromUtf8(r.last).trimmed());
    }
    void expect(const Reply& r, const QString& what) {
        if (!r.ok())
            fail(r, what);
    }

    QString socketError() const {
        QStringList reasons;
        for (const QSslError& e : sock_.sslHandshakeErrors())
            reasons << e.errorString();
        return reasons.isEmpty() ? sock_.errorString() : reasons.join(QStringLiteral("; "));
    }

    void connectToServer() {
        const QString host = s_.host.trimmed();
        if (s_.security == SmtpSettings::Security::Tls) {
            sock_.connectToHostEncrypted(host, static_cast<quint16>(s_.port));
            if (!sock_.waitForEncrypted(waitMs_))
                throw NetError(
                    QStringLiteral("No se pudo conectar de forma cifrada con el servidor de correo "
                                   "%1:%2: %3")
                        .arg(host)
                        .arg(s_.port)
                        .arg(socketError()));
        } else {
            sock_.connectToHost(host, static_cast<quint16>(s_.port));
            if (!sock_.waitForConnected(waitMs_))
                throw NetError(QStringLiteral("No se pudo conectar con el servidor de correo %1:%2: %3")
                                   .arg(host)
                                   .arg(s_.port)
                                   .arg(socketError()));
        }
        if (read().code != 220)
            fail(last_, QStringLiteral("El servidor de correo no dio la bienvenida: "));
    }

    // EHLO, falling back to HELO, then STARTTLS as the security asks; leaves the extensions in caps_.
    void greet() {
        hello();
        const bool offered = !find(caps_, "STARTTLS").isNull();
        const bool encrypted = sock_.isEncrypted();
        if (!encrypted && s_.security == SmtpSettings::Security::StartTls && !offered)
            throw NetError(
                QStringLiteral("El servidor de correo no ofrece una conexión cifrada (STARTTLS)."));
        if (!encrypted && offered) {
            const Reply r = command("STARTTLS");
            if (r.code == 220) {
                sock_.startClientEncryption();
                if (!sock_.waitForEncrypted(waitMs_))
                    throw NetError(
                        QStringLiteral("No se pudo cifrar la conexión con el servidor de correo: ") +
                        socketError());
                hello();
            } else if (s_.security == SmtpSettings::Security::StartTls) {
                fail(r, QStringLiteral("El servidor de correo no permitió cifrar la conexión: "));
            }
        }
        // A password goes only over an encrypted link unless the owner allowed otherwise.
        if (!sock_.isEncrypted() && !s_.user.isEmpty() && !s_.allowPlainPassword)
            throw NetError(SmtpClient::plainPasswordRefused());
    }

    void hello() {
        QString name = QHostInfo::localHostName();
        if (name.isEmpty())
            name = QStringLiteral("localhost");
        caps_.clear();
        Reply r = command("EHLO " + name.toUtf8());
        if (r.code < 250 || r.code > 259) {
            r = command("HELO " + name.toUtf8());
            if (r.code < 250 || r.code > 259)
                fail(r, QStringLiteral("El servidor de correo rechazó el saludo: "));
            return;
        }
        caps_ = r.lines.mid(1);
    }

    static QByteArray find(const QList<QByteArray>& caps, const QByteArray& start) {
        for (const QByteArray& c : caps)
            if (c.toUpper().startsWith(start))
                return c;
        return {};
    }

    // The mechanisms the server offers, from "AUTH ..." or else the older "AUTH=...".
    static QList<QByteArray> mechanisms(const QList<QByteArray>& caps) {
        QByteArray line = find(caps, "AUTH ");
        if (line.isNull())
            line = find(caps, "AUTH=");
        QList<QByteArray> names;
        for (const QByteArray& name : line.mid(5).toUpper().simplified().split(' '))
            if (!name.isEmpty())
                names << name;
        return names;
    }
    // Tries the offered mechanisms, strongest first; false when none accepted the account.
    bool login(const QList<QByteArray>& offered) {
        const QByteArray user = s_.user.toUtf8(), password = s_.password.toUtf8();
        if (offered.contains("CRAM-MD5")) {
            const Reply r = command("AUTH CRAM-MD5");
            if (r.code == 334) {
                const QByteArray challenge = QByteArray::fromBase64(r.lines.value(0).trimmed());
                const QByteArray digest =
                    QMessageAuthenticationCode::hash(challenge, password, QCryptographicHash::Md5).toHex();
                if (command(QByteArray(user + " " + digest).toBase64()).code == 235)
                    return true;
            }
        }
        if (offered.contains("PLAIN") &&
            command("AUTH PLAIN " + QByteArray(QByteArray(1, '\0') + user + '\0' + password).toBase64())
                    .code == 235)
            return true;
        if (offered.contains("LOGIN") && command("AUTH LOGIN").code == 334 &&
            command(user.toBase64()).code == 334 && command(password.toBase64()).code == 235)
            return true;
        return false;
    }

    void write(const QByteArray& bytes) {
        sock_.write(bytes);
        while (sock_.bytesToWrite() > 0)
            if (!sock_.waitForBytesWritten(waitMs_))
                throw NetError(QStringLiteral("Se perdió la conexión con el servidor de correo: ") +
                               sock_.errorString());
    }

    Reply command(const QByteArray& line) {
        write(line + "\r\n");
        return read();
    }

    QByteArray readLine() {
        while (!sock_.canReadLine())
            if (!sock_.waitForReadyRead(waitMs_))
                throw NetError(QStringLiteral("El servidor de correo no respondió: ") + sock_.errorString());
        QByteArray l = sock_.readLine();
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return l;
    }

    // A reply of one or more lines ("250-..." continues, "250 ..." ends).
    Reply read() {
        Reply r;
        while (true) {
            const QByteArray l = readLine();
            if (r.lines.isEmpty()) {
                bool ok = false;
                r.code = l.left(3).toInt(&ok);
                if (!ok)
                    r.code = 0;
            }
            r.lines << l.mid(4);
            r.last = l;
            if (l.size() < 4 || l.at(3) != '-')
                break;
        }
        last_ = r;
        lastText_ = QString::fromUtf8(r.last).trimmed();
        return r;
    }

    // Lines end in CR LF and a line that begins with a dot gets another.
    static QByteArray dotStuffed(const QByteArray& mime) {
        QByteArray out;
        out.reserve(mime.size() + mime.size() / 50);
        QList<QByteArray> lines = mime.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QByteArray l : lines) {
            if (l.endsWith('\r'))
                l.chop(1);
            if (l.startsWith('.'))
                out += '.';
            out += l + "\r\n";
        }
        return out;
    }

    const SmtpSettings& s_;
    const int waitMs_;
    QSslSocket sock_;
    QList<QByteArray> caps_;
    Reply last_;
    QString lastText_;
};

} // namespace

QString SmtpClient::plainPasswordRefused() {
    return QStringLiteral(
        "El servidor de correo no ofrece una conexión cifrada y la contraseña no se envía sin "
        "cifrar. Usa un servidor con TLS, o permite el envío sin cifrar en la configuración.");
}

void SmtpClient::send(const MailMessage& message) {
    if (settings_.host.trimmed().isEmpty())
        throw NetError(QStringLiteral("No se indicó el servidor de correo."));
    if (message.to.isEmpty())
        throw NetError(QStringLiteral("No se indicó ningún destinatario."));
    if (settings_.port <= 0 || settings_.port > 65535)
        throw NetError(
            QStringLiteral("El puerto del servidor de correo (%1) no es válido.").arg(settings_.port));
    const QByteArray mime = message.toMime();
    QString failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            Session(settings_).send(message, mime);
        } catch (const NetError& e) {
            failure = e.message();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (!failure.isEmpty())
        throw NetError(failure);
}

} // namespace platform::net
