/*
 * Checks version 3.2 invoices from the notes in the database to the stored, mailed and printed
 * result. The parameterised tests write notes, build or issue a document from a request, and then
 * compare the XML, the rows and the files with amounts worked out by hand. Two routes run over the
 * same notes: one seals the document here and has it stamped, the other sends the data and stores
 * what the provider generated. Loopback servers play the provider and the mail server, and a test
 * gives its responder an answer before the call that needs it. The window tests at the end drive
 * both routes through the screen.
 */
#include "AvanceAnotado.h"
#include "CertificadoPrueba.h"
#include "Factura32Prueba.h"
#include "FacturaPrueba.h"
#include "OraculoCfdi.h"
#include "ProveedorFalso.h"
#include "ReferenciaSat.h"
#include "invoicing/ConexionRemota.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/FacElectronica.h"
#include "invoicing/FrmFacturacion.h"
#include "invoicing/FrmFacturacionAutomatica.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/RegistrarFacturacion.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbradoFel.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/LectorQR.h"
#include "support/Principal.h"
#include "support/SmtpFalso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <atomic>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Relative path of the stylesheet given to transforma; its output is compared as bytes with
// CadenaOriginal in UTF-8, so a difference in spacing or accents fails too.
const QString kHoja32 = QStringLiteral("cfd/3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt");

// The attributes of every element of that local name, in document order.
QList<QXmlStreamAttributes> elementos(const QByteArray& xml, const QString& nombre) {
    // The reader compares local names, so the prefix in the document does not matter, and the
    // match is on the whole name: asking for "Traslado" does not return "TrasladosLocales".
    // Malformed XML ends the loop as well, since atEnd() is true after an error, and what was read
    // before it is returned without a complaint.
    QList<QXmlStreamAttributes> r;
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == nombre)
            r << x.attributes();
    return r;
}

// The attribute of the first element of that local name; null when either is missing.
QString atributo32(const QByteArray& xml, const QString& nombre, const QString& atributo) {
    // A missing attribute comes back as a null string. Qt holds null and empty strings equal under
    // ==, so tests that want an attribute to be absent ask isNull() instead of comparing it with
    // an empty text.
    const QList<QXmlStreamAttributes> l = elementos(xml, nombre);
    return l.isEmpty() || !l.front().hasAttribute(atributo) ? QString()
                                                            : l.front().value(atributo).toString();
}

// The public key of the certificate the document itself carries.
QString publicaDelDocumento(const QByteArray& xml, const QTemporaryDir& dir) {
    // Decodes the certificate attribute from base64 to a DER file and has openssl print its public
    // key. Both file names are fixed and WriteOnly truncates, so the next call with the same
    // folder overwrites the key: use the returned path before calling again.
    const QString cer = dir.filePath(QStringLiteral("documento.cer"));
    QFile f(cer);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromBase64(
        atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("certificado")).toLatin1()));
    // The bytes have to reach the disk before openssl, another process, opens the file; until the
    // close they may still sit in QFile's buffer.
    f.close();
    const QString publica = dir.filePath(QStringLiteral("publica.pem"));
    QFile p(publica);
    p.open(QIODevice::WriteOnly);
    p.write(openssl({QStringLiteral("x509"), QStringLiteral("-inform"), QStringLiteral("DER"),
                     QStringLiteral("-in"), cer, QStringLiteral("-pubkey"), QStringLiteral("-noout")}));
    p.close();
    return publica;
}

} // namespace

// The invoice as the authority checks it: its schema, its original string against the
// authority's transform byte for byte, and its SHA-1 seal against the certificate it carries.
TEST_P(Factura32Prueba, CumpleElEsquemaLaCadenaYElSelloDeLaAutoridad) {
    // prepara writes the notes and returns the request, and revisa looks at what is particular to
    // the case; the schema, the original string and the seal are checked for all the cases in the
    // loop below. prepara receives the fixture because it has to insert rows and change the
    // settings before the document is built.
    struct Caso {
        const char* nombre;
        std::function<TSolicitudFactura(Factura32Prueba&)> prepara;
        std::function<void(const QByteArray& xml, const QString& cadena)> revisa;
    };
    const std::vector<Caso> casos = {
        {"dos notas",
         [](Factura32Prueba& t) {
             // A line reads as product, price before taxes and quantity, with IVA at 16 when no
             // rate follows. Two notes of 2 at 100 give a subtotal of 400, an IVA of 64 and a
             // total of 464.
             return t.solicitud({t.nota(1, {{1, 100, 2}}), t.nota(2, {{1, 100, 2}})});
         },
         [](const QByteArray& xml, const QString& cadena) {
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("subTotal")),
                       QStringLiteral("400"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("total")),
                       QStringLiteral("464"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Traslado"), QStringLiteral("importe")),
                       QStringLiteral("64"));
             // The original string opens with the version, the date and the kind of document. The
             // serie and folio would show up between them if they were part of it, which is why
             // the start is compared as one piece.
             EXPECT_TRUE(cadena.startsWith(QStringLiteral("||3.2|2026-12-01T10:29:00|ingreso|")))
                 << cadena.toStdString();
             // Serie and folio stay in the document only.
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("serie")),
                       QStringLiteral("A"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("folio")),
                       QStringLiteral("41"));
             for (const char* e : {"DomicilioFiscal", "Domicilio"})
                 EXPECT_EQ(atributo32(xml, QString::fromLatin1(e), QStringLiteral("pais")),
                           QString::fromUtf8("México"))
                     << e;
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("metodoDePago")),
                       QStringLiteral("01"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Concepto"), QStringLiteral("unidad")),
                       QStringLiteral("NA"));
         }},
        {"sin desglosar IVA",
         [](Factura32Prueba& t) {
             TSolicitudFactura s = t.solicitud({t.nota(1, {{1, 100, 2}})});
             // Not breaking the IVA out changes what the row states and not what is charged: the
             // row keeps its rate of 16 with an amount of 0, while the total is still 200 plus 32,
             // that is 232.
             s.Opciones.NoDesglosar = true;
             return s;
         },
         [](const QByteArray& xml, const QString&) {
             EXPECT_EQ(atributo32(xml, QStringLiteral("Traslado"), QStringLiteral("importe")),
                       QStringLiteral("0"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Traslado"), QStringLiteral("tasa")),
                       QStringLiteral("16"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("total")),
                       QStringLiteral("232"));
         }},
        {"retenciones de IVA e ISR",
         [](Factura32Prueba& t) {
             TSolicitudFactura s = t.solicitud({t.nota(1, {{1, 100}})});
             s.Opciones.Retencion = s.Opciones.RetencionISR = true;
             // On 100 before taxes the IVA withheld is 10.6667, stated as 10.67, and the ISR is
             // 10, so 20.67 is withheld in total. The total is 100 + 16 - 20.67 = 95.33.
             s.Opciones.TasaRetencionIVA = 10.6667;
             s.Opciones.TasaRetencionISR = 10;
             return s;
         },
         [](const QByteArray& xml, const QString&) {
             // atributo32 reads the first Retencion, so this also fixes the order: the withheld
             // IVA comes before the ISR.
             EXPECT_EQ(atributo32(xml, QStringLiteral("Retencion"), QStringLiteral("importe")),
                       QStringLiteral("10.67"));
             EXPECT_EQ(
                 atributo32(xml, QStringLiteral("Impuestos"), QStringLiteral("totalImpuestosRetenidos")),
                 QStringLiteral("20.67"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("total")),
                       QStringLiteral("95.33"));
         }},
        {"IEPS e ISH",
         [](Factura32Prueba& t) {
             // After the quantity a line takes its IVA rate, its IEPS, whether that IEPS is a
             // quota per unit, and its ISH. The first line carries 8 % of IEPS and 3 % of ISH on
             // 100; the second has just the IVA.
             return t.solicitud({t.nota(1, {{1, 100, 1, 16, 8, false, 3}, {2, 50}})});
         },
         [](const QByteArray& xml, const QString&) {
             // The first Traslado has to be the IEPS, so the sealed document states it before the
             // IVA. The ISH is a local tax and goes apart, in TrasladosLocales, with 3 % of 100 as
             // its amount.
             EXPECT_EQ(atributo32(xml, QStringLiteral("Traslado"), QStringLiteral("impuesto")),
                       QStringLiteral("IEPS"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("Traslado"), QStringLiteral("tasa")),
                       QStringLiteral("8"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("TrasladosLocales"), QStringLiteral("Importe")),
                       QStringLiteral("3"));
         }},
        {"global de 60 notas sin cliente",
         [](Factura32Prueba& t) {
             // Sixty notes, 1001 to 1060, make the list of notes too long for one concept. Each is
             // 10 plus 1.60 of IVA, the $11.60 that the list gives beside its number.
             std::vector<int> notas;
             for (int i = 1; i <= 60; ++i)
                 notas.push_back(t.nota(1000 + i, {{1, 10}}));
             TSolicitudFactura s = t.solicitud(notas);
             s.Opciones.Global = true;
             s.Cliente = 0;
             return s;
         },
         [](const QByteArray& xml, const QString&) {
             const QList<QXmlStreamAttributes> c = elementos(xml, QStringLiteral("Concepto"));
             // A heading and at least two concepts of listed notes. The assertion is fatal because
             // the checks below index the second concept directly.
             ASSERT_GE(c.size(), 3);
             EXPECT_EQ(c[0].value(QStringLiteral("descripcion")),
                       QStringLiteral("Factura contiene las notas:"));
             // The concepts after the heading carry text and no goods, so their quantity is 0 and
             // they add nothing to the invoice.
             for (int i = 1; i < c.size(); ++i)
                 EXPECT_EQ(c[i].value(QStringLiteral("cantidad")), QStringLiteral("0"));
             EXPECT_TRUE(c[1].value(QStringLiteral("descripcion"))
                             .startsWith(QStringLiteral(
                                 "1001 por un total de $11.60, 1002 por un total de $11.60,")));
             // Without a customer the receiver is the generic RFC for sales to the public, and its
             // name is left out altogether, not written empty.
             EXPECT_EQ(atributo32(xml, QStringLiteral("Receptor"), QStringLiteral("rfc")),
                       QStringLiteral("XAXX010101000"));
             EXPECT_TRUE(atributo32(xml, QStringLiteral("Receptor"), QStringLiteral("nombre")).isNull());
         }},
        {"cliente sin razón social, sucursal e INE",
         [](Factura32Prueba& t) {
             // A business name of one blank counts as no name: the receiver goes without the
             // attribute. The branch's street and postal code are set here so that the document
             // gets its ExpedidoEn element.
             t.sql(QStringLiteral("UPDATE Tbl_App_Clientes SET RazonSocial = ' ' WHERE Id = 5"));
             t.ctx->ConfSuc_Calle = QStringLiteral("Av. Sucursal");
             t.ctx->ConfSuc_CP = QStringLiteral("76000");
             TSolicitudFactura s =
                 t.solicitud({t.nota(1, {{1, 100}}, QStringLiteral("04-Tarjeta de crédito"))});
             s.INE = {QStringLiteral("Ordinario"),
                      QStringLiteral("Ejecutivo Nacional"),
                      QStringLiteral("123456"),
                      {},
                      {},
                      {}};
             return s;
         },
         [](const QByteArray& xml, const QString&) {
             EXPECT_TRUE(atributo32(xml, QStringLiteral("Receptor"), QStringLiteral("nombre")).isNull());
             EXPECT_EQ(atributo32(xml, QStringLiteral("ExpedidoEn"), QStringLiteral("pais")),
                       QString::fromUtf8("México"));
             EXPECT_EQ(atributo32(xml, QStringLiteral("INE"), QStringLiteral("TipoProceso")),
                       QStringLiteral("Ordinario"));
             // Just the code before the dash of "04-Tarjeta de crédito" goes into the document.
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("metodoDePago")),
                       QStringLiteral("04"));
         }},
        {"sin método de pago ni domicilio fiscal completo",
         [](Factura32Prueba& t) {
             // With setting 3 empty the issuer's tax address is incomplete, and the element is
             // left out whole instead of being written with a gap. A note without a payment method
             // is stated as "NA".
             t.configuracion(3, QString());
             return t.solicitud({t.nota(1, {{1, 100}}, QString())});
         },
         [](const QByteArray& xml, const QString&) {
             EXPECT_EQ(atributo32(xml, QStringLiteral("Comprobante"), QStringLiteral("metodoDePago")),
                       QStringLiteral("NA"));
             // Asks for the element itself: atributo32 would return null both for a missing
             // element and for an element without that attribute.
             EXPECT_TRUE(elementos(xml, QStringLiteral("DomicilioFiscal")).isEmpty());
         }},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases change the customer, the settings and the context, so each one begins by
        // putting the fixture's data back; otherwise an emptied setting would follow into the next
        // case.
        restaura32();
        const TSolicitudFactura s = c.prepara(*this);
        // The series and the folio are handed in, so building the document takes no number from
        // the counter.
        const TFacturaSellada32 f = ConstruyeFactura32(*ctx, s, QStringLiteral("A"), 41);
        EXPECT_EQ(erroresEsquema(f.Xml), QString()) << f.Xml.toStdString();
        EXPECT_EQ(transforma(f.Xml, kHoja32), f.CadenaOriginal.toUtf8());
        // The key comes from the certificate inside the document, not from the fixture's files, so
        // a document carrying the certificate of some other key would fail here. The signature is
        // over the UTF-8 bytes of the original string, with SHA-1.
        EXPECT_TRUE(selloVerifica(publicaDelDocumento(f.Xml, dir), f.CadenaOriginal.toUtf8(), f.Sello,
                                  QStringLiteral("-sha1")));
        EXPECT_EQ(atributo32(f.Xml, QStringLiteral("Comprobante"), QStringLiteral("sello")), f.Sello);
        c.revisa(f.Xml, f.CadenaOriginal);
        // The next case writes its notes under the same numbers, so the lines and totals of this
        // one have to go first.
        sql(QStringLiteral("DELETE FROM Tbl_App_Kardex"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Saldos"));
    }
}

// Each tax goes in one row per rate it was charged at, a quota per unit in a row of its own at
// the rate its amount is of its lines, and the totals are what the notes stored; the provider's
// remote generation gets the same rows, the IVA first.
TEST_P(Factura32Prueba, CadaImpuestoVaEnUnaFilaPorTasaYLosTotalesSonLosDeLasNotas) {
    // filas is the order of the rows in the sealed document, with the IEPS before the IVA, and
    // remotas the order in the provider's request, with the IVA first. Rows of the same tax keep
    // the order in which their rates appear in the lines.
    struct Caso {
        const char* nombre;
        std::function<std::vector<int>(Factura32Prueba&)> notas;
        QStringList filas, remotas; // "impuesto tasa importe", in the order each states them
        QString subtotal, total;
    };
    const std::vector<Caso> casos = {
        {"IVA al 16 y al 8",
         [](Factura32Prueba& t) {
             // The fourth value of a line is its IVA rate. Two lines of 100 at 16 and at 8 give
             // rows of 16 and 8 and a total of 224; merging them into one row would lose the
             // rates.
             return std::vector<int>{t.nota(1, {{1, 100}}), t.nota(2, {{2, 100, 1, 8}})};
         },
         {QStringLiteral("IVA 16 16"), QStringLiteral("IVA 8 8")},
         {QStringLiteral("IVA 16 16"), QStringLiteral("IVA 8 8")},
         QStringLiteral("200"),
         QStringLiteral("224")},
        {"tequila y cerveza",
         [](Factura32Prueba& t) {
             // The IVA is charged on the price plus the IEPS: 16 % of 100 + 53 + 100 + 26.5, which
             // is 279.5, gives 44.72. The total is 200 + 53 + 26.5 + 44.72 = 324.22.
             return std::vector<int>{t.nota(1, {{1, 100, 1, 16, 53}, {2, 100, 1, 16, 26.5}})};
         },
         {QStringLiteral("IEPS 53 53"), QStringLiteral("IEPS 26.5 26.5"), QStringLiteral("IVA 16 44.72")},
         {QStringLiteral("IVA 16 44.72"), QStringLiteral("IEPS 53 53"), QStringLiteral("IEPS 26.5 26.5")},
         QStringLiteral("200"),
         QStringLiteral("324.22")},
        // 6.4555 a litre on 2 l at 20.00: 12.91 of IEPS on 40.00.
        {"gasolina con cuota",
         [](Factura32Prueba& t) {
             // A quota has no percentage of its own, so its row states 12.91 over 40, or 32.275.
             // The IVA is 16 % of 140 + 12.91, rounded to 24.47, and the total is 140 + 12.91 +
             // 24.47 = 177.38.
             return std::vector<int>{t.nota(1, {{1, 100}, {4, 20, 2, 16, 6.4555, true}})};
         },
         {QStringLiteral("IEPS 32.275 12.91"), QStringLiteral("IVA 16 24.47")},
         {QStringLiteral("IVA 16 24.47"), QStringLiteral("IEPS 32.275 12.91")},
         QStringLiteral("140"),
         QStringLiteral("177.38")},
        // The counter kept 10.00 before taxes where the price times the quantity rounds to 10.01.
        {"lo cobrado antes de impuestos",
         [](Factura32Prueba& t) {
             // The stored amounts are then overwritten with 10, 1.60 and 11.60. The updates name
             // no row because this note is the one in the tables at this point. A document that
             // multiplied price by quantity again would state 10.01 and no longer match what was
             // charged.
             const int n = t.nota(1, {{1, 10.005}});
             t.sql(QStringLiteral(
                 "UPDATE Tbl_App_Kardex SET SubTotalIVA = 10, Subtotal = 11.6, TotalIVA = 1.6"));
             t.sql(QStringLiteral("UPDATE Tbl_App_Saldos SET SubTotal = 10, TotalIVA = 1.6, Total = 11.6"));
             return std::vector<int>{n};
         },
         {QStringLiteral("IVA 16 1.6")},
         {QStringLiteral("IVA 16 1.6")},
         QStringLiteral("10"),
         QStringLiteral("11.6")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        restaura32();
        const TSolicitudFactura s = solicitud(c.notas(*this));
        const TFacturaSellada32 f = ConstruyeFactura32(*ctx, s, QStringLiteral("A"), 41);
        // Each row is flattened to "impuesto tasa importe" and the rows are joined into one text,
        // so a wrong order, a missing row and an extra row all fail in a single comparison that
        // prints both lists.
        QStringList filas;
        for (const QXmlStreamAttributes& a : elementos(f.Xml, QStringLiteral("Traslado")))
            filas << QStringList{a.value(QStringLiteral("impuesto")).toString(),
                                 a.value(QStringLiteral("tasa")).toString(),
                                 a.value(QStringLiteral("importe")).toString()}
                         .join(u' ');
        EXPECT_EQ(filas.join(QStringLiteral(" | ")).toStdString(),
                  c.filas.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(atributo32(f.Xml, QStringLiteral("Comprobante"), QStringLiteral("subTotal")), c.subtotal);
        EXPECT_EQ(atributo32(f.Xml, QStringLiteral("Comprobante"), QStringLiteral("total")), c.total);
        // What the notes stored as charged is read back from the table, and revisaFactura32
        // compares the finished document with it; it returns its objections as a list, which has
        // to be empty.
        const double cobrado = valor(QStringLiteral("SELECT SUM(Total) FROM Tbl_App_Saldos")).toDouble();
        EXPECT_EQ(revisaFactura32(f.Xml, f.CadenaOriginal, cobrado, 0).join(u'\n').toStdString(), "");

        // The same request goes through the other route: the invoice is read from the database and
        // turned into the provider's structure, with no series or folio, as those are the
        // provider's to give. Its amounts are texts and must equal those of the sealed document.
        const ComprobanteRemota remota = ComprobanteDeFactura(LeeFactura32(*ctx, s), LeeEmisor32(*ctx));
        QStringList remotas;
        // The list of taxes is optional, and value_or turns an absent one into an empty list, so
        // the comparison below fails with a readable text instead of the loop reading a value that
        // is not there.
        for (const TrasladoR& t : remota.Impuestos->Traslados.value_or(std::vector<TrasladoR>{}))
            remotas << QStringList{t.Impuesto.value_or(QString()), t.Tasa, t.Importe}.join(u' ');
        EXPECT_EQ(remotas.join(QStringLiteral(" | ")).toStdString(),
                  c.remotas.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(remota.subTotal, c.subtotal);
        EXPECT_EQ(remota.total, c.total);
        sql(QStringLiteral("DELETE FROM Tbl_App_Kardex"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Saldos"));
    }
}

// The date is one moment, a minute back: just after midnight it is the day before, never a day
// ahead.
TEST_P(Factura32Prueba, LaFechaEsUnMinutoAntesAunDeMedianoche) {
    nota(1, {{1, 100}});
    const struct {
        QDateTime ahora;
        const char* fecha;
    } casos[] = {{QDateTime(QDate(2026, 12, 1), QTime(10, 30, 0)), "2026-12-01T10:29:00"},
                 {QDateTime(QDate(2026, 12, 2), QTime(0, 0, 30)), "2026-12-01T23:59:30"}};
    for (const auto& c : casos) {
        // Half a minute past midnight of 2 December, less one minute, is 23:59:30 of the 1st.
        // Taking the day from the clock and the time from a minute back would give the 2nd at
        // 23:59:30, almost a day ahead of the clock.
        platform::Clock::set(c.ahora);
        const TFacturaSellada32 f = ConstruyeFactura32(*ctx, solicitud({1}), QStringLiteral("A"), 41);
        EXPECT_EQ(atributo32(f.Xml, QStringLiteral("Comprobante"), QStringLiteral("fecha")),
                  QString::fromLatin1(c.fecha));
    }
}

// What cannot go into the document is found while nothing has been spent: the emission ends as
// SinEmitir with a message for the user, the counter stays at 40 and the provider receives no
// request. A number taken first would have to be given back.
TEST_P(Factura32Prueba, LoQueElDocumentoNoPuedeLlevarSeDiceAntesDeTomarNumero) {
    nota(1, {{1, 100}});
    const struct {
        const char* nombre;
        std::function<void(Factura32Prueba&)> cambia;
        QString mensaje;
        bool global = false;
    } casos[] = {
        {"sin líneas", [](Factura32Prueba& t) { t.sql(QStringLiteral("DELETE FROM Tbl_App_Kardex")); },
         QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias")},
        {"RFC del cliente",
         [](Factura32Prueba& t) { t.sql(QStringLiteral("UPDATE Tbl_App_Clientes SET RFC = 'CAC-760510'")); },
         QStringLiteral(
             "El RFC del cliente no es válido (\"CAC-760510\"): deben ser 12 o 13 letras y números en "
             "mayúsculas, sin espacios ni guiones. Por favor corrígelo en el catálogo de clientes, "
             "gracias!")},
        {"lugar de expedición", [](Factura32Prueba& t) { t.configuracion(9, QStringLiteral(" ")); },
         QStringLiteral(
             "Por favor captura el lugar de expedición de la empresa en sus datos fiscales, gracias!")},
        {"régimen", [](Factura32Prueba& t) { t.configuracion(146, QString()); },
         QStringLiteral("Por favor captura el régimen fiscal de la empresa en sus datos fiscales, gracias!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        restaura32();
        // The first case deletes the lines of the note, so the note is removed and written again
        // for each case before its own change is applied.
        sql(QStringLiteral("DELETE FROM Tbl_App_Kardex"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Saldos"));
        nota(1, {{1, 100}});
        c.cambia(*this);
        // No progress object and no authority file are given, as none of these cases may get as
        // far as connecting to the provider.
        TEmisionFactura e(*ctx, nullptr, Version32());
        const TResultadoEmision r = e.Emitir(solicitud({1}));
        EXPECT_EQ(r.Mensaje, c.mensaje);
        EXPECT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::SinEmitir));
        // 40 is the last number used; an invoice that had taken its number would leave 41.
        EXPECT_EQ(contador(), 40);
        EXPECT_EQ(proveedor->peticiones().size(), 0u);
    }
}

// Stamped by the provider's 3.2 service: the document sent is the one sealed, and the stamp, the
// rows, the notes and the files are stored.
TEST_P(Factura32Prueba, SeTimbraYGuardaSusRegistrosYArchivos) {
    // The same two notes are invoiced to their customer and as a global invoice. The first keeps a
    // row of totals per note, the second a single row and customer 0, though both state the same
    // amounts.
    struct Caso {
        const char* nombre;
        bool global;
        int cliente; // the customer the notes keep
        int saldos;  // rows of totals
    } casos[] = {{"dos notas de un cliente", false, kCliente, 2}, {"global sin cliente", true, 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        restaura32();
        // Note 1 is 2 × 100 + 50 = 250, or 290 with IVA, and note 2 is 100, or 116. Together they
        // are 350 before taxes, 56 of IVA and 406, the figures looked for in the rows, in the
        // amount in words and in the QR.
        nota(1, {{1, 100, 2}, {2, 50}});
        // The second note was paid in another way. The record keeps a single code all the same,
        // the 01 of the first note.
        nota(2, {{1, 100}}, QStringLiteral("04-Tarjeta de Crédito"));
        TSolicitudFactura s = solicitud({1, 2});
        s.Opciones.Global = c.global;
        s.Cliente = c.global ? 0 : kCliente;
        s.Comentarios = QStringLiteral("Entregar en almacén");
        // The server keeps its list of requests from one case to the next, so the test counts from
        // here: issuing must add exactly one, with no second stamping of the same document.
        const size_t antes = proveedor->peticiones().size();
        const TResultadoEmision r = emision().Emitir(s);
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
        EXPECT_EQ(r.Folio.Referencia(), QStringLiteral("A41"));
        EXPECT_EQ(r.Plantilla, QStringLiteral("CFDi"));
        const auto pet = proveedor->peticiones();
        ASSERT_EQ(pet.size(), antes + 1);
        EXPECT_EQ(pet.back().encabezado("SOAPAction"), "\"http://tempuri.org/IWSTFD/TimbrarCFDI\"");
        // The document is taken out of the request's body, so the checks that follow are on what
        // the provider received and not on what the emission says it sent.
        const QByteArray enviado = DocumentoEnviado(pet.back().cuerpo);
        EXPECT_EQ(erroresEsquema(enviado), QString());
        EXPECT_EQ(atributo32(enviado, QStringLiteral("Comprobante"), QStringLiteral("version")),
                  QStringLiteral("3.2"));

        const auto cfdi = platform::db::first(
            ctx->cnn,
            QStringLiteral("SELECT Serie, Folio, VersionTimbrado, CadenaOriginalTimbre, LugarExpedicion, "
                           "MetodoPago, Cuenta, LeyendaImpresa, CondicionesDePago, Comentario, UUID, "
                           "Fecha, CertificadoEmisor FROM Tbl_App_CFDIs"));
        ASSERT_TRUE(cfdi);
        const TTimbreFiscal t = LeeTimbreFiscal(r.Timbrado);
        EXPECT_EQ(cfdi->value(0).toString(), QStringLiteral("A"));
        EXPECT_EQ(cfdi->value(1).toString(), QStringLiteral("41"));
        EXPECT_EQ(cfdi->value(2).toString(), QStringLiteral("1.0"));
        // The original string of a 1.0 stamp is its version, UUID, date of stamping, the seal of
        // the invoice and the number of the authority's certificate. The date is the provider's,
        // 10:31:02, and not the invoice's 10:29:00, which the record keeps in its own column.
        EXPECT_EQ(cfdi->value(3).toString(), QStringLiteral("||1.0|") + kUUID32 +
                                                 QStringLiteral("|2026-12-01T10:31:02|") + t.SelloCFD +
                                                 QStringLiteral("|20001000000100003992||"));
        // The stamp repeats the seal of the document it covers; equality ties the stored stamp to
        // the document that was sent.
        EXPECT_EQ(t.SelloCFD, atributo32(enviado, QStringLiteral("Comprobante"), QStringLiteral("sello")));
        EXPECT_EQ(cfdi->value(4).toString(), QString::fromUtf8("Querétaro, Querétaro"));
        EXPECT_EQ(cfdi->value(5).toString(), QStringLiteral("01"));
        // The payment account belongs to a customer's payment, so a global invoice keeps none.
        EXPECT_EQ(cfdi->value(6).toString(), c.global ? QString() : QStringLiteral("1234"));
        EXPECT_EQ(cfdi->value(7).toString(), QString::fromUtf8("Pago en una sola exhibición"));
        EXPECT_EQ(cfdi->value(8).toString(), QStringLiteral("Contado"));
        EXPECT_EQ(cfdi->value(9).toString(), QString::fromUtf8("Entregar en almacén"));
        EXPECT_EQ(cfdi->value(10).toString(), kUUID32);
        EXPECT_EQ(cfdi->value(11).toString(), QStringLiteral("2026-12-01T10:29:00"));
        EXPECT_EQ(cfdi->value(12).toString(), cer.numero);

        const QList<QVariantList> saldos = platform::db::rowValues(
            ctx->cnn,
            QStringLiteral("SELECT Folio, Cliente, Subtotal, IVA, Total, TotalConLetra, DescuentoAplicado, "
                           "RFCCliente FROM Tbl_App_SaldosCFDI ORDER BY Id"));
        ASSERT_EQ(saldos.size(), c.saldos);
        // Each row carries the amounts of the whole invoice, 350, 56 and 406, even when there are
        // two rows, one per note. Adding up the rows of a folio would count the invoice twice.
        for (const QVariantList& f : saldos) {
            EXPECT_EQ(f[0].toInt(), 41);
            EXPECT_EQ(f[1].toInt(), c.cliente);
            EXPECT_DOUBLE_EQ(f[2].toDouble(), 350);
            EXPECT_DOUBLE_EQ(f[3].toDouble(), 56);
            EXPECT_DOUBLE_EQ(f[4].toDouble(), 406);
            EXPECT_EQ(f[5].toString(), QStringLiteral("CUATROCIENTOS SEIS PESOS 00/100 M.N."));
            EXPECT_EQ(f[7].toString(),
                      c.global ? QStringLiteral("XAXX010101000") : QStringLiteral("CACX7605101P8"));
        }
        EXPECT_EQ(saldos[0][6].toString(), QStringLiteral("Descuento de la nota 1"));
        const QStringList lineas = lista(QStringLiteral("SELECT Descripcion FROM Tbl_App_KardexCFDI"));
        // The expected texts are in alphabetical order, not in the document's: the heading of the
        // global invoice comes first in the XML and second here. A global invoice stores its
        // concepts as lines, while a customer's stores the products sold.
        EXPECT_EQ(lineas,
                  (c.global
                       ? QStringList{QStringLiteral("1 por un total de $290.00, 2 por un total de $116.00,"),
                                     QStringLiteral("Factura contiene las notas:")}
                       : QStringList{QStringLiteral("Producto 1"), QStringLiteral("Producto 1"),
                                     QStringLiteral("Producto 2")}));
        // Both notes have to point at the invoice by number, series and UUID, since those are what
        // later ties a sale to its document.
        for (int id : {1, 2}) {
            const auto n = platform::db::first(
                ctx->cnn,
                QStringLiteral(
                    "SELECT Factura, SerieFactura, UUIDFactura, ClienteFactura FROM Tbl_App_Saldos "
                    "WHERE Id = :id"),
                {{QStringLiteral("id"), id}});
            EXPECT_EQ(n->value(0).toString(), QStringLiteral("41"));
            EXPECT_EQ(n->value(1).toString(), QStringLiteral("A"));
            EXPECT_EQ(n->value(2).toString(), kUUID32);
            EXPECT_EQ(n->value(3).toInt(), c.cliente);
        }
        QFile xml(r.Carpeta + r.ArchivoXml);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        EXPECT_TRUE(xml.readAll().contains(kUUID32.toUtf8()));
        EXPECT_TRUE(QFile::exists(r.Carpeta + r.ArchivoPdf));
        QString error;
        // The stored image is decoded back to its text, so this proves that the QR can be read and
        // carries the total, and not merely that a file was written.
        const QByteArray qr = DatosQR(LeeSegmentosQR(ModulosDeImagen(QImage(r.ArchivoQR), 4, 3), &error));
        EXPECT_TRUE(qr.contains("&tt=406&")) << qr.toStdString();
        // The next case expects folio A41 again, so the invoice just stored is removed first.
        borraFactura();
    }
}

// A failure after the stamp keeps the stamped XML and its CFDI record and writes none of the
// other rows; storing them again later completes the invoice.
TEST_P(Factura32Prueba, UnFalloTrasElTimbreNoDejaNadaAMedias) {
    // Each turn takes away one of the two tables written after the record. The second matters as
    // much as the first: there the rows of totals could be written before the failure, and they
    // must not remain.
    for (const char* tabla : {"Tbl_App_SaldosCFDI", "Tbl_App_KardexCFDI"}) {
        SCOPED_TRACE(tabla);
        restaura32();
        nota(1, {{1, 100}});
        nota(2, {{2, 50}});
        const QString apartada = QStringLiteral("Apartada");
        // Renaming the table makes its insert fail at the database once the stamp has been
        // obtained, without touching the code under test.
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(tabla), apartada));
        TEmisionFactura e = emision();
        TResultadoEmision r = e.Emitir(solicitud({1, 2}));
        // The name is given back before the first fatal assertion, which would otherwise leave the
        // test with the table still set aside.
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(apartada, QLatin1String(tabla)));
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Incompleta));
        EXPECT_TRUE(r.Mensaje.contains(kUUID32)) << r.Mensaje.toStdString();
        EXPECT_TRUE(QFile::exists(r.Carpeta + r.ArchivoXml));
        // The record of the stamped document stays and the other rows are absent, even those of
        // the table that was in place: they are stored together or not at all.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCFDI")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE UUIDFactura IS NOT NULL"))
                      .toInt(),
                  0);
        // The notes stay on the stamped folio: no other invoice takes them.
        EXPECT_EQ(lista(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos")), (QStringList{"41", "41"}));
        // The number stays taken too. The document is stamped with folio 41, so giving it back, as
        // is done after a rejection, would let another invoice repeat it.
        EXPECT_EQ(contador(), 41);

        // Completar works from the result that the failed emission left, so no new stamp is asked
        // for. The record is still one afterwards: it is recognised as stored and not inserted
        // again.
        ASSERT_TRUE(e.Completar(r)) << r.Mensaje.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI")).toInt(), 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCFDI")).toInt(), 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE UUIDFactura = :u"),
                        {{QStringLiteral("u"), kUUID32}})
                      .toInt(),
                  2);
        borraFactura();
    }
}

// A rejection arrives as a normal HTTP 200 whose body says the operation failed, so it has to be
// read from the answer. With no stamp, everything taken is returned: the counter goes back to 40,
// the note to invoice 0, and no record remains.
TEST_P(Factura32Prueba, UnTimbradoRechazadoDevuelveElNumeroYLasNotas) {
    nota(1, {{1, 100}});
    proveedor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, respuestaSoap("TimbrarCFDI",
                                                 "<a:MensajeError>Usuario invalido</a:MensajeError>"
                                                 "<a:MensajeErrorDetallado>x</a:MensajeErrorDetallado>"
                                                 "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    AvanceAnotado avance;
    TEmisionFactura e(*ctx, &avance, Version32());
    e.ArchivoCA = autoridad.ca();
    const TResultadoEmision r = e.Emitir(solicitud({1}));
    EXPECT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::SinEmitir));
    EXPECT_EQ(r.Mensaje, QStringLiteral("Problema con XML Timbrado: "));
    // The provider's reason goes to the progress, as its error and its detail joined by a dash,
    // while the result's own message ends at the colon.
    EXPECT_TRUE(avance.pasos.contains(QStringLiteral("! Error!!!Usuario invalido - x")));
    EXPECT_EQ(contador(), 40);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = 1")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 0);
}

QUVO_MOTORES(Factura32Prueba);

namespace {

// The operation's element of a request, read as written (prefixes in the names).
QDomElement operacionDe(const PeticionFalsa& p) {
    // The document is loaded without namespace processing, so tagName() keeps prefixes and xmlns
    // reads as an ordinary attribute. That is why the body is looked up as "s:Body", and why an
    // operation written with a prefix would not pass. A missing element gives a null one, on which
    // the later lookups return nothing instead of failing.
    QDomDocument d;
    d.setContent(QByteArray::fromStdString(p.cuerpo));
    return d.documentElement().firstChildElement(QStringLiteral("s:Body")).firstChildElement();
}

// Just the direct children, in document order and with repeated names repeated, so one comparison
// covers what is sent, what is left out and the order.
QStringList hijos(const QDomElement& e) {
    QStringList r;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        r << c.tagName();
    return r;
}

// Follows a path such as "Receptor/pais", taking the first child of each name. A step that is
// missing gives a null element, whose text is empty: a check for an empty text says something only
// together with a check by hijos that the element is there.
QDomElement hijo(const QDomElement& e, const char* ruta) {
    QDomElement r = e;
    for (const QString& nombre : QString::fromLatin1(ruta).split(u'/'))
        r = r.firstChildElement(nombre);
    return r;
}

// One note of one line in memory, priced before taxes, with its line's taxes.
TFactura32 facturaEnMemoria(double ish, bool retencionISR) {
    // The price is 100 so that rates and amounts coincide: an ISH of 3 is both the percentage and
    // the amount, and the price with taxes is 116 plus it.
    TLineaFactura l;
    l.Codigo = 1;
    l.Nombre = QStringLiteral("Producto 1");
    l.PrecioSIVA = 100;
    l.Cantidad = 1;
    l.TotalIVA = 16;
    l.ISH = ish;
    l.TotalISH = ish;
    l.Precio = 116 + ish;
    TNotaFactura n;
    n.Id = 7;
    n.MetodoPago = QStringLiteral("01-Efectivo");
    n.Cuenta = QStringLiteral("1234");
    n.Lineas = {l};
    TFactura32 f;
    f.Notas = {n};
    f.ConfIVA = 16;
    f.Solicitud.Cliente = 5;
    f.Solicitud.Opciones.RetencionISR = retencionISR;
    f.Solicitud.Opciones.TasaRetencionISR = 10;
    // Needs the notes and the options already in place, because the withheld ISR comes from them;
    // setting an option after this line would leave the amounts without it.
    f.Importes = CalculaImportes32(f.Notas, f.Solicitud.Opciones, 16);
    // The interior number, the locality and the reference are left empty and the state is padded
    // with blanks on purpose: the request test looks at how both travel. No country is given, and
    // the request has to state one all the same.
    f.Cliente = TCliente32{5,
                           QStringLiteral("Xochilt Casas"),
                           QStringLiteral("5555555555"),
                           QStringLiteral("xochilt@cliente.mx"),
                           {},
                           QStringLiteral("CACX7605101P8"),
                           QStringLiteral("XOCHILT CASAS CHAVEZ"),
                           QStringLiteral("Reforma"),
                           QStringLiteral("5"),
                           {},
                           QString::fromUtf8("Juárez"),
                           {},
                           QString::fromUtf8("Cuauhtémoc"),
                           QStringLiteral(" CDMX "),
                           QStringLiteral("06600")};
    // Both texts are worked out from the request, so they too come after its options are set.
    f.FormaDePago = FormaDePago32(f.Solicitud);
    f.CondicionesDePago = CondicionesDePago32(f.Solicitud);
    return f;
}

} // namespace

// A quota's row states its rate on what its goods cost before taxes and before the line's own
// discount, a discount that left the line its quota and no price too: petrol at 6.1752 a litre,
// 2 l at 23.00 before taxes.
TEST(Importes32, LaTasaDeUnaCuotaEsSobreLaMercanciaAntesDelDescuento) {
    // precioSIVA and base are what the discount left, and tasa is the percentage expected in the
    // row. In each case the amount in the row is the line's own totalIEPS; the discount must not
    // move the rate away from the price of the goods.
    struct Caso {
        const char* nombre;
        double descuento, precioSIVA, cuota, totalIEPS, base, tasa;
    };
    // Without a discount the rate is 12.35 over 46, or 26.8478. At half price (8.41 + 6.1752) /
    // 0.5 - 6.1752 is 23.00 to the cent, so the base is again 46 and the rate the same. At 80 %
    // the 5.835 left per litre is less than the quota and all of it is tax: 11.67 over 46 is
    // 25.3696. With no price and no discount there is nothing to divide by, and the rate is 100.
    for (const Caso& c : {Caso{"sin descuento", 0, 23, 6.1752, 12.35, 46, 26.8478},
                          Caso{"al 50 %", 50, 8.41, 6.1752, 12.35, 16.82, 26.8478},
                          Caso{"al 80 %, sin precio", 80, 0, 5.835, 11.67, 0, 25.3696},
                          Caso{"sin precio alguno", 0, 0, 6.1752, 12.35, 0, 100}}) {
        TLineaFactura l;
        l.PrecioSIVA = c.precioSIVA;
        l.Cantidad = 2;
        // For a quota IEPS holds an amount per unit and not a percentage. It is what the line
        // really paid, 5.835 at 80 % off, while CuotaProducto keeps the product's full 6.1752; the
        // price before the discount cannot be recovered without both.
        l.IEPS = c.cuota;
        l.TotalIEPS = c.totalIEPS;
        l.TipoIEPS = 1;
        l.CuotaProducto = 6.1752;
        l.Descuento = c.descuento;
        l.Base = c.base;
        TNotaFactura n;
        n.Lineas = {l};
        const TImportes32 i = CalculaImportes32({n}, {}, 16);
        // Fatal, because the lines below read the first row.
        ASSERT_FALSE(i.Traslados.empty()) << c.nombre;
        EXPECT_EQ(i.Traslados[0].Impuesto, QStringLiteral("IEPS")) << c.nombre;
        EXPECT_DOUBLE_EQ(i.Traslados[0].Tasa, c.tasa) << c.nombre;
        EXPECT_DOUBLE_EQ(i.Traslados[0].Importe, c.totalIEPS) << c.nombre;
    }
}

// The request as the provider's service reads it: its elements in their order, the nil marks of
// the dates and amounts not given, the values set and the ones left out.
TEST(ConexionRemota, GenerarCFDIv32ViajaComoLoLeeElServicio) {
    AutoridadPrueba autoridad;
    ServidorFalso servidor(autoridad);
    // The XML travels as escaped text inside the answer; the client has to return it unescaped, as
    // the check on r.XML shows.
    servidor.responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200,
                              respuestaRemota("GenerarCFDIv32", "<OperacionExitosa>true</OperacionExitosa>"
                                                                "<XML>&lt;cfdi:Comprobante/&gt;</XML>"));
    };
    // The expected elements are in the order of the service's contract. The .NET style of service
    // read here takes its elements as a sequence, so a new field has to be placed where the
    // contract has it and not at the end.
    const QStringList cabecera = {QStringLiteral("formaDePago"),
                                  QStringLiteral("condicionesDePago"),
                                  QStringLiteral("subTotal"),
                                  QStringLiteral("descuento"),
                                  QStringLiteral("Moneda"),
                                  QStringLiteral("total"),
                                  QStringLiteral("metodoDePago"),
                                  QStringLiteral("LugarExpedicion"),
                                  QStringLiteral("NumCtaPago"),
                                  QStringLiteral("FechaFolioFiscalOrig"),
                                  QStringLiteral("MontoFolioFiscalOrig"),
                                  QStringLiteral("Receptor"),
                                  QStringLiteral("Conceptos"),
                                  QStringLiteral("Impuestos"),
                                  QStringLiteral("RegimenesFiscales")};
    // These follow the taxes; the local taxes, when there are some, go between both lists, which
    // is why the list is kept in two parts.
    const QStringList pie = {QStringLiteral("ClaveCFDI"), QStringLiteral("PorcentajeDescuento"),
                             QStringLiteral("FechaTipoCambio"), QStringLiteral("ImporteConLetra")};
    const struct {
        const char* nombre;
        double ish;
        bool retencion;
        QStringList comprobante, impuestos;
    } casos[] = {
        {"sin ISH ni retenciones",
         0,
         false,
         cabecera + pie,
         {QStringLiteral("totalImpuestosRetenidos"), QStringLiteral("totalImpuestosTrasladados"),
          QStringLiteral("Traslados")}},
        {"con ISH y retención de ISR",
         3,
         true,
         cabecera + QStringList{QStringLiteral("ComplementoImpuestosLocales")} + pie,
         {QStringLiteral("totalImpuestosRetenidos"), QStringLiteral("totalImpuestosTrasladados"),
          QStringLiteral("Retenciones"), QStringLiteral("Traslados")}},
    };
    TEmisor32 emisor;
    // Just the two pieces of the issuer that the request states, the regime and the place of
    // issue, are filled in.
    emisor.Regimen = QStringLiteral("601 General de Ley Personas Morales");
    emisor.Contacto5 = QString::fromUtf8("Querétaro, Querétaro");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TFactura32 f = facturaEnMemoria(c.ish, c.retencion);
        platform::net::HttpSettings red;
        // The loopback server's certificate is issued by the test authority, so without its file
        // the connection would be refused before sending anything.
        red.caFile = autoridad.ca();
        const RespuestaOperacion r = ConexionRemotaSoap(DireccionConexionRemota(servidor.url()), red)
                                         .GenerarCFDIv32({QStringLiteral("EKU9003173C9"),
                                                          QStringLiteral("demo"), QStringLiteral("clave")},
                                                         ComprobanteDeFactura(f, emisor));
        EXPECT_TRUE(r.OperacionExitosa);
        EXPECT_EQ(r.XML, QStringLiteral("<cfdi:Comprobante/>"));
        // One server answers both cases and keeps their requests; the last one is that of the
        // current case.
        const PeticionFalsa p = servidor.peticiones().back();
        EXPECT_EQ(p.ruta, "/ConexionRemotaCFDI32/ConexionRemota.asmx");
        EXPECT_EQ(p.encabezado("SOAPAction"), "\"http://tempuri.org/GenerarCFDIv32\"");
        EXPECT_NE(p.encabezado("Content-Type").find("charset=utf-8"), std::string::npos);
        const QDomElement op = operacionDe(p);
        EXPECT_EQ(op.tagName(), QStringLiteral("GenerarCFDIv32"));
        EXPECT_EQ(op.attribute(QStringLiteral("xmlns")), QStringLiteral("http://tempuri.org/"));
        EXPECT_EQ(hijos(op), (QStringList{QStringLiteral("credenciales"), QStringLiteral("comprobante")}));
        EXPECT_EQ(
            hijos(hijo(op, "credenciales")),
            (QStringList{QStringLiteral("Usuario"), QStringLiteral("Cuenta"), QStringLiteral("Password")}));
        const QDomElement k = hijo(op, "comprobante");
        EXPECT_EQ(hijos(k), c.comprobante);
        // A date or an amount not given is still sent, as an empty element marked nil. Leaving it
        // out would change the sequence, and an empty element without the mark is not a valid date
        // or number.
        for (const char* nil : {"FechaFolioFiscalOrig", "MontoFolioFiscalOrig"}) {
            EXPECT_EQ(hijo(k, nil).attribute(QStringLiteral("xsi:nil")), QStringLiteral("true")) << nil;
            EXPECT_TRUE(hijo(k, nil).text().isEmpty()) << nil;
        }
        // The discount is an amount that is known even when there is none, so it travels as a
        // value.
        EXPECT_FALSE(hijo(k, "descuento").hasAttribute(QStringLiteral("xsi:nil")));
        // Nothing in the invoice sets a date for the exchange rate, yet the element goes out with
        // this fixed one in both cases.
        EXPECT_EQ(hijo(k, "FechaTipoCambio").text(), QStringLiteral("2014-12-04T00:00:00"));
        EXPECT_EQ(hijos(hijo(k, "Receptor")),
                  (QStringList{
                      QStringLiteral("NombreCliente"), QStringLiteral("Contacto"),
                      QStringLiteral("emailContacto"), QStringLiteral("TelefonoContacto"),
                      QStringLiteral("RFC"), QStringLiteral("Nombre"), QStringLiteral("calle"),
                      QStringLiteral("noExterior"), QStringLiteral("noInterior"), QStringLiteral("colonia"),
                      QStringLiteral("localidad"), QStringLiteral("referencia"), QStringLiteral("municipio"),
                      QStringLiteral("estado"), QStringLiteral("pais"), QStringLiteral("codigoPostal")}));
        EXPECT_TRUE(hijo(k, "Receptor/referencia").text().isEmpty());
        EXPECT_EQ(hijo(k, "Receptor/pais").text(), QString::fromUtf8("México"));
        // The state travels as the customer's record has it, blanks included.
        EXPECT_EQ(hijo(k, "Receptor/estado").text(), QStringLiteral(" CDMX "));
        const QDomElement concepto = hijo(k, "Conceptos/ConceptoR");
        // The quantity and the unit price go with four decimals and the amount with two.
        // facturaEnMemoria gives the line no unit, so "Pza." is the default of this route, where
        // the sealed document states "NA".
        const std::pair<const char*, const char*> atributos[] = {
            {"cantidad", "1.0000"},        {"unidad", "Pza."},
            {"noIdentificacion", "1"},     {"descripcion", "Producto 1"},
            {"valorUnitario", "100.0000"}, {"importe", "100.00"}};
        for (const auto& [nombre, esperado] : atributos)
            EXPECT_EQ(concepto.attribute(QString::fromLatin1(nombre)), QString::fromLatin1(esperado))
                << nombre;
        EXPECT_EQ(hijos(concepto), QStringList{QStringLiteral("DetalleConcepto")});
        EXPECT_EQ(hijo(concepto, "DetalleConcepto/TipoCalculo").text(), QStringLiteral("PARTIDA"));
        EXPECT_EQ(hijos(hijo(k, "Impuestos")), c.impuestos);
        EXPECT_EQ(hijos(hijo(k, "Impuestos/Traslados/TrasladoR")),
                  (QStringList{QStringLiteral("Impuesto"), QStringLiteral("Tasa"), QStringLiteral("Importe"),
                               QStringLiteral("NombreImpuesto")}));
        EXPECT_EQ(hijo(k, "Impuestos/Traslados/TrasladoR/NombreImpuesto").text(),
                  QStringLiteral("IVA (IVA 16%)"));
        // The invoice with every extra is 100 + 16 + 3 - 10 = 109: the ISH is added and the
        // withheld ISR taken off. Without them it is 116.
        if (c.ish > 0) {
            EXPECT_EQ(hijos(hijo(k, "ComplementoImpuestosLocales")),
                      (QStringList{QStringLiteral("TotaldeRetenciones"), QStringLiteral("TotaldeTraslados"),
                                   QStringLiteral("TrasladosLocales")}));
            EXPECT_EQ(hijo(k, "ComplementoImpuestosLocales/TrasladosLocales/TrasladoLocalR/Importe").text(),
                      QStringLiteral("3"));
            EXPECT_EQ(hijo(k, "Impuestos/Retenciones/RetencionR/NombreImpuesto").text(),
                      QStringLiteral("ISR (ISR 10%)"));
            EXPECT_EQ(hijo(k, "total").text(), QStringLiteral("109"));
        } else {
            EXPECT_EQ(hijo(k, "total").text(), QStringLiteral("116"));
        }
    }
}

// Sends the UUID and an address and leaves the mailing to the provider. An answer that does not
// mention OperacionExitosa counts as a failure, with its error kept for the user, so silence is
// never taken for a sent invoice.
TEST(ConexionRemota, EnviarCFDILlevaUUIDYCorreoYLeeSuRespuesta) {
    AutoridadPrueba autoridad;
    ServidorFalso servidor(autoridad);
    const struct {
        const char* nombre;
        std::string resultado;
        bool exitosa;
        QString error;
    } casos[] = {
        {"enviado", "<OperacionExitosa>true</OperacionExitosa>", true, {}},
        {"sin OperacionExitosa", "<ErrorGeneral>Buzón lleno</ErrorGeneral>", false,
         QString::fromUtf8("Buzón lleno")},
    };
    platform::net::HttpSettings red;
    red.caFile = autoridad.ca();
    const ConexionRemotaSoap servicio(DireccionConexionRemota(servidor.url()), red);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The responder refers to the case of this turn, so it is replaced on each one before the
        // call that uses it.
        servidor.responder = [&](const PeticionFalsa&) {
            return RespuestaFalsa(200, respuestaRemota("EnviarCFDI", c.resultado));
        };
        const RespuestaOperacion r = servicio.EnviarCFDI(
            {QStringLiteral("EKU9003173C9"), QStringLiteral("demo"), QStringLiteral("clave")},
            Factura32Prueba::kUUID32, QStringLiteral("a@b.mx"));
        EXPECT_EQ(r.OperacionExitosa, c.exitosa);
        EXPECT_EQ(r.ErrorGeneral, c.error);
        const QDomElement op = operacionDe(servidor.peticiones().back());
        EXPECT_EQ(servidor.peticiones().back().encabezado("SOAPAction"), "\"http://tempuri.org/EnviarCFDI\"");
        EXPECT_EQ(hijos(op), (QStringList{QStringLiteral("credenciales"), QStringLiteral("uuid"),
                                          QStringLiteral("email")}));
        EXPECT_EQ(hijo(op, "uuid").text(), Factura32Prueba::kUUID32);
        EXPECT_EQ(hijo(op, "email").text(), QStringLiteral("a@b.mx"));
    }
    // An answer without its result gives none.
    servidor.responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, sobreSoap(R"(<EnviarCFDIResponse xmlns="http://tempuri.org/"/>)"));
    };
    // An answer without the result element is different from one that reports a failure: there is
    // nothing to interpret, so the call throws instead of returning an empty result that would
    // look like a rejection.
    EXPECT_THROW(servicio.EnviarCFDI({}, Factura32Prueba::kUUID32, QStringLiteral("a@b.mx")),
                 platform::net::NetError);
}

// The account's password never travels in the clear nor to a server nobody vouches for.
TEST(ConexionRemota, UnaDireccionSinCifrarOUnServidorNoConfiableSeRechazan) {
    AutoridadPrueba autoridad;
    // The first server would be accepted by its certificate but is addressed without encryption;
    // the second is encrypted but its certificate comes from an authority that the settings do not
    // name. Either one alone has to stop the call.
    const struct {
        const char* nombre;
        bool confiable;
        bool http;
    } casos[] = {{"http", true, true}, {"certificado ajeno", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ServidorFalso servidor(autoridad, c.confiable);
        servidor.responder = [](const PeticionFalsa&) {
            return RespuestaFalsa(200,
                                  respuestaRemota("EnviarCFDI", "<OperacionExitosa>true</OperacionExitosa>"));
        };
        // The address is built first and its scheme changed afterwards, so the plain case reaches
        // the client as it is, without DireccionConexionRemota getting a chance to change it.
        QString direccion = DireccionConexionRemota(servidor.url());
        if (c.http)
            direccion.replace(QStringLiteral("https://"), QStringLiteral("http://"));
        platform::net::HttpSettings red;
        red.caFile = autoridad.ca();
        try {
            ConexionRemotaSoap(direccion, red)
                .EnviarCFDI(
                    {QStringLiteral("EKU9003173C9"), QStringLiteral("demo"), QStringLiteral("secreta")},
                    Factura32Prueba::kUUID32, QStringLiteral("a@b.mx"));
            // Reached just when no exception was thrown; it records the failure and lets the check
            // on the server's requests run as well.
            ADD_FAILURE() << "the call went through";
        } catch (const platform::net::HttpError& e) {
            // mayHaveArrived() tells the caller whether the request could have reached the
            // provider. Here it is refused before sending, so repeating it cannot create a second
            // invoice.
            EXPECT_FALSE(e.mayHaveArrived());
            EXPECT_FALSE(e.message().contains(QStringLiteral("secreta")));
        }
        // The answer alone would not prove it: the server must not have seen a request, since the
        // password travels inside one.
        EXPECT_TRUE(servidor.peticiones().empty());
    }
}

// The settings hold one address for the provider, and this service derives its own from it. The
// host and port stay and another service's path is replaced; an address without a scheme gets
// https, and one that already ends in this service's file is left as it is.
TEST(ConexionRemota, LaDireccionEsLaDelProveedorConLaRutaDelServicio) {
    const std::pair<const char*, const char*> casos[] = {
        {"https://prov.mx", "https://prov.mx/ConexionRemotaCFDI32/ConexionRemota.asmx"},
        {"https://prov.mx:8443/WSTFD/WSTFD.svc",
         "https://prov.mx:8443/ConexionRemotaCFDI32/ConexionRemota.asmx"},
        {"prov.mx", "https://prov.mx/ConexionRemotaCFDI32/ConexionRemota.asmx"},
        {"https://prov.mx/otra/ConexionRemota.asmx", "https://prov.mx/otra/ConexionRemota.asmx"},
        {"", ""}};
    for (const auto& [dada, esperada] : casos)
        EXPECT_EQ(DireccionConexionRemota(QString::fromLatin1(dada)), QString::fromLatin1(esperada)) << dada;
}

// The invoice the provider generated and stamped is stored here under the provider's series and
// folio, with the date chosen for it, and mailed by the provider to each address.
TEST_P(Factura32Prueba, LaGeneracionRemotaGuardaLoQueElProveedorTimbro) {
    nota(1, {{1, 100, 2}});
    nota(2, {{2, 50}});
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET Correo2 = 'pagos@cliente.mx'"));
    const TSolicitudFactura s = solicitud({1, 2});
    // Stands for the provider's work: the document is built from the same notes under its series F
    // and folio 77, then stamped. The responder refers to this variable, so it has to outlive the
    // calls to the service.
    const QByteArray generado = timbra32(ConstruyeFactura32(*ctx, s, QStringLiteral("F"), 77).Xml, kUUID32);
    proveedor->responder = [&](const PeticionFalsa& p) {
        if (p.operacion() == "GenerarCFDIv32")
            return RespuestaFalsa(
                200, respuestaRemota("GenerarCFDIv32", "<OperacionExitosa>true</OperacionExitosa>"
                                                       "<XML>" +
                                                           XmlEscapado(generado) + "</XML>"));
        // The address in the request decides the answer, so that one mailing succeeds and the
        // other fails within a single call to EnviarCorreos.
        const bool pagos = p.cuerpo.find("pagos@") != std::string::npos;
        return RespuestaFalsa(
            200, respuestaRemota("EnviarCFDI", pagos ? "<OperacionExitosa>false</OperacionExitosa>"
                                                       "<ErrorGeneral>Buzón lleno</ErrorGeneral>"
                                                       "<ErrorDetallado>552</ErrorDetallado>"
                                                     : "<OperacionExitosa>true</OperacionExitosa>"));
    };
    TFacElectronica fac(*ctx);
    fac.ArchivoCA = autoridad.ca();
    // The date chosen is different from the day the document was built on, which lets the check on
    // FechaFactura tell one from the other.
    TResultadoRemota r = fac.Generar(s, QDate(2026, 11, 30));
    ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Folio.Referencia(), QStringLiteral("F77"));
    // The last request is still that of the generation, because the mails go out further down.
    const QDomElement k = hijo(operacionDe(proveedor->peticiones().back()), "comprobante");
    EXPECT_EQ(hijo(k, "Receptor/RFC").text(), QStringLiteral("CACX7605101P8"));
    // Note 1 is 200 and note 2 is 50; with 16 % of IVA the 250 become 290, the total that the QR
    // repeats.
    EXPECT_EQ(hijo(k, "total").text(), QStringLiteral("290"));
    EXPECT_EQ(hijos(hijo(operacionDe(proveedor->peticiones().back()), "credenciales")).size(), 3);
    EXPECT_EQ(hijo(operacionDe(proveedor->peticiones().back()), "credenciales/Cuenta").text(),
              QStringLiteral("demo"));

    EXPECT_EQ(valor(QStringLiteral("SELECT Serie FROM Tbl_App_CFDIs WHERE Folio = '77'")).toString(),
              QStringLiteral("F"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = 77")).toInt(), 2);
    EXPECT_EQ(lista(QStringLiteral("SELECT Descripcion FROM Tbl_App_KardexCFDI WHERE Folio = 77")),
              (QStringList{QStringLiteral("Producto 1"), QStringLiteral("Producto 2")}));
    for (int id : {1, 2}) {
        const auto n = platform::db::first(
            ctx->cnn,
            QStringLiteral("SELECT Factura, SerieFactura, UUIDFactura, ClienteFactura, FechaFactura FROM "
                           "Tbl_App_Saldos WHERE Id = :id"),
            {{QStringLiteral("id"), id}});
        EXPECT_EQ(n->value(0).toString(), QStringLiteral("77"));
        EXPECT_EQ(n->value(1).toString(), QStringLiteral("F"));
        EXPECT_EQ(n->value(2).toString(), kUUID32);
        EXPECT_EQ(n->value(3).toInt(), kCliente);
        // The notes keep the date the user chose, and not the one in the generated document.
        EXPECT_EQ(n->value(4).toDateTime().date(), QDate(2026, 11, 30));
    }
    // The provider numbers it: the shop's counter is not touched.
    EXPECT_EQ(contador(), 40);
    QString error;
    EXPECT_EQ(DatosQR(LeeSegmentosQR(ModulosDeImagen(QImage(r.ArchivoQR), 4, 3), &error)),
              QByteArray("?re=EKU9003173C9&rr=CACX7605101P8&tt=290&id=") + kUUID32.toUtf8());
    EXPECT_TRUE(QFile::exists(r.Carpeta + r.ArchivoXml));
    EXPECT_TRUE(QFile::exists(r.Carpeta + r.ArchivoPdf));

    // One message per address, in the order given. The failure of one does not stop the others,
    // and the provider's error and detail are joined into the text for the user.
    EXPECT_EQ(
        fac.EnviarCorreos(r.UUID, {QStringLiteral("xochilt@cliente.mx"), QStringLiteral("pagos@cliente.mx")}),
        (QStringList{
            QStringLiteral("Factura enviada correctamente al correo: xochilt@cliente.mx"),
            QString::fromUtf8("El envío de la factura al correo: pagos@cliente.mx ha fallado, por las "
                              "siguientes razones: Buzón lleno, 552, Por favor corrige los datos y "
                              "presiona el botón \"Enviar de Nuevo\", Gracias!")}));
    EXPECT_EQ(proveedor->cuenta("EnviarCFDI"), 2);
}

// A failure storing a generated invoice keeps its XML and CFDI record and nothing else; storing
// it again completes it without a second record, with or without a series.
TEST_P(Factura32Prueba, UnFalloTrasLaGeneracionRemotaNoDejaNadaAMedias) {
    // The series is optional for the provider. Without one the reference is just "77", and finding
    // the stored record again must still work, which is what the second turn is for.
    for (const QString& serie : {QStringLiteral("F"), QString()}) {
        SCOPED_TRACE(serie.toStdString());
        restaura32();
        nota(1, {{1, 100}});
        nota(2, {{2, 50}});
        const TSolicitudFactura s = solicitud({1, 2});
        const QByteArray generado = timbra32(ConstruyeFactura32(*ctx, s, serie, 77).Xml, kUUID32);
        proveedor->responder = [&](const PeticionFalsa&) {
            return RespuestaFalsa(
                200, respuestaRemota("GenerarCFDIv32", "<OperacionExitosa>true</OperacionExitosa><XML>" +
                                                           XmlEscapado(generado) + "</XML>"));
        };
        sql(QStringLiteral("ALTER TABLE Tbl_App_KardexCFDI RENAME TO Apartada"));
        TFacElectronica fac(*ctx);
        fac.ArchivoCA = autoridad.ca();
        TResultadoRemota r = fac.Generar(s, QDate(2026, 12, 1));
        // Put back before the fatal assertion, so that a failure does not leave the table under
        // its other name, and so that Completar finds it.
        sql(QStringLiteral("ALTER TABLE Apartada RENAME TO Tbl_App_KardexCFDI"));
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Incompleta))
            << r.Mensaje.toStdString();
        EXPECT_EQ(r.Folio.Referencia(), serie + QStringLiteral("77"));
        EXPECT_TRUE(QFile::exists(r.Carpeta + r.ArchivoXml));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI")).toInt(), 0);
        // Unlike the route stamped here, where the notes are already on folio 41 when the rows
        // fail, these still read 0: the number is not known until the provider answers, and it is
        // written to the notes together with the rows.
        EXPECT_EQ(lista(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos")), (QStringList{"0", "0"}));

        ASSERT_TRUE(fac.Completar(r)) << r.Mensaje.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI")).toInt(), 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCFDI")).toInt(), 2);
        // In SQL a comparison with NULL is not true, so an absent series is turned into an empty
        // text on both sides: COALESCE for the column, and a non-null empty string for the
        // parameter.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '77' AND "
                                       "COALESCE(SerieFactura, '') = :s"),
                        {{QStringLiteral("s"), serie.isNull() ? QStringLiteral("") : serie}})
                      .toInt(),
                  2);
        // The QR is one of the files that the completion has to leave, beside the rows.
        EXPECT_TRUE(QFile::exists(r.ArchivoQR));
        borraFactura();
    }
}

TEST_P(Factura32Prueba, UnaGeneracionRemotaRechazadaOFallidaNoGuardaNada) {
    nota(1, {{1, 100}});
    // Rechazada separates a provider that answered no from a service that failed. Both end as
    // SinEmitir with nothing stored, but their messages differ, and the caller can tell which of
    // the two happened.
    const struct {
        const char* nombre;
        RespuestaFalsa respuesta;
        QString mensaje; // how it starts
        bool rechazada;
    } casos[] = {
        {"rechazada",
         RespuestaFalsa(200, respuestaRemota("GenerarCFDIv32",
                                             "<OperacionExitosa>false</OperacionExitosa><ErrorGeneral>"
                                             "Usuario invalido</ErrorGeneral><ErrorDetallado>detalle"
                                             "</ErrorDetallado>")),
         QString::fromUtf8(
             "Creación de la factura fallida Error: Usuario invalido, por favor intente de nuevo, gracias. "
             "Mas Detalles: detalle"),
         true},
        {"falla del servicio", RespuestaFalsa(500, faltaSoap("s:Server", "Error interno")),
         QStringLiteral("SoapFault Error generado en el proceso de enviado de factura a FEL. Mensaje: "),
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        proveedor->responder = [&](const PeticionFalsa&) { return c.respuesta; };
        TFacElectronica fac(*ctx);
        fac.ArchivoCA = autoridad.ca();
        const TResultadoRemota r = fac.Generar(solicitud({1}), QDate(2026, 12, 1));
        EXPECT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::SinEmitir));
        // Compared by its start, as the text of the fault itself follows the colon.
        EXPECT_TRUE(r.Mensaje.startsWith(c.mensaje)) << r.Mensaje.toStdString();
        EXPECT_EQ(r.Rechazada, c.rechazada);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = 1")).toString(),
                  QStringLiteral("0"));
    }
}

// Another till invoices one of the notes while the provider generates this invoice: the stamped
// document and its record are kept, but no row takes the note from the other invoice.
TEST_P(Factura32Prueba, UnaNotaQueOtraCajaFacturoEntreTantoNoSeLeQuita) {
    nota(1, {{1, 100}});
    nota(2, {{2, 50}});
    const TSolicitudFactura s = solicitud({1, 2});
    const QByteArray generado = timbra32(ConstruyeFactura32(*ctx, s, QStringLiteral("F"), 77).Xml, kUUID32);
    // A second session on the same installation, opened on this thread; a database connection in
    // Qt has to be used from the thread that created it, so the responder cannot run the update
    // itself.
    std::unique_ptr<TContexto> otra = instalacion->abrir();
    proveedor->responder = [&](const PeticionFalsa&) {
        // The other till's session runs on this thread, which keeps serving events while it waits.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                // The call blocks the server's thread until the update is done, so the note is
                // taken after the request left and before the answer arrives. It needs the test's
                // thread to be processing events, and would deadlock if the responder ran on that
                // same thread.
                platform::db::exec(otra->cnn,
                                   QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '90' WHERE Id = 2"));
            },
            Qt::BlockingQueuedConnection);
        return RespuestaFalsa(
            200, respuestaRemota("GenerarCFDIv32", "<OperacionExitosa>true</OperacionExitosa><XML>" +
                                                       XmlEscapado(generado) + "</XML>"));
    };
    TFacElectronica fac(*ctx);
    fac.ArchivoCA = autoridad.ca();
    TResultadoRemota r = fac.Generar(s, QDate(2026, 12, 1));
    EXPECT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Incompleta));
    EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("La nota 2 ya está en otra factura")))
        << r.Mensaje.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI")).toInt(), 0);
    // Note 1 was free and still is not taken: the invoice's rows are written for both notes or for
    // neither.
    EXPECT_EQ(lista(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos")), (QStringList{"0", "90"}));
    // Trying again does not help while note 2 belongs to invoice 90; the clash is checked on each
    // attempt and not just on the first.
    EXPECT_FALSE(fac.Completar(r));
}

namespace {

// The invoicing window in the 3.2 modes, driven as a user does: the issuer's certificate and
// data, a customer with mail, the provider on loopback and a mail server that the test
// authority vouches for.
class Factura32Ventana : public PrincipalPrueba {
protected:
    Factura32Ventana() : PrincipalPrueba(RegistrarFacturacion) {}
    // Made once for the run: making a key pair is slow.
    static const CertificadoPrueba& certificado() {
        // The folder is declared before the certificate: it has to exist when the files are made,
        // and as statics are destroyed in reverse order it is removed last.
        static const QTemporaryDir dir;
        static const CertificadoPrueba cer = creaCertificado(dir.path());
        return cer;
    }

    // Declared before the servers that use its certificates, so it is destroyed after them.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> proveedor;
    std::unique_ptr<SmtpFalso> correo, correoAjeno;
    std::vector<TResultadoEmision> impresas;

    void SetUp() override {
        PrincipalPrueba::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 12, 1), QTime(10, 30, 0)));
        InstalarPlantillasDeFabrica(p->RutaInstalacion);
        const CertificadoPrueba& cer = certificado();
        // Settings by their number: the certificate, its key and the password first, then the
        // issuer's name, RFC, regime and place of issue, and last the three credentials of the
        // provider's account.
        const std::pair<int, QString> datos[] = {{147, cer.cer},
                                                 {148, cer.key},
                                                 {149, cer.clave},
                                                 {15, QStringLiteral("ESCUELA KEMPER URGATE")},
                                                 {16, QStringLiteral("EKU9003173C9")},
                                                 {146, QStringLiteral("601 General de Ley Personas Morales")},
                                                 {9, QString::fromUtf8("Querétaro, Querétaro")},
                                                 {71, QStringLiteral("EKU9003173C9")},
                                                 {72, QStringLiteral("demo")},
                                                 {73, QStringLiteral("clave-fel")}};
        for (const auto& [id, v] : datos)
            GuardaConfiguracionId(*p, id, v);
        p->ConfIVA = 16;
        p->Configuracion->ConfFacturacion33.SetDat(1, QStringLiteral("0"));
        // The next invoice numbered by the shop is A41, which is what the tests count from.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 40, FacturaSerie = 'A'"));
        insertarProducto(p->cnn, 1);
        insertarCliente(p->cnn, FacturaPrueba::kCliente,
                        {{QStringLiteral("Nombre"), QStringLiteral("Xochilt Casas")},
                         {QStringLiteral("RazonSocial"), QStringLiteral("XOCHILT CASAS CHAVEZ")},
                         {QStringLiteral("RFC"), QStringLiteral("CACX7605101P8")},
                         {QStringLiteral("Correo"), QStringLiteral("xochilt@cliente.mx")}});
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        // The loopback server has an address of its own for each test, so it is stored here, once
        // the server exists.
        p->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, proveedor->url(), QVGlobal);
        FrmTimbrado->ArchivoCA = autoridad.ca();
        const auto servidor = [](const QString& certificado, const QString& llave) {
            QFile c(certificado), k(llave);
            c.open(QIODevice::ReadOnly);
            k.open(QIODevice::ReadOnly);
            // QSslKey has to be told the algorithm: these keys are elliptic curve ones, and read
            // as another kind they would give a null key.
            return std::make_unique<SmtpFalso>(QSslCertificate(c.readAll()), QSslKey(k.readAll(), QSsl::Ec));
        };
        correo = servidor(autoridad.certificado(), autoridad.llave());
        correoAjeno = servidor(autoridad.certificadoAjeno(), autoridad.llaveAjena());
        // Each invoice mailed over TLS, with the stored message.
        const std::pair<QString TConfCampos::*, QString> cuenta[] = {
            {&TConfCampos::ConfCorreoAut, QStringLiteral("1")},
            {&TConfCampos::ConfCuenta, QStringLiteral("facturas@tienda.mx")},
            {&TConfCampos::ConfSMTPServer, QStringLiteral("127.0.0.1")},
            {&TConfCampos::ConfSMTPPuerto, QString::number(correo->puerto())},
            {&TConfCampos::ConfMensajeSiempre, QStringLiteral("0")},
            {&TConfCampos::ConfUsarTLS, QStringLiteral("1")}};
        // Each entry pairs a member of the context with its value. Inside this loop the name valor
        // is the text of the pair and hides the fixture's query method.
        for (const auto& [campo, valor] : cuenta)
            (*p).*campo = valor;
    }
    void TearDown() override {
        // The window goes first, while the servers and the session it works with are still there;
        // deleting a null pointer does nothing, so a test that never opened it can end here too.
        // The clock is released so that its fixed time does not reach the next test.
        delete FrmFacturacion.data();
        proveedor.reset();
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    TFrmFacturacion* abrir(int tipoFactura) {
        // The mode has to be set before the window is opened, because the controls it shows depend
        // on it.
        p->ConfTipoFactura = tipoFactura;
        mostrarSinMenu();
        ejecutar("AcFacturacion");
        TFrmFacturacion* v = FrmFacturacion;
        // If the action did not open the window the result is null, and the callers stop on that.
        // Otherwise printing is replaced by a list of the results, so the tests can count what
        // would have been printed and with which template.
        if (v) {
            v->ArchivoCA = autoridad.ca();
            v->ImprimirFactura = [this](const TResultadoEmision& r) { impresas.push_back(r); };
        }
        return v;
    }
    // The user adds note `nota` by its number, ticks payment in instalments and generates.
    void generar(TFrmFacturacion* v, int nota) {
        // A number left from the previous invoice would be joined to the one typed here. As these
        // assertions are fatal, a failure leaves this helper without pressing the button.
        ASSERT_TRUE(v->TxtNota->text().isEmpty());
        teclas(v->TxtNota, QString::number(nota));
        tecla(v->TxtNota, Qt::Key_Return);
        ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{nota});
        // Ticked on each invoice so that the tests can see afterwards whether the window went back
        // to its initial options.
        v->ChkParcialidades->setChecked(true);
        v->Button1->click();
    }
    QString factura(int nota) {
        return valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = :id"),
                     {{QStringLiteral("id"), nota}})
            .toString();
    }
};

// "CFDi Timbrado FEL": the invoice is sealed here, stamped by the provider's 3.2 service, stored,
// mailed over a verified connection and printed with its own template.
TEST_P(Factura32Ventana, ConTimbradoFELSeTimbraSeEnviaYSeImprime) {
    // Each stamp with a UUID of its own.
    std::atomic<int> timbres = 0;
    proveedor->responder = [&timbres](const PeticionFalsa& r) {
        return RespuestaFalsa(200,
                              timbrado32(DocumentoEnviado(r.cuerpo),
                                         Factura32Prueba::kUUID32.chopped(1) + QString::number(timbres++)));
    };
    TFrmFacturacion* v = abrir(5);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->CmbUsoCFDI->isVisibleTo(v));
    EXPECT_TRUE(v->FechaFac->isVisibleTo(v));
    EXPECT_TRUE(v->BtnIne->isVisibleTo(v));
    const struct {
        const char* nombre;
        SmtpFalso* servidor;
        bool recibido;
    } casos[] = {{"servidor de correo verificado", correo.get(), true},
                 {"servidor de correo sin verificar", correoAjeno.get(), false}};
    int nota = 7, folio = 41;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        notaDeVenta(p->cnn, nota, 100, FacturaPrueba::kCliente);
        p->ConfSMTPPuerto = QString::number(c.servidor->puerto());
        v->FormActivate();
        // The messages add up from one invoice to the next; without this the second case could
        // pass or fail on a message of the first.
        dialogos.shown.clear();
        generar(v, nota);
        EXPECT_EQ(factura(nota), QString::number(folio));
        EXPECT_EQ(valor(QStringLiteral("SELECT VersionTimbrado FROM Tbl_App_CFDIs WHERE Folio = :f"),
                        {{QStringLiteral("f"), QString::number(folio)}})
                      .toString(),
                  QStringLiteral("1.0"));
        EXPECT_EQ(c.servidor->correos.size(), c.recibido ? 1 : 0);
        EXPECT_EQ(dialogos.shown.contains(QString::fromUtf8("Envío de correo fallido!")), !c.recibido)
            << dialogos.shown.join(u'\n').toStdString();
        // Printed all the same, through the 3.2 template.
        ASSERT_EQ(impresas.size(), static_cast<size_t>(folio - 40));
        EXPECT_EQ(impresas.back().Plantilla, QStringLiteral("CFDi"));
        EXPECT_FALSE(v->ChkParcialidades->isChecked());
        EXPECT_TRUE(v->txtnocliente->text().isEmpty());
        EXPECT_FALSE(v->Facturando);
        EXPECT_TRUE(v->Button1->isEnabled());
        ++nota;
        ++folio;
    }
    ASSERT_EQ(correo->correos.size(), 1);
    EXPECT_TRUE(correo->correos[0].cifrado);
    EXPECT_TRUE(correo->correos[0].datos.contains("Factura: A41 Enviada por:"));
}

// "CFDi Conexión Remota FEL": the provider generates the invoice from its records; the window
// stores it, has the provider mail it and prints it, or says why not.
TEST_P(Factura32Ventana, ConConexionRemotaElProveedorGeneraLaFactura) {
    AutoridadPrueba otra;
    // Its certificate is from the other authority, so the window, which is given just the
    // fixture's, has to refuse to connect to it.
    ServidorFalso ajeno(otra);
    struct Caso {
        const char* nombre;
        std::function<RespuestaFalsa(const QByteArray& generado)> responde;
        QString direccion; // of the provider; empty: the fixture's
        QString mensaje;   // how the message starts
        QString factura;   // what the note keeps
        // Whether the window returns to its initial options. It does when the provider has
        // answered, be it with an invoice or with a rejection; when the connection fails the
        // options stay, so the user can try again without entering them anew.
        bool opcionesLimpias;
    };
    const std::vector<Caso> casos = {
        {"generada",
         [](const QByteArray& generado) {
             return RespuestaFalsa(
                 200, respuestaRemota("GenerarCFDIv32", "<OperacionExitosa>true</OperacionExitosa>"
                                                        "<XML>" +
                                                            XmlEscapado(generado) + "</XML>"));
         },
         {},
         QStringLiteral("Factura enviada correctamente al correo: xochilt@cliente.mx"),
         QStringLiteral("77"),
         true},
        {"rechazada",
         [](const QByteArray&) {
             return RespuestaFalsa(200, respuestaRemota("GenerarCFDIv32",
                                                        "<OperacionExitosa>false</OperacionExitosa>"
                                                        "<ErrorGeneral>Sin timbres</ErrorGeneral>"
                                                        "<ErrorDetallado>0</ErrorDetallado>"));
         },
         {},
         QString::fromUtf8(
             "Creación de la factura fallida Error: Sin timbres, por favor intente de nuevo, gracias. "
             "Mas Detalles: 0"),
         QStringLiteral("0"),
         true},
        {"servidor sin verificar", [](const QByteArray&) { return RespuestaFalsa(200, {}); }, ajeno.url(),
         QStringLiteral("HttpError Error generado en el proceso de enviado de factura a FEL. Mensaje: "),
         QStringLiteral("0"), false},
    };
    TFrmFacturacion* v = abrir(3);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ChkRetencion->isVisibleTo(v));
    EXPECT_FALSE(v->BtnIne->isVisibleTo(v));
    int nota = 7;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new note for each case, since the first one ends up invoiced and could not be chosen
        // again.
        notaDeVenta(p->cnn, nota, 100, FacturaPrueba::kCliente);
        TSolicitudFactura s;
        s.Notas = {nota};
        s.Cliente = FacturaPrueba::kCliente;
        const QByteArray generado =
            timbra32(ConstruyeFactura32(*p, s, QStringLiteral("F"), 77).Xml, Factura32Prueba::kUUID32);
        proveedor->responder = [&](const PeticionFalsa& r) {
            // One server answers both operations: generating gives the answer of the case, and
            // mailing succeeds.
            if (r.operacion() == "EnviarCFDI")
                return RespuestaFalsa(
                    200, respuestaRemota("EnviarCFDI", "<OperacionExitosa>true</OperacionExitosa>"));
            return c.responde(generado);
        };
        p->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL,
                                      c.direccion.isEmpty() ? proveedor->url() : c.direccion, QVGlobal);
        v->FechaFac->setDate(QDate(2026, 11, 30));
        dialogos.shown.clear();
        const size_t impresasAntes = impresas.size();
        generar(v, nota);
        EXPECT_TRUE(std::any_of(dialogos.shown.begin(), dialogos.shown.end(), [&](const QString& m) {
            return m.startsWith(c.mensaje);
        })) << dialogos.shown.join(u'\n').toStdString();
        EXPECT_EQ(factura(nota), c.factura);
        // Just the generated invoice is printed; the two failures must leave the list as it was.
        EXPECT_EQ(impresas.size(), impresasAntes + (c.factura == QLatin1String("77") ? 1 : 0));
        EXPECT_EQ(v->ChkParcialidades->isChecked(), !c.opcionesLimpias);
        EXPECT_FALSE(v->Facturando);
        EXPECT_TRUE(v->Button1->isEnabled());
        v->ChkParcialidades->setChecked(false);
        ++nota;
    }
    EXPECT_EQ(
        valor(QStringLiteral("SELECT FechaFactura FROM Tbl_App_Saldos WHERE Id = 7")).toDateTime().date(),
        QDate(2026, 11, 30));
    EXPECT_EQ(impresas.front().Plantilla, QStringLiteral("CFDi"));
    // The provider numbers the remote invoices: the shop's counter stays.
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 40);
}

// "Facturación Automática" under the remote generation: the provider generates each customer's
// invoice, the window stores it, has the provider mail it and prints it.
TEST_P(Factura32Ventana, UnLoteConConexionRemotaGeneraCadaFacturaYLaImprime) {
    int folio = 76;
    // The count is raised on each generation and not on a mailing, so the first invoice is 77. Its
    // two digits replace the last two of the UUID, which keeps the length and makes each one
    // different.
    proveedor->responder = [&folio](const PeticionFalsa& r) {
        if (r.operacion() == "EnviarCFDI")
            return RespuestaFalsa(200,
                                  respuestaRemota("EnviarCFDI", "<OperacionExitosa>true</OperacionExitosa>"));
        ++folio;
        return RespuestaFalsa(
            200, generadoRemoto(r, folio, Factura32Prueba::kUUID32.chopped(2) + QString::number(folio)));
    };
    // Both notes are of the same customer, so the batch has to put them into a single invoice;
    // that is why one request is expected below and both notes end with 77.
    notaDeVenta(p->cnn, 7, 100, FacturaPrueba::kCliente);
    notaDeVenta(p->cnn, 8, 50, FacturaPrueba::kCliente);
    TFrmFacturacion* v = abrir(3);
    ASSERT_NE(v, nullptr);
    // The click that opens the batch window does not return until that window closes, so the
    // user's steps are queued beforehand and run from the window's own event loop.
    QTimer::singleShot(0, [this] {
        TFrmFacturacionAutomatica* b = FrmFacturacionAutomatica;
        ASSERT_TRUE(b && b->isVisible());
        b->TxtCliente->setText(QString::number(FacturaPrueba::kCliente));
        // Setting the text from code does not emit returnPressed, the signal that makes the window
        // take the customer, so it is emitted by hand.
        emit b->TxtCliente->returnPressed();
        // The answer to the confirmation has to be queued before the click, which does not come
        // back until the batch has finished. Rejecting the window afterwards is what lets the
        // outer click return.
        dialogos.queueYes();
        b->BitBtn5->click();
        b->reject();
    });
    v->BtnFacturacionAuto->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Ha terminado el proceso de generación de facturación automática\n"
                             "Cliente No. 5 Xochilt Casas: factura F77"));
    EXPECT_EQ(proveedor->cuenta("GenerarCFDIv32"), 1);
    EXPECT_TRUE(dialogos.shown.contains(
        QStringLiteral("Factura enviada correctamente al correo: xochilt@cliente.mx")));
    for (int nota : {7, 8})
        EXPECT_EQ(factura(nota), QStringLiteral("77"));
    ASSERT_EQ(impresas.size(), 1u);
    EXPECT_EQ(impresas[0].Plantilla, QStringLiteral("CFDi"));
    EXPECT_EQ(impresas[0].Folio.Referencia(), QStringLiteral("F77"));
    // Both marks are set while the batch works; left on, they would make the window treat the next
    // invoice as part of a batch or as still running.
    EXPECT_FALSE(v->DesdeFacAutomatica);
    EXPECT_FALSE(v->Facturando);
}

QUVO_MOTORES(Factura32Ventana);

} // namespace
