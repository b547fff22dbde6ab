#include "invoicing/Factura32.h"

#include "invoicing/GuardaFactura.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/NumLetra.h"
#include "shell/Redondeo.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

using platform::db::first;
using platform::db::Params;
using platform::db::text;

double TImportes32::Retenido() const {
    return r2(IVARetenido + ISRRetenido);
}

double TImportes32::Trasladado() const {
    return r2(IVA + IEPS);
}

namespace {

// A line that gives goods back or takes a discount keeps no rate beside its taxes: its rate is
// read from its amounts. On a few cents those give 16.7 % for 16 %, so the rate is the first of
// the rates the other lines were charged at, then the general and the border ones, that the IVA
// rounded to the cent allows; the nearest of them when none does.
double tasaIVA32(const TLineaFactura& l, double base, std::vector<double> tasas) {
    if (l.Iva > 0)
        return l.Iva;
    const double gravado = std::fabs(base) + std::fabs(l.TotalIEPS) + std::fabs(l.TotalISH);
    if (gravado <= 0)
        return 0;
    const double iva = std::fabs(r2(l.TotalIVA));
    const double menor = (iva - 0.005) / gravado * 100, mayor = (iva + 0.005) / gravado * 100;
    tasas.insert(tasas.end(), {16, 8});
    for (double t : tasas)
        if (t >= menor && t <= mayor)
            return t;
    const double leida = iva / gravado * 100;
    return *std::min_element(tasas.begin(), tasas.end(),
                             [&](double a, double b) { return std::fabs(a - leida) < std::fabs(b - leida); });
}

double tasaIEPS32(const TLineaFactura& l, double base) {
    if (l.IEPS > 0)
        return l.IEPS;
    return base != 0 ? RedondeaDecimales(std::fabs(l.TotalIEPS / base) * 100, 1) : 0;
}

// What a quota line's goods cost before taxes and before the line's own discount: the price the
// discount started from, found again from what it left (the price and the quota per unit the line
// kept, the quota taken down where an older line's discount went past the price). A discount that
// went past the price and left the quota whole left nothing to find it from: those goods are all
// quota, as those given away whole. Its sign is its quota's.
double baseSinDescuento32(const TLineaFactura& l, double importe) {
    const double d = l.Descuento;
    const bool todoCuota = RedondeaMoneda(l.PrecioSIVA) == 0 && std::fabs(l.IEPS) >= l.CuotaProducto;
    if (d <= 0 || d >= 100 || l.CuotaProducto <= 0 || todoCuota)
        return importe;
    const double unidad = r2((std::fabs(l.PrecioSIVA) + std::fabs(l.IEPS)) / (1 - d / 100) - l.CuotaProducto);
    const double base = r2(std::max(unidad, 0.0) * std::fabs(r3(l.Cantidad)));
    return l.TotalIEPS < 0 ? -base : base;
}

// Adds a line's tax to the row of its tax and rate (or quota), opening the row the first time.
void sumaTraslado(std::vector<TTraslado32>& filas, const QString& impuesto, double tasa, double cuota,
                  double importe, double base) {
    auto f = std::find_if(filas.begin(), filas.end(), [&](const TTraslado32& t) {
        return t.Impuesto == impuesto && TextoNumero(t.Tasa) == TextoNumero(tasa) &&
               TextoNumero(t.Cuota) == TextoNumero(cuota);
    });
    if (f == filas.end())
        f = filas.insert(filas.end(), TTraslado32{impuesto, tasa, cuota, 0, 0});
    f->Importe += importe;
    f->Base += base;
}

} // namespace

TImportes32 CalculaImportes32(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op,
                              double confIVA) {
    TImportes32 r;
    std::vector<TTraslado32> ieps, iva;
    std::vector<double> tasasIVA;
    for (const TNotaFactura& n : notas)
        for (const TLineaFactura& l : n.Lineas)
            if (l.Iva > 0 && l.TotalIVA != 0 &&
                std::find(tasasIVA.begin(), tasasIVA.end(), l.Iva) == tasasIVA.end())
                tasasIVA.push_back(l.Iva);
    for (size_t i = 0; i < notas.size(); ++i) {
        const TNotaFactura& n = notas[i];
        if (!n.Lineas.empty() && r.PrimeraNota < 0)
            r.PrimeraNota = static_cast<int>(i);
        for (const TLineaFactura& l : n.Lineas) {
            TLinea32 x;
            x.Nota = n.Id;
            x.Codigo = l.Codigo;
            x.Nombre = l.Nombre;
            x.Unidad = l.Unidad;
            x.Precio = RedondeaDecimales(op.NoDesglosar ? l.Precio : l.PrecioSIVA, 4);
            x.Cantidad = r3(l.Cantidad);
            // The counter takes a line's taxes out of what it charged, so price × quantity may
            // miss that by a cent: the line states what was charged, as stored (Base is 0 on a
            // line that does not keep it).
            const double calculado = r2(x.Precio * x.Cantidad);
            x.Importe = l.Base != 0 ? r2(op.NoDesglosar ? l.Importe : l.Base) : calculado;
            x.Unitario =
                x.Cantidad != 0 && r2(calculado - x.Importe) != 0 ? r6(x.Importe / x.Cantidad) : x.Precio;
            r.Subtotal += x.Importe;
            r.Lineas.push_back(x);
            if (op.NoDesglosar)
                continue;
            // One row per tax and rate: a tax is declared at the rate it was charged at. The 3.2
            // document writes a rate only, so a quota per unit gets a row of its own, at the rate
            // its amount is of what its goods cost before taxes and discounts: a discount may
            // leave a line its quota and no price. The ticket charged each line's taxes to the
            // cent, a quota's too though the line keeps it whole.
            const double totalIEPS = r2(l.TotalIEPS);
            if (totalIEPS != 0) {
                // By the product's quota: a line stored with its quota taken down by a discount
                // (as lines once were) still charged that quota's tax, and belongs in its row.
                if (l.TipoIEPS != 0)
                    sumaTraslado(ieps, QStringLiteral("IEPS"), 0,
                                 l.CuotaProducto != 0 ? l.CuotaProducto : l.IEPS, totalIEPS,
                                 baseSinDescuento32(l, x.Importe));
                else
                    sumaTraslado(ieps, QStringLiteral("IEPS"), tasaIEPS32(l, x.Importe), 0, totalIEPS,
                                 x.Importe);
            }
            if (r2(l.TotalIVA) != 0)
                sumaTraslado(iva, QStringLiteral("IVA"), tasaIVA32(l, x.Importe, tasasIVA), 0, r2(l.TotalIVA),
                             x.Importe);
            r.ISH += r2(l.TotalISH);
            if (l.ISH > 0)
                r.TasaISH = l.ISH;
        }
    }
    if (r.Lineas.empty())
        throw EFactura(QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias"));
    for (std::vector<TTraslado32>* filas : {&ieps, &iva})
        for (TTraslado32& t : *filas) {
            t.Importe = r2(t.Importe);
            t.Base = r2(t.Base);
            // A quota's rate is its amount over what its goods cost before taxes and discounts;
            // goods with no price at all are all quota.
            if (t.Cuota != 0)
                t.Tasa = t.Base != 0 ? RedondeaDecimales(t.Importe / t.Base * 100, 4) : 100;
            // Goods sold and given back at one rate may leave nothing of it.
            if (RedondeaMoneda(t.Importe) == 0)
                continue;
            (t.Impuesto == QLatin1String("IVA") ? r.IVA : r.IEPS) += t.Importe;
            // Quotas of goods that are all quota come to one rate: the document has one row for it.
            const auto misma =
                std::find_if(r.Traslados.begin(), r.Traslados.end(), [&t](const TTraslado32& o) {
                    return o.Impuesto == t.Impuesto && TextoNumero(o.Tasa) == TextoNumero(t.Tasa);
                });
            if (misma != r.Traslados.end()) {
                misma->Importe = r2(misma->Importe + t.Importe);
                misma->Base = r2(misma->Base + t.Base);
                continue;
            }
            r.Traslados.push_back(t);
        }
    // The document carries an IVA row even when nothing bears it.
    if (std::none_of(r.Traslados.begin(), r.Traslados.end(),
                     [](const TTraslado32& t) { return t.Impuesto == QLatin1String("IVA"); }))
        r.Traslados.push_back({QStringLiteral("IVA"), confIVA, 0, 0, 0});
    r.Subtotal = r2(r.Subtotal);
    r.IVA = r2(r.IVA);
    r.IEPS = r2(r.IEPS);
    r.ISH = r2(r.ISH);
    if (op.Retencion && confIVA != 0)
        r.IVARetenido = r2(op.TasaRetencionIVA / confIVA * r.IVA);
    if (op.RetencionISR)
        r.ISRRetenido = r2(op.TasaRetencionISR / 100 * r.Subtotal);
    r.Total = r2(r.Subtotal + r.IVA + r.IEPS + r.ISH - r.IVARetenido - r.ISRRetenido);
    return r;
}

QString MetodoPago32(const QString& metodoNota) {
    QString m = metodoNota;
    for (const char* descripcion : {"-Otros", "-Efectivo", "-Tarjeta de Débito", "-Tarjeta de Crédito",
                                    "-Cheque Nominativo", "-Transferencia electrónica de fondos"})
        m.remove(QString::fromUtf8(descripcion), Qt::CaseInsensitive);
    return m.trimmed().isEmpty() ? QStringLiteral("NA") : m.trimmed();
}

QString NotaConTotal32(const TNotaFactura& nota) {
    return QString::number(nota.Id) + QStringLiteral(" por un total de ") + TextoMoneda(nota.Total);
}

QStringList PiezasNotas32(const std::vector<TNotaFactura>& notas) {
    QStringList piezas;
    QString pieza;
    for (const TNotaFactura& n : notas) {
        pieza += NotaConTotal32(n) + QStringLiteral(", ");
        if (pieza.size() > 1000) {
            piezas << pieza.trimmed();
            pieza.clear();
        }
    }
    if (!pieza.trimmed().isEmpty())
        piezas << pieza.trimmed();
    return piezas;
}

std::optional<TCliente32> LeeCliente32(TContexto& ctx, qint64 id) {
    const auto c =
        first(ctx.cnn,
              QStringLiteral("SELECT Id, Nombre, Telefono, Correo, Correo2, RFC, RazonSocial, "
                             "Direccion, Numeroext, Numeroint, Colonia, Localidad, Ciudad, Estado, "
                             "CP FROM Tbl_App_Clientes WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
    if (!c)
        return std::nullopt;
    TCliente32 r;
    r.Id = c->value(0).toLongLong();
    QString* campos[] = {&r.Nombre,      &r.Telefono,  &r.Correo,    &r.Correo2,   &r.RFC,
                         &r.RazonSocial, &r.Direccion, &r.Numeroext, &r.Numeroint, &r.Colonia,
                         &r.Localidad,   &r.Ciudad,    &r.Estado,    &r.CP};
    for (int i = 0; i < 14; ++i)
        *campos[i] = text(c->value(i + 1));
    return r;
}

TEmisor32 LeeEmisor32(TContexto& ctx) {
    TEmisor32 e;
    const auto d =
        first(ctx.cnn, QStringLiteral("SELECT RFC, RazonSocial, Direccion1, Direccion2, NumeroInt, "
                                      "Colonia, Localidad, Municipio, Estado, CodigoPostal, Regimen, "
                                      "Contacto5 FROM View_App_Datos"));
    if (!d)
        return e;
    QString* campos[] = {&e.RFC,       &e.RazonSocial,  &e.Direccion1, &e.Direccion2,
                         &e.NumeroInt, &e.Colonia,      &e.Localidad,  &e.Municipio,
                         &e.Estado,    &e.CodigoPostal, &e.Regimen,    &e.Contacto5};
    for (int i = 0; i < 12; ++i)
        *campos[i] = text(d->value(i)).trimmed();
    return e;
}

QString FormaDePago32(const TSolicitudFactura& s) {
    return s.Parcialidades ? QStringLiteral("Pago en parcialidades")
                           : QString::fromUtf8("Pago en una sola exhibición");
}

QString CondicionesDePago32(const TSolicitudFactura& s) {
    return s.Credito ? QString::fromUtf8("Crédito") : QStringLiteral("Contado");
}

namespace {

QString impuestoNombre32(const TFactura32& f, const TNotaFactura& n) {
    return QStringLiteral("IVA (IVA ") + TextoNumero(n.Iva != 0 ? n.Iva : f.ConfIVA) + QStringLiteral("%)");
}

QString rfcReceptor32(const TFactura32& f) {
    return f.Cliente ? f.Cliente->RFC.trimmed() : kRfcPublicoEnGeneral;
}

Params filaSaldo32(const TFactura32& f, const TNotaFactura& n, qint64 folio, bool conISH) {
    const TImportes32& i = f.Importes;
    const TOpcionesFactura& op = f.Solicitud.Opciones;
    return {{QStringLiteral("Folio"), folio},
            {QStringLiteral("Cliente"), f.Solicitud.Cliente},
            {QStringLiteral("Subtotal"), i.Subtotal},
            {QStringLiteral("IVA"), i.IVA},
            {QStringLiteral("Total"), i.Total},
            {QStringLiteral("TotalConLetra"), ImporteConLetra(i.Total)},
            {QStringLiteral("ImpuestoNombre"), impuestoNombre32(f, n)},
            {QStringLiteral("DescuentoAplicado"), n.InfoDescuento},
            {QStringLiteral("IVARetenido"), i.IVARetenido},
            {QStringLiteral("TasaIVARetenido"), op.Retencion ? op.TasaRetencionIVA : 0.0},
            {QStringLiteral("ISRRetenido"), i.ISRRetenido},
            {QStringLiteral("TasaISRRetenido"), op.RetencionISR ? op.TasaRetencionISR : 0.0},
            {QStringLiteral("IEPS"), i.IEPS},
            {QStringLiteral("ISH"), conISH ? i.ISH : 0.0},
            {QStringLiteral("TasaISH"), conISH ? i.TasaISH : 0.0},
            {QStringLiteral("RFCCliente"), rfcReceptor32(f)}};
}

Params filaLinea32(const TConcepto32& c, qint64 folio) {
    return {{QStringLiteral("Folio"), folio},
            {QStringLiteral("Cantidad"), c.Cantidad},
            {QStringLiteral("Descripcion"), c.Descripcion},
            {QStringLiteral("PUnitario"), c.ValorUnitario},
            {QStringLiteral("Importe"), c.Importe},
            {QStringLiteral("Unidad"), c.Unidad},
            {QStringLiteral("Codigo"), c.Codigo},
            {QStringLiteral("ClaveUnidad"), QString()},
            {QStringLiteral("ClaveSAT"), QString()},
            {QStringLiteral("NoIdentificacion"), c.NoIdentificacion},
            {QStringLiteral("IVA"), QString()},
            {QStringLiteral("IEPS"), QString()}};
}

} // namespace

TFactura32 LeeFactura32(TContexto& ctx, const TSolicitudFactura& s) {
    TFactura32 f;
    f.Solicitud = s;
    f.Solicitud.Opciones = OpcionesAplicadas(s.Opciones);
    f.Notas = LeeNotasFactura(ctx, s.Notas);
    f.ConfIVA = ctx.ConfIVA;
    f.Importes = CalculaImportes32(f.Notas, f.Solicitud.Opciones, ctx.ConfIVA);
    if (s.Cliente != 0)
        f.Cliente = LeeCliente32(ctx, s.Cliente);
    if (!f.Cliente && !s.Opciones.Global)
        throw EFactura(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
    f.MetodoPago = MetodoPago32(f.Notas[static_cast<size_t>(f.Importes.PrimeraNota)].MetodoPago);
    f.FormaDePago = FormaDePago32(s);
    f.CondicionesDePago = CondicionesDePago32(s);
    f.FechaNotas = platform::Clock::now();
    return f;
}

TDocumento32 LeeDocumento32(const QString& timbrado) {
    TDocumento32 d;
    QXmlStreamReader r(timbrado);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == QLatin1String("Comprobante")) {
            const std::pair<QString*, const char*> campos[] = {{&d.Serie, "serie"},
                                                               {&d.Folio, "folio"},
                                                               {&d.Total, "total"},
                                                               {&d.Sello, "sello"},
                                                               {&d.FormaDePago, "formaDePago"},
                                                               {&d.CondicionesDePago, "condicionesDePago"},
                                                               {&d.MetodoDePago, "metodoDePago"},
                                                               {&d.LugarExpedicion, "LugarExpedicion"},
                                                               {&d.NumCtaPago, "NumCtaPago"}};
            for (const auto& [campo, nombre] : campos)
                *campo = a.value(QLatin1String(nombre)).toString();
        } else if (r.name() == QLatin1String("Emisor")) {
            d.RfcEmisor = a.value(QLatin1String("rfc")).toString();
        } else if (r.name() == QLatin1String("Receptor")) {
            d.RfcReceptor = a.value(QLatin1String("rfc")).toString();
        }
    }
    return d;
}

TFilasFactura FilasFactura32(const TFactura32& f, qint64 folio) {
    TFilasFactura filas;
    const TNotaFactura& primera = f.Notas[static_cast<size_t>(f.Importes.PrimeraNota)];
    if (f.Solicitud.Opciones.Global) {
        filas.Saldos.push_back(filaSaldo32(f, primera, folio, false));
        for (const TConcepto32& c : f.Conceptos)
            filas.Lineas.push_back(filaLinea32(c, folio));
        return filas;
    }
    // One concept per sale line, in the lines' order: each note's lines follow its totals.
    size_t k = 0;
    for (const TNotaFactura& n : f.Notas) {
        filas.Saldos.push_back(filaSaldo32(f, n, folio, true));
        for (; k < f.Conceptos.size() && k < f.Importes.Lineas.size() && f.Importes.Lineas[k].Nota == n.Id;
             ++k)
            filas.Lineas.push_back(filaLinea32(f.Conceptos[k], folio));
    }
    return filas;
}

Params RegistroCFDI32(const TSolicitudFactura& s, const QString& serie, const QString& folio,
                      const QString& timbrado) {
    const TTimbreFiscal t = LeeTimbreFiscal(timbrado);
    const TDocumento32 d = LeeDocumento32(timbrado);
    const TDatosINE& ine = s.INE;
    return {{QStringLiteral("Serie"), serie},
            {QStringLiteral("Folio"), folio},
            {QStringLiteral("Fecha"), t.Fecha},
            {QStringLiteral("LeyendaImpresa"), d.FormaDePago},
            {QStringLiteral("CFDI"), timbrado},
            {QStringLiteral("VersionTimbrado"), t.Version},
            {QStringLiteral("UUID"), t.UUID},
            {QStringLiteral("FechaTimbrado"), t.FechaTimbrado},
            {QStringLiteral("NumeroDeCertificadoSAT"), t.NoCertificadoSAT},
            {QStringLiteral("CadenaOriginalTimbre"), t.CadenaOriginal()},
            {QStringLiteral("CertificadoEmisor"), t.NoCertificado},
            // Where the document says it was issued, as it says it.
            {QStringLiteral("LugarExpedicion"), d.LugarExpedicion},
            {QStringLiteral("MetodoPago"), d.MetodoDePago},
            {QStringLiteral("Cuenta"), d.NumCtaPago},
            {QStringLiteral("SelloCFD"), t.SelloCFD},
            {QStringLiteral("Comentario"), s.Comentarios},
            {QStringLiteral("CondicionesDePago"), d.CondicionesDePago},
            {QStringLiteral("TipoProceso"), ine.TipoProceso},
            {QStringLiteral("TipoComite"), ine.TipoComite},
            {QStringLiteral("IdContabilidadNacional"), ine.IdContabilidadNacional.trimmed()},
            {QStringLiteral("ClaveEntidad"), ine.ClaveEntidad},
            {QStringLiteral("Ambito"), ine.Ambito},
            {QStringLiteral("IdContabilidadEstatal"), ine.IdContabilidadEstatal.trimmed()},
            {QStringLiteral("UsoCFDI"), QString()},
            {QStringLiteral("SelloSAT"), t.SelloSAT},
            {QStringLiteral("GlobalPerodicidad"), QString()},
            {QStringLiteral("GlobalMeses"), QString()},
            {QStringLiteral("GlobalAno"), QString()},
            {QStringLiteral("RegimenReceptor"), QString()}};
}

void GuardaFactura32(TContexto& ctx, const TFactura32& f, const QString& serieDada, const QString& folio,
                     const QString& timbrado, bool conRegistroCFDI) {
    // Bound as NULL an absent series would match no note.
    const QString serie = serieDada.isNull() ? QStringLiteral("") : serieDada;
    const QString uuid = LeeTimbreFiscal(timbrado).UUID;
    const TFilasFactura filas = FilasFactura32(f, folio.toLongLong());
    platform::db::enDocumento(ctx.cnn, [&] {
        if (conRegistroCFDI)
            InsertaRegistroCFDI(ctx, RegistroCFDI32(f.Solicitud, serie, folio, timbrado));
        InsertaFilasFactura(ctx, filas, serie);
        // A note is free, or kept for this very folio while it was stamped; one another invoice took
        // meanwhile is never taken from it.
        for (const TNotaFactura& n : f.Notas)
            if (platform::db::execCount(
                    ctx.cnn,
                    QStringLiteral(
                        "UPDATE Tbl_App_Saldos SET FechaFactura = :fecha, Factura = :folio, ClienteFactura = "
                        ":cliente, SerieFactura = :serie, UUIDFactura = :uuid WHERE Id = :id AND "
                        "(COALESCE(Factura, '0') = '0' OR (Factura = :folio AND COALESCE(SerieFactura, '') = "
                        ":serie AND UUIDFactura IS NULL))"),
                    {{QStringLiteral("fecha"), f.FechaNotas},
                     {QStringLiteral("folio"), folio},
                     {QStringLiteral("cliente"), f.Solicitud.Cliente},
                     {QStringLiteral("serie"), serie},
                     {QStringLiteral("uuid"), uuid},
                     {QStringLiteral("id"), n.Id}}) != 1)
                throw EFactura(
                    QStringLiteral("La nota %1 ya está en otra factura; la factura %2%3 no se guardó con "
                                   "ella.")
                        .arg(n.Id)
                        .arg(serie, folio));
        FijaCreditosFacturados(ctx, f.Notas);
        // The total the stamped document states; the one worked out here when it states none.
        bool ok = false;
        const double total = LeeDocumento32(timbrado).Total.toDouble(&ok);
        CreditoAFactura(ctx, f.Notas, ok ? total : f.Importes.Total, uuid);
    });
}
