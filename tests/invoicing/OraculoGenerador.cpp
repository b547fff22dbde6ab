#include "OraculoGenerador.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace prueba {

const std::vector<ProductoOraculo>& CatalogoOraculo() {
    // Id, name, taxable, zero rate, IEPS, quota, ISH, key, unit, weighed.
    static const std::vector<ProductoOraculo> c = {
        {101, "Refresco de cola 600 ml", true, false, 0, false, 0, kClaveSinEstimulo, "H87", false},
        {102, "Azúcar estándar a granel", false, true, 0, false, 0, "", "KGM", true},
        {103, "Jamón de pavo rebanado", true, false, 0, false, 0, "", "KGM", true},
        {104, "Libro \"Cuentos & Leyendas\"", false, false, 0, false, 0, "", "H87", false},
        {105, "Cerveza clara 355 ml", true, false, 26.5, false, 0, kClaveConEstimulo, "H87", false},
        {106, "Bebida saborizada 2 L", true, false, 1.6451, true, 0, "", "LTR", false},
        {107, "Gasolina <Magna>", true, false, 6.1752, true, 0, kClaveSinEstimulo, "LTR", true},
        {108, "Cigarros 'Ñandú' 20 pzas", true, false, 160, false, 0, "", "H87", false},
        {109, "Botana de maíz enchilada", true, false, 8, false, 0, kClaveConEstimulo, "H87", false},
        {110, "Habitación sencilla por noche", true, false, 0, false, 3, "", "E48", false},
        {111, "Tequila añejo 750 ml", true, false, 53, false, 0, "", "H87", false},
        {112, "Insecticida en aerosol", true, false, 9, false, 0, "", "H87", false},
        {113, "Pan de caja integral", false, true, 0, false, 0, "", "H87", false},
        {114, "Consulta médica", false, false, 0, false, 0, "", "E48", false},
        {115, "Bebida energizante 473 ml", true, false, 25, false, 0, "", "H87", false},
        {116, "Servicio de reparación", true, false, 0, false, 0, kClaveConEstimulo, "E48", false},
        {117, "Licor de café 700 ml", true, false, 30, false, 0, "", "H87", false},
        {118, "Chocolate amargo 70 %", true, false, 8, false, 0, "", "KGM", true},
        {119, "Cable eléctrico calibre 12", true, false, 0, false, 0, "", "MTR", true},
        {120, "Huevo blanco", false, true, 0, false, 0, "", "KGM", true},
    };
    return c;
}

const std::vector<ProductoOraculo>& CuotasOraculo() {
    static const std::vector<ProductoOraculo> c = {
        {121, "Gasolina <Premium>", true, false, 6.4555, true, 0, kClaveSinEstimulo, "LTR", true},
        {122, "Diésel", true, false, 7.0922, true, 0, "", "LTR", true},
    };
    return c;
}

const std::vector<ClienteOraculo>& ClientesOraculo() {
    static const std::vector<ClienteOraculo> c = {
        {21, "CACX7605101P8", "XOCHILT CASAS CHAVEZ", "10740",
         "612 Personas Físicas con Actividades Empresariales"},
        {22, "ÑA&800101AB4", "ABARROTES ÑUÑEZ & HIJOS", "06300", "601 General de Ley Personas Morales"},
        {23, "MUÑO850215KL3", "MARÍA JOSÉ MUÑOZ O'REILLY", "44100",
         "612 Personas Físicas con Actividades Empresariales"},
        {24, "E&M990101R55", "EMPAQUES \"LA PERLA\" & MÁS", "64000", "601 General de Ley Personas Morales"},
        {25, "PEÑA920304Q12", "JOSÉ PEÑA ÁLVAREZ", "97000",
         "612 Personas Físicas con Actividades Empresariales"},
    };
    return c;
}

unsigned SemillaOraculo() {
    const QByteArray v = qgetenv("QUVO_ORACULO_SEMILLA");
    bool ok = false;
    const unsigned s = v.toUInt(&ok);
    return ok ? s : 20261201u;
}

namespace {

class Azar {
public:
    Azar(unsigned semilla, int numero) {
        std::seed_seq s{semilla, static_cast<unsigned>(numero)};
        g_.seed(s);
    }
    // A stream of its own, so that what it draws leaves the case's other draws as they were.
    Azar(unsigned semilla, int numero, unsigned flujo) {
        std::seed_seq s{semilla, static_cast<unsigned>(numero), flujo};
        g_.seed(s);
    }
    bool si(double p) { return std::uniform_real_distribution<double>(0, 1)(g_) < p; }
    int entero(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g_); }
    template <typename T> const T& uno(const std::vector<T>& v) {
        return v[static_cast<size_t>(entero(0, static_cast<int>(v.size()) - 1))];
    }

private:
    std::mt19937 g_;
};

double alCentavo(double v) {
    return std::round(v * 100) / 100;
}

// Names as people type them: accents, symbols the XML escapes, and now and then a control
// character or a line break pasted from somewhere else.
QString nombre(Azar& a, const char* base) {
    QString n = QString::fromUtf8(base);
    if (!a.si(0.25))
        return n;
    static const std::vector<QString> extras = {
        QStringLiteral(" & Cía."),    QStringLiteral(" \"grande\""), QStringLiteral(" 'chico'"),
        QStringLiteral(" <promo>"),   QStringLiteral("\x01"),        QStringLiteral("\tcaja"),
        QStringLiteral(" ñandú\x1f"), QStringLiteral("\r\nsegunda"), QStringLiteral("  dos  espacios "),
        QStringLiteral(" | barra"),   QStringLiteral(" €5 ±1"),      QStringLiteral("\x7f"),
    };
    return a.si(0.5) ? n + a.uno(extras) : a.uno(extras) + n;
}

double precio(Azar& a) {
    // Prices from cents to thousands, a fifth of them with half a cent.
    double p = alCentavo(std::exp(a.real(std::log(0.5), std::log(2500.0))));
    if (a.si(0.2))
        p += 0.005;
    return p;
}

int impuestos(const ProductoOraculo& p) {
    return (p.Grabable ? 1 : 0) + (p.IEPS > 0 ? 1 : 0) + (p.ISH > 0 ? 1 : 0);
}

// What later documents do to the credit of an invoice paid in instalments: discounts after it is
// invoiced (with or without withholdings, of a centavo, on one note or several), and returns just
// before it or after it on a till whose clock is off by a minute or agrees to the second.
void sorteaAjustesDeCredito(CasoOraculo& c) {
    Azar a(c.Semilla, c.Numero, 122u);
    if (!c.Parcialidades)
        return;
    if (a.si(0.3)) {
        for (size_t n = 0; n < c.Notas.size(); ++n)
            c.DescuentosTrasFactura.push_back(n > 0 && a.si(0.4) ? 0
                                              : a.si(0.3)        ? kDescuentoCentavo
                                                          : a.uno(std::vector<double>{1, 5, 10, 12.5, 33.3}));
        // Withholdings now and then, so that the discounts meet them.
        if (c.Modo == ModoOraculo::Cliente && c.RetencionIVA == 0 && c.RetencionISR == 0 && a.si(0.4)) {
            c.RetencionIVA = 10.6667;
            c.RetencionISR = 10;
        }
    }
    c.DevolucionAntesDeFactura = a.si(0.2);
    if (c.DevolucionAntesDeFactura || c.DevolucionTrasFactura) {
        const int desfase[] = {0, 0, 60, 1, -60};
        c.DesfaseDevolucion = desfase[a.entero(0, 4)];
    }
    // Discounts before the invoice too, and credits whose invoiced amount the update works out.
    Azar b(c.Semilla, c.Numero, 130u);
    if (b.si(0.25))
        for (size_t n = 0; n < c.Notas.size(); ++n)
            c.DescuentosAntesDeFactura.push_back(
                n > 0 && b.si(0.4) ? 0 : b.uno(std::vector<double>{1, 5, 10, 12.5, 33.3}));
    // A credit stored before its invoiced amount was kept tells a return from just before its
    // invoice from one just after only by the tills' clocks: none is drawn with one.
    c.SinCantidadFacturada = !c.DevolucionAntesDeFactura && b.si(0.25);
}

} // namespace

CasoOraculo GeneraCaso(unsigned semilla, int numero) {
    Azar a(semilla, numero);
    CasoOraculo c;
    c.Semilla = semilla;
    c.Numero = numero;
    const double modo = a.real(0, 1);
    c.Modo = modo < 0.6   ? ModoOraculo::Cliente
             : modo < 0.8 ? ModoOraculo::GlobalPorNota
                          : ModoOraculo::GlobalDesglosada;
    c.IVAConf = a.si(0.75) ? 16 : 8;
    if (c.Modo == ModoOraculo::Cliente) {
        c.Cliente = a.uno(ClientesOraculo()).Id;
        c.Parcialidades = a.si(0.35);
        if (a.si(0.2))
            c.RetencionIVA = a.si(0.5) ? 10.6667 : 4;
        if (a.si(0.15))
            c.RetencionISR = a.si(0.5) ? 1.25 : 10;
    }
    // Prices shown with their taxes, lodging and quotas per litre among them; a withholding then
    // breaks the IVA out all the same.
    c.NoDesglosar = a.si(0.12);
    const int notas = a.si(0.7) ? 1 : a.entero(2, 3);
    for (int n = 0; n < notas; ++n) {
        const double tam = a.real(0, 1);
        const int lineas = tam < 0.6 ? a.entero(1, 5) : tam < 0.9 ? a.entero(6, 15) : a.entero(16, 50);
        std::vector<RenglonOraculo> r;
        double conIva = 0, sinIva = 0;
        for (int i = 0; i < lineas; ++i) {
            RenglonOraculo l;
            const double especial = a.real(0, 1);
            bool centavos = false;
            if (especial < 0.04) {
                l.Clave = QStringLiteral("00");
                l.Nombre = nombre(a, "Varios");
                l.Impuestos = 1;
            } else if (especial < 0.05 && i > 0) {
                // A generic line of a few centavos, whose IVA rounds to nothing.
                l.Clave = a.si(0.7) ? QStringLiteral("00") : QStringLiteral("0");
                l.Nombre = nombre(a, "Varios");
                l.Impuestos = l.Clave == QLatin1String("00") ? 1 : 0;
                centavos = true;
            } else if (especial < 0.06) {
                l.Clave = QStringLiteral("0");
                l.Nombre = nombre(a, "Varios sin IVA");
            } else {
                // Without the IVA broken out, lodging and quotas per litre now and then for sure.
                const int elegido = c.NoDesglosar && a.si(0.3) ? (a.si(0.5)   ? 110
                                                                  : a.si(0.5) ? 106
                                                                              : 107)
                                                               : 0;
                const ProductoOraculo& p =
                    elegido != 0 ? *std::find_if(CatalogoOraculo().begin(), CatalogoOraculo().end(),
                                                 [&](const ProductoOraculo& x) { return x.Id == elegido; })
                                 : a.uno(CatalogoOraculo());
                l.Clave = QString::number(p.Id);
                l.Nombre = nombre(a, p.Nombre);
                l.Impuestos = impuestos(p);
                if (p.Pesable)
                    l.Cantidad = a.entero(5, 5000) / 1000.0;
                else
                    l.Cantidad = a.si(0.6) ? 1 : a.entero(2, 12);
                // A quota per unit discounted past the price before taxes, up to giving it away;
                // never the note's first line, so the note still sells something.
                if (p.Cuota && i > 0 && a.si(0.4))
                    l.Descuento = a.si(0.3) ? 100 : a.si(0.15) ? 99.99 : alCentavo(a.real(30, 100));
                // Any other good given away, or left a centavo or three.
                else if (i > 0 && a.si(0.04))
                    l.Descuento = a.si(0.5) ? 100 : 99.99;
            }
            l.Precio = precio(a);
            if (centavos)
                l.Precio = a.entero(1, 3) / 100.0;
            if (l.Descuento == 0 && a.si(0.1))
                l.Descuento = a.uno(std::vector<double>{5, 10, 12.5, 15});
            (l.Clave == QLatin1String("0") || (l.Impuestos == 0 && l.Clave != QLatin1String("00"))
                 ? sinIva
                 : conIva) += l.Precio * l.Cantidad;
            r.push_back(l);
        }
        // Goods given back on the same ticket: the counter's line at a negative price, or now and
        // then a negative quantity typed at the counter.
        if (a.si(0.15)) {
            const RenglonOraculo& v = a.uno(r);
            if (v.Cantidad >= 2 && v.Clave.size() == 3 && v.Descuento == 0) {
                RenglonOraculo d = v;
                d.Nombre = QStringLiteral("Devolución ") + v.Nombre;
                d.Cantidad = a.entero(1, static_cast<int>(v.Cantidad) / 2);
                if (a.si(0.3))
                    d.Cantidad = -d.Cantidad;
                else
                    d.Precio = -d.Precio;
                r.push_back(d);
            }
        }
        // A discount line: with IVA, or without it on untaxed goods.
        if (a.si(0.15) && conIva >= 10) {
            RenglonOraculo d;
            d.Clave = QStringLiteral("00");
            d.Nombre = QStringLiteral("Descuento");
            d.Precio = -alCentavo(a.real(0.01, 0.2) * conIva);
            d.Impuestos = 1;
            r.push_back(d);
        } else if (a.si(0.1) && sinIva >= 10) {
            RenglonOraculo d;
            d.Clave = QStringLiteral("0");
            d.Nombre = QStringLiteral("Descuento sin IVA");
            d.Precio = -alCentavo(a.real(0.01, 0.2) * sinIva);
            r.push_back(d);
        }
        // Now and then more given back than sold: the note nets below zero and calls for a credit
        // note, so no invoice may take it.
        if (a.si(0.03)) {
            const RenglonOraculo& v = a.uno(r);
            if (v.Clave.size() == 3 && v.Precio > 0 && v.Descuento == 0) {
                RenglonOraculo d = v;
                d.Nombre = QStringLiteral("Devolución ") + v.Nombre;
                d.Cantidad = std::ceil(2 * (conIva + sinIva) / v.Precio);
                d.Precio = -d.Precio;
                r.push_back(d);
                c.Parcialidades = false;
            }
        }
        c.Notas.push_back(std::move(r));
    }
    if (c.Parcialidades) {
        // Now and then a first payment of one centavo, whose shares of the taxes round to nothing.
        if (a.si(0.15))
            c.Abonos.push_back(0.01);
        const int pagos = a.entero(1, 3);
        for (int i = 0; i + 1 < pagos; ++i)
            c.Pagos.push_back(std::round(a.real(0.2, 0.7) * 100) / 100);
        c.Pagos.push_back(1);
        // Now and then one receipt cancelled, its payment undone and paid again.
        const int recibos = static_cast<int>(c.Abonos.size() + c.Pagos.size());
        if (a.si(0.35))
            c.ReciboCancelado = a.entero(1, recibos);
        // Now and then goods given back after the invoice, and a receipt replaced.
        c.DevolucionTrasFactura = a.si(0.25);
        if (a.si(0.25))
            c.ReciboReemplazado = a.entero(1, recibos);
    }
    sorteaAjustesDeCredito(c);
    return c;
}

CasoOraculo GeneraCasoCuotas(unsigned semilla, int numero) {
    Azar a(semilla, numero);
    CasoOraculo c;
    c.Semilla = semilla;
    c.Numero = numero;
    c.Modo = std::array{ModoOraculo::Cliente, ModoOraculo::GlobalPorNota,
                        ModoOraculo::GlobalDesglosada}[static_cast<size_t>(numero % 3)];
    c.IVAConf = a.si(0.75) ? 16 : 8;
    if (c.Modo == ModoOraculo::Cliente) {
        c.Cliente = a.uno(ClientesOraculo()).Id;
        c.Parcialidades = a.si(0.3);
        if (c.Parcialidades)
            c.Pagos = {std::round(a.real(0.2, 0.7) * 100) / 100, 1};
    }
    std::vector<int> litros = {107};
    for (const ProductoOraculo& p : CuotasOraculo())
        litros.push_back(p.Id);
    const int notas = a.si(0.5) ? 3 : a.entero(1, 2);
    for (int n = 0; n < notas; ++n) {
        std::vector<RenglonOraculo> r;
        // Now and then a long note of up to some thirty lines, many of them discounted past their
        // price.
        const int lineas = numero % 4 == 3 ? a.entero(9, 30) : a.entero(1, 5);
        for (int i = 0; i < lineas; ++i) {
            RenglonOraculo l;
            // Now and then a good taxed at a rate beside the litres.
            const int id = i > 0 && a.si(0.15) ? (a.si(0.5) ? 101 : 119) : a.uno(litros);
            const auto& catalogo = id > 120 ? CuotasOraculo() : CatalogoOraculo();
            const ProductoOraculo& p = *std::find_if(catalogo.begin(), catalogo.end(),
                                                     [&](const ProductoOraculo& x) { return x.Id == id; });
            l.Clave = QString::number(p.Id);
            l.Nombre = QString::fromUtf8(p.Nombre);
            l.Impuestos = impuestos(p);
            l.Cantidad = p.Pesable ? a.entero(5, 60000) / 1000.0 : a.entero(1, 3);
            l.Precio = alCentavo(a.real(0.5, 30));
            if (a.si(0.2))
                l.Precio += 0.005;
            // Deep discounts, up to the whole amount but on the note's first line, which still
            // sells something.
            if (a.si(0.75)) {
                const double d = a.real(0, 1);
                l.Descuento = i == 0     ? alCentavo(a.real(40, 90))
                              : d < 0.15 ? 100
                              : d < 0.3  ? 99.99
                                         : alCentavo(a.real(40, 99.5));
            }
            r.push_back(l);
        }
        c.Notas.push_back(std::move(r));
    }
    return c;
}

CasoOraculo GeneraCasoCredito(unsigned semilla, int numero) {
    Azar a(semilla, numero, 139u);
    CasoOraculo c;
    c.Semilla = semilla;
    c.Numero = numero;
    c.Modo = ModoOraculo::Cliente;
    c.Cliente = a.uno(ClientesOraculo()).Id;
    c.Parcialidades = true;
    c.IVAConf = a.si(0.75) ? 16 : 8;
    if (a.si(0.4)) {
        c.RetencionIVA = a.si(0.7) ? 10.6667 : 4;
        c.RetencionISR = a.si(0.7) ? 10 : 0;
    }
    c.Version32 = a.si(0.3);
    c.NoDesglosar = !c.Version32 && a.si(0.15);
    // IEPS at a rate, lodging, quotas per litre, and plain goods beside them.
    const std::vector<int> productos = {105, 108, 109, 111, 112, 115, 117, 118,
                                        110, 106, 107, 101, 116, 119, 104};
    const int notas = a.si(0.75) ? 1 : 2;
    for (int n = 0; n < notas; ++n) {
        std::vector<RenglonOraculo> r;
        const int lineas = a.entero(1, 6);
        for (int i = 0; i < lineas; ++i) {
            const int id = a.uno(productos);
            const ProductoOraculo& p = *std::find_if(CatalogoOraculo().begin(), CatalogoOraculo().end(),
                                                     [&](const ProductoOraculo& x) { return x.Id == id; });
            RenglonOraculo l;
            l.Clave = QString::number(p.Id);
            l.Nombre = nombre(a, p.Nombre);
            l.Impuestos = impuestos(p);
            // The first line holds more than one unit: a return takes part of it.
            l.Cantidad = p.Pesable ? a.entero(1500, 9000) / 1000.0 : a.entero(i == 0 ? 2 : 1, 8);
            l.Precio = precio(a);
            if (i > 0 && a.si(0.2))
                l.Descuento = a.uno(std::vector<double>{5, 10, 12.5, 50});
            r.push_back(l);
        }
        c.Notas.push_back(std::move(r));
    }
    c.FacturaPorNota = notas > 1 && a.si(0.4);
    const auto porcentajes = [&] {
        std::vector<double> v;
        for (int n = 0; n < notas; ++n)
            v.push_back(n > 0 && a.si(0.4) ? 0 : a.uno(std::vector<double>{1, 5, 10, 12.5, 33.3}));
        return v;
    };
    if (a.si(0.4))
        c.DescuentosAntesDeFactura = porcentajes();
    if (a.si(0.5))
        c.DescuentosTrasFactura = porcentajes();
    c.DevolucionAntesDeFactura = a.si(0.25);
    c.DevolucionTrasFactura = a.si(0.35);
    c.SinCantidadFacturada = !c.DevolucionAntesDeFactura && a.si(0.2);
    if (a.si(0.35))
        c.Cancelacion = a.si(0.5) ? kCanceladaAlEmitir : kCanceladaTrasPagar;
    const int pagos = a.entero(c.Cancelacion == kCanceladaTrasPagar ? 2 : 1, 3);
    for (int i = 0; i + 1 < pagos; ++i)
        c.Pagos.push_back(std::round(a.real(0.2, 0.7) * 100) / 100);
    c.Pagos.push_back(1);
    if (a.si(0.15))
        c.ReciboReemplazado = a.entero(1, pagos);
    return c;
}

namespace {

void describeAjustesDeCredito(std::ostringstream& o, const CasoOraculo& c) {
    for (size_t n = 0; n < c.DescuentosTrasFactura.size(); ++n)
        if (c.DescuentosTrasFactura[n] == kDescuentoCentavo)
            o << "\n  descuento de un centavo al crédito de la nota " << n + 1 << " ya facturada";
        else if (c.DescuentosTrasFactura[n] > 0)
            o << "\n  descuento de " << c.DescuentosTrasFactura[n] << " % al crédito de la nota " << n + 1
              << " ya facturada";
    for (size_t n = 0; n < c.DescuentosAntesDeFactura.size(); ++n)
        if (c.DescuentosAntesDeFactura[n] > 0)
            o << "\n  descuento de " << c.DescuentosAntesDeFactura[n] << " % al crédito de la nota " << n + 1
              << " antes de facturarla";
    if (c.SinCantidadFacturada)
        o << "\n  los créditos pierden lo facturado y la actualización lo calcula de nuevo";
    if (c.DevolucionAntesDeFactura)
        o << "\n  se devuelve un producto de la nota 1 antes de facturarla";
    if (c.Version32)
        o << "\n  facturado en 3.2";
    if (c.Cancelacion == kCanceladaAlEmitir)
        o << "\n  la factura se cancela al emitirla y se factura de nuevo";
    else if (c.Cancelacion == kCanceladaTrasPagar)
        o << "\n  la factura se cancela tras el primer pago (su recibo cancelado, el pago conservado) y se "
             "factura de nuevo";
    if (c.DesfaseDevolucion != 0)
        o << "\n  el reloj de la caja que devuelve va " << std::abs(c.DesfaseDevolucion) << " s "
          << (c.DesfaseDevolucion > 0 ? "adelante" : "atrás");
}

} // namespace

std::string DescribeCaso(const CasoOraculo& c) {
    std::ostringstream o;
    o << "QUVO_ORACULO_SEMILLA=" << c.Semilla << " QUVO_ORACULO_CASO=" << c.Numero << "\n  "
      << (c.Modo == ModoOraculo::Cliente         ? "factura al cliente "
          : c.Modo == ModoOraculo::GlobalPorNota ? "factura global por nota"
                                                 : "factura global desglosada")
      << (c.Modo == ModoOraculo::Cliente ? std::to_string(c.Cliente) : std::string()) << ", IVA " << c.IVAConf
      << " %" << (c.FacturaPorNota ? ", una factura por nota" : "")
      << (c.NoDesglosar ? ", sin desglosar IVA" : "") << (c.Parcialidades ? ", en parcialidades" : "");
    if (c.RetencionIVA > 0)
        o << ", retención IVA " << c.RetencionIVA << " %";
    if (c.RetencionISR > 0)
        o << ", retención ISR " << c.RetencionISR << " %";
    for (size_t n = 0; n < c.Notas.size(); ++n) {
        o << "\n  nota " << n + 1 << ":";
        for (const RenglonOraculo& l : c.Notas[n]) {
            o << "\n    " << l.Clave.toStdString() << " \""
              << l.Nombre.toUtf8().toPercentEncoding(" &'\"<>|").toStdString() << "\" " << l.Cantidad << " x "
              << l.Precio;
            if (l.Descuento > 0)
                o << " -" << l.Descuento << " %";
        }
    }
    if (!c.Abonos.empty()) {
        o << "\n  abonos (pesos):";
        for (double a : c.Abonos)
            o << ' ' << a;
    }
    if (!c.Pagos.empty()) {
        o << "\n  pagos (parte del saldo):";
        for (double p : c.Pagos)
            o << ' ' << p;
    }
    if (c.ReciboCancelado > 0)
        o << "\n  se cancela el recibo " << c.ReciboCancelado << " y se paga de nuevo";
    if (c.DevolucionTrasFactura)
        o << "\n  se devuelve un producto de la nota 1 ya facturada";
    if (c.ReciboReemplazado > 0)
        o << "\n  se cancela el recibo " << c.ReciboReemplazado << " conservando el pago y se emite otro";
    describeAjustesDeCredito(o, c);
    return o.str();
}

} // namespace prueba
