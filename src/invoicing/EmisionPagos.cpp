/*
 * Issues the receipt of one credit payment and gathers the data its printed form shows. Emitir
 * first reads and checks the payment and the issuer's certificate and key, then takes a folio,
 * builds the document, claims the payment and sends it for stamping. The payment's Factura column
 * is the shared state: '0' or null means free, another value is the folio that holds it. The
 * records are stored once a stamp comes back, and the files are written last. Reemitir cancels the
 * stored receipt and then goes through Emitir.
 */
#include "invoicing/EmisionPagos.h"

#include "invoicing/CancelacionFactura.h"
#include "invoicing/ComprobantePagos.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/Factura.h"
#include "invoicing/ImportesImpresos.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbreFiscal.h"
#include "invoicing/ValidacionCfdi.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/net/MailMessage.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/IdsConfiguracion.h"
#include "shell/Impresion.h"

#include <optional>

using platform::db::Params;
using platform::report::Dataset;
using platform::ui::Icon;

namespace {

Dataset consulta(TContexto& ctx, const QString& sql, const Params& p) {
    QSqlQuery q = platform::db::exec(ctx.cnn, sql, p);
    return Dataset::fromQuery(q);
}

// The receipt that holds the payment and whose stamping is not confirmed: stamped or maybe, and
// its records not stored.
std::optional<TRegistroTimbrado> reciboPendiente(TContexto& ctx, const QString& folio) {
    // Receipts are looked up with an empty series and the whole text, such as "16P", as the folio.
    // A record marked as stamped counts too, because storing the rows may have failed after the
    // stamp arrived.
    const auto r = LeeRegistroTimbrado(ctx, {}, folio);
    if (!r || !(EstadoIncierto(r->Estado) || r->Estado == TEstadoTimbrado::Timbrado))
        return std::nullopt;
    if (platform::db::first(ctx.cnn,
                            QStringLiteral("SELECT Id FROM Tbl_App_SaldosCFDIPagos WHERE Folio = :folio"),
                            {{QStringLiteral("folio"), folio}}))
        return std::nullopt;
    return r;
}

// The payment keeps the receipt's folio from before it is sent until the provider refuses it.
void apartaPago(TContexto& ctx, int idPago, const QString& folio) {
    // The test for a free Factura sits in the UPDATE itself, so of two windows claiming the same
    // payment one changes the row and the other changes none and gets the exception. An Id that
    // does not exist ends the same way.
    if (platform::db::execCount(
            ctx.cnn,
            QStringLiteral("UPDATE Tbl_App_SaldosCredito SET Factura = :folio WHERE Id = :id "
                           "AND (Factura = '0' OR Factura IS NULL)"),
            {{QStringLiteral("folio"), folio}, {QStringLiteral("id"), idPago}}) != 1)
        throw EFactura(QStringLiteral("El pago ya tiene comprobante. Gracias!"));
}

// Matches the folio as well as the Id, so a payment held by another receipt is left alone. A
// database error is logged and not thrown, and the payment then keeps the folio.
void liberaPago(TContexto& ctx, int idPago, const QString& folio) {
    try {
        platform::db::exec(
            ctx.cnn,
            QStringLiteral(
                "UPDATE Tbl_App_SaldosCredito SET Factura = '0' WHERE Id = :id AND Factura = :folio"),
            {{QStringLiteral("folio"), folio}, {QStringLiteral("id"), idPago}});
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("TimbradoFelPagos"), e.message());
    }
}

} // namespace

platform::report::ReportData DatosReciboPagos(TContexto& ctx, const QString& folio, const QString& qr,
                                              const QString& cancelada) {
    platform::report::ReportData d;
    const Params f{{QStringLiteral("folio"), folio}};
    d.setDataset(QStringLiteral("DSCFDi"),
                 consulta(ctx, QStringLiteral("SELECT * FROM Tbl_App_CFDIs WHERE Folio = :folio"), f));
    d.setDataset(QStringLiteral("DSSaldosCFDIPagos"),
                 consulta(ctx,
                          QStringLiteral("SELECT A.Id AS IdPago, A.Folio, A.RFCCliente, B.Id AS IdCliente, "
                                         "B.Nombre, B.RazonSocial, B.RFC, B.Direccion, B.CP, B.RegimenFiscal "
                                         "FROM Tbl_App_SaldosCFDIPagos A LEFT JOIN Tbl_App_Clientes B ON "
                                         "A.Cliente = B.Id WHERE A.Folio = :folio"),
                          f));
    d.setDataset(
        QStringLiteral("DSKardexCFDIPagos"),
        consulta(ctx,
                 QStringLiteral("SELECT K.* FROM Tbl_App_KardexCFDIPagos K JOIN Tbl_App_SaldosCFDIPagos "
                                "A ON A.Id = K.Saldo WHERE A.Folio = :folio ORDER BY K.Id"),
                 f));
    d.setDataset(
        QStringLiteral("DSDatosEmpresa"),
        consulta(ctx, QStringLiteral("SELECT RFC, RazonSocial, Regimen, CodigoPostal FROM View_App_Datos"),
                 {}));
    d.setVariable(QStringLiteral("cancelada"), cancelada);
    d.setVariable(QStringLiteral("CBB"), qr);
    // The amounts come from the CFDI column, read back from the first row of DSCFDi, so that
    // dataset has to be set before this call.
    AplicaImportes(
        d, ImportesDeCfdi(d.dataset(QStringLiteral("DSCFDi"))->value(0, QStringLiteral("CFDI")).toString()),
        QStringLiteral("DSCFDi"), QString());
    return d;
}

// Either column may hold several addresses; they are split and joined into one list, Correo's
// first. An unknown customer gives an empty list.
QStringList CorreosCliente(TContexto& ctx, int cliente) {
    const auto c = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT Correo, Correo2 FROM Tbl_App_Clientes WHERE Id = :id"),
        {{QStringLiteral("id"), cliente}});
    QStringList correos;
    for (int i : {0, 1})
        if (c)
            correos += platform::net::MailMessage::splitAddresses(platform::db::text(c->value(i)));
    return correos;
}

TEmisionPagos::TEmisionPagos(TContexto& ctx, TAvanceTimbrado* avance)
    : ctx_(ctx), avance_(AvanceDe(avance)) {}

TResultadoPagos TEmisionPagos::Emitir(const TSolicitudPagos& solicitud) {
    TResultadoPagos r;
    if (solicitud.IdPago <= 0) {
        r.Mensaje = QStringLiteral("Por favor selecciona un pago para facturar, gracias!");
        r.Icono = Icon::Information;
        return r;
    }
    avance_.Inicio(QStringLiteral("Timbrando CFDi"), true);
    avance_.Estado(QStringLiteral("Creando Xml..."));

    TPagoRecibo pago;
    std::vector<TDoctoRelacionado> documentos;
    TCertificadoEmisor certificado;
    TOpenSSL sellador;
    std::optional<TRegistroTimbrado> pendiente;
    try {
        pago = LeePagoRecibo(ctx_, solicitud.IdPago);
        r.Cliente = pago.Cliente;
        // A payment already receipted is not receipted twice; one whose receipt is not
        // confirmed is resolved under that same folio and document.
        if (!pago.Factura.isEmpty() && pago.Factura != QLatin1String("0")) {
            // A payment that already has a folio goes on only with a pending receipt. For the rest
            // of the method `pendiente` is what tells a resumed receipt from a new one.
            pendiente = reciboPendiente(ctx_, pago.Factura);
            if (!pendiente)
                throw EFactura(QStringLiteral("El pago ya tiene el comprobante ") + pago.Factura +
                               QStringLiteral(". Gracias!"));
        }
        documentos = LeeDocumentosRelacionados(ctx_, solicitud.IdPago);
        ValidaEncabezadoPagos(LeeEncabezadoPagos(ctx_, pago));
        try {
            certificado = LeeCertificadoEmisor(LeeConfiguracionId(ctx_, IdConf::Certificado));
        } catch (const ECertificadoException&) {
            throw EFactura(QString::fromUtf8(kMensajeCertificado));
        }
        sellador.AsignarLlavePrivada(LeeConfiguracionId(ctx_, IdConf::LlavePrivada),
                                     LeeConfiguracionId(ctx_, IdConf::ClaveLlavePrivada));
        VerificaCertificadoYLlave(certificado, sellador, FechaComprobantePagos());
    } catch (const std::exception& e) {
        avance_.Fin();
        r.Mensaje = MensajeDe(e);
        // An EFactura is something the user can be warned about, such as a payment already
        // receipted; other exceptions are shown as errors.
        r.Icono = dynamic_cast<const EFactura*>(&e) ? Icon::Warning : Icon::Error;
        return r;
    }

    // Holds no number until one is taken or resumed, and the test folio.Folio > 0 further down
    // relies on that to know whether there is anything to release.
    TFolioFactura folio;
    std::optional<TPagosConstruido> recibo;
    QString timbrado;
    try {
        if (pendiente) {
            // The stored text is split back into its parts: "16P" loses its last character, "16"
            // becomes the number 16, and "P" is given back as the suffix with an empty series.
            folio = {{}, pendiente->Folio.chopped(1).toLongLong(), QStringLiteral("P")};
            avance_.Estado(
                QStringLiteral(
                    "El comprobante %1 quedó sin confirmar: consultando su timbre con el proveedor...")
                    .arg(pendiente->Folio));
        } else {
            folio = TomaFolioPagos(ctx_);
        }
        r.Folio = folio.Referencia();
        recibo.emplace(
            ConstruyeComprobantePagos(ctx_, pago, std::move(documentos), r.Folio, certificado, sellador));
        if (pendiente) {
            // The document is the one already sent; only the records are computed again.
            recibo->Xml = pendiente->XmlSellado.toUtf8();
        } else {
            // The sealed document is written and the payment claimed before anything is sent. If
            // the claim fails, nothing has gone out and the code below tries to release the
            // number.
            EscribeSellado(ctx_, recibo->CadenaOriginal, recibo->Xml);
            apartaPago(ctx_, solicitud.IdPago, r.Folio);
        }
        TClienteTimbrado cliente(ctx_, &avance_);
        cliente.ArchivoCA = ArchivoCA;
        timbrado = cliente.Timbrado(TServicioFEL::WSCFDI33, folio.Serie, folio.Numero(), recibo->Xml);
        if (timbrado.isEmpty())
            r.Mensaje = QStringLiteral("Problema con XML Timbrado: ");
    } catch (const std::exception& e) {
        // An exception leaves `timbrado` empty, as it is assigned only when the stamping returns,
        // so control goes on into the block below, which decides what is released.
        avance_.Fin();
        r.Mensaje = MensajeDe(e);
    }
    // When LiberaFolio says yes, the payment is freed too and the message set above stands. When
    // it says no, the message is replaced, as the outcome is unknown. With no number taken there
    // is nothing to release and the exception's text is returned.
    if (timbrado.isEmpty()) {
        // Only a refusal frees the payment and the number; an answer lost on the way may still
        // carry a stamp, so both stay with it.
        if (folio.Folio > 0 && LiberaFolio(ctx_, folio)) {
            liberaPago(ctx_, solicitud.IdPago, folio.Referencia());
            r.Folio.clear();
        } else if (folio.Folio > 0) {
            r.Mensaje =
                QStringLiteral("No se sabe si el comprobante %1 quedó timbrado: el pago queda apartado "
                               "con ese folio. Vuelve a generarlo para consultarlo con el proveedor.")
                    .arg(folio.Referencia());
        }
        return r;
    }
    // On a resumed receipt the seal just computed need not be the one in the document that was
    // sent, so the seal the stamp carries replaces it for the records and the QR text.
    if (pendiente)
        recibo->Sello = LeeTimbreFiscal(timbrado).SelloCFD;

    // The stamp is already kept by the stamping's own record; now the receipt's rows.
    try {
        // If storing fails, the folio stays in the result and on the payment while `Timbrado` is
        // still false. The next Emitir can then find the stamping record without its rows and
        // resume it.
        GuardaComprobantePagos(ctx_, *recibo, timbrado, solicitud.Comentario);
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("El comprobante ") + r.Folio +
                    QStringLiteral(" se timbró pero no se pudo guardar: ") + MensajeDe(e);
        return r;
    }
    r.Timbrado = true;
    r.UUID = UUIDTimbrado(timbrado);
    salidas(r, TextoQRPagos(recibo->Comprobante.Encabezado(), r.UUID, recibo->Sello), timbrado);
    return r;
}

TResultadoPagos TEmisionPagos::Reemitir(const TSolicitudPagos& solicitud) {
    TResultadoPagos r;
    QString folio;
    try {
        folio = LeePagoRecibo(ctx_, solicitud.IdPago).Factura;
    } catch (const std::exception& e) {
        r.Mensaje = MensajeDe(e);
        return r;
    }
    if (!folio.isEmpty() && folio != QLatin1String("0")) {
        const auto anterior = LeeFacturaACancelar(ctx_, QString(), folio);
        if (!anterior) {
            r.Mensaje = QStringLiteral("El comprobante %1 del pago no tiene timbre: no se puede cancelar.")
                            .arg(folio);
            return r;
        }
        const TCancelacion c = CancelaFactura(ctx_, *anterior, QStringLiteral("02"), {}, &avance_, ArchivoCA);
        // Both the cancellation and its archiving have to succeed before a new receipt is made.
        // The message takes the first text there is: the error, then the archiving error, then the
        // provider's answer.
        if (!c.Cancelada() || !c.ErrorArchivo.isEmpty()) {
            r.Mensaje = QStringLiteral("No se canceló el comprobante %1 del pago: ").arg(folio) +
                        (!c.Error.isEmpty()          ? c.Error
                         : !c.ErrorArchivo.isEmpty() ? c.ErrorArchivo
                                                     : c.Respuesta.Texto());
            return r;
        }
    }
    // Emitir reads the payment afresh, so it takes a new folio only if Factura is free by now.
    return Emitir(solicitud);
}

// The XML has a block of its own, so an EFactura while writing it does not stop the QR and the
// PDF. Each path is put in the result only after its file is written, so an empty path marks a
// file that was not.
void TEmisionPagos::salidas(TResultadoPagos& r, const QString& textoQR, const QString& timbrado) {
    const TArchivosCfdi archivos = ArchivosCfdi(ctx_, r.Folio, r.UUID);
    try {
        EscribeXmlTimbrado(archivos.Carpeta + archivos.Xml, timbrado);
        r.ArchivoXml = archivos.Carpeta + archivos.Xml;
    } catch (const EFactura& e) {
        platform::logWarning(QStringLiteral("TimbradoFelPagos"), e.Mensaje);
    }
    try {
        EscribeQR(archivos.QR, textoQR);
        r.ArchivoQR = archivos.QR;
        platform::report::Report rep(TImpresion(ctx_).RutaPlantilla(QStringLiteral("CFDI33Pagos")));
        rep.data() = DatosReciboPagos(ctx_, r.Folio, r.ArchivoQR, QString());
        platform::report::exportReport(rep.prepare(), platform::report::ExportFormat::Pdf,
                                       archivos.Carpeta + archivos.Pdf);
        r.ArchivoPdf = archivos.Carpeta + archivos.Pdf;
    } catch (const platform::report::ReportError& e) {
        r.Aviso = e.message();
    }
}
