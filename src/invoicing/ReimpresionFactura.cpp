#include "invoicing/ReimpresionFactura.h"

#include "invoicing/FacElectronica.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/ImportesImpresos.h"
#include "invoicing/TimbradoFel.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

using platform::db::first;
using platform::db::text;
using platform::report::Dataset;

namespace {

// The version the stamped document gives itself: "Version" from 3.3 on, "version" before.
QString versionDe(const QString& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = r.attributes();
            return a.hasAttribute(QLatin1String("Version")) ? a.value(QLatin1String("Version")).toString()
                                                            : a.value(QLatin1String("version")).toString();
        }
    return {};
}

// What a preview prints from: its header and lines, the shop, and no stamp.
platform::report::ReportData datosVistaPrevia(const TContexto& ctx, const QVariantMap& cfdi,
                                              const QList<QVariantMap>& lineas, const QString& global) {
    platform::report::ReportData d;
    d.setDataset(QStringLiteral("CFDI"), Dataset::fromRecords({cfdi}));
    d.setDataset(QStringLiteral("Conceptos"), Dataset::fromRecords(lineas));
    d.setVariable(QStringLiteral("Empresa"), ctx.ConfNombreEmpresa);
    d.setVariable(QStringLiteral("RazonSocial"), ctx.ConfRazonSocial);
    d.setVariable(QStringLiteral("RFC"), ctx.ConfRFC);
    d.setVariable(QStringLiteral("cancelada"), QString());
    d.setVariable(QStringLiteral("Global"), global);
    d.setVariable(QStringLiteral("QR"), QString());
    d.setVariable(QStringLiteral("TextoQR"), QString());
    return d;
}

// The stamp row of a 3.2 preview, as its builder fills the document.
struct TRegistroVista32 {
    QString Fecha, LeyendaImpresa, LugarExpedicion, MetodoPago, Cuenta, CondicionesDePago, RFCCliente;
};

// A 3.2 invoice's totals, lines and stamp row written to the preview tables (emptied first, in one
// transaction) and given to its template.
// `unEncabezado`: the last note's totals row alone, as the remote generation's preview has it.
platform::report::ReportData vistaPrevia32(TContexto& ctx, const TFactura32& f, const QString& serie,
                                           const TRegistroVista32& r, bool unEncabezado = false) {
    TFilasFactura filas = FilasFactura32(f, 0);
    if (unEncabezado && filas.Saldos.size() > 1)
        filas.Saldos.erase(filas.Saldos.begin(), filas.Saldos.end() - 1);
    const platform::db::Params registro{{QStringLiteral("Serie"), serie},
                                        {QStringLiteral("Folio"), QStringLiteral("0")},
                                        {QStringLiteral("Fecha"), r.Fecha},
                                        {QStringLiteral("LeyendaImpresa"), r.LeyendaImpresa},
                                        {QStringLiteral("LugarExpedicion"), r.LugarExpedicion},
                                        {QStringLiteral("MetodoPago"), r.MetodoPago},
                                        {QStringLiteral("Cuenta"), r.Cuenta},
                                        {QStringLiteral("Comentario"), f.Solicitud.Comentarios},
                                        {QStringLiteral("CondicionesDePago"), r.CondicionesDePago}};
    {
        // The preview tables hold the last preview only.
        platform::db::Transaction tx(ctx.cnn);
        for (const char* tabla : {"DELETE FROM Tbl_App_PRE_CFDIs", "DELETE FROM Tbl_App_PRE_KardexCFDI",
                                  "DELETE FROM Tbl_App_PRE_SaldosCFDI"})
            platform::db::exec(ctx.cnn, QString::fromLatin1(tabla));
        InsertaFilasFactura(ctx, filas, serie, true);
        platform::db::exec(
            ctx.cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_PRE_CFDIs (Serie, Folio, Fecha, LeyendaImpresa, LugarExpedicion, "
                "MetodoPago, Cuenta, Comentario, CondicionesDePago) VALUES (:Serie, :Folio, :Fecha, "
                ":LeyendaImpresa, :LugarExpedicion, :MetodoPago, :Cuenta, :Comentario, "
                ":CondicionesDePago)"),
            registro);
        tx.commit();
    }
    // Shown from what was computed: another workstation's preview may replace the tables at once.
    QVariantMap cfdi = registro;
    if (!filas.Saldos.empty()) {
        const QVariantMap& saldo = filas.Saldos.front();
        for (auto k = saldo.cbegin(); k != saldo.cend(); ++k)
            cfdi.insert(k.key(), k.value());
    }
    cfdi.insert(QStringLiteral("Folio"), QStringLiteral("0"));
    cfdi.insert(QStringLiteral("Serie"), serie);
    cfdi.insert(QStringLiteral("RFCCliente"), r.RFCCliente);
    if (f.Cliente) {
        cfdi.insert(QStringLiteral("NombreCliente"), f.Cliente->Nombre);
        cfdi.insert(QStringLiteral("RazonSocial"), f.Cliente->RazonSocial);
        cfdi.insert(QStringLiteral("DireccionCliente"), f.Cliente->Direccion);
        cfdi.insert(QStringLiteral("CPCliente"), f.Cliente->CP);
    }
    // Unstamped and maybe without a customer: the template still names those fields.
    for (const char* campo :
         {"UUID", "CertificadoEmisor", "NumeroDeCertificadoSAT", "FechaTimbrado", "CadenaOriginalTimbre",
          "SelloCFD", "SelloSAT", "NombreCliente", "RazonSocial", "DireccionCliente", "CPCliente"})
        if (!cfdi.contains(QLatin1String(campo)))
            cfdi.insert(QLatin1String(campo), QString());
    QList<QVariantMap> lineas(filas.Lineas.begin(), filas.Lineas.end());
    return datosVistaPrevia(ctx, cfdi, lineas, QString());
}

} // namespace

std::optional<TFacturaGuardada> LeeFacturaGuardada(TContexto& ctx, const QString& serie,
                                                   const QString& folio) {
    const auto fila = first(ctx.cnn,
                            QStringLiteral("SELECT Serie, Folio, UUID, CFDI FROM Tbl_App_CFDIs WHERE Folio = "
                                           ":folio AND COALESCE(Serie, '') = :serie ORDER BY Id DESC"),
                            {{QStringLiteral("folio"), folio.trimmed()},
                             {QStringLiteral("serie"), serie.isNull() ? QStringLiteral("") : serie}});
    if (!fila)
        return std::nullopt;
    TFacturaGuardada f{text(fila->value(0)).trimmed(),
                       text(fila->value(1)).trimmed(),
                       text(fila->value(2)).trimmed(),
                       text(fila->value(3)),
                       {}};
    f.Version = versionDe(f.CFDI);
    return f;
}

QStringList SeriesDeFolio(TContexto& ctx, const QString& folio) {
    QSqlQuery q = platform::db::exec(
        ctx.cnn,
        QStringLiteral("SELECT DISTINCT COALESCE(Serie, '') FROM Tbl_App_CFDIs WHERE Folio = :folio"),
        {{QStringLiteral("folio"), folio.trimmed()}});
    QStringList series;
    while (q.next())
        series << text(q.value(0)).trimmed();
    series.removeDuplicates();
    series.sort();
    return series;
}

QString ClienteDeFactura(TContexto& ctx, const TFacturaGuardada& f, bool pago) {
    // Receipts keep their folio with its "P" and have one numbering; invoices keep a number
    // that each series repeats.
    if (pago)
        return text(platform::db::scalar(
            ctx.cnn, QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosCFDIPagos WHERE Folio = :folio"),
            {{QStringLiteral("folio"), f.Folio}}));
    return text(platform::db::scalar(
        ctx.cnn,
        QStringLiteral("SELECT S.Cliente FROM Tbl_App_SaldosCFDI S WHERE %1 ORDER BY S.Id")
            .arg(CondicionSerieFolio(QStringLiteral("Tbl_App_SaldosCFDI"), QStringLiteral("S"))),
        ParametrosSerieFolio(f.Serie, f.Folio)));
}

bool EsFacturaGlobal(TContexto& ctx, const TFacturaGuardada& f) {
    return text(platform::db::scalar(
               ctx.cnn,
               QStringLiteral("SELECT S.RFCCliente FROM Tbl_App_SaldosCFDI S WHERE %1 ORDER BY S.Id")
                   .arg(CondicionSerieFolio(QStringLiteral("Tbl_App_SaldosCFDI"), QStringLiteral("S"))),
               ParametrosSerieFolio(f.Serie, f.Folio))) == QLatin1String("XAXX010101000");
}

platform::report::ReportData DatosPrevisualizacion(TContexto& ctx, const TSolicitudFactura& s) {
    const QString serie =
        text(platform::db::scalar(ctx.cnn, QStringLiteral("SELECT FacturaSerie FROM Tbl_App_Consecutivos")))
            .trimmed();
    const TFacturaConstruida f = ConstruyeFactura(ctx, s, serie, 0, false);
    const TFilasFactura filas = FilasFactura(ctx, f);
    // The header of the invoice with its record and its customer, as a stored one is printed.
    QVariantMap cfdi = RegistroCFDI(f, TTimbreFiscal{}, QString());
    cfdi.insert(QStringLiteral("Fecha"), f.Comprobante->Encabezado().Fecha);
    if (!filas.Saldos.empty()) {
        const QVariantMap& saldo = filas.Saldos.front();
        for (auto k = saldo.cbegin(); k != saldo.cend(); ++k)
            cfdi.insert(k.key(), k.value());
    }
    cfdi.insert(QStringLiteral("Folio"), QStringLiteral("0"));
    if (const auto c = first(
            ctx.cnn,
            QStringLiteral("SELECT Nombre, RazonSocial, Direccion, CP FROM Tbl_App_Clientes WHERE Id = :id"),
            {{QStringLiteral("id"), s.Opciones.Global ? 0 : s.Cliente}})) {
        cfdi.insert(QStringLiteral("NombreCliente"), c->value(0));
        cfdi.insert(QStringLiteral("RazonSocial"), c->value(1));
        cfdi.insert(QStringLiteral("DireccionCliente"), c->value(2));
        cfdi.insert(QStringLiteral("CPCliente"), c->value(3));
    }
    QList<QVariantMap> lineas;
    for (QVariantMap l : filas.Lineas) {
        l.insert(QStringLiteral("Folio"), 0);
        lineas << l;
    }
    platform::report::ReportData d =
        datosVistaPrevia(ctx, cfdi, lineas, s.Opciones.Global ? QStringLiteral("Factura Global") : QString());
    AplicaImportes(d, ImportesDeCfdi(QString::fromUtf8(f.Comprobante->Xml(QString()))));
    return d;
}

platform::report::ReportData DatosPrevisualizacion32(TContexto& ctx, const TSolicitudFactura& s) {
    const QString serie =
        text(platform::db::scalar(ctx.cnn, QStringLiteral("SELECT FacturaSerie FROM Tbl_App_Consecutivos")))
            .trimmed();
    const TFacturaSellada32 f = ConstruyeFactura32(ctx, s, serie, 0, false);
    const TEncabezado32& e = f.Comprobante->Encabezado();
    platform::report::ReportData d = vistaPrevia32(ctx, f.Factura, serie,
                                                   {e.Fecha, e.FormaDePago, e.LugarExpedicion, e.MetodoDePago,
                                                    e.NumCtaPago, e.CondicionesDePago, e.ReceptorRfc});
    AplicaImportes(d, ImportesDeCfdi(QString::fromUtf8(f.Comprobante->Xml(QString()))));
    return d;
}

platform::report::ReportData DatosPrevisualizacionRemota(TContexto& ctx, const TSolicitudFactura& s) {
    TFactura32 f = LeeFactura32(ctx, s);
    const ComprobanteRemota c = ComprobanteDeFactura(f, LeeEmisor32(ctx));
    f.Conceptos = ConceptosGuardadosRemota(*c.Conceptos);
    TImportesImpresos importes = ImportesDeRemota(c);
    // The provider's global concept names the notes; the preview adds what each one charged.
    if (s.Opciones.Global && f.Conceptos.size() == 1 && importes.Conceptos.size() == 1) {
        QStringList notas;
        for (const TNotaFactura& n : f.Notas)
            notas << NotaConTotal32(n);
        const QString descripcion =
            QStringLiteral("Factura contiene las notas: ") + notas.join(QStringLiteral(", "));
        f.Conceptos.front().Descripcion = importes.Conceptos.front().Descripcion = descripcion;
    }
    // The provider numbers and dates the invoice; the preview shows neither.
    platform::report::ReportData d =
        vistaPrevia32(ctx, f, QString(),
                      {QString(), c.formaDePago.value_or(QString()), c.LugarExpedicion.value_or(QString()),
                       c.metodoDePago.value_or(QString()), c.NumCtaPago.value_or(QString()),
                       c.condicionesDePago.value_or(QString()),
                       c.Receptor ? c.Receptor->RFC.value_or(QString()) : QString()},
                      true);
    AplicaImportes(d, importes);
    return d;
}
