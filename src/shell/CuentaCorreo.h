#pragma once

#include "platform/net/SmtpClient.h"

#include <QString>

class TContexto;

// The mail account as a window copies it from the loaded settings at its activation.
struct TCuentaCorreo {
    QString ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto;

    static TCuentaCorreo DeContexto(const TContexto& ctx);
};

// The port an empty port setting stands for.
inline constexpr int kPuertoSmtpPredeterminado = 3535;

// How every sender reaches the account's server. A server written "host:port" names its own port;
// otherwise the port setting gives it. Port 465 is TLS from the first byte; the TLS setting
// ("1") asks for STARTTLS; otherwise STARTTLS is taken when offered, and the password travels
// unencrypted only when `permitirSinCifrar` or the global setting "CorreoSinCifrar" = "1" allows
// it. Throws NetError when the port is not a whole number.
platform::net::SmtpSettings AjustesSmtp(TContexto& ctx, const TCuentaCorreo& cuenta,
                                        const QString& archivoCA = {}, bool permitirSinCifrar = false);

platform::net::SmtpSettings::Security SeguridadCorreo(int puerto, const QString& usarTLS);
