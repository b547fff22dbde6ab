// What an invoice prints (the preview, the reprint and the PDF that is mailed) adds up on paper and
// is what its document says: lines, subtotal, discount, each tax and the total.
#include "ConceptosImpresos.h"
#include "FacturaPrueba.h"
#include "ImpresoCfdi.h"
#include "OraculoCfdi.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/ReimpresionFactura.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "products/Producto.h"
#include "sales/GuardaVenta.h"
#include "sales/Ticket.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"
#include "shell/Redondeo.h"
#include "support/Filas.h"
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
    // The invoice of `s` issued, and its three papers read back: the preview made before issuing
    // it, the reprint and the PDF it mailed (none when it was not issued).
    struct Impresos {
        TResultadoEmision emision;
        std::vector<std::pair<const char*, QString>> textos;
    };
    Impresos imprime(const TSolicitudFactura& s) {
        Impresos i;
        const QString previa = impreso(DatosPrevisualizacion(*ctx, s));
        TEmisionFactura e(*ctx);
        e.Timbrar = [](const QString&, const QString&, const QByteArray& xml) {
            return QString::fromUtf8(timbra(xml, QStringLiteral("5E2D6AFF-2DD7-43D1-83D3-14C1ACA396D9")));
        };
        i.emision = e.Emitir(s);
        const TResultadoEmision& r = i.emision;
        if (r.Fin != TFinEmision::Emitida)
            return i;
        const QString reimpresa =
            impreso(DatosFactura(*ctx, r.Folio.Serie, QString::number(r.Folio.Folio), QString()));
        QString enviado;
        if (const std::unique_ptr<DocumentoPdf> pdf = AbrePdf(r.Carpeta + r.ArchivoPdf))
            for (int p = 0; p < pdf->paginas(); ++p)
                enviado += pdf->texto(p) + u'\n';
        else
            ADD_FAILURE() << "no PDF " << QString(r.Carpeta + r.ArchivoPdf).toStdString();
        i.textos = {{"vista previa", previa}, {"reimpresión", reimpresa}, {"PDF enviado", enviado}};
        return i;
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

        const Impresos impresos = imprime(s);
        const TResultadoEmision& r = impresos.emision;
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
        QFile f(r.Carpeta + r.ArchivoXml);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ImportesXml xml = LeeImportesXml(f.readAll());
        // A valid document that charges what the counter charged.
        EXPECT_EQ(revisaFactura(r.Factura.Xml, r.Factura.CadenaOriginal, cobradoEnNotas(r.Factura), 0)
                      .join(u'\n')
                      .toStdString(),
                  std::string());
        for (const auto& [salida, texto] : impresos.textos) {
            SCOPED_TRACE(salida);
            const Impreso papel = LeeImpreso(texto);
            RevisaImpreso(papel, xml, texto);
            for (const QString& i : c.impuestos)
                EXPECT_TRUE(papel.impuestos.contains(i)) << i.toStdString() << "\n" << texto.toStdString();
        }
    }
}

// A line of a ticket sold at the counter: the product, quantity, price before taxes and the
// line's own discount in percent.
struct Renglon {
    int producto;
    double cantidad, precio, descuento = 0;
};

// The ticket saved by the counter's save, paid in cash; its note.
int vende(TContexto& ctx, const std::vector<Renglon>& renglones) {
    TDatosVenta v;
    v.Iva = v.Ticket.IVAConf = 16;
    for (const Renglon& r : renglones) {
        auto producto = std::make_shared<TProducto>(ctx);
        producto->SelProductoParaVenta(QString::number(r.producto), QVT_Id);
        TLineaTicket l;
        l.Clave = QString::number(r.producto);
        l.Nombre = producto->Nombre();
        l.Cantidad = r.cantidad;
        l.PrecioBruto = r.precio;
        l.Descuento = r.descuento;
        l.Partida = PartidaMostrador(*producto, r.cantidad, r.precio, 16, r.descuento);
        v.Ticket.Agregar(l, producto);
    }
    const double total = RedondeaMoneda(v.Ticket.Total);
    v.Cobro.Total = v.Cobro.totalconintereses = total;
    v.Cobro.pagos = {{TMetodoPago::QVEfectivo, total}};
    const auto g = TGuardaVenta(ctx).GuardaVenta(v);
    return g ? g->Nota : 0;
}

// Whenever the document declares other concepts than the note's lines (a line a discount took
// whole or to a centavo, goods given back beside them, a global invoice that details the goods of
// each note), the preview, the reprint and the mailed PDF print the document's concepts, and those
// rows add up to the printed subtotal.
TEST_P(ImpresionFactura, LosRenglonesSonLosConceptosDelXml) {
    ctx->ConfUsuario = 1;
    ctx->ConfTipoCambio = 1;
    ctx->ConfLimiteEfectivo = 0;
    const struct {
        int id;
        const char* nombre;
        double ieps;
        bool cuota;
        const char* unidad;
    } productos[] = {{201, "Gasolina magna", 6.1752, true, "LTR"},
                     {202, "Papas fritas", 8, false, "H87"},
                     {203, "Caja de dulces", 0, false, "H87"}};
    for (const auto& p : productos)
        insertarProducto(ctx->cnn, p.id,
                         {{QStringLiteral("Nombre"), QString::fromLatin1(p.nombre)},
                          {QStringLiteral("Grabable"), true},
                          {QStringLiteral("IEPS"), p.ieps},
                          {QStringLiteral("TipoIEPS"), p.cuota ? 1 : 0},
                          {QStringLiteral("UnidadSAT"), QString::fromLatin1(p.unidad)},
                          {QStringLiteral("Existencia"), 1000.0},
                          {QStringLiteral("Precio1"), 10.0}});
    const std::vector<Renglon> gasolinaRegalada = {{201, 1.132, 21.10, 100}, {202, 5, 9.46}};
    const struct Caso {
        const char* nombre;
        std::vector<std::vector<Renglon>> notas;
        bool global;
    } casos[] = {
        {"gasolina al 100 % y papas", {gasolinaRegalada}, false},
        {"dulces al 99.99 %", {{{203, 1, 110.87, 99.99}, {202, 2, 9.46}}}, false},
        {"devolución y gasolina al 100 %", {{{202, 4, 9.46}, {202, -1, 9.46}, {201, 2, 21.10, 100}}}, false},
        {"global desglosada", {gasolinaRegalada, {{202, 3, 9.46}, {203, 1, 50}}}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<int> notas;
        for (const auto& renglones : c.notas) {
            notas.push_back(vende(*ctx, renglones));
            ASSERT_NE(notas.back(), 0);
        }
        TSolicitudFactura s = solicitud(notas);
        if (c.global) {
            s.Cliente = 0;
            s.Opciones.Global = s.Opciones.Desglosar = true;
            s.Periodicidad = QStringLiteral("01");
            s.Meses = QStringLiteral("12");
            s.Ano = QStringLiteral("2026");
        }
        const Impresos impresos = imprime(s);
        const TResultadoEmision& r = impresos.emision;
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
        for (const auto& [salida, texto] : impresos.textos) {
            SCOPED_TRACE(salida);
            EXPECT_EQ(RevisaRenglonesImpresos(texto, r.Factura.Xml).join(u'\n').toStdString(), "");
            RevisaImpreso(LeeImpreso(texto), LeeImportesXml(r.Factura.Xml), texto);
            // The use's key and its description read as one text.
            if (c.global) {
                EXPECT_TRUE(texto.contains(QStringLiteral("Uso del CFDI: S01 - Sin efectos fiscales")))
                    << texto.toStdString();
            }
        }
    }
}

QUVO_MOTORES(ImpresionFactura);

} // namespace
