#include "shell/CuentaCorreo.h"

#include "shell/Contexto.h"
#include "shell/Sistema.h"

TCuentaCorreo TCuentaCorreo::DeContexto(const TContexto& ctx) {
    return {ctx.ConfCuenta,   ctx.ConfCuentacopia, ctx.ConfSMTPServer,
            ctx.ConfSMPTUser, ctx.ConfSMTPPass,    ctx.ConfSMTPPuerto};
}

platform::net::SmtpSettings AjustesSmtp(TContexto& ctx, const TCuentaCorreo& cuenta, const QString& archivoCA,
                                        bool permitirSinCifrar) {
    platform::net::SmtpSettings s;
    const QString servidor = cuenta.ConfSMTPServer.trimmed();
    const qsizetype dosPuntos = servidor.indexOf(QLatin1Char(':'));
    s.host = servidor.left(dosPuntos).trimmed();
    QString puerto = dosPuntos < 0 ? QString() : servidor.mid(dosPuntos + 1).trimmed();
    if (puerto.isEmpty())
        puerto = cuenta.ConfSMTPPuerto.trimmed();
    if (puerto.isEmpty()) {
        s.port = kPuertoSmtpPredeterminado;
    } else {
        bool ok = false;
        s.port = puerto.toInt(&ok);
        if (!ok || s.port <= 0 || s.port > 65535)
            throw platform::net::NetError(QStringLiteral("'%1' no es un valor entero válido").arg(puerto));
    }
    s.user = cuenta.ConfSMPTUser;
    s.password = cuenta.ConfSMTPPass;
    s.security = SeguridadCorreo(s.port, ctx.ConfUsarTLS);
    s.allowPlainPassword =
        permitirSinCifrar ||
        (ctx.Configuracion &&
         ctx.Configuracion->LeerConf(QStringLiteral("CorreoSinCifrar"), QVGlobal) == QLatin1String("1"));
    s.caFile = archivoCA;
    return s;
}

platform::net::SmtpSettings::Security SeguridadCorreo(int puerto, const QString& usarTLS) {
    using S = platform::net::SmtpSettings::Security;
    if (puerto == 465)
        return S::Tls;
    return usarTLS.trimmed() == QLatin1String("1") ? S::StartTls : S::None;
}
