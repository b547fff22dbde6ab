/*
 * Tests the payment receipt, the CFDI of type P with its pago20 complement, from the rows it is
 * built from to the issued, printed and mailed document. A test first stores a note, invoices it
 * and records a payment against it, because the receipt is derived from those stored rows. The
 * fixtures build on one another: the first builds receipts in memory and checks them against their
 * own contents, the second issues them against a fake provider, and the third adds the window with
 * its dialogs, preview and mail. The database, the configuration and the folio counter are shared
 * by the steps of a test, so the order of its calls matters.
 */
#include "invoicing/ComprobantePagos.h"
#include "AvanceAnotado.h"
#include "FacturaPrueba.h"
#include "ProveedorFalso.h"
#include "ReferenciaSat.h"
#include "invoicing/CancelacionFactura.h"
#include "invoicing/EmisionPagos.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/ListasFacturacion.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbradoPagos.h"
#include "platform/core/Clock.h"
#include "platform/report/ReportExport.h"
#include "report/SalidaFalsa.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/ScriptedDialogs.h"
#include "support/SmtpFalso.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <map>

using namespace prueba;

namespace {

// One note's share of a payment: its balance before and the amount paid to it. pago() derives the
// balance after from the two, so {1, 1160, 580} is stored with SaldoActual 580.
struct Abono {
    int nota;
    double anterior, pagado;
};

// Sum of one attribute over the elements of one name whose attributes have the values given.
double suma(const QDomDocument& doc, const QString& elemento, const QString& atributo,
            const std::vector<std::pair<QString, QString>>& filtros = {}) {
    double s = 0;
    const QDomNodeList l = doc.elementsByTagName(elemento);
    for (int i = 0; i < l.size(); ++i) {
        const QDomElement e = l.at(i).toElement();
        // With no filters all_of is true for an empty range, so the elements of that name are all
        // summed. Filters compare text, not numbers: a rate written "0.16" does not match
        // "0.160000".
        if (std::all_of(filtros.begin(), filtros.end(),
                        [&](const auto& f) { return e.attribute(f.first) == f.second; }))
            s += e.attribute(atributo).toDouble();
    }
    return s;
}

// The taxes of the elements of one name, one line each: "002 Tasa 0.160000 540 86.40".
QStringList impuestosDe(const QDomDocument& doc, const QString& elemento, const QString& de) {
    // `de` is the suffix of the attribute names: "DR" reads ImpuestoDR, BaseDR and so on, and "P"
    // reads ImpuestoP and BaseP. The lines keep document order, so comparing the list checks the
    // order of the taxes as well.
    QStringList l;
    const QDomNodeList n = doc.elementsByTagName(elemento);
    for (int i = 0; i < n.size(); ++i) {
        const QDomElement e = n.at(i).toElement();
        QStringList partes;
        // An attribute that is absent is left out of the line instead of leaving a gap. An exempt
        // tax, with no rate and no amount, becomes "002 Exento 120", and a withholding that has
        // just a tax and an amount becomes "001 50".
        for (const char* a : {"Impuesto", "TipoFactor", "TasaOCuota", "Base", "Importe"})
            if (e.hasAttribute(QLatin1String(a) + de))
                partes << e.attribute(QLatin1String(a) + de);
        l << partes.join(u' ');
    }
    return l;
}

// An index past the end gives a null node, whose attribute reads as an empty text. A missing
// element therefore shows up as a failed comparison, not as a crash, but an absent attribute and
// an empty one look the same here.
QString atributo(const QDomDocument& doc, const QString& elemento, const QString& nombre, int i = 0) {
    return doc.elementsByTagName(elemento).at(i).toElement().attribute(nombre);
}

} // namespace

// Receipts built from invoices stored the way the invoice issue stores them.
class PagosPrueba : public FacturaPrueba {
protected:
    // Invoices the notes as one PPD invoice and gives its UUID.
    QString factura(const QString& serie, qint64 folio, std::vector<int> notas, bool ppd = true,
                    double tasaISR = 0, double tasaIVA = 0) {
        // `ppd` decides between an invoice paid in instalments and one of a single exhibition, and
        // both are on credit. The withholding rates are percentages: 1.25 ends up as 0.012500 in
        // the receipt, and 0 leaves the withholding off.
        TSolicitudFactura s = solicitud(std::move(notas));
        s.Parcialidades = ppd;
        s.Credito = true;
        if (tasaISR > 0) {
            s.Opciones.RetencionISR = true;
            s.Opciones.TasaRetencionISR = tasaISR;
        }
        if (tasaIVA > 0) {
            s.Opciones.Retencion = true;
            s.Opciones.TasaRetencionIVA = tasaIVA;
        }
        // The invoice goes through the real build and store steps; the stamp alone is made locally
        // by timbra(), with a UUID chosen here. The receipt is later derived from the XML stored
        // by GuardaFactura.
        const TFacturaConstruida f = ConstruyeFactura(*ctx, s, serie, folio);
        // The UUID ends in the folio padded to twelve digits, so folio 2 gives
        // AAAAAAAA-0000-4000-8000-000000000002. The series takes no part in it, so two invoices in
        // one test need different folios.
        const QString uuid =
            QStringLiteral("AAAAAAAA-0000-4000-8000-%1").arg(folio, 12, 10, QLatin1Char('0'));
        GuardaFactura(*ctx, f, QString::fromUtf8(timbra(f.Xml, uuid)));
        return uuid;
    }
    // The stored invoice `uuid` as another document says it was issued.
    void declara(const QString& uuid, const QString& xml) {
        // Just the XML is replaced. The invoice's other columns and its link to the notes stay as
        // GuardaFactura left them, which lets a test pair an ordinary stored invoice with any
        // document it wants read.
        sql(QStringLiteral("UPDATE Tbl_App_CFDIs SET CFDI = :x WHERE UUID = :u"),
            {{QStringLiteral("x"), xml}, {QStringLiteral("u"), uuid}});
    }
    // The stored invoice with its exempt concepts as invoices declare them now: objects of tax
    // with an exempt IVA transfer. An invoice that already does is left as it is.
    void exentosDeclarados(const QString& uuid) {
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(valor(QStringLiteral("SELECT CFDI FROM Tbl_App_CFDIs WHERE UUID = :u"),
                                         {{QStringLiteral("u"), uuid}})
                                       .toString()));
        const QDomNodeList conceptos = doc.elementsByTagName(QStringLiteral("cfdi:Concepto"));
        for (int i = 0; i < conceptos.size(); ++i) {
            QDomElement c = conceptos.at(i).toElement();
            // Concepts with another object of tax, taxable ones among them, are passed over, so a
            // second call changes nothing.
            if (c.attribute(QStringLiteral("ObjetoImp")) != QLatin1String("01"))
                continue;
            c.setAttribute(QStringLiteral("ObjetoImp"), QStringLiteral("02"));
            QDomElement traslado = doc.createElement(QStringLiteral("cfdi:Traslado"));
            // The base of an exempt transfer is the amount less the discount. An absent Descuento
            // reads as 0, so a line of 300 without one gives a base of 300. No tax amount is
            // added, and the invoice's total stays right as it is.
            traslado.setAttribute(QStringLiteral("Base"),
                                  TextoImporte(c.attribute(QStringLiteral("Importe")).toDouble() -
                                               c.attribute(QStringLiteral("Descuento")).toDouble()));
            traslado.setAttribute(QStringLiteral("Impuesto"), QStringLiteral("002"));
            traslado.setAttribute(QStringLiteral("TipoFactor"), QStringLiteral("Exento"));
            QDomElement impuestos = doc.createElement(QStringLiteral("cfdi:Impuestos"));
            QDomElement traslados = doc.createElement(QStringLiteral("cfdi:Traslados"));
            traslados.appendChild(traslado);
            impuestos.appendChild(traslados);
            c.appendChild(impuestos);
        }
        // An indent of -1 writes the document without added whitespace, so no line breaks or
        // blanks come in between the elements.
        declara(uuid, doc.toString(-1));
    }
    // Records a payment the way the credit screens leave it: one row for the payment and one
    // movement for each note it paid. An empty `abonos` gives a payment that paid no note.
    // `cantidad` is not checked against the sum of the movements, so the caller has to keep them
    // equal.
    void pago(int id, double cantidad, const std::vector<Abono>& abonos,
              const QString& forma = QStringLiteral("03-Transferencia electrónica de fondos")) {
        // The day depends on the id: payment 2 falls on 20 + 2 % 5, November 22, at 09:15:30.
        // Factura "0" is the state before a receipt; issuing one puts its folio there. NoOperacion
        // "OP-1" is what the issue tests expect to find again beside the stored receipt of payment
        // 1.
        insertar(ctx->cnn, QStringLiteral("Tbl_App_SaldosCredito"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Fecha"), QDateTime(QDate(2026, 11, 20 + id % 5), QTime(9, 15, 30))},
                  {QStringLiteral("Cantidad"), cantidad},
                  {QStringLiteral("Cliente"), kCliente},
                  {QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Corte"), false},
                  {QStringLiteral("Factura"), QStringLiteral("0")},
                  {QStringLiteral("FormaDePago"), forma},
                  {QStringLiteral("NoOperacion"), QStringLiteral("OP-%1").arg(id)},
                  {QStringLiteral("CuentaOrdenante"), QString()}});
        // Saldo holds the id of the payment, while Credito and Documento both hold the note. That
        // is how a movement is tied to its payment on one side and to the invoice of its note on
        // the other.
        for (const Abono& a : abonos)
            insertar(ctx->cnn, QStringLiteral("Tbl_App_KardexCredito"),
                     {{QStringLiteral("Credito"), a.nota},
                      {QStringLiteral("Cantidad"), a.pagado},
                      {QStringLiteral("Saldo"), id},
                      {QStringLiteral("Documento"), a.nota},
                      {QStringLiteral("Cliente"), kCliente},
                      {QStringLiteral("Corte"), false},
                      {QStringLiteral("SaldoAnterior"), a.anterior},
                      {QStringLiteral("SaldoActual"), r2(a.anterior - a.pagado)}});
    }
    // Builds the receipt from the stored payment without issuing it: nothing is stamped or stored
    // and no number is taken, since the folio is passed in. A test can therefore build receipts in
    // any order and give them all the same folio.
    TPagosConstruido recibo(int idPago, const QString& folio = QStringLiteral("16P")) {
        const TCertificadoEmisor c = LeeCertificadoEmisor(cer.cer);
        TOpenSSL sellador;
        sellador.AsignarLlavePrivada(cer.key, cer.clave);
        return ConstruyeComprobantePagos(*ctx, LeePagoRecibo(*ctx, idPago),
                                         LeeDocumentosRelacionados(*ctx, idPago), folio, c, sellador);
    }
    // What every receipt must be: valid for the authority, its original string the authority's,
    // its seal good, its totals the sums of its documents.
    QDomDocument valido(const TPagosConstruido& r) {
        // The expectations below are not fatal, because ASSERT macros need a function that returns
        // void and this one returns the document. A receipt that fails here is still handed back,
        // and the test's own checks run on it too.
        EXPECT_EQ(erroresEsquema(r.Xml), QString()) << r.Xml.toStdString();
        // The original string is worked out a second time with the authority's stylesheet and
        // compared byte for byte. A field left out, out of order or spaced differently would give
        // another string, and with it a seal that does not match the document.
        EXPECT_EQ(transforma(r.Xml, QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt")),
                  r.CadenaOriginal.toUtf8());
        // The seal is checked with the public key of the test certificate against the same
        // original string, which also proves that recibo() loaded the matching private key.
        EXPECT_TRUE(selloVerifica(cer.publica, r.CadenaOriginal.toUtf8(), r.Sello));
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(r.Xml));
        const QDomElement t = doc.elementsByTagName(QStringLiteral("pago20:Totales")).at(0).toElement();
        const QString dr = QStringLiteral("pago20:TrasladoDR"), rdr = QStringLiteral("pago20:RetencionDR");
        // Selects IVA transfers of one rate. The rate must be spelled with six decimals, as the
        // receipt writes it, because suma() compares it as text.
        const auto iva = [](const char* tasa) {
            return std::vector<std::pair<QString, QString>>{
                {QStringLiteral("ImpuestoDR"), QStringLiteral("002")},
                {QStringLiteral("TasaOCuotaDR"), QLatin1String(tasa)}};
        };
        const auto retenido = [](const char* impuesto) {
            return std::vector<std::pair<QString, QString>>{
                {QStringLiteral("ImpuestoDR"), QLatin1String(impuesto)}};
        };
        // Each total is added up again from the documents' taxes. An absent total reads as 0, so
        // it passes when there is nothing to add and fails when some document does carry that tax.
        // Both sides go through TextoImporte, so "86.4" and 86.40 compare equal and the small
        // errors of adding doubles do not matter.
        for (const auto& [total, sumado] : std::vector<std::pair<QString, double>>{
                 {QStringLiteral("TotalTrasladosBaseIVA16"),
                  suma(doc, dr, QStringLiteral("BaseDR"), iva("0.160000"))},
                 {QStringLiteral("TotalTrasladosImpuestoIVA16"),
                  suma(doc, dr, QStringLiteral("ImporteDR"), iva("0.160000"))},
                 {QStringLiteral("TotalTrasladosBaseIVA8"),
                  suma(doc, dr, QStringLiteral("BaseDR"), iva("0.080000"))},
                 {QStringLiteral("TotalTrasladosImpuestoIVA8"),
                  suma(doc, dr, QStringLiteral("ImporteDR"), iva("0.080000"))},
                 {QStringLiteral("TotalTrasladosBaseIVA0"),
                  suma(doc, dr, QStringLiteral("BaseDR"), iva("0.000000"))},
                 {QStringLiteral("TotalTrasladosBaseIVAExento"),
                  suma(doc, dr, QStringLiteral("BaseDR"),
                       {{QStringLiteral("ImpuestoDR"), QStringLiteral("002")},
                        {QStringLiteral("TipoFactorDR"), QStringLiteral("Exento")}})},
                 {QStringLiteral("TotalRetencionesISR"),
                  suma(doc, rdr, QStringLiteral("ImporteDR"), retenido("001"))},
                 {QStringLiteral("TotalRetencionesIVA"),
                  suma(doc, rdr, QStringLiteral("ImporteDR"), retenido("002"))},
                 {QStringLiteral("TotalRetencionesIEPS"),
                  suma(doc, rdr, QStringLiteral("ImporteDR"), retenido("003"))},
                 {QStringLiteral("MontoTotalPagos"),
                  suma(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpPagado"))}})
            EXPECT_EQ(TextoImporte(t.attribute(total).toDouble()), TextoImporte(sumado))
                << total.toStdString();
        // The payment's taxes are its documents' again, and a document carries taxes only as an
        // object of tax broken out.
        EXPECT_EQ(TextoImporte(suma(doc, QStringLiteral("pago20:TrasladoP"), QStringLiteral("BaseP"))),
                  TextoImporte(suma(doc, dr, QStringLiteral("BaseDR"))));
        // Amounts are compared as well as bases, since a payment could group the right bases and
        // still round its tax differently from the documents it adds up.
        EXPECT_EQ(TextoImporte(suma(doc, QStringLiteral("pago20:TrasladoP"), QStringLiteral("ImporteP"))),
                  TextoImporte(suma(doc, dr, QStringLiteral("ImporteDR"))));
        EXPECT_EQ(TextoImporte(suma(doc, QStringLiteral("pago20:RetencionP"), QStringLiteral("ImporteP"))),
                  TextoImporte(suma(doc, rdr, QStringLiteral("ImporteDR"))));
        const QDomNodeList docs = doc.elementsByTagName(QStringLiteral("pago20:DoctoRelacionado"));
        for (int i = 0; i < docs.size(); ++i) {
            const QDomElement d = docs.at(i).toElement();
            // The equality works in both directions: a document marked "02" without a tax block
            // fails, and so does one marked "01" or "03" that has the block.
            EXPECT_EQ(!d.elementsByTagName(QStringLiteral("pago20:ImpuestosDR")).isEmpty(),
                      d.attribute(QStringLiteral("ObjetoImpDR")) == QLatin1String("02"));
            // The balance left must follow from the two figures written beside it. With 1160.00
            // before and 580.00 paid it has to be 580.00, and a document paid whole ends at 0.00.
            EXPECT_EQ(TextoImporte(d.attribute(QStringLiteral("ImpSaldoInsoluto")).toDouble()),
                      TextoImporte(d.attribute(QStringLiteral("ImpSaldoAnt")).toDouble() -
                                   d.attribute(QStringLiteral("ImpPagado")).toDouble()));
        }
        return doc;
    }
};

TEST_P(PagosPrueba, UnaFacturaEnDosParcialidades) {
    // A line of 1000 at 16 % makes a note, and an invoice, of 1160. The two payments below pay
    // half of it each, 580 and 580.
    nota(1, {{1, 1000}}, QStringLiteral("99-Por definir"), true);
    const QString uuid = factura(QStringLiteral("A"), 1, {1});
    pago(1, 580, {{1, 1160, 580}});
    // The balance before the second payment is what the first one left, 1160 - 580 = 580.
    pago(2, 580, {{1, 580, 580}});

    // The second receipt is built before the first, and neither is stored. The instalment number 2
    // must therefore come from the payments recorded on the invoice, not from receipts issued
    // earlier.
    const QDomDocument doc = valido(recibo(2));
    const auto d = [&](const char* a) { return atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), a); };
    EXPECT_EQ(d("IdDocumento"), uuid);
    EXPECT_EQ(d("Serie"), QStringLiteral("A"));
    EXPECT_EQ(d("NumParcialidad"), QStringLiteral("2"));
    EXPECT_EQ(d("ImpSaldoAnt"), QStringLiteral("580.00"));
    EXPECT_EQ(d("ImpPagado"), QStringLiteral("580.00"));
    EXPECT_EQ(d("ImpSaldoInsoluto"), QStringLiteral("0.00"));
    EXPECT_EQ(d("ObjetoImpDR"), QStringLiteral("02"));
    // Half of the invoice paid: half of its base and tax, not the whole invoice's.
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("BaseDR")),
              QStringLiteral("500"));
    // The share paid is 580 / 1160 = 0.5, so the base is 1000 * 0.5 = 500 and the tax 160 * 0.5 =
    // 80. The base is written without trailing zeros and the amount with two decimals, and the
    // checks compare that exact text.
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("ImporteDR")),
              QStringLiteral("80.00"));
    const QDomElement c = doc.documentElement();
    EXPECT_EQ(c.attribute(QStringLiteral("TipoDeComprobante")), QStringLiteral("P"));
    EXPECT_EQ(c.attribute(QStringLiteral("Folio")), QStringLiteral("16P"));
    // Built at 10:30, dated ten minutes earlier.
    EXPECT_EQ(c.attribute(QStringLiteral("Fecha")), QStringLiteral("2026-12-01T10:20:00"));
    EXPECT_EQ(atributo(doc, QStringLiteral("cfdi:Receptor"), QStringLiteral("UsoCFDI")),
              QStringLiteral("CP01"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:Pago"), QStringLiteral("FormaDePagoP")),
              QStringLiteral("03"));
    // The date is the payment's own, that of pago(2), and not the date of the receipt, which is
    // built days later.
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:Pago"), QStringLiteral("FechaPago")),
              QStringLiteral("2026-11-22T09:15:30"));

    // The first instalment of the same invoice.
    const QDomDocument primero = valido(recibo(1));
    EXPECT_EQ(atributo(primero, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
              QStringLiteral("1"));
}

TEST_P(PagosPrueba, UnPagoDeDosFacturasConIVA16YOchoYExentoYRetencion) {
    // Invoice A2: lines at 16 % and 8 % with ISR withheld at 1.25 %; invoice A3: a zero-rated
    // line and an exempt one.
    nota(2, {{1, 1000}, {2, 500, 1, 8}}, QStringLiteral("99-Por definir"), true);
    // Both lines are charged at 0 %, and it is the article that makes the second one exempt. They
    // add up to 200 + 300 = 500 with no tax, which is the amount the payment gives this invoice.
    nota(3, {{3, 200, 1, 0}, {5, 300, 1, 0}}, QStringLiteral("99-Por definir"), true);
    const QString a2 = factura(QStringLiteral("A"), 2, {2}, true, 1.25);
    const QString a3 = factura(QStringLiteral("A"), 3, {3});
    // This has to come after the invoice is stored and before the receipt is built, because it
    // rewrites the stored XML from which the receipt takes the exempt base.
    exentosDeclarados(a3);
    // The amount is read from the note's credit row and used both as the balance before and as the
    // amount paid, so this invoice is settled in full and its taxes are expected undivided.
    const double total2 = valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = 2")).toDouble();
    pago(3, r2(total2 + 500), {{2, total2, total2}, {3, 500, 500}});

    const TPagosConstruido r = recibo(3);
    const QDomDocument doc = valido(r);
    // The index is the position in the receipt: the documents are expected in the order of the
    // notes paid, A2 and then A3.
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("IdDocumento"), 0), a2);
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("IdDocumento"), 1), a3);
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("TasaOCuotaDR")),
              QStringLiteral("0.012500"));
    // ISR is withheld on both lines whatever their IVA rate: 1000 + 500 = 1500, and 1500 * 0.0125
    // = 18.75. Unlike the base of a transfer, this one is written with its two decimals.
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("BaseDR")),
              QStringLiteral("1500.00"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("ImporteDR")),
              QStringLiteral("18.75"));
    const QDomElement t = doc.elementsByTagName(QStringLiteral("pago20:Totales")).at(0).toElement();
    // The totals are written as plain numbers, "1000" and "160" but "18.75", so trailing zeros
    // would fail these checks. The zero-rated 200 and the exempt 300 have to stay in separate
    // totals although neither produces any tax.
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVA16")), QStringLiteral("1000"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosImpuestoIVA16")), QStringLiteral("160"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVA8")), QStringLiteral("500"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVA0")), QStringLiteral("200"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVAExento")), QStringLiteral("300"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalRetencionesISR")), QStringLiteral("18.75"));
}

TEST_P(PagosPrueba, DosNotasDeUnaFacturaSonUnDocumentoYExentoEsObjetoDeImpuesto) {
    // Two exempt sales in one invoice, paid together: one entry with both amounts, and an
    // ImpuestosDR written means an object of tax.
    nota(4, {{5, 100, 1, 0}}, QStringLiteral("99-Por definir"), true);
    // The description carries a pipe and a line break. The pipe separates the fields of an
    // original string, so such text is a hard case for both the invoice and what is read back from
    // it.
    nota(5, {{5, 300, 1, 0, 0, false, 0, QStringLiteral("Renta | mayo\nbodega")}},
         QStringLiteral("99-Por definir"), true);
    // The customer's name gets the same treatment, and the change is made before invoicing so that
    // both documents see it. The receipt must hold the name with the pipe gone and the line break
    // turned into a single blank, as the last check shows.
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET RazonSocial = :n WHERE Id = :id"),
        {{QStringLiteral("n"), QStringLiteral("XOCHILT |CASAS\nCHAVEZ")}, {QStringLiteral("id"), kCliente}});
    // An empty series is the case in which the receipt must leave the Serie attribute out. The
    // UUID returned by factura() goes straight on to have the exempt lines rewritten.
    exentosDeclarados(factura(QStringLiteral(""), 4, {4, 5}));
    pago(4, 400, {{4, 100, 100}, {5, 300, 300}});

    const QDomDocument doc = valido(recibo(4));
    // Fatal, because the checks after it read the first entry and would say little if each note
    // had become an entry of its own.
    ASSERT_EQ(doc.elementsByTagName(QStringLiteral("pago20:DoctoRelacionado")).size(), 1);
    const auto d = [&](const char* a) { return atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), a); };
    // The two notes are added up: 100 + 300 = 400, both for the balance before and for the amount
    // paid.
    EXPECT_EQ(d("ImpSaldoAnt"), QStringLiteral("400.00"));
    EXPECT_EQ(d("ImpPagado"), QStringLiteral("400.00"));
    // Two movements of one payment on the same invoice are one instalment, so the number stays at
    // 1 and does not advance with each note.
    EXPECT_EQ(d("NumParcialidad"), QStringLiteral("1"));
    // The presence of the attribute is tested directly, because atributo() would return the same
    // empty text for a missing Serie and for an empty one.
    EXPECT_FALSE(doc.elementsByTagName(QStringLiteral("pago20:DoctoRelacionado"))
                     .at(0)
                     .toElement()
                     .hasAttribute(QStringLiteral("Serie")));
    EXPECT_EQ(d("ObjetoImpDR"), QStringLiteral("02"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("TipoFactorDR")),
              QStringLiteral("Exento"));
    EXPECT_EQ(atributo(doc, QStringLiteral("cfdi:Receptor"), QStringLiteral("Nombre")),
              QStringLiteral("XOCHILT CASAS CHAVEZ"));
}

namespace {

// A concept of a stored invoice: its object of tax and its taxes, each "Impuesto TipoFactor
// TasaOCuota Base Importe" (exempt: "002 Exento - Base").
QString concepto(const QString& objeto, const QStringList& traslados = {},
                 const QStringList& retenciones = {}) {
    // An invoice of the former version has no object of tax.
    QString x = objeto.isEmpty()
                    ? QStringLiteral("<cfdi:Concepto Importe=\"100.00\">")
                    : QStringLiteral("<cfdi:Concepto ObjetoImp=\"%1\" Importe=\"100.00\">").arg(objeto);
    // Without taxes no cfdi:Impuestos block is written at all, as in the concepts with object of
    // tax "01" or "03".
    if (!traslados.isEmpty() || !retenciones.isEmpty()) {
        x += QStringLiteral("<cfdi:Impuestos>");
        for (const auto& [elemento, lista] : {std::pair{QStringLiteral("Traslado"), &traslados},
                                              std::pair{QStringLiteral("Retencion"), &retenciones}}) {
            if (lista->isEmpty())
                continue;
            x += QStringLiteral("<cfdi:%1es>").arg(elemento);
            for (const QString& i : *lista) {
                // The parts are found by position: tax, factor, rate, base, amount. The "-" of an
                // exempt tax holds the place of the rate, so the base is still part 3.
                const QStringList p = i.split(u' ');
                x += QStringLiteral("<cfdi:%1 Impuesto=\"%2\" TipoFactor=\"%3\" Base=\"%4\"")
                         .arg(elemento, p[0], p[1], p[3]);
                // An exempt tax has four parts and no amount, so reading p[4] for it would run
                // past the end of the list. It is also written without a rate, as an exempt
                // transfer is declared.
                if (p[1] != QLatin1String("Exento"))
                    x += QStringLiteral(" TasaOCuota=\"%1\" Importe=\"%2\"").arg(p[2], p[4]);
                x += QStringLiteral("/>");
            }
            x += QStringLiteral("</cfdi:%1es>").arg(elemento);
        }
        x += QStringLiteral("</cfdi:Impuestos>");
    }
    return x + QStringLiteral("</cfdi:Concepto>");
}

// A stored PPD invoice of `total` with its concepts. Its root carries the sum of its transfers
// too, as every invoice does: the receipt must not count them twice.
QString facturaDeclarada(double total, const QStringList& conceptos, const QString& raiz = {}) {
    // The first concept decides the version of the whole document: when it has no ObjetoImp the
    // invoice is written as 3.3 in the cfd/3 namespace, otherwise as 4.0. The list must not be
    // empty, because front() needs an element, and concepts of both versions should not be mixed.
    const bool anterior = conceptos.front().startsWith(QLatin1String("<cfdi:Concepto Importe"));
    // The values are filled in by one call to arg(), which replaces the markers in a single pass.
    // A percent sign inside a concept is therefore not taken for another marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cfdi:Comprobante "
                          "xmlns:cfdi=\"http://www.sat.gob.mx/cfd/%1\" Version=\"%2\" MetodoPago=\"PPD\" "
                          "Total=\"%3\"><cfdi:Conceptos>%4</cfdi:Conceptos>%5</cfdi:Comprobante>")
        .arg(anterior ? QStringLiteral("3") : QStringLiteral("4"),
             anterior ? QStringLiteral("3.3") : QStringLiteral("4.0"), TextoImporte(total),
             conceptos.join(QString()),
             raiz.isEmpty()
                 ? QString()
                 : QStringLiteral("<cfdi:Impuestos><cfdi:Traslados>%1</cfdi:Traslados></cfdi:Impuestos>")
                       .arg(raiz));
}

// Returns the attributes of the first such element as a map. Comparing whole maps also catches an
// attribute too many, which a check of single totals would not notice.
std::map<QString, QString> atributos(const QDomDocument& doc, const QString& elemento) {
    std::map<QString, QString> m;
    const QDomNamedNodeMap a = doc.elementsByTagName(elemento).at(0).toElement().attributes();
    for (int i = 0; i < a.size(); ++i)
        m[a.item(i).nodeName()] = a.item(i).nodeValue();
    return m;
}

} // namespace

// Every tax the invoice declared, in proportion to what the payment paid of its total.
TEST_P(PagosPrueba, CadaImpuestoDeLaFacturaEnProporcionAlPago) {
    struct Caso {
        const char* nombre;
        QStringList conceptos;
        // The share of the invoice that was paid is pagado / total, and each expected figure below
        // is the declared one times that share. `total` replaces the total of the stored invoice
        // and is also the balance before the payment.
        double total, pagado;
        // The object of tax expected for the document as a whole. One taxed concept is enough for
        // "02", even when another concept of the invoice is "01".
        QString objeto;
        // Expected taxes in the format of impuestosDe(), in the order in which the receipt writes
        // them and not as the invoice declares them: the withheld ISR comes before the withheld
        // IVA, and the exempt transfer after the zero rate. The payment's own lists write amounts
        // without trailing zeros, "86.4" where the document has "86.40".
        QStringList trasladosDR, retencionesDR, trasladosP, retencionesP;
        // A total missing from this map must also be missing from the receipt. The IEPS cases rely
        // on that, since they expect nothing for tax 003.
        std::map<QString, QString> totales; // besides MontoTotalPagos
    };
    // The first case totals 1000 + 80 + 172.80 - 115.20 - 100 = 1037.60 and pays half, so a base
    // of 1080 becomes 540 and its tax 86.40. The second pays 200 of 500, a share of 0.4, which
    // turns the exempt 300 into 120. The third pays 267.01 of 1335.05, one fifth, so the quota's
    // base of 10 becomes 2 and its amount 12.94. The invoice of the former version has no object
    // of tax, and its taxes alone make it "02".
    const std::vector<Caso> casos = {
        {"IEPS, IVA retenido e ISR",
         {concepto(QStringLiteral("02"),
                   {QStringLiteral("002 Tasa 0.160000 1080.00 172.80"),
                    QStringLiteral("003 Tasa 0.080000 1000.00 80.00")},
                   {QStringLiteral("002 Tasa 0.106667 1080.00 115.20"),
                    QStringLiteral("001 Tasa 0.100000 1000.00 100.00")})},
         1037.60,
         518.80,
         QStringLiteral("02"),
         {QStringLiteral("002 Tasa 0.160000 540 86.40"), QStringLiteral("003 Tasa 0.080000 500 40.00")},
         {QStringLiteral("001 Tasa 0.100000 500.00 50.00"), QStringLiteral("002 Tasa 0.106667 540.00 57.60")},
         {QStringLiteral("002 Tasa 0.160000 540 86.4"), QStringLiteral("003 Tasa 0.080000 500 40")},
         {QStringLiteral("001 50"), QStringLiteral("002 57.6")},
         {{QStringLiteral("TotalRetencionesIVA"), QStringLiteral("57.6")},
          {QStringLiteral("TotalRetencionesISR"), QStringLiteral("50")},
          {QStringLiteral("TotalTrasladosBaseIVA16"), QStringLiteral("540")},
          {QStringLiteral("TotalTrasladosImpuestoIVA16"), QStringLiteral("86.4")}}},
        {"exento y tasa cero",
         {concepto(QStringLiteral("02"), {QStringLiteral("002 Exento - 300.00")}),
          concepto(QStringLiteral("02"), {QStringLiteral("002 Tasa 0.000000 200.00 0.00")})},
         500,
         200,
         QStringLiteral("02"),
         {QStringLiteral("002 Tasa 0.000000 80 0.00"), QStringLiteral("002 Exento 120")},
         {},
         {QStringLiteral("002 Tasa 0.000000 80 0"), QStringLiteral("002 Exento 120")},
         {},
         {{QStringLiteral("TotalTrasladosBaseIVA0"), QStringLiteral("80")},
          {QStringLiteral("TotalTrasladosImpuestoIVA0"), QStringLiteral("0")},
          {QStringLiteral("TotalTrasladosBaseIVAExento"), QStringLiteral("120")}}},
        {"IEPS por cuota con un concepto sin objeto",
         {concepto(QStringLiteral("02"), {QStringLiteral("003 Cuota 6.470000 10 64.70"),
                                          QStringLiteral("002 Tasa 0.160000 1064.70 170.35")}),
          concepto(QStringLiteral("01"))},
         1335.05,
         267.01,
         QStringLiteral("02"),
         {QStringLiteral("002 Tasa 0.160000 212.94 34.07"), QStringLiteral("003 Cuota 6.470000 2 12.94")},
         {},
         {QStringLiteral("002 Tasa 0.160000 212.94 34.07"), QStringLiteral("003 Cuota 6.470000 2 12.94")},
         {},
         {{QStringLiteral("TotalTrasladosBaseIVA16"), QStringLiteral("212.94")},
          {QStringLiteral("TotalTrasladosImpuestoIVA16"), QStringLiteral("34.07")}}},
        {"factura de la versión anterior",
         {concepto({}, {QStringLiteral("002 Tasa 0.160000 1000.00 160.00")}), concepto({})},
         1260,
         630,
         QStringLiteral("02"),
         {QStringLiteral("002 Tasa 0.160000 500 80.00")},
         {},
         {QStringLiteral("002 Tasa 0.160000 500 80")},
         {},
         {{QStringLiteral("TotalTrasladosBaseIVA16"), QStringLiteral("500")},
          {QStringLiteral("TotalTrasladosImpuestoIVA16"), QStringLiteral("80")}}},
        {"impuestos no desglosados",
         {concepto(QStringLiteral("03"))},
         116,
         116,
         QStringLiteral("03"),
         {},
         {},
         {},
         {},
         {}},
        {"sin objeto de impuesto",
         {concepto(QStringLiteral("01"))},
         100,
         40,
         QStringLiteral("01"),
         {},
         {},
         {},
         {},
         {}},
    };
    // The ids start at 11, and each case gets a note, an invoice, a payment and a UUID of its own.
    // All cases run in the same database, so sharing an id would add one case's payment to
    // another's.
    int id = 10;
    for (const Caso& c : casos) {
        ++id;
        nota(id, {{1, 100}}, QStringLiteral("99-Por definir"), true);
        // A real invoice is issued first so that the note is tied to a stored UUID. Its XML is
        // then replaced by the declared one, which has little to do with the note of 100.
        const QString uuid = factura(QStringLiteral("B"), id, {id});
        // The first concept's transfers again at the root.
        const QString primero = c.conceptos.front();
        const qsizetype i = primero.indexOf(QStringLiteral("<cfdi:Traslados>")),
                        f = primero.indexOf(QStringLiteral("</cfdi:Traslados>"));
        declara(uuid,
                facturaDeclarada(c.total, c.conceptos, i >= 0 ? primero.mid(i + 16, f - i - 16) : QString()));
        // The balance before is the declared total and not the note's, so that the payment fits
        // the document that was put in place of the invoice.
        pago(id, c.pagado, {{id, c.total, c.pagado}});

        const QDomDocument doc = valido(recibo(id));
        EXPECT_EQ(atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ObjetoImpDR")),
                  c.objeto)
            << c.nombre;
        // The case's name goes with each failure, since the loop keeps going and the same line
        // runs for all cases.
        EXPECT_EQ(impuestosDe(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("DR")), c.trasladosDR)
            << c.nombre;
        EXPECT_EQ(impuestosDe(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("DR")),
                  c.retencionesDR)
            << c.nombre;
        EXPECT_EQ(impuestosDe(doc, QStringLiteral("pago20:TrasladoP"), QStringLiteral("P")), c.trasladosP)
            << c.nombre;
        EXPECT_EQ(impuestosDe(doc, QStringLiteral("pago20:RetencionP"), QStringLiteral("P")), c.retencionesP)
            << c.nombre;
        // The amount paid is added to a copy of the expected totals, so that the cases do not have
        // to repeat it.
        std::map<QString, QString> totales = c.totales;
        totales[QStringLiteral("MontoTotalPagos")] = TextoImporte(c.pagado);
        EXPECT_EQ(atributos(doc, QStringLiteral("pago20:Totales")), totales) << c.nombre;
    }
}

// An invoice paid whole: the receipt carries exactly the invoice's taxes.
TEST_P(PagosPrueba, PagadaCompletaLlevaLosImpuestosDeLaFactura) {
    // The lines mix IVA at 16 % and 8 % with a second tax on two of them, one a percentage and the
    // other a quota for each unit. The invoice's root therefore has several rows to compare.
    nota(30, {{1, 1000, 1, 16, 8}, {4, 20, 3, 16, 1.5, true}, {2, 500, 1, 8}},
         QStringLiteral("99-Por definir"), true);
    const QString uuid = factura(QStringLiteral("A"), 30, {30}, true, 10, 10.6667);
    QDomDocument invoice;
    ASSERT_TRUE(invoice.setContent(
        valor(QStringLiteral("SELECT CFDI FROM Tbl_App_CFDIs WHERE UUID = :u"), {{QStringLiteral("u"), uuid}})
            .toString()));
    // The total is taken from the invoice itself and paid exactly, so the share is 1 and no
    // rounding of a proportion can hide a tax that was lost or changed.
    const double total = invoice.documentElement().attribute(QStringLiteral("Total")).toDouble();
    pago(30, total, {{30, total, total}});

    const QDomDocument doc = valido(recibo(30));
    // The invoice's root sums its transfers by tax, factor and rate, and its withholdings by tax.
    const QDomElement impuestos =
        invoice.documentElement().lastChildElement(QStringLiteral("cfdi:Impuestos"));
    ASSERT_FALSE(impuestos.isNull());
    // Both lists hold the same five fields for each transfer, so a difference in tax, factor,
    // rate, base or amount shows up as a differing line.
    QStringList esperados, obtenidos;
    for (QDomElement t = impuestos.firstChildElement(QStringLiteral("cfdi:Traslados"))
                             .firstChildElement(QStringLiteral("cfdi:Traslado"));
         !t.isNull(); t = t.nextSiblingElement(QStringLiteral("cfdi:Traslado")))
        esperados << QStringList{t.attribute(QStringLiteral("Impuesto")),
                                 t.attribute(QStringLiteral("TipoFactor")),
                                 t.attribute(QStringLiteral("TasaOCuota")),
                                 TextoImporte(t.attribute(QStringLiteral("Base")).toDouble()),
                                 TextoImporte(t.attribute(QStringLiteral("Importe")).toDouble())}
                         .join(u' ');
    for (const QString& t : impuestosDe(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("DR"))) {
        QStringList p = t.split(u' ');
        // Base and amount are rewritten with TextoImporte because the two documents format numbers
        // differently: a base can be "500" in the receipt and "500.00" in the invoice. Part 4
        // exists because no line here is exempt; an exempt one would have no rate and no amount.
        p[3] = TextoImporte(p[3].toDouble());
        p[4] = TextoImporte(p[4].toDouble());
        obtenidos << p.join(u' ');
    }
    // The receipt has its own order for the taxes, so both lists are sorted and compared as sets
    // that may hold repeated lines.
    esperados.sort();
    obtenidos.sort();
    EXPECT_EQ(obtenidos, esperados);
    // Makes sure that the comparison above really covered tax 003 in two different rows. Two lists
    // that both lacked it would be equal too.
    EXPECT_TRUE(obtenidos.filter(QStringLiteral("003 ")).size() >= 2) << obtenidos.join(u'\n').toStdString();
    // At the root of an invoice a withholding is a tax and an amount without a rate, so the
    // receipt's rows are added up by tax before comparing.
    for (QDomElement r = impuestos.firstChildElement(QStringLiteral("cfdi:Retenciones"))
                             .firstChildElement(QStringLiteral("cfdi:Retencion"));
         !r.isNull(); r = r.nextSiblingElement(QStringLiteral("cfdi:Retencion")))
        EXPECT_EQ(
            TextoImporte(suma(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("ImporteDR"),
                              {{QStringLiteral("ImpuestoDR"), r.attribute(QStringLiteral("Impuesto"))}})),
            r.attribute(QStringLiteral("Importe")))
            << r.attribute(QStringLiteral("Impuesto")).toStdString();
    // The loop checks the taxes the invoice has; the count rules out an extra one. One row is the
    // ISR at 10 % and the other the IVA at 10.6667 %.
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("pago20:RetencionDR")).size(), 2);
}

// The balance left is the one before less the amount paid, whatever the movement recorded.
TEST_P(PagosPrueba, SaldoInsolutoEsElAnteriorMenosLoPagado) {
    nota(40, {{1, 1000}}, QStringLiteral("99-Por definir"), true);
    factura(QStringLiteral("A"), 40, {40});
    // 1160 - 580 leaves 580. The movement is changed below to say 500, and the receipt has to show
    // the result of the subtraction.
    pago(40, 580, {{40, 1160, 580}});
    sql(QStringLiteral("UPDATE Tbl_App_KardexCredito SET SaldoActual = 500 WHERE Saldo = 40"));
    const QDomDocument doc = valido(recibo(40));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpSaldoInsoluto")),
              QStringLiteral("580.00"));
}

TEST_P(PagosPrueba, NotasSinFacturaOFacturasDeUnaExhibicionNoSeAceptan) {
    // Note 6 is never invoiced, note 7 is invoiced as a single exhibition, and payment 8 has no
    // movements. These are the situations in which there is nothing a receipt could relate.
    nota(6, {{1, 100}}, QStringLiteral("99-Por definir"), true);
    nota(7, {{1, 100}}, QStringLiteral("99-Por definir"), true);
    factura(QStringLiteral("A"), 7, {7}, false);
    pago(6, 116, {{6, 116, 116}});
    pago(7, 116, {{7, 116, 116}});
    pago(8, 50, {});
    // The messages are compared whole because the user reads them as they are. They name the note
    // when there is no invoice, and the series and folio when there is one.
    const std::map<int, QString> casos = {
        {6, QStringLiteral(
                "No se puede facturar el pago, por que la Nota: 6 no se encuentra facturada. Gracias!")},
        {7, QStringLiteral(
                "No se puede facturar el pago, por que la factura A7 se emitió en una sola exhibición "
                "(PUE). Gracias!")},
        {8, QStringLiteral("No se puede facturar el pago, por que no abonó a ninguna nota. Gracias!")}};
    for (const auto& [idPago, mensaje] : casos) {
        try {
            // The refusal comes as an exception from the reading step, before anything is built or
            // numbered. The line after it is reached when nothing was thrown and records a failure
            // without stopping the other cases.
            LeeDocumentosRelacionados(*ctx, idPago);
            ADD_FAILURE() << "payment " << idPago << " was accepted";
        } catch (const EFactura& e) {
            EXPECT_EQ(e.Mensaje, mensaje);
        }
    }
}

// A TEST_P suite has to be instantiated to run, and a derived fixture is a suite of its own. That
// is why the fixtures below repeat this line for themselves.
QUVO_MOTORES(PagosPrueba);

namespace {

// The UUID given to the first stamp of a test. File names, stored rows and the printed sheet are
// all checked against it.
const QString kUUIDRecibo = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000016");

} // namespace

// The whole issue against the fake provider on loopback, with no window.
class EmisionPagosPrueba : public PagosPrueba {
protected:
    // Stands in for the dialogs: it records what would be shown and answers from a queue. The
    // issue without a window is expected to leave it empty.
    ScriptedDialogs dialogos;
    SalidaFalsa salida;
    // Declared before the server that is built from it, so it outlives the server. Its certificate
    // file must be given as ArchivoCA to whatever connects, or the encrypted connection to the
    // fake provider would not be accepted.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> proveedor;
    // The document of the latest stamp request, kept even when the request is refused. It stays
    // empty while nothing has been sent, which some tests use as proof.
    QByteArray enviado;
    // Read at each request, so a test can switch between a refusal and a stamp without setting up
    // another server.
    bool rechazar = false;
    // Counts the stamps granted, not the requests: a refusal returns before the counter moves.
    std::atomic<int> timbres = 0;

    void SetUp() override {
        // The base comes first because the context, the database and the certificates used below
        // are made there.
        PagosPrueba::SetUp();
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        // This answer is the normal behaviour of the provider. Tests that need another one keep a
        // copy of it and call it from their own.
        proveedor->responder = [this](const PeticionFalsa& p) {
            enviado = DocumentoEnviado(p.cuerpo);
            // The request arrived and was answered: HTTP is 200 and the refusal is inside the SOAP
            // body. That is a definite no, unlike the 503 used further down, where the outcome
            // stays unknown.
            if (rechazar)
                return RespuestaFalsa(200, respuestaSoap("TimbrarCFDI",
                                                         "<a:CodigoRespuesta>301</a:CodigoRespuesta>"
                                                         "<a:MensajeError>XML mal formado</a:MensajeError>"
                                                         "<a:OperacionExitosa>false</a:OperacionExitosa>"));
            // Each stamp with a UUID of its own, the first one kUUIDRecibo.
            const int n = timbres++;
            // Later stamps replace the last two digits with n + 20: the second one, with n = 1,
            // ends in 21. Without this two receipts would be stored under the same UUID.
            const QString uuid = n == 0 ? kUUIDRecibo : kUUIDRecibo.chopped(2) + QString::number(n + 20);
            return RespuestaFalsa(
                200,
                respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>200</a:CodigoRespuesta><a:OperacionExitosa>"
                                             "true</a:OperacionExitosa><a:XMLResultado>" +
                                                 XmlEscapado(timbra(enviado, uuid)) + "</a:XMLResultado>"));
        };
        // From here on the stamping requests go to the fake server, because the address is read
        // from this setting.
        ctx->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, proveedor->url(), QVGlobal);
        // The folio counter holds the last number used: with 15 stored, the first receipt is 16P
        // and the counter ends at 16.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 15 WHERE Id = 29"));
        // The second counter gives the id of the receipt's own record; the first one stored in a
        // test gets 40.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 40 WHERE Id = 30"));
        // The common starting point: note 1 for 1160, invoiced as A1 and paid whole by payment 1.
        // Tests issue payment 1 unless they add others.
        nota(1, {{1, 1000}}, QStringLiteral("99-Por definir"), true);
        factura(QStringLiteral("A"), 1, {1});
        pago(1, 1160, {{1, 1160, 1160}});
    }
    void TearDown() override {
        // The server goes first because its answer uses members of this fixture and what the base
        // holds. Nothing may reach it while those are being taken down.
        proveedor.reset();
        PagosPrueba::TearDown();
    }
    // Tells whether a number was spent: 15 means none was taken or it was given back, 16 means
    // that 16P is in use.
    int contador() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 29")).toInt();
    }
    int recibos() { return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDIPagos")).toInt(); }
};

TEST_P(EmisionPagosPrueba, EmiteSinVentanaGuardaRegistrosYArchivos) {
    AvanceAnotado avance;
    // The steps are reported to this object and not to a window. It has to outlive the issue,
    // which gets a pointer to it.
    TEmisionPagos emision(*ctx, &avance);
    emision.ArchivoCA = autoridad.ca();
    const TResultadoPagos r = emision.Emitir({1, QStringLiteral("Pago de noviembre")});
    ASSERT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
    // One more than the 15 left in the counter, with the P of the payment receipts.
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(r.UUID, kUUIDRecibo);
    EXPECT_EQ(r.Cliente, kCliente);
    EXPECT_EQ(r.Aviso, QString());
    EXPECT_EQ(contador(), 16);
    // Nothing was shown: the caller decides what to show.
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'\n').toStdString();
    EXPECT_TRUE(salida.vistas.empty());
    // The steps were reported, the panel sent away once the stamp came back.
    EXPECT_EQ(avance.pasos.first(), QStringLiteral("Inicio Timbrando CFDi +"));
    EXPECT_TRUE(avance.pasos.contains(QStringLiteral("Enviando XML para timbrado...")));
    EXPECT_EQ(avance.pasos.filter(QStringLiteral("! ")), QStringList());
    EXPECT_EQ(avance.pasos.last(), QStringLiteral("Fin"));

    // The records, each pointing at the others.
    EXPECT_EQ(erroresEsquema(enviado), QString());
    // Fetched by folio and reused below, where the stored XML is compared with the file.
    const auto cfdi = platform::db::first(
        ctx->cnn,
        QStringLiteral("SELECT UUID, Comentario, UsoCFDI, CFDI FROM Tbl_App_CFDIs WHERE Folio = '16P'"));
    ASSERT_TRUE(cfdi);
    EXPECT_EQ(cfdi->value(0).toString(), kUUIDRecibo);
    EXPECT_EQ(cfdi->value(1).toString(), QStringLiteral("Pago de noviembre"));
    EXPECT_EQ(cfdi->value(2).toString(), QStringLiteral("CP01"));
    EXPECT_EQ(recibos(), 1);
    // The join proves two things at once: the line points at this receipt's record, and there is
    // one line because the payment relates a single invoice.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCFDIPagos K JOIN Tbl_App_SaldosCFDIPagos A "
                             "ON A.Id = K.Saldo WHERE A.Folio = '16P'"))
            .toInt(),
        1);
    // The payment now names its receipt where pago() had written "0". This is the link by which a
    // second issue is recognised.
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));

    // The files: the stamped XML as stored, valid; the QR picture; the PDF from the stored records.
    EXPECT_TRUE(r.ArchivoXml.endsWith(QStringLiteral("XML/16P_") + kUUIDRecibo + QStringLiteral(".xml")));
    QFile xml(r.ArchivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray guardado = xml.readAll();
    EXPECT_TRUE(guardado.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    EXPECT_FALSE(guardado.contains('\n'));
    EXPECT_EQ(erroresEsquema(guardado), QString());
    // The XML declarations may differ, so they are cut off before comparing. Section -1 takes what
    // follows the last "?>", which works whether the stored text has a declaration or not. Line
    // breaks are removed from the stored side because the file is written without them.
    EXPECT_EQ(QString::fromUtf8(guardado).section(QStringLiteral("?>"), 1),
              cfdi->value(3).toString().remove(u'\n').remove(u'\r').section(QStringLiteral("?>"), -1));
    EXPECT_TRUE(r.ArchivoQR.endsWith(QStringLiteral("CBBs/") + kUUIDRecibo + QStringLiteral(".bmp")));
    // QImage is null when the file is missing or cannot be decoded, so this also proves that the
    // picture is readable.
    EXPECT_FALSE(QImage(r.ArchivoQR).isNull());
    EXPECT_TRUE(r.ArchivoPdf.endsWith(QStringLiteral("XML/16P_") + kUUIDRecibo + QStringLiteral(".pdf")));
    QFile pdf(r.ArchivoPdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// Whatever keeps a receipt from being stamped leaves no record and costs no number.
TEST_P(EmisionPagosPrueba, SinTimbreNadaSeGuardaYElFolioVuelve) {
    struct Caso {
        const char* nombre;
        // Changes the state for its case. The cases run in order on one database and nothing is
        // undone between them, so each one must put right what an earlier one broke.
        std::function<void()> preparar;
        int idPago;
        // An empty text means that some message is expected but its wording is not checked, as for
        // the payment that does not exist.
        QString mensaje;
        platform::ui::Icon icono;
    };
    const std::vector<Caso> casos = {
        {"nada elegido", [] {}, 0, QStringLiteral("Por favor selecciona un pago para facturar, gracias!"),
         platform::ui::Icon::Information},
        {"pago inexistente", [] {}, 99, {}, platform::ui::Icon::Warning},
        {"certificado ausente", [this] { configuracion(147, QStringLiteral("/no/existe.cer")); }, 1,
         QStringLiteral(
             "Hay un problema con la ubicación del certificado, por favor revisa la configuración de "
             "facturación, gracias!"),
         platform::ui::Icon::Warning},
        {"certificado vencido",
         [this] {
             // Settings 147 and 148 hold the paths of the certificate and of its key. The
             // certificate runs from January 2021 to January 2025 and the receipt is dated
             // 2026-12-01 10:20. Its limits are in UTC and are shown in local time, so the
             // expected text is computed and does not depend on the machine's zone.
             const CertificadoPrueba vencido = creaCertificadoVencido(carpeta->path());
             configuracion(147, vencido.cer);
             configuracion(148, vencido.key);
         },
         1,
         QStringLiteral(
             "El certificado 30001000000500003420 no está vigente para la fecha del comprobante (") +
             QDateTime(QDate(2026, 12, 1), QTime(10, 20)).toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
             QStringLiteral("): es válido del ") +
             QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC)
                 .toLocalTime()
                 .toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
             QStringLiteral(" al ") +
             QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)
                 .toLocalTime()
                 .toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
             QStringLiteral(", por favor revisa la configuración de facturación, gracias!"),
         platform::ui::Icon::Error},
        {"llave de otro certificado",
         [this] {
             // The good certificate is restored first, since the previous case left the expired
             // one. What is left wrong is the key, which belongs to another certificate.
             configuracion(147, cer.cer);
             configuracion(148, creaCertificado(carpeta->path(), QStringLiteral("30001000000500003422")).key);
         },
         1,
         QStringLiteral(
             "La llave privada no corresponde al certificado 30001000000500003416, por favor revisa la "
             "configuración de facturación, gracias!"),
         platform::ui::Icon::Error},
        {"rechazado por el proveedor",
         [this] {
             // Certificate and key are a matching pair again, so the receipt gets as far as the
             // provider and the refusal is what stops it.
             configuracion(147, cer.cer);
             configuracion(148, cer.key);
             rechazar = true;
         },
         1, QStringLiteral("Problema con XML Timbrado: "), platform::ui::Icon::Error},
    };
    for (const Caso& c : casos) {
        c.preparar();
        AvanceAnotado avance;
        // A new issue object for each case, so that nothing but the database and the settings
        // carries over from one case to the next.
        TEmisionPagos emision(*ctx, &avance);
        emision.ArchivoCA = autoridad.ca();
        const TResultadoPagos r = emision.Emitir({c.idPago, {}});
        EXPECT_FALSE(r.Timbrado) << c.nombre;
        if (!c.mensaje.isEmpty())
            EXPECT_EQ(r.Mensaje, c.mensaje) << c.nombre;
        else
            EXPECT_FALSE(r.Mensaje.isEmpty()) << c.nombre;
        EXPECT_EQ(r.Icono, c.icono) << c.nombre;
        EXPECT_EQ(r.Folio, QString()) << c.nombre;
        // Holds both for the cases that stop before a number is taken and for the refused one,
        // where the number has to go back. If one case lost a number, the later ones would fail
        // here too.
        EXPECT_EQ(contador(), 15) << c.nombre;
        EXPECT_EQ(recibos(), 0) << c.nombre;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio = '16P'")).toInt(), 0)
            << c.nombre;
        // A panel brought up is always sent away.
        EXPECT_TRUE(avance.pasos.isEmpty() || avance.pasos.contains(QStringLiteral("Fin"))) << c.nombre;
    }
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

// A receipt whose answer was lost keeps the payment on its folio, still listed to be issued;
// issuing it again asks the provider for that same receipt and stamps nothing twice.
TEST_P(EmisionPagosPrueba, UnReciboInciertoSeResuelveConSuMismoFolio) {
    // A copy is needed because the next assignment replaces the function. The new answer calls it
    // to make a genuine stamp.
    const auto timbrar = proveedor->responder;
    std::string guardado;
    proveedor->responder = [&](const PeticionFalsa& p) {
        if (p.operacion() == "TimbrarCFDI") {
            // The provider really stamps and its answer is kept, but the client gets a 503. From
            // its side the receipt may or may not exist, which is the uncertain case under test.
            guardado = timbrar(p).cuerpo;
            return RespuestaFalsa(503, "", "text/plain");
        }
        // The consultation succeeds only after a stamp and for the reference 16P. Asking with any
        // other folio falls through to the negative answer, and the second issue below would fail.
        if (p.operacion() == "ConsultarTimbrePorReferencia" && !guardado.empty() &&
            p.cuerpo.find("<referencia>16P</referencia>") != std::string::npos) {
            return RespuestaFalsa(200,
                                  comoOperacion(guardado, "TimbrarCFDI", "ConsultarTimbrePorReferencia"));
        }
        return RespuestaFalsa(200,
                              respuestaSoap(p.operacion(), "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    TEmisionPagos emision(*ctx);
    emision.ArchivoCA = autoridad.ca();
    TResultadoPagos r = emision.Emitir({1, {}});
    EXPECT_FALSE(r.Timbrado);
    // The folio is returned although nothing is known to be stamped, in contrast to a refusal,
    // where it comes back empty.
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(r.Mensaje,
              QStringLiteral("No se sabe si el comprobante 16P quedó timbrado: el pago queda apartado con "
                             "ese folio. Vuelve a generarlo para consultarlo con el proveedor."));
    // The number stays taken. Giving it back could put the same folio on another payment while the
    // provider holds a receipt under it.
    EXPECT_EQ(contador(), 16);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));
    // The payment already names 16P but has no stored receipt, so it must still be offered.
    // Otherwise the user would have no way to resolve it.
    const auto pagos = PagosSinFactura(*ctx, {});
    ASSERT_EQ(pagos.size(), 1u);
    EXPECT_EQ(pagos[0].Id, 1);

    r = emision.Emitir({1, {}});
    ASSERT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(r.UUID, kUUIDRecibo);
    EXPECT_EQ(contador(), 16);
    EXPECT_EQ(recibos(), 1);
    // Still one request to stamp: the second issue got the receipt by consulting.
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
    EXPECT_TRUE(PagosSinFactura(*ctx, {}).empty());
    // Issued now, it is not issued again.
    EXPECT_FALSE(emision.Emitir({1, {}}).Timbrado);
    // The refused third attempt did not reach the provider for a stamp either.
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
}

// The stamp came back and its rows could not be stored: issuing the payment again stores that
// receipt under its folio, without stamping it again or taking another number.
TEST_P(EmisionPagosPrueba, UnReciboTimbradoQueNoSeGuardoSeGuardaConSuMismoFolio) {
    // Renaming the table makes storing the receipt fail once the stamp has come back, while the
    // provider and the rest of the database work as usual.
    sql(QStringLiteral("ALTER TABLE Tbl_App_SaldosCFDIPagos RENAME TO PagosApartados"));
    TEmisionPagos emision(*ctx);
    emision.ArchivoCA = autoridad.ca();
    TResultadoPagos r = emision.Emitir({1, {}});
    EXPECT_FALSE(r.Timbrado);
    EXPECT_TRUE(
        r.Mensaje.startsWith(QStringLiteral("El comprobante 16P se timbró pero no se pudo guardar: ")))
        << r.Mensaje.toStdString();
    // The stamp exists, so its number stays taken even though there is no stored receipt.
    EXPECT_EQ(contador(), 16);
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);

    // With the table back the same payment can be finished. The checks below expect the earlier
    // folio and UUID, and the count of stamp requests still at one.
    sql(QStringLiteral("ALTER TABLE PagosApartados RENAME TO Tbl_App_SaldosCFDIPagos"));
    r = emision.Emitir({1, {}});
    ASSERT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(r.UUID, kUUIDRecibo);
    EXPECT_EQ(contador(), 16);
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
    // Exactly one document under the folio: finishing the work must not leave a second copy of
    // what the first attempt may have stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio = '16P'")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));
}

// An invoice cancelled after a payment and issued again: the payment's receipt, which relates the
// cancelled invoice, is cancelled at the authority and issued again related to the new invoice, its
// first instalment from its total; nothing is issued while the old receipt stands.
TEST_P(EmisionPagosPrueba, UnPagoDeUnaFacturaCanceladaSeRelacionaConLaNueva) {
    TEmisionPagos emision(*ctx);
    emision.ArchivoCA = autoridad.ca();
    // Payment 1 gets its receipt 16P, related to invoice A1, whose UUID is spelled out in the next
    // line as factura() composes it.
    ASSERT_TRUE(emision.Emitir({1, {}}).Timbrado);
    const QString anterior = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
    const auto f = LeeFacturaACancelar(*ctx, QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_TRUE(f);
    ArchivaCancelacion(*ctx, *f);
    // The same note is invoiced again as A2. It can be, because the invoice that held it was
    // archived as cancelled just before.
    const QString nueva = factura(QStringLiteral("A"), 2, {1});
    // The question is asked for each invoice: the cancelled one has no payment waiting, and the
    // new one has payment 1, whose receipt still names the old invoice.
    EXPECT_EQ(PagosSinRelacionar(*ctx, anterior), std::vector<int>{});
    ASSERT_EQ(PagosSinRelacionar(*ctx, nueva), std::vector<int>{1});

    // Cancellations go to an address of their own. It points at the same fake server under a
    // different path, by which the answer below tells the two services apart.
    ctx->Configuracion->GuardarConf(ajustes_timbrado::kNubeCancelacion,
                                    proveedor->url(QStringLiteral("/default/CancelacionesFacturacionQUVO")),
                                    QVGlobal);
    const auto timbrar = proveedor->responder;
    bool cancela = false;
    // Stamp requests go on to the earlier answer. `cancela` is captured by reference, so changing
    // it later changes the reply without installing another function.
    proveedor->responder = [&](const PeticionFalsa& p) {
        if (p.ruta.find("Cancelaciones") == std::string::npos)
            return timbrar(p);
        return cancela ? RespuestaFalsa(200, R"({"ok":true,"codigo":"201","message":"Cancelado"})",
                                        "application/json")
                       : RespuestaFalsa(200, R"({"ok":false,"codigo":"300","message":"No cancelado"})",
                                        "application/json");
    };
    // The old receipt is not cancelled, so nothing new may be issued: the payment would otherwise
    // have two valid receipts. The receipt count and the folio on the payment stay as they were.
    TResultadoPagos r = emision.Reemitir({1, {}});
    EXPECT_FALSE(r.Timbrado);
    EXPECT_TRUE(r.Mensaje.startsWith(QStringLiteral("No se canceló el comprobante 16P del pago: ")))
        << r.Mensaje.toStdString();
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));

    cancela = true;
    r = emision.Reemitir({1, {}});
    ASSERT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
    // The new receipt takes the next number. 16P belongs to a cancelled document and is not used
    // again.
    EXPECT_EQ(r.Folio, QStringLiteral("17P"));
    // The folio of the cancelled receipt is kept in a table of its own, because the payment's
    // Factura column now holds the new one.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCreditoFacturasCanceladas WHERE Id = 1 "
                             "AND Factura = '16P'"))
            .toInt(),
        1);
    const QString xml =
        valor(QStringLiteral("SELECT CFDI FROM Tbl_App_CFDIs WHERE Folio = '17P'")).toString();
    const QByteArray doc = xml.toUtf8();
    const auto dr = [&](const char* a) {
        // The qualified name picks the helper that takes the document as bytes; the one defined in
        // this file takes a parsed QDomDocument.
        return prueba::atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QString::fromLatin1(a));
    };
    EXPECT_EQ(dr("IdDocumento"), nueva);
    // The count starts again with the new invoice: first instalment, 1160.00 before, 1160.00 paid
    // and nothing left. The receipt related to the cancelled invoice does not count.
    EXPECT_EQ(dr("NumParcialidad"), QStringLiteral("1"));
    EXPECT_EQ(dr("ImpSaldoAnt"), QStringLiteral("1160.00"));
    EXPECT_EQ(dr("ImpPagado"), QStringLiteral("1160.00"));
    EXPECT_EQ(dr("ImpSaldoInsoluto"), QStringLiteral("0.00"));
    EXPECT_EQ(PagosSinRelacionar(*ctx, nueva), std::vector<int>{});
}

TEST_P(EmisionPagosPrueba, UnDatoFiscalEnBlancoOFueraDelEsquemaSeRechazaAntesDeTomarElNumero) {
    // The list of bad values also serves the invoices, so entries that concern an invoice alone
    // are skipped.
    for (const DatoRechazado& d : datosRechazados()) {
        if (d.soloFactura)
            continue;
        SCOPED_TRACE(d.nombre);
        // Everything is put back before each change, so one value is wrong at a time and the
        // message can be tied to it.
        restauraDatosFiscales();
        d.cambia(*this);
        // Emptied for each case, so that finding it empty afterwards proves that this case sent
        // nothing.
        enviado.clear();
        AvanceAnotado avance;
        TEmisionPagos emision(*ctx, &avance);
        emision.ArchivoCA = autoridad.ca();
        const TResultadoPagos r = emision.Emitir({1, {}});
        EXPECT_FALSE(r.Timbrado);
        EXPECT_EQ(r.Mensaje, d.mensaje);
        EXPECT_EQ(r.Icono, platform::ui::Icon::Warning);
        EXPECT_EQ(r.Folio, QString());
        // The check comes before the number is taken, so the counter has not moved after any of
        // the cases.
        EXPECT_EQ(contador(), 15);
        EXPECT_TRUE(enviado.isEmpty());
        EXPECT_TRUE(avance.pasos.isEmpty() || avance.pasos.contains(QStringLiteral("Fin")));
    }
    // With the good values back the same payment is issued, which shows that the refusals came
    // from the values and left nothing behind that blocks it.
    restauraDatosFiscales();
    TEmisionPagos emision(*ctx);
    emision.ArchivoCA = autoridad.ca();
    const TResultadoPagos r = emision.Emitir({1, {}});
    EXPECT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
}

QUVO_MOTORES(EmisionPagosPrueba);

// The window's side of the issue: what it shows, mails and previews.
class TimbradoPagosPrueba : public EmisionPagosPrueba {
protected:
    std::unique_ptr<TFrmTimbrado> ventana;

    void SetUp() override {
        EmisionPagosPrueba::SetUp();
        // Created after the base SetUp because it needs the finished context. It makes its own
        // connection, so it needs the test authority as well.
        ventana = std::make_unique<TFrmTimbrado>(*ctx, nullptr);
        ventana->ArchivoCA = autoridad.ca();
    }
    void TearDown() override {
        // The window holds on to the context, so it has to go before the base takes the context
        // down.
        ventana.reset();
        EmisionPagosPrueba::TearDown();
    }
};

TEST_P(TimbradoPagosPrueba, TimbraGuardaYMuestraElRecibo) {
    // Automatic mail is off, so the empty list of messages below really means that the issue had
    // nothing to say.
    ctx->ConfCorreoAut = QStringLiteral("0");
    const TResultadoPagos r = TimbradoFelPagos(*ctx, 1, QStringLiteral("Pago de noviembre"), ventana.get());
    ASSERT_TRUE(r.Timbrado) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(contador(), 16);
    EXPECT_EQ(dialogos.messages(), QStringList());
    // What was sent is a valid receipt.
    EXPECT_EQ(erroresEsquema(enviado), QString());

    const auto cfdi = platform::db::first(
        ctx->cnn, QStringLiteral(
                      "SELECT UsoCFDI, VersionTimbrado, CadenaOriginalTimbre, Comentario, NoOperacion, UUID, "
                      "CFDI FROM Tbl_App_CFDIs WHERE Folio = '16P'"));
    ASSERT_TRUE(cfdi);
    EXPECT_EQ(cfdi->value(0).toString(), QStringLiteral("CP01"));
    EXPECT_EQ(cfdi->value(1).toString(), QStringLiteral("1.1"));
    // The stamp's own original string starts with its version, the UUID and the time of stamping,
    // so this ties the stored string to the stamp received.
    EXPECT_TRUE(cfdi->value(2).toString().startsWith(QStringLiteral("||1.1|") + kUUIDRecibo +
                                                     QStringLiteral("|2026-12-01T10:31:02|")));
    EXPECT_EQ(cfdi->value(3).toString(), QStringLiteral("Pago de noviembre"));
    EXPECT_EQ(cfdi->value(4).toString(), QStringLiteral("OP-1"));
    EXPECT_EQ(cfdi->value(5).toString(), kUUIDRecibo);
    // The record's id comes from the counter set to 40 in SetUp and is unrelated to the payment's
    // id 1 or the folio.
    EXPECT_EQ(valor(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCFDIPagos WHERE Folio = '16P'")).toInt(),
              40);
    const auto linea = platform::db::first(
        ctx->cnn, QStringLiteral("SELECT Saldo, FormaDePagoP, ImpPago, MetodoDePagoDR, NumParcialidad FROM "
                                 "Tbl_App_KardexCFDIPagos"));
    ASSERT_TRUE(linea);
    // Here Saldo is the id of the receipt's record, 40, whereas in Tbl_App_KardexCredito the
    // column of that name holds the payment.
    EXPECT_EQ(linea->value(0).toInt(), 40);
    EXPECT_EQ(linea->value(1).toString(), QStringLiteral("03-Transferencia electrónica de fondos"));
    EXPECT_EQ(linea->value(2).toString(), QStringLiteral("1160.00"));
    // The method of payment is the invoice's, issued in instalments, while the form in the second
    // column is the one recorded with the payment.
    EXPECT_EQ(linea->value(3).toString(), QStringLiteral("PPD"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));

    QFile xml(r.ArchivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains(kUUIDRecibo.toUtf8()));
    EXPECT_TRUE(r.ArchivoXml.endsWith(QStringLiteral("XML/16P_") + kUUIDRecibo + QStringLiteral(".xml")));
    EXPECT_TRUE(QFile::exists(r.ArchivoPdf));
    EXPECT_TRUE(QFile::exists(ctx->RutaServerArchivos + QStringLiteral("/CBBs/") + kUUIDRecibo +
                              QStringLiteral(".bmp")));
    // One preview was opened: the receipt is shown once, after it was stored.
    ASSERT_EQ(salida.vistas.size(), 1u);

    // A payment with its receipt is not issued again.
    EXPECT_FALSE(TimbradoFelPagos(*ctx, 1, {}, ventana.get()).Timbrado);
    // The folio in the message is read back from the payment, and the counter after it shows that
    // the second attempt took no number.
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El pago ya tiene el comprobante 16P. Gracias!"));
    EXPECT_EQ(contador(), 16);
}

TEST_P(TimbradoPagosPrueba, SinTimbreOSinCertificadoElFolioNoSeGasta) {
    // Refused by the provider: no rows, and the number goes back.
    rechazar = true;
    TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    EXPECT_FALSE(r.Timbrado);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Problema con XML Timbrado: "));
    // A number may have been taken for the document that was sent, but after a definite refusal
    // the counter is back at 15.
    EXPECT_EQ(contador(), 15);
    EXPECT_EQ(recibos(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("0"));

    // A certificate that cannot be loaded is found before any number is taken.
    configuracion(147, QStringLiteral("/no/existe.cer"));
    // The provider would accept again, so the certificate is the one thing that can stop this
    // attempt.
    rechazar = false;
    r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    EXPECT_FALSE(r.Timbrado);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Hay un problema con la ubicación del certificado, por favor "
                             "revisa la configuración de facturación, gracias!"));
    EXPECT_EQ(contador(), 15);
    EXPECT_TRUE(salida.vistas.empty());

    // Nothing chosen.
    TimbradoFelPagos(*ctx, 0, {}, ventana.get());
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un pago para facturar, gracias!"));
}

// The printed receipt shows each tax its payment declares and the amount paid, as its document
// holds them.
TEST_P(TimbradoPagosPrueba, ElReciboImpresoMuestraLosImpuestosDelPago) {
    ctx->ConfCorreoAut = QStringLiteral("0");
    const TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    ASSERT_TRUE(r.Timbrado) << dialogos.messages().join(u'\n').toStdString();
    QFile xml(r.ArchivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray documento = xml.readAll();
    // Read from the written file, so the sheet is compared with the receipt's own figures and not
    // with numbers repeated here.
    const QStringList importes =
        atributos(documento, QStringLiteral("pago20:TrasladoP"), QStringLiteral("ImporteP"));
    // One transfer is expected because the invoice has a single line at 16 %; front() below relies
    // on it.
    ASSERT_EQ(importes.size(), 1);
    ASSERT_EQ(salida.vistas.size(), 1u);
    const QString hoja = platform::report::reportText(salida.vistas.front());
    // The sheet prints thousands separators and TextoImporte does not: "1,160.00" has to become
    // "1160.00" before the two can match.
    const QString sinMiles = QString(hoja).remove(u',');
    // Looks for the label, a colon, blanks, the peso sign and the amount. Label and amount are
    // escaped so that a point or another special character is taken literally.
    const auto renglon = [&](const QString& etiqueta, const QString& importe) {
        return QRegularExpression(QRegularExpression::escape(etiqueta) + QStringLiteral(":\\s+\\$") +
                                  QRegularExpression::escape(TextoImporte(importe.toDouble())))
            .match(sinMiles)
            .hasMatch();
    };
    EXPECT_TRUE(renglon(QStringLiteral("IVA 16%"), importes.front())) << hoja.toStdString();
    EXPECT_TRUE(renglon(QStringLiteral("Monto pagado"), atributo(documento, QStringLiteral("pago20:Totales"),
                                                                 QStringLiteral("MontoTotalPagos"))))
        << hoja.toStdString();
}

TEST_P(TimbradoPagosPrueba, CorreoAutomaticoSinConfiguracionSeAvisaYNoFalla) {
    ctx->ConfCorreoAut = QStringLiteral("1");
    // Mail is switched on but there is no server to send through. The receipt must still be
    // stamped, stored and previewed, and the user is told that it was not mailed.
    ctx->ConfSMTPServer.clear();
    const TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    EXPECT_TRUE(r.Timbrado);
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral(
                  "No hay una cuenta de correo configurada: la factura 16P no se envió por correo.")});
    EXPECT_EQ(salida.vistas.size(), 1u);
}

// The receipt is mailed as an invoice is: the message is asked for, the server written with its
// port is reached there, and the customer and the copy address get the PDF and the XML.
TEST_P(TimbradoPagosPrueba, CorreoAutomaticoEnviadoORechazado) {
    SmtpFalso servidor;
    ctx->ConfCorreoAut = QStringLiteral("1");
    ctx->ConfSMTPServer = QStringLiteral("127.0.0.1:") + QString::number(servidor.puerto());
    // The port set here is deliberately not the server's. The mail arrives because the port
    // written after the address in ConfSMTPServer is the one used.
    ctx->ConfSMTPPuerto = QStringLiteral("1");
    ctx->ConfCuenta = QStringLiteral("facturas@tienda.example");
    ctx->ConfCuentacopia = QStringLiteral("copia@tienda.example");
    ctx->ConfSMPTUser.clear();
    ctx->ConfUsarTLS = QStringLiteral("0");
    // The message is asked for each time. The answer queued below differs from the configured
    // "Gracias por su pago", and the body must carry the answer.
    ctx->ConfMensajeSiempre = QStringLiteral("1");
    ctx->ConfMensajeCorreo = QStringLiteral("Gracias por su pago");
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET Correo = 'cliente@correo.example' WHERE Id = :id"),
        {{QStringLiteral("id"), kCliente}});
    dialogos.queueText(QStringLiteral("Recibimos su pago de noviembre"));
    TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    ASSERT_TRUE(r.Timbrado);
    // No answer is left in the queue, so the question was really asked and took the queued text.
    EXPECT_FALSE(dialogos.pendingAnswers());
    EXPECT_EQ(dialogos.shown,
              QStringList{QStringLiteral("Por favor captura el mensaje a enviar en el correo...")});
    ASSERT_EQ(servidor.correos.size(), 1);
    const SmtpFalso::Correo& correo = servidor.correos.front();
    // One message with two recipients: the customer's address from the database and the copy
    // address from the settings.
    EXPECT_EQ(correo.para, (QList<QByteArray>{"<cliente@correo.example>", "<copia@tienda.example>"}));
    EXPECT_EQ(correo.texto(), QStringLiteral("Hola buen día!\r\n \r\nRecibimos su pago de noviembre\r\n \r\n"
                                             "Factura generada en QUVO Punto de Venta 8\r\n \r\n"));
    // The names are searched in the raw message, where the attachments appear as folio, underscore
    // and UUID with their extension.
    for (const QString& s :
         QStringList{QStringLiteral("Factura: 16P"), QStringLiteral("16P_") + kUUIDRecibo + ".pdf",
                     QStringLiteral("16P_") + kUUIDRecibo + ".xml"})
        EXPECT_TRUE(correo.datos.contains(s.toUtf8())) << s.toStdString();
    // The preview shows the stored receipt.
    ASSERT_EQ(salida.vistas.size(), 1u);
    const QString hoja = platform::report::reportText(salida.vistas.front());
    EXPECT_TRUE(hoja.contains(kUUIDRecibo));
    EXPECT_TRUE(hoja.contains(QStringLiteral("16P")));

    // A refused mail leaves the receipt stored and says so.
    servidor.rechazarDestinatarios = true;
    // A second payment with its own note and invoice is needed, because the first already has its
    // receipt. 100 plus 16 % is 116, paid whole.
    nota(2, {{1, 100}}, QStringLiteral("99-Por definir"), true);
    factura(QStringLiteral("A"), 2, {2});
    pago(2, 116, {{2, 116, 116}});
    dialogos.queueText(QStringLiteral("Otro pago"));
    r = TimbradoFelPagos(*ctx, 2, {}, ventana.get());
    EXPECT_TRUE(r.Timbrado);
    EXPECT_EQ(r.Folio, QStringLiteral("17P"));
    // Still the one mail from before: the refused one was not accepted, yet the receipt 17P
    // exists.
    EXPECT_EQ(servidor.correos.size(), 1);
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No se pudo enviar el correo electrónico automáticamente, favor de checar su "
                       "configuraciónde correo electrónico o consulte su proveedor de correo electrónico"));
}

// A payment of one centavo still carries every tax of the invoice it pays (its base to six places,
// its amount within the authority's limits), and a payment's base is the sum of its documents'
// bases as written, its totals those sums to cents.
TEST(ImpuestosDelPago, UnCentavoLlevaCadaImpuestoYLaBaseDelPagoSumaLasDeSusDocumentos) {
    // An empty rate stands for an exempt transfer, and then neither the rate nor the amount is
    // written, as an invoice declares it.
    const auto traslado = [](const char* base, const char* factor, const char* tasa, const char* importe) {
        return QStringLiteral(
                   "<cfdi:Concepto ObjetoImp=\"02\"><cfdi:Impuestos><cfdi:Traslados><cfdi:Traslado "
                   "Base=\"%1\" Impuesto=\"002\" TipoFactor=\"%2\"%3/></cfdi:Traslados>"
                   "</cfdi:Impuestos></cfdi:Concepto>")
            .arg(QLatin1String(base), QLatin1String(factor),
                 *tasa ? QStringLiteral(" TasaOCuota=\"%1\" Importe=\"%2\"")
                             .arg(QLatin1String(tasa), QLatin1String(importe))
                       : QString());
    };
    // Three lines of 100, at 16 %, at zero rate and exempt: 300 + 16 = 316, the total passed
    // below.
    const QString factura =
        QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\">"
                       "<cfdi:Conceptos>") +
        traslado("100.00", "Tasa", "0.160000", "16.00") + traslado("100.00", "Tasa", "0.000000", "0.00") +
        traslado("100.00", "Exento", "", "") + QStringLiteral("</cfdi:Conceptos></cfdi:Comprobante>");
    TDoctoRelacionado d;
    // The share is 0.01 / 316, so each base of 100 becomes 0.00316455..., which is 0.003165 to six
    // places. To cents it would be 0 and the tax would have no base to stand on.
    ImpuestosPagados(d, factura, 0.01, 316);
    QStringList filas;
    for (const TImpuestoPago& i : d.Traslados)
        filas << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(i.Impuesto, i.TipoFactor, i.TasaOCuota, TextoNumero(i.Base),
                          TextoNumero(i.Importe));
    EXPECT_EQ(d.ObjetoImpDR, QStringLiteral("02"));
    // The tax on 0.003165 at 16 % is about 0.0005, 0 to cents, and the row is kept all the same.
    // The exempt row has two blanks because its rate is an empty text.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("002 Tasa 0.160000 0.003165 0"),
                                  QStringLiteral("002 Tasa 0.000000 0.003165 0"),
                                  QStringLiteral("002 Exento  0.003165 0")}));

    // Litres of a quota and cents of IVA, from two invoices paid at once.
    const auto documento = [](double litros, double iva) {
        // Each document has a quota and an IVA transfer, with amounts rounded to cents but bases
        // given as they are, so that the bases need more places than the amounts.
        TDoctoRelacionado d;
        d.ObjetoImpDR = QStringLiteral("02");
        d.Traslados = {
            {QStringLiteral("003"), QStringLiteral("Cuota"), QStringLiteral("1.645100"), litros,
             r2(litros * 1.6451)},
            {QStringLiteral("002"), QStringLiteral("Tasa"), QStringLiteral("0.160000"), iva, r2(iva * 0.16)}};
        return d;
    };
    const TTotalesPagos t = SumaTotalesPagos({documento(0.465, 6.5), documento(8.501324, 0.003165)});
    ASSERT_EQ(t.Traslados.size(), 2u);
    // 0.465 + 8.501324 = 8.966324 with no place lost. The IVA comes first in the result although
    // the documents list the quota first, hence the index 1 here.
    EXPECT_EQ(TextoNumero(t.Traslados[1].Base), QStringLiteral("8.966324"));
    EXPECT_EQ(TextoNumero(t.Traslados[0].Base), QStringLiteral("6.503165"));
    // The IVA bases add up to 6.503165, which is 6.50 to cents. The tax is 1.04 + 0.00, since 6.5
    // * 0.16 = 1.04 and the other amount rounds to zero. The quota has no total here.
    const std::vector<std::pair<QString, double>> totales = {
        {QStringLiteral("TotalTrasladosBaseIVA16"), 6.5},
        {QStringLiteral("TotalTrasladosImpuestoIVA16"), 1.04}};
    // The values are compared as exact doubles and in this order, so the totals must already be
    // rounded and not just print alike.
    EXPECT_EQ(t.Totales, totales);
}

TEST(TextoQRPagos, ElDelComprobanteConTotalCero) {
    TEncabezadoPagos e;
    e.EmisorRfc = QStringLiteral("EKU9003173C9");
    e.ReceptorRfc = QStringLiteral("CACX7605101P8");
    // The total is 0 because a receipt of this type carries its amounts in the payment complement.
    // The last field is the final eight characters of the seal: of "ABCDEFGHIJ12345678==" that is
    // "345678==".
    EXPECT_EQ(TextoQRPagos(e, kUUIDRecibo, QStringLiteral("ABCDEFGHIJ12345678==")),
              QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=") +
                  kUUIDRecibo + QStringLiteral("&re=EKU9003173C9&rr=CACX7605101P8&tt=0&fe=345678=="));
}

QUVO_MOTORES(TimbradoPagosPrueba);
