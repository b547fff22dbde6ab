#pragma once

#include "platform/net/MailMessage.h"
#include "platform/net/NetError.h"

#include <QString>

namespace platform::net {

struct SmtpSettings {
    enum class Security {
        None,     // STARTTLS when the server offers it, else plain SMTP (see allowPlainPassword)
        StartTls, // plain connection upgraded by STARTTLS; refused upgrade is an error
        Tls       // TLS from the first byte (port 465)
    };
    QString host;
    int port = 25;
    QString user; // no authentication when empty
    QString password;
    Security security = Security::None;
    // With Security::None and a user, the password may go over an unencrypted link only when
    // this is set; otherwise a server that offers no STARTTLS gets nothing.
    bool allowPlainPassword = false;
    // Certificates the server's is checked against; empty: the system's store.
    QString caFile;
    int timeoutSeconds = 60;
};

// Sends mail over SMTP (RFC 5321) with STARTTLS or implicit TLS and AUTH CRAM-MD5, PLAIN or LOGIN,
// offered in either the "AUTH " or the older "AUTH=" form. The server's certificate and host name
// are always verified when TLS is used. Passwords never appear in an error. The exchange runs on a worker
// thread while the calling thread keeps processing its events, so windows repaint and loopback peers in the
// same thread answer.
class SmtpClient {
public:
    explicit SmtpClient(SmtpSettings settings) : settings_(std::move(settings)) {}

    // Throws NetError with the failure's text.
    void send(const MailMessage& message);

    // The refusal when a password would travel unencrypted.
    static QString plainPasswordRefused();

private:
    SmtpSettings settings_;
};

} // namespace platform::net
