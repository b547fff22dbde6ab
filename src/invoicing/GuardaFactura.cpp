/*
 * Stores a stamped invoice and ties the sale notes and their credits to it. GuardaFactura reads
 * the stamp, has FilasFactura turn the built invoice into balance and line rows, and then writes
 * everything inside one enDocumento block: rows, note marks, credits and, on request, the CFDI
 * record. FilasFactura and RegistroCFDI only prepare named values; the Inserta functions send them
 * to the database. The order matters, because CreditoAFactura counts the notes that already carry
 * the invoice's UUID and overwrites an amount set by FijaCreditosFacturados. Credit amounts are
 * compared as whole centavos, so floating-point noise cannot decide a case.
 */
#include "invoicing/GuardaFactura.h"

#include "invoicing/CatalogosFactura.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/NumLetra.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <algorithm>

using platform::db::exec;
using platform::db::Params;

namespace {

// The label carries the note's own rate; a rate of 0 counts as not set and falls back to the
// configured ConfIVA.
QString impuestoNombre(const TContexto& ctx, const TNotaFactura& n) {
    return QStringLiteral("IVA (IVA ") + TextoNumero(n.Iva != 0 ? n.Iva : ctx.ConfIVA) + QStringLiteral("%)");
}

QString pesos(double v) {
    return u'$' + TextoImporte(v);
}

// The rows of one invoice carry its series beside the folio: the folio alone repeats across series.
void insertarSaldo(TContexto& ctx, Params p, const QString& serie, bool previa) {
    // The row arrives by value, so adding the series here leaves the caller's TFilasFactura
    // unchanged.
    p.insert(QStringLiteral("Serie"), serie);
    // Both statements name the same columns and differ only in the table, chosen by previa. A new
    // column has to go into both of them and into both Saldos rows built by FilasFactura, the
    // global one and the ordinary one.
    exec(ctx.cnn,
         previa
             ? QStringLiteral(
                   "INSERT INTO Tbl_App_PRE_SaldosCFDI (Folio, Serie, Cliente, Subtotal, IVA, Total, "
                   "TotalConLetra, ImpuestoNombre, DescuentoAplicado, IVARetenido, IEPS, ISH, TasaISH, "
                   "ISRRetenido, TasaISRRetenido, TasaIVARetenido, RFCCliente) VALUES (:Folio, :Serie, "
                   ":Cliente, :Subtotal, :IVA, :Total, :TotalConLetra, :ImpuestoNombre, :DescuentoAplicado, "
                   ":IVARetenido, :IEPS, :ISH, :TasaISH, :ISRRetenido, :TasaISRRetenido, :TasaIVARetenido, "
                   ":RFCCliente)")
             : QStringLiteral(
                   "INSERT INTO Tbl_App_SaldosCFDI (Folio, Serie, Cliente, Subtotal, IVA, Total, "
                   "TotalConLetra, ImpuestoNombre, DescuentoAplicado, IVARetenido, IEPS, ISH, TasaISH, "
                   "ISRRetenido, TasaISRRetenido, TasaIVARetenido, RFCCliente) VALUES (:Folio, :Serie, "
                   ":Cliente, :Subtotal, :IVA, :Total, :TotalConLetra, :ImpuestoNombre, :DescuentoAplicado, "
                   ":IVARetenido, :IEPS, :ISH, :TasaISH, :ISRRetenido, :TasaISRRetenido, :TasaIVARetenido, "
                   ":RFCCliente)"),
         p);
}

// Works as insertarSaldo does, for one line of the invoice: the series is added here, and the keys
// built by FilasFactura must match the placeholders in both statements.
void insertarLinea(TContexto& ctx, Params p, const QString& serie, bool previa) {
    p.insert(QStringLiteral("Serie"), serie);
    exec(ctx.cnn,
         previa ? QStringLiteral(
                      "INSERT INTO Tbl_App_PRE_KardexCFDI (Folio, Serie, Cantidad, Descripcion, PUnitario, "
                      "Importe, Unidad, Codigo, ClaveUnidad, ClaveSAT, NoIdentificacion, IVA, IEPS) VALUES "
                      "(:Folio, :Serie, :Cantidad, :Descripcion, :PUnitario, :Importe, :Unidad, :Codigo, "
                      ":ClaveUnidad, :ClaveSAT, :NoIdentificacion, :IVA, :IEPS)")
                : QStringLiteral(
                      "INSERT INTO Tbl_App_KardexCFDI (Folio, Serie, Cantidad, Descripcion, PUnitario, "
                      "Importe, Unidad, Codigo, ClaveUnidad, ClaveSAT, NoIdentificacion, IVA, IEPS) VALUES "
                      "(:Folio, :Serie, :Cantidad, :Descripcion, :PUnitario, :Importe, :Unidad, :Codigo, "
                      ":ClaveUnidad, :ClaveSAT, :NoIdentificacion, :IVA, :IEPS)"),
         p);
}

} // namespace

// Prepares the single CFDI row without touching the database. Stamp data comes from timbre, the
// full stamped text goes in as CFDI, and the rest comes from the request and the built invoice.
// The keys must match the placeholders of InsertaRegistroCFDI letter for letter, including
// GlobalPerodicidad as it is spelled.
Params RegistroCFDI(const TFacturaConstruida& f, const TTimbreFiscal& timbre, const QString& timbrado) {
    const TSolicitudFactura& s = f.Solicitud;
    const TEncabezadoFactura& e = f.Comprobante->Encabezado();
    const bool global = s.Opciones.Global;
    // The calculation chooses which note supplies the account, so it need not be the first in the
    // list. The index is used unchecked and must lie within f.Notas, which therefore cannot be
    // empty.
    const TNotaFactura& primera = f.Notas[static_cast<size_t>(f.Comprobante->Calculo().PrimeraNota)];
    // Any payment method other than PPD gets the PUE legend, and an empty MetodoPagoNota is stored
    // as "99 - Por Definir". A global invoice ignores the requested UsoCFDI and takes the S01
    // text; an ordinary one leaves the three Global fields empty.
    return {{QStringLiteral("Serie"), e.Serie},
            {QStringLiteral("Folio"), QString::number(e.Folio)},
            {QStringLiteral("Fecha"), timbre.Fecha},
            {QStringLiteral("LeyendaImpresa"), e.MetodoPago == QLatin1String("PPD")
                                                   ? QStringLiteral("PPD - Pago en Parcialidades")
                                                   : QString::fromUtf8("PUE - Pago en una sola exhibición")},
            {QStringLiteral("CFDI"), timbrado},
            {QStringLiteral("VersionTimbrado"), timbre.Version},
            {QStringLiteral("UUID"), timbre.UUID},
            {QStringLiteral("FechaTimbrado"), timbre.FechaTimbrado},
            {QStringLiteral("NumeroDeCertificadoSAT"), timbre.NoCertificadoSAT},
            {QStringLiteral("CadenaOriginalTimbre"), timbre.CadenaOriginal()},
            {QStringLiteral("CertificadoEmisor"), timbre.NoCertificado},
            {QStringLiteral("LugarExpedicion"), f.CodigoPostalEmpresa},
            {QStringLiteral("MetodoPago"),
             f.MetodoPagoNota.isEmpty() ? QStringLiteral("99 - Por Definir") : f.MetodoPagoNota},
            {QStringLiteral("Cuenta"), primera.Cuenta},
            {QStringLiteral("SelloCFD"), timbre.SelloCFD},
            {QStringLiteral("Comentario"), s.Comentarios},
            {QStringLiteral("CondicionesDePago"), CondicionesDePago(s)},
            {QStringLiteral("TipoProceso"), s.INE.TipoProceso},
            {QStringLiteral("TipoComite"), s.INE.TipoComite},
            {QStringLiteral("IdContabilidadNacional"), s.INE.IdContabilidadNacional.trimmed()},
            {QStringLiteral("ClaveEntidad"), s.INE.ClaveEntidad},
            {QStringLiteral("Ambito"), s.INE.Ambito},
            {QStringLiteral("IdContabilidadEstatal"), s.INE.IdContabilidadEstatal.trimmed()},
            // The record keeps each choice's text, as the lists show it.
            {QStringLiteral("UsoCFDI"), global ? QStringLiteral("S01 -\tSin efectos fiscales")
                                               : TextoDeClave(UsosCFDIFactura(), s.UsoCFDI)},
            {QStringLiteral("SelloSAT"), timbre.SelloSAT},
            {QStringLiteral("GlobalPerodicidad"),
             global ? TextoDeClave(PeriodicidadesGlobal(), s.Periodicidad) : QString()},
            {QStringLiteral("GlobalMeses"), global ? TextoDeClave(MesesGlobal(), s.Meses) : QString()},
            {QStringLiteral("GlobalAno"), global ? s.Ano : QString()},
            {QStringLiteral("RegimenReceptor"), f.ClienteRegimenFiscal}};
}

// Takes the values ready made, so GuardaFactura and GuardaRegistroCFDI share one statement. A new
// column needs its name, its placeholder and a key in RegistroCFDI.
void InsertaRegistroCFDI(TContexto& ctx, const Params& registro) {
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_CFDIs (Serie, Folio, Fecha, LeyendaImpresa, CFDI, VersionTimbrado, "
             "UUID, FechaTimbrado, NumeroDeCertificadoSAT, CadenaOriginalTimbre, CertificadoEmisor, "
             "LugarExpedicion, MetodoPago, Cuenta, SelloCFD, Comentario, CondicionesDePago, "
             "TipoProceso, TipoComite, IdContabilidadNacional, ClaveEntidad, Ambito, "
             "IdContabilidadEstatal, UsoCFDI, SelloSAT, GlobalPerodicidad, GlobalMeses, GlobalAno, "
             "RegimenReceptor) VALUES (:Serie, :Folio, :Fecha, :LeyendaImpresa, :CFDI, "
             ":VersionTimbrado, :UUID, :FechaTimbrado, :NumeroDeCertificadoSAT, :CadenaOriginalTimbre, "
             ":CertificadoEmisor, :LugarExpedicion, :MetodoPago, :Cuenta, :SelloCFD, :Comentario, "
             ":CondicionesDePago, :TipoProceso, :TipoComite, :IdContabilidadNacional, :ClaveEntidad, "
             ":Ambito, :IdContabilidadEstatal, :UsoCFDI, :SelloSAT, :GlobalPerodicidad, :GlobalMeses, "
             ":GlobalAno, :RegimenReceptor)"),
         registro);
}

// Writes the CFDI row alone: no balances, no lines, no change to notes or credits. GuardaFactura
// inserts the same row when conRegistroCFDI is true, so using both for one invoice would insert it
// twice.
void GuardaRegistroCFDI(TContexto& ctx, const TFacturaConstruida& f, const QString& timbrado) {
    InsertaRegistroCFDI(ctx, RegistroCFDI(f, LeeTimbreFiscal(timbrado), timbrado));
}

// Chooses between two shapes. A global invoice gets one balance row and one line per note; an
// ordinary one gets a balance row per note and a line per product line. With three notes of two
// products each, that is 1 balance and 3 lines when global, but 3 balances and 6 lines otherwise.
// The series is left out and added at insertion.
TFilasFactura FilasFactura(const TContexto& ctx, const TFacturaConstruida& f) {
    TFilasFactura filas;
    const TSolicitudFactura& s = f.Solicitud;
    const TEncabezadoFactura& e = f.Comprobante->Encabezado();
    const TResumenImpuestos& r = f.Comprobante->Calculo().Resumen;
    const bool global = s.Opciones.Global;
    const double total = r.Total.toDouble();
    // Worked out once, since every balance row carries the invoice's total in words and not the
    // note's.
    const QString letra = ImporteConLetra(r2(total));

    if (global) {
        // A global invoice names no customer: Cliente is 0 and the RFC is the generic one for
        // sales to the general public. The tax label comes from the first note, so at least one
        // note is required.
        filas.Saldos.push_back(
            {{QStringLiteral("Folio"), e.Folio},
             {QStringLiteral("Cliente"), 0},
             {QStringLiteral("Subtotal"), r.SubTotal.toDouble()},
             {QStringLiteral("IVA"), r2(r.SumaIVA)},
             {QStringLiteral("Total"), total},
             {QStringLiteral("TotalConLetra"), letra},
             {QStringLiteral("ImpuestoNombre"), impuestoNombre(ctx, f.Notas.front())},
             {QStringLiteral("DescuentoAplicado"), QString()},
             {QStringLiteral("IVARetenido"), s.Opciones.Retencion ? r2(r.IVARetenido) : 0.0},
             {QStringLiteral("IEPS"), r.IEPSLineas},
             {QStringLiteral("ISH"), 0.0},
             {QStringLiteral("TasaISH"), 0.0},
             {QStringLiteral("ISRRetenido"), 0.0},
             {QStringLiteral("TasaISRRetenido"), 0.0},
             {QStringLiteral("TasaIVARetenido"), 0.0},
             {QStringLiteral("RFCCliente"), QStringLiteral("XAXX010101000")}});
        for (const TNotaFactura& n : f.Notas) {
            // With NoDesglosar the taxes stay inside the price. A note with SubTotal 100 and Total
            // 116 gives a line of 116 in that mode and of 100 otherwise; the quantity is 1, so
            // unit price and amount are equal.
            const double importe = s.Opciones.NoDesglosar ? n.Total : n.SubTotal;
            filas.Lineas.push_back(
                {{QStringLiteral("Folio"), e.Folio},
                 {QStringLiteral("Cantidad"), 1.0},
                 {QStringLiteral("Descripcion"), QStringLiteral("Venta")},
                 {QStringLiteral("PUnitario"), importe},
                 {QStringLiteral("Importe"), importe},
                 {QStringLiteral("Unidad"), QString()},
                 {QStringLiteral("Codigo"), n.Id},
                 {QStringLiteral("ClaveUnidad"), QStringLiteral("ACT")},
                 {QStringLiteral("ClaveSAT"), QStringLiteral("01010101")},
                 {QStringLiteral("NoIdentificacion"), QString::number(n.Id)},
                 {QStringLiteral("IVA"), n.TotalIVA <= 0 ? QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%")
                                                         : QStringLiteral("002 - IVA") + pesos(n.TotalIVA)},
                 {QStringLiteral("IEPS"),
                  n.TotalIEPS > 0 ? QStringLiteral("003 - IEPS ") + pesos(n.TotalIEPS) : QString()}});
        }
    } else {
        // Each note gets a balance row, but the amounts are those of the whole invoice; only
        // ImpuestoNombre and DescuentoAplicado come from the note. An invoice of 500 made from two
        // notes leaves two rows with Total 500, so adding up the rows of one folio would count it
        // twice.
        for (const TNotaFactura& n : f.Notas) {
            filas.Saldos.push_back(
                {{QStringLiteral("Folio"), e.Folio},
                 {QStringLiteral("Cliente"), s.Cliente},
                 {QStringLiteral("Subtotal"), r2(r.S)},
                 {QStringLiteral("IVA"), r2(r.SumaIVA)},
                 {QStringLiteral("Total"), total},
                 {QStringLiteral("TotalConLetra"), letra},
                 {QStringLiteral("ImpuestoNombre"), impuestoNombre(ctx, n)},
                 {QStringLiteral("DescuentoAplicado"), n.InfoDescuento},
                 {QStringLiteral("IVARetenido"), s.Opciones.Retencion ? r2(r.IVARetenido) : 0.0},
                 {QStringLiteral("IEPS"), r.TotalIEPS},
                 {QStringLiteral("ISH"), r.TotalISH},
                 {QStringLiteral("TasaISH"), r.PorcentajeISH},
                 {QStringLiteral("ISRRetenido"), s.Opciones.RetencionISR ? r2(r.ISRRetenido) : 0.0},
                 {QStringLiteral("TasaISRRetenido"),
                  s.Opciones.RetencionISR ? s.Opciones.TasaRetencionISR : 0.0},
                 {QStringLiteral("TasaIVARetenido"),
                  s.Opciones.Retencion ? s.Opciones.TasaRetencionIVA : 0.0},
                 {QStringLiteral("RFCCliente"), f.ClienteRFC}});
            for (const TLineaFactura& l : n.Lineas) {
                // Precio is used when taxes are not broken out, PrecioSIVA when they are. The
                // line's amount is this price times the quantity: 3 units at 10 give 30. It is not
                // rounded here.
                const double unitario = s.Opciones.NoDesglosar ? l.Precio : l.PrecioSIVA;
                // Code and name change together: a product without a SAT unit gets XUN with
                // "Unidad", and one with a unit gets its own code with its symbol, or its name
                // when the symbol is blank. This keeps the default name from standing beside
                // another code.
                QString claveUnidad = QStringLiteral("XUN"), unidad = QStringLiteral("Unidad");
                if (!l.UnidadSAT.trimmed().isEmpty()) {
                    claveUnidad = l.UnidadSAT;
                    unidad = !l.UnidadSimbolo.trimmed().isEmpty() ? l.UnidadSimbolo : l.UnidadNombre;
                }
                // There are three outcomes: a charged tax states its amount and rate, a zero-rated
                // line states 0%, and a line that is neither keeps an empty text, which tells it
                // apart from a zero-rated one.
                QString iva;
                if (l.TotalIVA > 0)
                    iva = QStringLiteral("002 - IVA") + pesos(l.TotalIVA) +
                          QStringLiteral(" Traslado, Tasa, ") + TextoNumero(l.Iva) + u'%';
                else if (l.TasaCero)
                    iva = QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%");
                // A blank ClaveSAT is stored as 01010101, the key that the lines of a global
                // invoice also use.
                filas.Lineas.push_back(
                    {{QStringLiteral("Folio"), e.Folio},
                     {QStringLiteral("Cantidad"), l.Cantidad},
                     {QStringLiteral("Descripcion"), l.Nombre},
                     {QStringLiteral("PUnitario"), unitario},
                     {QStringLiteral("Importe"), l.Cantidad * unitario},
                     {QStringLiteral("Unidad"), unidad},
                     {QStringLiteral("Codigo"), l.Codigo},
                     {QStringLiteral("ClaveUnidad"), claveUnidad},
                     {QStringLiteral("ClaveSAT"),
                      l.ClaveSAT.trimmed().isEmpty() ? QStringLiteral("01010101") : l.ClaveSAT},
                     {QStringLiteral("NoIdentificacion"), l.CodigoDeBarras},
                     {QStringLiteral("IVA"), iva},
                     {QStringLiteral("IEPS"),
                      l.TotalIEPS > 0 ? QStringLiteral("003 - IEPS ") + pesos(l.TotalIEPS) +
                                            QStringLiteral(" Traslado, Tasa, ") + TextoNumero(l.IEPS) + u'%'
                                      : QString()}});
            }
        }
    }
    return filas;
}

// Writes the balances first and then the lines, to the PRE tables when previa is true. It opens no
// block of its own; GuardaFactura calls it inside enDocumento, together with the note and credit
// updates that belong to the same invoice.
void InsertaFilasFactura(TContexto& ctx, const TFilasFactura& filas, const QString& serie, bool previa) {
    // Bound as NULL an absent series would read as a row stored before series were kept.
    const QString s = serie.isNull() ? QStringLiteral("") : serie;
    for (const Params& fila : filas.Saldos)
        insertarSaldo(ctx, fila, s, previa);
    for (const Params& fila : filas.Lineas)
        insertarLinea(ctx, fila, s, previa);
}

// Builds a WHERE fragment that finds an invoice by series and folio, falling back to rows without
// a series only when no row of that folio has the one asked for. If folio 120 exists with series B
// and with NULL, asking for B finds only the first, while asking for A finds the NULL row. Table
// and alias are pasted into the SQL, so they must be fixed names from code; the values are bound
// through ParametrosSerieFolio.
QString CondicionSerieFolio(const QString& tabla, const QString& alias) {
    return QStringLiteral("%2.Folio = :nfolio AND (%2.Serie = :serie OR (%2.Serie IS NULL AND NOT EXISTS "
                          "(SELECT 1 FROM %1 X WHERE X.Folio = :nfolio AND X.Serie = :serie)))")
        .arg(tabla, alias);
}

// Supplies the two values CondicionSerieFolio expects. A folio that is not a number becomes 0. A
// null series becomes an empty text, as InsertaFilasFactura stores it, because comparing with NULL
// in SQL matches nothing.
Params ParametrosSerieFolio(const QString& serie, const QString& folio) {
    return {{QStringLiteral("nfolio"), folio.trimmed().toLongLong()},
            {QStringLiteral("serie"), serie.isNull() ? QStringLiteral("") : serie}};
}

namespace {

// Rounding after the multiplication matters: 19.99 * 100 is slightly under 1999 in floating point,
// and plain truncation would give 1998.
qint64 enCentavos(double v) {
    return qRound64(RedondeaMoneda(v) * 100);
}

// What note `n` charges now less what the invoice was built from, in centavos: a return or a
// discount made at another till while the invoice was stamped lowered it.
qint64 cambioDesdeConstruida(TContexto& ctx, const TNotaFactura& n) {
    // The note is read again because f.Notas holds the total as it was when the invoice was built.
    // Built at 500.00 and now at 450.00, the result is -5000. A null total counts as no change.
    const QVariant total =
        platform::db::scalar(ctx.cnn, QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = :id"),
                             {{QStringLiteral("id"), n.Id}});
    return total.isNull() ? 0 : enCentavos(total.toDouble()) - enCentavos(n.Total);
}

} // namespace

// Adds back to the current Cantidad what the note lost since the invoice was built. If the note
// fell from 500.00 to 450.00 and the credit is now 450.00, the change of -5000 becomes +50.00 and
// CantidadFacturada is 500.00. A note whose total rose adds nothing, and a note without a credit
// matches no row.
void FijaCreditosFacturados(TContexto& ctx, const std::vector<TNotaFactura>& notas) {
    // What the credit owed as the invoice took it: a return or a discount made later at any till
    // waits for this row, or is seen here, so the order is the server's, not a till clock's. One
    // made while the invoice was stamped already lowered the credit: the invoice charged it.
    for (const TNotaFactura& n : notas)
        exec(ctx.cnn,
             QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = ROUND(CAST(Cantidad + :cambio AS "
                            "NUMERIC), 2) WHERE Documento = :nota"),
             {{QStringLiteral("cambio"),
               static_cast<double>(-std::min<qint64>(0, cambioDesdeConstruida(ctx, n))) / 100},
              {QStringLiteral("nota"), n.Id}});
}

// Moves the credit of a note from the note's amount to the invoice's total, which may differ
// through withholdings or rounding. It applies only when the invoice covers exactly one note,
// because a total shared by several could not be assigned to one credit.
void CreditoAFactura(TContexto& ctx, const std::vector<TNotaFactura>& notas, double total,
                     const QString& uuid) {
    const QVariant unica =
        notas.size() == 1
            ? platform::db::scalar(
                  ctx.cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE UUIDFactura = :uuid"),
                  {{QStringLiteral("uuid"), uuid}})
            : QVariant(0);
    // The count also covers notes in the table that the list does not name. It relies on the UUID
    // being already saved on the note: called earlier, it would find 0 and return without changing
    // anything.
    if (unica.toInt() != 1)
        return;
    const TNotaFactura& n = notas.front();
    // New amounts are computed here from the values read and then written back, so a change by
    // another till in between would be lost; that is why the dialect's forUpdate clause is
    // appended.
    const QList<QSqlRecord> creditos = platform::db::rows(
        ctx.cnn,
        QStringLiteral("SELECT Cantidad, Saldo FROM Tbl_App_Credito WHERE Documento = :nota") +
            ctx.cnn.dialect().forUpdate(),
        {{QStringLiteral("nota"), n.Id}});
    // Without a credit there is nothing to adjust. With several, the UPDATE below, which filters
    // only by Documento, would give them all the same amounts.
    if (creditos.size() != 1)
        return;
    const qint64 cantidad = enCentavos(creditos.front().value(0).toDouble());
    // A return or a discount made while the invoice was stamped stays: the credit drops by its
    // part of the invoice, open on it for a credit note. The invoice's total only ever lowers the
    // debt (its withholdings off), never raises it.
    const qint64 construida = enCentavos(n.Total), cambio = cambioDesdeConstruida(ctx, n);
    const qint64 factura = enCentavos(total);
    // The invoice's share of the reduction, rounded to the nearest centavo in integers by adding
    // half the divisor. For a note built at 300.00 that lost 1.00, on an invoice of 299.50, 100 *
    // 29950 / 30000 is 99.83, so baja is 100. Testing construida first avoids dividing by zero.
    const qint64 baja =
        cambio >= 0 || construida <= 0 ? 0 : (2 * -cambio * factura + construida) / (2 * construida);
    // Cantidad minus Saldo is what has already come off the credit. The update keeps that
    // difference, so payments made before the invoice still count in full.
    const qint64 saldo = enCentavos(creditos.front().value(1).toDouble());
    // A credit its earlier invoices and discounts took down in their terms may land a cent off
    // the new invoice's: it owes the invoice, paid or not, so no receipt states a cent it did not
    // receive.
    const bool centavo =
        saldo > 0 && std::abs(factura - baja - cantidad) <= 1 && saldo - cantidad + factura - baja >= 0;
    // The first case is a credit with nothing paid and an invoice no larger than the debt: 500.00
    // owed and an invoice of 480.00 leave both amounts at 480.00. The second allows a centavo's
    // difference even when partly paid: Cantidad 500.00 and Saldo 200.00 with an invoice of 499.99
    // become 499.99 and 199.99. A partly paid credit further off is left alone. CantidadFacturada
    // takes the whole invoice total, before baja.
    if ((cantidad == saldo && factura - baja <= cantidad) || centavo)
        exec(ctx.cnn,
             QStringLiteral("UPDATE Tbl_App_Credito SET Cantidad = :cantidad, Saldo = :saldo, "
                            "CantidadFacturada = :total WHERE Documento = :nota"),
             {{QStringLiteral("cantidad"), static_cast<double>(factura - baja) / 100},
              {QStringLiteral("saldo"), static_cast<double>(saldo - cantidad + factura - baja) / 100},
              {QStringLiteral("total"), static_cast<double>(factura) / 100},
              {QStringLiteral("nota"), n.Id}});
}

void GuardaFactura(TContexto& ctx, const TFacturaConstruida& f, const QString& timbrado,
                   bool conRegistroCFDI) {
    // The stamp is read and the rows are built before the block opens, so an exception from either
    // leaves the database untouched.
    const TTimbreFiscal timbre = LeeTimbreFiscal(timbrado);
    const TSolicitudFactura& s = f.Solicitud;
    const TEncabezadoFactura& e = f.Comprobante->Encabezado();
    const bool global = s.Opciones.Global;
    const double total = f.Comprobante->Calculo().Resumen.Total.toDouble();
    const TFilasFactura filas = FilasFactura(ctx, f);

    platform::db::enDocumento(ctx.cnn, [&] {
        InsertaFilasFactura(ctx, filas, e.Serie);

        // The notes keep the folio in Factura ('0' = not invoiced) and the series and UUID beside it,
        // so two invoices of one number in different series are never confused.
        const QDateTime ahora = platform::Clock::now();
        // All the notes share one clock reading, the moment of saving and not the invoice's own
        // date. Global invoices set ClienteFactura to 0, as in their balance row, and a null
        // series is saved as empty text so that notes and invoice rows agree.
        for (const TNotaFactura& n : f.Notas)
            exec(ctx.cnn,
                 QStringLiteral(
                     "UPDATE Tbl_App_Saldos SET FechaFactura = :fecha, Factura = :folio, ClienteFactura = "
                     ":cliente, SerieFactura = :serie, UUIDFactura = :uuid WHERE Id = :id"),
                 {{QStringLiteral("fecha"), ahora},
                  {QStringLiteral("folio"), QString::number(e.Folio)},
                  {QStringLiteral("cliente"), global ? 0 : s.Cliente},
                  {QStringLiteral("serie"), e.Serie.isNull() ? QStringLiteral("") : e.Serie},
                  {QStringLiteral("uuid"), timbre.UUID},
                  {QStringLiteral("id"), n.Id}});

        // This has to run before CreditoAFactura. It sets CantidadFacturada for the credit of
        // every note, and the next call replaces it with the invoice's total where a single note
        // qualifies; in the reverse order that total would be overwritten.
        FijaCreditosFacturados(ctx, f.Notas);
        CreditoAFactura(ctx, f.Notas, total, timbre.UUID);

        // When this is false, the CFDI row is left to the caller, who can write it with
        // GuardaRegistroCFDI.
        if (conRegistroCFDI)
            InsertaRegistroCFDI(ctx, RegistroCFDI(f, timbre, timbrado));
    });
}
