#include "invoicing/ReimpresionFactura.h"

#include "invoicing/GuardaFactura.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

using platform::db::first;
using platform::db::text;
using platform::report::Dataset;

std::optional<TFacturaGuardada> LeeFacturaGuardada(TContexto& ctx, const QString& folio) {
    const auto fila = first(ctx.cnn,
                            QStringLiteral("SELECT Serie, Folio, UUID, CFDI FROM Tbl_App_CFDIs WHERE Folio = "
                                           ":folio ORDER BY Id DESC"),
                            {{QStringLiteral("folio"), folio.trimmed()}});
    if (!fila)
        return std::nullopt;
    return TFacturaGuardada{text(fila->value(0)).trimmed(), text(fila->value(1)).trimmed(),
                            text(fila->value(2)).trimmed(), text(fila->value(3))};
}

QString ClienteDeFactura(TContexto& ctx, const QString& folio, bool pago) {
    // Receipts keep their folio with its "P"; invoices keep a number.
    return pago ? text(platform::db::scalar(
                      ctx.cnn,
                      QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosCFDIPagos WHERE Folio = :folio"),
                      {{QStringLiteral("folio"), folio}}))
                : text(platform::db::scalar(
                      ctx.cnn, QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosCFDI WHERE Folio = :folio"),
                      {{QStringLiteral("folio"), folio.toLongLong()}}));
}

bool EsFacturaGlobal(TContexto& ctx, const QString& folio) {
    return text(platform::db::scalar(
               ctx.cnn, QStringLiteral("SELECT RFCCliente FROM Tbl_App_SaldosCFDI WHERE Folio = :folio"),
               {{QStringLiteral("folio"), folio.toLongLong()}})) == QLatin1String("XAXX010101000");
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
    platform::report::ReportData d;
    d.setDataset(QStringLiteral("CFDI"), Dataset::fromRecords({cfdi}));
    d.setDataset(QStringLiteral("Conceptos"), Dataset::fromRecords(lineas));
    d.setVariable(QStringLiteral("Empresa"), ctx.ConfNombreEmpresa);
    d.setVariable(QStringLiteral("RazonSocial"), ctx.ConfRazonSocial);
    d.setVariable(QStringLiteral("RFC"), ctx.ConfRFC);
    d.setVariable(QStringLiteral("cancelada"), QString());
    d.setVariable(QStringLiteral("Global"), s.Opciones.Global ? QStringLiteral("Factura Global") : QString());
    d.setVariable(QStringLiteral("QR"), QString());
    d.setVariable(QStringLiteral("TextoQR"), QString());
    return d;
}
