#include "invoicing/TimbradoFel.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/db/Reintentos.h"
#include "shell/Contexto.h"

#include <QRegularExpression>

namespace {

// The 3.2 schema's RFC: three or four letters, a date and up to three more characters.
bool rfcValido32(const QString& rfc) {
    static const QRegularExpression patron(
        QString::fromUtf8("^[A-Z,Ñ,&]{3,4}[0-9]{2}[0-1][0-9][0-3][0-9][A-Z,0-9]?[A-Z,0-9]?[0-9,A-Z]?$"));
    return rfc.size() >= 12 && rfc.size() <= 13 && patron.match(rfc).hasMatch();
}

// What the document must carry for the provider to take it, checked before a number is taken.
void valida32(const TEncabezado32& e) {
    const auto falta = [](const QString& v) { return LimpiaCampo(v).isEmpty(); };
    if (falta(e.EmisorRfc))
        throw EFactura(
            QStringLiteral("Por favor captura el RFC de la empresa en sus datos fiscales, gracias!"));
    if (!rfcValido32(LimpiaCampo(e.EmisorRfc)))
        throw EFactura(
            QStringLiteral("El RFC de la empresa no es válido (\"%1\"): deben ser 12 o 13 letras y "
                           "números en mayúsculas, sin espacios ni guiones. Por favor corrígelo en "
                           "sus datos fiscales, gracias!")
                .arg(LimpiaCampo(e.EmisorRfc)));
    if (falta(e.Regimen))
        throw EFactura(QStringLiteral(
            "Por favor captura el régimen fiscal de la empresa en sus datos fiscales, gracias!"));
    if (falta(e.LugarExpedicion))
        throw EFactura(QStringLiteral(
            "Por favor captura el lugar de expedición de la empresa en sus datos fiscales, gracias!"));
    if (falta(e.ReceptorRfc))
        throw EFactura(QStringLiteral("Por favor captura el RFC del cliente, gracias!"));
    if (!rfcValido32(LimpiaCampo(e.ReceptorRfc)))
        throw EFactura(
            QStringLiteral("El RFC del cliente no es válido (\"%1\"): deben ser 12 o 13 letras y números "
                           "en mayúsculas, sin espacios ni guiones. Por favor corrígelo en el "
                           "catálogo de clientes, gracias!")
                .arg(LimpiaCampo(e.ReceptorRfc)));
}

// One concept per sale line, or for a global invoice one of the whole subtotal followed by the
// notes it holds.
std::vector<TConcepto32> conceptos32(const TFactura32& f) {
    std::vector<TConcepto32> c;
    const TImportes32& i = f.Importes;
    if (f.Solicitud.Opciones.Global) {
        c.push_back({1,
                     QStringLiteral("N/A"),
                     {},
                     QStringLiteral("Factura contiene las notas:"),
                     i.Subtotal,
                     i.Subtotal,
                     0});
        for (const QString& pieza : PiezasNotas32(f.Notas))
            c.push_back({0, QStringLiteral("N/A"), {}, pieza, 0, 0, 0});
        return c;
    }
    for (const TLinea32& l : i.Lineas)
        c.push_back({l.Cantidad,
                     l.Unidad.trimmed().isEmpty() ? QStringLiteral("NA") : l.Unidad,
                     {},
                     l.Nombre.trimmed(),
                     l.Unitario,
                     l.Importe,
                     l.Codigo});
    return c;
}

TUbicacion32 domicilioCliente(const std::optional<TCliente32>& c) {
    if (!c)
        return {};
    return {c->Direccion, c->Numeroext, c->Numeroint, c->Colonia, c->Localidad, c->Ciudad, c->Estado, c->CP};
}

TEncabezado32 encabezado32(TContexto& ctx, const TFactura32& f, const QString& serie, qint64 folio) {
    const TImportes32& i = f.Importes;
    const TOpcionesFactura& op = f.Solicitud.Opciones;
    const TNotaFactura& nota = f.Notas[static_cast<size_t>(i.PrimeraNota)];
    const TEmisor32 emisor = LeeEmisor32(ctx);
    TEncabezado32 e;
    e.Serie = serie;
    e.Folio = folio > 0 ? QString::number(folio) : QString();
    e.Fecha = FechaFactura().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    e.FormaDePago = f.FormaDePago;
    e.CondicionesDePago = f.CondicionesDePago;
    e.MetodoDePago = f.MetodoPago;
    e.LugarExpedicion = emisor.Contacto5;
    e.NumCtaPago = op.Global ? QString() : nota.Cuenta;
    e.SubTotal = i.Subtotal;
    e.Total = i.Total;
    e.EmisorRfc = emisor.RFC;
    e.EmisorNombre = emisor.RazonSocial;
    e.Regimen = emisor.Regimen;
    e.DomicilioFiscal = {emisor.Direccion1, emisor.Direccion2, emisor.NumeroInt, emisor.Colonia,
                         emisor.Localidad,  emisor.Municipio,  emisor.Estado,    emisor.CodigoPostal};
    if (!ctx.ConfSuc_Calle.trimmed().isEmpty())
        e.ExpedidoEn = TUbicacion32{ctx.ConfSuc_Calle,   ctx.ConfSuc_NoExt,     ctx.ConfSuc_NoInt,
                                    ctx.ConfSuc_Colonia, ctx.ConfSuc_Localidad, ctx.ConfSuc_Municipio,
                                    ctx.ConfSuc_Estado,  ctx.ConfSuc_CP};
    e.ReceptorRfc = f.Cliente ? f.Cliente->RFC : kRfcPublicoEnGeneral;
    e.ReceptorNombre = f.Cliente ? f.Cliente->RazonSocial : QString();
    e.Domicilio = domicilioCliente(f.Cliente);
    if (op.Retencion)
        e.Retenciones.push_back({QStringLiteral("IVA"), 0, i.IVARetenido});
    if (op.RetencionISR)
        e.Retenciones.push_back({QStringLiteral("ISR"), 0, i.ISRRetenido});
    for (const TTraslado32& t : i.Traslados)
        e.Traslados.push_back({t.Impuesto, t.Tasa, t.Importe});
    e.TotalRetenidos = i.Retenido();
    e.TotalTrasladados = i.Trasladado();
    e.TotalISH = i.ISH;
    e.TasaISH = i.TasaISH;
    e.INE = f.Solicitud.INE;
    return e;
}

class TVersion32 : public TVersionFactura {
public:
    QString Falta(TContexto& ctx, const TSolicitudFactura& s) const override {
        try {
            ConstruyeFactura32(ctx, s, QString(), 0, false);
        } catch (const std::exception& e) {
            return MensajeDe(e);
        }
        return {};
    }
    TFacturaConstruida Construye(TContexto& ctx, const TSolicitudFactura& s, const TFolioFactura& folio,
                                 bool sellar) const override {
        const TFacturaSellada32 f = ConstruyeFactura32(ctx, s, folio.Serie, folio.Folio, sellar);
        TFacturaConstruida c;
        c.Solicitud = s;
        c.Notas = f.Factura.Notas;
        c.CadenaOriginal = f.CadenaOriginal;
        c.Sello = f.Sello;
        c.Xml = f.Xml;
        c.MetodoPagoNota = f.Factura.MetodoPago;
        c.ClienteRFC = f.Comprobante->Encabezado().ReceptorRfc;
        return c;
    }
    TServicioFEL Servicio() const override { return TServicioFEL::WSTFD; }
    void GuardaRegistro(TContexto& ctx, const TFacturaConstruida& f, const TFolioFactura& folio,
                        const QString& timbrado) const override {
        platform::db::enDocumento(ctx.cnn, [&] {
            InsertaRegistroCFDI(ctx, RegistroCFDI32(f.Solicitud, folio.Serie, folio.Numero(), timbrado));
        });
    }
    void Guarda(TContexto& ctx, const TFacturaConstruida& f, const TFolioFactura& folio,
                const QString& timbrado, bool conRegistroCFDI) const override {
        // The rows come from the notes again: the stamped document is the one already stored.
        TFactura32 f32 = LeeFactura32(ctx, f.Solicitud);
        f32.Conceptos = conceptos32(f32);
        GuardaFactura32(ctx, f32, folio.Serie, folio.Numero(), timbrado, conRegistroCFDI);
    }
    QString TextoQR(const TFacturaConstruida&, const QString& timbrado) const override {
        const TDocumento32 d = LeeDocumento32(timbrado);
        return ::TextoQR(UUIDTimbrado(timbrado), d.RfcEmisor, d.RfcReceptor, d.Total.toDouble(), d.Sello);
    }
    QString Plantilla() const override { return QStringLiteral("CFDi"); }
    QString AvisoCorreo() const override { return QString::fromUtf8("Envío de correo fallido!"); }
};

} // namespace

std::shared_ptr<const TVersionFactura> Version32() {
    static const auto v = std::make_shared<const TVersion32>();
    return v;
}

TFacturaSellada32 ConstruyeFactura32(TContexto& ctx, const TSolicitudFactura& s, const QString& serie,
                                     qint64 folio, bool sellar) {
    TFacturaSellada32 r;
    r.Factura = LeeFactura32(ctx, s);
    r.Factura.Conceptos = conceptos32(r.Factura);
    TEncabezado32 e = encabezado32(ctx, r.Factura, serie, folio);
    valida32(e);
    if (sellar) {
        const TCertificadoEmisor cer = LeeCertificadoEmisor(LeeConfiguracionId(ctx, IdConf::Certificado));
        e.NoCertificado = cer.NoCertificado;
        e.Certificado = cer.Certificado;
    }
    r.Comprobante.emplace(std::move(e), r.Factura.Conceptos);
    if (!sellar)
        return r;
    r.CadenaOriginal = r.Comprobante->CadenaOriginal();
    r.Sello = SelloEmisor(ctx, r.CadenaOriginal, TMetodoDigestion::tdSHA1);
    r.Xml = r.Comprobante->Xml(r.Sello);
    return r;
}
