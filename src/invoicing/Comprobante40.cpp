#include "invoicing/Comprobante40.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/RecorridoCfdi.h"
#include "invoicing/TextosCfdi.h"

namespace {

const QString kNsCfdi = QStringLiteral("http://www.sat.gob.mx/cfd/4");
const QString kNsImpLocal = QStringLiteral("http://www.sat.gob.mx/implocal");
const QString kNsIne = QStringLiteral("http://www.sat.gob.mx/ine");

using Visitante = TVisitanteCfdi;

void recorrer(const TEncabezadoFactura& e, const TCalculoFactura& c, bool locales, bool ine,
              const QString& sello, const Visitante& v) {
    const TResumenImpuestos& r = c.Resumen;
    // Attributes in document order; the original string takes the header values in its own.
    QString ubicacion = kNsCfdi + QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd");
    if (locales)
        ubicacion += u' ' + kNsImpLocal +
                     QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd");
    if (ine)
        ubicacion +=
            u' ' + kNsIne + QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/ine/ine11.xsd");
    v.abrir(QStringLiteral("cfdi:Comprobante"));
    v.atributo(QStringLiteral("xmlns:cfdi"), kNsCfdi);
    v.atributo(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    v.atributo(QStringLiteral("xsi:schemaLocation"), ubicacion);
    v.atributo(QStringLiteral("Version"), QStringLiteral("4.0"));
    if (!e.Serie.isEmpty())
        v.atributo(QStringLiteral("Serie"), e.Serie);
    v.atributo(QStringLiteral("Folio"), QString::number(e.Folio));
    v.atributo(QStringLiteral("Fecha"), e.Fecha);
    v.atributo(QStringLiteral("FormaPago"), e.FormaPago);
    v.atributo(QStringLiteral("Exportacion"), QStringLiteral("01"));
    v.atributo(QStringLiteral("TipoDeComprobante"), QStringLiteral("I"));
    if (!e.Global)
        v.atributo(QStringLiteral("CondicionesDePago"), e.CondicionesDePago);
    v.atributo(QStringLiteral("SubTotal"), r.SubTotal);
    if (!r.Descuento.isEmpty())
        v.atributo(QStringLiteral("Descuento"), r.Descuento);
    v.atributo(QStringLiteral("Moneda"), QStringLiteral("MXN"));
    v.atributo(QStringLiteral("Total"), r.Total);
    v.atributo(QStringLiteral("MetodoPago"), e.MetodoPago);
    v.atributo(QStringLiteral("LugarExpedicion"), e.LugarExpedicion);
    if (locales)
        v.atributo(QStringLiteral("xmlns:implocal"), kNsImpLocal);
    if (ine)
        v.atributo(QStringLiteral("xmlns:ine"), kNsIne);
    v.atributo(QStringLiteral("NoCertificado"), e.NoCertificado);
    v.atributo(QStringLiteral("Certificado"), e.Certificado);
    if (!sello.isNull())
        v.atributo(QStringLiteral("Sello"), sello);

    for (const QString& valor :
         {QStringLiteral("4.0"), e.Serie, QString::number(e.Folio), e.Fecha, e.FormaPago, e.NoCertificado,
          e.Global ? QString() : e.CondicionesDePago, r.SubTotal, r.Descuento, QStringLiteral("MXN"), r.Total,
          QStringLiteral("I"), QStringLiteral("01"), e.MetodoPago, e.LugarExpedicion})
        v.cadena(valor);

    if (e.Global) {
        v.abrir(QStringLiteral("cfdi:InformacionGlobal"));
        v.atributo(QStringLiteral("Periodicidad"), e.Periodicidad);
        v.atributo(QStringLiteral("Meses"), e.Meses);
        v.atributo(QString::fromUtf8("Año"), e.Ano);
        v.cerrar();
        for (const QString& valor : {e.Periodicidad, e.Meses, e.Ano})
            v.cadena(valor);
    }
    v.abrir(QStringLiteral("cfdi:Emisor"));
    v.atributo(QStringLiteral("RegimenFiscal"), e.EmisorRegimenFiscal);
    v.atributo(QStringLiteral("Nombre"), e.EmisorNombre);
    v.atributo(QStringLiteral("Rfc"), e.EmisorRfc);
    v.cerrar();
    for (const QString& valor : {e.EmisorRfc, e.EmisorNombre, e.EmisorRegimenFiscal})
        v.cadena(valor);
    v.abrir(QStringLiteral("cfdi:Receptor"));
    if (!LimpiaCampo(e.ReceptorNombre).isEmpty())
        v.atributo(QStringLiteral("Nombre"), e.ReceptorNombre);
    v.atributo(QStringLiteral("Rfc"), e.ReceptorRfc);
    v.atributo(QStringLiteral("UsoCFDI"), e.UsoCFDI);
    v.atributo(QStringLiteral("RegimenFiscalReceptor"), e.RegimenFiscalReceptor);
    v.atributo(QStringLiteral("DomicilioFiscalReceptor"), e.DomicilioFiscalReceptor);
    v.cerrar();
    for (const QString& valor :
         {e.ReceptorRfc, e.ReceptorNombre, e.DomicilioFiscalReceptor, e.RegimenFiscalReceptor, e.UsoCFDI})
        v.cadena(valor);

    auto impuesto = [&](const char* elemento, const TImpuestoConcepto& i) {
        v.abrir(QString::fromLatin1(elemento));
        // An exempt transfer has neither.
        if (!i.Importe.isEmpty())
            v.atributo(QStringLiteral("Importe"), i.Importe);
        if (!i.TasaOCuota.isEmpty())
            v.atributo(QStringLiteral("TasaOCuota"), i.TasaOCuota);
        v.atributo(QStringLiteral("TipoFactor"), i.TipoFactor);
        v.atributo(QStringLiteral("Impuesto"), i.Impuesto);
        v.atributo(QStringLiteral("Base"), i.Base);
        v.cerrar();
        for (const QString& valor : {i.Base, i.Impuesto, i.TipoFactor, i.TasaOCuota, i.Importe})
            v.cadena(valor);
    };
    v.abrir(QStringLiteral("cfdi:Conceptos"));
    bool conImpuestos = false;
    for (const TConceptoFactura& k : c.Conceptos) {
        const QString objeto = k.ObjetoImp();
        const QString descripcion = DescripcionConcepto(k.Descripcion);
        v.abrir(QStringLiteral("cfdi:Concepto"));
        v.atributo(QStringLiteral("ObjetoImp"), objeto);
        v.atributo(QStringLiteral("Cantidad"), k.Cantidad);
        if (!e.Global)
            v.atributo(QStringLiteral("Unidad"), k.Unidad);
        v.atributo(QStringLiteral("Descripcion"), descripcion);
        v.atributo(QStringLiteral("ValorUnitario"), k.ValorUnitario);
        v.atributo(QStringLiteral("Importe"), k.Importe);
        if (!k.Descuento.isEmpty())
            v.atributo(QStringLiteral("Descuento"), k.Descuento);
        v.atributo(QStringLiteral("NoIdentificacion"), k.NoIdentificacion);
        v.atributo(QStringLiteral("ClaveUnidad"), k.ClaveUnidad);
        v.atributo(QStringLiteral("ClaveProdServ"), k.ClaveProdServ);
        for (const QString& valor :
             {k.ClaveProdServ, k.NoIdentificacion, k.Cantidad, k.ClaveUnidad, e.Global ? QString() : k.Unidad,
              descripcion, k.ValorUnitario, k.Importe, k.Descuento, objeto})
            v.cadena(valor);
        if (k.TieneImpuestos()) {
            conImpuestos = true;
            v.abrir(QStringLiteral("cfdi:Impuestos"));
            if (k.TieneTraslados()) {
                v.abrir(QStringLiteral("cfdi:Traslados"));
                for (int i : k.Lugares.Traslados())
                    impuesto("cfdi:Traslado", *k.Lugares[i]);
                v.cerrar();
            }
            if (k.TieneRetenciones()) {
                v.abrir(QStringLiteral("cfdi:Retenciones"));
                for (int i : {R1, R2})
                    if (k.Lugares[i])
                        impuesto("cfdi:Retencion", *k.Lugares[i]);
                v.cerrar();
            }
            v.cerrar();
        }
        v.cerrar();
    }
    v.cerrar();

    if (conImpuestos) {
        v.abrir(QStringLiteral("cfdi:Impuestos"));
        if (!r.Retenciones.empty())
            v.atributo(QStringLiteral("TotalImpuestosRetenidos"), r.TotalImpuestosRetenidos);
        if (!r.TotalImpuestosTrasladados.isEmpty())
            v.atributo(QStringLiteral("TotalImpuestosTrasladados"), r.TotalImpuestosTrasladados);
        if (!r.Retenciones.empty()) {
            v.abrir(QStringLiteral("cfdi:Retenciones"));
            for (const TFilaRetencion& f : r.Retenciones) {
                v.abrir(QStringLiteral("cfdi:Retencion"));
                v.atributo(QStringLiteral("Impuesto"), f.Impuesto);
                v.atributo(QStringLiteral("Importe"), f.Importe);
                v.cerrar();
                v.cadena(f.Impuesto);
                v.cadena(f.Importe);
            }
            v.cerrar();
            v.cadena(r.TotalImpuestosRetenidos);
        }
        if (!r.Traslados.empty()) {
            v.abrir(QStringLiteral("cfdi:Traslados"));
            for (const TFilaTraslado& f : r.Traslados) {
                v.abrir(QStringLiteral("cfdi:Traslado"));
                v.atributo(QStringLiteral("Impuesto"), f.Impuesto);
                v.atributo(QStringLiteral("TipoFactor"), f.TipoFactor);
                if (!f.TasaOCuota.isEmpty())
                    v.atributo(QStringLiteral("TasaOCuota"), f.TasaOCuota);
                if (!f.Importe.isEmpty())
                    v.atributo(QStringLiteral("Importe"), f.Importe);
                v.atributo(QStringLiteral("Base"), f.Base);
                v.cerrar();
                for (const QString& valor : {f.Base, f.Impuesto, f.TipoFactor, f.TasaOCuota, f.Importe})
                    v.cadena(valor);
            }
            v.cerrar();
            v.cadena(r.TotalImpuestosTrasladados);
        }
        v.cerrar();
    }

    RecorreComplemento(v, r.TotalISH, r.PorcentajeISH, e.INE);
    v.cerrar();
}

} // namespace

void RecorreComplemento(const TVisitanteCfdi& v, double totalISH, double tasaISH, const TDatosINE& d) {
    const bool locales = totalISH > 0, conINE = d.Presente();
    if (!locales && !conINE)
        return;
    v.abrir(QStringLiteral("cfdi:Complemento"));
    if (locales) {
        const QString total = TextoNumero(totalISH), tasa = TextoNumero(tasaISH);
        v.abrir(QStringLiteral("implocal:ImpuestosLocales"));
        v.atributo(QStringLiteral("xmlns:implocal"), kNsImpLocal);
        v.atributo(QStringLiteral("version"), QStringLiteral("1.0"));
        v.atributo(QStringLiteral("TotaldeRetenciones"), QStringLiteral("0"));
        v.atributo(QStringLiteral("TotaldeTraslados"), total);
        v.abrir(QStringLiteral("implocal:TrasladosLocales"));
        v.atributo(QStringLiteral("ImpLocTrasladado"), QStringLiteral("ISH"));
        v.atributo(QStringLiteral("TasadeTraslado"), tasa);
        v.atributo(QStringLiteral("Importe"), total);
        v.cerrar();
        v.cerrar();
        for (const QString& valor :
             {QStringLiteral("1.0"), QStringLiteral("0"), total, QStringLiteral("ISH"), tasa, total})
            v.cadena(valor);
    }
    if (conINE) {
        v.abrir(QStringLiteral("ine:INE"));
        v.atributo(QStringLiteral("xmlns:ine"), kNsIne);
        v.atributo(QStringLiteral("Version"), QStringLiteral("1.1"));
        v.atributo(QStringLiteral("TipoProceso"), d.TipoProceso);
        // No committee chosen: the attribute is left out, an empty one fails the schema.
        if (!LimpiaCampo(d.TipoComite).isEmpty())
            v.atributo(QStringLiteral("TipoComite"), d.TipoComite);
        if (!LimpiaCampo(d.IdContabilidadNacional).isEmpty())
            v.atributo(QStringLiteral("IdContabilidad"), d.IdContabilidadNacional.trimmed());
        v.cadena(QStringLiteral("1.1"));
        v.cadena(d.TipoProceso);
        v.cadena(d.TipoComite);
        v.cadena(d.IdContabilidadNacional);
        if (!d.ClaveEntidad.trimmed().isEmpty()) {
            v.abrir(QStringLiteral("ine:Entidad"));
            v.atributo(QStringLiteral("ClaveEntidad"), d.ClaveEntidad);
            if (!LimpiaCampo(d.Ambito).isEmpty())
                v.atributo(QStringLiteral("Ambito"), d.Ambito);
            v.cadena(d.ClaveEntidad);
            v.cadena(d.Ambito);
            if (!LimpiaCampo(d.IdContabilidadEstatal).isEmpty()) {
                v.abrir(QStringLiteral("ine:Contabilidad"));
                v.atributo(QStringLiteral("IdContabilidad"), d.IdContabilidadEstatal);
                v.cerrar();
                v.cadena(d.IdContabilidadEstatal);
            }
            v.cerrar();
        }
        v.cerrar();
    }
    v.cerrar();
}

TComprobante40::TComprobante40(TEncabezadoFactura encabezado, TCalculoFactura calculo)
    : encabezado_(std::move(encabezado)), calculo_(std::move(calculo)) {
    const TDatosINE& d = encabezado_.INE;
    if (d.Presente() && d.TipoProceso.trimmed() == QLatin1String("Ordinario") &&
        LimpiaCampo(d.TipoComite).isEmpty())
        throw EFactura(QString::fromUtf8("Para un proceso Ordinario selecciona el tipo de comité, gracias!"));
}

QString TComprobante40::CadenaOriginal() const {
    return CadenaDeRecorrido([&](const Visitante& v) {
        recorrer(encabezado_, calculo_, ConImpuestosLocales(), ConINE(), QString(), v);
    });
}

QByteArray TComprobante40::Xml(const QString& sello) const {
    return XmlDeRecorrido([&](const Visitante& v) {
        recorrer(encabezado_, calculo_, ConImpuestosLocales(), ConINE(),
                 sello.isNull() ? QStringLiteral("") : sello, v);
    });
}
