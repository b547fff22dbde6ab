/*
 * Builds the data for the report layout named `base` out of what the database holds. A known name
 * selects a stored document, the ticket being captured or today's cut, and the class in charge of
 * that document supplies the datasets and variables, with a few set or added here. `primero` finds
 * the document's Id and gives 0 when there is none. A name that matches no branch gets the shop's
 * data.
 */
#include "admin/DatosDiseno.h"

#include "cash/CorteDeCaja.h"
#include "cash/Credito.h"
#include "cash/Retiros.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "sales/Apartado.h"
#include "sales/ImpresionNota.h"
#include "sales/Traspaso.h"
#include "shell/Contexto.h"

using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The Id a statement answers, 0 (a document that does not exist) when it answers nothing.
int primero(TContexto& ctx, const QString& sql) {
    const QVariant v = platform::db::scalar(ctx.cnn, sql);
    // The NULL test also covers MIN over an empty table, which answers a row with NULL in it
    // instead of no row.
    return platform::db::isNull(v) ? 0 : v.toInt();
}

Dataset consulta(TContexto& ctx, const QString& sql) {
    QSqlQuery q = platform::db::exec(ctx.cnn, sql);
    return Dataset::fromQuery(q);
}

// The sale of the first stored ticket line, as the sale tickets and the quote show it.
ReportData datosNota(TContexto& ctx, bool credito) {
    TOpcionesNota op;
    op.Credito = credito;
    // The Saldo of the Kardex line with the lowest Id is the number DatosNota receives, so that
    // line decides which sale appears.
    return TImpresionNota(ctx).DatosNota(
        primero(ctx, QStringLiteral("SELECT Saldo FROM Tbl_App_Kardex ORDER BY Id LIMIT 1")), op);
}

} // namespace

ReportData DatosDiseno(TContexto& ctx, const QString& base) {
    // The match is exact, upper and lower case included: "nota" would fall through to the shop's
    // data at the end.
    const auto es = [&base](const char* nombre) { return base == QLatin1String(nombre); };
    if (es("Nota") || es("NotaCredito")) {
        ReportData d = datosNota(ctx, es("NotaCredito"));
        if (es("Nota"))
            d.setVariable(QStringLiteral("Monedero"), 0);
        return d;
    }
    if (es("Cotizacion")) {
        // The quote is the ticket being captured: its work table with the products' data.
        ReportData d = datosNota(ctx, false);
        // The LEFT JOIN keeps a ticket line whose Codigo matches no product; its product columns
        // are then NULL. This dataset is set on top of the sale's data.
        d.setDataset(
            QStringLiteral("FDDatosCot"),
            consulta(ctx, QStringLiteral("SELECT T.*, P.CodigoDeBarras, P.Descripcion AS InfoExtra, "
                                         "P.CodigoProveedor, P.Marca, P.ClaveSAT FROM Tbl_Tmp_Ticket "
                                         "T LEFT JOIN Tbl_App_Productos P ON P.Id = T.Codigo "
                                         "ORDER BY T.Id")));
        d.setVariable(QStringLiteral("Usuario"), ctx.NombreUsuario);
        return d;
    }
    if (es("NotaPagoCredito"))
        return TCredito(ctx).DatosRecibo(
            primero(ctx, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_SaldosCredito")));
    if (es("RetiroEfectivo"))
        return TRetiros(ctx).DatosRetiro(
            primero(ctx, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_KardexRetiros")));
    if (es("CorteDeCaja")) {
        // Today's cut of every cashier.
        TParametrosCorte p;
        p.Dia = platform::Clock::today();
        p.Cajero = QStringLiteral("Todos");
        return TCorteDeCaja(ctx).Calcular(p).Datos;
    }
    if (es("Apartado")) {
        ReportData d = TApartado(ctx).DatosRecibo(
            primero(ctx, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_SaldosApartados")));
        // Set to an empty text so that the layout finds the variable defined, with no message in
        // it.
        d.setVariable(QStringLiteral("MensajeRPM"), QString());
        return d;
    }
    if (es("Remision"))
        return TImpresionNota(ctx).DatosRemision(
            primero(ctx, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_SaldosRemisiones")));
    if (es("Traspaso")) {
        const int id = primero(ctx, QStringLiteral("SELECT MIN(Id) FROM Tbl_App_SaldosTraspasos"));
        // The branch name is looked up apart because DatosVale takes it as an argument. It comes
        // from the transfer's first line, whose Vendedor is matched against the branches' Id.
        const QVariant sucursal = platform::db::scalar(
            ctx.cnn,
            QStringLiteral("SELECT B.Sucursal FROM Tbl_App_KardexTraspasos A JOIN Tbl_App_Sucursales B ON "
                           "B.Id = A.Vendedor WHERE A.Saldo = :id ORDER BY A.Id LIMIT 1"),
            {{QStringLiteral("id"), id}});
        return TTraspaso(ctx).DatosVale(id, platform::db::text(sucursal));
    }
    // The exchange voucher and anything else: the shop's data; the voucher's number is the last
    // one given.
    ReportData d;
    const Dataset tienda = consulta(ctx, QStringLiteral("SELECT * FROM View_App_Datos"));
    // Both names get the same rows from a single query, so a layout bound to either one finds the
    // shop's data.
    d.setDataset(QStringLiteral("FDDatosEmpresa"), tienda);
    d.setDataset(QStringLiteral("frxDBDataset1"), tienda);
    d.setVariable(QStringLiteral("Id"),
                  primero(ctx, QStringLiteral("SELECT Vales FROM Tbl_App_Consecutivos")));
    return d;
}
