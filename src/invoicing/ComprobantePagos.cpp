#include "invoicing/ComprobantePagos.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/Factura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/RecorridoCfdi.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <set>

using platform::db::first;
using platform::db::Params;
using platform::db::rows;
using platform::db::text;

namespace {

const QString kNsCfdiPagos = QStringLiteral("http://www.sat.gob.mx/cfd/4");
const QString kNsPagos = QStringLiteral("http://www.sat.gob.mx/Pagos20");
// Invoices of the former version may still be paid.
const QString kNsCfdi33 = QStringLiteral("http://www.sat.gob.mx/cfd/3");

bool TextoVacio(const QString& s) {
    return LimpiaCampo(s).isEmpty();
}

using Visitante = TVisitanteCfdi;

// A related document's base as the receipt writes it: money text for a withholding of whole
// cents, plain number text for a transfer and for a share under half a cent.
QString textoBaseDR(double base, bool retencion) {
    return retencion && base == r2(base) ? TextoImporte(base) : TextoNumero(base);
}

// A tax of a related document ("DR") or of the payment ("P"). A withholding of the payment
// carries only its tax and amount; an exempt transfer has neither rate nor amount.
void impuesto(const Visitante& v, const QString& elemento, const QString& de, const TImpuestoPago& i) {
    const bool retencion = elemento.startsWith(QLatin1String("Retencion"));
    v.abrir(QStringLiteral("pago20:") + elemento + de);
    if (retencion && de == QLatin1String("P")) {
        v.ambos(QStringLiteral("ImpuestoP"), i.Impuesto);
        v.ambos(QStringLiteral("ImporteP"), TextoNumero(i.Importe));
        v.cerrar();
        return;
    }
    const bool documento = de == QLatin1String("DR");
    v.ambos(QStringLiteral("Base") + de, documento ? textoBaseDR(i.Base, retencion) : TextoNumero(i.Base));
    v.ambos(QStringLiteral("Impuesto") + de, i.Impuesto);
    v.ambos(QStringLiteral("TipoFactor") + de, i.TipoFactor);
    if (!i.Exento()) {
        v.ambos(QStringLiteral("TasaOCuota") + de, i.TasaOCuota);
        v.ambos(QStringLiteral("Importe") + de, documento ? TextoImporte(i.Importe) : TextoNumero(i.Importe));
    }
    v.cerrar();
}

// RetencionesDR/TrasladosDR or RetencionesP/TrasladosP, when there is any.
void impuestos(const Visitante& v, const QString& de, const std::vector<TImpuestoPago>& retenciones,
               const std::vector<TImpuestoPago>& traslados) {
    for (const auto& [elemento, lista] : {std::pair{QStringLiteral("Retencion"), &retenciones},
                                          std::pair{QStringLiteral("Traslado"), &traslados}}) {
        if (lista->empty())
            continue;
        v.abrir(QStringLiteral("pago20:") + elemento + (lista == &retenciones ? u"es" : u"s") + de);
        for (const TImpuestoPago& i : *lista)
            impuesto(v, elemento, de, i);
        v.cerrar();
    }
}

void recorrer(const TEncabezadoPagos& e, const TPagoRecibo& p, const std::vector<TDoctoRelacionado>& docs,
              const TTotalesPagos& t, const QString& sello, const Visitante& v) {
    const QString ceros = QStringLiteral("0");
    v.abrir(QStringLiteral("cfdi:Comprobante"));
    v.atributo(QStringLiteral("xmlns:cfdi"), kNsCfdiPagos);
    v.atributo(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    v.atributo(QStringLiteral("xmlns:pago20"), kNsPagos);
    v.atributo(QStringLiteral("xsi:schemaLocation"),
               kNsCfdiPagos + QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd ") +
                   kNsPagos + QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos20.xsd"));
    v.atributo(QStringLiteral("Version"), QStringLiteral("4.0"));
    v.atributo(QStringLiteral("Folio"), e.Folio);
    v.atributo(QStringLiteral("Fecha"), e.Fecha);
    v.atributo(QStringLiteral("TipoDeComprobante"), QStringLiteral("P"));
    v.atributo(QStringLiteral("Exportacion"), QStringLiteral("01"));
    v.atributo(QStringLiteral("SubTotal"), ceros);
    v.atributo(QStringLiteral("Moneda"), QStringLiteral("XXX"));
    v.atributo(QStringLiteral("Total"), ceros);
    v.atributo(QStringLiteral("LugarExpedicion"), e.LugarExpedicion);
    v.atributo(QStringLiteral("NoCertificado"), e.NoCertificado);
    v.atributo(QStringLiteral("Certificado"), e.Certificado);
    if (!sello.isNull())
        v.atributo(QStringLiteral("Sello"), sello);
    for (const QString& valor :
         {QStringLiteral("4.0"), e.Folio, e.Fecha, e.NoCertificado, ceros, QStringLiteral("XXX"), ceros,
          QStringLiteral("P"), QStringLiteral("01"), e.LugarExpedicion})
        v.cadena(valor);

    v.abrir(QStringLiteral("cfdi:Emisor"));
    v.atributo(QStringLiteral("RegimenFiscal"), e.EmisorRegimenFiscal);
    v.atributo(QStringLiteral("Nombre"), e.EmisorNombre);
    v.atributo(QStringLiteral("Rfc"), e.EmisorRfc);
    v.cerrar();
    for (const QString& valor : {e.EmisorRfc, e.EmisorNombre, e.EmisorRegimenFiscal})
        v.cadena(valor);
    v.abrir(QStringLiteral("cfdi:Receptor"));
    if (!TextoVacio(e.ReceptorNombre))
        v.atributo(QStringLiteral("Nombre"), e.ReceptorNombre);
    v.atributo(QStringLiteral("Rfc"), e.ReceptorRfc);
    v.atributo(QStringLiteral("UsoCFDI"), e.UsoCFDI);
    v.atributo(QStringLiteral("RegimenFiscalReceptor"), e.RegimenFiscalReceptor);
    v.atributo(QStringLiteral("DomicilioFiscalReceptor"), e.DomicilioFiscalReceptor);
    v.cerrar();
    for (const QString& valor :
         {e.ReceptorRfc, e.ReceptorNombre, e.DomicilioFiscalReceptor, e.RegimenFiscalReceptor, e.UsoCFDI})
        v.cadena(valor);

    v.abrir(QStringLiteral("cfdi:Conceptos"));
    v.abrir(QStringLiteral("cfdi:Concepto"));
    v.atributo(QStringLiteral("Cantidad"), QStringLiteral("1"));
    v.atributo(QStringLiteral("Descripcion"), QStringLiteral("Pago"));
    v.atributo(QStringLiteral("ValorUnitario"), ceros);
    v.atributo(QStringLiteral("Importe"), ceros);
    v.atributo(QStringLiteral("ClaveUnidad"), QStringLiteral("ACT"));
    v.atributo(QStringLiteral("ClaveProdServ"), QStringLiteral("84111506"));
    v.atributo(QStringLiteral("ObjetoImp"), QStringLiteral("01"));
    v.cerrar();
    v.cerrar();
    for (const QString& valor : {QStringLiteral("84111506"), QStringLiteral("1"), QStringLiteral("ACT"),
                                 QStringLiteral("Pago"), ceros, ceros, QStringLiteral("01")})
        v.cadena(valor);

    v.abrir(QStringLiteral("cfdi:Complemento"));
    v.abrir(QStringLiteral("pago20:Pagos"));
    v.ambos(QStringLiteral("Version"), QStringLiteral("2.0"));

    // Totales: the amount paid first in the document, last in the original string.
    v.abrir(QStringLiteral("pago20:Totales"));
    v.atributo(QStringLiteral("MontoTotalPagos"), p.Monto);
    for (const auto& [nombre, valor] : t.Totales)
        v.ambos(nombre, TextoNumero(valor));
    v.cadena(p.Monto);
    v.cerrar();

    v.abrir(QStringLiteral("pago20:Pago"));
    v.ambos(QStringLiteral("FechaPago"), p.FechaPago);
    v.ambos(QStringLiteral("FormaDePagoP"), p.FormaDePagoP());
    v.ambos(QStringLiteral("MonedaP"), QStringLiteral("MXN"));
    v.ambos(QStringLiteral("TipoCambioP"), QStringLiteral("1"));
    v.ambos(QStringLiteral("Monto"), p.Monto);
    for (const auto& [nombre, valor] : {std::pair{"NumOperacion", p.NumOperacion},
                                        {"RfcEmisorCtaOrd", p.RfcEmisorCtaOrd},
                                        {"NomBancoOrdExt", p.NomBancoOrdExt},
                                        {"CtaOrdenante", p.CtaOrdenante},
                                        {"RfcEmisorCtaBen", p.RfcEmisorCtaBen},
                                        {"CtaBeneficiario", p.CtaBeneficiario}})
        if (!TextoVacio(valor))
            v.ambos(QString::fromLatin1(nombre), valor);

    for (const TDoctoRelacionado& d : docs) {
        v.abrir(QStringLiteral("pago20:DoctoRelacionado"));
        v.ambos(QStringLiteral("IdDocumento"), d.IdDocumento);
        if (!TextoVacio(d.Serie))
            v.ambos(QStringLiteral("Serie"), d.Serie);
        v.ambos(QStringLiteral("Folio"), d.Folio);
        v.ambos(QStringLiteral("MonedaDR"), d.MonedaDR);
        v.ambos(QStringLiteral("EquivalenciaDR"), QStringLiteral("1"));
        v.ambos(QStringLiteral("NumParcialidad"), d.NumParcialidad);
        v.ambos(QStringLiteral("ImpSaldoAnt"), d.ImpSaldoAnt);
        v.ambos(QStringLiteral("ImpPagado"), d.ImpPagado);
        v.ambos(QStringLiteral("ImpSaldoInsoluto"), d.ImpSaldoInsoluto);
        v.ambos(QStringLiteral("ObjetoImpDR"), d.ObjetoImpDR);
        if (d.ConImpuestos()) {
            v.abrir(QStringLiteral("pago20:ImpuestosDR"));
            impuestos(v, QStringLiteral("DR"), d.Retenciones, d.Traslados);
            v.cerrar();
        }
        v.cerrar();
    }

    if (t.ConImpuestos()) {
        v.abrir(QStringLiteral("pago20:ImpuestosP"));
        impuestos(v, QStringLiteral("P"), t.Retenciones, t.Traslados);
        v.cerrar();
    }
    v.cerrar(); // Pago
    v.cerrar(); // Pagos
    v.cerrar(); // Complemento
    v.cerrar(); // Comprobante
}

// Taxes in the receipt's order: by tax; rates before quotas before exempt; higher rates first.
bool antes(const TImpuestoPago& a, const TImpuestoPago& b) {
    const auto factor = [](const TImpuestoPago& i) {
        return i.Exento() ? 2 : i.TipoFactor == QLatin1String("Cuota") ? 1 : 0;
    };
    if (a.Impuesto != b.Impuesto)
        return a.Impuesto < b.Impuesto;
    if (factor(a) != factor(b))
        return factor(a) < factor(b);
    return a.TasaOCuota.toDouble() > b.TasaOCuota.toDouble();
}

// Adds `i` to the entry of its tax, factor and rate.
void acumula(std::vector<TImpuestoPago>& lista, const TImpuestoPago& i) {
    for (TImpuestoPago& e : lista)
        if (e.Impuesto == i.Impuesto && e.TipoFactor == i.TipoFactor && e.TasaOCuota == i.TasaOCuota) {
            e.Base += i.Base;
            e.Importe += i.Importe;
            return;
        }
    lista.insert(std::upper_bound(lista.begin(), lista.end(), i, antes), i);
}

// The share of an invoice's tax amount, rounded to cents and brought within what the authority
// admits for the share's own base (as written): base and amount scaled apart can round a cent
// away from it. The limits take half a unit of the written base's last decimal off and on, times
// the rate, cut down and rounded up to cents.
double importeDeBase(double proporcional, const QString& baseEscrita, const QString& tasa) {
    const qsizetype punto = baseEscrita.indexOf(u'.');
    const int decimales = punto < 0 ? 0 : static_cast<int>(baseEscrita.size() - punto - 1);
    const double base = baseEscrita.toDouble(), t = tasa.toDouble();
    const double media = std::pow(10.0, -decimales) / 2;
    // The slack on cents only ever narrows the interval, so the amount stays within the true one.
    const double menor = std::floor((base - media) * t * 100 + 1e-6) / 100;
    const double mayor = std::ceil((base + media) * t * 100 - 1e-6) / 100;
    return std::clamp(r2(proporcional), menor, mayor);
}

// The root's attributes of a stored invoice.
QXmlStreamAttributes raiz(const QString& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            return r.attributes();
    return {};
}

} // namespace

bool TDoctoRelacionado::ConImpuestos() const {
    // Only an object of tax with its taxes broken out carries them.
    return ObjetoImpDR == QLatin1String("02") && (!Retenciones.empty() || !Traslados.empty());
}

TTotalesPagos SumaTotalesPagos(const std::vector<TDoctoRelacionado>& documentos) {
    TTotalesPagos t;
    // Withholdings of the payment go by tax alone; transfers by tax, factor and rate.
    for (const TDoctoRelacionado& d : documentos) {
        if (!d.ConImpuestos())
            continue;
        for (const TImpuestoPago& i : d.Retenciones)
            acumula(t.Retenciones, {i.Impuesto, {}, {}, 0, i.Importe});
        for (const TImpuestoPago& i : d.Traslados)
            acumula(t.Traslados, i);
    }
    // A payment's base is the sum of its documents' bases as written (a quota's litres and a
    // share under a cent to six places), its amount the sum of their two-decimal amounts.
    for (auto* lista : {&t.Retenciones, &t.Traslados})
        for (TImpuestoPago& i : *lista) {
            i.Base = r6(i.Base);
            i.Importe = r2(i.Importe);
        }
    for (const auto& [nombre, impuesto] : {std::pair{"TotalRetencionesIVA", "002"},
                                           {"TotalRetencionesISR", "001"},
                                           {"TotalRetencionesIEPS", "003"}})
        for (const TImpuestoPago& i : t.Retenciones)
            if (i.Impuesto == QLatin1String(impuesto))
                t.Totales.emplace_back(QString::fromLatin1(nombre), i.Importe);
    const auto iva = [&](const char* tasa) {
        return std::find_if(t.Traslados.begin(), t.Traslados.end(), [&](const TImpuestoPago& i) {
            return i.Impuesto == QLatin1String("002") &&
                   (tasa ? i.TipoFactor == QLatin1String("Tasa") && i.TasaOCuota == QLatin1String(tasa)
                         : i.Exento());
        });
    };
    for (const auto& [sufijo, tasa] :
         {std::pair{"IVA16", "0.160000"}, {"IVA8", "0.080000"}, {"IVA0", "0.000000"}}) {
        const auto i = iva(tasa);
        if (i == t.Traslados.end())
            continue;
        t.Totales.emplace_back(QStringLiteral("TotalTrasladosBase") + QLatin1String(sufijo), r2(i->Base));
        t.Totales.emplace_back(QStringLiteral("TotalTrasladosImpuesto") + QLatin1String(sufijo), i->Importe);
    }
    if (const auto i = iva(nullptr); i != t.Traslados.end())
        t.Totales.emplace_back(QStringLiteral("TotalTrasladosBaseIVAExento"), r2(i->Base));
    return t;
}

void ImpuestosPagados(TDoctoRelacionado& d, const QString& xmlFactura, double pagado, double total) {
    // The invoice's taxes by tax, factor and rate, as its concepts carry them (the totals of
    // its root have no base or rate for withholdings).
    std::vector<TImpuestoPago> retenciones, traslados;
    QStringList objetos;
    QXmlStreamReader r(xmlFactura);
    bool enConcepto = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (r.namespaceUri() != kNsCfdiPagos && r.namespaceUri() != kNsCfdi33)
            continue;
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("Concepto"))
            enConcepto = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == QLatin1String("Concepto")) {
            enConcepto = true;
            objetos << a.value(QLatin1String("ObjetoImp")).toString().trimmed();
            continue;
        }
        const bool retencion = r.name() == QLatin1String("Retencion");
        if (!enConcepto || (!retencion && r.name() != QLatin1String("Traslado")))
            continue;
        // An invoice of the former version does not say it: a concept with taxes is an object.
        if (objetos.last().isEmpty())
            objetos.last() = QStringLiteral("02");
        TImpuestoPago i{
            a.value(QLatin1String("Impuesto")).toString(), a.value(QLatin1String("TipoFactor")).toString(),
            a.value(QLatin1String("TasaOCuota")).toString(), a.value(QLatin1String("Base")).toDouble(),
            a.value(QLatin1String("Importe")).toDouble()};
        acumula(retencion ? retenciones : traslados, i);
    }
    // Any concept with its taxes makes the document an object of tax; otherwise it is what its
    // concepts say (not an object, or not broken out).
    d.ObjetoImpDR = QStringLiteral("01");
    for (const QString& o : objetos)
        if (o == QLatin1String("02") ||
            (!o.isEmpty() && o != QLatin1String("01") && d.ObjetoImpDR == QLatin1String("01")))
            d.ObjetoImpDR = o;

    // The share of the invoice this payment covers.
    const double parte = total > 0 ? std::clamp(pagado / total, 0.0, 1.0) : 1.0;
    d.Retenciones.clear();
    d.Traslados.clear();
    if (d.ObjetoImpDR != QLatin1String("02"))
        return;
    for (const auto& [origen, destino] :
         {std::pair{&retenciones, &d.Retenciones}, std::pair{&traslados, &d.Traslados}})
        for (TImpuestoPago i : *origen) {
            // A quota's base is a quantity, kept to six decimals. Every tax of the invoice is
            // written, a share that rounds to no cent too: its base to six decimals, at least the
            // least the schema admits.
            const double exacta = i.Base * parte;
            i.Base = i.TipoFactor == QLatin1String("Cuota") || r2(exacta) <= 0 ? std::max(r6(exacta), 1e-6)
                                                                               : r2(exacta);
            i.Importe = i.Exento()
                            ? 0
                            : importeDeBase(i.Importe * parte, textoBaseDR(i.Base, destino == &d.Retenciones),
                                            i.TasaOCuota);
            destino->push_back(i);
        }
}

TComprobantePagos::TComprobantePagos(TEncabezadoPagos encabezado, TPagoRecibo pago,
                                     std::vector<TDoctoRelacionado> documentos)
    : encabezado_(std::move(encabezado)), pago_(std::move(pago)), documentos_(std::move(documentos)),
      totales_(SumaTotalesPagos(documentos_)) {}

QString TComprobantePagos::CadenaOriginal() const {
    return CadenaDeRecorrido(
        [&](const Visitante& v) { recorrer(encabezado_, pago_, documentos_, totales_, QString(), v); });
}

QByteArray TComprobantePagos::Xml(const QString& sello) const {
    return XmlDeRecorrido([&](const Visitante& v) {
        recorrer(encabezado_, pago_, documentos_, totales_, sello.isNull() ? QStringLiteral("") : sello, v);
    });
}

TPagoRecibo LeePagoRecibo(TContexto& ctx, int idPago) {
    const auto r = first(ctx.cnn,
                         QStringLiteral("SELECT Fecha, FormaDePago, Cantidad, NoOperacion, "
                                        "RFCEmisorCuentaOrdenante, NombreBancoOrdenante, CuentaOrdenante, "
                                        "RFCBancoCuentaBeneficiaria, CuentaBeneficiaria, Cliente, Factura "
                                        "FROM Tbl_App_SaldosCredito WHERE Id = :id"),
                         {{QStringLiteral("id"), idPago}});
    if (!r)
        throw EFactura(QStringLiteral("Por favor selecciona un pago para facturar, gracias!"));
    TPagoRecibo p;
    p.Id = idPago;
    p.FechaPago = r->value(0).toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    p.FormaDePago = text(r->value(1));
    p.Monto = TextoImporte(r->value(2).toDouble());
    p.NumOperacion = text(r->value(3));
    p.RfcEmisorCtaOrd = text(r->value(4));
    p.NomBancoOrdExt = text(r->value(5));
    p.CtaOrdenante = text(r->value(6));
    p.RfcEmisorCtaBen = text(r->value(7));
    p.CtaBeneficiario = text(r->value(8));
    p.Cliente = r->value(9).toInt();
    p.Factura = text(r->value(10)).trimmed();
    return p;
}

namespace {

// One invoice among the payment's sales, while its sales are read.
struct FacturaPagada {
    QString Factura, SerieFactura; // as the sales keep them
    TDoctoRelacionado d;
    QString Xml;       // the stamped invoice, whose taxes the payment shares
    double Total = 0;  // the invoice's total, to share its taxes by what was paid
    double pagado = 0; // what the payment took off its notes
};

QString nombreFactura(const QString& serie, const QString& folio) {
    return serie.trimmed() + folio;
}

// What a stamped invoice says of how it is paid: its total and its method, "PUE" or "PPD".
struct TerminosFactura {
    double Total = 0;
    QString Metodo;
};

// Read from the document's root: Total and MetodoPago from 3.3 on. A 3.2 document writes its total
// in lower case and has no such method (its metodoDePago is the form of payment): it is paid in
// instalments when its formaDePago says so. `leyenda`: the record's text, for a document without
// either.
TerminosFactura terminosFactura(const QString& xml, const QString& leyenda) {
    const QXmlStreamAttributes a = raiz(xml);
    TerminosFactura t;
    if (a.value(QLatin1String("version")) == QLatin1String("3.2")) {
        t.Total = a.value(QLatin1String("total")).toDouble();
        t.Metodo = a.value(QLatin1String("formaDePago"))
                           .contains(QLatin1String("parcialidades"), Qt::CaseInsensitive)
                       ? QStringLiteral("PPD")
                       : QStringLiteral("PUE");
        return t;
    }
    t.Total = a.value(QLatin1String("Total")).toDouble();
    t.Metodo = a.value(QLatin1String("MetodoPago")).toString();
    if (t.Metodo.isEmpty())
        t.Metodo = leyenda.left(3);
    return t;
}

} // namespace

std::vector<TDoctoRelacionado> LeeDocumentosRelacionados(TContexto& ctx, int idPago) {
    platform::db::Connection& cnn = ctx.cnn;
    const Params pago{{QStringLiteral("pago"), idPago}};
    std::vector<FacturaPagada> facturas;
    const QList<QSqlRecord> notas = rows(
        cnn,
        QStringLiteral("SELECT Id, Factura, SerieFactura, UUIDFactura FROM Tbl_App_Saldos WHERE Id IN "
                       "(SELECT DISTINCT Documento FROM Tbl_App_KardexCredito WHERE Saldo = :pago) ORDER "
                       "BY Id"),
        pago);
    // A receipt needs at least one paid invoice to be valid.
    if (notas.isEmpty())
        throw EFactura(
            QStringLiteral("No se puede facturar el pago, por que no abonó a ninguna nota. Gracias!"));
    for (const QSqlRecord& n : notas) {
        const int nota = n.value(0).toInt();
        const QString factura = text(n.value(1)).trimmed();
        const QString serie = text(n.value(2)).trimmed();
        const QString uuidNota = text(n.value(3)).trimmed();
        if (factura.isEmpty() || factura == QLatin1String("0"))
            throw EFactura(QStringLiteral("No se puede facturar el pago, por que la Nota: ") +
                           QString::number(nota) + QStringLiteral(" no se encuentra facturada. Gracias!"));
        // The stamped invoice: by the UUID the sale keeps, else by its series and folio.
        const auto cfdi =
            !uuidNota.isEmpty()
                ? first(cnn,
                        QStringLiteral("SELECT Serie, Folio, UUID, CFDI, LeyendaImpresa FROM Tbl_App_CFDIs "
                                       "WHERE UUID = :uuid"),
                        {{QStringLiteral("uuid"), uuidNota}})
                : first(cnn,
                        QStringLiteral("SELECT Serie, Folio, UUID, CFDI, LeyendaImpresa FROM Tbl_App_CFDIs "
                                       "WHERE Folio = :folio AND COALESCE(Serie, '') = :serie"),
                        {{QStringLiteral("folio"), factura}, {QStringLiteral("serie"), serie}});
        if (!cfdi || text(cfdi->value(2)).trimmed().isEmpty())
            throw EFactura(QStringLiteral("No se puede facturar el pago, por que la factura ") +
                           nombreFactura(serie, factura) + QStringLiteral(" de la Nota: ") +
                           QString::number(nota) + QStringLiteral(" no tiene su CFDI timbrado. Gracias!"));
        const QString uuid = text(cfdi->value(2)).trimmed();
        auto f = std::find_if(facturas.begin(), facturas.end(),
                              [&](const FacturaPagada& x) { return x.d.IdDocumento == uuid; });
        if (f == facturas.end()) {
            const TerminosFactura t = terminosFactura(text(cfdi->value(3)), text(cfdi->value(4)));
            const QString nombre = nombreFactura(serie, factura);
            if (t.Metodo == QLatin1String("PUE"))
                throw EFactura(QStringLiteral("No se puede facturar el pago, por que la factura ") + nombre +
                               QStringLiteral(" se emitió en una sola exhibición (PUE). Gracias!"));
            if (r2(t.Total) <= 0)
                throw EFactura(QStringLiteral("No se puede facturar el pago, por que la factura ") + nombre +
                               QStringLiteral(" no declara su total. Gracias!"));
            FacturaPagada nueva;
            nueva.Factura = factura;
            nueva.SerieFactura = serie;
            nueva.d.IdDocumento = uuid;
            nueva.d.Serie = text(cfdi->value(0));
            nueva.d.Folio = text(cfdi->value(1));
            nueva.Xml = text(cfdi->value(3));
            nueva.Total = t.Total;
            facturas.push_back(nueva);
            f = std::prev(facturas.end());
        }
        const auto saldo =
            first(cnn,
                  QStringLiteral("SELECT Cantidad FROM Tbl_App_KardexCredito WHERE Documento = :nota AND "
                                 "Saldo = :pago ORDER BY Id"),
                  {{QStringLiteral("nota"), nota}, {QStringLiteral("pago"), idPago}});
        if (saldo)
            f->pagado += saldo->value(0).toDouble();
    }

    std::vector<TDoctoRelacionado> documentos;
    for (FacturaPagada& f : facturas) {
        TDoctoRelacionado& d = f.d;
        const Params clave{{QStringLiteral("folio"), f.Factura}, {QStringLiteral("serie"), f.SerieFactura}};
        // The invoice owed what all its notes owed just before this payment, the ones it did not
        // touch too. Notes on credit may owe what was charged with the withholdings while the
        // invoice's total is what the customer pays: the balances go over in that proportion.
        double antes = 0, inicial = 0;
        int notas = 0;
        for (const QSqlRecord& n :
             rows(cnn,
                  QStringLiteral("SELECT Id FROM Tbl_App_Saldos WHERE Factura = :folio AND "
                                 "COALESCE(SerieFactura, '') = :serie"),
                  clave)) {
            ++notas;
            const Params p{{QStringLiteral("nota"), n.value(0).toInt()}, {QStringLiteral("pago"), idPago}};
            const auto saldo = [&](const QString& sql) { return first(cnn, sql, p); };
            // What the note owed when it was invoiced is the amount its credit kept then: a return
            // or a discount lowers the credit, not the invoice (its credit note settles that part),
            // so the payments still go over one for one. A credit stored before that amount was
            // kept is its amount with what goods given back since took off it. A cancelled
            // receipt's payment takes its movement away, so the first movement left may come after
            // it.
            const auto credito = saldo(QStringLiteral(
                "SELECT COALESCE(SUM(C.Cantidad), 0), COUNT(C.Id), (SELECT COALESCE(SUM(D.Subtotal), 0) FROM "
                "Tbl_App_KardexDevolucionesInv D JOIN Tbl_App_Saldos S ON S.Id = D.Saldo WHERE D.Saldo = "
                ":nota AND D.Fecha >= S.FechaFactura), COALESCE(SUM(C.CantidadFacturada), 0), "
                "COUNT(C.CantidadFacturada) FROM Tbl_App_Credito C WHERE C.Documento = :nota"));
            if (credito && credito->value(1).toInt() > 0) {
                // What it owed just before this payment: that, less the payments made before it.
                const bool fijado = credito->value(4).toInt() == credito->value(1).toInt();
                const double alFacturar = fijado
                                              ? credito->value(3).toDouble()
                                              : credito->value(0).toDouble() + credito->value(2).toDouble();
                const auto previos = saldo(
                    QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexCredito WHERE "
                                   "Documento = :nota AND "
                                   "Id < (SELECT MIN(Id) FROM Tbl_App_KardexCredito WHERE Saldo = :pago)"));
                inicial += alFacturar;
                antes += alFacturar - previos->value(0).toDouble();
                continue;
            }
            // A note without its credit row: this payment's movement says what the note owed; a
            // note it did not touch owed what the movement before it left, or what the next one
            // found.
            auto s = saldo(QStringLiteral("SELECT SaldoAnterior FROM Tbl_App_KardexCredito WHERE Documento = "
                                          ":nota AND Saldo = :pago ORDER BY Id"));
            if (!s)
                s = saldo(QStringLiteral(
                    "SELECT SaldoActual FROM Tbl_App_KardexCredito WHERE Documento = :nota AND Id < (SELECT "
                    "MIN(Id) FROM Tbl_App_KardexCredito WHERE Saldo = :pago) ORDER BY Id DESC LIMIT 1"));
            if (!s)
                s = saldo(QStringLiteral(
                    "SELECT SaldoAnterior FROM Tbl_App_KardexCredito WHERE Documento = :nota AND Id > "
                    "(SELECT "
                    "MIN(Id) FROM Tbl_App_KardexCredito WHERE Saldo = :pago) ORDER BY Id LIMIT 1"));
            const double debia = s ? s->value(0).toDouble() : 0;
            antes += debia;
            const auto primero = saldo(QStringLiteral("SELECT SaldoAnterior FROM Tbl_App_KardexCredito WHERE "
                                                      "Documento = :nota ORDER BY Id LIMIT 1"));
            inicial += primero ? primero->value(0).toDouble() : debia;
        }
        // Notes that owed less than the invoice's total, past the cent each a note may round to,
        // were lowered after it by what left no trace here (a discount on the credit): the payments
        // go over one for one from the invoice's total, so that no receipt states more than was paid.
        if (r2(inicial) < r2(f.Total - 0.01 * std::max(notas, 1))) {
            antes += f.Total - inicial;
            inicial = f.Total;
        }
        const double proporcion = r2(inicial) > 0 ? f.Total / r2(inicial) : 1;
        const double anterior = r2(r2(antes) * proporcion);
        // Whatever the stored amounts say, an invoice never owes less than nothing.
        const double insoluto = std::max(0.0, r2(r2(r2(antes) - r2(f.pagado)) * proporcion));
        const double pagado = r2(anterior - insoluto);
        d.ImpSaldoAnt = TextoImporte(anterior);
        d.ImpPagado = TextoImporte(pagado);
        d.ImpSaldoInsoluto = TextoImporte(insoluto);

        // The instalment: payments that touched any sale of the invoice, up to this one.
        std::set<int> pagos;
        int parcialidad = 0;
        for (const QSqlRecord& k : rows(
                 cnn,
                 QStringLiteral("SELECT K.Saldo FROM Tbl_App_KardexCredito K JOIN Tbl_App_Saldos S ON S.Id = "
                                "K.Documento WHERE S.Factura = :folio AND COALESCE(S.SerieFactura, '') = "
                                ":serie ORDER BY K.Id"),
                 clave)) {
            const int recibo = k.value(0).toInt();
            pagos.insert(recibo);
            if (recibo == idPago && parcialidad == 0)
                parcialidad = static_cast<int>(pagos.size());
        }
        if (parcialidad == 0)
            parcialidad = static_cast<int>(pagos.size());
        // A cancelled receipt's payment is undone, but its number stays given: a number a receipt
        // of the invoice already carries, live or cancelled, gives way to the next one never used.
        std::set<int> usadas;
        for (const QSqlRecord& k :
             rows(cnn,
                  QStringLiteral(
                      "SELECT NumParcialidad FROM Tbl_App_KardexCFDIPagos WHERE IdDocumento = :uuid"),
                  {{QStringLiteral("uuid"), d.IdDocumento}}))
            usadas.insert(text(k.value(0)).trimmed().toInt());
        if (!d.IdDocumento.isEmpty() && usadas.count(parcialidad))
            parcialidad = *usadas.rbegin() + 1;
        // A receipt that replaces a cancelled receipt of this same payment (archived, the payment
        // kept) is that instalment again: it keeps the cancelled receipt's number.
        if (first(cnn,
                  QStringLiteral("SELECT Id FROM Tbl_App_SaldosCreditoFacturasCanceladas WHERE Id = :pago"),
                  pago))
            if (const auto anterior = first(
                    cnn,
                    QStringLiteral(
                        "SELECT K.NumParcialidad FROM Tbl_App_KardexCFDIPagos K JOIN Tbl_App_SaldosCFDIPagos "
                        "R ON R.Id = K.Saldo JOIN Tbl_App_SaldosCreditoFacturasCanceladas C ON C.Factura = "
                        "R.Folio WHERE K.IdDocumento = :uuid AND C.Id = :pago ORDER BY K.Id DESC LIMIT 1"),
                    {{QStringLiteral("uuid"), d.IdDocumento}, {QStringLiteral("pago"), idPago}});
                anterior && text(anterior->value(0)).trimmed().toInt() > 0)
                parcialidad = text(anterior->value(0)).trimmed().toInt();
        d.NumParcialidad = QString::number(parcialidad);

        ImpuestosPagados(d, f.Xml, pagado, f.Total);
        documentos.push_back(d);
    }
    return documentos;
}

std::vector<int> PagosSinRelacionar(TContexto& ctx, const QString& uuid) {
    std::vector<int> pagos;
    if (uuid.trimmed().isEmpty())
        return pagos;
    for (
        const QSqlRecord& p : rows(
            ctx.cnn,
            QStringLiteral(
                "SELECT DISTINCT P.Id FROM Tbl_App_SaldosCredito P JOIN Tbl_App_KardexCredito K ON K.Saldo = "
                "P.Id JOIN Tbl_App_Saldos S ON S.Id = K.Documento WHERE S.UUIDFactura = :uuid AND (EXISTS "
                "(SELECT 1 FROM Tbl_App_SaldosCFDIPagos R WHERE R.Folio = P.Factura) OR (COALESCE(P.Factura, "
                "'0') IN ('', '0') AND EXISTS (SELECT 1 FROM Tbl_App_SaldosCreditoFacturasCanceladas C WHERE "
                "C.Id = P.Id))) AND NOT EXISTS (SELECT 1 "
                "FROM Tbl_App_SaldosCFDIPagos R JOIN Tbl_App_KardexCFDIPagos D ON D.Saldo = R.Id WHERE "
                "R.Folio = P.Factura AND D.IdDocumento = :uuid) ORDER BY P.Id"),
            {{QStringLiteral("uuid"), uuid}}))
        pagos.push_back(p.value(0).toInt());
    return pagos;
}

QDateTime FechaComprobantePagos() {
    return platform::Clock::now().addSecs(-600);
}

TEncabezadoPagos LeeEncabezadoPagos(TContexto& ctx, const TPagoRecibo& pago) {
    TEncabezadoPagos e;
    e.Fecha = FechaComprobantePagos().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const auto datos =
        first(ctx.cnn, QStringLiteral("SELECT RFC, RazonSocial, CodigoPostal, Regimen FROM View_App_Datos"));
    if (datos) {
        e.EmisorRfc = text(datos->value(0)).trimmed();
        e.EmisorNombre = text(datos->value(1)).trimmed();
        e.EmisorRegimenFiscal = text(datos->value(3)).left(3);
    }
    const QString cp = datos ? text(datos->value(2)).trimmed() : QString();
    e.LugarExpedicion = !ctx.ConfSuc_CP.trimmed().isEmpty() ? ctx.ConfSuc_CP.trimmed() : cp;
    const auto c = first(
        ctx.cnn,
        QStringLiteral("SELECT RFC, RazonSocial, CP, RegimenFiscal FROM Tbl_App_Clientes WHERE Id = :id"),
        {{QStringLiteral("id"), pago.Cliente}});
    if (!c)
        throw EFactura(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
    e.ReceptorRfc = text(c->value(0)).trimmed();
    e.ReceptorNombre = text(c->value(1)).trimmed();
    e.DomicilioFiscalReceptor = text(c->value(2)).trimmed();
    e.RegimenFiscalReceptor = text(c->value(3)).left(3);
    return e;
}

TPagosConstruido ConstruyeComprobantePagos(TContexto& ctx, const TPagoRecibo& pago,
                                           std::vector<TDoctoRelacionado> documentos, const QString& folio,
                                           const TCertificadoEmisor& certificado, const TOpenSSL& sellador) {
    TEncabezadoPagos e = LeeEncabezadoPagos(ctx, pago);
    e.Folio = folio;
    e.NoCertificado = certificado.NoCertificado;
    e.Certificado = certificado.Certificado;
    // The amount is what the invoices were paid, in their terms: what the customer withheld of
    // an invoice reached the authority, not the shop, and an invoice that came to a cent more than
    // its notes is settled by the payment that settles them.
    TPagoRecibo recibido = pago;
    double aplicado = 0;
    for (const TDoctoRelacionado& d : documentos)
        aplicado += d.ImpPagado.toDouble();
    if (!documentos.empty())
        recibido.Monto = TextoImporte(aplicado);
    TPagosConstruido r{TComprobantePagos(std::move(e), recibido, std::move(documentos)), {}, {}, {}};
    r.CadenaOriginal = r.Comprobante.CadenaOriginal();
    r.Sello = sellador.HacerDigestion(r.CadenaOriginal.toUtf8(), TMetodoDigestion::tdSHA256);
    r.Xml = r.Comprobante.Xml(r.Sello);
    return r;
}

void GuardaComprobantePagos(TContexto& ctx, const TPagosConstruido& recibo, const QString& timbrado,
                            const QString& comentario) {
    using platform::db::exec;
    const TTimbreFiscal timbre = LeeTimbreFiscal(timbrado);
    const TComprobantePagos& c = recibo.Comprobante;
    const TPagoRecibo& p = c.Pago();
    const QString folio = c.Encabezado().Folio;
    platform::db::enDocumento(ctx.cnn, [&] {
        // Read in the transaction: a lost session is opened again before these reads.
        const auto datos = first(ctx.cnn, QStringLiteral("SELECT CodigoPostal FROM View_App_Datos"));
        const QVariant rfcCliente =
            platform::db::scalar(ctx.cnn, QStringLiteral("SELECT RFC FROM Tbl_App_Clientes WHERE Id = :id"),
                                 {{QStringLiteral("id"), p.Cliente}});
        exec(ctx.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_CFDIs (UsoCFDI, Folio, Fecha, CFDI, VersionTimbrado, UUID, "
                 "FechaTimbrado, "
                 "SelloCFD, NumeroDeCertificadoSAT, SelloSAT, CadenaOriginalTimbre, CertificadoEmisor, "
                 "LugarExpedicion, MetodoPago, Cuenta, CondicionesDePago, Comentario, NoOperacion, "
                 "RFCEmisorCuentaOrdenante, NombreBancoOrdenante, CuentaOrdenante, "
                 "RFCBancoCuentaBeneficiaria, "
                 "CuentaBeneficiaria) VALUES (:uso, :folio, :fecha, :cfdi, :version, :uuid, :fechatimbrado, "
                 ":sellocfd, :nosat, :sellosat, :cadena, :noemisor, :lugar, '', '', '', :comentario, "
                 ":operacion, "
                 ":rfcordenante, :banco, :ordenante, :rfcbeneficiaria, :beneficiaria)"),
             {{QStringLiteral("uso"), c.Encabezado().UsoCFDI},
              {QStringLiteral("folio"), folio},
              {QStringLiteral("fecha"), timbre.Fecha},
              {QStringLiteral("cfdi"), timbrado},
              {QStringLiteral("version"), timbre.Version},
              {QStringLiteral("uuid"), timbre.UUID},
              {QStringLiteral("fechatimbrado"), timbre.FechaTimbrado},
              {QStringLiteral("sellocfd"), timbre.SelloCFD},
              {QStringLiteral("nosat"), timbre.NoCertificadoSAT},
              {QStringLiteral("sellosat"), timbre.SelloSAT},
              {QStringLiteral("cadena"), timbre.CadenaOriginal()},
              {QStringLiteral("noemisor"), timbre.NoCertificado},
              {QStringLiteral("lugar"), datos ? text(datos->value(0)).trimmed() : QString()},
              {QStringLiteral("comentario"), comentario},
              {QStringLiteral("operacion"), p.NumOperacion},
              {QStringLiteral("rfcordenante"), p.RfcEmisorCtaOrd},
              {QStringLiteral("banco"), p.NomBancoOrdExt},
              {QStringLiteral("ordenante"), p.CtaOrdenante},
              {QStringLiteral("rfcbeneficiaria"), p.RfcEmisorCtaBen},
              {QStringLiteral("beneficiaria"), p.CtaBeneficiario}});
        const qint64 id = SiguienteConsecutivo(ctx.cnn, 30);
        exec(ctx.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosCFDIPagos (Id, Folio, Cliente, RFCCliente) VALUES (:id, "
                 ":folio, :cliente, :rfc)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("folio"), folio},
              {QStringLiteral("cliente"), p.Cliente},
              {QStringLiteral("rfc"), text(rfcCliente)}});
        for (const TDoctoRelacionado& d : c.Documentos())
            exec(ctx.cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexCFDIPagos (Saldo, IdDocumento, Serie, Folio, MonedaDR, "
                     "MetodoDePagoDR, NumParcialidad, ImpSaldoAnt, ImpPago, ImpSaldoInsoluto, "
                     "FormaDePagoP, FechaPago) VALUES (:saldo, :uuid, :serie, :folio, :moneda, :metodo, "
                     ":parcialidad, :anterior, :pagado, :insoluto, :forma, :fecha)"),
                 {{QStringLiteral("saldo"), id},
                  {QStringLiteral("uuid"), d.IdDocumento},
                  {QStringLiteral("serie"), d.Serie},
                  {QStringLiteral("folio"), d.Folio},
                  {QStringLiteral("moneda"), d.MonedaDR},
                  {QStringLiteral("metodo"), d.MetodoDePagoDR},
                  {QStringLiteral("parcialidad"), d.NumParcialidad},
                  {QStringLiteral("anterior"), d.ImpSaldoAnt},
                  {QStringLiteral("pagado"), d.ImpPagado},
                  {QStringLiteral("insoluto"), d.ImpSaldoInsoluto},
                  {QStringLiteral("forma"), p.FormaDePago},
                  {QStringLiteral("fecha"), p.FechaPago}});
        exec(ctx.cnn,
             QStringLiteral(
                 "UPDATE Tbl_App_SaldosCredito SET FechaFactura = :fecha, Factura = :folio WHERE Id = :id"),
             {{QStringLiteral("fecha"), platform::Clock::now()},
              {QStringLiteral("folio"), folio},
              {QStringLiteral("id"), p.Id}});
    });
}

QString TextoQRPagos(const TEncabezadoPagos& e, const QString& uuid, const QString& sello) {
    return TextoQR(uuid, e.EmisorRfc, e.ReceptorRfc, 0, sello);
}
