#include "invoicing/TimbradoPagos.h"

#include "invoicing/ComprobantePagos.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/Factura.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/net/SmtpClient.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/Impresion.h"
#include "shell/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

using platform::db::Params;
using platform::report::Dataset;
using platform::ui::dialogs;
using platform::ui::Icon;

namespace {

constexpr int kFolioPagos = 29;

const char* const kCorreoFallido =
    "No se pudo enviar el correo electrónico automáticamente, favor de checar su configuraciónde correo "
    "electrónico o consulte su proveedor de correo electrónico";

// Takes the next receipt number: the counter holds the last one used.
qint64 TomaFolio(TContexto& ctx) {
    return SiguienteConsecutivo(ctx.cnn, kFolioPagos) + 1;
}

// Gives the number back, unless someone took another one since.
void DevuelveFolio(TContexto& ctx, qint64 numero) {
    try {
        platform::db::execCount(
            ctx.cnn,
            QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = Consecutivo - 1 "
                           "WHERE Id = :id AND Consecutivo = :numero"),
            {{QStringLiteral("id"), kFolioPagos}, {QStringLiteral("numero"), numero}});
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("TimbradoFelPagos"), e.message());
    }
}

bool Escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) {
        platform::logWarning(QStringLiteral("TimbradoFelPagos"),
                             ruta + QStringLiteral(": ") + f.errorString());
        return false;
    }
    return true;
}

// The QR code as a bitmap: 3 pixels per module and a quiet zone of 4 modules.
void GuardaQR(const QString& ruta, const QString& texto) {
    const platform::report::BarcodeSymbol s = platform::report::encodeBarcode(QStringLiteral("qr"), texto);
    constexpr int modulo = 3, margen = 4;
    QImage img((s.width + 2 * margen) * modulo, (s.rows + 2 * margen) * modulo, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.width; ++c)
            if (s.isDark(r, c))
                p.fillRect((c + margen) * modulo, (r + margen) * modulo, modulo, modulo, Qt::black);
    p.end();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    if (!img.save(ruta, "BMP"))
        throw platform::report::ReportError(QStringLiteral("No se pudo escribir ") + ruta);
}

Dataset consulta(TContexto& ctx, const QString& sql, const Params& p) {
    QSqlQuery q = platform::db::exec(ctx.cnn, sql, p);
    return Dataset::fromQuery(q);
}

platform::report::Report ReportePagos(TContexto& ctx, const QString& folio, const QString& qr) {
    platform::report::Report r(TImpresion(ctx).RutaPlantilla(QStringLiteral("CFDI33Pagos")));
    const Params f{{QStringLiteral("folio"), folio}};
    r.setDataset(QStringLiteral("DSCFDi"),
                 consulta(ctx, QStringLiteral("SELECT * FROM Tbl_App_CFDIs WHERE Folio = :folio"), f));
    r.setDataset(QStringLiteral("DSSaldosCFDIPagos"),
                 consulta(ctx,
                          QStringLiteral("SELECT A.Id AS IdPago, A.Folio, A.RFCCliente, B.Id AS IdCliente, "
                                         "B.Nombre, B.RazonSocial, B.RFC, B.Direccion, B.CP, B.RegimenFiscal "
                                         "FROM Tbl_App_SaldosCFDIPagos A LEFT JOIN Tbl_App_Clientes B ON "
                                         "A.Cliente = B.Id WHERE A.Folio = :folio"),
                          f));
    r.setDataset(
        QStringLiteral("DSKardexCFDIPagos"),
        consulta(ctx,
                 QStringLiteral("SELECT K.* FROM Tbl_App_KardexCFDIPagos K JOIN Tbl_App_SaldosCFDIPagos "
                                "A ON A.Id = K.Saldo WHERE A.Folio = :folio ORDER BY K.Id"),
                 f));
    r.setDataset(
        QStringLiteral("DSDatosEmpresa"),
        consulta(ctx, QStringLiteral("SELECT RFC, RazonSocial, Regimen, CodigoPostal FROM View_App_Datos"),
                 {}));
    r.setVariable(QStringLiteral("cancelada"), QString());
    r.setVariable(QStringLiteral("CBB"), qr);
    return r;
}

// The receipt's mail; false when it was tried and failed.
bool EnviaCorreoPagos(TContexto& ctx, const TPagoRecibo& pago, const QString& folio,
                      const QStringList& adjuntos) {
    if (ctx.ConfSMTPServer.trimmed().isEmpty() || ctx.ConfCuenta.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("No se envió el comprobante de pago por correo: falta la "
                                         "configuración de correo electrónico."),
                          Icon::Warning);
        return true;
    }
    const auto c = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT Correo, Correo2, RazonSocial FROM Tbl_App_Clientes WHERE Id = :id"),
        {{QStringLiteral("id"), pago.Cliente}});
    platform::net::MailMessage m;
    for (int i : {0, 1})
        if (c)
            m.to += platform::net::MailMessage::splitAddresses(platform::db::text(c->value(i)));
    if (m.to.isEmpty()) {
        dialogs().message(QStringLiteral("No se envió el comprobante de pago por correo: el cliente no tiene "
                                         "correo electrónico."),
                          Icon::Warning);
        return true;
    }
    m.cc = platform::net::MailMessage::splitAddresses(ctx.ConfCuentacopia);
    m.from = ctx.ConfCuenta.trimmed();
    m.subject = QStringLiteral("Factura: ") + folio + QStringLiteral(" Enviada por: ") +
                ctx.ConfNombreEmpresa + QStringLiteral(" - ") + ctx.ConfRazonSocial;
    m.body = ctx.ConfMensajeCorreo;
    for (const QString& a : adjuntos)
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

// The stamped text as it is saved: without line breaks, with its declaration.
QByteArray XmlParaArchivo(const QString& timbrado) {
    QString t = timbrado;
    t.remove(u'\n');
    t.remove(u'\r');
    if (!t.startsWith(QLatin1String("<?xml")))
        t.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    return t.toUtf8();
}

} // namespace

TResultadoPagos TimbradoFelPagos(TContexto& ctx, int idPago, const QString& comentario,
                                 TFrmTimbrado* ventana) {
    TResultadoPagos res;
    if (idPago <= 0) {
        dialogs().message(QStringLiteral("Por favor selecciona un pago para facturar, gracias!"));
        return res;
    }
    std::unique_ptr<TFrmTimbrado> propia;
    if (!ventana)
        ventana = FrmTimbrado;
    if (!ventana) {
        propia = std::make_unique<TFrmTimbrado>(ctx, nullptr);
        ventana = propia.get();
    }

    TPagoRecibo pago;
    std::vector<TDoctoRelacionado> documentos;
    TCertificadoEmisor certificado;
    TOpenSSL sellador;
    ventana->Mostrar(QStringLiteral("Timbrando CFDi"), QStringLiteral("Creando Xml..."));
    try {
        pago = LeePagoRecibo(ctx, idPago);
        // A payment already receipted is not receipted twice.
        if (!pago.Factura.isEmpty() && pago.Factura != QLatin1String("0"))
            throw EFactura(QStringLiteral("El pago ya tiene el comprobante ") + pago.Factura +
                           QStringLiteral(". Gracias!"));
        documentos = LeeDocumentosRelacionados(ctx, idPago);
        // Certificate and key before the folio: a bad setting costs no number.
        try {
            certificado = LeeCertificadoEmisor(LeeConfiguracionId(ctx, IdConf::Certificado));
        } catch (const ECertificadoException&) {
            throw EFactura(
                QStringLiteral("Hay un problema con la ubicación del certificado, por favor revisa la "
                               "configuración de facturación, gracias!"));
        }
        sellador.AsignarLlavePrivada(LeeConfiguracionId(ctx, IdConf::LlavePrivada),
                                     LeeConfiguracionId(ctx, IdConf::ClaveLlavePrivada));
    } catch (const EFactura& e) {
        ventana->hide();
        dialogs().message(e.Mensaje, Icon::Warning);
        return res;
    } catch (const ELlaveException& e) {
        ventana->hide();
        dialogs().message(e.Mensaje, Icon::Error);
        return res;
    } catch (const platform::db::DbError& e) {
        ventana->hide();
        dialogs().message(e.message(), Icon::Error);
        return res;
    }

    qint64 numero = 0;
    std::optional<TPagosConstruido> recibo;
    QString timbrado;
    try {
        numero = TomaFolio(ctx);
        res.Folio = QString::number(numero) + u'P';
        recibo.emplace(
            ConstruyeComprobantePagos(ctx, pago, std::move(documentos), res.Folio, certificado, sellador));
        Escribe(EnCarpeta(ctx.RutaInstalacion, QStringLiteral("Cadena.txt")),
                recibo->CadenaOriginal.toUtf8());
        Escribe(EnCarpeta(ctx.RutaInstalacion, QStringLiteral("Factura.xml")), recibo->Xml);
        timbrado = ventana->Timbrar3_3(QString(), res.Folio, recibo->Xml);
    } catch (const std::exception& e) {
        const auto* f = dynamic_cast<const EFactura*>(&e);
        const auto* l = dynamic_cast<const ELlaveException*>(&e);
        const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
        ventana->hide();
        dialogs().message(f    ? f->Mensaje
                          : l  ? l->Mensaje
                          : db ? db->message()
                               : QString::fromUtf8(e.what()),
                          Icon::Error);
    }
    if (timbrado.isEmpty()) {
        if (numero > 0) {
            if (recibo)
                dialogs().message(QStringLiteral("Problema con XML Timbrado: "), Icon::Error);
            // A document whose answer was lost may be stamped: its number stays with it.
            std::optional<TRegistroTimbrado> r;
            try {
                r = LeeRegistroTimbrado(ctx, res.Folio);
            } catch (const platform::db::DbError& e) {
                platform::logWarning(QStringLiteral("TimbradoFelPagos"), e.message());
            }
            if (!r || r->Estado == TEstadoTimbrado::Sellado || r->Estado == TEstadoTimbrado::Fallido) {
                DevuelveFolio(ctx, numero);
                res.Folio.clear();
            }
        }
        return res;
    }

    // The stamp is already kept by the stamping's own record; now the receipt's rows.
    try {
        GuardaComprobantePagos(ctx, *recibo, timbrado, comentario);
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
        const auto* f = dynamic_cast<const EFactura*>(&e);
        dialogs().message(QStringLiteral("El comprobante ") + res.Folio +
                              QStringLiteral(" se timbró pero no se pudo guardar: ") +
                              (db  ? db->message()
                               : f ? f->Mensaje
                                   : QString::fromUtf8(e.what())),
                          Icon::Error);
        return res;
    }
    res.Timbrado = true;
    res.UUID = LeeTimbreFiscal(timbrado).UUID;

    const QString base = res.Folio + u'_' + res.UUID;
    const QString carpetaXml = EnCarpeta(ctx.RutaServerArchivos, QStringLiteral("XML/"));
    const QString qr =
        EnCarpeta(ctx.RutaServerArchivos, QStringLiteral("CBBs/") + res.UUID + QStringLiteral(".bmp"));
    res.ArchivoPdf = carpetaXml + base + QStringLiteral(".pdf");
    res.ArchivoXml = carpetaXml + base + QStringLiteral(".xml");
    if (!Escribe(res.ArchivoXml, XmlParaArchivo(timbrado)))
        res.ArchivoXml.clear();
    bool conPdf = false;
    try {
        GuardaQR(qr, TextoQRPagos(recibo->Comprobante.Encabezado(), res.UUID, recibo->Sello));
        QDir().mkpath(carpetaXml);
        platform::report::exportReport(ReportePagos(ctx, res.Folio, qr).prepare(),
                                       platform::report::ExportFormat::Pdf, res.ArchivoPdf);
        conPdf = true;
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), Icon::Error);
    }
    if (!conPdf)
        res.ArchivoPdf.clear();

    if (ctx.ConfCorreoAut == QLatin1String("1")) {
        ventana->EnviarCorreo();
        ventana->show();
        QStringList adjuntos;
        for (const QString& a : {res.ArchivoXml, res.ArchivoPdf})
            if (!a.isEmpty())
                adjuntos << a;
        const bool enviado = EnviaCorreoPagos(ctx, pago, res.Folio, adjuntos);
        ventana->hide();
        if (!enviado)
            dialogs().message(QString::fromUtf8(kCorreoFallido), Icon::Error);
    }

    try {
        platform::report::reportOutput().preview(ReportePagos(ctx, res.Folio, qr).prepare());
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), Icon::Error);
    }
    return res;
}

platform::report::ReportData DatosReciboPagos(TContexto& ctx, const QString& folio, const QString& qr,
                                              const QString& cancelada) {
    platform::report::ReportData d = ReportePagos(ctx, folio, qr).data();
    d.setVariable(QStringLiteral("cancelada"), cancelada);
    return d;
}
