#include "invoicing/EmiteFactura.h"

#include "invoicing/GuardaFactura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/Timbrado.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

using platform::db::exec;
using platform::db::first;
using platform::report::Dataset;

namespace {

constexpr const char* kCertificado = "Hay un problema con la ubicación del certificado, por favor revisa la "
                                     "configuración de facturación, gracias!";

void escribe(const QString& archivo, const QByteArray& texto) {
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("No se pudo escribir %1").arg(archivo).toStdString());
}

QString uuidDe(const QString& timbrado) {
    const qsizetype i = timbrado.indexOf(QLatin1String("UUID=\""));
    if (i < 0)
        return {};
    return timbrado.mid(i + 6, timbrado.indexOf(u'"', i + 6) - i - 6);
}

// The stamped text as its file keeps it: one line, declared UTF-8.
QByteArray xmlTimbrado(QString texto) {
    texto.remove(u'\r').remove(u'\n');
    if (texto.startsWith(QLatin1String("<?xml"))) {
        const qsizetype fin = texto.indexOf(QLatin1String("?>"));
        texto = texto.mid(fin + 2);
    }
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + texto.toUtf8();
}

QString mensajeDe(const std::exception& e) {
    if (const auto* f = dynamic_cast<const EFactura*>(&e))
        return f->Mensaje;
    return QString::fromUtf8(e.what());
}

} // namespace

TFolioFactura TomaFolioFactura(TContexto& ctx) {
    platform::db::Transaction tx(ctx.cnn);
    exec(ctx.cnn,
         QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = FacturaConsecutivo + 1"));
    const auto fila =
        first(ctx.cnn, QStringLiteral("SELECT FacturaConsecutivo, FacturaSerie FROM Tbl_App_Consecutivos"));
    if (!fila)
        throw std::runtime_error("Tbl_App_Consecutivos has no row");
    tx.commit();
    return {platform::db::text(fila->value(1)).trimmed(), fila->value(0).toLongLong()};
}

bool DevuelveFolioFactura(TContexto& ctx, qint64 folio) {
    return platform::db::execCount(
               ctx.cnn,
               QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = :anterior "
                              "WHERE FacturaConsecutivo = :folio"),
               {{QStringLiteral("anterior"), folio - 1}, {QStringLiteral("folio"), folio}}) > 0;
}

QString TextoQR(const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor,
                const QString& total, const QString& sello) {
    return QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=") + uuid +
           QStringLiteral("&re=") + rfcEmisor + QStringLiteral("&rr=") + rfcReceptor +
           QStringLiteral("&tt=") + total + QStringLiteral("&fe=") + sello.right(8);
}

void EscribeQR(const QString& archivo, const QString& texto) {
    const auto s = platform::report::encodeBarcode(QStringLiteral("qr"), texto);
    constexpr int margen = 4, modulo = 3;
    QImage img((s.width + 2 * margen) * modulo, (s.rows + 2 * margen) * modulo, QImage::Format_Mono);
    img.fill(1);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.width; ++c)
            if (s.isDark(r, c))
                for (int y = 0; y < modulo; ++y)
                    for (int x = 0; x < modulo; ++x)
                        img.setPixel((c + margen) * modulo + x, (r + margen) * modulo + y, 0);
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    if (!img.save(archivo, "BMP"))
        throw platform::report::ReportError(QStringLiteral("No se pudo escribir %1").arg(archivo));
}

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
    if (Estado)
        Estado(texto);
}

void TEmisionFactura::devolver(TResultadoEmision& r) {
    try {
        DevuelveFolioFactura(ctx_, r.Folio.Folio);
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("DevuelveFolioFactura"), QString::fromUtf8(e.what()));
    }
}

TResultadoEmision TEmisionFactura::Emitir(const TSolicitudFactura& solicitud) {
    TResultadoEmision r;
    estado(QStringLiteral("Creando Xml..."));
    r.Folio = TomaFolioFactura(ctx_);
    const QString folio = QString::number(r.Folio.Folio);
    try {
        r.Factura = ConstruyeFactura(ctx_, solicitud, r.Folio.Serie, r.Folio.Folio);
        estado(QStringLiteral("Creando Xml... Terminando XML, encriptando sello original."));
        escribe(ctx_.RutaInstalacion + QStringLiteral("Cadena.txt"), r.Factura.CadenaOriginal.toUtf8());
        escribe(ctx_.RutaInstalacion + QStringLiteral("Factura.xml"), r.Factura.Xml);
        estado(QStringLiteral("XML Terminado! Enviando a timbrado..."));
        r.Timbrado = Timbrar ? Timbrar(r.Folio.Serie, folio, r.Factura.Xml) : QString();
    } catch (const ECertificadoException&) {
        devolver(r);
        r.Mensaje = QString::fromUtf8(kCertificado);
        return r;
    } catch (const std::exception& e) {
        // Nothing was sent unless the stamping's own record says so.
        const auto reg = LeeRegistroTimbrado(ctx_, r.Folio.Referencia());
        if (!reg || reg->Estado == TEstadoTimbrado::Sellado || reg->Estado == TEstadoTimbrado::Fallido)
            devolver(r);
        r.Mensaje = mensajeDe(e);
        return r;
    }
    if (r.Timbrado.isEmpty()) {
        // An answer lost on the way may still carry a stamp: that number stays taken.
        const auto reg = LeeRegistroTimbrado(ctx_, r.Folio.Referencia());
        if (!reg || reg->Estado == TEstadoTimbrado::Fallido || reg->Estado == TEstadoTimbrado::Sellado)
            devolver(r);
        r.Mensaje = QStringLiteral("Problema con XML Timbrado: ");
        return r;
    }

    r.UUID = uuidDe(r.Timbrado);
    r.Carpeta = ctx_.RutaServerArchivos + QStringLiteral("XML/");
    const QString base = r.Folio.Referencia() + u'_' + r.UUID;
    r.ArchivoXml = base + QStringLiteral(".xml");
    r.ArchivoPdf = base + QStringLiteral(".pdf");
    r.Fin = TFinEmision::Incompleta;
    try {
        escribe(r.Carpeta + r.ArchivoXml, xmlTimbrado(r.Timbrado));
        GuardaRegistroCFDI(ctx_, r.Factura, r.Timbrado);
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("La factura %1 quedó timbrada (UUID %2), pero no se pudo guardar: %3")
                        .arg(r.Folio.Referencia(), r.UUID, mensajeDe(e));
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
                        .arg(r.Folio.Referencia(), r.UUID, r.Carpeta + r.ArchivoXml, mensajeDe(e));
        return false;
    }
}

void TEmisionFactura::salidas(TResultadoEmision& r) {
    const TEncabezadoFactura& e = r.Factura.Comprobante->Encabezado();
    const QString texto = TextoQR(r.UUID, e.EmisorRfc, e.ReceptorRfc,
                                  r.Factura.Comprobante->Calculo().Resumen.Total, r.Factura.Sello);
    r.ArchivoQR = ctx_.RutaServerArchivos + QStringLiteral("CBBs/") + r.UUID + QStringLiteral(".bmp");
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
                      .arg(r.Folio.Referencia(), mensajeDe(ex));
        platform::logWarning(QStringLiteral("TimbradoFel3_3"), r.Aviso);
    }
}
