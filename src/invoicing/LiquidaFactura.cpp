#include "invoicing/LiquidaFactura.h"

#include "invoicing/TextosCfdi.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <queue>
#include <tuple>

qint64 CentavosImpuesto(double v) {
    return std::llround(r2(v) * 100.0);
}

qint64 MicrasImpuesto(const QString& texto) {
    return std::llround(texto.toDouble() * 1e6);
}

// The cents the authority admits as a tax on `base` at `tasa`, both ends included; none below
// zero, which no amount may be, however small the base.
std::pair<qint64, qint64> ImportesAdmitidos(double base, double tasa) {
    return {std::max<qint64>(0, static_cast<qint64>(std::floor((base - 0.005) * tasa * 100 + 1e-9))),
            static_cast<qint64>(std::ceil((base + 0.005) * tasa * 100 - 1e-9))};
}

namespace {

// A decimal text as a whole number and its decimals: "4.841" is 4841 and 3.
std::pair<qint64, int> decimal(const QString& texto) {
    const qsizetype punto = texto.indexOf(u'.');
    const int decimales = punto < 0 ? 0 : static_cast<int>(texto.size() - punto - 1);
    QString digitos = texto;
    if (punto >= 0)
        digitos.remove(punto, 1);
    return {digitos.toLongLong(), decimales};
}

qint64 potencia10(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The least and the greatest amounts, in millionths, the authority admits for a quota's amount
// written with `decimales` decimals: its units known to half their last written decimal, times
// the quota, the lower cut down and the upper rounded up to those decimals. Whole numbers keep
// them exact.
std::pair<qint64, qint64> limitesCuota(const QString& base, const QString& cuota, int decimales) {
    const auto [b, db] = decimal(base);
    const auto [q, dq] = decimal(cuota);
    // (2b ∓ 1) × q over 2 × 10^(db + dq), in units of 10^-decimales.
    const int corte = db + dq - decimales;
    const qint64 abajo = std::max<qint64>(0, 2 * b - 1) * q, arriba = (2 * b + 1) * q;
    qint64 menor = 0, mayor = 0;
    if (corte >= 0) {
        const qint64 d = 2 * potencia10(corte);
        menor = abajo / d;
        mayor = (arriba + d - 1) / d;
    } else {
        menor = abajo * potencia10(-corte) / 2;
        mayor = (arriba * potencia10(-corte) + 1) / 2;
    }
    const qint64 escala = potencia10(6 - decimales);
    return {menor * escala, mayor * escala};
}

// The text of an IVA base that followed the quota it carries, in the style it was written in.
QString textoBase(const QString& antes, double exacta) {
    const double b = r2(exacta);
    if (b <= 0)
        return TextoNumero(r6(exacta));
    return decimal(antes).second == 2 ? TextoImporte(b) : TextoNumero(b);
}

// What the IVA and the IEPS at a rate could not take, `falta` cents, moves to the IEPS quotas,
// whose amounts carry six decimals: a quota's summary row rounds the sum of its concepts' amounts
// to the cent, so a few thousandths on them move the total a cent. Each amount stays within the
// limits the authority admits on it at the decimals it is written with: one of six decimals
// within those of six, or one that lands on a whole cent within those of two, which are wider. A
// row moves to the nearest whole cent it can reach, else just past the half cent, the row that
// moves least first. The IVA base that carries a quota follows it, its amount still within its
// limits; a row whose move would take an amount off them keeps the cent where it is. What no
// row could take is returned.
qint64 liquidaCuotas(TCalculoFactura& c, const TBasesPorConcepto& bases, qint64 falta) {
    struct Entrada {
        size_t k; // the concept
        int lugar;
        qint64 importe, menor, mayor, menorCentavo, mayorCentavo; // in millionths
    };
    struct Fila {
        std::vector<Entrada> entradas;
        qint64 suma = 0;
        bool cerrada = false;
    };
    const qint64 paso = falta > 0 ? 1 : -1;
    std::vector<Fila> filas;
    QHash<QString, size_t> filaDe;
    for (size_t k = 0; k < c.Conceptos.size(); ++k)
        for (int i : c.Conceptos[k].Lugares.Traslados())
            if (const std::optional<TImpuestoConcepto>& e = c.Conceptos[k].Lugares[i];
                e && e->Impuesto == QLatin1String("003") && e->TipoFactor == QLatin1String("Cuota")) {
                const qint64 importe = MicrasImpuesto(e->Importe);
                const auto [menor, mayor] = limitesCuota(e->Base, e->TasaOCuota, 6);
                const auto [menorCentavo, mayorCentavo] = limitesCuota(e->Base, e->TasaOCuota, 2);
                const auto f = filaDe.constFind(e->TasaOCuota);
                Fila& fila = f != filaDe.cend() ? filas[*f] : filas.emplace_back();
                if (f == filaDe.cend())
                    filaDe.insert(e->TasaOCuota, filas.size() - 1);
                fila.entradas.push_back({k, i, importe, menor, mayor, menorCentavo, mayorCentavo});
                fila.suma += importe;
            }
    // How far an amount can still move the way of the pass through amounts of six decimals.
    const auto corre = [paso](const Entrada& x) -> qint64 {
        if (x.importe < x.menor || x.importe > x.mayor)
            return 0;
        return paso > 0 ? x.mayor - x.importe : x.importe - x.menor;
    };
    // How far an amount can move the way of the pass to land on a whole cent.
    const auto saltos = [paso](const Entrada& x) {
        std::vector<qint64> v;
        const qint64 piso = x.importe / 10000 * 10000;
        for (qint64 w = paso > 0 ? piso + 10000 : (piso == x.importe ? piso - 10000 : piso);
             w >= x.menorCentavo && w <= x.mayorCentavo; w += paso * 10000)
            v.push_back(std::llabs(w - x.importe));
        return v;
    };
    // How far each amount of a row moves the way of the pass so that, together, they move between
    // `menos` and `mas`: each in turn as far as it can without passing `mas`, through amounts of
    // six decimals or onto a whole cent, until the next can close the rest by the first. None
    // when they cannot.
    const auto muevenFila = [&](const Fila& f, qint64 menos,
                                qint64 mas) -> std::optional<std::vector<qint64>> {
        std::vector<qint64> m(f.entradas.size(), 0);
        qint64 movido = 0;
        for (size_t i = 0; i < f.entradas.size() && movido < menos; ++i) {
            const qint64 corrido = corre(f.entradas[i]);
            if (movido + corrido >= menos) {
                m[i] = menos - movido;
                return m;
            }
            m[i] = corrido;
            for (const qint64 s : saltos(f.entradas[i]))
                if (movido + s <= mas && s > m[i])
                    m[i] = s;
            movido += m[i];
        }
        return movido >= menos && movido <= mas ? std::optional{m} : std::nullopt;
    };
    // How a row's sum rounds one cent the way of the pass: onto the whole cent if it can reach
    // it, else just inside the cent's rounding, clear of the half cent.
    const auto planea = [&](const Fila& f) -> std::optional<std::vector<qint64>> {
        const qint64 centavo = (CentavosImpuesto(static_cast<double>(f.suma) / 1e6) + paso) * 10000;
        const qint64 exacto = std::llabs(centavo - f.suma);
        if (auto m = muevenFila(f, exacto, exacto))
            return m;
        return muevenFila(f, std::llabs(centavo - paso * 4999 - f.suma),
                          std::llabs(centavo + paso * 4999 - f.suma));
    };
    // The IVA bases of concept `k` after its quotas moved; false when an amount resting on one
    // leaves the limits of its new base.
    const auto siguenBases = [&](size_t k) {
        static const TBasesIVA ninguna;
        const auto conBases = bases.find(k);
        const TBasesIVA& b = conBases != bases.end() ? conBases->second : ninguna;
        std::array<qint64, TC> movido{};
        for (const Fila& f : filas)
            for (const Entrada& x : f.entradas)
                if (x.k == k && b.portadoraDe(x.lugar) >= 0)
                    movido[static_cast<size_t>(b.portadoraDe(x.lugar))] +=
                        x.importe - b.cuota[static_cast<size_t>(x.lugar)];
        TConceptoFactura& cf = c.Conceptos[k];
        for (int iva = T1; iva < R1; ++iva) {
            if (!b.siguen[iva])
                continue;
            // An IVA whose base came to less than half a cent has no row to follow the quota with.
            if (!cf.Lugares[iva]) {
                if (movido[iva] != 0)
                    return false;
                continue;
            }
            // A base is above zero: a quota that would take it to nothing stays.
            const double exacta = b.exacta[iva] + static_cast<double>(movido[iva]) / 1e6;
            if (r6(exacta) <= 0)
                return false;
            const QString antes = cf.Lugares[iva]->Base;
            const QString nueva = textoBase(antes, exacta);
            for (int l = T1; l < TC; ++l) {
                TImpuestoConcepto* e = cf.Lugares.en(l);
                if (!(b.siguen[iva] & MarcaLugar(l)) || !e || e->Base != antes)
                    continue;
                e->Base = nueva;
                if (e->TipoFactor != QLatin1String("Tasa") || e->TasaOCuota.toDouble() <= 0)
                    continue;
                const auto [menor, mayor] = ImportesAdmitidos(nueva.toDouble(), e->TasaOCuota.toDouble());
                if (const qint64 importe = CentavosImpuesto(e->Importe.toDouble());
                    importe < menor || importe > mayor)
                    return false;
            }
        }
        return true;
    };
    const auto total = [](const std::vector<qint64>& m) {
        return std::accumulate(m.begin(), m.end(), qint64{0});
    };
    while (falta != 0) {
        Fila* mejor = nullptr;
        std::vector<qint64> plan;
        for (Fila& f : filas)
            if (std::optional<std::vector<qint64>> m = f.cerrada ? std::nullopt : planea(f);
                m && (!mejor || total(*m) < total(plan))) {
                mejor = &f;
                plan = std::move(*m);
            }
        if (!mejor)
            break;
        std::vector<Entrada> antes = mejor->entradas;
        std::vector<std::pair<size_t, TLugaresImpuesto>> conceptos;
        for (size_t j = 0; j < plan.size(); ++j) {
            Entrada& x = mejor->entradas[j];
            if (plan[j] == 0)
                continue;
            if (std::none_of(conceptos.begin(), conceptos.end(),
                             [&](const auto& g) { return g.first == x.k; }))
                conceptos.emplace_back(x.k, c.Conceptos[x.k].Lugares);
            x.importe += paso * plan[j];
            c.Conceptos[x.k].Lugares.en(x.lugar)->Importe = TextoNumero(static_cast<double>(x.importe) / 1e6);
        }
        if (!std::all_of(conceptos.begin(), conceptos.end(),
                         [&](const auto& g) { return siguenBases(g.first); })) {
            for (const auto& [k, lugares] : conceptos)
                c.Conceptos[k].Lugares = lugares;
            mejor->entradas = std::move(antes);
            mejor->cerrada = true;
            continue;
        }
        c.Resumen.TotalIEPS += static_cast<double>(paso * total(plan)) / 1e6;
        mejor->suma += paso * total(plan);
        falta -= paso;
    }
    return falta;
}

// The IVA and the IEPS at a rate take what they can of `falta` cents; what they could not is
// returned.
qint64 liquidaTasas(TCalculoFactura& c, qint64 falta) {
    struct Movible {
        TImpuestoConcepto* e;
        qint64 importe, menor, mayor;
        double exacto; // in cents
        bool iva;
    };
    std::vector<Movible> movibles;
    for (TConceptoFactura& k : c.Conceptos)
        for (int i : k.Lugares.Traslados())
            if (TImpuestoConcepto* e = k.Lugares.en(i);
                e && e->TipoFactor == QLatin1String("Tasa") && e->TasaOCuota.toDouble() > 0) {
                const double base = e->Base.toDouble(), tasa = e->TasaOCuota.toDouble();
                const auto [menor, mayor] = ImportesAdmitidos(base, tasa);
                movibles.push_back({e, CentavosImpuesto(e->Importe.toDouble()), menor, mayor,
                                    base * tasa * 100, e->Impuesto == QLatin1String("002")});
            }
    // Every cent goes the same way. The next one goes to the IVA before the IEPS, then to the
    // amount nearest its exact tax once moved, the earlier concept on a tie: the movable amounts
    // wait in a heap in that order, so the pass costs its cents times the log of the concepts.
    const qint64 paso = falta > 0 ? 1 : -1;
    const auto admite = [paso](const Movible& m) {
        const qint64 nuevo = m.importe + paso;
        return nuevo >= m.menor && nuevo <= m.mayor;
    };
    using Turno = std::tuple<bool, double, size_t>; // not IVA, distance once moved, place
    const auto turno = [paso](const Movible& m, size_t i) {
        return Turno{!m.iva, std::fabs(m.importe + paso - m.exacto), i};
    };
    std::vector<Turno> turnos;
    for (size_t i = 0; i < movibles.size(); ++i)
        if (admite(movibles[i]))
            turnos.push_back(turno(movibles[i], i));
    std::priority_queue<Turno, std::vector<Turno>, std::greater<>> cola(std::greater<>(), std::move(turnos));
    while (falta != 0 && !cola.empty()) {
        const size_t i = std::get<2>(cola.top());
        cola.pop();
        Movible& m = movibles[i];
        m.importe += paso;
        m.e->Importe = TextoImporte(m.importe / 100.0);
        (m.iva ? c.Resumen.SumaIVA : c.Resumen.TotalIEPS) += paso / 100.0;
        falta -= paso;
        if (admite(m))
            cola.push(turno(m, i));
    }
    return falta;
}

// In a summary invoice the cents its taxes could not take, where no tax amount within its limits
// reaches them, move to the notes' concepts: a cent more or less of a note's amount, and of the
// IVA base that carries it, whose IVA stays within the limits of the base so moved. What no
// concept could take is returned.
qint64 liquidaImportes(TCalculoFactura& c, qint64 falta) {
    const qint64 paso = falta > 0 ? 1 : -1;
    const auto ivaQueAdmite = [paso](TConceptoFactura& k) -> TImpuestoConcepto* {
        for (int i : k.Lugares.Traslados())
            if (TImpuestoConcepto* e = k.Lugares.en(i);
                e && e->Impuesto == QLatin1String("002") && e->TipoFactor == QLatin1String("Tasa") &&
                e->TasaOCuota.toDouble() > 0 && decimal(e->Base).second <= 2) {
                const auto [menor, mayor] = ImportesAdmitidos(
                    (CentavosImpuesto(e->Base.toDouble()) + paso) / 100.0, e->TasaOCuota.toDouble());
                const qint64 importe = CentavosImpuesto(e->Importe.toDouble());
                if (importe >= menor && importe <= mayor)
                    return e;
            }
        return nullptr;
    };
    for (TConceptoFactura& k : c.Conceptos)
        while (falta != 0 && k.Cantidad == QLatin1String("1") && k.Descuento.isEmpty() &&
               CentavosImpuesto(k.Importe.toDouble()) + paso > 0) {
            TImpuestoConcepto* iva = ivaQueAdmite(k);
            if (!iva)
                break;
            k.Importe = k.ValorUnitario =
                TextoImporte((CentavosImpuesto(k.Importe.toDouble()) + paso) / 100.0);
            iva->Base = TextoImporte((CentavosImpuesto(iva->Base.toDouble()) + paso) / 100.0);
            c.Resumen.S += paso / 100.0;
            falta -= paso;
        }
    return falta;
}

} // namespace

void LiquidaCentavos(TCalculoFactura& c, const TBasesPorConcepto& bases, qint64 falta) {
    for (qint64 antes = 0; falta != 0 && falta != antes;) {
        antes = falta;
        falta = liquidaTasas(c, falta);
        if (falta != 0)
            falta = liquidaCuotas(c, bases, falta);
    }
    if (falta != 0 && !c.Detallada)
        liquidaImportes(c, falta);
}
