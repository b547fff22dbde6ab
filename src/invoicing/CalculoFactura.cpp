#include "invoicing/Factura.h"
#include "invoicing/TextosCfdi.h"

#include <cmath>
#include <tuple>

namespace {

constexpr double kTasasIEPS[12] = {0.265, 0.30, 0.53, 0.50, 1.60, 0.304, 0.25, 0.09, 0.08, 0.07, 0.06, 0.03};
constexpr int kFijas = 12;
constexpr int kRanuras = 20; // 12 fixed rates, then up to 8 quota values

struct Ranura {
    double tasa = 0, importe = 0, base = 0;
};

struct Acumulado {
    Ranura ieps[kRanuras];
    Ranura iva16, iva8;
    bool tasaCero = false;
    double baseCero = 0;
};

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

qint64 centavos(double v) {
    return std::llround(r2(v) * 100.0);
}

// The invoice discount spread over the concepts formed: an equal share each, the last taking
// the remainder; in proportion to the amounts when an equal share would exceed a concept's
// amount. No concept takes more than its amount, and the shares add up to the discount
// whenever the amounts allow it.
std::vector<qint64> repartoDescuento(qint64 d, const std::vector<qint64>& importes) {
    const size_t k = importes.size();
    std::vector<qint64> partes(k, 0);
    if (d <= 0 || k == 0)
        return partes;
    qint64 suma = 0;
    bool cabe = true;
    for (qint64 t : importes) {
        suma += t;
        if (d / static_cast<qint64>(k) > t)
            cabe = false;
    }
    for (size_t i = 0; i + 1 < k; ++i) {
        if (cabe)
            partes[i] = d / static_cast<qint64>(k);
        else if (suma > 0)
            partes[i] = static_cast<qint64>(static_cast<long double>(d) * importes[i] / suma);
        partes[i] = std::min(partes[i], importes[i]);
    }
    qint64 resto = d;
    for (size_t i = 0; i + 1 < k; ++i)
        resto -= partes[i];
    // The remainder goes to the last concept, and what it cannot hold to the ones before it.
    for (size_t i = k; i-- > 0 && resto > 0;) {
        const qint64 extra = std::min(resto, importes[i] - partes[i]);
        partes[i] += extra;
        resto -= extra;
    }
    return partes;
}

void conceptosDetallados(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op,
                         TCalculoFactura& c, Acumulado& a) {
    TResumenImpuestos& r = c.Resumen;
    struct Formado {
        const TLineaFactura* l;
        double o, q, t;
    };
    std::vector<Formado> formados;
    for (const TNotaFactura& n : notas)
        for (const TLineaFactura& l : n.Lineas) {
            if (l.PrecioSIVA <= 0)
                continue;
            double o = op.NoDesglosar ? r2(l.Precio) : r2(l.PrecioSIVA);
            if (op.NoIEPS && l.Cantidad != 0)
                o = r2(l.PrecioSIVA + l.TotalIEPS / l.Cantidad);
            const double q = r3(l.Cantidad);
            formados.push_back({&l, o, q, r2(o * q)});
        }
    std::vector<qint64> importes;
    for (const Formado& f : formados)
        importes.push_back(centavos(f.t));
    const std::vector<qint64> descuentos = repartoDescuento(centavos(r.D), importes);

    int siguienteCuota = kFijas;
    for (size_t k = 0; k < formados.size(); ++k) {
        const TLineaFactura& l = *formados[k].l;
        const double q = formados[k].q, t = formados[k].t;
        const double desc = descuentos[k] / 100.0;
        r.S += t;
        TConceptoFactura cf;
        cf.Cantidad = TextoNumero(q);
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
        cf.ClaveProdServ = l.ClaveSAT.trimmed().isEmpty() ? QStringLiteral("01010101") : l.ClaveSAT;
        cf.NoIdentificacion = QString::number(l.Codigo);
        // The name as it stands: the XML writer escapes it once.
        QString nombre = l.Nombre.trimmed();
        nombre.replace(u'\r', u' ').replace(u'\n', u' ');
        cf.Descripcion = nombre;
        cf.ValorUnitario = TextoNumero(formados[k].o);
        cf.Importe = TextoNumero(t);
        if (descuentos[k] > 0)
            cf.Descuento = TextoNumero(desc);
        // Every base is the amount after the concept's discount.
        const double neto = r2(t - desc);

        double U = 0;
        if (l.TotalIEPS > 0 && !op.NoIEPS) {
            if (l.TipoIEPS != 0) {
                U = r6(l.Cantidad * r6(l.IEPS));
                const QString tasa = TextoTasa(l.IEPS);
                cf.Lugares[T4] = impuesto(TextoNumero(l.Cantidad), "003", "Cuota", tasa, TextoNumero(U));
                int ranura = -1;
                for (int i = kFijas; i < siguienteCuota; ++i)
                    if (TextoTasa(a.ieps[i].tasa) == tasa)
                        ranura = i;
                if (ranura < 0 && siguienteCuota < kRanuras) {
                    ranura = siguienteCuota++;
                    a.ieps[ranura].tasa = l.IEPS;
                }
                if (ranura >= 0) {
                    a.ieps[ranura].importe += U;
                    a.ieps[ranura].base += l.Cantidad;
                }
            } else {
                const double tasa = r6(l.IEPS / 100.0);
                U = r2(neto * tasa);
                cf.Lugares[T4] = impuesto(TextoImporte(neto), "003", "Tasa", TextoTasa(tasa), TextoNumero(U));
                const int ranura = ranuraFija(TextoTasa(tasa));
                if (ranura >= 0) {
                    a.ieps[ranura].importe += U;
                    a.ieps[ranura].base += neto;
                }
            }
            r.TotalIEPS += U;
        }

        const double baseIVA = r2(l.TotalISH + neto + U);
        if (!op.NoDesglosar) {
            if (l.TotalIVA > 0) {
                const double tasa = r6(l.Iva / 100.0);
                const double importe = r2(baseIVA * tasa);
                cf.Lugares[T1] =
                    impuesto(TextoImporte(baseIVA), "002", "Tasa", TextoTasa(tasa), TextoImporte(importe));
                r.SumaIVA += importe;
                if (TextoTasa(tasa) == QLatin1String("0.160000")) {
                    a.iva16.importe += importe;
                    a.iva16.base += baseIVA;
                } else if (TextoTasa(tasa) == QLatin1String("0.080000")) {
                    a.iva8.importe += importe;
                    a.iva8.base += baseIVA;
                }
            } else if (l.TasaCero) {
                cf.Lugares[T1] = impuesto(TextoImporte(baseIVA), "002", "Tasa", QStringLiteral("0.000000"),
                                          QStringLiteral("0.00"));
                a.tasaCero = true;
                a.baseCero += baseIVA;
            }
        }
        if (op.Retencion) {
            const double tasa = r6(op.TasaRetencionIVA / 100.0);
            const double importe = r2(baseIVA * tasa);
            cf.Lugares[R1] =
                impuesto(TextoImporte(baseIVA), "002", "Tasa", TextoTasa(tasa), TextoImporte(importe));
            r.IVARetenido += importe;
        }
        if (op.RetencionISR) {
            const double base = r2(l.TotalISH + neto);
            const double tasa = r6(op.TasaRetencionISR / 100.0);
            const double importe = r2(base * tasa);
            cf.Lugares[R2] =
                impuesto(TextoImporte(base), "001", "Tasa", TextoTasa(tasa), TextoImporte(importe));
            r.ISRRetenido += importe;
        }
        c.Conceptos.push_back(std::move(cf));
    }
}

void conceptosPorNota(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op, TCalculoFactura& c,
                      Acumulado& a) {
    TResumenImpuestos& r = c.Resumen;
    for (const TNotaFactura& n : notas) {
        double W = 0;
        for (const TLineaFactura& l : n.Lineas)
            W += r2((op.NoDesglosar ? r2(l.Precio) : r2(l.PrecioSIVA)) * r3(l.Cantidad));
        W = r2(W);
        if (W <= 0 || n.Lineas.empty())
            continue;
        TConceptoFactura cf;
        cf.Cantidad = QStringLiteral("1");
        cf.ClaveUnidad = QStringLiteral("ACT");
        cf.ClaveProdServ = QStringLiteral("01010101");
        cf.NoIdentificacion = QString::number(n.Id);
        cf.Descripcion = QStringLiteral("Venta");
        cf.ValorUnitario = cf.Importe = TextoImporte(W);

        double baseIEPS[kFijas] = {};
        double b16 = 0, b8 = 0, bCero = 0;
        bool hayIEPS = false, hayIVA = false;
        for (const TLineaFactura& l : n.Lineas) {
            const double t = r2((op.NoDesglosar ? r2(l.Precio) : r2(l.PrecioSIVA)) * r3(l.Cantidad));
            r.S += t;
            if (l.TotalIEPS > 0) {
                const int ranura = ranuraFija(TextoTasa(r6(l.IEPS / 100.0)));
                if (ranura >= 0) {
                    baseIEPS[ranura] += t;
                    hayIEPS = true;
                }
            }
            if (l.TotalIVA <= 0 || op.NoDesglosar) {
                if (l.TasaCero)
                    bCero += t;
            } else {
                hayIVA = true;
                const QString tasa = TextoTasa(r6(l.Iva / 100.0));
                if (tasa == QLatin1String("0.160000"))
                    b16 += t;
                else if (tasa == QLatin1String("0.080000"))
                    b8 += t;
            }
        }
        double U = 0;
        if (hayIEPS)
            for (int i = 0; i < kFijas; ++i) {
                const double b = r2(baseIEPS[i]);
                if (b <= 0)
                    continue;
                const double importe = r2(b * kTasasIEPS[i]);
                cf.Lugares[T4 + i] =
                    impuesto(TextoNumero(b), "003", "Tasa", TextoTasa(kTasasIEPS[i]), TextoImporte(importe));
                a.ieps[i].tasa = kTasasIEPS[i];
                a.ieps[i].importe += importe;
                a.ieps[i].base += b;
                U += importe;
                r.TotalIEPS += importe;
            }
        b16 = r2(b16);
        b8 = r2(b8);
        bCero = r2(bCero);
        if (hayIVA)
            for (const auto& [b, lugar, tasa, ranura] :
                 {std::tuple{b16, T1, 0.16, &a.iva16}, std::tuple{b8, T2, 0.08, &a.iva8}}) {
                if (b <= 0)
                    continue;
                const double importe = r2(b * tasa);
                cf.Lugares[lugar] =
                    impuesto(TextoNumero(b), "002", "Tasa", TextoTasa(tasa), TextoImporte(importe));
                ranura->importe += importe;
                ranura->base += b;
                r.SumaIVA += r2((b + U) * tasa);
            }
        if (bCero > 0) {
            cf.Lugares[T3] = impuesto(TextoNumero(bCero), "002", "Tasa", QStringLiteral("0.000000"),
                                      QStringLiteral("0.00"));
            a.tasaCero = true;
            a.baseCero += bCero;
        }
        c.Conceptos.push_back(std::move(cf));
    }
}

} // namespace

bool TConceptoFactura::TieneImpuestos() const {
    return TieneTraslados() || TieneRetenciones();
}

bool TConceptoFactura::TieneTraslados() const {
    for (int i = T1; i < R1; ++i)
        if (Lugares[i])
            return true;
    return false;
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
            if (l.PrecioSIVA < 0)
                r.D += std::fabs(l.PrecioSIVA);
            ++c.N;
            ieps += l.TotalIEPS;
            ish += l.TotalISH;
            if (l.ISH > 0)
                r.PorcentajeISH = l.ISH;
        }
    r.IEPSLineas = r2(ieps);
    r.TotalISH = r2(ish);
    r.D = r2(r.D);

    c.Detallada = !op.Global || op.Desglosar;
    Acumulado a;
    if (c.Detallada) {
        conceptosDetallados(notas, op, c, a);
    } else {
        // A summary invoice carries no discount (the notes' amounts are already net of it) and
        // no withholdings.
        r.D = 0;
        conceptosPorNota(notas, op, c, a);
    }
    if (c.N == 0 || c.Conceptos.empty())
        throw EFactura(QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias"));

    const bool retiene = c.Detallada && (op.Retencion || op.RetencionISR);
    r.SubTotal = TextoImporte(r.S);
    const double S2 = r2(r.S);
    if (c.Detallada && op.Retencion)
        r.Retenciones.push_back({QStringLiteral("002"), TextoImporte(r.IVARetenido)});
    if (c.Detallada && op.RetencionISR)
        r.Retenciones.push_back({QStringLiteral("001"), TextoImporte(r.ISRRetenido)});
    if (!r.Retenciones.empty())
        r.TotalImpuestosRetenidos = TextoImporte(r2(r.IVARetenido) + r2(r.ISRRetenido));

    double ivaTrasladado = 0, iepsTrasladado = 0;
    for (int i = 0; i < kRanuras; ++i) {
        const Ranura& s = a.ieps[i];
        if (s.importe <= 0)
            continue;
        r.Traslados.push_back(
            {QStringLiteral("003"), i >= kFijas ? QStringLiteral("Cuota") : QStringLiteral("Tasa"),
             TextoTasa(i >= kFijas ? s.tasa : kTasasIEPS[i]), TextoImporte(s.importe), TextoImporte(s.base)});
        iepsTrasladado += r2(s.importe);
    }
    const TFilaTraslado filaCero{QStringLiteral("002"), QStringLiteral("Tasa"), QStringLiteral("0.000000"),
                                 QStringLiteral("0.00"), TextoImporte(a.baseCero)};
    if (r.SumaIVA > 0) {
        for (const auto& [s, tasa] : {std::pair{&a.iva16, "0.160000"}, std::pair{&a.iva8, "0.080000"}}) {
            if (s->importe <= 0)
                continue;
            r.Traslados.push_back({QStringLiteral("002"), QStringLiteral("Tasa"), QString::fromLatin1(tasa),
                                   TextoImporte(s->importe), TextoImporte(s->base)});
            ivaTrasladado += r2(s->importe);
        }
    }
    if (a.tasaCero)
        r.Traslados.push_back(filaCero);
    if (!r.Traslados.empty())
        r.TotalImpuestosTrasladados = TextoImporte(ivaTrasladado + iepsTrasladado);

    double total = S2 + ivaTrasladado + iepsTrasladado + r.TotalISH;
    if (retiene)
        total -= r2(r.IVARetenido) + r2(r.ISRRetenido);
    if (r.D > 0) {
        r.Descuento = TextoImporte(r.D);
        total -= r.D;
    }
    r.Total = TextoImporte(total);
    return c;
}
