#include "OraculoCfdi.h"

#include "ReferenciaSat.h"

#include <QDomDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <optional>
#include <tuple>
#include <vector>

namespace prueba {

namespace {

constexpr double kEps = 1e-6;

double num(const QString& texto) {
    return texto.toDouble();
}

qint64 centavos(double v) {
    return std::llround(v * 100.0);
}

QString dinero(double v) {
    return QString::number(v, 'f', 2);
}

int decimales(const QString& texto) {
    const qsizetype p = texto.indexOf(u'.');
    return p < 0 ? 0 : static_cast<int>(texto.size() - p - 1);
}

// The currency has two decimals: limits are cut down and rounded up to cents.
double abajo(double v) {
    return std::floor(v * 100.0 + kEps) / 100.0;
}
double arriba(double v) {
    return std::ceil(v * 100.0 - kEps) / 100.0;
}

// The authority's limits for an amount that is `base` × `factor`, each known to the half of its
// last written decimal.
bool dentro(const QString& base, const QString& factor, const QString& importe, double* inf, double* sup) {
    const double hb = std::pow(10.0, -decimales(base)) / 2, hf = std::pow(10.0, -decimales(factor)) / 2;
    const double b = num(base), f = num(factor), i = num(importe);
    *inf = abajo((b - hb) * (f - hf));
    *sup = arriba((b + hb - 1e-12) * (f + hf - 1e-12));
    return i >= *inf - kEps && i <= *sup + kEps;
}
// The same for amounts of any sign (a 3.2 concept that discounts or gives goods back): the
// limits are the least and the greatest of the products of the ends.
bool dentroConSigno(const QString& base, const QString& factor, const QString& importe, double* inf,
                    double* sup) {
    const double hb = std::pow(10.0, -decimales(base)) / 2, hf = std::pow(10.0, -decimales(factor)) / 2;
    const double b = num(base), f = num(factor);
    const double esquinas[] = {(b - hb) * (f - hf), (b - hb) * (f + hf), (b + hb) * (f - hf),
                               (b + hb) * (f + hf)};
    *inf = abajo(*std::min_element(std::begin(esquinas), std::end(esquinas)));
    *sup = arriba(*std::max_element(std::begin(esquinas), std::end(esquinas)));
    return num(importe) >= *inf - kEps && num(importe) <= *sup + kEps;
}
// For a tax the rate is exact: only the base carries the half decimal.
bool dentroTasa(const QString& base, const QString& tasa, const QString& importe, double* inf, double* sup) {
    const double hb = std::pow(10.0, -decimales(base)) / 2;
    const double b = num(base), t = num(tasa), i = num(importe);
    *inf = abajo((b - hb) * t);
    *sup = arriba((b + hb - 1e-12) * t);
    return i >= *inf - kEps && i <= *sup + kEps;
}

std::vector<QDomElement> hijos(const QDomElement& e, const QString& nombre) {
    std::vector<QDomElement> v;
    for (QDomElement h = e.firstChildElement(nombre); !h.isNull(); h = h.nextSiblingElement(nombre))
        v.push_back(h);
    return v;
}

// Children two levels down: Impuestos/Traslados/Traslado.
std::vector<QDomElement> nietos(const QDomElement& e, const QString& grupo, const QString& nombre) {
    std::vector<QDomElement> v;
    for (const QDomElement& g : hijos(e, grupo))
        for (const QDomElement& h : hijos(g, nombre))
            v.push_back(h);
    return v;
}

struct Ssl {
    void operator()(X509* x) const { X509_free(x); }
    void operator()(EVP_MD_CTX* m) const { EVP_MD_CTX_free(m); }
    void operator()(BIGNUM* b) const { BN_free(b); }
};

// Whether `sello` is the document's seal of `cadena` by the certificate it carries, and the
// certificate's number is `numero`.
QString revisaSello(const QString& certificado, const QString& numero, const QByteArray& cadena,
                    const QString& sello, const EVP_MD* digestion) {
    const QByteArray der = QByteArray::fromBase64(certificado.toLatin1());
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509, Ssl> x(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    if (!x)
        return QStringLiteral("certificado: Certificado no es un certificado DER");
    std::unique_ptr<BIGNUM, Ssl> serie(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x.get()), nullptr));
    char* hex = BN_bn2hex(serie.get());
    const QByteArray digitos = QByteArray::fromHex(hex);
    OPENSSL_free(hex);
    QString r;
    if (QString::fromLatin1(digitos) != numero)
        r = QStringLiteral("certificado: NoCertificado %1, el certificado dice %2\n")
                .arg(numero, QString::fromLatin1(digitos));
    const QByteArray firma = QByteArray::fromBase64(sello.toLatin1());
    std::unique_ptr<EVP_MD_CTX, Ssl> m(EVP_MD_CTX_new());
    const bool ok =
        EVP_DigestVerifyInit(m.get(), nullptr, digestion, nullptr, X509_get0_pubkey(x.get())) == 1 &&
        EVP_DigestVerify(m.get(), reinterpret_cast<const unsigned char*>(firma.constData()),
                         static_cast<size_t>(firma.size()),
                         reinterpret_cast<const unsigned char*>(cadena.constData()),
                         static_cast<size_t>(cadena.size())) == 1;
    if (!ok)
        r += QStringLiteral("sello: no verifica con la llave pública del certificado");
    return r.trimmed();
}

void agrega(QStringList& r, const QString& texto) {
    if (!texto.isEmpty())
        r << texto.split(u'\n');
}

QString clave(const QDomElement& e, const QString& sufijo, bool conFactor) {
    const QString imp = e.attribute(QStringLiteral("Impuesto") + sufijo);
    const QString tasa = e.attribute(QStringLiteral("TasaOCuota") + sufijo);
    if (conFactor)
        return imp + u'|' + e.attribute(QStringLiteral("TipoFactor") + sufijo) + u'|' + tasa;
    return imp + u'|' + tasa;
}

// A tax row's amount within the limits of its base and rate.
void revisaLimite(QStringList& r, const char* donde, const QDomElement& e, const QString& sufijo) {
    if (e.attribute(QStringLiteral("TipoFactor") + sufijo) == QLatin1String("Exento"))
        return;
    const QString base = e.attribute(QStringLiteral("Base") + sufijo);
    const QString tasa = e.attribute(QStringLiteral("TasaOCuota") + sufijo);
    const QString importe = e.attribute(QStringLiteral("Importe") + sufijo);
    double inf = 0, sup = 0;
    if (!dentroTasa(base, tasa, importe, &inf, &sup))
        r << QStringLiteral("limite-impuesto: %1 %2 Base %3 × %4 = %5 fuera de [%6, %7]")
                 .arg(QLatin1String(donde), e.tagName(), base, tasa, importe, dinero(inf), dinero(sup));
}

// A quota's amount within the authority's limits at the decimals it is written with: its units
// known to half their last written decimal, times the quota, the lower limit cut down and the
// upper one rounded up to those decimals. An amount of six decimals has far narrower limits than
// one of two.
void revisaCuotaEscrita(QStringList& r, const char* donde, const QDomElement& t) {
    if (t.attribute(QStringLiteral("TipoFactor")) != QLatin1String("Cuota"))
        return;
    const QString base = t.attribute(QStringLiteral("Base"));
    const QString cuota = t.attribute(QStringLiteral("TasaOCuota"));
    const QString importe = t.attribute(QStringLiteral("Importe"));
    const int d = decimales(importe);
    const long double escala = std::pow(10.0L, d), media = std::pow(10.0L, -decimales(base)) / 2;
    const long double b = num(base), q = num(cuota);
    const long double inf = std::floor(std::max(0.0L, (b - media) * q) * escala + 1e-7L) / escala;
    const long double sup = std::ceil((b + media - 1e-12L) * q * escala) / escala;
    const long double i = num(importe);
    if (i < inf - 1e-9L || i > sup + 1e-9L)
        r << QStringLiteral("limite-cuota: %1 Base %2 × %3 = %4 fuera de [%5, %6] a %7 decimales")
                 .arg(QLatin1String(donde), base, cuota, importe,
                      QString::number(static_cast<double>(inf), 'f', d),
                      QString::number(static_cast<double>(sup), 'f', d))
                 .arg(d);
}

// A concept charged quotas and no IEPS at a rate, with one IVA row: the IVA's base is the
// concept's amount after its discount with the quotas as written, to the cent. (The lodging tax,
// which the local taxes declare, is in the IVA's base too: such invoices are left alone.)
void revisaBaseConCuota(QStringList& r, const char* donde, const QDomElement& k,
                        const std::vector<QDomElement>& traslados) {
    double cuotas = 0;
    std::vector<QDomElement> iva;
    for (const QDomElement& t : traslados) {
        if (t.attribute(QStringLiteral("Impuesto")) == QLatin1String("002"))
            iva.push_back(t);
        else if (t.attribute(QStringLiteral("TipoFactor")) == QLatin1String("Cuota"))
            cuotas += num(t.attribute(QStringLiteral("Importe")));
        else
            return;
    }
    if (cuotas == 0 || iva.size() != 1)
        return;
    const double esperada =
        num(k.attribute(QStringLiteral("Importe"))) - num(k.attribute(QStringLiteral("Descuento"))) + cuotas;
    const QString base = iva.front().attribute(QStringLiteral("Base"));
    if (centavos(num(base)) != centavos(esperada))
        r << QStringLiteral("base-iva-cuota: %1 IVA sobre %2, el importe con sus cuotas es %3")
                 .arg(QLatin1String(donde), base, QString::number(esperada, 'f', 6));
}

// The schema, the transform `hoja` against `cadena` byte for byte, and the seal: the 4.0 document
// names its seal's attributes in capitals and digests with SHA-256, the 3.2 one in lower case
// and with SHA-1.
QStringList revisaFirmaDe(const QByteArray& xml, const QString& cadena, const QString& hoja, bool version32) {
    QStringList r;
    if (const QString esquema = erroresEsquema(xml).trimmed(); !esquema.isEmpty())
        r << QStringLiteral("esquema: ") + esquema;
    QByteArray transformada;
    try {
        transformada = transforma(xml, hoja);
    } catch (const std::exception& e) {
        r << QStringLiteral("cadena: ") + QString::fromUtf8(e.what());
    }
    if (transformada != cadena.toUtf8())
        r << QStringLiteral("cadena: la del SAT es\n  %1\n  la sellada es\n  %2")
                 .arg(QString::fromUtf8(transformada), cadena);
    QDomDocument doc;
    if (!doc.setContent(xml)) {
        r << QStringLiteral("xml: mal formado");
        return r;
    }
    const QDomElement c = doc.documentElement();
    const auto a = [&](const char* nombre) {
        QString n = QString::fromLatin1(nombre);
        if (version32)
            n[0] = n[0].toLower();
        return c.attribute(n);
    };
    agrega(r, revisaSello(a("Certificado"), a("NoCertificado"), transformada, a("Sello"),
                          version32 ? EVP_sha1() : EVP_sha256()));
    return r;
}

} // namespace

QStringList revisaFirma(const QByteArray& xml, const QString& cadena) {
    return revisaFirmaDe(xml, cadena, QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt"),
                         false);
}

QStringList revisaFactura(const QByteArray& xml, const QString& cadena, double cobrado, double tolerancia,
                          FacturaRevisada* factura, const QStringList& gravados) {
    QStringList r = revisaFirma(xml, cadena);
    QDomDocument doc;
    if (!doc.setContent(xml))
        return r;
    const QDomElement c = doc.documentElement();
    const QString cfdi = QStringLiteral("cfdi:");
    const auto n = [&](const char* local) -> QString { return cfdi + QLatin1String(local); };

    double subtotal = 0, descuento = 0;
    std::map<QString, SumaImpuesto> traslados, retenciones, retenidoPorImpuesto;
    // How far the amounts of taxes at a rate and of quotas could go up and down within the limits
    // of their bases, and whether any tax was rounded at all.
    double holguraArriba = 0, holguraAbajo = 0;
    bool redondeado = false;
    // Of each quota, its amounts and their limits summed: the summary row rounds the sum to the
    // cent, so amounts of six decimals move the total by the cents their summed limits reach.
    std::map<QString, std::array<double, 3>> cuotas; // amount, least, greatest
    int i = 0;
    for (const QDomElement& k : nietos(c, n("Conceptos"), n("Concepto"))) {
        ++i;
        const QByteArray donde = QStringLiteral("concepto %1").arg(i).toUtf8();
        const QString cantidad = k.attribute(QStringLiteral("Cantidad"));
        const QString valor = k.attribute(QStringLiteral("ValorUnitario"));
        const QString importe = k.attribute(QStringLiteral("Importe"));
        double inf = 0, sup = 0;
        if (!dentro(cantidad, valor, importe, &inf, &sup))
            r << QStringLiteral("limite-importe: %1 Cantidad %2 × ValorUnitario %3 = %4 fuera de [%5, %6]")
                     .arg(QLatin1String(donde), cantidad, valor, importe, dinero(inf), dinero(sup));
        if (num(importe) < 0 || num(valor) < 0)
            r << QStringLiteral("importe-negativo: %1 ValorUnitario %2 Importe %3")
                     .arg(QLatin1String(donde), valor, importe);
        const double desc = num(k.attribute(QStringLiteral("Descuento")));
        if (k.hasAttribute(QStringLiteral("Descuento")) && desc > num(importe) + kEps)
            r << QStringLiteral("descuento-concepto: %1 Descuento %2 mayor que su Importe %3")
                     .arg(QLatin1String(donde), k.attribute(QStringLiteral("Descuento")), importe);
        subtotal += num(importe);
        descuento += desc;

        const QDomElement imp = k.firstChildElement(n("Impuestos"));
        const QString objeto = k.attribute(QStringLiteral("ObjetoImp"));
        if ((objeto == QLatin1String("02")) != !imp.isNull())
            r << QStringLiteral("objeto-impuesto: %1 ObjetoImp %2 %3 impuestos")
                     .arg(QLatin1String(donde), objeto,
                          imp.isNull() ? QStringLiteral("sin") : QStringLiteral("con"));
        std::vector<qint64> basesIva;     // of the IVA transferred at a rate above zero
        std::optional<double> baseConIva; // the largest base of the concept's IVA, at any rate or exempt
        // A product's concept, not a note's: a taxed product is never exempt.
        const bool gravado = k.attribute(QStringLiteral("ClaveUnidad")) != QLatin1String("ACT") &&
                             gravados.contains(k.attribute(QStringLiteral("NoIdentificacion")));
        if (!xml.contains("implocal:ImpuestosLocales"))
            revisaBaseConCuota(r, donde.constData(), k, nietos(imp, n("Traslados"), n("Traslado")));
        for (const QDomElement& t : nietos(imp, n("Traslados"), n("Traslado"))) {
            revisaLimite(r, donde.constData(), t, {});
            revisaCuotaEscrita(r, donde.constData(), t);
            if (gravado && t.attribute(QStringLiteral("Impuesto")) == QLatin1String("002") &&
                t.attribute(QStringLiteral("TipoFactor")) == QLatin1String("Exento"))
                r << QStringLiteral("exento-gravado: %1 producto %2 con IVA declarado exento")
                         .arg(QLatin1String(donde), k.attribute(QStringLiteral("NoIdentificacion")));
            SumaImpuesto& s = traslados[clave(t, {}, true)];
            s.Base += num(t.attribute(QStringLiteral("Base")));
            s.Importe += num(t.attribute(QStringLiteral("Importe")));
            if (t.attribute(QStringLiteral("Impuesto")) == QLatin1String("002") &&
                num(t.attribute(QStringLiteral("TasaOCuota"))) > 0)
                basesIva.push_back(centavos(num(t.attribute(QStringLiteral("Base")))));
            if (t.attribute(QStringLiteral("Impuesto")) == QLatin1String("002"))
                baseConIva = std::max(baseConIva.value_or(0), num(t.attribute(QStringLiteral("Base"))));
            if (t.attribute(QStringLiteral("TipoFactor")) == QLatin1String("Tasa") &&
                num(t.attribute(QStringLiteral("TasaOCuota"))) > 0) {
                redondeado = true;
                // The authority's limits on a transfer take the rate as written; a base is an
                // amount in cents, however few decimals its text shows.
                const QString base = t.attribute(QStringLiteral("Base"));
                const double hb = std::min(std::pow(10.0, -decimales(base)) / 2, 0.005),
                             tasa = num(t.attribute(QStringLiteral("TasaOCuota"))),
                             importe = num(t.attribute(QStringLiteral("Importe")));
                const double inf = abajo((num(base) - hb) * tasa),
                             sup = arriba((num(base) + hb - 1e-7) * tasa);
                if (importe >= inf - kEps && importe <= sup + kEps) {
                    holguraArriba += sup - importe;
                    holguraAbajo += importe - inf;
                }
            }
            double inf = 0, sup = 0;
            if (t.attribute(QStringLiteral("TipoFactor")) == QLatin1String("Cuota") &&
                dentroTasa(t.attribute(QStringLiteral("Base")), t.attribute(QStringLiteral("TasaOCuota")),
                           t.attribute(QStringLiteral("Importe")), &inf, &sup)) {
                std::array<double, 3>& q = cuotas[t.attribute(QStringLiteral("TasaOCuota"))];
                q[0] += num(t.attribute(QStringLiteral("Importe")));
                q[1] += inf;
                q[2] += sup;
            }
        }
        for (const QDomElement& t : nietos(imp, n("Retenciones"), n("Retencion"))) {
            revisaLimite(r, donde.constData(), t, {});
            SumaImpuesto& s = retenciones[clave(t, {}, false)];
            s.Base += num(t.attribute(QStringLiteral("Base")));
            s.Importe += num(t.attribute(QStringLiteral("Importe")));
            retenidoPorImpuesto[t.attribute(QStringLiteral("Impuesto"))].Importe +=
                num(t.attribute(QStringLiteral("Importe")));
            // A withholding is taken on the amount before IVA: the concept breaks its IVA out, and
            // no withholding's base carries more than the IVA's base does.
            if (!baseConIva || centavos(num(t.attribute(QStringLiteral("Base")))) > centavos(*baseConIva))
                r << QStringLiteral(
                         "retencion-base: %1 retiene %2 sobre %3, base con IVA o sin IVA desglosado")
                         .arg(QLatin1String(donde), t.attribute(QStringLiteral("Impuesto")),
                              t.attribute(QStringLiteral("Base")));
            // IVA is withheld only from IVA transferred on the same base.
            if (t.attribute(QStringLiteral("Impuesto")) == QLatin1String("002") &&
                std::find(basesIva.begin(), basesIva.end(),
                          centavos(num(t.attribute(QStringLiteral("Base"))))) == basesIva.end())
                r << QStringLiteral("retencion-iva: %1 retiene IVA sobre %2 sin IVA trasladado en esa base")
                         .arg(QLatin1String(donde), t.attribute(QStringLiteral("Base")));
        }
    }

    for (const auto& [cuota, q] : cuotas) {
        redondeado = true;
        holguraArriba += static_cast<double>(centavos(q[2]) - centavos(q[0])) / 100;
        holguraAbajo += static_cast<double>(centavos(q[0]) - centavos(q[1])) / 100;
    }

    if (centavos(num(c.attribute(QStringLiteral("SubTotal")))) != centavos(subtotal))
        r << QStringLiteral("subtotal: SubTotal %1, la suma de los importes %2")
                 .arg(c.attribute(QStringLiteral("SubTotal")), dinero(subtotal));
    if (centavos(num(c.attribute(QStringLiteral("Descuento")))) != centavos(descuento) ||
        c.hasAttribute(QStringLiteral("Descuento")) != (centavos(descuento) != 0 || descuento > 0))
        r << QStringLiteral("descuento: Descuento '%1', la suma de los conceptos %2")
                 .arg(c.attribute(QStringLiteral("Descuento")), dinero(descuento));

    // The summary: one row per tax, factor and rate with the sums of the concepts' rows.
    const QDomElement resumen = c.firstChildElement(n("Impuestos"));
    if (resumen.isNull() != (traslados.empty() && retenciones.empty()))
        r << QStringLiteral("resumen: Impuestos del comprobante %1 pero los conceptos %2")
                 .arg(resumen.isNull() ? QStringLiteral("ausente") : QStringLiteral("presente"),
                      traslados.empty() && retenciones.empty() ? QStringLiteral("no tienen")
                                                               : QStringLiteral("sí tienen"));
    std::map<QString, bool> vistos;
    double trasladado = 0, retenido = 0;
    bool hayTrasladoGravado = false;
    for (const QDomElement& t : nietos(resumen, n("Traslados"), n("Traslado"))) {
        const QString k = clave(t, {}, true);
        vistos[k] = true;
        const SumaImpuesto s = traslados.count(k) ? traslados.at(k) : SumaImpuesto{};
        if (!traslados.count(k))
            r << QStringLiteral("resumen-traslado: fila %1 sin conceptos").arg(k);
        if (std::fabs(num(t.attribute(QStringLiteral("Base"))) - s.Base) > 0.005 + kEps ||
            std::fabs(num(t.attribute(QStringLiteral("Importe"))) - s.Importe) > 0.005 + kEps)
            r << QStringLiteral("resumen-traslado: %1 Base %2 Importe %3, los conceptos suman %4 y %5")
                     .arg(k, t.attribute(QStringLiteral("Base")), t.attribute(QStringLiteral("Importe")),
                          QString::number(s.Base, 'f', 6), QString::number(s.Importe, 'f', 6));
        if (t.attribute(QStringLiteral("TipoFactor")) != QLatin1String("Exento")) {
            trasladado += num(t.attribute(QStringLiteral("Importe")));
            hayTrasladoGravado = true;
        }
    }
    for (const auto& [k, s] : traslados)
        if (!vistos.count(k))
            r << QStringLiteral("resumen-traslado: falta la fila %1 (base %2, importe %3)")
                     .arg(k, QString::number(s.Base, 'f', 2), QString::number(s.Importe, 'f', 2));
    std::map<QString, bool> retenidos;
    for (const QDomElement& t : nietos(resumen, n("Retenciones"), n("Retencion"))) {
        const QString imp = t.attribute(QStringLiteral("Impuesto"));
        retenidos[imp] = true;
        const double suma = retenidoPorImpuesto.count(imp) ? retenidoPorImpuesto.at(imp).Importe : 0;
        if (std::fabs(num(t.attribute(QStringLiteral("Importe"))) - suma) > 0.005 + kEps)
            r << QStringLiteral("resumen-retencion: %1 Importe %2, los conceptos suman %3")
                     .arg(imp, t.attribute(QStringLiteral("Importe")), dinero(suma));
        retenido += num(t.attribute(QStringLiteral("Importe")));
    }
    for (const auto& [imp, s] : retenidoPorImpuesto)
        if (!retenidos.count(imp))
            r << QStringLiteral("resumen-retencion: falta la fila %1 (%2)").arg(imp, dinero(s.Importe));
    const QString totTras = resumen.attribute(QStringLiteral("TotalImpuestosTrasladados"));
    if (hayTrasladoGravado != !totTras.isEmpty() || centavos(num(totTras)) != centavos(trasladado))
        r << QStringLiteral("total-trasladados: TotalImpuestosTrasladados '%1', las filas suman %2")
                 .arg(totTras, dinero(trasladado));
    const QString totRet = resumen.attribute(QStringLiteral("TotalImpuestosRetenidos"));
    if (retenidos.empty() != totRet.isEmpty() || centavos(num(totRet)) != centavos(retenido))
        r << QStringLiteral("total-retenidos: TotalImpuestosRetenidos '%1', las filas suman %2")
                 .arg(totRet, dinero(retenido));

    // Local taxes travel in their complement and count in the total.
    double locales = 0;
    const QDomNodeList loc = doc.elementsByTagName(QStringLiteral("implocal:ImpuestosLocales"));
    for (int j = 0; j < loc.size(); ++j) {
        const QDomElement l = loc.at(j).toElement();
        double tras = 0, ret = 0;
        for (const QDomElement& t : hijos(l, QStringLiteral("implocal:TrasladosLocales")))
            tras += num(t.attribute(QStringLiteral("Importe")));
        for (const QDomElement& t : hijos(l, QStringLiteral("implocal:RetencionesLocales")))
            ret += num(t.attribute(QStringLiteral("Importe")));
        if (centavos(num(l.attribute(QStringLiteral("TotaldeTraslados")))) != centavos(tras) ||
            centavos(num(l.attribute(QStringLiteral("TotaldeRetenciones")))) != centavos(ret))
            r << QStringLiteral("impuestos-locales: totales %1/%2, las filas suman %3/%4")
                     .arg(l.attribute(QStringLiteral("TotaldeTraslados")),
                          l.attribute(QStringLiteral("TotaldeRetenciones")), dinero(tras), dinero(ret));
        locales += num(l.attribute(QStringLiteral("TotaldeTraslados"))) -
                   num(l.attribute(QStringLiteral("TotaldeRetenciones")));
    }

    const double total = num(c.attribute(QStringLiteral("Total")));
    const double esperado = num(c.attribute(QStringLiteral("SubTotal"))) -
                            num(c.attribute(QStringLiteral("Descuento"))) + num(totTras) - num(totRet) +
                            locales;
    if (centavos(total) != centavos(esperado))
        r << QStringLiteral("total: Total %1, SubTotal - Descuento + trasladados - retenidos + locales = %2")
                 .arg(c.attribute(QStringLiteral("Total")), dinero(esperado));
    // Withholdings are the customer's to pay to the authority: the notes charged them too. A gap
    // is the invoice's fault unless no tax amount within its limits could close it.
    const double falta = cobrado - (total + num(totRet));
    if (std::fabs(falta) > tolerancia + kEps) {
        const double holgura = falta > 0 ? holguraArriba : holguraAbajo;
        const QString texto =
            QStringLiteral("Total %1 + retenidos %2 = %3, las notas cobraron %4 (tolerancia %5, los "
                           "impuestos admiten %6)")
                .arg(c.attribute(QStringLiteral("Total")), totRet.isEmpty() ? QStringLiteral("0") : totRet,
                     dinero(total + num(totRet)), dinero(cobrado), QString::number(tolerancia, 'f', 3),
                     (falta > 0 ? QStringLiteral("+") : QStringLiteral("-")) + dinero(holgura));
        // Beyond what the limits leave room for, the notes' own taxes are off what they charged:
        // a fault all the same.
        r << QStringLiteral("cobrado: ") + texto;
        if (redondeado && std::fabs(falta) > holgura + kEps && factura)
            factura->FueraDeLimites = texto;
    }

    if (factura) {
        factura->Total = total;
        factura->Traslados = traslados;
        factura->Retenciones = retenciones;
    }
    return r;
}

QStringList revisaRecibo(const QByteArray& xml, const QString& cadena,
                         const std::map<QString, FacturaRevisada>& facturas,
                         std::map<QString, double>& saldos) {
    QStringList r = revisaFirma(xml, cadena);
    QDomDocument doc;
    if (!doc.setContent(xml))
        return r;
    const auto p = [](const char* local) -> QString {
        return QStringLiteral("pago20:") + QLatin1String(local);
    };
    const QDomElement pagos = doc.elementsByTagName(p("Pagos")).at(0).toElement();
    if (pagos.isNull()) {
        r << QStringLiteral("pagos: el recibo no lleva el complemento de pagos");
        return r;
    }
    std::map<QString, SumaImpuesto> trasladosP, retencionesP;
    double montos = 0;
    for (const QDomElement& pago : hijos(pagos, p("Pago"))) {
        const double monto = num(pago.attribute(QStringLiteral("Monto")));
        montos += monto;
        double pagado = 0;
        std::map<QString, SumaImpuesto> trasladosDR, retencionesDR;
        for (const QDomElement& d : hijos(pago, p("DoctoRelacionado"))) {
            const QString uuid = d.attribute(QStringLiteral("IdDocumento"));
            const QString donde = QStringLiteral("documento %1 parcialidad %2")
                                      .arg(uuid, d.attribute(QStringLiteral("NumParcialidad")));
            const double anterior = num(d.attribute(QStringLiteral("ImpSaldoAnt")));
            const double abono = num(d.attribute(QStringLiteral("ImpPagado")));
            const double insoluto = num(d.attribute(QStringLiteral("ImpSaldoInsoluto")));
            pagado += abono;
            if (centavos(insoluto) != centavos(anterior) - centavos(abono))
                r << QStringLiteral("saldo-insoluto: %1 ImpSaldoAnt %2 - ImpPagado %3 != ImpSaldoInsoluto %4")
                         .arg(donde, d.attribute(QStringLiteral("ImpSaldoAnt")),
                              d.attribute(QStringLiteral("ImpPagado")),
                              d.attribute(QStringLiteral("ImpSaldoInsoluto")));
            const auto f = facturas.find(uuid);
            if (f == facturas.end()) {
                r << QStringLiteral("documento: %1 no es una factura emitida").arg(donde);
                continue;
            }
            const double debe = saldos.count(uuid) ? saldos.at(uuid) : f->second.Total;
            if (centavos(anterior) != centavos(debe))
                r << QStringLiteral("saldo-anterior: %1 ImpSaldoAnt %2, la factura debía %3")
                         .arg(donde, d.attribute(QStringLiteral("ImpSaldoAnt")), dinero(debe));
            saldos[uuid] = insoluto;

            const QDomElement imp = d.firstChildElement(p("ImpuestosDR"));
            const QString objeto = d.attribute(QStringLiteral("ObjetoImpDR"));
            if ((objeto == QLatin1String("02")) != !imp.isNull())
                r << QStringLiteral("objeto-impuesto: %1 ObjetoImpDR %2 %3 impuestos")
                         .arg(donde, objeto, imp.isNull() ? QStringLiteral("sin") : QStringLiteral("con"));
            // The invoice's taxes in the proportion of what this payment paid of its total.
            const double proporcion = f->second.Total != 0 ? abono / f->second.Total : 0;
            for (const auto& [grupo, nombre, conFactor, suyos, acumulado] :
                 {std::tuple{p("TrasladosDR"), p("TrasladoDR"), true, &f->second.Traslados, &trasladosDR},
                  std::tuple{p("RetencionesDR"), p("RetencionDR"), false, &f->second.Retenciones,
                             &retencionesDR}}) {
                std::map<QString, SumaImpuesto> dr;
                // What the authority admits as each row's amount on its own base and rate.
                std::map<QString, std::pair<double, double>> limites;
                for (const QDomElement& t : nietos(imp, grupo, nombre)) {
                    revisaLimite(r, donde.toUtf8().constData(), t, QStringLiteral("DR"));
                    const QString k = clave(t, QStringLiteral("DR"), conFactor);
                    SumaImpuesto& s = dr[k];
                    s.Base += num(t.attribute(QStringLiteral("BaseDR")));
                    s.Importe += num(t.attribute(QStringLiteral("ImporteDR")));
                    // A row outside them is told by limite-impuesto, and judged here as before.
                    double inf = 0, sup = 0;
                    if (t.attribute(QStringLiteral("TipoFactorDR")) != QLatin1String("Exento") &&
                        dentroTasa(t.attribute(QStringLiteral("BaseDR")),
                                   t.attribute(QStringLiteral("TasaOCuotaDR")),
                                   t.attribute(QStringLiteral("ImporteDR")), &inf, &sup))
                        limites[k] = {inf, sup};
                }
                for (const auto& [k, s] : *suyos) {
                    const auto e = dr.find(k);
                    // Every tax the invoice bears, a share that rounds to no cent too.
                    if (e == dr.end()) {
                        r << QStringLiteral("proporcion: %1 falta %2 %3 (base %4, importe %5)")
                                 .arg(donde, nombre, k, dinero(s.Base * proporcion),
                                      dinero(s.Importe * proporcion));
                        continue;
                    }
                    // The invoice's amount may stray from its base times the rate by a cent per
                    // concept: the share's amount is the proportional one as near as the
                    // authority's limits on the share's base allow.
                    const auto l = limites.find(k);
                    const double importe = l == limites.end() ? s.Importe * proporcion
                                                              : std::clamp(s.Importe * proporcion,
                                                                           l->second.first, l->second.second);
                    if (std::fabs(e->second.Base - s.Base * proporcion) > 0.01 + kEps ||
                        std::fabs(e->second.Importe - importe) > 0.01 + kEps)
                        r << QStringLiteral(
                                 "proporcion: %1 %2 %3 base %4 importe %5; la factura por %6 da %7 y %8")
                                 .arg(donde, nombre, k, QString::number(e->second.Base, 'f', 6),
                                      QString::number(e->second.Importe, 'f', 6),
                                      QString::number(proporcion, 'f', 6),
                                      QString::number(s.Base * proporcion, 'f', 6),
                                      QString::number(s.Importe * proporcion, 'f', 6));
                }
                for (const auto& [k, s] : dr) {
                    if (!suyos->count(k))
                        r << QStringLiteral("proporcion: %1 %2 %3 que la factura no tiene")
                                 .arg(donde, nombre, k);
                    SumaImpuesto& a = (*acumulado)[conFactor ? k : k.section(u'|', 0, 0)];
                    a.Base += s.Base;
                    a.Importe += s.Importe;
                }
            }
        }
        // What the receipt says was paid of its invoices fits in what was received.
        if (centavos(pagado) > centavos(monto))
            r << QStringLiteral("monto: Monto %1, los documentos pagados suman %2")
                     .arg(pago.attribute(QStringLiteral("Monto")), dinero(pagado));

        // The payment's taxes: the sums of its documents' rows.
        const QDomElement impP = pago.firstChildElement(p("ImpuestosP"));
        std::map<QString, bool> vistos;
        for (const QDomElement& t : nietos(impP, p("TrasladosP"), p("TrasladoP"))) {
            const QString k = clave(t, QStringLiteral("P"), true);
            vistos[k] = true;
            const SumaImpuesto s = trasladosDR.count(k) ? trasladosDR.at(k) : SumaImpuesto{};
            // The schema defines the base as the sum of the documents' bases, in their decimals.
            if (std::llround(num(t.attribute(QStringLiteral("BaseP"))) * 1e6) != std::llround(s.Base * 1e6) ||
                std::fabs(num(t.attribute(QStringLiteral("ImporteP"))) - s.Importe) > 0.005 + kEps)
                r << QStringLiteral(
                         "impuestos-pago: TrasladoP %1 BaseP %2 ImporteP %3, los documentos suman %4 y %5")
                         .arg(k, t.attribute(QStringLiteral("BaseP")),
                              t.attribute(QStringLiteral("ImporteP")), QString::number(s.Base, 'f', 6),
                              QString::number(s.Importe, 'f', 6));
            SumaImpuesto& a = trasladosP[k];
            a.Base += num(t.attribute(QStringLiteral("BaseP")));
            a.Importe += num(t.attribute(QStringLiteral("ImporteP")));
        }
        for (const auto& [k, s] : trasladosDR)
            if (!vistos.count(k))
                r << QStringLiteral("impuestos-pago: falta TrasladoP %1").arg(k);
        vistos.clear();
        for (const QDomElement& t : nietos(impP, p("RetencionesP"), p("RetencionP"))) {
            const QString k = t.attribute(QStringLiteral("ImpuestoP"));
            vistos[k] = true;
            const double s = retencionesDR.count(k) ? retencionesDR.at(k).Importe : 0;
            if (std::fabs(num(t.attribute(QStringLiteral("ImporteP"))) - s) > 0.005 + kEps)
                r << QStringLiteral("impuestos-pago: RetencionP %1 ImporteP %2, los documentos suman %3")
                         .arg(k, t.attribute(QStringLiteral("ImporteP")), dinero(s));
            retencionesP[k].Importe += num(t.attribute(QStringLiteral("ImporteP")));
        }
        for (const auto& [k, s] : retencionesDR)
            if (!vistos.count(k))
                r << QStringLiteral("impuestos-pago: falta RetencionP %1").arg(k);
    }

    const QDomElement t = pagos.firstChildElement(p("Totales"));
    const auto tras = [&](const char* k, bool base) {
        const auto e = trasladosP.find(QString::fromLatin1(k));
        return e == trasladosP.end() ? 0.0 : base ? e->second.Base : e->second.Importe;
    };
    const auto ret = [&](const char* k) {
        const auto e = retencionesP.find(QString::fromLatin1(k));
        return e == retencionesP.end() ? 0.0 : e->second.Importe;
    };
    const std::vector<std::pair<const char*, double>> totales = {
        {"TotalTrasladosBaseIVA16", tras("002|Tasa|0.160000", true)},
        {"TotalTrasladosImpuestoIVA16", tras("002|Tasa|0.160000", false)},
        {"TotalTrasladosBaseIVA8", tras("002|Tasa|0.080000", true)},
        {"TotalTrasladosImpuestoIVA8", tras("002|Tasa|0.080000", false)},
        {"TotalTrasladosBaseIVA0", tras("002|Tasa|0.000000", true)},
        {"TotalTrasladosBaseIVAExento", tras("002|Exento|", true)},
        {"TotalRetencionesIVA", ret("002")},
        {"TotalRetencionesISR", ret("001")},
        {"TotalRetencionesIEPS", ret("003")},
        {"MontoTotalPagos", montos}};
    for (const auto& [nombre, suma] : totales) {
        const QString a = t.attribute(QString::fromLatin1(nombre));
        const bool debe =
            std::fabs(suma) > 0.005 || QLatin1String(nombre) == QLatin1String("MontoTotalPagos");
        if ((debe && a.isEmpty()) || (!a.isEmpty() && std::fabs(num(a) - suma) > 0.005 + kEps))
            r << QStringLiteral("totales: %1 '%2', los pagos suman %3")
                     .arg(QLatin1String(nombre), a, dinero(suma));
    }
    return r;
}

QStringList revisaFactura32(const QByteArray& xml, const QString& cadena, double cobrado, double tolerancia,
                            const std::vector<Traslado32>* cobrados) {
    QStringList r =
        revisaFirmaDe(xml, cadena, QStringLiteral("cfd/3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt"), true);
    QDomDocument doc;
    if (!doc.setContent(xml))
        return r;
    const QDomElement c = doc.documentElement();
    const auto n = [](const char* local) -> QString {
        return QStringLiteral("cfdi:") + QLatin1String(local);
    };

    double subtotal = 0;
    int i = 0;
    for (const QDomElement& k : nietos(c, n("Conceptos"), n("Concepto"))) {
        ++i;
        const QString cantidad = k.attribute(QStringLiteral("cantidad"));
        const QString valor = k.attribute(QStringLiteral("valorUnitario"));
        const QString importe = k.attribute(QStringLiteral("importe"));
        double inf = 0, sup = 0;
        // A global invoice lists its notes in concepts of no quantity and no amount.
        if (num(cantidad) != 0 && !dentroConSigno(cantidad, valor, importe, &inf, &sup))
            r << QStringLiteral(
                     "limite-importe: concepto %1 cantidad %2 × valorUnitario %3 = %4 fuera de [%5, %6]")
                     .arg(i)
                     .arg(cantidad, valor, importe, dinero(inf), dinero(sup));
        subtotal += num(importe);
    }
    if (centavos(num(c.attribute(QStringLiteral("subTotal")))) != centavos(subtotal))
        r << QStringLiteral("subtotal: subTotal %1, la suma de los importes %2")
                 .arg(c.attribute(QStringLiteral("subTotal")), dinero(subtotal));

    // One row per tax and rate, the rows adding up to their totals.
    const QDomElement impuestos = c.firstChildElement(n("Impuestos"));
    double trasladado = 0, retenido = 0;
    std::vector<Traslado32> filas;
    for (const QDomElement& t : nietos(impuestos, n("Traslados"), n("Traslado"))) {
        const Traslado32 f{t.attribute(QStringLiteral("impuesto")), num(t.attribute(QStringLiteral("tasa"))),
                           num(t.attribute(QStringLiteral("importe")))};
        const auto igual = [&](const Traslado32& o) {
            return o.Impuesto == f.Impuesto && std::fabs(o.Tasa - f.Tasa) < kEps;
        };
        if (std::any_of(filas.begin(), filas.end(), igual))
            r << QStringLiteral("traslado-repetido: %1 tasa %2 en dos filas")
                     .arg(f.Impuesto, t.attribute(QStringLiteral("tasa")));
        filas.push_back(f);
        trasladado += f.Importe;
        if (f.Importe != 0 && f.Tasa <= 0)
            r << QStringLiteral("traslado-sin-tasa: %1 tasa %2 importe %3")
                     .arg(f.Impuesto, t.attribute(QStringLiteral("tasa")),
                          t.attribute(QStringLiteral("importe")));
        if (!cobrados || f.Importe == 0)
            continue;
        // Of the charges whose rate the row's fits, the one of its amount, else the nearest rate.
        const auto distancia = [&](const Traslado32& o) {
            return std::pair{centavos(o.Importe) != centavos(f.Importe), std::fabs(o.Tasa - f.Tasa)};
        };
        auto e = cobrados->end();
        for (auto o = cobrados->begin(); o != cobrados->end(); ++o)
            if (o->Impuesto == f.Impuesto && std::fabs(o->Tasa - f.Tasa) < std::max(kEps, o->Holgura) &&
                (e == cobrados->end() || distancia(*o) < distancia(*e)))
                e = o;
        if (e == cobrados->end())
            r << QStringLiteral("traslado-tasa: %1 tasa %2 importe %3, las notas no cobraron a esa tasa")
                     .arg(f.Impuesto, t.attribute(QStringLiteral("tasa")),
                          t.attribute(QStringLiteral("importe")));
        else if (centavos(e->Importe) != centavos(f.Importe))
            r << QStringLiteral("traslado-importe: %1 tasa %2 importe %3, las notas cobraron %4")
                     .arg(f.Impuesto, t.attribute(QStringLiteral("tasa")),
                          t.attribute(QStringLiteral("importe")), dinero(e->Importe));
    }
    if (cobrados)
        for (const Traslado32& e : *cobrados)
            if (centavos(e.Importe) != 0 &&
                std::none_of(filas.begin(), filas.end(), [&](const Traslado32& f) {
                    return f.Impuesto == e.Impuesto && std::fabs(e.Tasa - f.Tasa) < std::max(kEps, e.Holgura);
                }))
                r << QStringLiteral("traslado-falta: %1 tasa %2, las notas cobraron %3")
                         .arg(e.Impuesto, QString::number(e.Tasa, 'g', 15), dinero(e.Importe));
    for (const QDomElement& t : nietos(impuestos, n("Retenciones"), n("Retencion")))
        retenido += num(t.attribute(QStringLiteral("importe")));
    const QString totTras = impuestos.attribute(QStringLiteral("totalImpuestosTrasladados"));
    const QString totRet = impuestos.attribute(QStringLiteral("totalImpuestosRetenidos"));
    if (centavos(num(totTras)) != centavos(trasladado))
        r << QStringLiteral("total-trasladados: totalImpuestosTrasladados '%1', las filas suman %2")
                 .arg(totTras, dinero(trasladado));
    if (centavos(num(totRet)) != centavos(retenido))
        r << QStringLiteral("total-retenidos: totalImpuestosRetenidos '%1', las filas suman %2")
                 .arg(totRet, dinero(retenido));

    double locales = 0;
    const QDomNodeList loc = doc.elementsByTagName(QStringLiteral("implocal:ImpuestosLocales"));
    for (int j = 0; j < loc.size(); ++j) {
        const QDomElement l = loc.at(j).toElement();
        double tras = 0;
        for (const QDomElement& t : hijos(l, QStringLiteral("implocal:TrasladosLocales")))
            tras += num(t.attribute(QStringLiteral("Importe")));
        if (centavos(num(l.attribute(QStringLiteral("TotaldeTraslados")))) != centavos(tras))
            r << QStringLiteral("impuestos-locales: TotaldeTraslados %1, las filas suman %2")
                     .arg(l.attribute(QStringLiteral("TotaldeTraslados")), dinero(tras));
        locales += num(l.attribute(QStringLiteral("TotaldeTraslados"))) -
                   num(l.attribute(QStringLiteral("TotaldeRetenciones")));
    }

    const double total = num(c.attribute(QStringLiteral("total")));
    const double esperado = num(c.attribute(QStringLiteral("subTotal"))) -
                            num(c.attribute(QStringLiteral("descuento"))) + num(totTras) - num(totRet) +
                            locales;
    if (centavos(total) != centavos(esperado))
        r << QStringLiteral("total: total %1, subTotal - descuento + trasladados - retenidos + locales = %2")
                 .arg(c.attribute(QStringLiteral("total")), dinero(esperado));
    if (std::fabs(total + num(totRet) - cobrado) > tolerancia + kEps)
        r << QStringLiteral("cobrado: total %1 + retenidos %2 = %3, las notas cobraron %4 (tolerancia %5)")
                 .arg(c.attribute(QStringLiteral("total")), totRet.isEmpty() ? QStringLiteral("0") : totRet,
                      dinero(total + num(totRet)), dinero(cobrado), QString::number(tolerancia, 'f', 3));
    return r;
}

} // namespace prueba
