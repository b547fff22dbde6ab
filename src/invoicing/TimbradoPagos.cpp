#include "invoicing/TimbradoPagos.h"

#include "invoicing/FrmTimbrado.h"
#include "platform/core/Log.h"
#include "platform/net/SmtpClient.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/Impresion.h"
#include "shell/Sistema.h"

#include <memory>

using platform::ui::dialogs;
using platform::ui::Icon;

namespace {

const char* const kCorreoFallidoPago =
    "No se pudo enviar el correo electrónico automáticamente, favor de checar su configuraciónde correo "
    "electrónico o consulte su proveedor de correo electrónico";

// The receipt's mail; false when it was tried and failed.
bool EnviaCorreoPagos(TContexto& ctx, const TResultadoPagos& r) {
    if (ctx.ConfSMTPServer.trimmed().isEmpty() || ctx.ConfCuenta.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("No se envió el comprobante de pago por correo: falta la "
                                         "configuración de correo electrónico."),
                          Icon::Warning);
        return true;
    }
    platform::net::MailMessage m;
    m.to = CorreosCliente(ctx, r.Cliente);
    if (m.to.isEmpty()) {
        dialogs().message(QStringLiteral("No se envió el comprobante de pago por correo: el cliente no tiene "
                                         "correo electrónico."),
                          Icon::Warning);
        return true;
    }
    m.cc = platform::net::MailMessage::splitAddresses(ctx.ConfCuentacopia);
    m.from = ctx.ConfCuenta.trimmed();
    m.subject = QStringLiteral("Factura: ") + r.Folio + QStringLiteral(" Enviada por: ") +
                ctx.ConfNombreEmpresa + QStringLiteral(" - ") + ctx.ConfRazonSocial;
    m.body = ctx.ConfMensajeCorreo;
    for (const QString& a : {r.ArchivoXml, r.ArchivoPdf})
        if (!a.isEmpty())
            m.attachments.append({a, {}});
    try {
        platform::net::SmtpSettings s;
        s.host = ctx.ConfSMTPServer.trimmed();
        bool ok = false;
        s.port = ctx.ConfSMTPPuerto.trimmed().toInt(&ok);
        if (!ok)
            s.port = 25;
        s.user = ctx.ConfSMPTUser;
        s.password = ctx.ConfSMTPPass;
        s.security = TFrmEnviarCorreo::SeguridadCorreo(s.port, ctx.ConfUsarTLS);
        s.allowPlainPassword =
            ctx.Configuracion &&
            ctx.Configuracion->LeerConf(QStringLiteral("CorreoSinCifrar"), QVGlobal) == QLatin1String("1");
        platform::net::SmtpClient(s).send(m);
        return true;
    } catch (const platform::net::NetError& e) {
        platform::logWarning(QStringLiteral("TimbradoFelPagos"), e.message());
        return false;
    }
}

} // namespace

TResultadoPagos TimbradoFelPagos(TContexto& ctx, int idPago, const QString& comentario,
                                 TFrmTimbrado* ventana) {
    std::unique_ptr<TFrmTimbrado> propia;
    if (!ventana)
        ventana = FrmTimbrado;
    if (!ventana && idPago > 0) {
        propia = std::make_unique<TFrmTimbrado>(ctx, nullptr);
        ventana = propia.get();
    }
    TEmisionPagos emision(ctx, ventana);
    if (ventana)
        emision.ArchivoCA = ventana->ArchivoCA;
    const TResultadoPagos r = emision.Emitir({idPago, comentario});
    if (!r.Timbrado) {
        if (!r.Mensaje.isEmpty())
            dialogs().message(r.Mensaje, r.Icono);
        return r;
    }
    if (!r.Aviso.isEmpty())
        dialogs().message(r.Aviso, Icon::Error);

    if (ctx.ConfCorreoAut == QLatin1String("1")) {
        ventana->EnviarCorreo();
        ventana->show();
        const bool enviado = EnviaCorreoPagos(ctx, r);
        ventana->hide();
        if (!enviado)
            dialogs().message(QString::fromUtf8(kCorreoFallidoPago), Icon::Error);
    }

    try {
        platform::report::Report rep(TImpresion(ctx).RutaPlantilla(QStringLiteral("CFDI33Pagos")));
        rep.data() = DatosReciboPagos(ctx, r.Folio, r.ArchivoQR, QString());
        platform::report::reportOutput().preview(rep.prepare());
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), Icon::Error);
    }
    return r;
}
