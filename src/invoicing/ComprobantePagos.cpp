#include "invoicing/ComprobantePagos.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/Factura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/RecorridoCfdi.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <set>

using platform::db::first;
using platform::db::Params;
using platform::db::rows;
using platform::db::text;

namespace {

const QString kNsCfdi = QStringLiteral("http://www.sat.gob.mx/cfd/4");
const QString kNsPagos = QStringLiteral("http://www.sat.gob.mx/Pagos20");

bool TextoVacio(const QString& s) {
    return LimpiaCampo(s).isEmpty();
}

using Visitante = TVisitanteCfdi;

// A transferred tax of a related document ("DR") or of the payment ("P"); an empty rate is
// the exempt entry, which has neither rate nor amount.
void traslado(const Visitante& v, const QString& de, double base, const QString& tasa,
              const QString& importe) {
    v.abrir(QStringLiteral("pago20:Traslado") + de);
    v.ambos(QStringLiteral("Base") + de, TextoNumero(base));
    v.ambos(QStringLiteral("Impuesto") + de, QStringLiteral("002"));
    if (tasa.isEmpty()) {
        v.ambos(QStringLiteral("TipoFactor") + de, QStringLiteral("Exento"));
    } else {
        v.ambos(QStringLiteral("TipoFactor") + de, QStringLiteral("Tasa"));
        v.ambos(QStringLiteral("TasaOCuota") + de, tasa);
        v.ambos(QStringLiteral("Importe") + de, importe);
    }
    v.cerrar();
}

void recorrer(const TEncabezadoPagos& e, const TPagoRecibo& p, const std::vector<TDoctoRelacionado>& docs,
              const TTotalesPagos& t, const QString& sello, const Visitante& v) {
    const QString ceros = QStringLiteral("0");
    v.abrir(QStringLiteral("cfdi:Comprobante"));
    v.atributo(QStringLiteral("xmlns:cfdi"), kNsCfdi);
    v.atributo(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    v.atributo(QStringLiteral("xmlns:pago20"), kNsPagos);
    v.atributo(QStringLiteral("xsi:schemaLocation"),
               kNsCfdi + QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd ") +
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
    auto total = [&](const char* nombre, double valor, bool presente) {
        if (presente)
            v.ambos(QString::fromLatin1(nombre), TextoNumero(valor));
    };
    total("TotalRetencionesISR", t.ISR, t.ISR > 0);
    total("TotalTrasladosBaseIVA16", t.BaseIVA16, t.BaseIVA16 > 0);
    total("TotalTrasladosImpuestoIVA16", t.IVA16, t.BaseIVA16 > 0);
    total("TotalTrasladosBaseIVA8", t.BaseIVA8, t.BaseIVA8 > 0);
    total("TotalTrasladosImpuestoIVA8", t.IVA8, t.BaseIVA8 > 0);
    total("TotalTrasladosBaseIVA0", t.BaseIVA0, t.BaseIVA0 > 0);
    total("TotalTrasladosImpuestoIVA0", t.IVA0, t.BaseIVA0 > 0);
    total("TotalTrasladosBaseIVAExento", t.BaseExento, t.BaseExento > 0);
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
        // A document with tax entries is an object of tax, whatever the entries are.
        v.ambos(QStringLiteral("ObjetoImpDR"),
                d.ConImpuestos() ? QStringLiteral("02") : QStringLiteral("01"));
        if (d.ConImpuestos()) {
            v.abrir(QStringLiteral("pago20:ImpuestosDR"));
            if (d.ImporteISR > 0) {
                v.abrir(QStringLiteral("pago20:RetencionesDR"));
                v.abrir(QStringLiteral("pago20:RetencionDR"));
                v.ambos(QStringLiteral("BaseDR"), TextoImporte(d.BaseISR));
                v.ambos(QStringLiteral("ImpuestoDR"), QStringLiteral("001"));
                v.ambos(QStringLiteral("TipoFactorDR"), QStringLiteral("Tasa"));
                v.ambos(QStringLiteral("TasaOCuotaDR"), TextoTasa(d.TasaISR));
                v.ambos(QStringLiteral("ImporteDR"), TextoImporte(d.ImporteISR));
                v.cerrar();
                v.cerrar();
            }
            if (d.ConTraslados()) {
                v.abrir(QStringLiteral("pago20:TrasladosDR"));
                if (d.BaseIVA16 > 0)
                    traslado(v, QStringLiteral("DR"), d.BaseIVA16, QStringLiteral("0.160000"),
                             TextoImporte(d.ImporteIVA16));
                if (d.BaseIVA8 > 0)
                    traslado(v, QStringLiteral("DR"), d.BaseIVA8, QStringLiteral("0.080000"),
                             TextoImporte(d.ImporteIVA8));
                if (d.BaseIVA0 > 0)
                    traslado(v, QStringLiteral("DR"), d.BaseIVA0, QStringLiteral("0.000000"),
                             TextoImporte(d.ImporteIVA0));
                if (d.BaseExento > 0)
                    traslado(v, QStringLiteral("DR"), d.BaseExento, QString(), TextoImporte(0));
                v.cerrar();
            }
            v.cerrar();
        }
        v.cerrar();
    }

    if (t.ConImpuestos()) {
        v.abrir(QStringLiteral("pago20:ImpuestosP"));
        if (t.ISR > 0) {
            v.abrir(QStringLiteral("pago20:RetencionesP"));
            v.abrir(QStringLiteral("pago20:RetencionP"));
            v.ambos(QStringLiteral("ImpuestoP"), QStringLiteral("001"));
            v.ambos(QStringLiteral("ImporteP"), TextoNumero(t.ISR));
            v.cerrar();
            v.cerrar();
        }
        if (t.ConTraslados()) {
            v.abrir(QStringLiteral("pago20:TrasladosP"));
            if (t.BaseIVA16 > 0)
                traslado(v, QStringLiteral("P"), t.BaseIVA16, QStringLiteral("0.160000"),
                         TextoNumero(t.IVA16));
            if (t.BaseIVA8 > 0)
                traslado(v, QStringLiteral("P"), t.BaseIVA8, QStringLiteral("0.080000"), TextoNumero(t.IVA8));
            if (t.BaseIVA0 > 0)
                traslado(v, QStringLiteral("P"), t.BaseIVA0, QStringLiteral("0.000000"), TextoNumero(t.IVA0));
            if (t.BaseExento > 0)
                traslado(v, QStringLiteral("P"), t.BaseExento, QString(), TextoNumero(0));
            v.cerrar();
        }
        v.cerrar();
    }
    v.cerrar(); // Pago
    v.cerrar(); // Pagos
    v.cerrar(); // Complemento
    v.cerrar(); // Comprobante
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

bool TDoctoRelacionado::ConTraslados() const {
    return BaseIVA16 > 0 || BaseIVA8 > 0 || BaseIVA0 > 0 || BaseExento > 0;
}

bool TDoctoRelacionado::ConImpuestos() const {
    return BaseISR > 0 || ConTraslados();
}

TTotalesPagos SumaTotalesPagos(const std::vector<TDoctoRelacionado>& documentos) {
    TTotalesPagos t;
    for (const TDoctoRelacionado& d : documentos) {
        t.ISR += d.ImporteISR;
        t.BaseIVA16 += d.BaseIVA16;
        t.IVA16 += d.ImporteIVA16;
        t.BaseIVA8 += d.BaseIVA8;
        t.IVA8 += d.ImporteIVA8;
        t.BaseIVA0 += d.BaseIVA0;
        t.IVA0 += d.ImporteIVA0;
        t.BaseExento += d.BaseExento;
    }
    // Sums of two-decimal amounts, kept at two decimals so a total equals its parts as written.
    for (double* v :
         {&t.ISR, &t.BaseIVA16, &t.IVA16, &t.BaseIVA8, &t.IVA8, &t.BaseIVA0, &t.IVA0, &t.BaseExento})
        *v = r2(*v);
    return t;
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
    double Total = 0; // the invoice's total, to share its taxes by what was paid
    double anterior = 0, pagado = 0, insoluto = 0;
};

QString nombreFactura(const QString& serie, const QString& folio) {
    return serie.trimmed() + folio;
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
            const QXmlStreamAttributes a = raiz(text(cfdi->value(3)));
            QString metodo = a.value(QLatin1String("MetodoPago")).toString();
            if (metodo.isEmpty())
                metodo = text(cfdi->value(4)).left(3);
            if (metodo == QLatin1String("PUE"))
                throw EFactura(QStringLiteral("No se puede facturar el pago, por que la factura ") +
                               nombreFactura(serie, factura) +
                               QStringLiteral(" se emitió en una sola exhibición (PUE). Gracias!"));
            FacturaPagada nueva;
            nueva.Factura = factura;
            nueva.SerieFactura = serie;
            nueva.d.IdDocumento = uuid;
            nueva.d.Serie = text(cfdi->value(0));
            nueva.d.Folio = text(cfdi->value(1));
            nueva.Total = a.value(QLatin1String("Total")).toDouble();
            facturas.push_back(nueva);
            f = std::prev(facturas.end());
        }
        const auto saldo = first(
            cnn,
            QStringLiteral("SELECT SaldoAnterior, SaldoActual, Cantidad FROM Tbl_App_KardexCredito WHERE "
                           "Documento = :nota AND Saldo = :pago ORDER BY Id"),
            {{QStringLiteral("nota"), nota}, {QStringLiteral("pago"), idPago}});
        if (saldo) {
            f->anterior += saldo->value(0).toDouble();
            f->insoluto += saldo->value(1).toDouble();
            f->pagado += saldo->value(2).toDouble();
        }
    }

    std::vector<TDoctoRelacionado> documentos;
    for (FacturaPagada& f : facturas) {
        TDoctoRelacionado& d = f.d;
        const Params clave{{QStringLiteral("folio"), f.Factura}, {QStringLiteral("serie"), f.SerieFactura}};
        d.ImpSaldoAnt = TextoImporte(f.anterior);
        d.ImpPagado = TextoImporte(f.pagado);
        d.ImpSaldoInsoluto = TextoImporte(f.insoluto);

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
        d.NumParcialidad = QString::number(parcialidad > 0 ? parcialidad : static_cast<int>(pagos.size()));

        // The invoice's bases by rate, from the lines of all its sales.
        double b16 = 0, b8 = 0, b0 = 0, i0 = 0, exento = 0, totalNotas = 0;
        for (const QSqlRecord& l :
             rows(cnn,
                  QStringLiteral(
                      "SELECT K.Iva, K.SubTotalIVA, K.Subtotal, K.TotalIEPS, K.TotalIVA, P.TasaCero "
                      "FROM Tbl_App_Kardex K JOIN Tbl_App_Saldos S ON S.Id = K.Saldo LEFT JOIN "
                      "Tbl_App_Productos P ON P.Id = K.Codigo WHERE S.Factura = :folio AND "
                      "COALESCE(S.SerieFactura, '') = :serie ORDER BY K.Id"),
                  clave)) {
            const double iva = l.value(0).toDouble();
            // The counter leaves SubTotalIVA empty: the base is then the line's amount with its IEPS.
            const double base = !platform::db::isNull(l.value(1)) && l.value(1).toDouble() != 0
                                    ? l.value(1).toDouble()
                                    : l.value(2).toDouble() + l.value(3).toDouble();
            totalNotas += base + l.value(4).toDouble();
            if (iva == 16)
                b16 += base;
            else if (iva == 8)
                b8 += base;
            else if (iva == 0 && l.value(5).toBool()) {
                b0 += base;
                i0 += l.value(4).toDouble();
            } else if (iva == 0)
                exento += base;
        }
        double subtotal = 0, tasaISR = 0;
        bool okFolio = false;
        const qint64 folio = f.Factura.toLongLong(&okFolio);
        if (okFolio) {
            if (const auto c = first(cnn,
                                     QStringLiteral("SELECT Subtotal, TasaISRRetenido, Total FROM "
                                                    "Tbl_App_SaldosCFDI WHERE Folio = :folio ORDER BY Id"),
                                     {{QStringLiteral("folio"), folio}})) {
                subtotal = c->value(0).toDouble();
                tasaISR = c->value(1).toDouble() / 100;
                if (f.Total <= 0)
                    f.Total = c->value(2).toDouble();
            }
        }
        if (f.Total <= 0)
            f.Total = totalNotas;
        // The share of the invoice this payment covers.
        const double parte = f.Total > 0 ? std::clamp(f.pagado / f.Total, 0.0, 1.0) : 1.0;
        d.TasaISR = tasaISR;
        d.BaseISR = tasaISR > 0 ? r2(subtotal * parte) : 0;
        d.ImporteISR = r2(d.BaseISR * tasaISR);
        d.BaseIVA16 = r2(b16 * parte);
        d.ImporteIVA16 = r2(d.BaseIVA16 * 0.16);
        d.BaseIVA8 = r2(b8 * parte);
        d.ImporteIVA8 = r2(d.BaseIVA8 * 0.08);
        d.BaseIVA0 = r2(b0 * parte);
        d.ImporteIVA0 = r2(i0 * parte);
        d.BaseExento = r2(exento * parte);
        documentos.push_back(d);
    }
    return documentos;
}

TEncabezadoPagos LeeEncabezadoPagos(TContexto& ctx, const TPagoRecibo& pago) {
    TEncabezadoPagos e;
    e.Fecha = platform::Clock::now().addSecs(-600).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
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
    TPagosConstruido r{TComprobantePagos(std::move(e), pago, std::move(documentos)), {}, {}, {}};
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
    const auto datos = first(ctx.cnn, QStringLiteral("SELECT CodigoPostal FROM View_App_Datos"));
    const QVariant rfcCliente =
        platform::db::scalar(ctx.cnn, QStringLiteral("SELECT RFC FROM Tbl_App_Clientes WHERE Id = :id"),
                             {{QStringLiteral("id"), p.Cliente}});

    platform::db::Transaction tx(ctx.cnn);
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_CFDIs (UsoCFDI, Folio, Fecha, CFDI, VersionTimbrado, UUID, FechaTimbrado, "
             "SelloCFD, NumeroDeCertificadoSAT, SelloSAT, CadenaOriginalTimbre, CertificadoEmisor, "
             "LugarExpedicion, MetodoPago, Cuenta, CondicionesDePago, Comentario, NoOperacion, "
             "RFCEmisorCuentaOrdenante, NombreBancoOrdenante, CuentaOrdenante, RFCBancoCuentaBeneficiaria, "
             "CuentaBeneficiaria) VALUES (:uso, :folio, :fecha, :cfdi, :version, :uuid, :fechatimbrado, "
             ":sellocfd, :nosat, :sellosat, :cadena, :noemisor, :lugar, '', '', '', :comentario, :operacion, "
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
         QStringLiteral("INSERT INTO Tbl_App_SaldosCFDIPagos (Id, Folio, Cliente, RFCCliente) VALUES (:id, "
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
    tx.commit();
}

QString TextoQRPagos(const TEncabezadoPagos& e, const QString& uuid, const QString& sello) {
    return TextoQR(uuid, e.EmisorRfc, e.ReceptorRfc, QStringLiteral("0"), sello);
}
