#include "purchasing/Compra.h"

#include "platform/core/Decimal.h"
#include "products/PreciosProducto.h"
#include "shell/Redondeo.h"

#include <algorithm>
#include <cmath>

namespace {

double redondea(double v, int decimales) {
    return RedondeaDecimales(v, decimales);
}

// The product's taxes as the counter reads them, so a price shown here is the one it charges.
TPreciosProducto preciosDe(const TProductoCompra& d, double tasaIVA) {
    const auto caja = [](double v) { return QString::number(v, 'g', 15); };
    return TPreciosProducto({tasaIVA, d.Gravable, caja(d.IEPS), d.CuotaIEPS, caja(d.ISH)});
}

} // namespace

QString TextoMonedaCompra(double valor, int decimales) {
    QString t = platform::roundedDecimalText(valor, decimales, platform::Ties::AwayFromZero);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    for (qsizetype i = (punto < 0 ? t.size() : punto) - 3; i > 0; i -= 3)
        t.insert(i, u',');
    if (negativo && QString(t).remove(u',').toDouble() != 0)
        return QStringLiteral("-$") + t;
    return u'$' + t;
}

QString TextoNumeroCompra(double valor) {
    return QString::number(valor, 'g', 15);
}

TMonedaCaja LeeCantidadCompra(const QString& texto) {
    const auto rechazo = [](const char* mensaje) {
        return TMonedaCaja{std::nullopt, QString::fromUtf8(mensaje)};
    };
    const std::optional<double> v = LeeMoneda(texto);
    if (!v || *v == 0)
        return rechazo("La cantidad debe de ser diferente a cero, gracias.");
    if (*v < 0)
        return rechazo("La cantidad debe de ser mayor a cero, gracias.");
    const QString t = texto.trimmed();
    const qsizetype punto = t.indexOf(u'.');
    if (punto >= 0 && t.size() - punto - 1 > 3)
        return rechazo("La cantidad lleva a lo más tres decimales, por favor corrígela, gracias!");
    if (*v > MonedaMaxima)
        return rechazo("La cantidad es demasiado grande, por favor corrígela, gracias!");
    return {*v, {}};
}

QString TotalLineaExcedido(double cantidad, double costo) {
    if (RedondeaMoneda(std::abs(cantidad * costo)) <= MonedaMaxima)
        return {};
    return QStringLiteral("El total de la línea no puede pasar de %1, gracias!")
        .arg(TextoMoneda(MonedaMaxima));
}

double TCompra::FactorCosto(const TProductoCompra& d, bool comprasOverride) const {
    if (!CostosConImpuestos)
        return 1;
    const double i = d.IEPS > 0 ? d.IEPS / 100 : 0;
    const double r = d.Gravable || comprasOverride ? TasaIVA(d) / 100 : 0;
    return (1 + i) * (1 + r);
}

double TCompra::PrecioMostrado(const TProductoCompra& d, double precio) const {
    if (!PreciosConImpuestos)
        return precio;
    return preciosDe(d, TasaIVA(d)).ConImpuestos(precio, TPreciosProducto::Redondeo::PorPartes);
}

double TCompra::PrecioSinImpuestos(const TProductoCompra& d, double mostrado) const {
    if (!PreciosConImpuestos)
        return mostrado;
    return preciosDe(d, TasaIVA(d)).SinImpuestos(mostrado);
}

void TCompra::Vaciar() {
    Lineas.clear();
    Total = Iva = IEPS = Descuento = 0;
}

void TCompra::CalcTot(const TConfCompra& conf) {
    const int dec = Decimales();
    if (DescuentoPorcentaje >= 100)
        DescuentoPorcentaje = 0;
    const double F = Flete, O = OtrosGastos, d = DescuentoPorcentaje;
    Total = Iva = IEPS = Descuento = 0;

    // Each line's amounts are worked out to the purchase's decimals, as the grid shows them, and the
    // purchase's amounts are their sums: the lines stored add up to the totals stored.
    for (TLineaCompra& l : Lineas) {
        if (l.Cantidad == 0)
            l.Cantidad = 1;
        const double r = TasaIVA(l.Datos);
        l.TotalFactura = redondea(l.CostoFactura * l.Cantidad, dec);
        const double n = redondea(l.TotalFactura - d / 100 * l.TotalFactura, dec);
        double e = 0, v = 0;
        if (CostosConImpuestos) {
            if (l.Datos.IEPS > 0)
                e = redondea(l.Datos.IEPS / 100 * n, dec);
            if (l.Datos.Gravable)
                v = redondea((n + e) * r / 100, dec);
        }
        l.Subtotal = redondea(n + e + v, dec);
        Descuento += l.TotalFactura - n;
        Total += n;
        IEPS += e;
        Iva += v;
    }
    Descuento = redondea(Descuento, dec);
    Total = redondea(Total, dec);
    IEPS = redondea(IEPS, dec);
    Iva = redondea(Iva, dec);

    // A line's share of the subtotal, in percent: the shares of all lines add up to 100.
    const auto participacion = [&](const TLineaCompra& l) {
        return RedondeaMoneda(Total) > 0 ? l.TotalFactura * (1 - d / 100) * 100 / Total : 0;
    };
    // The freight and the other costs are shared out by those shares; the last line with one takes
    // what the rounding of the others left, so they add up to the whole.
    const double gastos = redondea(F + O, dec);
    const auto ultima = std::find_if(Lineas.rbegin(), Lineas.rend(),
                                     [&](const TLineaCompra& l) { return participacion(l) != 0; });
    double repartido = 0;
    for (TLineaCompra& l : Lineas) {
        const double s = participacion(l);
        const double gasto = s == 0           ? 0
                             : &*ultima == &l ? redondea(gastos - repartido, dec)
                                              : redondea(gastos * s / 100, dec);
        repartido = redondea(repartido + gasto, dec);
        l.Subtotal = redondea(l.Subtotal + gasto, dec);
    }

    for (TLineaCompra& l : Lineas) {
        const TProductoCompra& p = l.Datos;
        const double c = l.CostoFactura, q = l.Cantidad;
        const double s = participacion(l);
        const double u = c - c * d / 100;
        double k = u * FactorCosto(p, conf.ComprasOverride) + (F + O) * s / 100 / q;
        // Averaging needs stock left after the line; without it the line's own cost stands.
        if (conf.Ponderacion && p.Existencia > 0 && p.Existencia + q > 0) {
            const double promedio = (p.Existencia * p.Costo + q * k) / (p.Existencia + q);
            if (promedio >= 0)
                k = promedio;
        }
        l.CostoReal = redondea(k, dec);
        // The taxes come off as they went on; IVA a taxable product does not bear stays in its cost.
        const double sinImpuestos = k / FactorCosto(p, false);
        const double m =
            p.PorcentajeGananciaP1 > 0 ? p.PorcentajeGananciaP1 / 100 : p.PorcentajeFamilia / 100;
        // A suggestion keeps the purchase's decimals: the taxes go on as the counter stacks them,
        // without its rounding to centavos.
        double precio = sinImpuestos * (1 + m);
        if (PreciosConImpuestos)
            precio *= (1 + (p.IEPS > 0 ? p.IEPS / 100 : 0)) * (1 + (p.Gravable ? TasaIVA(p) / 100 : 0));
        l.Precio1Sugerido = redondea(precio, dec);
        if (PreciosAutomaticos)
            l.Precios[0] = redondea(precio, dec);
    }
}
