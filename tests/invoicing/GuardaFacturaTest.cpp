/*
 * Tests what storing a stamped invoice leaves in the database, and that its writes either hold
 * together or leave nothing behind. A test creates sale notes, builds an invoice from them, has
 * its XML stamped and stores the result, then reads the tables back with plain SQL. That order
 * matters: the notes must exist before the invoice is built, and storing needs the stamped text,
 * not the built XML. The later tests cover credit accounts, rollback after a failure, and each
 * write when the database session is lost just before it.
 */
#include "invoicing/GuardaFactura.h"
#include "FacturaPrueba.h"
#include "ReferenciaSat.h"
#include "invoicing/CancelacionFactura.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::db::exec;

// Default UUID of the stamp. The credit test stores several invoices and passes a different one
// for each.
const QString kUUID = QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20CCF");

// The fixture adds the shared path from request to stored invoice and two table helpers. The
// notes, the stamping and the context come from the base class.
class GuardaFacturaTest : public prueba::FacturaPrueba {
protected:
    // Builds, stamps and stores the invoice; gives the stamped text.
    QString emite(const TSolicitudFactura& s, const QString& serie = QStringLiteral("A"), qint64 folio = 77,
                  const QString& uuid = kUUID) {
        // The same built invoice goes to the stamping and to the storing, so the stored rows and
        // the stamped XML describe one document. The stamped text is returned so that a test can
        // compare it with what was stored.
        const TFacturaConstruida f = ConstruyeFactura(*ctx, s, serie, folio);
        const QString timbrado = QString::fromUtf8(timbra(f.Xml, uuid));
        GuardaFactura(*ctx, f, timbrado);
        return timbrado;
    }
    // The argument is pasted after FROM, so callers may add a WHERE clause to the table name, as
    // most do here.
    int cuenta(const QString& tabla) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    // Cantidad is the amount of the account and Saldo what is still owed. Equal values mean
    // nothing has been paid, which decides whether storing an invoice may change the account.
    void credito(int id, int documento, double cantidad, double saldo) {
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Credito"),
                         {{QStringLiteral("Id"), id},
                          {QStringLiteral("Cliente"), kCliente},
                          {QStringLiteral("Cantidad"), cantidad},
                          {QStringLiteral("Documento"), documento},
                          {QStringLiteral("Saldo"), saldo}});
    }
};

// Mixes the line kinds in one invoice: a taxed line of 200, an untaxed discount of 10, a 0% line
// of 50, a zero-price line, and a line of 1.5 x 10 at 8%. The subtotal is 200 + 50 + 15 = 265,
// before the discount.
TEST_P(GuardaFacturaTest, FacturaDeTresNotas) {
    nota(1, {{1, 100, 2}, {0, -10}});
    nota(2, {{3, 50, 1, 0}, {1, 0}});
    nota(3, {{2, 10, 1.5, 8}});
    const QString timbrado = emite(solicitud({1, 2, 3}));

    // There is one header row per note, and each repeats the totals of the whole invoice. Summing
    // Total over these rows would count the invoice three times.
    QSqlQuery q =
        exec(ctx->cnn, QStringLiteral("SELECT Folio, Cliente, Subtotal, IVA, Total, TotalConLetra, "
                                      "DescuentoAplicado, ImpuestoNombre, RFCCliente FROM Tbl_App_SaldosCFDI "
                                      "ORDER BY Id"));
    QStringList descuentos;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toInt(), 77);
        EXPECT_EQ(q.value(1).toInt(), kCliente);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 265);
        // The untaxed discount stays on its note: 222 + 50 + 16.20, what the notes charged.
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 31.82);
        // 265 + 31.82 is 8.62 more than 288.20. That is the discount of 10 with its 16% taken out:
        // 8.62 + 1.38 = 10. The IVA agrees: 32 + 1.20 - 1.38 = 31.82.
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 288.2);
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("DOSCIENTOS OCHENTA Y OCHO PESOS 20/100 M.N."));
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("IVA (IVA 16%)"));
        EXPECT_EQ(q.value(8).toString(), QStringLiteral("CACX7605101P8"));
        descuentos << q.value(6).toString();
    }
    // Also proves that the loop saw exactly three rows in note order; with no rows the checks
    // inside it would not have run.
    EXPECT_EQ(descuentos,
              (QStringList{QStringLiteral("Descuento de la nota 1"), QStringLiteral("Descuento de la nota 2"),
                           QStringLiteral("Descuento de la nota 3")}));
    // Every sale line, the discount and the zero-price line included.
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_KardexCFDI WHERE Folio = 77")), 5);
    // A 0% line still gets its tax text, with a zero amount, instead of an empty column.
    EXPECT_EQ(valor(QStringLiteral("SELECT IVA FROM Tbl_App_KardexCFDI WHERE Codigo = 3")).toString(),
              QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%"));
    // 8% of 1.5 x 10 is 1.20, so the amount is worked out on the line total and not on the unit
    // price.
    EXPECT_EQ(valor(QStringLiteral("SELECT IVA FROM Tbl_App_KardexCFDI WHERE Codigo = 2")).toString(),
              QStringLiteral("002 - IVA$1.20 Traslado, Tasa, 8%"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Unidad FROM Tbl_App_KardexCFDI WHERE Codigo = 2")).toString(),
              QStringLiteral("kg"));
    // Product 1 is on two lines, one in note 1 and the zero-price one in note 2. The amount
    // condition picks the first.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT NoIdentificacion FROM Tbl_App_KardexCFDI WHERE Codigo = 1 AND Importe > 0"))
                  .toString(),
              QStringLiteral("7501000000017"));

    // The notes name the invoice by folio, series and UUID.
    EXPECT_EQ(cuenta(QStringLiteral(
                         "Tbl_App_Saldos WHERE Factura = '77' AND SerieFactura = 'A' AND UUIDFactura = '") +
                     kUUID + u'\'' + QStringLiteral(" AND ClienteFactura = 5 AND FechaFactura IS NOT NULL")),
              3);

    const auto cfdi = platform::db::first(ctx->cnn, QStringLiteral("SELECT * FROM Tbl_App_CFDIs"));
    // Stops the test here if there is no row, since the lines below dereference the result.
    ASSERT_TRUE(cfdi);
    EXPECT_EQ(cfdi->value(QStringLiteral("Serie")).toString(), QStringLiteral("A"));
    EXPECT_EQ(cfdi->value(QStringLiteral("Folio")).toString(), QStringLiteral("77"));
    EXPECT_EQ(cfdi->value(QStringLiteral("Fecha")).toString(), QStringLiteral("2026-12-01T10:29:00"));
    EXPECT_EQ(cfdi->value(QStringLiteral("VersionTimbrado")).toString(), QStringLiteral("1.1"));
    EXPECT_EQ(cfdi->value(QStringLiteral("UUID")).toString(), kUUID);
    // The stamped XML is kept character for character. Its seals depend on the content, so it must
    // not be reformatted on the way in.
    EXPECT_EQ(cfdi->value(QStringLiteral("CFDI")).toString(), timbrado);
    EXPECT_EQ(cfdi->value(QStringLiteral("CertificadoEmisor")).toString(), cer.numero);
    EXPECT_EQ(cfdi->value(QStringLiteral("NumeroDeCertificadoSAT")).toString(),
              QStringLiteral("30001000000500003456"));
    EXPECT_EQ(cfdi->value(QStringLiteral("LugarExpedicion")).toString(), QStringLiteral("42501"));
    // The column names mislead: MetodoPago holds the form of payment (01, cash), while the CFDI
    // payment method, PUE, is in LeyendaImpresa.
    EXPECT_EQ(cfdi->value(QStringLiteral("MetodoPago")).toString(), QStringLiteral("01-Efectivo"));
    EXPECT_EQ(cfdi->value(QStringLiteral("LeyendaImpresa")).toString(),
              QString::fromUtf8("PUE - Pago en una sola exhibición"));
    EXPECT_EQ(cfdi->value(QStringLiteral("UsoCFDI")).toString(), QStringLiteral("G03 Gastos en general."));
    EXPECT_EQ(cfdi->value(QStringLiteral("CondicionesDePago")).toString(), QStringLiteral("CONTADO"));
    EXPECT_EQ(cfdi->value(QStringLiteral("RegimenReceptor")).toString(),
              QString::fromUtf8("612 Personas Físicas con Actividades Empresariales"));
    // These columns stay blank for an ordinary invoice. QString compares null and empty as equal,
    // so either passes; the streamed name tells which column failed.
    for (const char* ine : {"TipoProceso", "TipoComite", "IdContabilidadNacional", "ClaveEntidad", "Ambito",
                            "IdContabilidadEstatal"})
        EXPECT_EQ(platform::db::text(cfdi->value(QLatin1String(ine))), QString()) << ine;
}

// Checks the original string built from the parsed stamp against the result of the XSLT, so the
// two cannot drift apart.
TEST_P(GuardaFacturaTest, LaCadenaDelTimbreEsLaDeLaAutoridad) {
    nota(1, {{1, 100}});
    // The legend is an optional attribute of the stamp and is part of the original string when
    // present, so both forms are compared.
    for (const QString& leyenda : {QString(), QStringLiteral("Leyenda del proveedor")}) {
        SCOPED_TRACE(leyenda.toStdString());
        const TFacturaConstruida f = ConstruyeFactura(*ctx, solicitud({1}), QStringLiteral("A"), 1);
        const QString timbrado = QString::fromUtf8(timbra(f.Xml, kUUID, leyenda));
        const TTimbreFiscal t = LeeTimbreFiscal(timbrado);
        EXPECT_EQ(t.RfcProvCertif, QStringLiteral("SPR190613I52"));
        EXPECT_EQ(t.SelloCFD, f.Sello);
        // The stamp on its own, as the authority's transform takes it.
        const qsizetype i = timbrado.indexOf(QLatin1String("<tfd:TimbreFiscalDigital"));
        // Cuts from the opening tag through the closing mark. The 2 is the length of "/>": with
        // the tag at 100 and the mark at 500, 402 characters are taken.
        QString solo = timbrado.mid(i, timbrado.indexOf(QLatin1String("/>"), i) + 2 - i);
        // A prefix declared on an outer element is lost when the stamp is cut out, so xsi is
        // declared again; otherwise the fragment would not parse where it uses that prefix.
        solo.replace(
            QLatin1String("<tfd:TimbreFiscalDigital "),
            QLatin1String(
                "<tfd:TimbreFiscalDigital xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "));
        EXPECT_EQ(t.CadenaOriginal().toUtf8(),
                  prueba::transforma(solo.toUtf8(),
                                     QStringLiteral("cfd/TimbreFiscalDigital/cadenaoriginal_TFD_1_1.xslt")));
    }
    // An XML without a stamp is an error, not an empty result.
    EXPECT_THROW(LeeTimbreFiscal(QStringLiteral("<cfdi:Comprobante/>")), EFactura);
}

// A global invoice sums up the notes for the general public: one header row under client 0 and the
// generic RFC, and one "Venta" line per note instead of one per product.
TEST_P(GuardaFacturaTest, FacturaGlobal) {
    nota(1, {{1, 100}, {2, 10, 1, 8, 8}});
    nota(2, {{3, 40, 1, 0}});
    TSolicitudFactura s = solicitud({1, 2});
    s.Opciones.Global = true;
    s.Opciones.Desglosar = true;
    s.Meses = QStringLiteral("12");
    s.Ano = QStringLiteral("2026");
    emite(s, QString(), 9);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_SaldosCFDI WHERE Cliente = 0 AND RFCCliente = 'XAXX010101000'")),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_SaldosCFDI")), 1);
    EXPECT_EQ(
        cuenta(QStringLiteral("Tbl_App_KardexCFDI WHERE Descripcion = 'Venta' AND ClaveUnidad = 'ACT'")), 2);
    // Codigo no longer means the product here. Row 1 carries the IEPS of product 2, sold in note
    // 1: 8% of 10 is 0.80. Row 2 has the 0% IVA of note 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT IEPS FROM Tbl_App_KardexCFDI WHERE Codigo = 1")).toString(),
              QStringLiteral("003 - IEPS $0.80"));
    EXPECT_EQ(valor(QStringLiteral("SELECT IVA FROM Tbl_App_KardexCFDI WHERE Codigo = 2")).toString(),
              QStringLiteral("002 - IVA$0.00 Traslado, Tasa, 0%"));
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_Saldos WHERE Factura = '9' AND ClienteFactura = 0")), 2);
    // The tab after the dash is part of the stored text, so a comparison with a plain space would
    // fail.
    EXPECT_EQ(valor(QStringLiteral("SELECT UsoCFDI FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("S01 -\tSin efectos fiscales"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GlobalMeses FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("12 Diciembre"));
}

TEST_P(GuardaFacturaTest, LaCuentaDeCreditoTomaElTotalSiNadaSeHaPagado) {
    nota(1, {{1, 100}, {0, -10}}, QStringLiteral("99 - Por Definir"), true);
    nota(2, {{1, 50}}, QStringLiteral("99 - Por Definir"), true);
    nota(3, {{1, 20}}, QStringLiteral("99 - Por Definir"), true);
    // Account 1 starts 0.40 above what its note charged, so the adjustment to 106 can be seen.
    // Account 2 has 38 of its 58 already paid.
    credito(1, 1, 106.4, 106.4);
    credito(2, 2, 58, 20);
    credito(3, 3, 23.2, 23.2);
    // An earlier invoice of the same number in another series does not hide the note.
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '5', SerieFactura = 'B' WHERE Id = 3"));
    // From here notes 1 and 3 both carry number 5, in series A and B. Only number and series
    // together single out the note whose account is to be adjusted.
    emite(solicitud({1}), QStringLiteral("A"), 5, QStringLiteral("11111111-1111-1111-1111-111111111111"));
    emite(solicitud({2}), QStringLiteral("A"), 6, QStringLiteral("22222222-2222-2222-2222-222222222222"));
    auto cuentaDe = [&](int doc) {
        return valor(QStringLiteral("SELECT Cantidad FROM Tbl_App_Credito WHERE Documento = :d"),
                     {{QStringLiteral("d"), doc}})
            .toDouble();
    };
    // What the note charged: 100 and its IVA, less an untaxed discount of 10.
    EXPECT_DOUBLE_EQ(cuentaDe(1), 106);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Saldo FROM Tbl_App_Credito WHERE Documento = 1")).toDouble(), 106);
    EXPECT_DOUBLE_EQ(cuentaDe(2), 58);
    // Two notes in one invoice: no single account to adjust.
    emite(solicitud({3, 2}), QStringLiteral("A"), 7, QStringLiteral("33333333-3333-3333-3333-333333333333"));
    EXPECT_DOUBLE_EQ(cuentaDe(3), 23.2);
}

// Covers two failures: a text without a stamp, refused with EFactura, and a database error in the
// middle of the writes.
TEST_P(GuardaFacturaTest, UnFalloNoGuardaNada) {
    nota(1, {{1, 100}});
    const TFacturaConstruida f = ConstruyeFactura(*ctx, solicitud({1}), QStringLiteral("A"), 1);
    EXPECT_THROW(GuardaFactura(*ctx, f, QString::fromUtf8(f.Xml)), EFactura);
    // The last row cannot be written: the ones before it are rolled back.
    sql(QStringLiteral("DROP TABLE Tbl_App_CFDIs"));
    EXPECT_THROW(GuardaFactura(*ctx, f, QString::fromUtf8(timbra(f.Xml, kUUID))), platform::db::DbError);
    // Both failures have happened by now, so the zero counts speak for both of them.
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_SaldosCFDI")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_KardexCFDI")), 0);
    // A note that is not invoiced has the text '0' in Factura, not NULL, and no UUID. The rollback
    // must bring back the note as well as remove the new rows.
    EXPECT_EQ(cuenta(QStringLiteral("Tbl_App_Saldos WHERE Factura = '0' AND UUIDFactura IS NULL")), 1);
}

// A server restart (or a closed file) just before each write of an invoice's life: each is written
// once on a new session, the invoice counter moved by one.
TEST_P(GuardaFacturaTest, CadaEscrituraSobreviveUnaSesionPerdidaYSeHaceUnaVez) {
    nota(1, {{1, 100}});
    nota(2, {{1, 50}});
    // Gives the payment cancellation step a row to archive, and is why the last expected count
    // starts at 1.
    prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_SaldosCredito"),
                     {{QStringLiteral("Id"), 1},
                      {QStringLiteral("Cantidad"), 10},
                      {QStringLiteral("Cliente"), kCliente},
                      {QStringLiteral("Factura"), QStringLiteral("P9")}});
    const TFacturaConstruida f = ConstruyeFactura(*ctx, solicitud({1}), QStringLiteral("A"), 77);
    const QString timbrado = QString::fromUtf8(timbra(f.Xml, kUUID));
    TConfigFactura config = LeeConfigFactura(*ctx);
    config.RFC = QStringLiteral("XAXX010101000");
    config.IVA = QStringLiteral("8");
    // The counter is compared as a difference from this value, so the test does not depend on
    // where the fixture starts it.
    const qint64 antes =
        valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toLongLong();
    // Declared outside the steps because the first one fills it and the next two use it to reserve
    // and release the notes.
    TFolioFactura folio;
    // The expected list is the state after the step, not the change it makes, so each list builds
    // on the one before.
    struct Paso {
        const char* nombre;
        std::function<void()> hacer;
        // counter moved, notes invoiced, invoice headers, lines, records, archived notes, archived
        // payments, payments in a receipt
        QList<int> esperado;
    };
    // The order is part of the test. Reserving marks two notes and releasing clears them; storing
    // then marks note 1, and cancelling frees it and archives a copy while header, line and record
    // stay. Moving a step changes the lists after it.
    const Paso pasos[] = {
        {"folio", [&] { folio = TomaFolioFactura(*ctx); }, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"notas apartadas",
         [&] {
             ApartaNotas(*ctx, folio, {1, 2});
         },
         {1, 2, 0, 0, 0, 0, 0, 1}},
        {"notas liberadas",
         [&] {
             LiberaNotas(*ctx, folio, {1, 2});
         },
         {1, 0, 0, 0, 0, 0, 0, 1}},
        {"factura guardada", [&] { GuardaFactura(*ctx, f, timbrado); }, {1, 1, 1, 1, 1, 0, 0, 1}},
        {"factura cancelada",
         [&] { EXPECT_EQ(ArchivaFacturaCancelada(*ctx, QStringLiteral("A"), QStringLiteral("77")), 1); },
         {1, 0, 1, 1, 1, 1, 0, 1}},
        {"pago cancelado",
         [&] { EXPECT_EQ(ArchivaPagoCancelado(*ctx, QStringLiteral("P9")), 1); },
         {1, 0, 1, 1, 1, 1, 1, 0}},
        {"configuración", [&] { GuardaConfigFactura(*ctx, config, false); }, {1, 0, 1, 1, 1, 1, 1, 0}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // The session is lost before every step, so each write has to recover by itself and cannot
        // lean on a reconnection made by an earlier one.
        prueba::perderSesion(ctx->cnn);
        EXPECT_NO_THROW(p.hacer());
        // Reads all the counters in one row, in the order of the expected list. COALESCE makes a
        // note with a NULL Factura count as not invoiced.
        const auto r = platform::db::first(
            ctx->cnn,
            QStringLiteral(
                "SELECT (SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos) - :antes, (SELECT COUNT(*) "
                "FROM "
                "Tbl_App_Saldos WHERE COALESCE(Factura, '0') <> '0'), (SELECT COUNT(*) FROM "
                "Tbl_App_SaldosCFDI), "
                "(SELECT COUNT(*) FROM Tbl_App_KardexCFDI), (SELECT COUNT(*) FROM Tbl_App_CFDIs), (SELECT "
                "COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas), (SELECT COUNT(*) FROM "
                "Tbl_App_SaldosCreditoFacturasCanceladas), (SELECT COUNT(*) FROM Tbl_App_SaldosCredito WHERE "
                "Factura IS NOT NULL)"),
            {{QStringLiteral("antes"), antes}});
        ASSERT_TRUE(r);
        QList<int> hay;
        for (int i = 0; i < r->count(); ++i)
            hay << r->value(i).toInt();
        // A write that was lost leaves a count too low and one made twice leaves it too high, so
        // equality proves exactly once for the rows counted here.
        EXPECT_EQ(hay, p.esperado);
    }
    // The number handed out is the counter's new value, not the one it had before.
    EXPECT_EQ(folio.Folio, antes + 1);
    // The settings step moves none of the counts, so its effect is checked here by reading the
    // settings again.
    EXPECT_EQ(LeeConfigFactura(*ctx).RFC, QStringLiteral("XAXX010101000"));
    // The rate was set as the text "8" and ends up in the context as a number.
    EXPECT_DOUBLE_EQ(ctx->ConfIVA, 8);
}

// TEST_P cases run only once their suite is instantiated with parameters, so a new test in this
// suite needs no registration of its own.
QUVO_MOTORES(GuardaFacturaTest);

} // namespace
