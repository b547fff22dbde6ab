/*
 * Mails the PDF and XML of a stamped document and reports the outcome as a text. It first requires
 * an account, then settles the message with the user, and finally builds the mail and sends it
 * over SMTP. A failure while sending becomes a log entry and a result, not an exception, so a mail
 * problem does not undo an invoice already stamped.
 */
#include "invoicing/CorreoFactura.h"

#include "invoicing/FrmTimbrado.h"
#include "platform/core/Log.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

QString EnviarCorreoFactura(TContexto& ctx, const TCuentaCorreo& cuenta, const TCorreoFactura& correo,
                            const QString& archivoCA, TFrmTimbrado* espera) {
    auto& d = platform::ui::dialogs();
    // Checked before the waiting window appears, so this early return has nothing to hide.
    if (cuenta.ConfCuenta.trimmed().isEmpty() || cuenta.ConfSMTPServer.trimmed().isEmpty()) {
        d.message(
            QStringLiteral("No hay una cuenta de correo configurada: la factura %1 no se envió por correo.")
                .arg(correo.Folio),
            platform::ui::Icon::Warning);
        return QStringLiteral("Sin cuenta");
    }
    if (espera) {
        espera->EnviarCorreo();
        espera->show();
    }
    QString mensaje = ctx.ConfMensajeCorreo;
    // Anything but "0" asks, an empty setting included. Cancelling the question does not cancel
    // the mail: it goes out with the stored message.
    if (ctx.ConfMensajeSiempre != QLatin1String("0")) {
        const auto r =
            d.input(QStringLiteral("QUVO Punto de Venta"),
                    QStringLiteral("Por favor captura el mensaje a enviar en el correo..."), mensaje);
        if (r)
            mensaje = *r;
    }
    QString resultado = QStringLiteral("True");
    // Building the SMTP settings is inside the try too, so a failure there also gives "False".
    try {
        const platform::net::SmtpSettings s = AjustesSmtp(ctx, cuenta, archivoCA);
        platform::net::MailMessage m;
        m.from = cuenta.ConfCuenta.trimmed();
        // Each field may hold several addresses, so all three are split into the one recipient
        // list.
        for (const QString& a : {correo.Correo, correo.Correo2, correo.CopiaCorreo})
            m.to << platform::net::MailMessage::splitAddresses(a);
        m.subject = QStringLiteral("Factura: ") + correo.Folio + QStringLiteral(" Enviada por: ") +
                    ctx.ConfNombreEmpresa + QStringLiteral(" - ") + ctx.ConfRazonSocial;
        m.body = QStringLiteral("Hola buen día!\n \n") + mensaje +
                 QStringLiteral("\n \nFactura generada en QUVO Punto de Venta 8\n \n");
        m.attachments.append({correo.RutaArchivos + correo.ArchivoPdf, correo.ArchivoPdf});
        m.attachments.append({correo.RutaArchivos + correo.ArchivoXml, correo.ArchivoXml});
        platform::net::SmtpClient(s).send(m);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("EnviarCorreoFactura"), QString::fromUtf8(e.what()));
        resultado = QStringLiteral("False");
    }
    // Runs after success and failure alike, since the catch does not leave the function.
    if (espera)
        espera->hide();
    return resultado;
}
