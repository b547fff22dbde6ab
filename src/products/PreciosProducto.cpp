/*
 * Converts one product's amounts between before-tax, with-tax and margin forms. The constructor
 * reduces the boxes to numbers once, a box that does not count or an untaxed product giving 0, so
 * the formulas need no special cases for absent taxes.
 */
#include "products/PreciosProducto.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QRegularExpression>
#include <stdexcept>

TPreciosProducto::TPreciosProducto(const TImpuestosProducto& i)
    : ieps_(Cuenta(i.IEPS) ? Numero(i.IEPS) : 0), ish_(Cuenta(i.ISH) ? Numero(i.ISH) : 0),
      iva_(i.Gravable ? i.IVA : 0), cuota_(i.Cuota) {}

// The test is on the text: "0.00" counts, though its number is 0 too.
bool TPreciosProducto::Cuenta(const QString& caja) {
    return !caja.isEmpty() && caja != QLatin1String("0");
}

double TPreciosProducto::Numero(const QString& texto, bool* ok) {
    const std::optional<double> v = LeeMoneda(texto);
    if (ok)
        *ok = v.has_value();
    return v.value_or(0);
}

// With 100, IEPS 8 % and IVA 16 %: 8.00, then 108 × 0.16 = 17.28, total 125.28. PorPartes rounds
// each tax before the sum; SoloTotal rounds just the sum.
double TPreciosProducto::ConImpuestos(double x, Redondeo modo) const {
    const bool partes = modo == Redondeo::PorPartes;
    auto m = [partes](double v) { return partes ? RedondeaMoneda(v) : v; };
    const double ieps = cuota_ ? ieps_ : m(x * ieps_ / 100);
    const double ish = m(x * ish_ / 100);
    const double iva = m((x + ieps + ish) * iva_ / 100);
    return RedondeaMoneda(x + ieps + ish + iva);
}

// With the same rates, 125.28 / 1.16 = 108, and 108 / 1.08 = 100.
double TPreciosProducto::SinImpuestos(double X) const {
    const double a = X / (iva_ / 100 + 1);
    if (cuota_)
        return RedondeaMoneda(a / (ish_ / 100 + 1) - ieps_);
    return RedondeaMoneda(a / (ish_ / 100 + ieps_ / 100 + 1));
}

double TPreciosProducto::Margen(double precio, double c0, double c) {
    if (c <= 0)
        return 0;
    if (c0 == 0)
        throw std::domain_error("costo sin impuestos en cero");
    return RedondeaMoneda((precio - c0) / c0 * 100);
}

double TPreciosProducto::PrecioDeMargen(const QString& margen, double c0) {
    const QString t = margen.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return c0;
    return RedondeaMoneda((Numero(t) / 100 + 1) * c0);
}

double TPreciosProducto::PrecioDeCosto(double c0, double margen) {
    return RedondeaMoneda(c0 * (margen / 100 + 1));
}

QString TPreciosProducto::TextoImporte(const QVariant& v) {
    if (platform::db::isNull(v))
        return {};
    const double d = v.toDouble();
    // A finer amount such as 12.345 is written "12.3450" and loses its last zero.
    if (RedondeaMoneda(d) == d)
        return FormatoMoneda(d);
    return QString::number(RedondeaDecimales(d, 4), 'f', 4).remove(QRegularExpression(QStringLiteral("0+$")));
}
