#include "purchasing/Compra.h"

#include "platform/core/Decimal.h"
#include "shell/Redondeo.h"

namespace {

double redondea(double v, int decimales) {
    return RedondeaDecimales(v, decimales);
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

    for (TLineaCompra& l : Lineas) {
        if (l.Cantidad == 0)
            l.Cantidad = 1;
        const double r = TasaIVA(l.Datos);
        const double c = l.CostoFactura, q = l.Cantidad;
        l.TotalFactura = redondea(c * q, dec);
        const double g = d / 100 * (c * q);
        Descuento += g;
        const double n = c * q - g;
        Total += n;
        if (CostosConImpuestos) {
            const double e = l.Datos.IEPS > 0 ? l.Datos.IEPS / 100 * n : 0;
            IEPS += e;
            if (l.Datos.Gravable)
                Iva += (n + e) * r / 100;
        }
    }

    for (TLineaCompra& l : Lineas) {
        const TProductoCompra& p = l.Datos;
        const double r = TasaIVA(p);
        const double c = l.CostoFactura, q = l.Cantidad;
        // The line's share of the subtotal, in percent: the shares of all lines add up to 100.
        const double s = Total > 0 ? l.TotalFactura * (1 - d / 100) * 100 / Total : 0;
        const double u = c - c * d / 100;
        const double x = CostosConImpuestos && p.IEPS > 0 ? p.IEPS / 100 * u : 0;
        const double v = CostosConImpuestos && (p.Gravable || conf.ComprasOverride) ? r / 100 * (u + x) : 0;
        double k = u + x + v + (F + O) * s / 100 / q;
        if (conf.Ponderacion && p.Existencia > 0) {
            const double promedio = (p.Existencia * p.Costo + q * k) / (p.Existencia + q);
            if (promedio >= 0)
                k = promedio;
        }
        l.CostoReal = redondea(k, dec);
        const double t = p.Gravable ? r / 100 : 0;
        const double i = p.IEPS / 100;
        const double sinImpuestos = CostosConImpuestos ? k / (1 + t + i) : k;
        const double m =
            p.PorcentajeGananciaP1 > 0 ? p.PorcentajeGananciaP1 / 100 : p.PorcentajeFamilia / 100;
        double precio = sinImpuestos * (1 + m);
        if (PreciosConImpuestos)
            precio *= 1 + t + i;
        l.Precio1Sugerido = redondea(precio, dec);
        if (PreciosAutomaticos)
            l.Precios[0] = redondea(precio, dec);
    }
}
