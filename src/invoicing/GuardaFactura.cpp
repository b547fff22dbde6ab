#include "invoicing/GuardaFactura.h"

#include "invoicing/TextosCfdi.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "shell/NumLetra.h"

using platform::db::exec;
using platform::db::Params;

namespace {

QString impuestoNombre(const TContexto& ctx, const TNotaFactura& n) {
    return QStringLiteral("IVA (IVA ") + TextoNumero(n.Iva != 0 ? n.Iva : ctx.ConfIVA) + QStringLiteral("%)");
}

QString pesos(double v) {
    return u'$' + TextoImporte(v);
}

void insertarSaldo(TContexto& ctx, const Params& p) {
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosCFDI (Folio, Cliente, Subtotal, IVA, Total, TotalConLetra, "
             "ImpuestoNombre, DescuentoAplicado, IVARetenido, IEPS, ISH, TasaISH, ISRRetenido, "
             "TasaISRRetenido, TasaIVARetenido, RFCCliente) VALUES (:folio, :cliente, :subtotal, :iva, "
             ":total, :letra, :impuesto, :descuento, :ivaret, :ieps, :ish, :tasaish, :isrret, :tasaisr, "
             ":tasaiva, :rfc)"),
         p);
}

void insertarLinea(TContexto& ctx, const Params& p) {
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexCFDI (Folio, Cantidad, Descripcion, PUnitario, Importe, Unidad, "
             "Codigo, ClaveUnidad, ClaveSAT, NoIdentificacion, IVA, IEPS) VALUES (:folio, :cantidad, "
             ":descripcion, :punitario, :importe, :unidad, :codigo, :claveunidad, :clavesat, :noid, :iva, "
             ":ieps)"),
         p);
}

void insertarCFDI(TContexto& ctx, const TFacturaConstruida& f, const TTimbreFiscal& timbre,
                  const QString& timbrado) {
    const TSolicitudFactura& s = f.Solicitud;
    const TEncabezadoFactura& e = f.Comprobante->Encabezado();
    const bool global = s.Opciones.Global;
    const TNotaFactura& primera = f.Notas[static_cast<size_t>(f.Comprobante->Calculo().PrimeraNota)];
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_CFDIs (Serie, Folio, Fecha, LeyendaImpresa, CFDI, VersionTimbrado, UUID, "
             "FechaTimbrado, NumeroDeCertificadoSAT, CadenaOriginalTimbre, CertificadoEmisor, "
             "LugarExpedicion, "
             "MetodoPago, Cuenta, SelloCFD, Comentario, CondicionesDePago, TipoProceso, TipoComite, "
             "IdContabilidadNacional, ClaveEntidad, Ambito, IdContabilidadEstatal, UsoCFDI, SelloSAT, "
             "GlobalPerodicidad, GlobalMeses, GlobalAno, RegimenReceptor) VALUES (:serie, :folio, :fecha, "
             ":leyenda, "
             ":cfdi, :version, :uuid, :fechatimbrado, :nosat, :cadena, :noemisor, :lugar, :metodo, :cuenta, "
             ":sellocfd, :comentario, :condiciones, :proceso, :comite, :nacional, :entidad, :ambito, "
             ":estatal, "
             ":uso, :sellosat, :periodicidad, :meses, :ano, :regimen)"),
         {{QStringLiteral("serie"), e.Serie},
          {QStringLiteral("folio"), QString::number(e.Folio)},
          {QStringLiteral("fecha"), timbre.Fecha},
          {QStringLiteral("leyenda"), e.MetodoPago == QLatin1String("PPD")
                                          ? QStringLiteral("PPD - Pago en Parcialidades")
                                          : QString::fromUtf8("PUE - Pago en una sola exhibición")},
          {QStringLiteral("cfdi"), timbrado},
          {QStringLiteral("version"), timbre.Version},
          {QStringLiteral("uuid"), timbre.UUID},
          {QStringLiteral("fechatimbrado"), timbre.FechaTimbrado},
          {QStringLiteral("nosat"), timbre.NoCertificadoSAT},
          {QStringLiteral("cadena"), timbre.CadenaOriginal()},
          {QStringLiteral("noemisor"), timbre.NoCertificado},
          {QStringLiteral("lugar"), f.CodigoPostalEmpresa},
          {QStringLiteral("metodo"),
           f.MetodoPagoNota.isEmpty() ? QStringLiteral("99 - Por Definir") : f.MetodoPagoNota},
          {QStringLiteral("cuenta"), primera.Cuenta},
          {QStringLiteral("sellocfd"), timbre.SelloCFD},
          {QStringLiteral("comentario"), s.Comentarios},
          {QStringLiteral("condiciones"), s.Credito ? QStringLiteral("CREDITO") : QStringLiteral("CONTADO")},
          {QStringLiteral("proceso"), s.INE.TipoProceso},
          {QStringLiteral("comite"), s.INE.TipoComite},
          {QStringLiteral("nacional"), s.INE.IdContabilidadNacional.trimmed()},
          {QStringLiteral("entidad"), s.INE.ClaveEntidad},
          {QStringLiteral("ambito"), s.INE.Ambito},
          {QStringLiteral("estatal"), s.INE.IdContabilidadEstatal.trimmed()},
          {QStringLiteral("uso"), global ? QStringLiteral("S01 -\tSin efectos fiscales") : s.UsoCFDI},
          {QStringLiteral("sellosat"), timbre.SelloSAT},
          {QStringLiteral("periodicidad"), global ? s.Periodicidad : QString()},
          {QStringLiteral("meses"), global ? s.Meses : QString()},
          {QStringLiteral("ano"), global ? s.Ano : QString()},
          {QStringLiteral("regimen"), f.ClienteRegimenFiscal}});
}

} // namespace

void GuardaRegistroCFDI(TContexto& ctx, const TFacturaConstruida& f, const QString& timbrado) {
    insertarCFDI(ctx, f, LeeTimbreFiscal(timbrado), timbrado);
}

void GuardaFactura(TContexto& ctx, const TFacturaConstruida& f, const QString& timbrado,
                   bool conRegistroCFDI) {
    const TTimbreFiscal timbre = LeeTimbreFiscal(timbrado);
    const TSolicitudFactura& s = f.Solicitud;
    const TEncabezadoFactura& e = f.Comprobante->Encabezado();
    const TResumenImpuestos& r = f.Comprobante->Calculo().Resumen;
    const bool global = s.Opciones.Global;
    const double total = r.Total.toDouble();
    const QString letra = ImporteConLetra(r2(total));

    platform::db::Transaction tx(ctx.cnn);
    if (global) {
        insertarSaldo(ctx, {{QStringLiteral("folio"), e.Folio},
                            {QStringLiteral("cliente"), 0},
                            {QStringLiteral("subtotal"), r.SubTotal.toDouble()},
                            {QStringLiteral("iva"), r2(r.SumaIVA)},
                            {QStringLiteral("total"), total},
                            {QStringLiteral("letra"), letra},
                            {QStringLiteral("impuesto"), impuestoNombre(ctx, f.Notas.front())},
                            {QStringLiteral("descuento"), QString()},
                            {QStringLiteral("ivaret"), s.Opciones.Retencion ? r2(r.IVARetenido) : 0.0},
                            {QStringLiteral("ieps"), r.IEPSLineas},
                            {QStringLiteral("ish"), 0.0},
                            {QStringLiteral("tasaish"), 0.0},
                            {QStringLiteral("isrret"), 0.0},
                            {QStringLiteral("tasaisr"), 0.0},
                            {QStringLiteral("tasaiva"), 0.0},
                            {QStringLiteral("rfc"), QStringLiteral("XAXX010101000")}});
        for (const TNotaFactura& n : f.Notas) {
            const double importe = s.Opciones.NoDesglosar ? n.Total : n.SubTotal;
            insertarLinea(
                ctx,
                {{QStringLiteral("folio"), e.Folio},
                 {QStringLiteral("cantidad"), 1.0},
                 {QStringLiteral("descripcion"), QStringLiteral("Venta")},
                 {QStringLiteral("punitario"), importe},
                 {QStringLiteral("importe"), importe},
                 {QStringLiteral("unidad"), QString()},
                 {QStringLiteral("codigo"), n.Id},
                 {QStringLiteral("claveunidad"), QStringLiteral("ACT")},
                 {QStringLiteral("clavesat"), QStringLiteral("01010101")},
                 {QStringLiteral("noid"), QString::number(n.Id)},
                 {QStringLiteral("iva"), n.TotalIVA <= 0 ? QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%")
                                                         : QStringLiteral("002 - IVA") + pesos(n.TotalIVA)},
                 {QStringLiteral("ieps"),
                  n.TotalIEPS > 0 ? QStringLiteral("003 - IEPS ") + pesos(n.TotalIEPS) : QString()}});
        }
    } else {
        for (const TNotaFactura& n : f.Notas) {
            insertarSaldo(
                ctx,
                {{QStringLiteral("folio"), e.Folio},
                 {QStringLiteral("cliente"), s.Cliente},
                 {QStringLiteral("subtotal"), r2(r.S)},
                 {QStringLiteral("iva"), r2(r.SumaIVA)},
                 {QStringLiteral("total"), total},
                 {QStringLiteral("letra"), letra},
                 {QStringLiteral("impuesto"), impuestoNombre(ctx, n)},
                 {QStringLiteral("descuento"), n.InfoDescuento},
                 {QStringLiteral("ivaret"), s.Opciones.Retencion ? r2(r.IVARetenido) : 0.0},
                 {QStringLiteral("ieps"), r.TotalIEPS},
                 {QStringLiteral("ish"), r.TotalISH},
                 {QStringLiteral("tasaish"), r.PorcentajeISH},
                 {QStringLiteral("isrret"), s.Opciones.RetencionISR ? r2(r.ISRRetenido) : 0.0},
                 {QStringLiteral("tasaisr"), s.Opciones.RetencionISR ? s.Opciones.TasaRetencionISR : 0.0},
                 {QStringLiteral("tasaiva"), s.Opciones.Retencion ? s.Opciones.TasaRetencionIVA : 0.0},
                 {QStringLiteral("rfc"), f.ClienteRFC}});
            for (const TLineaFactura& l : n.Lineas) {
                const double unitario = s.Opciones.NoDesglosar ? l.Precio : l.PrecioSIVA;
                QString claveUnidad = QStringLiteral("XUN"), unidad = QStringLiteral("Unidad");
                if (!l.UnidadSAT.trimmed().isEmpty()) {
                    claveUnidad = l.UnidadSAT;
                    unidad = !l.UnidadSimbolo.trimmed().isEmpty() ? l.UnidadSimbolo : l.UnidadNombre;
                }
                QString iva;
                if (l.TotalIVA > 0)
                    iva = QStringLiteral("002 - IVA") + pesos(l.TotalIVA) +
                          QStringLiteral(" Traslado, Tasa, ") + TextoNumero(l.Iva) + u'%';
                else if (l.TasaCero)
                    iva = QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%");
                insertarLinea(
                    ctx,
                    {{QStringLiteral("folio"), e.Folio},
                     {QStringLiteral("cantidad"), l.Cantidad},
                     {QStringLiteral("descripcion"), l.Nombre},
                     {QStringLiteral("punitario"), unitario},
                     {QStringLiteral("importe"), l.Cantidad * unitario},
                     {QStringLiteral("unidad"), unidad},
                     {QStringLiteral("codigo"), l.Codigo},
                     {QStringLiteral("claveunidad"), claveUnidad},
                     {QStringLiteral("clavesat"),
                      l.ClaveSAT.trimmed().isEmpty() ? QStringLiteral("01010101") : l.ClaveSAT},
                     {QStringLiteral("noid"), l.CodigoDeBarras},
                     {QStringLiteral("iva"), iva},
                     {QStringLiteral("ieps"),
                      l.TotalIEPS > 0 ? QStringLiteral("003 - IEPS ") + pesos(l.TotalIEPS) +
                                            QStringLiteral(" Traslado, Tasa, ") + TextoNumero(l.IEPS) + u'%'
                                      : QString()}});
            }
        }
    }

    // The notes keep the folio in Factura ('0' = not invoiced) and the series and UUID beside it,
    // so two invoices of one number in different series are never confused.
    const QDateTime ahora = platform::Clock::now();
    for (const TNotaFactura& n : f.Notas)
        exec(ctx.cnn,
             QStringLiteral(
                 "UPDATE Tbl_App_Saldos SET FechaFactura = :fecha, Factura = :folio, ClienteFactura = "
                 ":cliente, SerieFactura = :serie, UUIDFactura = :uuid WHERE Id = :id"),
             {{QStringLiteral("fecha"), ahora},
              {QStringLiteral("folio"), QString::number(e.Folio)},
              {QStringLiteral("cliente"), global ? 0 : s.Cliente},
              {QStringLiteral("serie"), e.Serie},
              {QStringLiteral("uuid"), timbre.UUID},
              {QStringLiteral("id"), n.Id}});

    // A credit sale invoiced alone, nothing paid yet: its account takes the invoice's total.
    const QVariant unica =
        f.Notas.size() == 1 ? platform::db::scalar(ctx.cnn,
                                                   QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE "
                                                                  "UUIDFactura = :uuid"),
                                                   {{QStringLiteral("uuid"), timbre.UUID}})
                            : QVariant(0);
    if (unica.toInt() == 1) {
        QSqlQuery q = exec(
            ctx.cnn, QStringLiteral("SELECT Cantidad, Saldo FROM Tbl_App_Credito WHERE Documento = :nota"),
            {{QStringLiteral("nota"), f.Notas.front().Id}});
        int filas = 0;
        bool sinPagos = false;
        while (q.next()) {
            ++filas;
            sinPagos = TextoImporte(q.value(0).toDouble()) == TextoImporte(q.value(1).toDouble());
        }
        if (filas == 1 && sinPagos)
            exec(ctx.cnn,
                 QStringLiteral(
                     "UPDATE Tbl_App_Credito SET Cantidad = :total, Saldo = :total WHERE Documento = :nota"),
                 {{QStringLiteral("total"), total}, {QStringLiteral("nota"), f.Notas.front().Id}});
    }

    if (conRegistroCFDI)
        insertarCFDI(ctx, f, timbre, timbrado);
    tx.commit();
}
