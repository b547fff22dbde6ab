#include "invoicing/Factura.h"
#include "invoicing/TextosCfdi.h"

#include <gtest/gtest.h>

namespace {

// A sale line of `cantidad` at `precio` before taxes with IVA at `iva` percent.
TLineaFactura linea(double precio, double cantidad = 1, double iva = 16) {
    TLineaFactura l;
    l.Codigo = 1;
    l.Nombre = QStringLiteral("Producto");
    l.PrecioSIVA = precio;
    l.Cantidad = cantidad;
    l.Iva = iva;
    l.TotalIVA = precio > 0 ? r2(precio * cantidad * iva / 100) : 0;
    l.Precio = r2(precio * (1 + iva / 100));
    return l;
}

TLineaFactura descuento(double importe) {
    TLineaFactura l = linea(-importe, 1, 0);
    l.Nombre = QStringLiteral("Descuento");
    return l;
}

TNotaFactura nota(int id, std::vector<TLineaFactura> lineas) {
    TNotaFactura n;
    n.Id = id;
    n.Lineas = std::move(lineas);
    return n;
}

double suma(const std::vector<TConceptoFactura>& cs, QString TConceptoFactura::*campo) {
    double s = 0;
    for (const TConceptoFactura& c : cs)
        s += (c.*campo).toDouble();
    return s;
}

TEST(CalculoFactura, ElDescuentoSeRepartePorCompletoEntreLosConceptosFormados) {
    struct Caso {
        const char* nombre;
        std::vector<TLineaFactura> lineas;
        std::vector<const char*> descuentos;
    } casos[] = {
        // One concept: once a division by zero.
        {"un concepto", {linea(100), descuento(10)}, {"10"}},
        {"partes iguales", {linea(100), linea(100), linea(100), descuento(10)}, {"3.33", "3.33", "3.34"}},
        // A line of price zero forms no concept and two discount lines add up.
        {"precio cero y dos descuentos",
         {linea(50), linea(0), linea(50), descuento(3), descuento(2)},
         {"2.5", "2.5"}},
        // An equal share would exceed the small concept's amount.
        {"en proporcion", {linea(100), linea(1), descuento(20)}, {"19.8", "0.2"}},
        {"centavo sobrante",
         {linea(10), linea(10), linea(10), linea(10), linea(10), linea(10), descuento(0.09)},
         {"0.01", "0.01", "0.01", "0.01", "0.01", "0.04"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TCalculoFactura f = CalculaFactura({nota(1, c.lineas)}, {});
        ASSERT_EQ(f.Conceptos.size(), c.descuentos.size());
        for (size_t i = 0; i < f.Conceptos.size(); ++i)
            EXPECT_EQ(f.Conceptos[i].Descuento, QLatin1String(c.descuentos[i])) << i;
        EXPECT_EQ(TextoImporte(suma(f.Conceptos, &TConceptoFactura::Descuento)), f.Resumen.Descuento);
        EXPECT_EQ(TextoImporte(suma(f.Conceptos, &TConceptoFactura::Importe)), f.Resumen.SubTotal);
    }
}

TEST(CalculoFactura, LasBasesDeImpuestosBajanConElDescuento) {
    TLineaFactura ieps = linea(100);
    ieps.IEPS = 8;
    ieps.TotalIEPS = 8;
    TOpcionesFactura op;
    op.Retencion = true;
    op.TasaRetencionIVA = 10.6667;
    op.RetencionISR = true;
    op.TasaRetencionISR = 10;
    const TCalculoFactura f = CalculaFactura({nota(1, {ieps, descuento(20)})}, op);
    ASSERT_EQ(f.Conceptos.size(), 1u);
    const TConceptoFactura& c = f.Conceptos[0];
    EXPECT_EQ(c.Descuento, QStringLiteral("20"));
    EXPECT_EQ(c.Lugares[T4]->Base, QStringLiteral("80.00"));
    EXPECT_EQ(c.Lugares[T4]->Importe, QStringLiteral("6.4"));
    // IVA over the net amount plus IEPS; ISR leaves the IEPS out.
    EXPECT_EQ(c.Lugares[T1]->Base, QStringLiteral("86.40"));
    EXPECT_EQ(c.Lugares[T1]->Importe, QStringLiteral("13.82"));
    EXPECT_EQ(c.Lugares[R1]->Base, QStringLiteral("86.40"));
    EXPECT_EQ(c.Lugares[R1]->TasaOCuota, QStringLiteral("0.106667"));
    EXPECT_EQ(c.Lugares[R1]->Importe, QStringLiteral("9.22"));
    EXPECT_EQ(c.Lugares[R2]->Base, QStringLiteral("80.00"));
    EXPECT_EQ(c.Lugares[R2]->Importe, QStringLiteral("8.00"));
    const TResumenImpuestos& r = f.Resumen;
    EXPECT_EQ(r.SubTotal, QStringLiteral("100.00"));
    EXPECT_EQ(r.Descuento, QStringLiteral("20.00"));
    EXPECT_EQ(r.TotalImpuestosTrasladados, QStringLiteral("20.22"));
    EXPECT_EQ(r.TotalImpuestosRetenidos, QStringLiteral("17.22"));
    // 100 - 20 + 6.40 + 13.82 - 9.22 - 8.00
    EXPECT_EQ(r.Total, QStringLiteral("83.00"));
    ASSERT_EQ(r.Traslados.size(), 2u);
    EXPECT_EQ(r.Traslados[0].Impuesto, QStringLiteral("003"));
    EXPECT_EQ(r.Traslados[0].Base, QStringLiteral("80.00"));
    EXPECT_EQ(r.Traslados[1].Base, QStringLiteral("86.40"));
}

TEST(CalculoFactura, ModoResumenSinDescuentoNiRetenciones) {
    TOpcionesFactura op;
    op.Global = true;
    op.Retencion = true;
    op.TasaRetencionIVA = 10;
    op.RetencionISR = true;
    op.TasaRetencionISR = 10;
    TLineaFactura cero = linea(30, 1, 0);
    cero.TasaCero = true;
    const TCalculoFactura f = CalculaFactura({nota(7, {linea(100), descuento(10), cero}),
                                              nota(8, {linea(50, 2, 8)}), nota(9, {linea(5), descuento(5)})},
                                             op);
    EXPECT_FALSE(f.Detallada);
    // The last note nets to zero and forms no concept.
    ASSERT_EQ(f.Conceptos.size(), 2u);
    EXPECT_EQ(f.Conceptos[0].Importe, QStringLiteral("120.00"));
    EXPECT_EQ(f.Conceptos[0].NoIdentificacion, QStringLiteral("7"));
    EXPECT_EQ(f.Conceptos[0].Lugares[T1]->Base, QStringLiteral("100"));
    EXPECT_EQ(f.Conceptos[0].Lugares[T3]->Base, QStringLiteral("30"));
    EXPECT_EQ(f.Conceptos[1].Lugares[T2]->Importe, QStringLiteral("8.00"));
    for (const TConceptoFactura& c : f.Conceptos) {
        EXPECT_TRUE(c.Descuento.isEmpty());
        EXPECT_FALSE(c.TieneRetenciones());
    }
    EXPECT_TRUE(f.Resumen.Retenciones.empty());
    EXPECT_TRUE(f.Resumen.TotalImpuestosRetenidos.isEmpty());
    EXPECT_TRUE(f.Resumen.Descuento.isEmpty());
    EXPECT_EQ(f.Resumen.SubTotal, QStringLiteral("220.00"));
    // 220 + 16 + 8
    EXPECT_EQ(f.Resumen.Total, QStringLiteral("244.00"));
}

TEST(CalculoFactura, CuotasDeIEPSYCantidadesDeMasDeTresDecimales) {
    TLineaFactura cuota = linea(20, 1.2345);
    cuota.TipoIEPS = 1;
    cuota.IEPS = 1.5;
    cuota.TotalIEPS = 1.85;
    TLineaFactura otra = cuota;
    otra.Cantidad = 2;
    TLineaFactura tasaRara = linea(10);
    tasaRara.IEPS = 12;
    tasaRara.TotalIEPS = 1.2;
    const TCalculoFactura f = CalculaFactura({nota(1, {cuota, otra, tasaRara})}, {});
    const TConceptoFactura& c = f.Conceptos[0];
    EXPECT_EQ(c.Cantidad, QStringLiteral("1.235"));
    EXPECT_EQ(c.Importe, QStringLiteral("24.7"));
    // The quota multiplies the quantity as stored.
    EXPECT_EQ(c.Lugares[T4]->Base, QStringLiteral("1.2345"));
    EXPECT_EQ(c.Lugares[T4]->TipoFactor, QStringLiteral("Cuota"));
    EXPECT_EQ(c.Lugares[T4]->TasaOCuota, QStringLiteral("1.500000"));
    EXPECT_EQ(c.Lugares[T4]->Importe, QStringLiteral("1.85175"));
    EXPECT_EQ(c.Lugares[T1]->Base, QStringLiteral("26.55"));
    // A rate outside the fixed table has its entry but no summary row; one quota row holds both.
    EXPECT_EQ(f.Conceptos[2].Lugares[T4]->TasaOCuota, QStringLiteral("0.120000"));
    int filasIEPS = 0;
    for (const TFilaTraslado& t : f.Resumen.Traslados)
        if (t.Impuesto == QLatin1String("003")) {
            ++filasIEPS;
            EXPECT_EQ(t.TipoFactor, QStringLiteral("Cuota"));
            EXPECT_EQ(t.Base, QStringLiteral("3.23"));
            EXPECT_EQ(t.Importe, QStringLiteral("4.85"));
        }
    EXPECT_EQ(filasIEPS, 1);
}

TEST(CalculoFactura, OpcionesQueNoDesglosan) {
    TLineaFactura l = linea(100);
    l.IEPS = 8;
    l.TotalIEPS = 8;
    TOpcionesFactura sinIEPS;
    sinIEPS.NoIEPS = true;
    const TConceptoFactura a = CalculaFactura({nota(1, {l})}, sinIEPS).Conceptos[0];
    EXPECT_EQ(a.ValorUnitario, QStringLiteral("108"));
    EXPECT_FALSE(a.Lugares[T4]);
    EXPECT_EQ(a.Lugares[T1]->Base, QStringLiteral("108.00"));
    TOpcionesFactura sinIVA;
    sinIVA.NoDesglosar = true;
    const TCalculoFactura b = CalculaFactura({nota(1, {linea(100)})}, sinIVA);
    EXPECT_EQ(b.Conceptos[0].ValorUnitario, QStringLiteral("116"));
    EXPECT_FALSE(b.Conceptos[0].TieneImpuestos());
    EXPECT_TRUE(b.Resumen.Traslados.empty());
}

TEST(CalculoFactura, SoloTasaCeroDaUnaFilaConLaSumaDeLasBases) {
    TLineaFactura a = linea(10, 1, 0), b = linea(15.5, 2, 0);
    a.TasaCero = b.TasaCero = true;
    const TCalculoFactura f = CalculaFactura({nota(1, {a}), nota(2, {b})}, {});
    ASSERT_EQ(f.Resumen.Traslados.size(), 1u);
    EXPECT_EQ(f.Resumen.Traslados[0].TasaOCuota, QStringLiteral("0.000000"));
    EXPECT_EQ(f.Resumen.Traslados[0].Base, QStringLiteral("41.00"));
    EXPECT_EQ(f.Resumen.TotalImpuestosTrasladados, QStringLiteral("0.00"));
}

TEST(CalculoFactura, SinConceptosNoHayFactura) {
    for (const std::vector<TNotaFactura>& notas :
         {std::vector<TNotaFactura>{}, {nota(1, {})}, {nota(1, {descuento(5)})}, {nota(1, {linea(0)})}}) {
        try {
            CalculaFactura(notas, {});
            ADD_FAILURE() << "an invoice without concepts";
        } catch (const EFactura& e) {
            EXPECT_EQ(e.Mensaje,
                      QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias"));
        }
    }
}

} // namespace
