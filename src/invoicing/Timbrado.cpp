/*
 * Gets sealed invoices stamped, keeping a journal row per series and folio in Tbl_App_Timbrados so
 * that an interrupted send is neither lost nor blindly repeated. `TClienteTimbrado` loads the
 * settings, reports progress and hands the document to `TTimbrador`, which finds or creates the
 * row and goes to the provider or to the cloud. The row is committed as Enviado before the network
 * call, and afterwards moves to Timbrado, Fallido or EnviadoDesconocido. A received stamp passes
 * `TimbreAjeno` before it is stored. The remaining functions read that journal, word the
 * provider's answers, show the credits and release the notes of a cancelled invoice.
 */
#include "invoicing/Timbrado.h"

#include "invoicing/ConfiguracionId.h"
#include "invoicing/TimbreFiscal.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

#include <QXmlStreamReader>

using platform::db::exec;
using platform::db::text;
using platform::net::HttpError;
using platform::net::NetError;
using platform::net::SoapHttpError;

namespace {

// One table serves both directions, state to text and text to state. The texts are stored in the
// journal and compared in SQL, so changing one would leave existing rows unrecognised.
const QList<QPair<TEstadoTimbrado, QString>>& nombres() {
    static const QList<QPair<TEstadoTimbrado, QString>> n = {
        {TEstadoTimbrado::Sellado, QStringLiteral("Sellado")},
        {TEstadoTimbrado::Enviado, QStringLiteral("Enviado")},
        {TEstadoTimbrado::Timbrado, QStringLiteral("Timbrado")},
        {TEstadoTimbrado::Fallido, QStringLiteral("Fallido")},
        {TEstadoTimbrado::EnviadoDesconocido, QStringLiteral("EnviadoDesconocido")}};
    return n;
}

// An unknown or empty name reads as Sellado, which `Timbrar` treats as never sent: it replaces the
// sealed text and sends without asking for an earlier stamp.
TEstadoTimbrado estadoDe(const QString& nombre) {
    for (const auto& [e, n] : nombres())
        if (n == nombre)
            return e;
    return TEstadoTimbrado::Sellado;
}

// The seal the issuer put on the document, for the query by seal (the 3.2 document spells it
// in lower case).
QString selloDe(const QString& xml) {
    // Looks at the root element only and returns there, whether or not it has a seal. Text that is
    // not XML ends the loop with an error and gives an empty seal.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = r.attributes();
            return a.hasAttribute(QStringLiteral("Sello")) ? a.value(QStringLiteral("Sello")).toString()
                                                           : a.value(QStringLiteral("sello")).toString();
        }
    return {};
}

// The issuer's seal the stamp says it covers.
QString selloCFDDe(const QString& timbrado) {
    // `name()` is the local name, so the stamp is found under any namespace prefix and at any
    // depth. The result is empty if there is no stamp.
    QXmlStreamReader r(timbrado);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement &&
            r.name() == QLatin1String("TimbreFiscalDigital")) {
            const QXmlStreamAttributes a = r.attributes();
            return a.hasAttribute(QStringLiteral("SelloCFD"))
                       ? a.value(QStringLiteral("SelloCFD")).toString()
                       : a.value(QStringLiteral("selloCFD")).toString();
        }
    return {};
}

// How references were written before: series and folio joined, ambiguous. A document sent then
// is known to the provider by it.
QString referenciaAnterior(const QString& serie, const QString& folio) {
    // Ambiguous because series "A1" with folio "1" and series "A" with folio "11" both give "A11".
    return serie + folio;
}

// A receipt has no series: bound as NULL it would match no row.
QString sinNulo(const QString& serie) {
    return serie.isNull() ? QStringLiteral("") : serie;
}

QString sinXml() {
    return QStringLiteral("El servicio de timbrado respondió sin el XML timbrado: no se sabe si el "
                          "documento quedó timbrado.");
}

// The UUID inside the stamped XML wins; the one in the answer's separate stamp data is used only
// when the XML yields none.
QString uuidDe(const QString& xml, const std::optional<TTimbre33>& timbre) {
    const QString uuid = UUIDTimbrado(xml);
    return uuid.isEmpty() && timbre ? timbre->UUID : uuid;
}

QString excepcion(const QString& mensaje) {
    return QStringLiteral("Error generado en el proceso de timbrado. Mensaje: ") + mensaje;
}

// An HTTP status the provider gives when it may have stamped before failing.
bool respuestaIncierta(int status) {
    // A 503 therefore ends as EnviadoDesconocido and is looked into on the next try, while a 401
    // ends as Fallido.
    return status >= 500;
}

} // namespace

QString NombreEstado(TEstadoTimbrado estado) {
    for (const auto& [e, n] : nombres())
        if (e == estado)
            return n;
    return {};
}

// An address that already ends in ".svc" is used as it is, whichever service is asked for.
// Otherwise one final slash is removed before adding the path, so "host/" and "host" both give
// "host/WSTFD.svc".
QString DireccionServicio(const TAjustesTimbrado& a, TServicioFEL servicio) {
    const QString d = a.DireccionFEL.trimmed();
    if (d.endsWith(QLatin1String(".svc")))
        return d;
    return (d.endsWith(u'/') ? d.chopped(1) : d) + TServicioTimbrado::Ruta(servicio);
}

// Credentials and certificate data come from the numbered configuration, the rest from the global
// settings. Without a `Configuracion` in the context the cloud and address fields keep their
// defaults. `Red` is not filled here; `TClienteTimbrado::Ajustes` adds the CA file.
TAjustesTimbrado LeeAjustesTimbrado(TContexto& ctx) {
    namespace k = ajustes_timbrado;
    TAjustesTimbrado a;
    a.Usuario = LeeConfiguracionId(ctx, IdConf::CuentaFEL);
    a.Password = LeeConfiguracionId(ctx, IdConf::PasswordFEL);
    a.Certificado = LeeConfiguracionId(ctx, IdConf::Certificado);
    a.Llave = LeeConfiguracionId(ctx, IdConf::LlavePrivada);
    a.ClaveLlave = LeeConfiguracionId(ctx, IdConf::ClaveLlavePrivada);
    if (ctx.Configuracion) {
        TSistema& s = *ctx.Configuracion;
        // Only the exact text "1" turns the cloud on.
        a.Nube = s.LeerConf(k::kNube, QVGlobal) == QLatin1String("1");
        a.DireccionFEL = s.LeerConf(k::kDireccionFEL, QVGlobal);
        a.DireccionesNube.Timbrado = s.LeerConf(k::kNubeTimbrado, QVGlobal);
        a.DireccionesNube.Creditos = s.LeerConf(k::kNubeCreditos, QVGlobal);
        a.DireccionesNube.Cancelacion = s.LeerConf(k::kNubeCancelacion, QVGlobal);
        a.DireccionesNube.Token = s.LeerConf(k::kToken, QVGlobal);
    }
    return a;
}

// The separator keeps apart what plain joining mixes up: "A1-1" and "A-11" instead of "A11" twice.
// Without a series the folio stands alone, as in "16P".
QString ReferenciaTimbrado(const QString& serie, const QString& folio) {
    return serie.isEmpty() ? folio : serie + u'-' + folio;
}

// If several rows share the series and folio, the newest by Id is the one that counts. An empty
// series matches both NULL and '' in the table.
std::optional<TRegistroTimbrado> LeeRegistroTimbrado(TContexto& ctx, const QString& serie,
                                                     const QString& folio) {
    // Rows written before the key kept series and folio apart are found the same way.
    const auto row = platform::db::first(
        ctx.cnn,
        QStringLiteral("SELECT Id, Serie, Folio, Servicio, Estado, XmlSellado, XmlTimbrado, UUID, Mensaje, "
                       "Intentos, Referencia, Solicitud FROM Tbl_App_Timbrados WHERE COALESCE(Serie, '') = "
                       ":serie AND Folio = :folio ORDER BY Id DESC"),
        {{QStringLiteral("serie"), sinNulo(serie)}, {QStringLiteral("folio"), folio}});
    if (!row)
        return std::nullopt;
    TRegistroTimbrado r;
    r.Id = row->value(0).toLongLong();
    r.Serie = text(row->value(1));
    r.Folio = text(row->value(2));
    // `Referencia` is computed afresh while `Clave` keeps what the row was stored with.
    // `recuperar` compares the two to recognise a row from the time of joined references.
    r.Referencia = ReferenciaTimbrado(r.Serie, r.Folio);
    r.Servicio = text(row->value(3));
    r.Estado = estadoDe(text(row->value(4)));
    r.XmlSellado = text(row->value(5));
    r.XmlTimbrado = text(row->value(6));
    r.UUID = text(row->value(7));
    r.Mensaje = text(row->value(8));
    r.Intentos = row->value(9).toInt();
    r.Clave = text(row->value(10));
    r.Solicitud = text(row->value(11));
    return r;
}

// The states in which the provider may hold a stamp not received here. `porProveedor` asks for it
// before sending such a document again.
bool EstadoIncierto(TEstadoTimbrado estado) {
    return estado == TEstadoTimbrado::Enviado || estado == TEstadoTimbrado::EnviadoDesconocido;
}

// The highest folio of a series that must not be given out again: those of stored invoices plus
// those in the journal that were sent or stamped. Sellado and Fallido rows do not count, so their
// numbers can be reused. The result is 0 when nothing was issued.
qint64 UltimoFolioEmitido(TContexto& ctx, const QString& serie) {
    const platform::db::Params p{{QStringLiteral("serie"), sinNulo(serie)}};
    // The state names are added to a copy, because the first query has no placeholders for them.
    platform::db::Params estados = p;
    estados.insert(QStringLiteral("sellado"), NombreEstado(TEstadoTimbrado::Sellado));
    estados.insert(QStringLiteral("fallido"), NombreEstado(TEstadoTimbrado::Fallido));
    qint64 ultimo = 0;
    // Folios are stored as text: compared here as numbers.
    const auto mayor = [&](QSqlQuery q) {
        // Compared as text, "99" would come after "100". Folios that are not whole numbers, such
        // as "16P", fail the conversion and are passed over.
        while (q.next()) {
            bool ok = false;
            const qint64 folio = text(q.value(0)).trimmed().toLongLong(&ok);
            if (ok && folio > ultimo)
                ultimo = folio;
        }
    };
    mayor(exec(ctx.cnn, QStringLiteral("SELECT Folio FROM Tbl_App_CFDIs WHERE COALESCE(Serie, '') = :serie"),
               p));
    mayor(exec(ctx.cnn,
               QStringLiteral("SELECT Folio FROM Tbl_App_Timbrados WHERE COALESCE(Serie, '') = :serie AND "
                              "Estado <> :sellado AND Estado <> :fallido"),
               estados));
    return ultimo;
}

// Gives an SQL condition to embed in a larger query, whose folio and series columns are passed by
// name. It holds when the journal has a row for them that was sent or stamped, so it leaves out
// documents merely sealed or refused. NULL and empty series are treated as equal on both sides.
QString CondicionTimbradoPendiente(const QString& columnaFolio, const QString& columnaSerie) {
    // Column names and the journal's own state names only: nothing here comes from a user.
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM Tbl_App_Timbrados T WHERE T.Folio = %1 AND COALESCE(T.Serie, "
               "'') = COALESCE(%2, '') AND T.Estado IN ('%3', '%4', '%5'))")
        .arg(columnaFolio, columnaSerie, NombreEstado(TEstadoTimbrado::Enviado),
             NombreEstado(TEstadoTimbrado::EnviadoDesconocido), NombreEstado(TEstadoTimbrado::Timbrado));
}

// Returns the reason for turning a stamp away, or an empty text when it may be stored. `registro`
// is the document's own journal row. The checks run from the cheapest to the ones that query the
// database.
QString TimbreAjeno(TContexto& ctx, const QString& xmlSellado, const QString& xmlTimbrado, qint64 registro) {
    const QString uuid = UUIDTimbrado(xmlTimbrado);
    if (uuid.isEmpty())
        return sinXml();
    const QString sello = selloDe(xmlSellado);
    // The stamp repeats the seal it certifies, so equal seals tie it to the document sent. If the
    // sealed text has no readable seal this comparison is skipped and the UUID search decides.
    if (!sello.isEmpty() && selloCFDDe(xmlTimbrado) != sello)
        return QStringLiteral("El timbre recibido (UUID %1) es de otro documento: su sello no es el del "
                              "documento enviado. No se guardó.")
            .arg(uuid);
    // The document's own row is left out of the journal search, so finding its stamp again is no
    // conflict. The search in Tbl_App_CFDIs has no such exception: a UUID stored there turns the
    // stamp away.
    const platform::db::Params p{{QStringLiteral("uuid"), uuid}, {QStringLiteral("id"), registro}};
    const bool guardado =
        platform::db::first(
            ctx.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Timbrados WHERE UUID = :uuid AND Id <> :id"), p)
            .has_value() ||
        platform::db::first(ctx.cnn, QStringLiteral("SELECT Id FROM Tbl_App_CFDIs WHERE UUID = :uuid"),
                            {{QStringLiteral("uuid"), uuid}})
            .has_value();
    if (guardado)
        return QStringLiteral("El timbre recibido (UUID %1) ya está guardado para otro documento. No se "
                              "guardó.")
            .arg(uuid);
    return {};
}

// The last message is the general one, with the response code added for WSCFDI33: "Error!!!", the
// message, " - ", the detail, " - " and the code. One particular code puts a piece of advice
// before it.
QStringList MensajesRechazo(const TRespuestaTFD& r, TServicioFEL servicio) {
    QStringList m;
    QString texto =
        QStringLiteral("Error!!!") + r.MensajeError + QStringLiteral(" - ") + r.MensajeErrorDetallado;
    if (servicio == TServicioFEL::WSCFDI33) {
        if (r.CodigoRespuesta == QLatin1String("CFDI40225"))
            m << QStringLiteral(
                "Si usted es persona física en el régimen simplificado de confianza, y factura a "
                "una persona moral, debe de retener el 1.25% de ISR");
        texto += QStringLiteral(" - ") + r.CodigoRespuesta;
    }
    m << texto;
    return m;
}

// Recognises a refusal that means a stamp already exists, by its code or, failing that, by the
// wording. Both messages are joined with a space and lower-cased first, so capitals do not matter.
// `porProveedor` then looks for that stamp instead of recording a failure.
bool YaTimbrado(const TRespuestaTFD& r) {
    if (r.CodigoRespuesta.trimmed() == QLatin1String("307"))
        return true;
    const QString t = (r.MensajeError + u' ' + r.MensajeErrorDetallado).toLower();
    return t.contains(QStringLiteral("timbre previo")) ||
           t.contains(QStringLiteral("previamente timbrado")) ||
           t.contains(QStringLiteral("ya fue timbrado")) || t.contains(QStringLiteral("ya ha sido timbrado"));
}

QString ResumenCreditos(const TRespuestaCreditos& r) {
    QString s = QStringLiteral("-- ÚLTIMOS 5 PAQUETES ADQUIRIDOS --\r\n");
    // The size is unsigned, so subtracting 5 from a shorter list would wrap around to a huge
    // index. With 7 packages the loop starts at 2 and shows indexes 2 to 6; with 3 it starts at 0.
    const size_t desde = r.Paquetes.size() > 5 ? r.Paquetes.size() - 5 : 0;
    for (size_t i = desde; i < r.Paquetes.size(); ++i) {
        const TDetallesPaqueteCreditos& p = r.Paquetes[i];
        // The locale is fixed so the month's name comes out in Spanish whatever the workstation's
        // language. A package without an expiry date shows a blank.
        const QString vence = p.FechaVencimiento
                                  ? QLocale(QLocale::Spanish, QLocale::Mexico)
                                        .toString(p.FechaVencimiento->date(), QStringLiteral("dd/MMM/yyyy"))
                                  : QString();
        s += u'*' + p.Paquete + QStringLiteral(". Usados: ") + QString::number(p.TimbresUsados) +
             QStringLiteral(", Restantes: ") + QString::number(p.TimbresRestantes) +
             QStringLiteral(", En Uso: ") + (p.EnUso ? QStringLiteral("Si") : QStringLiteral("No")) +
             QStringLiteral(", Expiración: ") + vence + QStringLiteral("\r\n");
    }
    return s;
}

TTimbrador::TTimbrador(TContexto& ctx, TAjustesTimbrado ajustes) : ctx_(ctx), a_(std::move(ajustes)) {}

// The callback is optional: without one, progress is dropped.
void TTimbrador::estado(const QString& texto) {
    if (Estado)
        Estado(texto);
}

// Updates the object and its row together, in a transaction committed before returning, so the
// state is on record before the caller's next step. The row must already have its Id. Series,
// folio and stored reference are left alone. A database error leaves through the exception that
// `TClienteTimbrado::Timbrar` catches.
void TTimbrador::guardar(TRegistroTimbrado& r, TEstadoTimbrado estado, const QString& mensaje) {
    r.Estado = estado;
    r.Mensaje = mensaje;
    platform::db::Transaction tx(ctx_.cnn);
    exec(ctx_.cnn,
         QStringLiteral(
             "UPDATE Tbl_App_Timbrados SET Estado = :estado, XmlSellado = :sellado, Solicitud = :solicitud, "
             "XmlTimbrado = :timbrado, UUID = :uuid, Mensaje = :mensaje, Intentos = :intentos, Servicio = "
             ":servicio, FechaEstado = :fecha WHERE Id = :id"),
         {{QStringLiteral("estado"), NombreEstado(estado)},
          {QStringLiteral("sellado"), r.XmlSellado},
          {QStringLiteral("solicitud"), r.Solicitud},
          {QStringLiteral("timbrado"), r.XmlTimbrado},
          {QStringLiteral("uuid"), r.UUID},
          {QStringLiteral("mensaje"), mensaje},
          {QStringLiteral("intentos"), r.Intentos},
          {QStringLiteral("servicio"), r.Servicio},
          {QStringLiteral("fecha"), platform::Clock::now()},
          {QStringLiteral("id"), r.Id}});
    tx.commit();
}

// Ends an attempt that brought no stamp: the messages are stored joined by line breaks and
// returned as a list, with the XML empty.
TResultadoTimbrado TTimbrador::terminar(TRegistroTimbrado& r, TEstadoTimbrado fin,
                                        const QStringList& mensajes) {
    guardar(r, fin, mensajes.join(u'\n'));
    return {fin, {}, mensajes};
}

// The single way to the Timbrado state for a stamp that has just arrived, whether from a send or
// from a query, by provider or cloud.
TResultadoTimbrado TTimbrador::timbrado(TRegistroTimbrado& r, const QString& xml, const QString& uuid,
                                        QStringList& mensajes) {
    // Only a stamp of the very document sent is stored as this one.
    const QString ajeno = TimbreAjeno(ctx_, r.XmlSellado, xml, r.Id);
    if (!ajeno.isEmpty()) {
        mensajes << ajeno;
        // Left as unknown and not as failed: the document was sent and its own stamp may exist.
        // The folio therefore stays taken, and the row does not keep the foreign XML.
        return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
    }
    r.XmlTimbrado = xml;
    r.UUID = uuid;
    // The empty message clears the one an earlier failed attempt may have left in the row.
    guardar(r, TEstadoTimbrado::Timbrado, {});
    estado(QStringLiteral("Timbrado exitoso, guardando factura..."));
    return {TEstadoTimbrado::Timbrado, xml, {}};
}

// Can be called again for the same series and folio: a stamped document returns its stored XML
// without going to the network, and an unfinished one goes on from its row. `solicitud` is kept
// beside the sealed text and replaced under the same condition.
TResultadoTimbrado TTimbrador::Timbrar(TServicioFEL servicio, const QString& serie, const QString& folio,
                                       const QByteArray& xmlSellado, const QString& solicitud) {
    std::optional<TRegistroTimbrado> previo = LeeRegistroTimbrado(ctx_, serie, folio);
    // Equal seals mean the same document. Sealing different content under a used folio gives
    // another seal, and the caller gets a failure with the stored row untouched.
    if (previo && previo->Estado == TEstadoTimbrado::Timbrado) {
        // A number already stamped for another document never lends it its stamp.
        if (selloCFDDe(previo->XmlTimbrado) != selloDe(QString::fromUtf8(xmlSellado)))
            return {TEstadoTimbrado::Fallido,
                    {},
                    {QStringLiteral("El folio %1 ya está timbrado para otro documento (UUID %2); revisa el "
                                    "consecutivo de facturas.")
                         .arg(serie + folio, previo->UUID)}};
        return {TEstadoTimbrado::Timbrado, previo->XmlTimbrado, {}};
    }
    TRegistroTimbrado r;
    if (!previo) {
        // For a new row both references are equal, so `recuperar` will not try the old joined form
        // for it.
        r.Referencia = r.Clave = ReferenciaTimbrado(serie, folio);
        r.Serie = serie;
        r.Folio = folio;
        r.Estado = TEstadoTimbrado::Sellado;
        r.XmlSellado = QString::fromUtf8(xmlSellado);
        r.Solicitud = solicitud;
        platform::db::Transaction tx(ctx_.cnn);
        // The row is created and committed before anything is sent, with zero attempts; its Id is
        // what later updates go by.
        r.Id = platform::db::insertReturningId(
            ctx_.cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Timbrados (Referencia, Serie, Folio, Estado, XmlSellado, Solicitud, "
                "Intentos, FechaEstado) VALUES (:ref, :serie, :folio, :estado, :xml, :solicitud, 0, :fecha) "
                "RETURNING Id"),
            {{QStringLiteral("ref"), r.Referencia},
             {QStringLiteral("serie"), serie},
             {QStringLiteral("folio"), folio},
             {QStringLiteral("estado"), NombreEstado(TEstadoTimbrado::Sellado)},
             {QStringLiteral("xml"), r.XmlSellado},
             {QStringLiteral("solicitud"), r.Solicitud},
             {QStringLiteral("fecha"), platform::Clock::now()}});
        tx.commit();
    } else {
        r = *previo;
        // A document that may already be stamped keeps its sealed text: a stamp found later
        // must belong to what was sent.
        if (r.Estado == TEstadoTimbrado::Sellado || r.Estado == TEstadoTimbrado::Fallido) {
            // From Sellado or Fallido the newly sealed text replaces the old one, as nothing
            // stamped can correspond to it. In the uncertain states `xmlSellado` is ignored and
            // the stored text is sent again.
            r.XmlSellado = QString::fromUtf8(xmlSellado);
            r.Solicitud = solicitud;
        }
    }
    // The cloud is used just for WSCFDI33; with WSTFD the setting has no effect. The choice
    // reaches the row with the next `guardar`, and a retry may take a different route from the
    // first attempt if the setting has changed.
    r.Servicio =
        a_.Nube && servicio == TServicioFEL::WSCFDI33 ? QStringLiteral("NUBE") : QStringLiteral("FEL");
    estado(QStringLiteral("Enviando XML para timbrado..."));
    return r.Servicio == QLatin1String("NUBE") ? porNube(r) : porProveedor(servicio, r);
}

// Has three outcomes: a successful answer with this document's stamp, an answer with
// `OperacionExitosa` false when the queries found none, and nullopt when the provider could not be
// asked. The caller must keep the last two apart, since only the second allows a new send.
std::optional<TRespuestaTFD> TTimbrador::recuperar(const TServicioTimbrado& s, const TRegistroTimbrado& r,
                                                   QStringList& mensajes) {
    estado(QStringLiteral("Consultando timbre previo..."));
    // A stamp of another document (another series and folio that read alike) is not this one's.
    const auto propio = [&](const TRespuestaTFD& q) {
        // A successful query is not enough: it must bring XML, and the XML must pass the same
        // check as a fresh stamp.
        return q.OperacionExitosa && !q.XMLResultado.isEmpty() &&
               TimbreAjeno(ctx_, r.XmlSellado, q.XMLResultado, r.Id).isEmpty();
    };
    try {
        TRespuestaTFD q = s.ConsultarTimbrePorReferencia(a_.Usuario, a_.Password, r.Referencia);
        if (propio(q))
            return q;
        // A row from before references carried their separator may have been sent under the old
        // one. Its stamp may be another document's that reads alike, which `propio` turns away.
        if (const QString anterior = referenciaAnterior(r.Serie, r.Folio);
            r.Clave != r.Referencia && anterior != r.Referencia) {
            // For a row stored as "A41" the first query asks for "A-41" and this one for "A41".
            // Without a series both forms are the same and the query is not repeated.
            q = s.ConsultarTimbrePorReferencia(a_.Usuario, a_.Password, anterior);
            if (propio(q))
                return q;
        }
        const QString sello = selloDe(r.XmlSellado);
        // The 3.2 service has no query by seal: the reference is all it knows.
        if (!sello.isEmpty() && s.Servicio() == TServicioFEL::WSCFDI33) {
            // Last resort, independent of how the reference was written: the seal belongs to this
            // exact document.
            q = s.ConsultarTimbrePorSello(a_.Usuario, a_.Password, sello);
            if (propio(q))
                return q;
        }
        // An empty answer, not nullopt: the provider was reached and has no stamp that fits.
        return TRespuestaTFD{};
    } catch (const NetError& e) {
        // One failed query gives up the whole search, because an incomplete one cannot prove there
        // is no stamp.
        mensajes << QStringLiteral("No se pudo consultar si la factura ya fue timbrada: ") + e.message();
        return std::nullopt;
    }
}

// Sends to the provider, first settling an earlier attempt left uncertain. An outcome that does
// not clearly say the document was refused ends as EnviadoDesconocido, so that the next attempt
// asks before sending.
TResultadoTimbrado TTimbrador::porProveedor(TServicioFEL servicio, TRegistroTimbrado& r) {
    TServicioTimbrado s(servicio, DireccionServicio(a_, servicio), a_.Red);
    QStringList mensajes;
    // The answer to an earlier send never came: ask for the stamp before sending again.
    if (EstadoIncierto(r.Estado)) {
        const std::optional<TRespuestaTFD> q = recuperar(s, r, mensajes);
        if (!q) {
            // Nothing is sent while it is unknown whether a stamp exists: a second send could
            // stamp the document twice. The attempt count does not change either.
            return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
        }
        if (q->OperacionExitosa)
            return timbrado(r, q->XMLResultado, uuidDe(q->XMLResultado, q->Timbre), mensajes);
        estado(QStringLiteral("El proveedor no tiene timbre de este documento, enviándolo de nuevo..."));
    }
    // Counted and stored before the call. If the program stops while waiting, the row says Enviado
    // and the next attempt begins with the query.
    r.Intentos += 1;
    guardar(r, TEstadoTimbrado::Enviado, {});
    try {
        const TRespuestaTFD t = s.TimbrarCFDI(a_.Usuario, a_.Password, r.XmlSellado, r.Referencia);
        if (t.OperacionExitosa) {
            // Success without XML leaves nothing to store, yet the provider may have stamped it,
            // so the state is uncertain and not failed.
            if (t.XMLResultado.trimmed().isEmpty()) {
                mensajes << sinXml();
                return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
            }
            return timbrado(r, t.XMLResultado, uuidDe(t.XMLResultado, t.Timbre), mensajes);
        }
        if (YaTimbrado(t)) {
            // The refusal itself says a stamp exists, so it is fetched. If it cannot be had, or is
            // another document's, the state stays unknown and the refusal is added to any message
            // from the query.
            const std::optional<TRespuestaTFD> q = recuperar(s, r, mensajes);
            if (q && q->OperacionExitosa)
                return timbrado(r, q->XMLResultado, uuidDe(q->XMLResultado, q->Timbre), mensajes);
            mensajes << MensajesRechazo(t, servicio);
            return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
        }
        mensajes << MensajesRechazo(t, servicio);
        // An explicit refusal: the folio is free again and the next attempt may send a corrected
        // document.
        return terminar(r, TEstadoTimbrado::Fallido, mensajes);
    } catch (const HttpError& e) {
        // A connection that failed before the request could arrive is a plain failure; once it may
        // have arrived, a stamp may exist.
        const TEstadoTimbrado fin =
            e.mayHaveArrived() ? TEstadoTimbrado::EnviadoDesconocido : TEstadoTimbrado::Fallido;
        mensajes << excepcion(e.message());
        return terminar(r, fin, mensajes);
    } catch (const SoapHttpError& e) {
        const TEstadoTimbrado fin =
            respuestaIncierta(e.status()) ? TEstadoTimbrado::EnviadoDesconocido : TEstadoTimbrado::Fallido;
        mensajes << excepcion(e.message());
        return terminar(r, fin, mensajes);
    } catch (const NetError& e) {
        // A fault, or an answer that cannot be read, does not say the document was refused: the
        // service may have stamped it before failing.
        mensajes << excepcion(e.message());
        return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
    }
}

// Sends to the cloud service and reads its result code. Unlike `porProveedor` it makes no query
// first, so a row in an uncertain state is sent again with its stored text.
TResultadoTimbrado TTimbrador::porNube(TRegistroTimbrado& r) {
    TNubeTimbrado nube(a_.DireccionesNube, a_.Red);
    QStringList mensajes;
    r.Intentos += 1;
    guardar(r, TEstadoTimbrado::Enviado, {});
    try {
        const TRespuestaNube n = nube.Timbrar(r.XmlSellado.toUtf8());
        // Code "000" means stamped. The UUID of the answer is preferred and the one in the XML
        // fills in when it is empty; `timbrado` still checks the XML itself.
        if (n.Codigo == QLatin1String("000"))
            return timbrado(r, n.Xml, n.Uuid.isEmpty() ? uuidDe(n.Xml, std::nullopt) : n.Uuid, mensajes);
        if (n.Codigo == QLatin1String("9999")) {
            mensajes << QStringLiteral(
                            "Sin créditos de facturación!... Contacta a tu vendedor para adquirir más "
                            "créditos de timbrado, gracias!")
                     << n.Errmsg;
        } else if (n.Codigo.isEmpty() && n.Status == 200) {
            // Without a code the answer refuses nothing.
            mensajes << QStringLiteral("El servicio de timbrado respondió sin código: no se sabe si el "
                                       "documento quedó timbrado.");
            return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
        } else if (n.Codigo.isEmpty()) {
            mensajes << QStringLiteral("Error HTTP %1: %2").arg(n.Status).arg(n.StatusText);
            // Without a code the HTTP status decides: a 502 leaves the result unknown, a 404 goes
            // on to Fallido below.
            if (respuestaIncierta(n.Status)) {
                return terminar(r, TEstadoTimbrado::EnviadoDesconocido, mensajes);
            }
        } else {
            mensajes << QStringLiteral("Error: ") + n.Errmsg;
        }
        // Reached by lack of credits, by any other code and by HTTP errors below 500, all of them
        // read as not stamped.
        return terminar(r, TEstadoTimbrado::Fallido, mensajes);
    } catch (const HttpError& e) {
        // The cloud cannot be asked whether it stamped: the state says so until a retry.
        const TEstadoTimbrado fin =
            e.mayHaveArrived() ? TEstadoTimbrado::EnviadoDesconocido : TEstadoTimbrado::Fallido;
        mensajes << excepcion(e.message());
        return terminar(r, fin, mensajes);
    }
}

// Copies the notes of a cancelled invoice to the archive and then frees them to be invoiced again.
// Returns how many were freed, 0 when the invoice had none.
int ArchivaFacturaCancelada(TContexto& ctx, const QString& serie, const QString& folio) {
    // Two sets of parameters: the date and the user are placeholders of the archive insert alone.
    const platform::db::Params clave{{QStringLiteral("folio"), folio}, {QStringLiteral("serie"), serie}};
    platform::db::Params archivo = clave;
    archivo.insert(QStringLiteral("fecha"), platform::Clock::now());
    archivo.insert(QStringLiteral("usuario"), ctx.ConfUsuario);
    return platform::db::enDocumentoCon(ctx.cnn, [&] {
        // The archive repeats the notes' columns in their order and adds the date and the user.
        exec(ctx.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosFacturasCanceladas SELECT S.*, :fecha, :usuario FROM "
                 "Tbl_App_Saldos S WHERE S.Factura = :folio AND COALESCE(S.SerieFactura, '') = :serie"),
             archivo);
        // Must come after the copy: once Factura is '0' the notes can no longer be found by their
        // folio.
        const int libres = platform::db::execCount(
            ctx.cnn,
            QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '0' WHERE Factura = :folio AND "
                           "COALESCE(SerieFactura, '') = :serie"),
            clave);
        return libres;
    });
}

TClienteTimbrado::TClienteTimbrado(TContexto& ctx, TAvanceTimbrado* avance)
    : ctx_(ctx), avance_(AvanceDe(avance)) {}

// Reads the settings on each call, so a change in the configuration applies to the next operation.
// The CA file is set only when one was given, leaving the network default otherwise.
TAjustesTimbrado TClienteTimbrado::Ajustes() {
    avance_.Estado(QStringLiteral("Cargando Configuración..."));
    TAjustesTimbrado a = LeeAjustesTimbrado(ctx_);
    if (!ArchivoCA.isEmpty())
        a.Red.caFile = ArchivoCA;
    return a;
}

// The entry point with progress and messages: it runs `TTimbrador` and turns a database error into
// a Fallido result, so the caller receives a result in that case too.
TResultadoTimbrado TClienteTimbrado::Timbrar(TServicioFEL servicio, const QString& serie,
                                             const QString& folio, const QByteArray& xmlSellado,
                                             const QString& solicitud) {
    avance_.Inicio(QStringLiteral("Timbrando CFDi"), false);
    avance_.Estado(QStringLiteral("Creando Xml..."));
    TAjustesTimbrado a = Ajustes();
    // The cloud has no part in WSTFD, so the setting is turned off here before the attempt starts.
    if (servicio == TServicioFEL::WSTFD)
        a.Nube = false;
    TResultadoTimbrado r;
    try {
        TTimbrador t(ctx_, a);
        // Captures this object, which outlives `t`, since the stamper is local to this block.
        t.Estado = [this](const QString& texto) { avance_.Estado(texto); };
        r = t.Timbrar(servicio, serie, folio, xmlSellado, solicitud);
    } catch (const platform::db::DbError& e) {
        // The state could not be stored: nothing is sent without it.
        r.Estado = TEstadoTimbrado::Fallido;
        r.Mensajes << QStringLiteral("No se pudo guardar el estado del timbrado: ") + e.message();
    }
    avance_.Fin();
    // The messages come after the progress has been closed. A successful result carries none, so
    // showing them all as errors is right.
    for (const QString& m : r.Mensajes)
        avance_.Mensaje(m, platform::ui::Icon::Error);
    return r;
}

// For callers that need just the XML. Empty covers both a refusal and an unknown outcome, with the
// reasons already shown; a caller that must tell them apart uses `Timbrar`.
QString TClienteTimbrado::Timbrado(TServicioFEL servicio, const QString& serie, const QString& folio,
                                   const QByteArray& xmlSellado, const QString& solicitud) {
    const TResultadoTimbrado r = Timbrar(servicio, serie, folio, xmlSellado, solicitud);
    return r.Estado == TEstadoTimbrado::Timbrado ? r.Xml : QString();
}

// Shows the available credits and returns the summary text. The text is empty after an error and
// also when the cloud answers, because its message is shown but not returned.
QString TClienteTimbrado::ConsultarCreditos(TServicioFEL servicio) {
    using platform::ui::Icon;
    avance_.Inicio(QStringLiteral("Consultando Timbres"), false);
    avance_.Estado(QStringLiteral("Solicitando Información..."));
    const TAjustesTimbrado a = Ajustes();
    QString resumen;
    if (servicio == TServicioFEL::WSCFDI33 && a.Nube) {
        try {
            // The cloud identifies the account by the company's RFC, where the provider below asks
            // for user and password.
            const TCreditosNube n = TNubeTimbrado(a.DireccionesNube, a.Red).ConsultarCreditos(ctx_.ConfRFC);
            avance_.Mensaje(n.Mensaje, n.Ok ? Icon::Information : Icon::Error);
        } catch (const NetError& e) {
            avance_.Mensaje(QStringLiteral("Error en la solicitud: ") + e.message(), Icon::Error);
        }
        avance_.Fin();
        return {};
    }
    TServicioTimbrado s(servicio, DireccionServicio(a, servicio), a.Red);
    try {
        const TRespuestaCreditos r = s.ConsultarCreditos(a.Usuario, a.Password);
        // The service answered but refused, so its own message is shown; `resumen` stays empty.
        if (!r.OperacionExitosa) {
            avance_.Mensaje(QStringLiteral("Error en solicitud de timbres: ") + r.MensajeError, Icon::Error);
        } else {
            resumen = ResumenCreditos(r);
            avance_.Mensaje(resumen, Icon::Information);
        }
    } catch (const NetError& e) {
        // The technical detail goes to the log while the user gets a general connection message.
        // This also covers an answer without a result, which arrives as the same exception type.
        platform::logWarning(QStringLiteral("Consulta de timbres"), e.message());
        avance_.Mensaje(QStringLiteral("Error de conexión con FEL, favor de checar conexión a la red"),
                        Icon::Error);
    }
    avance_.Fin();
    return resumen;
}
