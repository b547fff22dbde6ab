#include "invoicing/TimbradoPagos.h"

#include "invoicing/CorreoFactura.h"
#include "invoicing/FrmTimbrado.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"

#include <QFileInfo>
#include <memory>

using platform::ui::dialogs;
using platform::ui::Icon;

namespace {

const char* const kCorreoFallidoPago =
    "No se pudo enviar el correo electrónico automáticamente, favor de checar su configuraciónde correo "
    "electrónico o consulte su proveedor de correo electrónico";

// The receipt's mail, as an invoice's; false when it was tried and failed.
bool EnviaCorreoPagos(TContexto& ctx, const TCuentaCorreo& cuenta, const TResultadoPagos& r,
                      TFrmTimbrado* espera) {
    const QFileInfo xml(r.ArchivoXml), pdf(r.ArchivoPdf);
    const TCorreoFactura correo{xml.fileName(),
                                pdf.fileName(),
                                xml.path() + QLatin1Char('/'),
                                CorreosCliente(ctx, r.Cliente).join(QStringLiteral("; ")),
                                {},
                                cuenta.ConfCuentacopia,
                                r.Folio};
    // The stamping window's certificates, when not the system's, vouch for the mail server too.
    return EnviarCorreoFactura(ctx, cuenta, correo, espera ? espera->ArchivoCA : QString(), espera) !=
           QLatin1String("False");
}

} // namespace

TResultadoPagos TimbradoFelPagos(TContexto& ctx, int idPago, const QString& comentario, TFrmTimbrado* ventana,
                                 const TCuentaCorreo* cuenta, bool reemitir) {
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
    const TResultadoPagos r =
        reemitir ? emision.Reemitir({idPago, comentario}) : emision.Emitir({idPago, comentario});
    if (!r.Timbrado) {
        if (!r.Mensaje.isEmpty())
            dialogs().message(r.Mensaje, r.Icono);
        return r;
    }
    if (!r.Aviso.isEmpty())
        dialogs().message(r.Aviso, Icon::Error);

    if (ctx.ConfCorreoAut == QLatin1String("1")) {
        if (!EnviaCorreoPagos(ctx, cuenta ? *cuenta : TCuentaCorreo::DeContexto(ctx), r, ventana))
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
