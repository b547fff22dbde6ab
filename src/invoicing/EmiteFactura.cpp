#include "invoicing/EmiteFactura.h"

#include "invoicing/ConfigFactura.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbreFiscal.h"
#include "invoicing/ValidacionCfdi.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/IdsConfiguracion.h"
#include "shell/Impresion.h"

using platform::db::exec;
using platform::db::first;
using platform::report::Dataset;

platform::report::ReportData DatosFactura(TContexto& ctx, const QString& serie, const QString& folio,
                                          const QString& archivoQR) {
    platform::report::ReportData d;
    QSqlQuery q =
        exec(ctx.cnn,
             QStringLiteral(
                 "SELECT C.*, S.Subtotal, S.IVA, S.Total, S.TotalConLetra, S.ImpuestoNombre, "
                 "S.DescuentoAplicado, S.IVARetenido, S.ISRRetenido, S.IEPS, S.ISH, S.RFCCliente, "
                 "S.Cliente, K.Nombre AS NombreCliente, K.RazonSocial, K.Direccion AS DireccionCliente, "
                 "K.CP AS CPCliente FROM Tbl_App_CFDIs C INNER JOIN Tbl_App_SaldosCFDI S ON "
                 "S.Folio = :nfolio LEFT JOIN Tbl_App_Clientes K ON K.Id = S.Cliente WHERE C.Serie = :serie "
                 "AND C.Folio = :folio ORDER BY S.Id"),
             {{QStringLiteral("nfolio"), folio.toLongLong()},
              {QStringLiteral("serie"), serie},
              {QStringLiteral("folio"), folio}});
    Dataset cfdi = Dataset::fromQuery(q);
    // One row is the invoice; the totals repeat on every note's row.
    Dataset una(cfdi.fields());
    if (cfdi.rowCount() > 0) {
        QVariantList fila;
        for (int i = 0; i < cfdi.fields().size(); ++i)
            fila << cfdi.value(0, i);
        una.addRow(fila);
    }
    d.setDataset(QStringLiteral("CFDI"), una);
    QSqlQuery c =
        exec(ctx.cnn, QStringLiteral("SELECT * FROM Tbl_App_KardexCFDI WHERE Folio = :folio ORDER BY Id"),
             {{QStringLiteral("folio"), folio.toLongLong()}});
    d.setDataset(QStringLiteral("Conceptos"), Dataset::fromQuery(c));
    d.setVariable(QStringLiteral("Empresa"), ctx.ConfNombreEmpresa);
    d.setVariable(QStringLiteral("RazonSocial"), ctx.ConfRazonSocial);
    d.setVariable(QStringLiteral("RFC"), ctx.ConfRFC);
    d.setVariable(QStringLiteral("cancelada"), QString());
    d.setVariable(QStringLiteral("Global"), QString());
    d.setVariable(QStringLiteral("QR"), archivoQR);
    d.setVariable(QStringLiteral("TextoQR"), QString());
    return d;
}

void TEmisionFactura::estado(const QString& texto) {
    avance_.Inicio(QStringLiteral("Facturación"), true);
    avance_.Estado(texto);
}

QString TEmisionFactura::timbrar(const TFolioFactura& folio, const QByteArray& xml) {
    if (Timbrar)
        return Timbrar(folio.Serie, folio.Numero(), xml);
    TClienteTimbrado cliente(ctx_, &avance_);
    cliente.ArchivoCA = ArchivoCA;
    return cliente.Timbrado(TServicioFEL::WSCFDI33, folio.Serie, folio.Numero(), xml);
}

namespace {

// The certificate and key the invoice will be sealed with, checked before a number is taken:
// the provider refuses a document its certificate does not cover or its key did not seal.
void verificaSello(TContexto& ctx) {
    const TCertificadoEmisor cer = LeeCertificadoEmisor(LeeConfiguracionId(ctx, IdConf::Certificado));
    TOpenSSL llave;
    llave.AsignarLlavePrivada(LeeConfiguracionId(ctx, IdConf::LlavePrivada),
                              LeeConfiguracionId(ctx, IdConf::ClaveLlavePrivada));
    VerificaCertificadoYLlave(cer, llave, FechaFactura());
}

} // namespace

TResultadoEmision TEmisionFactura::Emitir(const TSolicitudFactura& solicitud) {
    TResultadoEmision r;
    estado(QStringLiteral("Creando Xml..."));
    r.Mensaje = FaltaEnFactura(ctx_, solicitud);
    if (!r.Mensaje.isEmpty())
        return r;
    try {
        verificaSello(ctx_);
    } catch (const ECertificadoException&) {
        r.Mensaje = QString::fromUtf8(kMensajeCertificado);
        return r;
    } catch (const std::exception& e) {
        r.Mensaje = MensajeDe(e);
        return r;
    }
    r.Folio = TomaFolioFactura(ctx_);
    try {
        r.Factura = ConstruyeFactura(ctx_, solicitud, r.Folio.Serie, r.Folio.Folio);
        estado(QStringLiteral("Creando Xml... Terminando XML, encriptando sello original."));
        EscribeSellado(ctx_, r.Factura.CadenaOriginal, r.Factura.Xml);
        estado(QStringLiteral("XML Terminado! Enviando a timbrado..."));
        r.Timbrado = timbrar(r.Folio, r.Factura.Xml);
    } catch (const ECertificadoException&) {
        LiberaFolio(ctx_, r.Folio);
        r.Mensaje = QString::fromUtf8(kMensajeCertificado);
        return r;
    } catch (const std::exception& e) {
        // Nothing was sent unless the stamping's own record says so.
        LiberaFolio(ctx_, r.Folio);
        r.Mensaje = MensajeDe(e);
        return r;
    }
    if (r.Timbrado.isEmpty()) {
        // An answer lost on the way may still carry a stamp: that number stays taken.
        LiberaFolio(ctx_, r.Folio);
        r.Mensaje = QStringLiteral("Problema con XML Timbrado: ");
        return r;
    }

    r.UUID = UUIDTimbrado(r.Timbrado);
    const TArchivosCfdi archivos = ArchivosCfdi(ctx_, r.Folio.Referencia(), r.UUID);
    r.Carpeta = archivos.Carpeta;
    r.ArchivoXml = archivos.Xml;
    r.ArchivoPdf = archivos.Pdf;
    r.ArchivoQR = archivos.QR;
    r.Fin = TFinEmision::Incompleta;
    try {
        EscribeXmlTimbrado(r.Carpeta + r.ArchivoXml, r.Timbrado);
        GuardaRegistroCFDI(ctx_, r.Factura, r.Timbrado);
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("La factura %1 quedó timbrada (UUID %2), pero no se pudo guardar: %3")
                        .arg(r.Folio.Referencia(), r.UUID, MensajeDe(e));
        return r;
    }
    if (Completar(r))
        salidas(r);
    return r;
}

bool TEmisionFactura::Completar(TResultadoEmision& r) {
    try {
        GuardaFactura(ctx_, r.Factura, r.Timbrado, false);
        r.Fin = TFinEmision::Emitida;
        r.Mensaje.clear();
        return true;
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("La factura %1 quedó timbrada (UUID %2) y su XML guardado en %3, pero no "
                                   "se guardaron sus registros: %4")
                        .arg(r.Folio.Referencia(), r.UUID, r.Carpeta + r.ArchivoXml, MensajeDe(e));
        return false;
    }
}

void TEmisionFactura::salidas(TResultadoEmision& r) {
    const TEncabezadoFactura& e = r.Factura.Comprobante->Encabezado();
    const QString texto = TextoQR(r.UUID, e.EmisorRfc, e.ReceptorRfc,
                                  r.Factura.Comprobante->Calculo().Resumen.Total, r.Factura.Sello);
    try {
        EscribeQR(r.ArchivoQR, texto);
        platform::report::Report rep(TImpresion(ctx_).RutaPlantilla(QStringLiteral("CFDI33")));
        rep.data() = DatosFactura(ctx_, r.Folio.Serie, QString::number(r.Folio.Folio), r.ArchivoQR);
        rep.setVariable(QStringLiteral("TextoQR"), texto);
        if (r.Factura.Solicitud.Opciones.Global)
            rep.setVariable(QStringLiteral("Global"), QStringLiteral("Factura Global"));
        platform::report::exportReport(rep.prepare(), platform::report::ExportFormat::Pdf,
                                       r.Carpeta + r.ArchivoPdf);
    } catch (const std::exception& ex) {
        r.Aviso = QStringLiteral("La factura %1 quedó emitida, pero no se pudo generar su PDF: %2")
                      .arg(r.Folio.Referencia(), MensajeDe(ex));
        platform::logWarning(QStringLiteral("TimbradoFel3_3"), r.Aviso);
    }
}
