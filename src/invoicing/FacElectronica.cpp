#include "invoicing/FacElectronica.h"

#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/core/Decimal.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/NumLetra.h"
#include "shell/Redondeo.h"

#include <QFile>
#include <QUrl>

using platform::net::NetError;

namespace {

QString cuatroDecimales(double v) {
    return platform::roundedDecimalText(v, 4, platform::Ties::AwayFromZero);
}

ReceptorR receptorRemota(const std::optional<TCliente32>& c) {
    ReceptorR r;
    r.referencia = QString();
    r.pais = QString::fromUtf8("México");
    if (!c) {
        r.RFC = kRfcPublicoEnGeneral;
        return r;
    }
    const std::pair<std::optional<QString> ReceptorR::*, const QString*> campos[] = {
        {&ReceptorR::NombreCliente, &c->Nombre},
        {&ReceptorR::Contacto, &c->Nombre},
        {&ReceptorR::emailContacto, &c->Correo},
        {&ReceptorR::TelefonoContacto, &c->Telefono},
        {&ReceptorR::RFC, &c->RFC},
        {&ReceptorR::Nombre, &c->RazonSocial},
        {&ReceptorR::calle, &c->Direccion},
        {&ReceptorR::noExterior, &c->Numeroext},
        {&ReceptorR::noInterior, &c->Numeroint},
        {&ReceptorR::colonia, &c->Colonia},
        {&ReceptorR::localidad, &c->Localidad},
        {&ReceptorR::municipio, &c->Ciudad},
        {&ReceptorR::codigoPostal, &c->CP}};
    for (const auto& [campo, valor] : campos)
        r.*campo = valor->trimmed();
    // The state goes as the record keeps it.
    r.estado = c->Estado;
    return r;
}

std::vector<ConceptoR> conceptosRemota(const TFactura32& f) {
    std::vector<ConceptoR> c;
    const TImportes32& i = f.Importes;
    const auto concepto = [](QString cantidad, QString unidad, QString codigo, QString descripcion,
                             QString unitario, QString importe) {
        ConceptoR k;
        k.cantidad = std::move(cantidad);
        k.unidad = std::move(unidad);
        k.noIdentificacion = std::move(codigo);
        k.descripcion = std::move(descripcion);
        k.valorUnitario = std::move(unitario);
        k.importe = std::move(importe);
        k.DetalleConcepto = DetallesConcepto{};
        return k;
    };
    if (f.Solicitud.Opciones.Global) {
        QStringList notas;
        for (const TNotaFactura& n : f.Notas)
            notas << QString::number(n.Id);
        c.push_back(
            concepto(QStringLiteral("1"), QStringLiteral("N/A"), QStringLiteral("N/A"),
                     QStringLiteral("Factura contiene las notas: ") + notas.join(QStringLiteral(", ")),
                     TextoNumero(RedondeaDecimales(i.Subtotal, 4)), TextoNumero(i.Subtotal)));
        return c;
    }
    for (const TLinea32& l : i.Lineas)
        c.push_back(concepto(
            cuatroDecimales(l.Cantidad), l.Unidad.trimmed().isEmpty() ? QStringLiteral("Pza.") : l.Unidad,
            QString::number(l.Codigo), l.Nombre, cuatroDecimales(l.Precio), TextoImporte(l.Importe)));
    return c;
}

// The note whose header gives the rates, payment method and account: the last with a line.
const TNotaFactura& ultimaNota(const TFactura32& f) {
    const int id = f.Importes.Lineas.back().Nota;
    for (const TNotaFactura& n : f.Notas)
        if (n.Id == id)
            return n;
    return f.Notas.back();
}

// The exception's kind as the user is told it, before the message.
QString claseDe(const NetError& e) {
    if (dynamic_cast<const platform::net::HttpError*>(&e))
        return QStringLiteral("HttpError");
    if (dynamic_cast<const platform::net::SoapFault*>(&e))
        return QStringLiteral("SoapFault");
    if (dynamic_cast<const platform::net::SoapHttpError*>(&e))
        return QStringLiteral("SoapHttpError");
    return QStringLiteral("NetError");
}

} // namespace

std::vector<TConcepto32> ConceptosGuardadosRemota(const std::vector<ConceptoR>& enviados) {
    std::vector<TConcepto32> c;
    for (const ConceptoR& k : enviados) {
        bool esCodigo = false;
        const int codigo = k.noIdentificacion.value_or(QString()).toInt(&esCodigo);
        c.push_back({k.cantidad.toDouble(),
                     k.unidad.value_or(QString()),
                     {},
                     k.descripcion.value_or(QString()),
                     k.valorUnitario.toDouble(),
                     k.importe.toDouble(),
                     esCodigo ? codigo : 0});
    }
    return c;
}

QString DireccionConexionRemota(const QString& direccionFEL) {
    const QString d = direccionFEL.trimmed();
    if (d.endsWith(QLatin1String(".asmx"), Qt::CaseInsensitive))
        return d;
    QUrl u(d.contains(QLatin1String("://")) ? d : QStringLiteral("https://") + d);
    u.setPath(ConexionRemotaSoap::Ruta());
    u.setQuery(QString());
    return d.isEmpty() ? QString() : u.toString();
}

TAjustesRemota LeeAjustesRemota(TContexto& ctx) {
    TAjustesRemota a;
    a.Cuenta.Usuario = LeeConfiguracionId(ctx, IdConf::RFCFEL);
    a.Cuenta.Cuenta = LeeConfiguracionId(ctx, IdConf::CuentaFEL);
    a.Cuenta.Password = LeeConfiguracionId(ctx, IdConf::PasswordFEL);
    a.Direccion = DireccionConexionRemota(LeeAjustesTimbrado(ctx).DireccionFEL);
    return a;
}

ComprobanteRemota ComprobanteDeFactura(const TFactura32& f, const TEmisor32& emisor) {
    const TImportes32& i = f.Importes;
    const TOpcionesFactura& op = f.Solicitud.Opciones;
    const TNotaFactura& nota = ultimaNota(f);
    ComprobanteRemota c;
    c.formaDePago = f.FormaDePago;
    c.condicionesDePago = f.CondicionesDePago;
    c.subTotal = TextoNumero(i.Subtotal);
    c.descuento = QStringLiteral("0");
    c.Moneda = QStringLiteral("MXN");
    c.total = TextoNumero(i.Total);
    c.metodoDePago = nota.MetodoPago;
    c.LugarExpedicion = emisor.Contacto5;
    if (!nota.Cuenta.trimmed().isEmpty())
        c.NumCtaPago = nota.Cuenta.trimmed();
    c.Receptor = receptorRemota(f.Cliente);
    c.Conceptos = conceptosRemota(f);
    ImpuestosR imp;
    imp.totalImpuestosRetenidos = TextoNumero(i.Retenido());
    imp.totalImpuestosTrasladados = TextoNumero(i.Trasladado());
    if (op.Retencion || op.RetencionISR) {
        imp.Retenciones.emplace();
        if (op.Retencion)
            imp.Retenciones->push_back(
                {QStringLiteral("IVA"), TextoNumero(i.IVARetenido),
                 QStringLiteral("IVA (IVA ") + TextoNumero(op.TasaRetencionIVA) + QStringLiteral("%)")});
        if (op.RetencionISR)
            imp.Retenciones->push_back(
                {QStringLiteral("ISR"), TextoNumero(i.ISRRetenido),
                 QStringLiteral("ISR (ISR ") + TextoNumero(op.TasaRetencionISR) + QStringLiteral("%)")});
    }
    // One row per tax and rate, the IVA first, as the local document has them.
    imp.Traslados.emplace();
    for (const QString& impuesto : {QStringLiteral("IVA"), QStringLiteral("IEPS")})
        for (const TTraslado32& t : i.Traslados) {
            if (t.Impuesto != impuesto)
                continue;
            const QString tasa = TextoNumero(t.Tasa);
            imp.Traslados->push_back({t.Impuesto, tasa, TextoNumero(t.Importe),
                                      impuesto == QLatin1String("IVA")
                                          ? QStringLiteral("IVA (IVA ") + tasa + QStringLiteral("%)")
                                          : impuesto});
        }
    c.Impuestos = imp;
    c.RegimenesFiscales = std::vector<RegimenFiscalR>{{emisor.Regimen}};
    if (i.ISH > 0) {
        ImpuestosLocalesR l;
        l.TotaldeTraslados = TextoNumero(i.ISH);
        l.TrasladosLocales = std::vector<TrasladoLocalR>{
            {QStringLiteral("ISH"), TextoNumero(i.TasaISH), TextoNumero(i.ISH), QStringLiteral("ISH")}};
        c.ComplementoImpuestosLocales = l;
    }
    c.ClaveCFDI = QStringLiteral("FAC");
    c.FechaTipoCambio = QStringLiteral("2014-12-04T00:00:00");
    c.ImporteConLetra = ImporteConLetra(i.Total);
    return c;
}

TFacElectronica::TFacElectronica(TContexto& ctx, TAvanceTimbrado* avance)
    : ctx_(ctx), avance_(AvanceDe(avance)) {}

TAjustesRemota TFacElectronica::ajustes() {
    TAjustesRemota a = LeeAjustesRemota(ctx_);
    if (!ArchivoCA.isEmpty())
        a.Red.caFile = ArchivoCA;
    return a;
}

TResultadoRemota TFacElectronica::Generar(const TSolicitudFactura& solicitud, const QDate& fechaFactura) {
    TResultadoRemota r;
    r.Plantilla = QStringLiteral("CFDi");
    avance_.Inicio(QStringLiteral("Facturación"), true);
    avance_.Estado(QStringLiteral("Creando Factura..."));
    TFactura32 f;
    ComprobanteRemota comprobante;
    try {
        f = LeeFactura32(ctx_, solicitud);
        for (const TNotaFactura& n : f.Notas)
            if (!platform::db::first(ctx_.cnn,
                                     QStringLiteral("SELECT Id FROM Tbl_App_Saldos WHERE Id = :id AND "
                                                    "COALESCE(Factura, '0') = '0'"),
                                     {{QStringLiteral("id"), n.Id}}))
                throw EFactura(QStringLiteral("La nota %1 ya está facturada, gracias!").arg(n.Id));
        comprobante = ComprobanteDeFactura(f, LeeEmisor32(ctx_));
        f.Conceptos = ConceptosGuardadosRemota(*comprobante.Conceptos);
    } catch (const std::exception& e) {
        r.Mensaje = MensajeDe(e);
        avance_.Fin();
        return r;
    }
    const TAjustesRemota a = ajustes();
    RespuestaOperacion respuesta;
    try {
        avance_.Estado(QStringLiteral("Enviando factura a FEL..."));
        respuesta = ConexionRemotaSoap(a.Direccion, a.Red).GenerarCFDIv32(a.Cuenta, comprobante);
    } catch (const NetError& e) {
        r.Mensaje = claseDe(e) +
                    QStringLiteral(" Error generado en el proceso de enviado de factura a FEL. "
                                   "Mensaje: ") +
                    e.message();
        avance_.Fin();
        return r;
    }
    avance_.Fin();
    if (!respuesta.OperacionExitosa) {
        r.Rechazada = true;
        r.Mensaje = QString::fromUtf8("Creación de la factura fallida Error: ") + respuesta.ErrorGeneral +
                    QStringLiteral(", por favor intente de nuevo, gracias. Mas Detalles: ") +
                    respuesta.ErrorDetallado;
        return r;
    }
    r.Timbrado = respuesta.XML;
    r.UUID = UUIDTimbrado(r.Timbrado);
    const TDocumento32 doc = LeeDocumento32(r.Timbrado);
    if (r.UUID.isEmpty()) {
        r.Mensaje = QStringLiteral("El servicio de conexión remota dijo haber generado la factura, pero no "
                                   "mandó su XML timbrado; consúltala con el proveedor antes de generarla "
                                   "de nuevo.");
        return r;
    }
    // A document without series is stored with an empty one, as a search by series finds it.
    r.Folio = {doc.Serie.isNull() ? QStringLiteral("") : doc.Serie, doc.Folio.toLongLong(), {}};
    const TArchivosCfdi archivos = ArchivosCfdi(ctx_, r.Folio.Referencia(), r.UUID);
    r.Carpeta = archivos.Carpeta;
    r.ArchivoXml = archivos.Xml;
    r.ArchivoPdf = archivos.Pdf;
    r.ArchivoQR = archivos.QR;
    r.Factura.Solicitud = solicitud;
    f.FechaNotas = QDateTime(fechaFactura, platform::Clock::now().time());
    factura_ = f;
    r.Fin = TFinEmision::Incompleta;
    try {
        EscribeXmlTimbrado(r.Carpeta + r.ArchivoXml, r.Timbrado);
        platform::db::enDocumento(ctx_.cnn, [&] {
            InsertaRegistroCFDI(ctx_, RegistroCFDI32(solicitud, r.Folio.Serie, r.Folio.Numero(), r.Timbrado));
        });
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("La factura %1 quedó timbrada (UUID %2), pero no se pudo guardar: %3")
                        .arg(r.Folio.Referencia(), r.UUID, MensajeDe(e));
        return r;
    }
    textoQR_ = QStringLiteral("?re=") + doc.RfcEmisor + QStringLiteral("&rr=") + doc.RfcReceptor +
               QStringLiteral("&tt=") + TextoNumero(doc.Total.toDouble()) + QStringLiteral("&id=") + r.UUID;
    Completar(r);
    return r;
}

bool TFacElectronica::Completar(TResultadoEmision& r) {
    if (!factura_)
        return false;
    try {
        if (!QFile::exists(r.Carpeta + r.ArchivoXml))
            EscribeXmlTimbrado(r.Carpeta + r.ArchivoXml, r.Timbrado);
        GuardaFactura32(ctx_, *factura_, r.Folio.Serie, r.Folio.Numero(), r.Timbrado,
                        !FolioOcupado(ctx_, r.Folio, true));
        r.Fin = TFinEmision::Emitida;
        r.Mensaje.clear();
    } catch (const std::exception& e) {
        r.Mensaje = QStringLiteral("La factura %1 quedó timbrada (UUID %2) y su XML guardado en %3, pero no "
                                   "se guardaron sus registros: %4")
                        .arg(r.Folio.Referencia(), r.UUID, r.Carpeta + r.ArchivoXml, MensajeDe(e));
        return false;
    }
    SalidasFactura(ctx_, r, textoQR_);
    return true;
}

namespace {

// What the user is told of one mail the service was asked for.
QString mensajeEnvio(const RespuestaOperacion& e, const QString& correo) {
    return e.OperacionExitosa ? QString(QStringLiteral("Factura enviada correctamente al correo: ") + correo)
                              : QString(QString::fromUtf8("El envío de la factura al correo: ") + correo +
                                        QStringLiteral(" ha fallado, por las siguientes razones: ") +
                                        e.ErrorGeneral + QStringLiteral(", ") + e.ErrorDetallado +
                                        QString::fromUtf8(", Por favor corrige los datos y presiona el botón "
                                                          "\"Enviar de Nuevo\", Gracias!"));
}

} // namespace

QStringList TFacElectronica::EnviarCorreos(const QString& uuid, const QStringList& correos) {
    QStringList mensajes;
    const TAjustesRemota a = ajustes();
    avance_.Inicio(QStringLiteral("Correo Electrónico"), true);
    avance_.Estado(QStringLiteral("Enviando Correo..."));
    for (const QString& correo : correos) {
        if (correo.trimmed().isEmpty())
            continue;
        try {
            mensajes << mensajeEnvio(
                ConexionRemotaSoap(a.Direccion, a.Red).EnviarCFDI(a.Cuenta, uuid, correo), correo);
        } catch (const NetError& e) {
            mensajes << e.message();
        }
    }
    avance_.Fin();
    return mensajes;
}

QString TFacElectronica::Reenviar(const QString& uuid, const QString& correo) {
    const TAjustesRemota a = ajustes();
    avance_.Inicio(QStringLiteral("Correo Electrónico"), true);
    avance_.Estado(QStringLiteral("Enviando Correo..."));
    QString mensaje;
    try {
        mensaje =
            mensajeEnvio(ConexionRemotaSoap(a.Direccion, a.Red).EnviarCFDI(a.Cuenta, uuid, correo), correo);
    } catch (const NetError& e) {
        platform::logWarning(QStringLiteral("Reenvío de factura"), e.message());
        mensaje = QString::fromUtf8("Error de conexión con FEL, por favor verifica tu conexión a internet!");
    }
    avance_.Fin();
    return mensaje;
}
