/*
 * Looks up a stamped document by series and folio, asks the stamping service to cancel it, and
 * archives the local records once the cancellation is confirmed. LeeFacturaACancelar builds the
 * TFacturaACancelar from the stored XML, with summary tables as fallback, and CancelaFactura sends
 * it. The document's Tipo steers the whole path: "P" marks a payment, which has its own summary
 * table, total and archive routine. The remote call comes before any change to local records, so a
 * refused or failed request leaves them as they were.
 */
#include "invoicing/CancelacionFactura.h"

#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/Timbrado.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/net/NetError.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QXmlStreamReader>

using platform::db::exec;
using platform::db::text;

namespace {

// Reads the receiver's RFC, the total and the kind from a stamped document; what it lacks stays
// as it was.
void leeComprobante(const QString& xml, TFacturaACancelar& f) {
    // One forward pass: the first start element is the root, and reading ends at the first
    // Receptor after it. name() leaves out the namespace prefix, so cfdi:Receptor matches too.
    // Malformed or empty text makes atEnd() true, which ends the loop without throwing and keeps
    // the values already read.
    QXmlStreamReader r(xml);
    bool raiz = true;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (raiz) {
            raiz = false;
            const QString tipo = r.attributes().value(QStringLiteral("TipoDeComprobante")).toString();
            if (!tipo.isEmpty())
                f.Tipo = tipo;
            bool ok = false;
            const double total = r.attributes().value(QStringLiteral("Total")).toDouble(&ok);
            if (ok)
                f.Total = total;
        } else if (r.name() == QLatin1String("Receptor")) {
            f.RFCReceptor = r.attributes().value(QStringLiteral("Rfc")).toString();
            return;
        }
    }
}

} // namespace

// Returns the newest record of the folio that carries a UUID, or nullopt when none does. With rows
// Id 9 (blank UUID) and Id 7 (stamped), 9 is skipped and 7 is returned. The RFC can still be empty
// in the result if neither the document nor the summary row supplies it.
std::optional<TFacturaACancelar> LeeFacturaACancelar(TContexto& ctx, const QString& serie,
                                                     const QString& folio) {
    QSqlQuery q = exec(ctx.cnn,
                       QStringLiteral("SELECT UUID, CFDI FROM Tbl_App_CFDIs WHERE Folio = :folio AND "
                                      "COALESCE(Serie, '') = :serie ORDER BY Id DESC"),
                       // A null text would bind as NULL and match no series at all.
                       {{QStringLiteral("folio"), folio},
                        {QStringLiteral("serie"), serie.isNull() ? QStringLiteral("") : serie}});
    while (q.next()) {
        const QString uuid = text(q.value(0)).trimmed();
        if (uuid.isEmpty())
            continue;
        TFacturaACancelar f;
        f.Serie = serie;
        f.Folio = folio;
        f.UUID = uuid;
        leeComprobante(text(q.value(1)), f);
        const bool pago = f.Tipo == QLatin1String("P");
        if (f.RFCReceptor.isEmpty()) {
            // Older records without the document: the invoice's own summary row.
            const auto fila =
                pago ? platform::db::first(
                           ctx.cnn,
                           QStringLiteral(
                               "SELECT RFCCliente FROM Tbl_App_SaldosCFDIPagos WHERE Folio = :folio"),
                           {{QStringLiteral("folio"), folio}})
                     : platform::db::first(
                           ctx.cnn,
                           QStringLiteral("SELECT S.RFCCliente, S.Total FROM Tbl_App_SaldosCFDI S WHERE %1 "
                                          "ORDER BY S.Id")
                               .arg(CondicionSerieFolio(QStringLiteral("Tbl_App_SaldosCFDI"),
                                                        QStringLiteral("S"))),
                           ParametrosSerieFolio(serie, folio));
            if (fila) {
                f.RFCReceptor = text(fila->value(0)).trimmed();
                // The summary total only fills a gap. A document total of 1160.00 is kept, while
                // one that rounds to 0 is replaced by the row's value. The payment query selects
                // no second column, hence the test on pago first.
                if (!pago && RedondeaMoneda(f.Total) == 0)
                    f.Total = fila->value(1).toDouble();
            }
        }
        // Payments are cancelled with a total of 0, whatever Total their XML held.
        if (pago)
            f.Total = 0;
        return f;
    }
    return std::nullopt;
}

// Lists the distinct series that share a folio, sorted, so a caller can tell when the folio alone
// is ambiguous. An empty entry stands for rows without a series.
QStringList SeriesDeFactura(TContexto& ctx, const QString& folio) {
    QSqlQuery q = exec(ctx.cnn,
                       QStringLiteral("SELECT DISTINCT COALESCE(SerieFactura, '') FROM Tbl_App_Saldos WHERE "
                                      "Factura = :folio"),
                       {{QStringLiteral("folio"), folio}});
    QStringList series;
    while (q.next())
        series << text(q.value(0)).trimmed();
    // DISTINCT ran before the trim, so "A" and " A" arrive as two rows and become equal only here.
    series.removeDuplicates();
    series.sort();
    return series;
}

// Copies the payment's credit rows to the cancelled table with the time and user, then detaches
// the originals from the folio. The rows themselves stay in Tbl_App_SaldosCredito. Returns how
// many were detached, 0 if none matched.
int ArchivaPagoCancelado(TContexto& ctx, const QString& folio) {
    return platform::db::enDocumentoCon(ctx.cnn, [&] {
        exec(
            ctx.cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_SaldosCreditoFacturasCanceladas (Id, Fecha, Cantidad, Cliente, Usuario, "
                "Corte, "
                "InfoExtra, Factura, FechaFactura, FormaDePago, CuentaOrdenante, RFCEmisorCuentaOrdenante, "
                "NombreBancoOrdenante, NoOperacion, Referencia, CuentaBeneficiaria, "
                "RFCBancoCuentaBeneficiaria, "
                "fechacancelacion, UsuarioCancelacion) SELECT Id, Fecha, Cantidad, Cliente, Usuario, Corte, "
                "InfoExtra, Factura, FechaFactura, FormaDePago, CuentaOrdenante, RFCEmisorCuentaOrdenante, "
                "NombreBancoOrdenante, NoOperacion, Referencia, CuentaBeneficiaria, "
                "RFCBancoCuentaBeneficiaria, "
                ":fecha, :usuario FROM Tbl_App_SaldosCredito WHERE Factura = :folio"),
            {{QStringLiteral("fecha"), platform::Clock::now()},
             {QStringLiteral("usuario"), ctx.ConfUsuario},
             {QStringLiteral("folio"), folio}});
        // Must follow the copy: the INSERT finds its rows by Factura, which this sets to NULL.
        const int libres = platform::db::execCount(
            ctx.cnn, QStringLiteral("UPDATE Tbl_App_SaldosCredito SET Factura = NULL WHERE Factura = :folio"),
            {{QStringLiteral("folio"), folio}});
        return libres;
    });
}

// Payments are archived by folio alone; other documents need the series as well.
void ArchivaCancelacion(TContexto& ctx, const TFacturaACancelar& f) {
    if (f.Tipo == QLatin1String("P"))
        ArchivaPagoCancelado(ctx, f.Folio);
    else
        ArchivaFacturaCancelada(ctx, f.Serie, f.Folio);
}

// Reports failures inside the try blocks through the result. Error means the exchange failed
// before an answer could be interpreted; ErrorArchivo means the cancellation was accepted but the
// local archive failed. Keep the two apart: after ErrorArchivo only the local records are behind.
TCancelacion CancelaFactura(TContexto& ctx, const TFacturaACancelar& f, const QString& motivo,
                            const QString& relacionado, TAvanceTimbrado* avance, const QString& archivoCA) {
    const auto textoDe = [](const std::exception& e) {
        const auto* net = dynamic_cast<const platform::net::NetError*>(&e);
        const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
        return net ? net->message() : db ? db->message() : QString::fromUtf8(e.what());
    };
    TCancelacion c;
    TClienteTimbrado cliente(ctx, avance);
    cliente.ArchivoCA = archivoCA;
    TAvanceTimbrado& a = cliente.Avance();
    try {
        const TAjustesTimbrado ajustes = cliente.Ajustes();
        a.Inicio(QString(), true);
        a.Estado(QStringLiteral("Enviando Cancelación..."));
        TDatosCancelacion d;
        d.RfcEmisor = LeeConfiguracionId(ctx, 16);
        d.UUID = f.UUID;
        d.Motivo = motivo;
        d.UUIDREL = relacionado;
        d.RFCReceptor = f.RFCReceptor;
        d.Total = f.Total;
        // Just two kinds are sent: "P" stays "P", and any other Tipo goes out as "I".
        d.TipoComprobante = f.Tipo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("I");
        d.Licencia = ctx.ConfLlave;
        d.PWDK = ajustes.ClaveLlave;
        d.KEYF = LoadFileAsBase64(ajustes.Llave);
        d.CERT = LoadFileAsBase64(ajustes.Certificado);
        a.Estado(QStringLiteral("Enviando datos..."));
        // The service's answer is logged before it is interpreted, so the raw exchange is on
        // record even if InterpretaCancelacion throws. Both bodies are appended after the arg()
        // calls, so a "%1" inside them is not taken for a placeholder.
        const platform::net::HttpResponse respuesta =
            TNubeTimbrado(ajustes.DireccionesNube, ajustes.Red).Cancelar(CuerpoCancelacion(d));
        // The log keeps the exchange without the key, its password or the certificate.
        a.Bitacora(QStringLiteral("=== Status Code ===\n%1\n=== Status Text ===\n%2\n=== JSON ENVIADO ===\n")
                       .arg(respuesta.status)
                       .arg(respuesta.statusText) +
                   QString::fromUtf8(CuerpoCancelacionOculto(d)) + QStringLiteral("\n\n=== RESPUESTA ===\n") +
                   QString::fromUtf8(respuesta.body));
        c.Respuesta = InterpretaCancelacion(respuesta);
    } catch (const std::exception& e) {
        // Closes the progress here because this path returns early; the normal path does it after
        // the try block.
        a.Fin();
        c.Error = textoDe(e);
        return c;
    }
    a.Fin();
    if (c.Cancelada()) {
        // The authority holds it cancelled: its records follow, in one transaction.
        try {
            ArchivaCancelacion(ctx, f);
        } catch (const std::exception& e) {
            c.ErrorArchivo = textoDe(e);
        }
    }
    return c;
}
