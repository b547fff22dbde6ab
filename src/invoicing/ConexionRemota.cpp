/*
 * Turns an invoice's records into a SOAP request, posts it and reads the answer back into a plain
 * record. Each public operation builds its envelope with a static method, then hands it to one
 * private call that adds the action, sends it and picks the result element out of the response.
 * The envelope is streamed in a single pass by a small writer over QXmlStreamWriter, which one
 * function per record calls in turn, so the order of the statements is the order on the wire. The
 * type of a field decides what happens when it has no value: plain text is always written, an
 * optional one is skipped or marked nil.
 */
#include "invoicing/ConexionRemota.h"

#include <QXmlStreamWriter>
#include <initializer_list>
#include <variant>

using platform::net::NetError;
using platform::net::XmlElement;

namespace {

// The service declares no namespace of its own: .NET gives it this one.
const QString kNsRemota = QStringLiteral("http://tempuri.org/");
// The SOAP 1.1 envelope namespace; the response is matched separately, in LeeRespuestaOperacion.
const QString kNsSobre = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// Needed for the nil mark: a reader recognises the attribute by this namespace, not by its prefix.
const QString kNsXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// One field of a record in its place: a value always written, or an optional one written when set.
using TCampoRemota = std::pair<const char*, std::variant<const QString*, const std::optional<QString>*>>;

// The request's writer: every element in the service's namespace, declared once on the
// operation's element.
class TEscritorRemota {
public:
    // `salida` is borrowed and has to outlive the writer.
    explicit TEscritorRemota(QByteArray* salida) : w_(salida) {}

    // The order matters. A namespace written before any element is open goes to the next one, so
    // both prefixes land on Envelope. The empty writeCharacters closes the start tag of Body;
    // without it the default namespace would be declared on Body instead of on the operation's
    // element.
    void abrirSobre(const QString& operacion) {
        w_.writeStartDocument();
        w_.writeNamespace(kNsSobre, QStringLiteral("s"));
        w_.writeNamespace(kNsXsi, QStringLiteral("xsi"));
        w_.writeStartElement(kNsSobre, QStringLiteral("Envelope"));
        w_.writeStartElement(kNsSobre, QStringLiteral("Body"));
        w_.writeCharacters(QString());
        w_.writeDefaultNamespace(kNsRemota);
        abrir(operacion);
    }
    // Closes the operation, Body and Envelope, in that order; each record function must have
    // closed what it opened, or these calls would close the wrong elements.
    void cerrarSobre() {
        cerrar();
        w_.writeEndElement();
        w_.writeEndElement();
        w_.writeEndDocument();
    }
    // With the default namespace declared by abrirSobre the names come out without a prefix;
    // before that call the writer would have to make one up.
    void abrir(const QString& nombre) { w_.writeStartElement(kNsRemota, nombre); }
    void cerrar() { w_.writeEndElement(); }
    void texto(const QString& nombre, const QString& valor) { w_.writeTextElement(kNsRemota, nombre, valor); }
    // Written only when set.
    void opcional(const QString& nombre, const std::optional<QString>& valor) {
        if (valor)
            texto(nombre, *valor);
    }
    // Always written: the value, or the nil mark when there is none.
    void nillable(const QString& nombre, const std::optional<QString>& valor) {
        // With descuento "5.00" the element holds 5.00; unset, it is still there but empty, with
        // nil set to true. A set empty text gives an empty element without the mark.
        if (valor) {
            texto(nombre, *valor);
            return;
        }
        abrir(nombre);
        w_.writeAttribute(kNsXsi, QStringLiteral("nil"), QStringLiteral("true"));
        cerrar();
    }
    // The pointer's type picks the rule: the address of a QString is always written, that of an
    // optional only when set. Changing a field's type in the header therefore changes the request
    // without touching the list. The pointers are dereferenced unchecked, so none may be null.
    void campos(std::initializer_list<TCampoRemota> l) {
        for (const auto& [nombre, valor] : l) {
            if (const auto* siempre = std::get_if<const QString*>(&valor))
                texto(QString::fromLatin1(nombre), **siempre);
            else
                opcional(QString::fromLatin1(nombre), *std::get<const std::optional<QString>*>(valor));
        }
    }
    // Attributes must come right after abrir, before any child or text, because the writer can
    // only add them while the start tag is open.
    void atributo(const QString& nombre, const QString& valor) { w_.writeAttribute(nombre, valor); }
    void atributo(const QString& nombre, const std::optional<QString>& valor) {
        if (valor)
            w_.writeAttribute(nombre, *valor);
    }
    // A list: one element named after the field, one item per entry.
    template <class T, class F>
    void lista(const QString& nombre, const std::optional<std::vector<T>>& l, const QString& item,
               F escribe) {
        // An unset list writes nothing, while a set but empty one writes its element with no
        // items. `escribe` runs with the item's start tag still open, which lets concepto write
        // attributes.
        if (!l)
            return;
        abrir(nombre);
        for (const T& x : *l) {
            abrir(item);
            escribe(x);
            cerrar();
        }
        cerrar();
    }

private:
    QXmlStreamWriter w_;
};

QString tipoCalculo(TipoCalculoPartida t) {
    // No default label, so a compiler can warn when an enumerator is added without its text.
    // PARTIDA leaves the switch and shares the final return.
    switch (t) {
    case TipoCalculoPartida::IEPS_GASOLINA:
        return QStringLiteral("IEPS_GASOLINA");
    case TipoCalculoPartida::IEPS_TABACO:
        return QStringLiteral("IEPS_TABACO");
    case TipoCalculoPartida::PARTIDA:
        break;
    }
    return QStringLiteral("PARTIDA");
}

void credenciales(TEscritorRemota& w, const Credenciales& c) {
    w.abrir(QStringLiteral("credenciales"));
    w.campos({{"Usuario", &c.Usuario}, {"Cuenta", &c.Cuenta}, {"Password", &c.Password}});
    w.cerrar();
}

void receptor(TEscritorRemota& w, const ReceptorR& r) {
    w.abrir(QStringLiteral("Receptor"));
    w.campos({{"NombreCliente", &r.NombreCliente},
              {"Contacto", &r.Contacto},
              {"emailContacto", &r.emailContacto},
              {"TelefonoContacto", &r.TelefonoContacto},
              {"RFC", &r.RFC},
              {"Nombre", &r.Nombre},
              {"calle", &r.calle},
              {"noExterior", &r.noExterior},
              {"noInterior", &r.noInterior},
              {"colonia", &r.colonia},
              {"localidad", &r.localidad},
              {"referencia", &r.referencia},
              {"municipio", &r.municipio},
              {"estado", &r.estado},
              {"pais", &r.pais},
              {"codigoPostal", &r.codigoPostal}});
    w.cerrar();
}

void concepto(TEscritorRemota& w, const ConceptoR& c) {
    // The attributes go first: opening DetalleConcepto closes the item's start tag.
    w.atributo(QStringLiteral("cantidad"), c.cantidad);
    w.atributo(QStringLiteral("unidad"), c.unidad);
    w.atributo(QStringLiteral("noIdentificacion"), c.noIdentificacion);
    w.atributo(QStringLiteral("descripcion"), c.descripcion);
    w.atributo(QStringLiteral("valorUnitario"), c.valorUnitario);
    w.atributo(QStringLiteral("importe"), c.importe);
    if (c.DetalleConcepto) {
        w.abrir(QStringLiteral("DetalleConcepto"));
        w.texto(QStringLiteral("TipoCalculo"), tipoCalculo(c.DetalleConcepto->TipoCalculo));
        w.texto(QStringLiteral("Descuento"), c.DetalleConcepto->Descuento);
        w.cerrar();
    }
}

void impuestos(TEscritorRemota& w, const ImpuestosR& i) {
    w.abrir(QStringLiteral("Impuestos"));
    w.campos({{"totalImpuestosRetenidos", &i.totalImpuestosRetenidos},
              {"totalImpuestosTrasladados", &i.totalImpuestosTrasladados}});
    w.lista(
        QStringLiteral("Retenciones"), i.Retenciones, QStringLiteral("RetencionR"), [&](const RetencionR& r) {
            w.campos(
                {{"Impuesto", &r.Impuesto}, {"Importe", &r.Importe}, {"NombreImpuesto", &r.NombreImpuesto}});
        });
    w.lista(QStringLiteral("Traslados"), i.Traslados, QStringLiteral("TrasladoR"), [&](const TrasladoR& t) {
        // A transfer with only Impuesto set still sends Tasa and Importe, both "0" from the
        // record's defaults, and leaves NombreImpuesto out.
        w.campos({{"Impuesto", &t.Impuesto},
                  {"Tasa", &t.Tasa},
                  {"Importe", &t.Importe},
                  {"NombreImpuesto", &t.NombreImpuesto}});
    });
    w.cerrar();
}

void impuestosLocales(TEscritorRemota& w, const ImpuestosLocalesR& l) {
    w.abrir(QStringLiteral("ComplementoImpuestosLocales"));
    w.campos({{"TotaldeRetenciones", &l.TotaldeRetenciones}, {"TotaldeTraslados", &l.TotaldeTraslados}});
    w.lista(QStringLiteral("TrasladosLocales"), l.TrasladosLocales, QStringLiteral("TrasladoLocalR"),
            [&](const TrasladoLocalR& t) {
                w.campos({{"ImpLocTrasladado", &t.ImpLocTrasladado},
                          {"TasadeTraslado", &t.TasadeTraslado},
                          {"Importe", &t.Importe},
                          {"NombreImpuesto", &t.NombreImpuesto}});
            });
    w.cerrar();
}

void comprobante(TEscritorRemota& w, const ComprobanteRemota& c) {
    // Three treatments alternate here: an unset Moneda leaves no trace, an unset descuento is sent
    // as nil, and subTotal is sent as "0" when nobody filled it.
    w.abrir(QStringLiteral("comprobante"));
    w.opcional(QStringLiteral("formaDePago"), c.formaDePago);
    w.opcional(QStringLiteral("condicionesDePago"), c.condicionesDePago);
    w.texto(QStringLiteral("subTotal"), c.subTotal);
    w.nillable(QStringLiteral("descuento"), c.descuento);
    w.opcional(QStringLiteral("Moneda"), c.Moneda);
    w.texto(QStringLiteral("total"), c.total);
    w.opcional(QStringLiteral("metodoDePago"), c.metodoDePago);
    w.opcional(QStringLiteral("LugarExpedicion"), c.LugarExpedicion);
    w.opcional(QStringLiteral("NumCtaPago"), c.NumCtaPago);
    w.nillable(QStringLiteral("FechaFolioFiscalOrig"), c.FechaFolioFiscalOrig);
    w.nillable(QStringLiteral("MontoFolioFiscalOrig"), c.MontoFolioFiscalOrig);
    if (c.Receptor)
        receptor(w, *c.Receptor);
    w.lista(QStringLiteral("Conceptos"), c.Conceptos, QStringLiteral("ConceptoR"),
            [&](const ConceptoR& k) { concepto(w, k); });
    if (c.Impuestos)
        impuestos(w, *c.Impuestos);
    // An entry without Regimen still produces its item, empty.
    w.lista(QStringLiteral("RegimenesFiscales"), c.RegimenesFiscales, QStringLiteral("RegimenFiscalR"),
            [&](const RegimenFiscalR& r) { w.opcional(QStringLiteral("Regimen"), r.Regimen); });
    if (c.ComplementoImpuestosLocales)
        impuestosLocales(w, *c.ComplementoImpuestosLocales);
    w.opcional(QStringLiteral("ClaveCFDI"), c.ClaveCFDI);
    w.texto(QStringLiteral("PorcentajeDescuento"), c.PorcentajeDescuento);
    w.nillable(QStringLiteral("FechaTipoCambio"), c.FechaTipoCambio);
    w.opcional(QStringLiteral("ImporteConLetra"), c.ImporteConLetra);
    w.cerrar();
}

} // namespace

// `endpoint` is used as given: nothing here appends Ruta(), so it must already include the path.
ConexionRemotaSoap::ConexionRemotaSoap(QString endpoint, platform::net::HttpSettings red)
    : endpoint_(std::move(endpoint)), http_(std::move(red)) {}

QString ConexionRemotaSoap::Ruta() {
    return QStringLiteral("/ConexionRemotaCFDI32/ConexionRemota.asmx");
}

QString ConexionRemotaSoap::AccionSoap(const QString& operacion) {
    // Plain joining works because the namespace ends in a slash.
    return kNsRemota + operacion;
}

QByteArray ConexionRemotaSoap::SobreGenerarCFDIv32(const Credenciales& c, const ComprobanteRemota& k) {
    QByteArray salida;
    TEscritorRemota w(&salida);
    w.abrirSobre(QStringLiteral("GenerarCFDIv32"));
    credenciales(w, c);
    comprobante(w, k);
    w.cerrarSobre();
    return salida;
}

QByteArray ConexionRemotaSoap::SobreEnviarCFDI(const Credenciales& c, const QString& uuid,
                                               const QString& email) {
    QByteArray salida;
    TEscritorRemota w(&salida);
    w.abrirSobre(QStringLiteral("EnviarCFDI"));
    credenciales(w, c);
    // Unlike the credentials, both are written even when empty.
    w.texto(QStringLiteral("uuid"), uuid);
    w.texto(QStringLiteral("email"), email);
    w.cerrarSobre();
    return salida;
}

RespuestaOperacion LeeRespuestaOperacion(const XmlElement& respuesta, const QString& operacion) {
    // Looks for the operation's name plus "Result", as in "EnviarCFDIResult". Failing that, a lone
    // child is taken whatever its name; with none or several the answer counts as having no result
    // and throws, as does a nil one.
    const XmlElement* r = respuesta.child(operacion + QStringLiteral("Result"));
    if (!r && respuesta.children.size() == 1)
        r = &respuesta.children.front();
    if (!r || r->nil)
        throw NetError(QStringLiteral("La respuesta del servicio de conexión remota no trae resultado."));
    RespuestaOperacion o;
    // Only the exact text "true", once trimmed, means success; any other text reads as failure.
    o.OperacionExitosa = r->childText(QStringLiteral("OperacionExitosa")).trimmed() == QLatin1String("true");
    o.ErrorGeneral = r->childText(QStringLiteral("ErrorGeneral"));
    o.ErrorDetallado = r->childText(QStringLiteral("ErrorDetallado"));
    o.XML = r->childText(QStringLiteral("XML"));
    o.CBB = r->childText(QStringLiteral("CBB"));
    o.PDF = r->childText(QStringLiteral("PDF"));
    return o;
}

// `operacion` names both the action and the expected result element, so it must match the name the
// envelope was opened with. Exceptions from the call pass through to the caller.
RespuestaOperacion ConexionRemotaSoap::llamar(const QString& operacion, const QByteArray& sobre) const {
    return LeeRespuestaOperacion(platform::net::soapCall(http_, endpoint_, AccionSoap(operacion), sobre),
                                 operacion);
}

RespuestaOperacion ConexionRemotaSoap::GenerarCFDIv32(const Credenciales& c,
                                                      const ComprobanteRemota& k) const {
    // Sent once, with no retry here: after a transport failure the caller can't tell from the
    // exception alone whether the service already processed the invoice.
    return llamar(QStringLiteral("GenerarCFDIv32"), SobreGenerarCFDIv32(c, k));
}

RespuestaOperacion ConexionRemotaSoap::EnviarCFDI(const Credenciales& c, const QString& uuid,
                                                  const QString& email) const {
    return llamar(QStringLiteral("EnviarCFDI"), SobreEnviarCFDI(c, uuid, email));
}
