#include "platform/net/SmtpClient.h"

#include <QEventLoop>
#include <QThread>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace platform::net {

namespace {

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype n = std::min(room, u->data.size() - u->offset);
    if (n <= 0)
        return 0;
    memcpy(buffer, u->data.constData() + u->offset, static_cast<size_t>(n));
    u->offset += n;
    return static_cast<size_t>(n);
}

QByteArray angle(const QString& address) {
    return "<" + address.trimmed().toUtf8() + ">";
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Runs the whole exchange; gives the error text, empty on success.
QString exchange(const SmtpSettings& s, const MailMessage& m, const QByteArray& mime) {
    static CurlGlobal global;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return QStringLiteral("No se pudo iniciar el cliente de correo.");
    CURL* c = curl.get();
    const char* scheme = s.security == SmtpSettings::Security::Tls ? "smtps" : "smtp";
    const QByteArray url =
        QByteArray(scheme) + "://" + QUrl::toAce(s.host) + ":" + QByteArray::number(s.port);
    const QByteArray from = angle(m.from);
    const QByteArray user = s.user.toUtf8(), password = s.password.toUtf8(), ca = s.caFile.toUtf8();
    char error[CURL_ERROR_SIZE] = {0};
    curl_slist* rcpt = nullptr;
    for (const QString& a : m.to + m.cc)
        rcpt = curl_slist_append(rcpt, angle(a).constData());
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcptGuard(rcpt, curl_slist_free_all);
    Upload upload{mime, 0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
    if (!s.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // A password is sent only over an encrypted link unless the owner allowed otherwise; without
    // one, an offered STARTTLS is still taken.
    const bool requireTls =
        s.security == SmtpSettings::Security::StartTls ||
        (s.security == SmtpSettings::Security::None && !s.user.isEmpty() && !s.allowPlainPassword);
    if (s.security != SmtpSettings::Security::Tls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!s.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return {};
    if (rc == CURLE_USE_SSL_FAILED && s.security == SmtpSettings::Security::None)
        return SmtpClient::plainPasswordRefused();
    const QString detail = QString::fromUtf8(error).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : detail;
}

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
    const QByteArray mime = message.toMime();
    QString failure;
    std::unique_ptr<QThread> worker(QThread::create([&] { failure = exchange(settings_, message, mime); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (!failure.isEmpty())
        throw NetError(failure);
}

} // namespace platform::net
