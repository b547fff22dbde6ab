#include "invoicing/CadenaOriginal.h"
#include "invoicing/Factura.h"
#include "invoicing/LiquidaFactura.h"
#include "invoicing/TextosCfdi.h"
#include "shell/Redondeo.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace {

constexpr double kTasasIEPS[12] = {0.265, 0.30, 0.53, 0.50, 1.60, 0.304, 0.25, 0.09, 0.08, 0.07, 0.06, 0.03};
constexpr int kFijas = 12;

int ranuraFija(const QString& tasaTexto) {
    for (int i = 0; i < kFijas; ++i)
        if (TextoTasa(kTasasIEPS[i]) == tasaTexto)
            return i;
    return -1;
}

TImpuestoConcepto impuesto(const QString& base, const char* clave, const char* factor, const QString& tasa,
                           const QString& importe) {
    return {base, QString::fromLatin1(clave), QString::fromLatin1(factor), tasa, importe};
}

TImpuestoConcepto exento(const QString& base) {
    return {base, QStringLiteral("002"), QStringLiteral("Exento"), QString(), QString()};
}

// At a price with taxes, all but the lodging tax: the invoice declares that one apart.
double unitarioDePrecio(const TLineaFactura& l, const TOpcionesFactura& op) {
    if (op.NoDesglosar)
        return r2(l.Cantidad != 0 ? l.Precio - l.TotalISH / l.Cantidad : l.Precio);
    if (op.NoIEPS && l.Cantidad != 0)
        return r2(l.PrecioSIVA + l.TotalIEPS / l.Cantidad);
    return r2(l.PrecioSIVA);
}

// The counter takes a line's taxes out of its total, so what it charged before them may be a
// cent away from the unit price times the quantity: the concept then charges the stored amount,
// its unit value carried to six places so that it still multiplies out to it. At a price with
// taxes that amount is the line's whole charge, but for the lodging tax, which the invoice
// declares apart; a line discounted down to its quota has no amount before taxes, but that one.
double unitario(const TLineaFactura& l, const TOpcionesFactura& op) {
    const double o = unitarioDePrecio(l, op);
    const double q = r3(l.Cantidad);
    const bool soloCuota = op.NoDesglosar && l.PrecioSIVA == 0 && RedondeaMoneda(l.Importe) != 0;
    if (q == 0 || (l.Base == 0 && !soloCuota))
        return o;
    const double guardado = op.NoDesglosar ? l.Importe - l.TotalISH
                            : op.NoIEPS    ? l.Base + l.TotalIEPS
                                           : l.Base;
    return CentavosImpuesto(o * q) == CentavosImpuesto(guardado) ? o : r6(guardado / q);
}

// How a line is taxed: its IVA rate ("0" for none) and the IEPS it breaks out. A discount line
// or goods given back carry negative taxes, and the counter stores no IVA rate for them, so
// theirs is read from the amounts.
QString clase(const TLineaFactura& l, const TOpcionesFactura& op) {
    QString iva = QStringLiteral("0");
    if (l.TotalIVA != 0) {
        double tasa = r6(l.Iva / 100);
        if (l.Iva <= 0) {
            const double base =
                std::fabs(r2(l.PrecioSIVA * r3(l.Cantidad))) + std::fabs(l.TotalIEPS) + std::fabs(l.TotalISH);
            tasa = base > 0 ? r2(std::fabs(l.TotalIVA) / base) : 0;
        }
        iva = TextoTasa(tasa);
    }
    QString ieps;
    if (l.TotalIEPS != 0 && !op.NoIEPS && !op.NoDesglosar)
        ieps = l.TipoIEPS != 0 ? u'C' + TextoTasa(l.IEPS) : TextoTasa(r6(l.IEPS / 100));
    return iva + u'|' + ieps;
}

// What one peso off a concept's amount takes off the invoice total.
double factor(const TLineaFactura& l, const TOpcionesFactura& op) {
    if (op.NoDesglosar)
        return 1;
    const double iva = l.TotalIVA > 0 ? r6(l.Iva / 100) : 0;
    const double ieps = l.TotalIEPS > 0 && !op.NoIEPS && l.TipoIEPS == 0 ? r6(l.IEPS / 100) : 0;
    return (1 + ieps) * (1 + iva);
}

// A taxed product whose line's IVA rounded to nothing: the counter kept the line's rate and no
// cent for the IVA, or, on an amount too small for a cent at the lowest rate (a quota discounted
// to a fraction of a centavo), not even the rate. It bore no IVA, and it is not exempt either.
// A generic line with IVA of a few centavos is the same: it has no product, but the counter kept
// its rate (lines stored before it did have none, and stay exempt).
bool ivaEnNada(const TLineaFactura& l) {
    const double base = l.Base != 0 ? l.Base : l.PrecioSIVA * l.Cantidad;
    const bool genericoConIVA = l.Codigo <= 0 && l.Iva > 0;
    return (l.Grabable || genericoConIVA) && l.TotalIVA == 0 &&
           (l.Iva > 0 || std::fabs(base + l.TotalIEPS + l.TotalISH) * 0.08 < 0.005);
}

// The rate of a taxed line whose IVA rounded to nothing: its own when the counter kept it, else
// the note's, else the general one.
double tasaEnNada(const TLineaFactura& l, double tasaNota) {
    return l.Iva > 0 ? l.Iva : tasaNota > 0 ? tasaNota : 16;
}

// A sale line that forms a concept, with the discount its note puts on it (in cents).
struct Pieza {
    const TLineaFactura* l;
    double o, q;
    qint64 t;
    double m;
    QString clase;
    qint64 desc = 0;
    qint64 ish = 0;       // of the lodging tax, what lines given back of its class took off
    double devueltas = 0; // of a quota per unit, the units lines given back of its class took off
    double tasaNota = 0;  // the IVA the note was sold at, percent
    qint64 cabe() const { return t - desc; }
};

// A line that charged an IEPS quota per unit.
bool conCuota(const TLineaFactura& l) {
    return l.TipoIEPS != 0 && l.TotalIEPS != 0;
}

// The units a concept still charges its quota on: the quantity as stored, less what was given back.
double unidadesCuota(const Pieza& p) {
    return p.devueltas == 0 ? p.l->Cantidad : std::max(p.l->Cantidad - p.devueltas, 0.0);
}

// Amounts in proportion to the room each has, none above it, whose sum weighted by `m` comes to
// `cargo` (all the room when it cannot): the largest remainders take the odd cents, the later
// one on a tie.
std::vector<qint64> reparte(double cargo, const std::vector<qint64>& caben, const std::vector<double>& m) {
    const size_t k = caben.size();
    long double w = 0;
    for (size_t i = 0; i < k; ++i)
        w += caben[i] * m[i];
    if (w <= 0 || cargo >= w)
        return caben;
    std::vector<qint64> partes(k, 0);
    std::vector<long double> resto(k);
    long double puesto = 0;
    for (size_t i = 0; i < k; ++i) {
        const long double exacto = caben[i] * cargo / w;
        partes[i] = static_cast<qint64>(std::floor(exacto));
        resto[i] = exacto - partes[i];
        puesto += partes[i] * m[i];
    }
    std::vector<size_t> orden(k);
    std::iota(orden.begin(), orden.end(), size_t{0});
    std::sort(orden.begin(), orden.end(),
              [&](size_t a, size_t b) { return resto[a] != resto[b] ? resto[a] > resto[b] : a > b; });
    for (size_t i : orden)
        if (cargo - puesto >= m[i] / 2 && partes[i] < caben[i]) {
            ++partes[i];
            puesto += m[i];
        }
    return partes;
}

// A discount line, or goods given back, comes off the concepts of its own note and tax class.
// What those cannot hold comes off the note's other concepts, scaled by their taxes, so the
// invoice still charges what the ticket charged.
void descuenta(const TLineaFactura& l, const TOpcionesFactura& op, std::vector<Pieza>& piezas) {
    const qint64 x = -CentavosImpuesto(unitario(l, op) * r3(l.Cantidad));
    if (x <= 0)
        return;
    const auto aplica = [&](const std::vector<Pieza*>& a, const std::vector<qint64>& partes) {
        qint64 dado = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            a[i]->desc += partes[i];
            dado += partes[i];
        }
        return dado;
    };
    const QString c = clase(l, op);
    std::vector<Pieza*> mismas;
    std::vector<qint64> caben;
    for (Pieza& p : piezas)
        if (p.clase == c && p.cabe() > 0) {
            mismas.push_back(&p);
            caben.push_back(p.cabe());
        }
    const std::vector<qint64> partes =
        reparte(static_cast<double>(x), caben, std::vector<double>(caben.size(), 1));
    // Lodging given back takes its tax off with it, and so the IVA on that tax: off the concepts of
    // its class that bear the tax, in the share of the amount each took.
    if (const qint64 ish = -CentavosImpuesto(l.TotalISH); ish > 0) {
        qint64 peso = 0;
        for (size_t i = 0; i < mismas.size(); ++i)
            if (mismas[i]->l->TotalISH > 0)
                peso += partes[i];
        for (size_t i = 0; i < mismas.size() && peso > 0; ++i)
            if (mismas[i]->l->TotalISH > 0)
                mismas[i]->ish += std::llround(static_cast<double>(ish) * static_cast<double>(partes[i]) /
                                               static_cast<double>(peso));
    }
    qint64 dado = aplica(mismas, partes);
    // Units given back take their quota off with them, in the share their amount took.
    if (conCuota(l) && l.TotalIEPS < 0 && dado > 0) {
        double unidades = r3(std::fabs(r3(l.Cantidad)) * static_cast<double>(dado) / static_cast<double>(x));
        for (size_t i = 0; i < mismas.size() && unidades > 0; ++i) {
            const double parte =
                i + 1 == mismas.size()
                    ? unidades
                    : r3(unidades * static_cast<double>(partes[i]) / static_cast<double>(dado));
            const double cabe = std::min(parte, unidadesCuota(*mismas[i]));
            mismas[i]->devueltas = r3(mismas[i]->devueltas + cabe);
            unidades = r3(unidades - cabe);
            dado -= partes[i];
        }
    }
    const qint64 resto = x - std::accumulate(partes.begin(), partes.end(), qint64{0});
    if (resto <= 0)
        return;
    double cargo = static_cast<double>(x);
    if (!op.NoDesglosar)
        cargo += std::fabs(l.TotalIVA) * 100 + (op.NoIEPS ? 0 : std::fabs(l.TotalIEPS) * 100);
    std::vector<Pieza*> otras;
    std::vector<double> m;
    caben.clear();
    for (Pieza& p : piezas)
        if (p.cabe() > 0) {
            otras.push_back(&p);
            caben.push_back(p.cabe());
            m.push_back(p.m);
        }
    aplica(otras, reparte(cargo * static_cast<double>(resto) / static_cast<double>(x), caben, m));
}

// The note's lines that form concepts, with the note's discounts put on them.
std::vector<Pieza> piezasDeNota(const TNotaFactura& n, const TOpcionesFactura& op) {
    std::vector<Pieza> piezas;
    // A line whose discount left only its quota per unit still charged it: a concept at zero.
    for (const TLineaFactura& l : n.Lineas)
        if ((l.PrecioSIVA > 0 || (l.PrecioSIVA == 0 && conCuota(l) && l.TotalIEPS > 0)) &&
            r3(l.Cantidad) > 0) {
            const double o = unitario(l, op), q = r3(l.Cantidad);
            piezas.push_back({&l, o, q, CentavosImpuesto(o * q), factor(l, op), clase(l, op)});
            piezas.back().tasaNota = n.Iva;
        }
    // Goods given back at a negative quantity come off like a discount line: a concept cannot
    // carry a quantity below zero.
    for (const TLineaFactura& l : n.Lineas)
        if (l.PrecioSIVA * r3(l.Cantidad) < 0)
            descuenta(l, op, piezas);
    return piezas;
}

// The IEPS at a rate and the IVA of a concept that is its line as charged, so that the invoice
// charges what the ticket did to the cent, each within the rounding the authority admits on its
// base; none when no such pair exists.
std::optional<std::pair<double, double>> impuestosDeLinea(const TLineaFactura& l, const Pieza& p,
                                                          const TOpcionesFactura& op, double neto,
                                                          double tasaIEPS, double cuota, double tasaIVA) {
    const double base = op.NoIEPS ? l.Base + l.TotalIEPS : l.Base;
    const bool soloCuota = cuota > 0 && l.PrecioSIVA == 0;
    if ((l.Base == 0 && !soloCuota) || p.desc != 0 || tasaIVA <= 0 ||
        CentavosImpuesto(neto) != CentavosImpuesto(base))
        return std::nullopt;
    if (cuota > 0) {
        // A fixed amount per unit is not rounded: only the IVA on it can take the ticket's.
        const qint64 iva = CentavosImpuesto(l.TotalIVA);
        const auto [ivaMenor, ivaMayor] = ImportesAdmitidos(r2(l.TotalISH + neto + cuota), tasaIVA);
        return iva >= ivaMenor && iva <= ivaMayor ? std::optional{std::pair{cuota, iva / 100.0}}
                                                  : std::nullopt;
    }
    const qint64 impuestos =
        CentavosImpuesto(l.Importe) - CentavosImpuesto(neto) - CentavosImpuesto(l.TotalISH);
    const qint64 calculado = tasaIEPS > 0 ? CentavosImpuesto(neto * tasaIEPS) : 0;
    const auto [menor, mayor] =
        tasaIEPS > 0 ? ImportesAdmitidos(neto, tasaIEPS) : std::pair<qint64, qint64>{0, 0};
    for (qint64 d = 0; d <= mayor - menor; ++d)
        for (const qint64 u : {calculado - d, calculado + d}) {
            if (u < menor || u > mayor)
                continue;
            const qint64 iva = impuestos - u;
            const auto [ivaMenor, ivaMayor] = ImportesAdmitidos(r2(l.TotalISH + neto + u / 100.0), tasaIVA);
            if (iva >= ivaMenor && iva <= ivaMayor)
                return std::pair{u / 100.0, iva / 100.0};
        }
    return std::nullopt;
}

TConceptoFactura conceptoDeLinea(const Pieza& p, const TOpcionesFactura& op, TResumenImpuestos& r,
                                 TBasesIVA& bases) {
    const TLineaFactura& l = *p.l;
    const double t = p.t / 100.0, desc = p.desc / 100.0;
    r.S += t;
    r.D += desc;
    TConceptoFactura cf;
    cf.Cantidad = TextoNumero(p.q);
    if (!l.UnidadSAT.trimmed().isEmpty()) {
        cf.ClaveUnidad = l.UnidadSAT;
        if (l.UnidadEnCatalogo) {
            if (!l.UnidadSimbolo.trimmed().isEmpty())
                cf.Unidad = l.UnidadSimbolo.trimmed();
            else if (l.UnidadSAT.trimmed() == QLatin1String("XKI"))
                cf.Unidad = QStringLiteral("Kit");
            else
                cf.Unidad = l.UnidadNombre;
        }
    } else {
        cf.ClaveUnidad = QStringLiteral("XUN");
        cf.Unidad = QStringLiteral("Unidad");
    }
    // The schema holds a unit's name to 20 characters; a longer catalogue name is cut.
    cf.Unidad = LimpiaCampo(cf.Unidad).left(20).trimmed();
    cf.ClaveProdServ = l.ClaveSAT.trimmed().isEmpty() ? QStringLiteral("01010101") : l.ClaveSAT;
    cf.NoIdentificacion = QString::number(l.Codigo);
    // The name as it stands: the XML writer escapes it once.
    QString nombre = l.Nombre.trimmed();
    nombre.replace(u'\r', u' ').replace(u'\n', u' ');
    cf.Descripcion = nombre;
    cf.ValorUnitario = TextoNumero(p.o);
    cf.Importe = TextoNumero(t);
    if (p.desc > 0)
        cf.Descuento = TextoNumero(desc);
    cf.SinDesglose = op.NoDesglosar;
    // Every base is the amount after the concept's discount; a concept given away whole has none,
    // but for the lodging tax the ticket still charged, and its IVA.
    const double neto = std::max(r2(t - desc), 0.0);
    const double ish = std::max(r2(l.TotalISH - p.ish / 100.0), 0.0);
    // A quota is charged on the units, whatever discount took their amount.
    const double unidades =
        l.TotalIEPS > 0 && l.TipoIEPS != 0 && !op.NoIEPS && !op.NoDesglosar ? unidadesCuota(p) : 0;
    if (neto <= 0 && ish <= 0 && unidades <= 0)
        return cf;

    double U = 0;
    const bool ieps =
        l.TotalIEPS > 0 && !op.NoIEPS && !op.NoDesglosar && (l.TipoIEPS != 0 ? unidades > 0 : neto > 0);
    std::optional<std::pair<double, double>> ajuste;
    if (!op.NoDesglosar && l.TotalIVA > 0 && (neto > 0 || unidades > 0))
        ajuste = impuestosDeLinea(l, p, op, neto, ieps && l.TipoIEPS == 0 ? r6(l.IEPS / 100.0) : 0,
                                  ieps && l.TipoIEPS != 0 ? r6(unidades * r6(l.IEPS)) : 0, r6(l.Iva / 100.0));
    if (ieps) {
        if (l.TipoIEPS != 0) {
            U = r6(unidades * r6(l.IEPS));
            cf.Lugares.pon(
                T4, impuesto(TextoNumero(unidades), "003", "Cuota", TextoTasa(l.IEPS), TextoNumero(U)));
        } else {
            const double tasa = r6(l.IEPS / 100.0);
            U = ajuste ? ajuste->first : r2(neto * tasa);
            cf.Lugares.pon(T4, impuesto(TextoImporte(neto), "003", "Tasa", TextoTasa(tasa), TextoNumero(U)));
        }
        r.TotalIEPS += U;
    }

    const double baseIVA = r2(ish + neto + U);
    // A base under half a cent (a quota discounted to a fraction of a centavo) is written to six
    // places: the schema wants a concept's base above zero.
    const QString textoBaseIVA = baseIVA > 0 ? TextoImporte(baseIVA) : TextoNumero(r6(ish + neto + U));
    bool trasladaIVA = false;
    if (!op.NoDesglosar) {
        if (l.TotalIVA > 0) {
            const double tasa = r6(l.Iva / 100.0);
            const double importe = ajuste ? ajuste->second : r2(baseIVA * tasa);
            cf.Lugares.pon(
                T1, impuesto(TextoImporte(baseIVA), "002", "Tasa", TextoTasa(tasa), TextoImporte(importe)));
            r.SumaIVA += importe;
            trasladaIVA = tasa > 0;
        } else if (l.TasaCero) {
            cf.Lugares.pon(T1, impuesto(textoBaseIVA, "002", "Tasa", QStringLiteral("0.000000"),
                                        QStringLiteral("0.00")));
        } else if (ivaEnNada(l)) {
            // Subject to IVA at its rate, which on so small a base comes to nothing (or to the
            // least the authority admits on it).
            const double tasa = r6(tasaEnNada(l, p.tasaNota) / 100.0);
            const qint64 importe = std::max<qint64>(0, ImportesAdmitidos(r2(ish + neto + U), tasa).first);
            cf.Lugares.pon(
                T1, impuesto(textoBaseIVA, "002", "Tasa", TextoTasa(tasa), TextoImporte(importe / 100.0)));
            r.SumaIVA += importe / 100.0;
        } else {
            cf.Lugares.pon(T1, exento(textoBaseIVA));
        }
        // The IVA withheld rests on the same base, and the ISR too when it takes the IEPS.
        if (ieps && l.TipoIEPS != 0)
            bases.lleva(T4, U, T1, ish + neto + U,
                        MarcaLugar(T1) | MarcaLugar(R1) | (op.ISRConIEPS ? MarcaLugar(R2) : 0));
    }
    // Only IVA actually transferred can be withheld.
    if (op.Retencion && trasladaIVA) {
        const double tasa = r6(op.TasaRetencionIVA / 100.0);
        const double importe = r2(baseIVA * tasa);
        cf.Lugares.pon(
            R1, impuesto(TextoImporte(baseIVA), "002", "Tasa", TextoTasa(tasa), TextoImporte(importe)));
        r.IVARetenido += importe;
    }
    // A concept that charged only a quota has no income for ISR to be withheld on.
    if (const double base = op.ISRConIEPS ? baseIVA : r2(ish + neto); op.RetencionISR && base > 0) {
        const double tasa = r6(op.TasaRetencionISR / 100.0);
        const double importe = r2(base * tasa);
        cf.Lugares.pon(R2,
                       impuesto(TextoImporte(base), "001", "Tasa", TextoTasa(tasa), TextoImporte(importe)));
        r.ISRRetenido += importe;
    }
    return cf;
}

void conceptosDetallados(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op,
                         TCalculoFactura& c, TBasesPorConcepto& bases) {
    // Each concept is built once where it stays.
    c.Conceptos.reserve(static_cast<size_t>(c.N));
    for (const TNotaFactura& n : notas)
        for (const Pieza& p : piezasDeNota(n, op)) {
            TBasesIVA b;
            c.Conceptos.push_back(conceptoDeLinea(p, op, c.Resumen, b));
            if (b.alguna)
                bases.emplace(c.Conceptos.size() - 1, b);
        }
}

void conceptosPorNota(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op, TCalculoFactura& c,
                      TBasesPorConcepto& bases) {
    TResumenImpuestos& r = c.Resumen;
    const bool desglosaIEPS = !op.NoIEPS && !op.NoDesglosar;
    for (const TNotaFactura& n : notas) {
        const std::vector<Pieza> piezas = piezasDeNota(n, op);
        qint64 neto = 0;
        bool conCuotas = false;
        for (const Pieza& p : piezas) {
            neto += p.cabe();
            conCuotas = conCuotas || (conCuota(*p.l) && unidadesCuota(p) > 0);
        }
        // A note whose discounts left only quotas per unit still charged them.
        if (neto < 0 || (neto == 0 && !(conCuotas && desglosaIEPS)))
            continue;
        const double W = neto / 100.0;
        r.S += W;
        TConceptoFactura cf;
        cf.Cantidad = QStringLiteral("1");
        cf.ClaveUnidad = QStringLiteral("ACT");
        cf.ClaveProdServ = QStringLiteral("01010101");
        cf.NoIdentificacion = QString::number(n.Id);
        cf.Descripcion = QStringLiteral("Venta");
        cf.ValorUnitario = cf.Importe = TextoImporte(W);
        cf.SinDesglose = op.NoDesglosar;

        // Each line's net amount, with its own IEPS for the IVA base, goes to its rates. A quota
        // is charged on the units, whatever the amount.
        double baseIEPS[kFijas] = {};
        struct Cuota {
            QString tasa;
            double unidades = 0, importe = 0;
            int portadora = -1; // the IVA's place its first line's amount went to
        };
        std::vector<Cuota> cuotas;
        double b16 = 0, b8 = 0, bCero = 0, bExento = 0;
        for (const Pieza& p : piezas) {
            const TLineaFactura& l = *p.l;
            const double t = p.cabe() / 100.0;
            double u = 0;
            Cuota* deLinea = nullptr;
            if (l.TotalIEPS > 0 && desglosaIEPS && l.TipoIEPS == 0) {
                const int ranura = ranuraFija(TextoTasa(r6(l.IEPS / 100.0)));
                if (ranura >= 0) {
                    baseIEPS[ranura] += t;
                    u = t * kTasasIEPS[ranura];
                }
            } else if (l.TotalIEPS > 0 && desglosaIEPS) {
                const QString tasa = TextoTasa(l.IEPS);
                auto q = std::find_if(cuotas.begin(), cuotas.end(),
                                      [&](const Cuota& x) { return x.tasa == tasa; });
                if (q == cuotas.end())
                    q = cuotas.insert(cuotas.end(), {tasa});
                if (q != cuotas.end() && unidadesCuota(p) > 0) {
                    u = r6(unidadesCuota(p) * r6(l.IEPS));
                    q->unidades += unidadesCuota(p);
                    q->importe += u;
                    deLinea = &*q;
                }
            }
            // A line its note's discount took whole still carries its ISH, and the ticket charged
            // IVA on it.
            const double base = std::max(t, 0.0) + u + l.TotalISH - p.ish / 100.0;
            if (op.NoDesglosar || base <= 0)
                continue;
            int ivaDeLinea = -1;
            // A taxed line whose IVA rounded to nothing still goes with its rate.
            if (l.TotalIVA > 0 || (!l.TasaCero && ivaEnNada(l))) {
                const QString tasa =
                    TextoTasa(r6((l.TotalIVA > 0 ? l.Iva : tasaEnNada(l, p.tasaNota)) / 100.0));
                if (tasa == QLatin1String("0.160000"))
                    b16 += base;
                else if (tasa == QLatin1String("0.080000"))
                    b8 += base;
                ivaDeLinea = tasa == QLatin1String("0.160000")   ? T1
                             : tasa == QLatin1String("0.080000") ? T2
                                                                 : -1;
            } else if (l.TasaCero) {
                bCero += base;
                ivaDeLinea = T3;
            } else {
                bExento += base;
                ivaDeLinea = TE;
            }
            if (deLinea && deLinea->portadora < 0)
                deLinea->portadora = ivaDeLinea;
        }
        for (int i = 0; i < kFijas; ++i) {
            const double b = r2(baseIEPS[i]);
            if (b <= 0)
                continue;
            const double importe = r2(b * kTasasIEPS[i]);
            cf.Lugares.pon(T4 + i, impuesto(TextoNumero(b), "003", "Tasa", TextoTasa(kTasasIEPS[i]),
                                            TextoImporte(importe)));
            r.TotalIEPS += importe;
        }
        TBasesIVA bi;
        const auto exacta = [&](int iva) {
            return iva == T1 ? b16 : iva == T2 ? b8 : iva == T3 ? bCero : bExento;
        };
        for (size_t i = 0; i < cuotas.size(); ++i) {
            const double importe = r6(cuotas[i].importe);
            const int q = TC + static_cast<int>(i);
            cf.Lugares.pon(q, impuesto(TextoNumero(r3(cuotas[i].unidades)), "003", "Cuota", cuotas[i].tasa,
                                       TextoNumero(importe)));
            r.TotalIEPS += importe;
            if (const int iva = cuotas[i].portadora; iva >= 0)
                bi.lleva(q, importe, iva, exacta(iva), MarcaLugar(iva));
        }
        for (const auto& [base, lugar, tasa] : {std::tuple{b16, T1, 0.16}, std::tuple{b8, T2, 0.08}}) {
            const double b = r2(base);
            if (b <= 0)
                continue;
            const double importe = r2(b * tasa);
            cf.Lugares.pon(lugar,
                           impuesto(TextoNumero(b), "002", "Tasa", TextoTasa(tasa), TextoImporte(importe)));
            r.SumaIVA += importe;
        }
        if (r2(bCero) > 0)
            cf.Lugares.pon(T3, impuesto(TextoNumero(r2(bCero)), "002", "Tasa", QStringLiteral("0.000000"),
                                        QStringLiteral("0.00")));
        if (r2(bExento) > 0)
            cf.Lugares.pon(TE, exento(TextoNumero(r2(bExento))));
        if (bi.alguna)
            bases.emplace(c.Conceptos.size(), bi);
        c.Conceptos.push_back(std::move(cf));
    }
}

// Where a transfer row goes: IEPS at the fixed rates in their order, then the other IEPS; IVA
// at 16 %, 8 %, other rates, zero and exempt.
int ordenTraslado(const TImpuestoConcepto& i) {
    if (i.Impuesto == QLatin1String("003")) {
        const int fija = i.TipoFactor == QLatin1String("Tasa") ? ranuraFija(i.TasaOCuota) : -1;
        return fija >= 0 ? fija : kFijas;
    }
    if (i.TipoFactor == QLatin1String("Exento"))
        return kFijas + 5;
    if (i.TasaOCuota == QLatin1String("0.160000"))
        return kFijas + 1;
    if (i.TasaOCuota == QLatin1String("0.080000"))
        return kFijas + 2;
    if (i.TasaOCuota == QLatin1String("0.000000"))
        return kFijas + 4;
    return kFijas + 3;
}

// The summary rows are the concepts' entries added up per tax, factor and rate, so they can
// never disagree with the concepts.
void resumen(const std::vector<TConceptoFactura>& conceptos, TResumenImpuestos& r) {
    struct Fila {
        TImpuestoConcepto clave;
        qint64 base = 0, importe = 0;
        int orden = 0;
    };
    std::vector<Fila> traslados;
    qint64 retenido[2] = {};
    bool retiene[2] = {};
    for (const TConceptoFactura& k : conceptos) {
        for (int i : k.Lugares.Traslados()) {
            const TImpuestoConcepto& e = *k.Lugares[i];
            auto f = std::find_if(traslados.begin(), traslados.end(), [&](const Fila& x) {
                return x.clave.Impuesto == e.Impuesto && x.clave.TipoFactor == e.TipoFactor &&
                       x.clave.TasaOCuota == e.TasaOCuota;
            });
            if (f == traslados.end())
                f = traslados.insert(traslados.end(), {e, 0, 0, ordenTraslado(e)});
            f->base += MicrasImpuesto(e.Base);
            f->importe += MicrasImpuesto(e.Importe);
        }
        for (int i : {R1, R2})
            if (k.Lugares[i]) {
                retiene[i - R1] = true;
                retenido[i - R1] += CentavosImpuesto(k.Lugares[i]->Importe.toDouble());
            }
    }
    std::stable_sort(traslados.begin(), traslados.end(),
                     [](const Fila& a, const Fila& b) { return a.orden < b.orden; });
    qint64 trasladado = 0;
    bool conImporte = false;
    for (const Fila& f : traslados) {
        const bool exenta = f.clave.TipoFactor == QLatin1String("Exento");
        const double importe = static_cast<double>(f.importe) / 1e6;
        r.Traslados.push_back({f.clave.Impuesto, f.clave.TipoFactor, f.clave.TasaOCuota,
                               exenta ? QString() : TextoImporte(importe),
                               TextoImporte(static_cast<double>(f.base) / 1e6)});
        if (!exenta) {
            trasladado += CentavosImpuesto(importe);
            conImporte = true;
        }
    }
    if (conImporte)
        r.TotalImpuestosTrasladados = TextoImporte(trasladado / 100.0);

    if (retiene[0])
        r.Retenciones.push_back({QStringLiteral("002"), TextoImporte(retenido[0] / 100.0)});
    if (retiene[1])
        r.Retenciones.push_back({QStringLiteral("001"), TextoImporte(retenido[1] / 100.0)});
    if (!r.Retenciones.empty())
        r.TotalImpuestosRetenidos = TextoImporte((retenido[0] + retenido[1]) / 100.0);

    r.SubTotal = TextoImporte(r.S);
    qint64 total =
        CentavosImpuesto(r.S) + trasladado + CentavosImpuesto(r.TotalISH) - retenido[0] - retenido[1];
    if (r.D > 0) {
        r.Descuento = TextoImporte(r.D);
        total -= CentavosImpuesto(r.D);
    }
    r.Total = TextoImporte(total / 100.0);
}

// What the invoice charges with what the customer withholds, in cents, as its summary gives it.
// Only the figures the summary starts from are taken, not a copy of the concepts.
qint64 cobradoPorFactura(const TCalculoFactura& c) {
    TResumenImpuestos r;
    r.S = c.Resumen.S;
    r.D = c.Resumen.D;
    r.TotalISH = c.Resumen.TotalISH;
    resumen(c.Conceptos, r);
    return CentavosImpuesto(r.Total.toDouble()) + CentavosImpuesto(r.TotalImpuestosRetenidos.toDouble());
}

// Each concept's taxes rounded on their own may leave the invoice a few cents off what its notes
// charged: those cents move to the IVA of its concepts, each within the rounding the authority
// admits on its base, the one whose exact tax is nearest to the amount it would take first; and
// where the IVA has no room left, to the IEPS at a rate the same way (the IVA's base keeps the
// IEPS as charged), and last to the IEPS quotas. The IVA bases that followed the quotas may give
// the IVA room it had not: the passes take turns while they move a cent.
void liquida(const std::vector<TNotaFactura>& notas, TCalculoFactura& c, const TBasesPorConcepto& bases) {
    qint64 cobrado = 0;
    for (const TNotaFactura& n : notas) {
        // A note that says it charged nothing for lines that charged, a price or only a quota, is
        // no measure; one whose lines (its discount among them) add up to nothing is.
        double lineas = 0;
        for (const TLineaFactura& l : n.Lineas)
            lineas += r2(l.PrecioSIVA * l.Cantidad) + l.TotalIEPS + l.TotalIVA + l.TotalISH;
        if (RedondeaMoneda(n.Total) <= 0 && (RedondeaMoneda(n.Total) != 0 || RedondeaMoneda(lineas) != 0) &&
            std::any_of(n.Lineas.begin(), n.Lineas.end(), [](const TLineaFactura& l) {
                return l.PrecioSIVA > 0 || (conCuota(l) && l.TotalIEPS > 0);
            }))
            return;
        cobrado += CentavosImpuesto(n.Total);
    }
    LiquidaCentavos(c, bases, cobrado - cobradoPorFactura(c));
}

} // namespace

QString TConceptoFactura::ObjetoImp() const {
    if (TieneImpuestos())
        return QStringLiteral("02");
    return SinDesglose ? QStringLiteral("03") : QStringLiteral("01");
}

bool TConceptoFactura::TieneImpuestos() const {
    return TieneTraslados() || TieneRetenciones();
}

bool TConceptoFactura::TieneTraslados() const {
    return Lugares.ConTraslados();
}

bool TConceptoFactura::TieneRetenciones() const {
    return Lugares[R1] || Lugares[R2];
}

TCalculoFactura CalculaFactura(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op) {
    TCalculoFactura c;
    TResumenImpuestos& r = c.Resumen;
    double ieps = 0, ish = 0;
    for (size_t i = 0; i < notas.size(); ++i)
        for (const TLineaFactura& l : notas[i].Lineas) {
            if (c.PrimeraNota < 0)
                c.PrimeraNota = static_cast<int>(i);
            ++c.N;
            ieps += l.TotalIEPS;
            ish += l.TotalISH;
            if (l.ISH > 0)
                r.PorcentajeISH = l.ISH;
        }
    r.IEPSLineas = r2(ieps);
    r.TotalISH = r2(ish);

    // A summary invoice carries no discount (each note's amount is net of its own) and no
    // withholdings.
    c.Detallada = !op.Global || op.Desglosar;
    TBasesPorConcepto bases;
    if (c.Detallada)
        conceptosDetallados(notas, op, c, bases);
    else
        conceptosPorNota(notas, op, c, bases);
    if (c.N == 0 || c.Conceptos.empty())
        throw EFactura(QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias"));
    r.D = r2(r.D);
    liquida(notas, c, bases);
    resumen(c.Conceptos, c.Resumen);
    return c;
}

TOpcionesFactura OpcionesAplicadas(TOpcionesFactura op) {
    // A summary invoice carries no withholdings: its concepts stay as asked.
    if ((op.Retencion || op.RetencionISR) && (!op.Global || op.Desglosar))
        op.NoDesglosar = false;
    return op;
}
