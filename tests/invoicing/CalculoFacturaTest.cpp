#include "invoicing/Factura.h"
#include "invoicing/Factura32.h"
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

// A discount line the counter priced with IVA at 16 %: its tax is negative and no rate is stored.
TLineaFactura descuento(double importe) {
    TLineaFactura l = linea(-importe, 1, 0);
    l.Nombre = QStringLiteral("Descuento");
    l.TotalIVA = -r2(importe * 0.16);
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

// A sale line as the counter stores it, at any sign: IEPS on the amount, IVA on both, the rate
// kept only when the IVA is positive. `iva` 0 without `tasaCero` is an exempt product.
TLineaFactura venta(double precio, double cantidad, double iva, double ieps = 0, bool tasaCero = false) {
    TLineaFactura l;
    l.Codigo = 1;
    l.Nombre = QStringLiteral("Producto");
    l.PrecioSIVA = precio;
    l.Cantidad = cantidad;
    const double importe = r2(precio * cantidad);
    l.IEPS = ieps;
    l.TotalIEPS = r2(importe * ieps / 100);
    l.TotalIVA = r2((importe + l.TotalIEPS) * iva / 100);
    l.Iva = l.TotalIVA > 0 ? iva : 0;
    l.Precio = r2((importe + l.TotalIEPS + l.TotalIVA) / cantidad);
    l.TasaCero = tasaCero;
    return l;
}

// What the notes charged at the counter.
double cobrado(const std::vector<TNotaFactura>& notas) {
    double total = 0;
    for (const TNotaFactura& n : notas)
        for (const TLineaFactura& l : n.Lineas)
            total += r2(l.PrecioSIVA * l.Cantidad) + l.TotalIEPS + l.TotalIVA + l.TotalISH;
    return r2(total);
}

TOpcionesFactura global(bool desglosar) {
    TOpcionesFactura op;
    op.Global = true;
    op.Desglosar = desglosar;
    return op;
}

const TFilaTraslado* fila(const TResumenImpuestos& r, const char* impuesto, const char* tasa) {
    for (const TFilaTraslado& t : r.Traslados)
        if (t.Impuesto == QLatin1String(impuesto) && t.TasaOCuota == QLatin1String(tasa))
            return &t;
    return nullptr;
}

// The figures a reader can add up: the header against the concepts, and each summary row
// against the concepts' entries of its tax, factor and rate.
void revisaSumas(const TCalculoFactura& f) {
    const TResumenImpuestos& r = f.Resumen;
    EXPECT_EQ(TextoImporte(suma(f.Conceptos, &TConceptoFactura::Importe)), r.SubTotal);
    EXPECT_EQ(TextoImporte(suma(f.Conceptos, &TConceptoFactura::Descuento)),
              r.Descuento.isEmpty() ? QStringLiteral("0.00") : r.Descuento);
    double trasladado = 0;
    for (const TFilaTraslado& t : r.Traslados) {
        double base = 0, importe = 0;
        for (const TConceptoFactura& c : f.Conceptos)
            for (int i : c.Lugares.Traslados()) {
                const auto& e = c.Lugares[i];
                if (e && e->Impuesto == t.Impuesto && e->TipoFactor == t.TipoFactor &&
                    e->TasaOCuota == t.TasaOCuota) {
                    base += e->Base.toDouble();
                    importe += e->Importe.toDouble();
                    if (e->TipoFactor == QLatin1String("Tasa")) {
                        EXPECT_NEAR(e->Importe.toDouble(), e->Base.toDouble() * e->TasaOCuota.toDouble(),
                                    0.01);
                    }
                }
            }
        EXPECT_EQ(TextoImporte(base), t.Base)
            << t.Impuesto.toStdString() << " " << t.TasaOCuota.toStdString();
        if (t.TipoFactor != QLatin1String("Exento")) {
            EXPECT_EQ(TextoImporte(importe), t.Importe);
            trasladado += t.Importe.toDouble();
        }
    }
    EXPECT_EQ(TextoImporte(r.SubTotal.toDouble() - r.Descuento.toDouble() + trasladado -
                           r.TotalImpuestosRetenidos.toDouble() + r.TotalISH),
              r.Total);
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
         {"0.01", "0.01", "0.01", "0.02", "0.02", "0.02"}},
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
    // Goods given back at the same taxes.
    TLineaFactura devuelto = ieps;
    devuelto.PrecioSIVA = -20;
    devuelto.TotalIEPS = -1.6;
    devuelto.TotalIVA = -3.46;
    TOpcionesFactura op;
    op.Retencion = true;
    op.TasaRetencionIVA = 10.6667;
    op.RetencionISR = true;
    op.TasaRetencionISR = 10;
    const TCalculoFactura f = CalculaFactura({nota(1, {ieps, devuelto})}, op);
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
    // The note's discount comes off the 16 % base it was taken from.
    EXPECT_EQ(f.Conceptos[0].Lugares[T1]->Base, QStringLiteral("90"));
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
    // 220 + 14.40 + 8
    EXPECT_EQ(f.Resumen.Total, QStringLiteral("242.40"));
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
    // A rate outside the fixed table has its own summary row, after the fixed ones; one quota row
    // holds both quota entries.
    EXPECT_EQ(f.Conceptos[2].Lugares[T4]->TasaOCuota, QStringLiteral("0.120000"));
    std::vector<TFilaTraslado> ieps;
    for (const TFilaTraslado& t : f.Resumen.Traslados)
        if (t.Impuesto == QLatin1String("003"))
            ieps.push_back(t);
    ASSERT_EQ(ieps.size(), 2u);
    EXPECT_EQ(ieps[0].TipoFactor, QStringLiteral("Cuota"));
    EXPECT_EQ(ieps[0].Base, QStringLiteral("3.23"));
    EXPECT_EQ(ieps[0].Importe, QStringLiteral("4.85"));
    EXPECT_EQ(ieps[1].TipoFactor, QStringLiteral("Tasa"));
    EXPECT_EQ(ieps[1].TasaOCuota, QStringLiteral("0.120000"));
    EXPECT_EQ(ieps[1].Base, QStringLiteral("10.00"));
    EXPECT_EQ(ieps[1].Importe, QStringLiteral("1.20"));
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
    EXPECT_EQ(b.Conceptos[0].ObjetoImp(), QStringLiteral("03"));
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

TEST(CalculoFactura, LaFacturaCobraLoQueCobraronLasNotas) {
    TOpcionesFactura sinIVA;
    sinIVA.NoDesglosar = true;
    struct Caso {
        const char* nombre;
        std::vector<TNotaFactura> notas;
        std::vector<TOpcionesFactura> opciones;
    } casos[] = {
        {"IEPS en la base del IVA",
         {nota(1, {venta(80, 1, 16, 26.5), venta(20, 2, 16)})},
         {global(false), global(true), {}}},
        {"descuento sin IVA sobre productos gravados",
         {nota(1, {venta(100, 2, 16), venta(-25, 1, 0)})},
         {{}, global(false)}},
        {"devolucion de varias piezas",
         {nota(1, {venta(100, 5, 16), venta(-100, 2, 16)})},
         {{}, global(false)}},
        {"descuentos en dos notas y dos tasas",
         {nota(1, {venta(100, 1, 16), venta(50, 1, 0, 0, true), venta(-10, 1, 0)}),
          nota(2, {venta(200, 1, 8), venta(33.33, 3, 16), venta(-20, 1, 8)})},
         {{}, global(false)}},
        {"IEPS con descuento sin IVA",
         {nota(1, {venta(100, 1, 16, 8), venta(10, 3, 16, 8), venta(-20, 1, 0)})},
         {{}, global(false)}},
        {"exentos y tasa cero con descuento gravado",
         {nota(1, {venta(40, 1, 0), venta(60, 1, 0, 0, true), venta(100, 1, 16), venta(-30, 1, 16)})},
         {{}, global(false)}},
        {"precios con impuestos incluidos",
         {nota(1, {venta(100, 1, 16, 26.5), venta(50, 2, 0), venta(-10, 1, 16)})},
         {sinIVA}},
    };
    for (const Caso& c : casos)
        for (const TOpcionesFactura& op : c.opciones) {
            SCOPED_TRACE(std::string(c.nombre) +
                         (op.Global ? (op.Desglosar ? " global desglosada" : " global") : ""));
            const TCalculoFactura f = CalculaFactura(c.notas, op);
            revisaSumas(f);
            // Each concept rounds its own taxes, as each ticket line did.
            EXPECT_NEAR(f.Resumen.Total.toDouble(), cobrado(c.notas), 0.0101 * f.Conceptos.size());
        }
}

// A line with an IEPS quota per unit as the counter stores it: `precio` before taxes (zero when
// the discount left only part of the quota), the quota it charged, IVA at 16 % on both and the rate
// kept at any sign.
TLineaFactura conCuota(double precio, double cantidad, double cuota, double totalIEPS, double totalIVA) {
    TLineaFactura l = linea(precio, cantidad);
    l.TipoIEPS = 1;
    l.IEPS = cuota;
    l.TotalIEPS = totalIEPS;
    l.TotalIVA = totalIVA;
    l.Base = r2(precio * cantidad);
    l.Importe = r2(l.Base + totalIEPS + totalIVA);
    l.Precio = r2(l.Importe / cantidad);
    return l;
}

// A note whose discount took it whole charged nothing, and a global invoice that holds it still
// closes the other notes' cents: it charges what they did, note by note and line by line.
TEST(CalculoFactura, UnaNotaQueNoCobroNadaNoDetieneLosCentavos) {
    TNotaFactura nada = nota(1, {venta(10, 1, 16), venta(-10, 1, 16)});
    TNotaFactura centavos = nota(2, {venta(0.05, 1, 16), venta(0.05, 1, 16), venta(0.05, 1, 16)});
    centavos.Total = cobrado({centavos});
    ASSERT_DOUBLE_EQ(cobrado({nada}), 0);
    ASSERT_DOUBLE_EQ(centavos.Total, 0.18);
    for (const TOpcionesFactura& op : {global(false), global(true)}) {
        SCOPED_TRACE(op.Desglosar ? "global detallada" : "global por nota");
        const TCalculoFactura f = CalculaFactura({nada, centavos}, op);
        revisaSumas(f);
        EXPECT_EQ(f.Resumen.Total, QStringLiteral("0.18"));
    }
}

// Deep discounts leave each line of a note a quota of its own: the note's concept of a global
// invoice holds one entry per value, however many, as a customer's or a detailed invoice does,
// and the invoice charges every quota the note did.
TEST(CalculoFactura, CadaValorDeCuotaDeUnaNotaTieneSuEntrada) {
    for (const int valores : {8, 9, 30}) {
        SCOPED_TRACE(valores);
        std::vector<TLineaFactura> lineas;
        for (int i = 0; i < valores; ++i) {
            const double cuota = 1 + 0.25 * i, precio = 10 + i;
            lineas.push_back(conCuota(precio, 1, cuota, cuota, r2((precio + cuota) * 0.16)));
        }
        const std::vector<TNotaFactura> notas = {nota(1, lineas)};
        for (const TOpcionesFactura& op : {TOpcionesFactura{}, global(false), global(true)}) {
            SCOPED_TRACE(op.Global ? (op.Desglosar ? "global detallada" : "global por nota") : "cliente");
            const TCalculoFactura f = CalculaFactura(notas, op);
            revisaSumas(f);
            int filas = 0;
            for (const TFilaTraslado& t : f.Resumen.Traslados)
                if (t.TipoFactor == QLatin1String("Cuota")) {
                    ++filas;
                    EXPECT_EQ(t.Importe, TextoImporte(t.TasaOCuota.toDouble())) << t.TasaOCuota.toStdString();
                }
            EXPECT_EQ(filas, valores);
            EXPECT_EQ(f.Resumen.Total, TextoImporte(cobrado(notas)));
        }
    }
}

// A line sold by amount at the counter ("Por Precio"): the scale's weight at the unit price misses
// the amount asked by a cent, and the counter charged the amount, its taxes taken out of it. Every
// kind of invoice of the note charges the same amount.
TEST(CalculoFactura, UnaVentaPorImporteSeFacturaPorElImporte) {
    const struct {
        const char* nombre;
        double precio, cantidad, iva, base, totalIVA;
    } casos[] = {
        {"con IVA", 28.60, 0.699, 16, 17.24, 2.76},
        {"exento", 28.60, 0.699, 0, 20.00, 0},
        {"jitomate", 22.90, 0.873, 0, 20.00, 0},
    };
    TOpcionesFactura global;
    global.Global = true;
    TOpcionesFactura detallada = global;
    detallada.Desglosar = true;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TLineaFactura l = linea(c.precio / (1 + c.iva / 100), c.cantidad, c.iva);
        l.TotalIVA = c.totalIVA;
        l.Base = c.base;
        l.Importe = 20.00;
        l.Precio = c.precio;
        for (const TOpcionesFactura& op : {TOpcionesFactura{}, global, detallada}) {
            SCOPED_TRACE(op.Global ? (op.Desglosar ? "global detallada" : "global") : "cliente");
            const TCalculoFactura f = CalculaFactura({nota(1, {l})}, op);
            revisaSumas(f);
            ASSERT_EQ(f.Conceptos.size(), 1u);
            if (f.Detallada) {
                EXPECT_EQ(f.Conceptos[0].Cantidad, TextoNumero(c.cantidad));
            }
            EXPECT_EQ(f.Resumen.Total, QStringLiteral("20.00"));
        }
        EXPECT_DOUBLE_EQ(CalculaImportes32({nota(1, {l})}, {}, 16).Total, 20.00);
    }
}

// Petrol whose discount went past its price before taxes still charged the rest of its quota and
// the IVA on it: the invoice declares them as charged, on a concept at zero.
TEST(CalculoFactura, UnaCuotaSinPrecioSeDeclaraComoSeCobro) {
    TLineaFactura martillo = venta(100, 1, 16);
    martillo.Base = 100;
    martillo.Importe = 116;
    const std::vector<TNotaFactura> notas = {nota(1, {martillo, conCuota(0, 2, 3.9651, 7.93, 1.26)})};
    const TCalculoFactura f = CalculaFactura(notas, {});
    revisaSumas(f);
    ASSERT_EQ(f.Conceptos.size(), 2u);
    const TConceptoFactura& c = f.Conceptos[1];
    EXPECT_EQ(c.Importe.toDouble(), 0);
    EXPECT_EQ(c.ObjetoImp(), QStringLiteral("02"));
    ASSERT_TRUE(c.Lugares[T4]);
    EXPECT_EQ(c.Lugares[T4]->TipoFactor, QStringLiteral("Cuota"));
    EXPECT_EQ(c.Lugares[T4]->Base, QStringLiteral("2"));
    EXPECT_EQ(c.Lugares[T4]->TasaOCuota, QStringLiteral("3.965100"));
    EXPECT_EQ(c.Lugares[T4]->Importe, QStringLiteral("7.9302"));
    ASSERT_TRUE(c.Lugares[T1]);
    EXPECT_EQ(c.Lugares[T1]->Base, QStringLiteral("7.93"));
    EXPECT_EQ(c.Lugares[T1]->Importe, QStringLiteral("1.26"));
    EXPECT_EQ(f.Resumen.Total, QStringLiteral("125.19"));
    // Note by note the quota and its IVA are in the note's concept.
    const TCalculoFactura g = CalculaFactura(notas, global(false));
    revisaSumas(g);
    EXPECT_NEAR(g.Resumen.Total.toDouble(), 125.19, 0.0101);
    // A note whose only line is such petrol still charged it.
    const TCalculoFactura sola =
        CalculaFactura({nota(2, {conCuota(0, 2, 3.9651, 7.93, 1.26)})}, global(false));
    revisaSumas(sola);
    EXPECT_NEAR(sola.Resumen.Total.toDouble(), 9.19, 0.0101);
}

// Petrol given back takes its quota off with its units, at a negative price or a negative
// quantity alike, in every mode.
TEST(CalculoFactura, UnaCuotaDevueltaSaleConSusUnidades) {
    const TLineaFactura vendida = conCuota(13.37, 3, 6.4555, 19.37, 9.51);
    const std::vector<std::vector<TNotaFactura>> casos = {
        {nota(1, {vendida, conCuota(-13.37, 1, 6.4555, -6.4555, -3.17)})},
        {nota(1, {vendida, conCuota(13.37, -1, 6.4555, -6.4555, -3.17)})},
    };
    for (const auto& notas : casos)
        for (const TOpcionesFactura& op : {TOpcionesFactura{}, global(false), global(true)}) {
            SCOPED_TRACE(notas[0].Lineas[1].Cantidad < 0 ? "cantidad negativa" : "precio negativo");
            const TCalculoFactura f = CalculaFactura(notas, op);
            revisaSumas(f);
            EXPECT_NEAR(f.Resumen.Total.toDouble(), 45.99, 0.0201);
            const TFilaTraslado* cuota = fila(f.Resumen, "003", "6.455500");
            ASSERT_TRUE(cuota);
            EXPECT_EQ(cuota->Importe, QStringLiteral("12.91"));
        }
}

TEST(CalculoFactura, LaBaseDelIVAPorNotaLlevaElIEPS) {
    const std::vector<TNotaFactura> notas = {nota(1, {venta(80, 1, 16, 26.5), venta(20, 2, 16)})};
    const TCalculoFactura porNota = CalculaFactura(notas, global(false));
    const TImpuestoConcepto& iva = *porNota.Conceptos[0].Lugares[T1];
    // 80 + 21.20 of IEPS + 40
    EXPECT_EQ(iva.Base, QStringLiteral("141.2"));
    EXPECT_EQ(iva.Importe, QStringLiteral("22.59"));
    EXPECT_DOUBLE_EQ(porNota.Resumen.SumaIVA, 22.59);
    const TCalculoFactura desglosada = CalculaFactura(notas, global(true));
    EXPECT_EQ(fila(porNota.Resumen, "002", "0.160000")->Importe,
              fila(desglosada.Resumen, "002", "0.160000")->Importe);
    EXPECT_EQ(porNota.Resumen.Total, desglosada.Resumen.Total);
}

TEST(CalculoFactura, SoloSeRetieneElIVAQueSeTraslada) {
    TOpcionesFactura op;
    op.Retencion = true;
    op.TasaRetencionIVA = 10.6667;
    op.RetencionISR = true;
    op.TasaRetencionISR = 10;
    const TCalculoFactura f =
        CalculaFactura({nota(1, {venta(100, 1, 16), venta(50, 1, 0, 0, true), venta(30, 1, 0)})}, op);
    ASSERT_EQ(f.Conceptos.size(), 3u);
    EXPECT_EQ(f.Conceptos[0].Lugares[R1]->Importe, QStringLiteral("10.67"));
    EXPECT_FALSE(f.Conceptos[1].Lugares[R1]);
    EXPECT_FALSE(f.Conceptos[2].Lugares[R1]);
    for (const TConceptoFactura& c : f.Conceptos)
        EXPECT_TRUE(c.Lugares[R2]);
    ASSERT_EQ(f.Resumen.Retenciones.size(), 2u);
    EXPECT_EQ(f.Resumen.Retenciones[0].Importe, QStringLiteral("10.67"));
    EXPECT_EQ(f.Resumen.Retenciones[1].Importe, QStringLiteral("18.00"));
    revisaSumas(f);

    // Nothing transferred, nothing withheld, and no IVA row among the withholdings.
    op.RetencionISR = false;
    const TCalculoFactura sinIVA = CalculaFactura({nota(1, {venta(50, 1, 0, 0, true), venta(30, 1, 0)})}, op);
    for (const TConceptoFactura& c : sinIVA.Conceptos)
        EXPECT_FALSE(c.TieneRetenciones());
    EXPECT_TRUE(sinIVA.Resumen.Retenciones.empty());
    EXPECT_EQ(sinIVA.Resumen.Total, QStringLiteral("80.00"));
}

TEST(CalculoFactura, UnaDevolucionDeVariasPiezasDescuentaTodas) {
    const TCalculoFactura f = CalculaFactura({nota(1, {venta(100, 5, 16), venta(-100, 2, 16)})}, {});
    ASSERT_EQ(f.Conceptos.size(), 1u);
    EXPECT_EQ(f.Conceptos[0].Descuento, QStringLiteral("200"));
    EXPECT_EQ(f.Resumen.Descuento, QStringLiteral("200.00"));
    EXPECT_EQ(f.Conceptos[0].Lugares[T1]->Base, QStringLiteral("300.00"));
    EXPECT_EQ(f.Resumen.Total, QStringLiteral("348.00"));
}

TEST(CalculoFactura, ElDescuentoSeQuedaEnSuNotaYSuTasa) {
    const std::vector<TNotaFactura> notas = {
        nota(1, {venta(100, 1, 16), venta(50, 1, 0, 0, true), venta(-10, 1, 0)}),
        nota(2, {venta(200, 1, 8), venta(100, 1, 16), venta(-20, 1, 8)})};
    const TCalculoFactura f = CalculaFactura(notas, {});
    ASSERT_EQ(f.Conceptos.size(), 4u);
    for (const auto& [i, descuento] :
         {std::pair{0, ""}, std::pair{1, "10"}, std::pair{2, "20"}, std::pair{3, ""}})
        EXPECT_EQ(f.Conceptos[static_cast<size_t>(i)].Descuento, QLatin1String(descuento)) << i;
    // The invoice's bases are the tickets'.
    EXPECT_EQ(fila(f.Resumen, "002", "0.160000")->Base, QStringLiteral("200.00"));
    EXPECT_EQ(fila(f.Resumen, "002", "0.080000")->Base, QStringLiteral("180.00"));
    EXPECT_EQ(fila(f.Resumen, "002", "0.000000")->Base, QStringLiteral("40.00"));

    // Note by note the same bases, each in its own note.
    const TCalculoFactura g = CalculaFactura(notas, global(false));
    ASSERT_EQ(g.Conceptos.size(), 2u);
    EXPECT_EQ(g.Conceptos[0].Lugares[T1]->Base, QStringLiteral("100"));
    EXPECT_EQ(g.Conceptos[0].Lugares[T3]->Base, QStringLiteral("40"));
    EXPECT_EQ(g.Conceptos[1].Lugares[T1]->Base, QStringLiteral("100"));
    EXPECT_EQ(g.Conceptos[1].Lugares[T2]->Base, QStringLiteral("180"));
    EXPECT_EQ(g.Resumen.Total, f.Resumen.Total);
}

TEST(CalculoFactura, LoExentoEsObjetoDeIVASinTasaNiImporte) {
    struct Caso {
        const char* nombre;
        TOpcionesFactura op;
        std::vector<TLineaFactura> lineas;
        int lugar;
        const char* trasladados; // TotalImpuestosTrasladados
    } casos[] = {
        {"solo exentos", {}, {venta(40, 1, 0)}, T1, ""},
        {"exentos y gravados", {}, {venta(40, 1, 0), venta(100, 1, 16)}, T1, "16.00"},
        {"por nota", global(false), {venta(40, 1, 0), venta(100, 1, 16)}, TE, "16.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TCalculoFactura f = CalculaFactura({nota(1, c.lineas)}, c.op);
        const TConceptoFactura& k = f.Conceptos[0];
        EXPECT_EQ(k.ObjetoImp(), QStringLiteral("02"));
        ASSERT_TRUE(k.Lugares[static_cast<size_t>(c.lugar)]);
        const TImpuestoConcepto& e = *k.Lugares[static_cast<size_t>(c.lugar)];
        EXPECT_EQ(e.Impuesto, QStringLiteral("002"));
        EXPECT_EQ(e.TipoFactor, QStringLiteral("Exento"));
        EXPECT_EQ(e.Base.toDouble(), 40);
        EXPECT_TRUE(e.TasaOCuota.isEmpty());
        EXPECT_TRUE(e.Importe.isEmpty());
        const TFilaTraslado& t = f.Resumen.Traslados.back();
        EXPECT_EQ(t.TipoFactor, QStringLiteral("Exento"));
        EXPECT_EQ(t.Base, QStringLiteral("40.00"));
        EXPECT_TRUE(t.TasaOCuota.isEmpty());
        EXPECT_TRUE(t.Importe.isEmpty());
        EXPECT_EQ(f.Resumen.TotalImpuestosTrasladados, QLatin1String(c.trasladados));
        revisaSumas(f);
    }
}

// The schema takes a unit name of at most 20 characters; the catalogue may hold longer ones.
TEST(CalculoFactura, ElNombreDeLaUnidadCabeEnElEsquema) {
    TLineaFactura l = linea(10);
    l.UnidadSAT = QStringLiteral("H87");
    l.UnidadEnCatalogo = true;
    l.UnidadNombre = QStringLiteral("Pieza   de repuesto    para  maquinaria");
    const TCalculoFactura f = CalculaFactura({nota(1, {l})}, {});
    ASSERT_EQ(f.Conceptos.size(), 1u);
    EXPECT_EQ(f.Conceptos[0].Unidad, QStringLiteral("Pieza de repuesto pa"));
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
