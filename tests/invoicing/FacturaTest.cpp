#include "FacturaPrueba.h"
#include "ReferenciaSat.h"
#include "invoicing/Comprobante40.h"
#include "invoicing/EmisionFactura.h"
#include "invoicing/OpenSSL.h"
#include "platform/core/Clock.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using prueba::atributo;
using prueba::atributos;
using prueba::LineaNota;

const QString kHoja = QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt");

class FacturaTest : public prueba::FacturaPrueba {};

struct Dorada {
    const char* nombre;
    // Stores the notes and says what to invoice.
    std::function<TSolicitudFactura(FacturaTest&)> prepara;
    // What this invoice must show beyond the common checks.
    std::function<void(const TFacturaConstruida&)> revisa;
};

TEST_P(FacturaTest, FacturasDoradas) {
    const Dorada casos[] = {
        {"detallada con todos los impuestos",
         [](FacturaTest& t) {
             t.nota(1, {{1, 100, 2, 16, 0, false, 0,
                         QStringLiteral("  A&B | Caf\u00e9  \u00abx\u00bb \u20ac <1> \"2\" 'y' ")},
                        {2, 50.5, 1.5, 8},
                        {3, 30, 1, 0},
                        {5, 12, 1, 0},
                        {1, 80, 1, 16, 26.5},
                        {4, 20, 3, 16, 1.5, true},
                        {0, -25}});
             t.nota(2, {{1, 10, 1, 16, 0, false, 0, QStringLiteral("Segunda\r\nl\u00ednea")}});
             TSolicitudFactura s = t.solicitud({1, 2});
             s.Opciones.Retencion = true;
             s.Opciones.TasaRetencionIVA = 10.6667;
             s.Opciones.RetencionISR = true;
             s.Opciones.TasaRetencionISR = 10;
             s.Credito = true;
             s.Parcialidades = true;
             return s;
         },
         [](const TFacturaConstruida& f) {
             // The name is escaped once by the writer and enters the original string as it stands.
             EXPECT_TRUE(f.Xml.contains("Descripcion=\"A&amp;B Caf\xc3\xa9 \xc2\xab"
                                        "x\xc2\xbb \xe2\x82\xac &lt;1&gt; &quot;2&quot; 'y'\""));
             EXPECT_TRUE(f.CadenaOriginal.contains(
                 QStringLiteral("|A&B Caf\u00e9 \u00abx\u00bb \u20ac <1> \"2\" 'y'|")));
             EXPECT_EQ(
                 atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("CondicionesDePago")),
                 QStringLiteral("CREDITO"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("MetodoPago")),
                       QStringLiteral("PPD"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Descuento")),
                       QStringLiteral("25.00"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Receptor"), QStringLiteral("Nombre")),
                       QStringLiteral("XOCHILT CASAS CHAVEZ"));
             EXPECT_EQ(
                 atributo(f.Xml, QStringLiteral("cfdi:Receptor"), QStringLiteral("RegimenFiscalReceptor")),
                 QStringLiteral("612"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("Unidad")),
                       QStringLiteral("Pieza"));
             EXPECT_EQ(f.Comprobante->Calculo().Conceptos.size(), 7u);
             EXPECT_EQ(f.Comprobante->Calculo().Conceptos[3].Unidad, QStringLiteral("Kit"));
             // The exempt product is object of IVA, and only taxed concepts have IVA withheld.
             ASSERT_TRUE(f.Comprobante->Calculo().Conceptos[3].Lugares[T1]);
             EXPECT_EQ(f.Comprobante->Calculo().Conceptos[3].Lugares[T1]->TipoFactor,
                       QStringLiteral("Exento"));
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("ObjetoImp")),
                       QStringList(7, QStringLiteral("02")));
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Retencion"), QStringLiteral("Impuesto"))
                           .count(QStringLiteral("002")),
                       6); // five concepts and the summary
             EXPECT_NEAR(
                 atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Total")).toDouble(),
                 prueba::cobradoEnNotas(f) -
                     f.Comprobante->Calculo().Resumen.TotalImpuestosRetenidos.toDouble(),
                 0.07);
         }},
        {"global por nota",
         [](FacturaTest& t) {
             t.configuracion(144, QStringLiteral("06000"));
             t.ctx->ConfSuc_CP = QStringLiteral(" 44100 ");
             t.nota(10, {{1, 100, 1}, {3, 40, 1, 0}, {0, -10}}, QStringLiteral("04-Tarjeta de Cr\u00e9dito"));
             t.nota(11, {{2, 300, 1, 8}, {1, 20, 1, 16, 8}}, QString());
             TSolicitudFactura s = t.solicitud({10, 11});
             s.Opciones.Global = true;
             s.Opciones.Retencion = true;
             s.Opciones.TasaRetencionIVA = 10;
             s.Meses = QStringLiteral("13");
             s.Ano = QStringLiteral("2026");
             return s;
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:InformacionGlobal"), QStringLiteral("Meses")),
                       QStringLiteral("13"));
             EXPECT_EQ(
                 atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("CondicionesDePago")),
                 QStringLiteral("<none>"));
             // The largest note gives the payment form; its empty text gives 99.
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("FormaPago")),
                       QStringLiteral("99"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("LugarExpedicion")),
                       QStringLiteral("44100"));
             EXPECT_EQ(
                 atributo(f.Xml, QStringLiteral("cfdi:Receptor"), QStringLiteral("DomicilioFiscalReceptor")),
                 QStringLiteral("44100"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Receptor"), QStringLiteral("Rfc")),
                       QStringLiteral("XAXX010101000"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("Unidad")),
                       QStringLiteral("<none>"));
             EXPECT_FALSE(f.Xml.contains("Retencion"));
             EXPECT_FALSE(f.Xml.contains("Serie="));
         }},
        {"global detallada",
         [](FacturaTest& t) {
             t.nota(20, {{1, 100, 1}, {2, 10, 0.5, 8}});
             TSolicitudFactura s = t.solicitud({20});
             s.Opciones.Global = true;
             s.Opciones.Desglosar = true;
             s.Meses = QStringLiteral("12");
             s.Ano = QStringLiteral("2026");
             return s;
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(f.Comprobante->Calculo().Conceptos.size(), 2u);
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("Unidad")),
                       QStringLiteral("<none>"));
         }},
        {"exentos",
         [](FacturaTest& t) {
             t.nota(60, {{5, 40, 1, 0}, {5, 25, 2, 0}});
             return t.solicitud({60});
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("ObjetoImp")),
                       QStringList(2, QStringLiteral("02")));
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Traslado"), QStringLiteral("TipoFactor")),
                       QStringList(3, QStringLiteral("Exento")));
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Traslado"), QStringLiteral("TasaOCuota")),
                       QStringList(3, QStringLiteral("<none>")));
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Traslado"), QStringLiteral("Base")).value(2),
                       QStringLiteral("90.00"));
             EXPECT_FALSE(f.Xml.contains("TotalImpuestosTrasladados"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Total")),
                       QStringLiteral("90.00"));
         }},
        {"sin desglose de IVA",
         [](FacturaTest& t) {
             t.nota(70, {{1, 100, 1}, {1, 80, 1, 16, 26.5}});
             TSolicitudFactura s = t.solicitud({70});
             s.Opciones.NoDesglosar = true;
             return s;
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("ObjetoImp")),
                       QStringList(2, QStringLiteral("03")));
             EXPECT_FALSE(f.Xml.contains("<cfdi:Impuestos"));
             EXPECT_NEAR(
                 atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Total")).toDouble(),
                 prueba::cobradoEnNotas(f), 0.02);
         }},
        // Lodging with its 3 % tax on a line stored before lines kept their amount before taxes:
        // the concept is its price with IVA, and the lodging tax goes once, in its complement.
        {"hospedaje sin desglose de IVA",
         [](FacturaTest& t) {
             t.nota(71, {{1, 1000, 1, 16, 0, false, 3}});
             TSolicitudFactura s = t.solicitud({71});
             s.Opciones.NoDesglosar = true;
             return s;
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("Importe")),
                       QStringLiteral("1164.8"));
             EXPECT_EQ(
                 atributo(f.Xml, QStringLiteral("implocal:TrasladosLocales"), QStringLiteral("Importe")),
                 QStringLiteral("30"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Total")),
                       QStringLiteral("1194.80"));
             EXPECT_DOUBLE_EQ(prueba::cobradoEnNotas(f), 1194.80);
         }},
        {"global por nota con IEPS, exentos y descuento",
         [](FacturaTest& t) {
             t.nota(80, {{1, 80, 1, 16, 26.5}, {1, 20, 2}, {5, 30, 1, 0}, {0, -10}});
             t.nota(81, {{2, 50, 4, 8}, {3, 15, 1, 0}});
             TSolicitudFactura s = t.solicitud({80, 81});
             s.Opciones.Global = true;
             s.Meses = QStringLiteral("01");
             s.Ano = QStringLiteral("2026");
             return s;
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributos(f.Xml, QStringLiteral("cfdi:Traslado"), QStringLiteral("TipoFactor"))
                           .count(QStringLiteral("Exento")),
                       2);
             EXPECT_NEAR(
                 atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Total")).toDouble(),
                 prueba::cobradoEnNotas(f), 0.02);
         }},
        {"impuestos locales",
         [](FacturaTest& t) {
             t.nota(30, {{1, 1000, 1, 16, 0, false, 3}, {5, 100, 2, 16}});
             return t.solicitud({30});
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("implocal:TrasladosLocales"),
                                QStringLiteral("TasadeTraslado")),
                       QStringLiteral("3"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("implocal:ImpuestosLocales"),
                                QStringLiteral("TotaldeTraslados")),
                       QStringLiteral("30"));
             EXPECT_TRUE(f.Xml.contains("implocal/implocal.xsd\""));
         }},
        {"INE",
         [](FacturaTest& t) {
             t.nota(40, {{1, 500, 1}});
             TSolicitudFactura s = t.solicitud({40});
             s.INE = {QStringLiteral("Ordinario"), QStringLiteral("Ejecutivo Nacional"),
                      QStringLiteral(" 123 "),     QStringLiteral("AGU"),
                      QStringLiteral("Local"),     QStringLiteral("456")};
             return s;
         },
         [](const TFacturaConstruida& f) {
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("ine:INE"), QStringLiteral("IdContabilidad")),
                       QStringLiteral("123"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("ine:Contabilidad"), QStringLiteral("IdContabilidad")),
                       QStringLiteral("456"));
             EXPECT_TRUE(f.CadenaOriginal.endsWith(
                 QStringLiteral("|1.1|Ordinario|Ejecutivo Nacional|123|AGU|Local|456||")));
         }},
        {"INE sin comite con impuestos locales",
         [](FacturaTest& t) {
             t.nota(50, {{1, 200, 1, 16, 0, false, 2}});
             TSolicitudFactura s = t.solicitud({50});
             s.INE.TipoProceso = QString::fromUtf8("Precampaña");
             s.INE.ClaveEntidad = QStringLiteral("JAL");
             return s;
         },
         [](const TFacturaConstruida& f) {
             // No committee chosen: left out, not written empty.
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("ine:INE"), QStringLiteral("TipoComite")),
                       QStringLiteral("<none>"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("ine:Entidad"), QStringLiteral("Ambito")),
                       QStringLiteral("<none>"));
             const QByteArray x = f.Xml;
             EXPECT_LT(x.indexOf("<implocal:ImpuestosLocales"), x.indexOf("<ine:INE"));
             EXPECT_LT(x.indexOf("implocal.xsd"), x.indexOf("ine11.xsd"));
         }},
        {"unidad fuera del catalogo y nombre con caracteres de control",
         [](FacturaTest& t) {
             // The installation holds the authority's units: this one is taken out of its table.
             platform::db::exec(t.ctx->CnnAne,
                                QStringLiteral("DELETE FROM Tbl_SAT_Unidades WHERE ClaveUnidad = 'ZZ'"));
             prueba::insertarProducto(t.ctx->cnn, 6, {{QStringLiteral("UnidadSAT"), QStringLiteral("ZZ")}});
             t.nota(90,
                    {{6, 10, 2, 16, 0, false, 0, QStringLiteral("Caja\u0001 de\u001b\u007f  clavos\u000b")},
                     {1, 5}});
             return t.solicitud({90});
         },
         [](const TFacturaConstruida& f) {
             // A key the unit table lacks has no unit name: left out of both, never written empty.
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("ClaveUnidad")),
                       QStringLiteral("ZZ"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("Unidad")),
                       QStringLiteral("<none>"));
             EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Concepto"), QStringLiteral("Descripcion")),
                       QStringLiteral("Caja de clavos"));
             EXPECT_TRUE(f.CadenaOriginal.contains(QStringLiteral("|ZZ|Caja de clavos|")));
         }},
    };
    for (const Dorada& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TSolicitudFactura s = c.prepara(*this);
        const QString serie = QString::fromLatin1(c.nombre).startsWith(QLatin1String("global por"))
                                  ? QString()
                                  : QStringLiteral("A");
        const TFacturaConstruida f = ConstruyeFactura(*ctx, s, serie, 123);
        EXPECT_EQ(prueba::erroresEsquema(f.Xml), QString()) << f.Xml.toStdString();
        EXPECT_EQ(prueba::transforma(f.Xml, kHoja), f.CadenaOriginal.toUtf8()) << f.Xml.toStdString();
        EXPECT_TRUE(prueba::selloVerifica(cer.publica, f.CadenaOriginal.toUtf8(), f.Sello));
        EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Sello")), f.Sello);
        EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("NoCertificado")),
                  cer.numero);
        EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Fecha")),
                  QStringLiteral("2026-12-01T10:29:00"));
        EXPECT_TRUE(f.Xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cfdi:Comprobante"));
        // A stamped copy is valid too.
        EXPECT_EQ(
            prueba::erroresEsquema(timbra(f.Xml, QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20CCF"))),
            QString());
        c.revisa(f);
    }
}

TEST_P(FacturaTest, LaFechaEsLaDelMinutoAnterior) {
    platform::Clock::set(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 30)));
    nota(1, {{1, 10}});
    const TFacturaConstruida f = ConstruyeFactura(*ctx, solicitud({1}), QStringLiteral("A"), 1);
    EXPECT_EQ(atributo(f.Xml, QStringLiteral("cfdi:Comprobante"), QStringLiteral("Fecha")),
              QStringLiteral("2025-12-31T23:59:30"));
}

TEST_P(FacturaTest, LoQueImpideLaFactura) {
    nota(1, {{1, 10}});
    nota(2, {{0, -10}});
    nota(3, {});
    struct Caso {
        const char* nombre;
        std::function<void(TSolicitudFactura&)> cambia;
        QString mensaje;
    } casos[] = {
        {"ordinario sin comite",
         [](TSolicitudFactura& s) { s.INE.TipoProceso = QStringLiteral("Ordinario"); },
         QString::fromUtf8("Para un proceso Ordinario selecciona el tipo de comité, gracias!")},
        {"sin uso", [](TSolicitudFactura& s) { s.UsoCFDI.clear(); },
         QStringLiteral("Por favor selecciona el uso del CFDi, gracias!")},
        {"sin cliente", [](TSolicitudFactura& s) { s.Cliente = 99; },
         QStringLiteral("Por favor selecciona un cliente! Gracias!")},
        {"sin renglones", [](TSolicitudFactura& s) { s.Notas = {3}; },
         QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias")},
        // A note below zero calls for a credit note.
        {"solo descuento", [](TSolicitudFactura& s) { s.Notas = {2}; },
         QStringLiteral(
             "La nota 2 devuelve más de lo que vende (su total es -$10.00): no puede ir en una "
             "factura de ingreso. Lo devuelto se factura con una nota de crédito; quita la nota de "
             "la factura.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TSolicitudFactura s = solicitud({1});
        c.cambia(s);
        try {
            ConstruyeFactura(*ctx, s, QStringLiteral("A"), 1);
            ADD_FAILURE() << "built";
        } catch (const EFactura& e) {
            EXPECT_EQ(e.Mensaje, c.mensaje);
        }
    }
    configuracion(147, carpeta->filePath(QStringLiteral("no.cer")));
    EXPECT_THROW(ConstruyeFactura(*ctx, solicitud({1}), QStringLiteral("A"), 1), ECertificadoException);
}

QUVO_MOTORES(FacturaTest);

} // namespace
