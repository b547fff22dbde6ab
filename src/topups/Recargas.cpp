/*
 * Charges top-ups and bill payments at the provider, keeps their local records and loads the
 * provider's catalogue. A stored movement is sent by AplicaRecargasServicios, which first claims
 * its row in the database so that two tills do not charge it together. When a charge gets no
 * answer its fate is asked about rather than sending it again, and the answer is kept in a
 * response row, where code "000" is an approval and is not overwritten. Catalogue reloads are
 * fetched in full before the stored rows change. The settings calls and the link for the sales
 * screen use the same slots and progress callbacks.
 */
#include "topups/Recargas.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QLocale>
#include <QUrl>
#include <QXmlStreamReader>
#include <stdexcept>

using namespace platform::db;

namespace {

// In this text %1 is the movement number; in the next two it is the provider's own message.
const char* const kRecFalloConexion =
    "Fallo de conexión. No se pudo hacer la aplicación del movimiento No. %1 por favor revísalo y "
    "reinténtalo en el registro de movimientos, gracias!";
const char* const kRecCajero =
    "No se pudo realizar la transacción: %1, por favor cambia la clave del cajero y "
    "reinténtalo en el registro de movimientos, gracias!";
const char* const kRecRechazo = "No se pudo realizar la transacción: %1, por favor revísalo y reinténtalo en "
                                "el registro de movimientos, gracias!";
const char* const kRecDesconocido =
    "No existe el movimiento No. %1 de recargas y servicios; no se envió nada al proveedor.";
const char* const kRecSinPagar = "El movimiento no puede reintentarse por que no fue pagado, gracias!";
const char* const kRecCatalogo =
    "Problemas al cargar los proveedores y productos de recargas y servicios!, por "
    "favor checa la conexión de red.";
const char* const kRecEnOtraCaja =
    "El movimiento No. %1 de recargas y servicios se está cobrando desde otra caja; no se envió de nuevo. "
    "Espera su respuesta y vuelve a cobrar la venta, gracias!";
const char* const kRecSinCodigo =
    "El proveedor no dijo si el movimiento No. %1 de recargas y servicios se cobró; no se envió de nuevo "
    "para no cobrarlo dos veces. ¿Deseas consultarlo otra vez?";
// Tries of the status check after a charge that got no answer.
constexpr int kRecConsultas = 7;
// Seconds a send's claim outlasts the longest this till can spend on it.
constexpr int kRecMargenEnvio = 60;

// Fills one %1, so a template used here must have exactly one. Texts without a placeholder are
// shown directly.
QString recTexto(const char* t, const QVariant& v) {
    return QString::fromUtf8(t).arg(v.toString());
}

// The settings the top-up windows write, and the context's field of each.
const std::pair<int, QString TConfCampos::*> kRecCampos[] = {
    {182, &TConfCampos::ConfRecargas},          {183, &TConfCampos::Rec_ClienteIdServ1},
    {184, &TConfCampos::Rec_ClienteIdServ2},    {185, &TConfCampos::Rec_TiendaIdServ1},
    {186, &TConfCampos::Rec_TiendaIdServ2},     {187, &TConfCampos::Rec_PDVIdServ1},
    {188, &TConfCampos::Rec_PDVIdServ2},        {189, &TConfCampos::Rec_CajeroCodigoServ1},
    {190, &TConfCampos::Rec_CajeroCodigoServ2}, {191, &TConfCampos::Rec_UrlServ1},
    {192, &TConfCampos::Rec_UrlServ2},          {193, &TConfCampos::Rec_TimeOutServ1},
    {194, &TConfCampos::Rec_TimeOutServ2},      {195, &TConfCampos::Rec_WSDLServ1},
    {196, &TConfCampos::Rec_WSDLServ2}};

// Reads by column name, so the order of kRecColumnasProducto does not matter, but each name used
// here must be in it: a missing column would read as 0 or empty. NULL numbers also become 0, which
// for a reference length means the reference is not used.
TProductoRecarga recProducto(const QSqlRecord& r) {
    TProductoRecarga p;
    const auto t = [&r](const char* n) { return text(r.value(QString::fromLatin1(n))); };
    const auto i = [&r](const char* n) { return r.value(QString::fromLatin1(n)).toInt(); };
    const auto d = [&r](const char* n) { return r.value(QString::fromLatin1(n)).toDouble(); };
    p.IdUnico = i("IdUnico");
    p.Id = i("Id");
    p.Nombre = t("Nombre");
    p.Referencia1 = t("Referencia1");
    p.Referencia2 = t("Referencia2");
    p.Referencia3 = t("Referencia3");
    p.TamRef1 = i("TamRef1");
    p.TamRef2 = i("TamRef2");
    p.TamRef3 = i("TamRef3");
    p.OrderDePrioridad = i("OrderDePrioridad");
    p.CargosExtrasClientes = d("CargosExtrasClientes");
    p.Monto = d("Monto");
    p.Comision = d("Comision");
    p.Categoria = i("Categoria");
    p.Legal = t("Legal");
    p.CarrierId = i("CarrierId");
    p.CarrierNombre = t("CarrierNombre");
    p.Service = i("Service");
    p.Info1 = t("Info1");
    p.Info2 = t("Info2");
    p.Info3 = t("Info3");
    return p;
}

// Shared by ProductosDe and Producto, so both queries deliver what recProducto expects. A new
// product field has to be added here, in recProducto and in the reload's UPDATE and INSERT.
const QString kRecColumnasProducto =
    QStringLiteral("IdUnico, Id, Nombre, Referencia1, Referencia2, Referencia3, TamRef1, TamRef2, TamRef3, "
                   "OrderDePrioridad, "
                   "CargosExtrasClientes, Monto, Comision, Categoria, Legal, CarrierId, CarrierNombre, "
                   "Service, Info1, Info2, "
                   "Info3");

// Fetched catalogue of one run, before it replaces the stored one.
struct RecCatalogo {
    QList<std::pair<Carrier, int>> carriers; // with their slot
    QList<TProductoRecarga> productos;
};

} // namespace

// Walks the XML by depth: level 1 is the list, level 2 a product, level 3 one of its fields. A
// product is collected in `p` and added to the list when its level 2 element ends. Bad structure,
// a product without a valid id or broken XML throws, so a caller gets a complete list or none.
QList<TProductoRecarga> LeerProductosRecarga(const QString& documento) {
    QXmlStreamReader r(documento);
    QList<TProductoRecarga> l;
    int nivel = 0;
    TProductoRecarga p;
    bool hayId = false;
    while (!r.atEnd()) {
        const auto tk = r.readNext();
        // The DTD comes before the root element, so a document that declares entities is refused
        // before a field is read and none of them gets expanded.
        if (tk == QXmlStreamReader::DTD || tk == QXmlStreamReader::EntityReference)
            throw std::runtime_error("El catálogo del proveedor declara entidades; no se acepta.");
        if (tk == QXmlStreamReader::StartElement) {
            ++nivel;
            // Another kind of answer, such as an error page in well-formed XML, must not pass as
            // an empty list: the reload would then delete the stored products it did not find.
            if (nivel == 1 && r.name() != QLatin1String("ArrayOfProduct"))
                throw std::runtime_error("El catálogo del proveedor no es una lista de productos.");
            if (nivel == 2) {
                // Cleared at each product's start; otherwise a field left out would keep the
                // previous product's value.
                p = {};
                hayId = false;
            }
            if (nivel == 3) {
                const QString n = r.name().toString();
                // readElementText consumes the field up to and including its end tag, so the loop
                // does not see that end and the level is taken back by hand just below. Text of
                // nested elements is included instead of being an error.
                const QString v = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                --nivel;
                // These numbers become 0 when blank or unreadable; ProductId is the only one whose
                // conversion is checked. Names are compared exactly, `LenghtRef1` with that
                // spelling included, and unknown fields are ignored.
                const auto entero = [&v] { return v.toInt(); };
                const auto real = [&v] { return v.toDouble(); };
                if (n == QLatin1String("ProductId")) {
                    bool ok = false;
                    p.Id = v.toInt(&ok);
                    if (!ok)
                        throw std::runtime_error(
                            "Un producto del catálogo no tiene un número de producto válido.");
                    hayId = true;
                } else if (n == QLatin1String("ProductName"))
                    p.Nombre = v;
                else if (n == QLatin1String("Reference1"))
                    p.Referencia1 = v;
                else if (n == QLatin1String("Reference2"))
                    p.Referencia2 = v;
                else if (n == QLatin1String("Reference3"))
                    p.Referencia3 = v;
                else if (n == QLatin1String("LenghtRef1"))
                    p.TamRef1 = entero();
                else if (n == QLatin1String("LenghtRef2"))
                    p.TamRef2 = entero();
                else if (n == QLatin1String("LenghtRef3"))
                    p.TamRef3 = entero();
                else if (n == QLatin1String("OrderPriority"))
                    p.OrderDePrioridad = entero();
                else if (n == QLatin1String("ExtraChargeEndClient"))
                    p.CargosExtrasClientes = real();
                else if (n == QLatin1String("Amount"))
                    p.Monto = real();
                else if (n == QLatin1String("FixedClientCommission"))
                    p.Comision = real();
                else if (n == QLatin1String("CategoryId"))
                    p.Categoria = entero();
                else if (n == QLatin1String("LegalInformation"))
                    p.Legal = v;
                else if (n == QLatin1String("CarrierId"))
                    p.CarrierId = entero();
                else if (n == QLatin1String("CarrierName"))
                    p.CarrierNombre = v;
                else if (n == QLatin1String("Info1"))
                    p.Info1 = v;
                else if (n == QLatin1String("Info2"))
                    p.Info2 = v;
                else if (n == QLatin1String("Info3"))
                    p.Info3 = v;
            }
        } else if (tk == QXmlStreamReader::EndElement) {
            if (nivel == 2) {
                // A product without its id cannot be told apart from the next one.
                if (!hayId)
                    throw std::runtime_error(
                        "Un producto del catálogo no tiene un número de producto válido.");
                l << p;
            }
            // Balances the ++nivel of products and root only; fields have already been discounted
            // above. With one `ArrayOfProduct` holding two products the level runs 1, 2, 1, 2, 1,
            // 0.
            --nivel;
        }
    }
    // atEnd() is also true after a parse error, so without this test a document cut off halfway
    // would pass as a shorter catalogue.
    if (r.hasError())
        throw std::runtime_error(QStringLiteral("El catálogo del proveedor no es XML válido: %1")
                                     .arg(r.errorString())
                                     .toStdString());
    return l;
}

// An empty result means approved, and callers use that to decide whether to show a warning.
QString MensajeRespuestaRecarga(const TransactionResponse& r) {
    if (r.ResponseCode.trimmed() == QLatin1String("000"))
        return {};
    // Code 130 gets the text that asks for a change of the clerk code; any other refusal gets the
    // general one. Both carry the provider's message.
    return recTexto(r.ResponseCode == QLatin1String("130") ? kRecCajero : kRecRechazo, r.ResponseMessage);
}

TRecargas::TRecargas(TContexto& ctx) : ctx_(ctx) {}

// Client for everything except charging and checking: catalogue, credentials, balances, payment
// notices and movement lists. It goes to the slot's Url with the general time-out, whereas
// cliente() uses the WSDL address. The slot's settings are read at each call, so a changed address
// applies to the next one.
ServiceSoap TRecargas::CrearClienteProveedor(int servicio) const {
    platform::net::HttpSettings s;
    s.caFile = Red.ArchivoCA;
    s.connectTimeoutSeconds = Red.EsperaConexion;
    s.timeoutSeconds = Red.EsperaGeneral;
    return ServiceSoap(RanuraRecargas(ctx_, servicio).Url, s);
}

// The charge and check clients post to the address the slot's WSDL describes: its location
// without the query that asks for the description.
ServiceSoap TRecargas::cliente(int servicio, bool cargo) const {
    const TRanuraRecargas r = RanuraRecargas(ctx_, servicio);
    platform::net::HttpSettings s;
    s.caFile = Red.ArchivoCA;
    s.connectTimeoutSeconds = Red.EsperaConexion;
    // The check's time-out is the starting value; it is replaced below when the client is for a
    // charge.
    s.timeoutSeconds = Red.EsperaConsulta;
    if (cargo) {
        // Read at every charge; an empty or zero setting must not mean waiting for ever.
        const int segundos = r.TimeOut.trimmed().isEmpty() ? 0 : EnteroRecargas(r.TimeOut);
        // A TimeOut of "45" waits 45 seconds; blank, "0" or a negative number falls back to
        // Red.EsperaCargo.
        s.timeoutSeconds = segundos > 0 ? segundos : Red.EsperaCargo;
    }
    QUrl url(r.WSDL.trimmed());
    // A null string removes the query together with its question mark; an empty non-null one would
    // leave a lone "?" at the end of the address.
    url.setQuery(QString());
    return ServiceSoap(url.toString(), s);
}

// The callbacks are optional, so the same operations run without a progress window.
void TRecargas::mensaje(const QString& texto) {
    if (Avance.Mensaje)
        Avance.Mensaje(texto);
}

void TRecargas::cerrar() {
    if (Avance.Cerrar)
        Avance.Cerrar();
}

// A movement without a stored answer does not compare equal to "000", so callers treat it as not
// yet approved.
QString TRecargas::CodigoRespuesta(int Id) {
    return text(scalar(ctx_.cnn,
                       QStringLiteral("SELECT ResponseCode FROM Tbl_Rec_Respuestas WHERE Movimiento = :m"),
                       {{QStringLiteral("m"), Id}}));
}

// Builds the provider's request from the stored movement and reports its sending state. `envios`
// is empty when the movement does not exist, 0 when it was not sent and higher once a send has
// been claimed. `hasta` is valid only while the row holds a claim time. `servicio` is left
// untouched for an unknown movement.
TransactionRequest TRecargas::solicitud(int Id, int& servicio, std::optional<int>& envios, QDateTime& hasta) {
    const auto m = first(ctx_.cnn,
                         QStringLiteral("SELECT IdProducto, Servicio, Monto, Referencia1, Referencia2, "
                                        "Referencia3, Envios, EnvioHasta FROM Tbl_Rec_Movimientos WHERE "
                                        "Id = :id"),
                         {{QStringLiteral("id"), Id}});
    envios.reset();
    hasta = {};
    if (!m)
        return {};
    // Anything other than 1, NULL included, counts as slot 2.
    servicio = m->value(1).toInt() == 1 ? 1 : 2;
    envios = m->value(6).toInt();
    if (!isNull(m->value(7)))
        hasta = m->value(7).toDateTime();
    // Credentials come from the current settings, not from the time of capture, so a retry after
    // the clerk code was changed goes out with the new one.
    const Credentials c = RanuraRecargas(ctx_, servicio).Credenciales();
    TransactionRequest r;
    r.ProductId = m->value(0).toInt();
    r.ClientId = c.ClientId;
    r.StoreId = c.StoreId;
    r.PosId = c.PosId;
    r.ClerkCode = c.ClerkCode;
    r.Amount = m->value(2).toDouble();
    r.Reference1 = text(m->value(3));
    r.Reference2 = text(m->value(4));
    r.Reference3 = text(m->value(5));
    // The movement's own id identifies the transaction to the provider. It is the same in the
    // charge and in later checks, so a check asks about that very charge.
    r.PosTransactionId = Id;
    return r;
}

// Returns the first answer, whatever its code, or nothing after kRecConsultas failed tries. Only
// NetError is retried; other exceptions reach the caller. An empty result therefore says that the
// provider could not be reached, not that the charge failed.
std::optional<TransactionResponse> TRecargas::consultar(const TransactionRequest& r, int servicio) {
    const ServiceSoap c = cliente(servicio, false);
    for (int i = 0; i < kRecConsultas; ++i) {
        try {
            return c.CheckTransaction(r);
        } catch (const platform::net::NetError& e) {
            platform::logWarning(QStringLiteral("ChecaRecargasServicios"),
                                 QStringLiteral("movimiento %1, intento %2: %3")
                                     .arg(r.PosTransactionId)
                                     .arg(i + 1)
                                     .arg(e.message()));
        }
    }
    return std::nullopt;
}

// One row per movement; an approval already stored is the only record of a charge and is never
// replaced.
void TRecargas::guardarRespuesta(int Id, const TransactionResponse& r, const QDateTime& fecha) {
    // Built once for both statements below. The message and the authorization are cut to 255
    // characters, and an invalid date is stored as NULL.
    Params p{{QStringLiteral("m"), Id},
             {QStringLiteral("codigo"), r.ResponseCode},
             {QStringLiteral("mensaje"), r.ResponseMessage.left(255)},
             {QStringLiteral("folio"), r.TransactionId},
             {QStringLiteral("fecha"),
              fecha.isValid() ? QVariant(fecha) : QVariant(QMetaType(QMetaType::QDateTime))},
             {QStringLiteral("autorizacion"), r.ProviderAuthorization.left(255)},
             {QStringLiteral("legal"), r.LegalInformation}};
    // Parameters info1 to info6 come from array positions 0 to 5.
    for (int i = 0; i < 6; ++i)
        p.insert(QStringLiteral("info%1").arg(i + 1), r.AditionalInfo[static_cast<size_t>(i)]);
    // The provider has answered: a lost session must not lose the only record of the charge.
    enDocumento(ctx_.cnn, [&] {
        // The condition leaves an approved row untouched: a stored "130" can become "000", but a
        // stored "000" stays whatever arrives later.
        const int n = execCount(
            ctx_.cnn,
            QStringLiteral(
                "UPDATE Tbl_Rec_Respuestas SET ResponseCode = :codigo, ResponseMessage = :mensaje, "
                "TransactionId = :folio, TransactionDate = :fecha, ProviderAuthorization = :autorizacion, "
                "LegalInformation = :legal, AditionalInfo1 = :info1, AditionalInfo2 = :info2, "
                "AditionalInfo3 = :info3, AditionalInfo4 = :info4, AditionalInfo5 = :info5, "
                "AditionalInfo6 = :info6 WHERE Movimiento = :m AND (ResponseCode IS NULL OR "
                "ResponseCode <> '000')"),
            p);
        // No updated row has two meanings: no answer is stored yet, or the stored one is an
        // approval. The SELECT tells them apart, so a row is inserted only in the first case and
        // an approved movement does not get a second one.
        if (n == 0 &&
            !scalar(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_Rec_Respuestas WHERE Movimiento = :m"),
                    {{QStringLiteral("m"), Id}})
                 .isValid())
            execCount(ctx_.cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_Rec_Respuestas (Movimiento, ResponseCode, ResponseMessage, "
                          "TransactionId, TransactionDate, ProviderAuthorization, LegalInformation, "
                          "AditionalInfo1, AditionalInfo2, AditionalInfo3, AditionalInfo4, AditionalInfo5, "
                          "AditionalInfo6) VALUES (:m, :codigo, :mensaje, :folio, :fecha, :autorizacion, "
                          ":legal, :info1, :info2, :info3, :info4, :info5, :info6)"),
                      p);
    });
}

// Charges one movement at most once. A stored approval ends it; a live claim of another till stops
// it with a warning; an earlier send is asked about first; otherwise the row is claimed, the
// charge sent and the answer stored. Each return without an approval leaves the movement in a
// state from which it can be called again.
void TRecargas::AplicaRecargasServicios(int Id) {
    auto& dlg = platform::ui::dialogs();
    // Two rounds at most: a till that loses the claim looks again at what the winner left.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // An approved movement was charged: sending it again would top the phone up twice.
        if (CodigoRespuesta(Id) == QLatin1String("000"))
            return;
        int servicio = 2;
        std::optional<int> envios;
        QDateTime hasta;
        const TransactionRequest r = solicitud(Id, servicio, envios, hasta);
        // No such movement: nothing is claimed or sent.
        if (!envios) {
            dlg.message(recTexto(kRecDesconocido, Id), platform::ui::Icon::Warning);
            return;
        }
        // A send of another till still on its way is unknown to the provider's check.
        if (hasta.isValid() && hasta > platform::Clock::now()) {
            dlg.message(recTexto(kRecEnOtraCaja, Id), platform::ui::Icon::Warning);
            return;
        }
        mensaje(QStringLiteral("Transmitiendo pago de recargas y servicios, Movimiento No. %1").arg(Id));
        // The destructor closes the progress window on every way out of the round: return,
        // continue or exception.
        struct Cierre {
            TRecargas* r;
            ~Cierre() { r->cerrar(); }
        } cierre{this};
        std::optional<TransactionResponse> respuesta;
        // A charge sent before whose fate is unknown is asked about first; only a provider that
        // answers with a code that it holds no approval gets the charge again.
        if (*envios > 0) {
            // Envios above 0 means a send was claimed before, perhaps with its answer lost. If the
            // check gives no coded answer the charge must not be repeated, so the method leaves
            // with the count unchanged and the next call asks again.
            respuesta = consultarConCodigo(Id, r, servicio);
            if (!respuesta)
                return;
            // A code other than "000" empties `respuesta`, which opens the way to the charge
            // below. An approval is kept, skips the charge and is simply stored.
            if (respuesta->ResponseCode != QLatin1String("000"))
                respuesta.reset();
        }
        if (!respuesta) {
            const ServiceSoap c = cliente(servicio, true);
            // Optional hook, run after the movement was read and before the claim. If another till
            // takes the row in between, the claim below finds a changed count.
            if (AntesDeEnviar)
                AntesDeEnviar();
            // Claimed and committed before it goes out, so a charge whose answer is lost is still
            // on record, and only by the till that saw the count as it is; the claim also tells
            // the other tills until when this send may still be on its way.
            const int espera = c.Red().timeoutSeconds +
                               kRecConsultas * (Red.EsperaConexion + Red.EsperaConsulta) + kRecMargenEnvio;
            // The claim is one conditional UPDATE, so the database decides the winner. If two
            // tills both read Envios as 0, the first sets it to 1; the second still looks for 0,
            // changes no row and gets false. An expired or NULL EnvioHasta does not block the
            // claim.
            const bool mio =
                execCount(ctx_.cnn,
                          QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Envios = Envios + 1, EnvioHasta = "
                                         ":hasta WHERE Id = :id AND Envios = :visto AND (EnvioHasta IS "
                                         "NULL OR EnvioHasta <= :ahora)"),
                          {{QStringLiteral("id"), Id},
                           {QStringLiteral("visto"), *envios},
                           {QStringLiteral("hasta"), platform::Clock::now().addSecs(espera)},
                           {QStringLiteral("ahora"), platform::Clock::now()}}) == 1;
            // The next round reads everything again. It may find the winner's approval, its claim
            // still running, or a released claim with a higher count, which leads to a check
            // instead of a charge.
            if (!mio)
                continue;
            // The claim ends with this till's part: from then on the send is one whose answer
            // the next check finds.
            struct Suelta {
                TRecargas* r;
                int id;
                ~Suelta() {
                    // An exception must not leave a destructor, as the program would end. If the
                    // release cannot be written it is only logged, and the claim lapses by itself
                    // once EnvioHasta has passed.
                    try {
                        execCount(r->ctx_.cnn,
                                  QStringLiteral("UPDATE Tbl_Rec_Movimientos SET EnvioHasta = NULL WHERE "
                                                 "Id = :id"),
                                  {{QStringLiteral("id"), id}});
                    } catch (const DbError& e) {
                        platform::logWarning(QStringLiteral("AplicaRecargasServicios"), e.message());
                    }
                }
            } suelta{this, Id};
            try {
                // When this block ends the claim is released, before guardarRespuesta runs. A till
                // that arrives in between sees Envios above 0 and asks the provider instead of
                // charging.
                respuesta = c.DoTransaction(r);
            } catch (const platform::net::NetError& e) {
                platform::logWarning(QStringLiteral("AplicaRecargasServicios"),
                                     QStringLiteral("movimiento %1: %2").arg(Id).arg(e.message()));
                // A network failure does not tell whether the charge went through, so the provider
                // is asked and the charge is not repeated. Without a coded answer the method ends
                // with Envios already raised, and the next call starts with a check.
                respuesta = consultarConCodigo(Id, r, servicio);
                if (!respuesta)
                    return;
            }
        }
        // Refusals are shown and also stored, so the log keeps their reason; an approval gives an
        // empty text and no message.
        const QString aviso = MensajeRespuestaRecarga(*respuesta);
        if (!aviso.isEmpty())
            dlg.message(aviso, platform::ui::Icon::Warning);
        // Slot 1 is dated with the provider's own time, slot 2 with this till's clock.
        guardarRespuesta(Id, *respuesta, servicio == 1 ? respuesta->TransactionDate : platform::Clock::now());
        return;
    }
    // Reached only when the claim was lost in both rounds; this till has sent nothing.
    dlg.message(recTexto(kRecEnOtraCaja, Id), platform::ui::Icon::Warning);
}

// Asks until there is an answer with a code or the user gives up. An empty result means the
// charge's fate is still unknown, and callers must not take it as a refusal.
std::optional<TransactionResponse> TRecargas::consultarConCodigo(int Id, const TransactionRequest& r,
                                                                 int servicio) {
    auto& dlg = platform::ui::dialogs();
    for (;;) {
        const std::optional<TransactionResponse> respuesta = consultar(r, servicio);
        if (!respuesta) {
            dlg.message(recTexto(kRecFalloConexion, Id), platform::ui::Icon::Warning);
            return std::nullopt;
        }
        if (!respuesta->ResponseCode.isEmpty())
            return respuesta;
        // An answer without a code says nothing about the charge: it stays held.
        platform::logWarning(QStringLiteral("ChecaRecargasServicios"),
                             QStringLiteral("movimiento %1: respuesta sin código").arg(Id));
        // Each "yes" starts a new round of checks through consultar; "no" leaves the movement as
        // it was, with nothing stored.
        if (!dlg.ask(recTexto(kRecSinCodigo, Id)))
            return std::nullopt;
    }
}

// False covers both a refusal and an unknown result, so it is no ground for charging again;
// Reintentar uses checar for that reason.
bool TRecargas::ChecaRecargasServicios(int Id) {
    return checar(Id) == Consulta::Aprobada;
}

// Asks about a movement without charging it and stores the answer. Aprobada and Rechazada rest on
// a code from the provider or, for an approval, on the stored answer. Incierta means the movement
// does not exist or no coded answer was obtained, and then nothing is stored.
TRecargas::Consulta TRecargas::checar(int Id) {
    auto& dlg = platform::ui::dialogs();
    if (CodigoRespuesta(Id) == QLatin1String("000"))
        return Consulta::Aprobada;
    int servicio = 2;
    std::optional<int> envios;
    QDateTime hasta;
    const TransactionRequest r = solicitud(Id, servicio, envios, hasta);
    if (!envios) {
        dlg.message(recTexto(kRecDesconocido, Id), platform::ui::Icon::Warning);
        return Consulta::Incierta;
    }
    mensaje(QStringLiteral("Checando pago de recargas y servicios, Movimiento No. %1").arg(Id));
    // Closes the progress window on each return below and on an exception.
    struct Cierre {
        TRecargas* r;
        ~Cierre() { r->cerrar(); }
    } cierre{this};
    const std::optional<TransactionResponse> respuesta = consultarConCodigo(Id, r, servicio);
    if (!respuesta)
        return Consulta::Incierta;
    const QString& codigo = respuesta->ResponseCode;
    // Code 130 is shown for both slots because the clerk code has to be changed. Other refusals
    // are shown for slot 2 only: a "005" from slot 1 is stored without a message.
    if (codigo == QLatin1String("130") || (codigo != QLatin1String("000") && servicio != 1))
        dlg.message(MensajeRespuestaRecarga(*respuesta), platform::ui::Icon::Warning);
    // Here both slots keep the provider's date, unlike after a charge, since the check may run
    // long after the transaction.
    guardarRespuesta(Id, *respuesta, respuesta->TransactionDate);
    return codigo == QLatin1String("000") ? Consulta::Aprobada : Consulta::Rechazada;
}

void TRecargas::Reintentar(int Id) {
    const QVariant nota =
        scalar(ctx_.cnn, QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :id"),
               {{QStringLiteral("id"), Id}});
    // A movement whose Nota is NULL, 0 or negative counts as unpaid and is not even checked.
    if (isNull(nota) || nota.toInt() <= 0) {
        platform::ui::dialogs().message(QString::fromUtf8(kRecSinPagar));
        return;
    }
    // Only a check that says with a code that the charge did not happen lets it go again.
    if (checar(Id) == Consulta::Rechazada)
        AplicaRecargasServicios(Id);
}

// ---------------------------------------------------------------------------------------------
// Catalogue

void TRecargas::CargarProductosyProveedores(int Ventana) {
    // With top-ups switched off nothing is loaded and the stored catalogue stays; CargarCatalogo
    // reports this as success.
    if (ctx_.ConfRecargas != QLatin1String("1"))
        return;
    // Value 1 reports to the AvanceInicio callbacks, any other to those of the normal progress
    // window. The reference avoids a copy, so the chosen member must stay unchanged during the
    // load.
    const TAvanceRecargas& a = Ventana == 1 ? AvanceInicio : Avance;
    const auto decir = [&a](const char* texto) {
        if (a.Mensaje)
            a.Mensaje(QString::fromUtf8(texto));
    };
    const auto punto = [&a] {
        if (a.Punto)
            a.Punto();
    };
    // Closes the progress window when the method ends, also by an exception, except for Ventana 1,
    // whose window is left open here.
    struct Cierre {
        const TAvanceRecargas& a;
        bool cerrar;
        ~Cierre() {
            if (cerrar && a.Cerrar)
                a.Cerrar();
        }
    } cierre{a, Ventana != 1};
    decir(Ventana == 1 ? "Consultando proveedores de recargas y servicios disponibles con RPM..."
                       : "Consultando proveedores disponibles con RPM...");
    // Everything is collected in memory first. A network or parsing error throws before the
    // database is touched, and the old catalogue remains usable.
    RecCatalogo nuevo;
    for (int servicio : {1, 2}) {
        // A slot without WSDL is not asked. Its stored carriers are then not marked as current and
        // are deleted below.
        if (RanuraRecargas(ctx_, servicio).WSDL.isEmpty())
            continue;
        for (const Carrier& c : CrearClienteProveedor(servicio).GetAvailableCarriers()) {
            // The slot is kept beside the carrier because the tables identify one by Id and
            // Service together; the same Id may occur in both slots.
            nuevo.carriers.append({c, servicio});
            punto();
        }
    }
    decir(Ventana == 1 ? "Consultando productos de recargas y servicios disponibles con RPM..."
                       : "Consultando productos disponibles con RPM...");
    for (const auto& [c, servicio] : nuevo.carriers) {
        const TRanuraRecargas r = RanuraRecargas(ctx_, servicio);
        // Without a client id the slot's carriers stay in the list but no products are requested
        // for them, so their stored products are removed.
        if (r.ClienteId.isEmpty())
            continue;
        const QString documento =
            CrearClienteProveedor(servicio).GetProductsByCarrier(r.Credenciales(), c.CarrierId);
        for (TProductoRecarga p : LeerProductosRecarga(documento)) {
            // The provider's document has no field for the slot, so it is added here; it is part
            // of the key used below.
            p.Service = servicio;
            nuevo.productos << p;
            punto();
        }
    }

    // Everything is here: the stored catalogue is replaced as a whole or not at all. Rows that
    // stay keep their IdUnico.
    Connection& cnn = ctx_.cnn;
    enDocumento(cnn, [&] {
        // All rows are marked old, those fetched are marked current, and what is still old is
        // deleted. With A and B stored and B and C fetched, B is updated, C inserted and A
        // removed. The three steps only work in this order.
        exec(cnn, QStringLiteral("UPDATE Tbl_Rec_Carriers SET Actualizado = 0"));
        for (const auto& [c, servicio] : nuevo.carriers) {
            const Params p{{QStringLiteral("id"), c.CarrierId},
                           {QStringLiteral("servicio"), servicio},
                           {QStringLiteral("nombre"), c.CarrierName.left(255)}};
            // An update that finds no row means the carrier is new, and it is inserted. Deleting
            // and inserting everything would give new IdUnico values, which the capture window
            // holds while it is open.
            if (execCount(cnn,
                          QStringLiteral(
                              "UPDATE Tbl_Rec_Carriers SET Nombre = :nombre, Actualizado = 1 WHERE Id = :id "
                              "AND Service = :servicio"),
                          p) == 0)
                execCount(cnn,
                          QStringLiteral(
                              "INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (:id, "
                              ":nombre, 1, :servicio)"),
                          p);
        }
        exec(cnn, QStringLiteral("DELETE FROM Tbl_Rec_Carriers WHERE Actualizado = 0"));
        // Same marking for the products, whose key is Id, CarrierId and Service together.
        exec(cnn, QStringLiteral("UPDATE Tbl_Rec_Productos SET Actualizado = 0"));
        for (const TProductoRecarga& x : nuevo.productos) {
            // One parameter set serves both statements. Names and reference captions are cut to
            // 255 characters; Legal and the Info texts are stored whole.
            const Params p{{QStringLiteral("id"), x.Id},
                           {QStringLiteral("carrier"), x.CarrierId},
                           {QStringLiteral("servicio"), x.Service},
                           {QStringLiteral("nombre"), x.Nombre.left(255)},
                           {QStringLiteral("r1"), x.Referencia1.left(255)},
                           {QStringLiteral("r2"), x.Referencia2.left(255)},
                           {QStringLiteral("r3"), x.Referencia3.left(255)},
                           {QStringLiteral("t1"), x.TamRef1},
                           {QStringLiteral("t2"), x.TamRef2},
                           {QStringLiteral("t3"), x.TamRef3},
                           {QStringLiteral("orden"), x.OrderDePrioridad},
                           {QStringLiteral("cargo"), x.CargosExtrasClientes},
                           {QStringLiteral("monto"), x.Monto},
                           {QStringLiteral("comision"), x.Comision},
                           {QStringLiteral("categoria"), x.Categoria},
                           {QStringLiteral("legal"), x.Legal},
                           {QStringLiteral("carriernombre"), x.CarrierNombre.left(255)},
                           {QStringLiteral("i1"), x.Info1},
                           {QStringLiteral("i2"), x.Info2},
                           {QStringLiteral("i3"), x.Info3}};
            if (execCount(cnn,
                          QStringLiteral(
                              "UPDATE Tbl_Rec_Productos SET Nombre = :nombre, Referencia1 = :r1, "
                              "Referencia2 = :r2, Referencia3 = :r3, TamRef1 = :t1, TamRef2 = :t2, "
                              "TamRef3 = :t3, OrderDePrioridad = :orden, CargosExtrasClientes = :cargo, "
                              "Monto = :monto, Comision = :comision, Categoria = :categoria, Legal = :legal, "
                              "CarrierNombre = :carriernombre, Info1 = :i1, Info2 = :i2, Info3 = :i3, "
                              "Actualizado = 1 WHERE Id = :id AND CarrierId = :carrier AND Service = "
                              ":servicio"),
                          p) == 0)
                execCount(
                    cnn,
                    QStringLiteral(
                        "INSERT INTO Tbl_Rec_Productos (Id, Nombre, Referencia1, Referencia2, "
                        "Referencia3, TamRef1, TamRef2, TamRef3, OrderDePrioridad, "
                        "CargosExtrasClientes, Monto, Comision, Categoria, Legal, CarrierId, "
                        "CarrierNombre, Actualizado, Service, Info1, Info2, Info3) VALUES (:id, :nombre, "
                        ":r1, :r2, :r3, :t1, :t2, :t3, :orden, :cargo, :monto, :comision, :categoria, "
                        ":legal, :carrier, :carriernombre, 1, :servicio, :i1, :i2, :i3)"),
                    p);
        }
        // Removes the products that neither statement marked in this run, those of carriers no
        // longer offered included.
        exec(cnn, QStringLiteral("DELETE FROM Tbl_Rec_Productos WHERE Actualizado = 0"));
    });
}

// Tries twice at most and turns errors into a log entry, one message to the user and false, so
// callers need no handling of provider failures. A time-out ends it after one try, while other
// failures, such as an invalid document, get the second.
bool TRecargas::CargarCatalogo(int Ventana) {
    for (int intento = 0; intento < 2; ++intento) {
        try {
            CargarProductosyProveedores(Ventana);
            return true;
        } catch (const platform::net::HttpError& e) {
            platform::logWarning(QStringLiteral("CargarProductosyProveedores"), e.message());
            // A provider that let the time-out pass will not answer a moment later either, and
            // the program's start would wait for it once more.
            if (e.kind() == platform::net::HttpError::Kind::Timeout)
                break;
        } catch (const std::exception& e) {
            platform::logWarning(QStringLiteral("CargarProductosyProveedores"), QString::fromUtf8(e.what()));
        }
    }
    platform::ui::dialogs().message(QString::fromUtf8(kRecCatalogo), platform::ui::Icon::Warning);
    return false;
}

// The columns are read by position, so the SELECT must keep the order of the fields of
// TCarrierRecarga. Sorting by Id and then slot keeps the list's order stable between calls.
QList<TCarrierRecarga> TRecargas::Carriers() {
    QList<TCarrierRecarga> l;
    for (const QVariantList& r :
         rowValues(ctx_.cnn,
                   QStringLiteral("SELECT IdUnico, Id, Service, Nombre FROM Tbl_Rec_Carriers ORDER BY Id, "
                                  "Service")))
        l << TCarrierRecarga{r[0].toInt(), r[1].toInt(), r[2].toInt(), text(r[3])};
    return l;
}

// IdUnico breaks ties, so products with equal priority keep the same order each time.
QList<TProductoRecarga> TRecargas::ProductosDe(int carrier, int service) {
    QList<TProductoRecarga> l;
    for (const QSqlRecord& r :
         rows(ctx_.cnn,
              QStringLiteral("SELECT ") + kRecColumnasProducto +
                  QStringLiteral(" FROM Tbl_Rec_Productos WHERE CarrierId = :c AND Service = :s ORDER BY "
                                 "OrderDePrioridad, IdUnico"),
              {{QStringLiteral("c"), carrier}, {QStringLiteral("s"), service}}))
        l << recProducto(r);
    return l;
}

// All three values must match. An id left over from before a reload gives an empty result when its
// row is gone.
std::optional<TProductoRecarga> TRecargas::Producto(int idUnico, int carrier, int service) {
    const auto r = first(
        ctx_.cnn,
        QStringLiteral("SELECT ") + kRecColumnasProducto +
            QStringLiteral(" FROM Tbl_Rec_Productos WHERE IdUnico = :u AND CarrierId = :c AND "
                           "Service = :s"),
        {{QStringLiteral("u"), idUnico}, {QStringLiteral("c"), carrier}, {QStringLiteral("s"), service}});
    if (!r)
        return std::nullopt;
    return recProducto(*r);
}

// Only records the sale's intention; nothing goes to the provider. Envios starts at 0, which tells
// AplicaRecargasServicios that it may charge without asking first. The row keeps the provider's
// product Id and the name rather than IdUnico, so it does not depend on the catalogue row
// surviving a reload. Returns the new movement's id, which the sale line carries.
int TRecargas::GuardarMovimiento(const TProductoRecarga& p, double monto, const QString& ref1,
                                 const QString& ref2, const QString& ref3) {
    return static_cast<int>(insertReturningId(
        ctx_.cnn,
        QStringLiteral(
            "INSERT INTO Tbl_Rec_Movimientos (IdProducto, Servicio, Monto, Referencia1, Referencia2, "
            "Referencia3, Nombre, Status, Usuario, Envios) VALUES (:producto, :servicio, :monto, :r1, :r2, "
            ":r3, :nombre, 'Capturada', :usuario, 0) RETURNING Id"),
        {{QStringLiteral("producto"), p.Id},
         {QStringLiteral("servicio"), p.Service},
         {QStringLiteral("monto"), monto},
         {QStringLiteral("r1"), ref1.left(255)},
         {QStringLiteral("r2"), ref2.left(255)},
         {QStringLiteral("r3"), ref3.left(255)},
         {QStringLiteral("nombre"), p.Nombre.left(255)},
         {QStringLiteral("usuario"), ctx_.ConfUsuario}}));
}

// ---------------------------------------------------------------------------------------------
// Settings window

void TRecargas::GuardarConf(int Id, const QString& Valor) {
    // Updates an existing setting; it does not create a row when the id is missing.
    execCount(ctx_.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id"),
              {{QStringLiteral("valor"), Valor}, {QStringLiteral("id"), Id}});
    // The running program works from the context's copy, so it is changed too: saving id 193 also
    // sets Rec_TimeOutServ1. An id outside the table changes only the database.
    for (const auto& [id, campo] : kRecCampos)
        if (id == Id)
            ctx_.*campo = Valor;
}

// False means either that the provider refused the credentials or that it could not be asked; only
// the second case shows a message here.
bool TRecargas::ValidaCredenciales(const Credentials& c, int Service) {
    mensaje(QStringLiteral("Validando Credenciales..."));
    try {
        const bool ok = CrearClienteProveedor(Service).ValidateCredentials(c);
        cerrar();
        return ok;
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("ValidaCredenciales"), QString::fromUtf8(e.what()));
        // Closed before the message because the progress window stays on top and could cover it.
        cerrar();
        platform::ui::dialogs().message(QStringLiteral("No se pudo contactar al servidor, lo siento!"),
                                        platform::ui::Icon::Warning);
        return false;
    }
}

// Changes the code at the provider only and returns true on "000"; storing the new code in the
// settings is left to the caller. Network errors are not caught here.
bool TRecargas::CambiaCodigo(qint64 ClientId, int StoreId, const QString& Clerk_Old, const QString& Clerk_New,
                             int Service) {
    const TransactionResponse r =
        CrearClienteProveedor(Service).ChangeClerkCode(ClientId, StoreId, Clerk_Old, Clerk_New);
    if (r.ResponseCode != QLatin1String("000")) {
        platform::ui::dialogs().message(QStringLiteral("Error: ") + r.ResponseMessage,
                                        platform::ui::Icon::Warning);
        return false;
    }
    return true;
}

// Reads the balances by depth as LeerProductosRecarga does: level 2 is a balance, level 3 its
// fields. Network errors and invalid documents reach the caller as exceptions, after the progress
// window has been closed.
QList<TSaldoRecarga> TRecargas::ObtenerSaldos(int Service) {
    mensaje(QStringLiteral("Obteniendo Saldos..."));
    struct Cierre {
        TRecargas* r;
        ~Cierre() { r->cerrar(); }
    } cierre{this};
    const QString documento =
        CrearClienteProveedor(Service).GetAllBalances(RanuraRecargas(ctx_, Service).Credenciales());
    QXmlStreamReader r(documento);
    QList<TSaldoRecarga> l;
    int nivel = 0;
    TSaldoRecarga s;
    while (!r.atEnd()) {
        const auto tk = r.readNext();
        // Refused for the same reason as in the catalogue: no entity declared by the document gets
        // expanded.
        if (tk == QXmlStreamReader::DTD || tk == QXmlStreamReader::EntityReference)
            throw std::runtime_error("Los saldos declaran entidades; no se aceptan.");
        if (tk == QXmlStreamReader::StartElement) {
            ++nivel;
            if (nivel == 2)
                s = {};
            if (nivel == 3) {
                const QString n = r.name().toString();
                const QString v = r.readElementText(QXmlStreamReader::IncludeChildElements);
                // The field's end tag was consumed with its text, so the level is corrected here.
                --nivel;
                if (n == QLatin1String("ProviderName"))
                    s.ProviderName = v;
                else if (n == QLatin1String("Balance"))
                    s.Balance = v.trimmed().toDouble();
                else if (n == QLatin1String("CarrierId"))
                    s.CarrierId = v.trimmed().toInt();
            }
        } else if (tk == QXmlStreamReader::EndElement) {
            if (nivel == 2) {
                // The "Global" balance gets the names of all stored carriers of this slot. Each
                // name is followed by a separator, so two carriers give "A, B, " with the last one
                // kept. Other balances leave Carriers empty.
                if (s.ProviderName.trimmed() == QLatin1String("Global"))
                    for (const QVariantList& c : rowValues(
                             ctx_.cnn,
                             QStringLiteral("SELECT Nombre FROM Tbl_Rec_Carriers WHERE Service = :servicio "
                                            "ORDER BY Id"),
                             {{QStringLiteral("servicio"), Service}}))
                        s.Carriers += text(c[0]) + QStringLiteral(", ");
                l << s;
            }
            --nivel;
        }
    }
    // Reading also stops on an error, so a truncated document must not be returned as a shorter
    // list of balances.
    if (r.hasError())
        throw std::runtime_error(r.errorString().toStdString());
    return l;
}

// Reports a deposit to the provider and, once accepted, adds it to the local payment history. An
// unreadable amount throws TErrorConversion to the caller; failures after that point are shown
// here and return false.
bool TRecargas::EnviarPago(const TPagoRecarga& pago) {
    auto& dlg = platform::ui::dialogs();
    const TRanuraRecargas ranura = RanuraRecargas(ctx_, pago.Servicio);
    bool ok = false;
    // The conversion uses the C locale: "1500.50" is read, while "1,500" is refused because of its
    // separator. It happens before the progress window opens, so nothing has to be closed when it
    // throws.
    const double monto = pago.Monto.trimmed().toDouble(&ok);
    if (!ok)
        throw TErrorConversion(pago.Monto);
    mensaje(QStringLiteral("Enviando reporte de pago a RPM..."));
    try {
        const Credentials c = ranura.Credenciales();
        // The provider takes its values as text: the amount in its shortest exact form, so 1500.50
        // goes as "1500.5", and the day as eight digits without separators.
        const PayNotificationResult r =
            CrearClienteProveedor(pago.Servicio)
                .SubmitPayNotification({QString::number(c.ClientId), QString::number(c.StoreId), c.ClerkCode,
                                        QString::number(monto, 'g', QLocale::FloatingPointShortest),
                                        pago.Banco, pago.Folio,
                                        pago.Fecha.date().toString(QStringLiteral("yyyyMMdd")), pago.Cuenta,
                                        pago.MetodoPago, pago.Proveedor});
        // Closed before any of the messages below, which the window on top could cover.
        cerrar();
        // A refused notice leaves no row in the history, so HistorialPagos lists accepted ones
        // only.
        if (r.ResponseCode != QLatin1String("000")) {
            dlg.message(QStringLiteral("Error! :") + r.ResponseMessage, platform::ui::Icon::Warning);
            return false;
        }
        // Proveedor and ProveedorDesc receive the same value. The provider's payment id is kept
        // inside MensajeStatus, cut to 250 characters.
        execCount(ctx_.cnn,
                  QStringLiteral(
                      "INSERT INTO Tbl_Rec_HistorialPagos (Monto, Banco, Folio, Fecha, MetodoPago, Cuenta, "
                      "Proveedor, ProveedorDesc, Status, MensajeStatus) VALUES (:monto, :banco, :folio, "
                      ":fecha, :metodo, :cuenta, :proveedor, :proveedor, 'Enviado', :mensaje)"),
                  {{QStringLiteral("monto"), monto},
                   {QStringLiteral("banco"), pago.Banco.left(255)},
                   {QStringLiteral("folio"), pago.Folio.left(255)},
                   {QStringLiteral("fecha"), pago.Fecha},
                   {QStringLiteral("metodo"), pago.MetodoPago.left(255)},
                   {QStringLiteral("cuenta"), pago.Cuenta.left(255)},
                   {QStringLiteral("proveedor"), pago.Proveedor.left(255)},
                   {QStringLiteral("mensaje"), QString(QStringLiteral("Id Reporte Pago: ") + r.PaymentId +
                                                       QStringLiteral(" - ") + r.OtherInfo)
                                                   .left(250)}});
        dlg.message(
            QStringLiteral("El pago se reportó correctamente, recuerda que el proveedor tarda un par de "
                           "horas en confirmar el pago ok. Gracias!"));
        return true;
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("EnviarPago"), QString::fromUtf8(e.what()));
        cerrar();
        dlg.message(
            QStringLiteral("No se pudo enviar el pago! Por favor checa tu conexión de red e inténtalo de "
                           "nuevo, gracias!"),
            platform::ui::Icon::Warning);
        return false;
    }
}

// Asks the provider for its own list, independent of the local movements. Days go as year, month
// and day without separators, so 5 March ends in "0305". Errors are left to the caller.
QList<TransactionsSales> TRecargas::ConsultarMovimientos(const QDate& inicio, const QDate& fin,
                                                         int Servicio) {
    const Credentials c = RanuraRecargas(ctx_, Servicio).Credenciales();
    return CrearClienteProveedor(Servicio).GetTransactionFromPeriod(
        inicio.toString(QStringLiteral("yyyyMMdd")), fin.toString(QStringLiteral("yyyyMMdd")),
        QString::number(c.ClientId), QString::number(c.StoreId), QString::number(c.PosId), QString());
}

// One slot is enough for both lists: the first with a WSDL, slot 1 before slot 2. Without one it
// returns false and leaves the lists as they were; network errors are thrown.
bool TRecargas::ObtenerBancosymetodospago(QStringList& bancos, QStringList& metodos) {
    int servicio = 0;
    if (!ctx_.Rec_WSDLServ1.isEmpty())
        servicio = 1;
    else if (!ctx_.Rec_WSDLServ2.isEmpty())
        servicio = 2;
    if (servicio == 0)
        return false;
    const ServiceSoap c = CrearClienteProveedor(servicio);
    bancos = c.GetAvailableBanks();
    metodos = c.GetAvailablePaymentMethods();
    return true;
}

// The newest movement comes first. The LEFT JOIN keeps movements without an answer, whose response
// fields come out empty, and the inner SELECT does the same for a user who is no longer in the
// table.
QList<TMovimientoLog> TRecargas::Historial() {
    QList<TMovimientoLog> l;
    for (const QVariantList& r :
         rowValues(ctx_.cnn,
                   QStringLiteral(
                       "SELECT A.Id, A.IdProducto, A.Servicio, A.Monto, A.Referencia1, A.Nota, A.Nombre, "
                       "A.Status, (SELECT Z.Nombre FROM Tbl_App_Usuarios Z WHERE Z.Id = A.Usuario), "
                       "B.ResponseCode, B.ResponseMessage, B.ProviderAuthorization, B.TransactionDate, "
                       "B.TransactionId FROM Tbl_Rec_Movimientos A LEFT JOIN Tbl_Rec_Respuestas B ON A.Id = "
                       "B.Movimiento ORDER BY A.Id DESC"))) {
        TMovimientoLog m;
        m.Id = r[0].toInt();
        m.IdProducto = r[1].toInt();
        m.Servicio = r[2].toInt();
        m.Monto = r[3].toDouble();
        // Only the end of the reference shows: the rest is the customer's number.
        m.ReferenciaCover = QStringLiteral("******") + text(r[4]).right(4);
        // NULL leaves the field at its initial value, so an unpaid movement is not given a note
        // number read from NULL.
        if (!isNull(r[5]))
            m.Nota = r[5].toInt();
        m.Nombre = text(r[6]);
        m.Status = text(r[7]);
        m.NomUsuario = text(r[8]);
        m.ResponseCode = text(r[9]);
        m.ResponseMessage = text(r[10]);
        m.ProviderAuthorization = text(r[11]);
        // Invalid when the movement has no answer or the answer has no date.
        m.TransactionDate = r[12].toDateTime();
        m.TransactionId = r[13].toInt();
        l << m;
    }
    return l;
}

// Rows come back as plain values, so callers must index them in the order of this SELECT. Notices
// of the same date are listed with the latest recorded first.
QList<QVariantList> TRecargas::HistorialPagos() {
    return rowValues(
        ctx_.cnn, QStringLiteral("SELECT ProveedorDesc, Monto, Banco, Folio, Fecha, Cuenta, MetodoPago, "
                                 "MensajeStatus FROM Tbl_Rec_HistorialPagos ORDER BY Fecha DESC, Id DESC"));
}

// ---------------------------------------------------------------------------------------------

TRecargasVenta::TRecargasVenta() {
    // Publishes this object as the link the rest of the program calls; if a second one is created,
    // it takes the place of the first.
    EnlaceRecargas = this;
}

TRecargasVenta::~TRecargasVenta() {
    // Cleared only while it still points here, so destroying an older object does not cut off a
    // newer one.
    if (EnlaceRecargas == this)
        EnlaceRecargas = nullptr;
}

// Works on a temporary TRecargas with this object's network settings and callbacks, so changes to
// either apply from the next movement. It returns nothing; the result is found in the stored
// answer.
void TRecargasVenta::AplicaRecargasServicios(TContexto& ctx, int Movimiento) {
    TRecargas r(ctx);
    r.Red = Red;
    r.Avance = Avance;
    r.AplicaRecargasServicios(Movimiento);
}

void TRecargasVenta::AcRecargasyServicios(TFrmVentas& ventas) {
    // Without a registered function the request is ignored.
    if (MostrarVentana)
        MostrarVentana(ventas);
}
