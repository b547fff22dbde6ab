/*
 * Issues an income invoice from the stored notes and prints it. TEmisionFactura keeps the order of
 * the steps while a TVersionFactura supplies the building, storing and template: the settings are
 * checked, a folio is taken, the sealed document is written, the notes are claimed, and then it is
 * sent. A note with a folio in Factura and no UUIDFactura is claimed but unconfirmed; together
 * with the stamping record it lets a later request for the same notes resume instead of sending a
 * second invoice. After the stamp the XML is written first, then the records, then the PDF, which
 * reads those records.
 */
#include "invoicing/EmiteFactura.h"

#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/ImportesImpresos.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbreFiscal.h"
#include "invoicing/ValidacionCfdi.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/IdsConfiguracion.h"
#include "shell/Impresion.h"

#include <QFile>

using platform::db::exec;
using platform::db::first;
using platform::report::Dataset;

platform::report::ReportData DatosFactura(TContexto& ctx, const QString& serie, const QString& folio,
                                          const QString& archivoQR) {
    platform::report::ReportData d;
    // The totals and lines of the invoice of this series: the folio alone repeats across series.
    platform::db::Params p = ParametrosSerieFolio(serie, folio);
    p.insert(QStringLiteral("folio"), folio);
    // An invoice of three notes gives three joined rows, one per row of Tbl_App_SaldosCFDI. The
    // order puts the newest Tbl_App_CFDIs row and the lowest S.Id first, and that is the row kept
    // below.
    QSqlQuery q =
        exec(ctx.cnn,
             QStringLiteral(
                 "SELECT C.*, S.Subtotal, S.IVA, S.Total, S.TotalConLetra, S.ImpuestoNombre, "
                 "S.DescuentoAplicado, S.IVARetenido, S.ISRRetenido, S.IEPS, S.ISH, S.RFCCliente, "
                 "S.Cliente, K.Nombre AS NombreCliente, K.RazonSocial, K.Direccion AS DireccionCliente, "
                 "K.CP AS CPCliente FROM Tbl_App_CFDIs C INNER JOIN Tbl_App_SaldosCFDI S ON %1 LEFT "
                 "JOIN Tbl_App_Clientes K ON K.Id = S.Cliente WHERE COALESCE(C.Serie, '') = :serie AND "
                 "C.Folio = :folio ORDER BY C.Id DESC, S.Id")
                 .arg(CondicionSerieFolio(QStringLiteral("Tbl_App_SaldosCFDI"), QStringLiteral("S"))),
             p);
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
        exec(ctx.cnn,
             QStringLiteral("SELECT L.* FROM Tbl_App_KardexCFDI L WHERE %1 ORDER BY L.Id")
                 .arg(CondicionSerieFolio(QStringLiteral("Tbl_App_KardexCFDI"), QStringLiteral("L"))),
             ParametrosSerieFolio(serie, folio));
    d.setDataset(QStringLiteral("Conceptos"), Dataset::fromQuery(c));
    d.setVariable(QStringLiteral("Empresa"), ctx.ConfNombreEmpresa);
    d.setVariable(QStringLiteral("RazonSocial"), ctx.ConfRazonSocial);
    d.setVariable(QStringLiteral("RFC"), ctx.ConfRFC);
    // Global and TextoQR are only defaults here: SalidasFactura sets them after taking this data,
    // Global just for a global invoice.
    d.setVariable(QStringLiteral("cancelada"), QString());
    d.setVariable(QStringLiteral("Global"), QString());
    d.setVariable(QStringLiteral("QR"), archivoQR);
    d.setVariable(QStringLiteral("TextoQR"), QString());
    AplicaImportes(d, ImportesDeCfdi(una.value(0, QStringLiteral("CFDI")).toString()));
    return d;
}

QString MensajeTimbradoPendiente(const QString& referencia) {
    return QStringLiteral(
               "No se sabe si la factura %1 quedó timbrada: sus notas quedan apartadas con ese folio. Vuelve "
               "a generarla con las mismas notas para consultarla con el proveedor.")
        .arg(referencia);
}

namespace {

QString folioDe(const TFolioFactura& f) {
    return QString::number(f.Folio);
}

} // namespace

// Claims each note by an UPDATE that matches only while its Factura is null or '0', so a note
// taken by another invoice in the meantime changes no row and raises the exception. A note listed
// twice fails too, as its second UPDATE finds it taken. UUIDFactura is set to null, which marks
// the claim as unconfirmed.
void ApartaNotas(TContexto& ctx, const TFolioFactura& folio, const std::vector<int>& notas) {
    platform::db::enDocumento(ctx.cnn, [&] {
        for (int id : notas)
            if (platform::db::execCount(
                    ctx.cnn,
                    QStringLiteral(
                        "UPDATE Tbl_App_Saldos SET Factura = :folio, SerieFactura = :serie, UUIDFactura = "
                        "NULL WHERE Id = :id AND COALESCE(Factura, '0') = '0'"),
                    {{QStringLiteral("folio"), folioDe(folio)},
                     {QStringLiteral("serie"), folio.Serie},
                     {QStringLiteral("id"), id}}) != 1)
                throw EFactura(QStringLiteral("La nota %1 ya está facturada, gracias!").arg(id));
    });
}

// Frees a note only if it still carries this folio and series and has no UUID, so it can be called
// after a claim that failed: notes held by another invoice are not touched. A database error is
// logged and not thrown.
void LiberaNotas(TContexto& ctx, const TFolioFactura& folio, const std::vector<int>& notas) {
    try {
        platform::db::enDocumento(ctx.cnn, [&] {
            for (int id : notas)
                exec(ctx.cnn,
                     QStringLiteral(
                         "UPDATE Tbl_App_Saldos SET Factura = '0', SerieFactura = NULL WHERE Id = :id AND "
                         "Factura = :folio AND COALESCE(SerieFactura, '') = :serie AND UUIDFactura IS NULL"),
                     {{QStringLiteral("folio"), folioDe(folio)},
                      {QStringLiteral("serie"), folio.Serie},
                      {QStringLiteral("id"), id}});
        });
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("TimbradoFel3_3"), e.message());
    }
}

// Gives the record to resume when the notes are exactly those of one unconfirmed invoice, nothing
// when none of them waits on one, and throws for a mixture. Say invoice 120 holds notes 5, 6 and
// 7. A request for 5 and 6 finds 2 claimed but counts 3 in the table; one for 5, 6, 7 and a free
// note 8 finds 3 claimed for 4 asked. Both are refused.
std::optional<TRegistroTimbrado> TimbradoPendienteDe(TContexto& ctx, const std::vector<int>& notas) {
    std::optional<TRegistroTimbrado> pendiente;
    int apartadas = 0;
    for (int id : notas) {
        const auto n =
            first(ctx.cnn,
                  QStringLiteral("SELECT Factura, SerieFactura FROM Tbl_App_Saldos WHERE Id = :id AND "
                                 "Factura <> '0' AND UUIDFactura IS NULL"),
                  {{QStringLiteral("id"), id}});
        if (!n)
            continue;
        const auto r =
            LeeRegistroTimbrado(ctx, platform::db::text(n->value(1)), platform::db::text(n->value(0)));
        // A note without such a record is passed over here; ApartaNotas refuses it later because
        // its Factura is still taken.
        if (!r || !(EstadoIncierto(r->Estado) || r->Estado == TEstadoTimbrado::Timbrado))
            continue;
        if (pendiente && (pendiente->Serie != r->Serie || pendiente->Folio != r->Folio))
            throw EFactura(
                QStringLiteral("Las notas están en dos facturas pendientes de confirmar su timbrado "
                               "(%1 y %2); genera cada una con sus notas.")
                    .arg(pendiente->Referencia, r->Referencia));
        pendiente = r;
        ++apartadas;
    }
    if (!pendiente)
        return std::nullopt;
    const QVariant todas = platform::db::scalar(
        ctx.cnn,
        QStringLiteral(
            "SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = :folio AND COALESCE(SerieFactura, '') "
            "= :serie AND UUIDFactura IS NULL"),
        {{QStringLiteral("folio"), pendiente->Folio}, {QStringLiteral("serie"), pendiente->Serie}});
    if (apartadas != static_cast<int>(notas.size()) || todas.toInt() != apartadas)
        throw EFactura(QStringLiteral("La factura %1 está pendiente de confirmar su timbrado: genérala con "
                                      "sus mismas notas, sin agregar ni quitar ninguna.")
                           .arg(pendiente->Referencia));
    return pendiente;
}

// Tells whether the number is already used. A stamping record that was only sealed, or that
// failed, does not count; one in another state does. With `soloRegistro` that record is ignored:
// once the invoice is stamped it would say yes by itself, and the question is then whether the
// Tbl_App_CFDIs row exists.
bool FolioOcupado(TContexto& ctx, const TFolioFactura& folio, bool soloRegistro) {
    const auto r = soloRegistro ? std::nullopt : LeeRegistroTimbrado(ctx, folio.Serie, folio.Numero());
    if (r && r->Estado != TEstadoTimbrado::Sellado && r->Estado != TEstadoTimbrado::Fallido)
        return true;
    return first(ctx.cnn,
                 QStringLiteral("SELECT Id FROM Tbl_App_CFDIs WHERE COALESCE(Serie, '') = :serie AND Folio = "
                                ":folio"),
                 {{QStringLiteral("serie"), folio.Serie}, {QStringLiteral("folio"), folio.Numero()}})
        .has_value();
}

void TEmisionFactura::estado(const QString& texto) {
    avance_.Inicio(QStringLiteral("Facturación"), true);
    avance_.Estado(texto);
}

// When the `Timbrar` function is set it replaces the provider's client, and the request's text is
// then not passed on. Emitir and reanudar take an empty answer as no stamp.
QString TEmisionFactura::timbrar(const TFolioFactura& folio, const QByteArray& xml,
                                 const TSolicitudFactura& solicitud) {
    if (Timbrar)
        return Timbrar(folio.Serie, folio.Numero(), xml);
    TClienteTimbrado cliente(ctx_, &avance_);
    cliente.ArchivoCA = ArchivoCA;
    return cliente.Timbrado(version_->Servicio(), folio.Serie, folio.Numero(), xml,
                            SolicitudComoTexto(solicitud));
}

// Loads the certificate and the key just to check them with each other and with an invoice's date.
// Both are dropped afterwards, and a failure leaves as an exception for the caller to word.
void VerificaSello(TContexto& ctx) {
    const TCertificadoEmisor cer = LeeCertificadoEmisor(LeeConfiguracionId(ctx, IdConf::Certificado));
    TOpenSSL llave;
    llave.AsignarLlavePrivada(LeeConfiguracionId(ctx, IdConf::LlavePrivada),
                              LeeConfiguracionId(ctx, IdConf::ClaveLlavePrivada));
    VerificaCertificadoYLlave(cer, llave, FechaFactura());
}

// Until the folio is taken a failure has nothing to undo and only fills the message. After that, a
// failure before the stamp goes through LiberaFolio, except an occupied number, which is kept.
TResultadoEmision TEmisionFactura::Emitir(const TSolicitudFactura& solicitud) {
    TResultadoEmision r;
    estado(QStringLiteral("Creando Xml..."));
    r.Plantilla = version_->Plantilla();
    r.AvisoCorreo = version_->AvisoCorreo();
    r.Mensaje = version_->Falta(ctx_, solicitud);
    if (!r.Mensaje.isEmpty())
        return r;
    try {
        // Looked for before the certificate is checked, because a resumed invoice is sent as it
        // was sealed and needs no key.
        if (const auto pendiente = TimbradoPendienteDe(ctx_, solicitud.Notas))
            return reanudar(solicitud, {pendiente->Serie, pendiente->Folio.toLongLong(), {}}, *pendiente);
        VerificaSello(ctx_);
    } catch (const EFactura& e) {
        r.Mensaje = e.Mensaje;
        return r;
    } catch (const ECertificadoException&) {
        r.Mensaje = QString::fromUtf8(kMensajeCertificado);
        return r;
    } catch (const std::exception& e) {
        r.Mensaje = MensajeDe(e);
        return r;
    }
    r.Folio = TomaFolioFactura(ctx_);
    if (FolioOcupado(ctx_, r.Folio)) {
        // The number stays taken: handing it back would hand it out again.
        r.Mensaje = QStringLiteral("El folio %1 ya está timbrado para otra factura; revisa el consecutivo de "
                                   "facturas en la configuración.")
                        .arg(r.Folio.Referencia());
        return r;
    }
    try {
        r.Factura = version_->Construye(ctx_, solicitud, r.Folio, true);
        estado(QStringLiteral("Creando Xml... Terminando XML, encriptando sello original."));
        // The sealed document is written and the notes are claimed before sending, so that an
        // answer lost on the way leaves the notes pointing to the folio it belongs to.
        EscribeSellado(ctx_, r.Factura.CadenaOriginal, r.Factura.Xml);
        ApartaNotas(ctx_, r.Folio, solicitud.Notas);
        estado(QStringLiteral("XML Terminado! Enviando a timbrado..."));
        r.Timbrado = timbrar(r.Folio, r.Factura.Xml, solicitud);
    } catch (const ECertificadoException&) {
        // The notes are freed only if the folio was, so the two stay together.
        if (LiberaFolio(ctx_, r.Folio))
            LiberaNotas(ctx_, r.Folio, solicitud.Notas);
        r.Mensaje = QString::fromUtf8(kMensajeCertificado);
        return r;
    } catch (const std::exception& e) {
        // Nothing was sent unless the stamping's own record says so.
        if (LiberaFolio(ctx_, r.Folio))
            LiberaNotas(ctx_, r.Folio, solicitud.Notas);
        r.Mensaje = MensajeDe(e);
        return r;
    }
    if (r.Timbrado.isEmpty()) {
        sinTimbre(r, solicitud);
        return r;
    }
    return guardar(std::move(r));
}

// Asks again for the stamp of a document already sent, under its old folio and without taking a
// number. An exception leaves the claim as it is, so the same request can be made again.
TResultadoEmision TEmisionFactura::reanudar(const TSolicitudFactura& solicitud, const TFolioFactura& folio,
                                            const TRegistroTimbrado& pendiente) {
    TResultadoEmision r;
    r.Plantilla = version_->Plantilla();
    r.AvisoCorreo = version_->AvisoCorreo();
    r.Folio = folio;
    estado(QStringLiteral("La factura %1 quedó sin confirmar: consultando su timbre con el proveedor...")
               .arg(folio.Referencia()));
    try {
        // The document is the one already sent; only the records are computed again, from the
        // request that built it: the window's choices may have changed since. A row from before
        // the request was kept has only the window's.
        const TSolicitudFactura enviada = SolicitudDeTexto(pendiente.Solicitud).value_or(solicitud);
        // Built without sealing, since the result serves only the records and the QR text. The XML
        // is then filled from the stored one, because what is sent must be the document of the
        // first attempt.
        r.Factura = version_->Construye(ctx_, enviada, folio, false);
        r.Factura.Xml = pendiente.XmlSellado.toUtf8();
        r.Timbrado = timbrar(folio, r.Factura.Xml, enviada);
    } catch (const std::exception& e) {
        r.Mensaje = MensajeDe(e);
        return r;
    }
    if (r.Timbrado.isEmpty()) {
        // The window's request will do here, because TimbradoPendienteDe has matched its notes
        // with the ones the invoice holds.
        sinTimbre(r, solicitud);
        return r;
    }
    // Construye made no seal this time, and the QR text needs the one in the stamped document.
    r.Factura.Sello = LeeTimbreFiscal(r.Timbrado).SelloCFD;
    return guardar(std::move(r));
}

void TEmisionFactura::sinTimbre(TResultadoEmision& r, const TSolicitudFactura& solicitud) {
    // Only a refusal frees the notes and the number; an answer lost on the way may still carry a
    // stamp, so both stay with it.
    if (LiberaFolio(ctx_, r.Folio)) {
        LiberaNotas(ctx_, r.Folio, solicitud.Notas);
        r.Mensaje = QStringLiteral("Problema con XML Timbrado: ");
    } else {
        r.Mensaje = MensajeTimbradoPendiente(r.Folio.Referencia());
    }
}

TResultadoEmision TEmisionFactura::guardar(TResultadoEmision r) {
    r.UUID = UUIDTimbrado(r.Timbrado);
    const TArchivosCfdi archivos = ArchivosCfdi(ctx_, r.Folio.Referencia(), r.UUID);
    r.Carpeta = archivos.Carpeta;
    r.ArchivoXml = archivos.Xml;
    r.ArchivoPdf = archivos.Pdf;
    r.ArchivoQR = archivos.QR;
    // Set before the steps that write and store: a result returned early says the invoice is
    // stamped but unfinished, and Completar raises it to Emitida.
    r.Fin = TFinEmision::Incompleta;
    try {
        // Written before the records are stored, so a database failure there leaves the stamped
        // text on disk.
        EscribeXmlTimbrado(r.Carpeta + r.ArchivoXml, r.Timbrado);
        // A stamp recovered after its record was stored is not recorded twice.
        if (!FolioOcupado(ctx_, r.Folio, true))
            version_->GuardaRegistro(ctx_, r.Factura, r.Folio, r.Timbrado);
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("La factura %1 quedó timbrada (UUID %2), pero no se pudo guardar: %3")
                        .arg(r.Folio.Referencia(), r.UUID, MensajeDe(e));
        return r;
    }
    // The PDF waits for the records because DatosFactura reads them from the tables.
    if (Completar(r))
        salidas(r);
    return r;
}

// Can be run again on the same result after a failure, as it skips the XML file when it exists and
// does not ask for a second CFDI record. It needs the paths, the stamp and the built invoice
// already in `r`. It does not print; guardar does that after it succeeds.
bool TEmisionFactura::Completar(TResultadoEmision& r) {
    try {
        // What the first store left undone (the XML file, the CFDI record) is done here too.
        if (!QFile::exists(r.Carpeta + r.ArchivoXml))
            EscribeXmlTimbrado(r.Carpeta + r.ArchivoXml, r.Timbrado);
        // The last argument asks for the CFDI record only when it is missing. Coming from guardar
        // it is normally false, as that row was just stored.
        version_->Guarda(ctx_, r.Factura, r.Folio, r.Timbrado, !FolioOcupado(ctx_, r.Folio, true));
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
    SalidasFactura(ctx_, r, version_->TextoQR(r.Factura, r.Timbrado));
}

// A standard exception here becomes a notice: the invoice is already issued and stored, so `Fin`
// and `Mensaje` are left alone.
void SalidasFactura(TContexto& ctx, TResultadoEmision& r, const QString& textoQR) {
    try {
        EscribeQR(r.ArchivoQR, textoQR);
        platform::report::Report rep(TImpresion(ctx).RutaPlantilla(r.Plantilla));
        rep.data() = DatosFactura(ctx, r.Folio.Serie, QString::number(r.Folio.Folio), r.ArchivoQR);
        // The variables are set after the data, since the assignment above replaces the report's
        // data as a whole.
        rep.setVariable(QStringLiteral("TextoQR"), textoQR);
        if (r.Factura.Solicitud.Opciones.Global)
            rep.setVariable(QStringLiteral("Global"), QStringLiteral("Factura Global"));
        platform::report::exportReport(rep.prepare(), platform::report::ExportFormat::Pdf,
                                       r.Carpeta + r.ArchivoPdf);
    } catch (const std::exception& ex) {
        r.Aviso = QStringLiteral("La factura %1 quedó emitida, pero no se pudo generar su PDF: %2")
                      .arg(r.Folio.Referencia(), MensajeDe(ex));
        platform::logWarning(QStringLiteral("SalidasFactura"), r.Aviso);
    }
}

namespace {

// The income invoice 4.0.
class TVersion40 : public TVersionFactura {
public:
    QString Falta(TContexto& ctx, const TSolicitudFactura& s) const override {
        return FaltaEnFactura(ctx, s);
    }
    TFacturaConstruida Construye(TContexto& ctx, const TSolicitudFactura& s, const TFolioFactura& folio,
                                 bool sellar) const override {
        return ConstruyeFactura(ctx, s, folio.Serie, folio.Folio, sellar);
    }
    TServicioFEL Servicio() const override { return TServicioFEL::WSCFDI33; }
    void GuardaRegistro(TContexto& ctx, const TFacturaConstruida& f, const TFolioFactura&,
                        const QString& timbrado) const override {
        GuardaRegistroCFDI(ctx, f, timbrado);
    }
    void Guarda(TContexto& ctx, const TFacturaConstruida& f, const TFolioFactura&, const QString& timbrado,
                bool conRegistroCFDI) const override {
        GuardaFactura(ctx, f, timbrado, conRegistroCFDI);
    }
    // Needs an invoice that Construye has filled, as `Comprobante` is read without a test. The
    // leading :: picks the free function; without it the name would find this member.
    QString TextoQR(const TFacturaConstruida& f, const QString& timbrado) const override {
        const TEncabezadoFactura& e = f.Comprobante->Encabezado();
        return ::TextoQR(UUIDTimbrado(timbrado), e.EmisorRfc, e.ReceptorRfc,
                         f.Comprobante->Calculo().Resumen.Total.toDouble(), f.Sello);
    }
    QString Plantilla() const override { return QStringLiteral("CFDI33"); }
};

} // namespace

// One object is shared by all callers, which works because the class has no data of its own. It is
// made on the first call.
std::shared_ptr<const TVersionFactura> Version40() {
    static const auto v = std::make_shared<const TVersion40>();
    return v;
}
