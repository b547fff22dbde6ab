// What an invoice prints (the preview, the reprint and the PDF that is mailed) adds up on paper and
// is what its document says: lines, subtotal, discount, each tax and the total.
#include "FacturaPrueba.h"
#include "ImpresoCfdi.h"
#include "OraculoCfdi.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/ReimpresionFactura.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"
#include "support/LectorPdf.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

class ImpresionFactura : public FacturaPrueba {
protected:
    void SetUp() override {
        FacturaPrueba::SetUp();
        InstalarPlantillasDeFabrica(ctx->RutaInstalacion);
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 40, FacturaSerie = 'A'"));
    }
    QString impreso(const platform::report::ReportData& datos) {
        platform::report::Report rep(TImpresion(*ctx).RutaPlantilla(QStringLiteral("CFDI33")));
        rep.data() = datos;
        return platform::report::reportText(rep.prepare());
    }
};

// A line sold "Por Precio": the customer asked for $20.00 of tomatoes at 22.90 a kilo, the scale
// gave 0.873 kg (19.99 at the price) and the counter charged the $20.00 asked, stored as the
// counter stores it: before taxes and with them.
void porPrecio(FacturaPrueba& t, int nota) {
    platform::db::exec(
        t.ctx->cnn,
        QStringLiteral("UPDATE Tbl_App_Kardex SET Subtotal = 20, SubTotalIVA = 20 WHERE Saldo = "
                       ":n AND Nombre = 'Jitomate'"),
        {{QStringLiteral("n"), nota}});
    platform::db::exec(
        t.ctx->cnn,
        QStringLiteral(
            "UPDATE Tbl_App_Saldos SET SubTotal = SubTotal + 0.01, Total = Total + 0.01 WHERE Id = :n"),
        {{QStringLiteral("n"), nota}});
}

TEST_P(ImpresionFactura, LaVistaPreviaLaReimpresionYElPdfSumanComoElXml) {
    struct Caso {
        const char* nombre;
        std::vector<LineaNota> lineas;
        std::function<void(FacturaPrueba&, TSolicitudFactura&)> ajusta;
        QStringList impuestos; // the rows the paper shows beside the IVA
    };
    const std::vector<Caso> casos = {
        {"arroz, papas con IEPS, jitomate por precio",
         {{1, 18.50, 2, 0},
          {2, 15.52, 1, 16, 8},
          LineaNota(3, 22.90, 0.873, 0, 0, false, 0, QStringLiteral("Jitomate"))},
         [](FacturaPrueba& t, TSolicitudFactura&) { porPrecio(t, 1); },
         {QStringLiteral("IVA 16%"), QStringLiteral("IEPS 8%")}},
        {"refresco por litro",
         {{1, 50, 1}, {4, 15, 1.5, 16, 1.6451, true}},
         {},
         {QStringLiteral("IVA 16%"), QStringLiteral("IEPS cuota 1.6451")}},
        {"hospedaje con ISH", {{5, 850, 2, 16, 0, false, 3}}, {}, {QStringLiteral("ISH 3%")}},
        {"IVA retenido",
         {{1, 1000, 1}},
         [](FacturaPrueba&, TSolicitudFactura& s) {
             s.Opciones.Retencion = true;
             s.Opciones.TasaRetencionIVA = 10.6667;
         },
         {QStringLiteral("IVA 16%"), QStringLiteral("IVA retenido")}},
        {"descuento", {{1, 100, 3}, {2, 40}, {0, -25}}, {}, {QStringLiteral("IVA 16%")}},
    };
    int folio = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int n = ++folio - 40;
        nota(n, c.lineas);
        TSolicitudFactura s = solicitud({n});
        if (c.ajusta)
            c.ajusta(*this, s);

        const QString previa = impreso(DatosPrevisualizacion(*ctx, s));
        TEmisionFactura e(*ctx);
        e.Timbrar = [](const QString&, const QString&, const QByteArray& xml) {
            return QString::fromUtf8(timbra(xml, QStringLiteral("5E2D6AFF-2DD7-43D1-83D3-14C1ACA396D9")));
        };
        const TResultadoEmision r = e.Emitir(s);
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
        QFile f(r.Carpeta + r.ArchivoXml);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ImportesXml xml = LeeImportesXml(f.readAll());
        // A valid document that charges what the counter charged.
        EXPECT_EQ(revisaFactura(r.Factura.Xml, r.Factura.CadenaOriginal, cobradoEnNotas(r.Factura), 0)
                      .join(u'\n')
                      .toStdString(),
                  std::string());
        const QString reimpresa =
            impreso(DatosFactura(*ctx, r.Folio.Serie, QString::number(r.Folio.Folio), QString()));
        const std::unique_ptr<DocumentoPdf> pdf = AbrePdf(r.Carpeta + r.ArchivoPdf);
        ASSERT_TRUE(pdf);
        QString enviado;
        for (int i = 0; i < pdf->paginas(); ++i)
            enviado += pdf->texto(i) + u'\n';

        for (const auto& [salida, texto] :
             {std::pair{"vista previa", previa}, std::pair{"reimpresión", reimpresa},
              std::pair{"PDF enviado", enviado}}) {
            SCOPED_TRACE(salida);
            const Impreso papel = LeeImpreso(texto);
            RevisaImpreso(papel, xml, texto);
            for (const QString& i : c.impuestos)
                EXPECT_TRUE(papel.impuestos.contains(i)) << i.toStdString() << "\n" << texto.toStdString();
        }
    }
}

QUVO_MOTORES(ImpresionFactura);

} // namespace
