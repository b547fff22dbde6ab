#include "cards/PagoTarjetas.h"

#include "cards/AprobacionTarjeta.h"
#include "platform/core/Ansi.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Hash.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QEventLoop>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamReader>

using namespace platform::db;

namespace {

const QString kPendiente = QStringLiteral("SolicitudPagoTarjetaPendiente");
// What the pending request asked, to hold its late answer to it.
const QString kPendienteReferencia = QStringLiteral("SolicitudPagoTarjetaPendienteReferencia");
const QString kPendienteImporte = QStringLiteral("SolicitudPagoTarjetaPendienteImporte");
// An approval refused for not being the charge asked, until the cashier confirms it was voided.
const QString kRetenida = QStringLiteral("PagoTarjetaAprobacionRetenida");

// An approval that is not the charge asked pays nothing: it comes back with the cashier's error.
void revisarAprobacion(TResultadoPagoTarjeta& r, const QString& referencia, const QString& importe) {
    if (r.Status != QLatin1String("2"))
        return;
    if (const auto discrepancia = DiscrepanciaPagoTarjeta(r, referencia, importe))
        r.Discrepancia = *discrepancia;
}

// The fields of the result document, in the order of their columns.
const char* const kCampos[] = {"referencia",       "folio",          "terminal", "status",
                               "descripcion",      "corte",          "tarjeta",  "aprobacion",
                               "causaDenegada",    "parcializacion", "tipoPlan", "diferimiento",
                               "statusComentario", "importe"};
constexpr int kNumCampos = sizeof(kCampos) / sizeof(kCampos[0]);

QByteArray formulario(const QList<QPair<QString, QString>>& campos, QByteArray* tipo) {
    const QByteArray frontera = "----quvo" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray cuerpo;
    for (const auto& [nombre, valor] : campos) {
        cuerpo += "--" + frontera + "\r\nContent-Disposition: form-data; name=\"" + nombre.toLatin1() +
                  "\"\r\n\r\n" + platform::toAnsi(valor) + "\r\n";
    }
    cuerpo += "--" + frontera + "--\r\n";
    *tipo = "multipart/form-data; boundary=" + frontera;
    return cuerpo;
}

// The text of each field of PVresultado; empty when absent.
QStringList leerResultado(const QString& xml) {
    QStringList v(kNumCampos + 1); // + fecha
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() == QLatin1String("PVresultado"))
            continue;
        const QString nombre = r.name().toString();
        const QString texto = r.readElementText(QXmlStreamReader::SkipChildElements);
        for (int i = 0; i < kNumCampos; ++i)
            if (nombre == QLatin1String(kCampos[i]) && v[i].isEmpty())
                v[i] = texto;
    }
    return v;
}

} // namespace

void EsperaEventos(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

TAjustesPagoTarjetas LeeAjustesPagoTarjetas(TContexto& ctx) {
    TAjustesPagoTarjetas a;
    TSistema& c = *ctx.Configuracion;
    a.direccion = c.LeerConf(QStringLiteral("DireccionPagoTarjetas"), QVLocal).trimmed();
    a.terminal = c.LeerConf(QStringLiteral("TerminalPagoTarjeta"), QVLocal);
    a.contrasena = c.LeerConf(QStringLiteral("PassPagoTarjeta"), QVLocal);
    return a;
}

void CargaMovimientosTarjetas(TContexto& ctx, TModeloFilas& movimientos) {
    movimientos.Cargar([&] {
        return platform::db::rows(
            ctx.cnn, QStringLiteral("SELECT * FROM Tbl_App_MovimientosTarjetas ORDER BY Fecha DESC"));
    });
}

QString CadenaEncriptada(const QStringList& valores, const QString& contrasena) {
    return HashString(valores.join(QString()) + contrasena, true);
}

QString ReferenciaPago(int idEmpresa, const QString& terminal, int consecutivo) {
    return QStringLiteral("%1-%2-%3").arg(idEmpresa).arg(terminal).arg(consecutivo);
}

TServicioPagoTarjetas::TServicioPagoTarjetas(TContexto& ctx, TAjustesPagoTarjetas ajustes)
    : Esperar(EsperaEventos), ctx_(ctx), ajustes_(std::move(ajustes)) {}

void TServicioPagoTarjetas::estado(const QString& texto) const {
    if (Estado)
        Estado(texto);
}

int TServicioPagoTarjetas::Consecutivo(const QString& terminal) {
    const Params p{{QStringLiteral("terminal"), terminal}};
    const auto fila =
        first(ctx_.cnn,
              QStringLiteral("SELECT Terminal, Consecutivo FROM Tbl_App_MovimientosTarjetasConsecutivos "
                             "WHERE Terminal = :terminal"),
              p);
    if (!fila) {
        exec(ctx_.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_MovimientosTarjetasConsecutivos (Terminal) VALUES (:terminal)"),
             p);
        return 0;
    }
    return fila->value(1).toInt();
}

void TServicioPagoTarjetas::GuardarConsecutivo(const QString& terminal, int consecutivo) {
    exec(
        ctx_.cnn,
        QStringLiteral(
            "UPDATE Tbl_App_MovimientosTarjetasConsecutivos SET Consecutivo = :n WHERE Terminal = :terminal"),
        {{QStringLiteral("n"), consecutivo}, {QStringLiteral("terminal"), terminal}});
}

QString TServicioPagoTarjetas::enviar(const QString& ruta, const QList<QPair<QString, QString>>& campos) {
    QString base = ajustes_.direccion;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    platform::net::HttpRequest req;
    req.url = base + ruta;
    QByteArray tipo;
    req.body = formulario(campos, &tipo);
    req.headers.append({"Content-Type", tipo});
    const auto resp = platform::net::HttpClient(ajustes_.red).send(req);
    if (resp.status != 200)
        throw platform::net::NetError(QStringLiteral("HTTP %1 %2").arg(resp.status).arg(resp.statusText));
    return platform::fromAnsi(resp.body).trimmed();
}

QString TServicioPagoTarjetas::EnviarPago(const QString& tipoplan, const QString& terminal,
                                          const QString& importe, const QString& referencia) {
    const QString cadena = CadenaEncriptada({tipoplan, terminal, importe, referencia}, ajustes_.contrasena);
    IdSolicitud = QStringLiteral("0");
    IdSolicitud =
        enviar(QStringLiteral("/v2/nuevaventa.ashx"), {{QStringLiteral("tipoPlan"), tipoplan},
                                                       {QStringLiteral("terminal"), terminal},
                                                       {QStringLiteral("importe"), importe},
                                                       {QStringLiteral("referencia"), referencia},
                                                       {QStringLiteral("cadenaEncriptada"), cadena}});
    Esperar(2000);
    return IdSolicitud;
}

void TServicioPagoTarjetas::registrar(const QStringList& v) {
    Params p;
    for (int i = 0; i < kNumCampos; ++i)
        p.insert(QStringLiteral("c%1").arg(i), v[i]);
    p.insert(QStringLiteral("fecha"), platform::Clock::now());
    p.insert(QStringLiteral("usuario"), ctx_.ConfUsuario);
    exec(ctx_.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_MovimientosTarjetas (Referencia, Folio, Terminal, Status, Descripcion, "
             "Corte, Tarjeta, Aprobacion, CausaDenegada, Parcializacion, TipoPlan, Diferimiento, "
             "StatusComentario, Importe, Fecha, Usuario) VALUES (:c0, :c1, :c2, :c3, :c4, :c5, :c6, "
             ":c7, :c8, :c9, :c10, :c11, :c12, :c13, :fecha, :usuario)"),
         p);
}

TResultadoPagoTarjeta TServicioPagoTarjetas::ResultadoPago(const QString& IdSolicitud, int intentos) {
    const QList<QPair<QString, QString>> campos{
        {QStringLiteral("idsolicitud"), IdSolicitud},
        {QStringLiteral("cadenaEncriptada"), CadenaEncriptada({IdSolicitud}, ajustes_.contrasena)}};
    QString respuesta = QStringLiteral("901");
    for (int i = 0; i < intentos && respuesta == QLatin1String("901"); ++i) {
        respuesta = enviar(QStringLiteral("/v2/resultado.ashx"), campos);
        if (respuesta == QLatin1String("901"))
            Esperar(i + 1 < intentos ? 5000 : 0);
    }
    TResultadoPagoTarjeta r;
    r.Status = QStringLiteral("0");
    if (respuesta == QLatin1String("901")) {
        // The customer may still finish it on the terminal: its Id is kept and asked again
        // before anything else is charged.
        ctx_.Configuracion->GuardarConf(kPendiente, IdSolicitud, QVLocal);
        r.Pendiente = true;
        return r;
    }
    if (Pendiente() == IdSolicitud)
        OlvidarPendiente();
    const QStringList v = leerResultado(respuesta);
    registrar(v);
    if (v[3] != QLatin1String("2")) {
        platform::ui::dialogs().message(QStringLiteral("Pago no procesado: ") + v[8] + QLatin1Char(' ') +
                                        v[12]);
        return r;
    }
    r.Referencia = v[0];
    r.Status = v[3];
    r.Descripcion = v[4];
    r.Tarjeta = v[6];
    r.TextoImporte = v[13];
    r.Importe = LeeMoneda(v[13]).value_or(0);
    return r;
}

TResultadoPagoTarjeta TServicioPagoTarjetas::Cobrar(const QString& importe) {
    const QString terminal = ajustes_.terminal;
    const int consecutivo = Consecutivo(terminal) + 1;
    const QString referencia = ReferenciaPago(ctx_.IdEmpresa, terminal, consecutivo);
    const QString id = EnviarPago(QStringLiteral("00"), terminal, importe, referencia);
    GuardarConsecutivo(terminal, consecutivo);
    estado(QStringLiteral("Esperando respuesta de servidor..."));
    Esperar(10000);
    TResultadoPagoTarjeta r = ResultadoPago(id);
    if (r.Pendiente) {
        ctx_.Configuracion->GuardarConf(kPendienteReferencia, referencia, QVLocal);
        ctx_.Configuracion->GuardarConf(kPendienteImporte, importe, QVLocal);
    }
    revisarAprobacion(r, referencia, importe);
    retener(r);
    return r;
}

void TServicioPagoTarjetas::retener(const TResultadoPagoTarjeta& r) {
    if (r.Discrepancia.isEmpty())
        return;
    ctx_.Configuracion->GuardarConf(kRetenida,
                                    QStringLiteral("referencia %1 por %2")
                                        .arg(r.Referencia.trimmed(), r.TextoImporte.trimmed())
                                        .left(255),
                                    QVLocal);
}

QString TServicioPagoTarjetas::Retenida() const {
    return ctx_.Configuracion->LeerConf(kRetenida, QVLocal);
}

void TServicioPagoTarjetas::OlvidarRetenida() {
    ctx_.Configuracion->GuardarConf(kRetenida, QString(), QVLocal);
}

TResultadoPagoTarjeta TServicioPagoTarjetas::ResultadoPendiente() {
    const QString referencia = ctx_.Configuracion->LeerConf(kPendienteReferencia, QVLocal);
    const QString importe = ctx_.Configuracion->LeerConf(kPendienteImporte, QVLocal);
    TResultadoPagoTarjeta r = ResultadoPago(Pendiente(), 1);
    revisarAprobacion(r, referencia, importe);
    retener(r);
    return r;
}

QString TServicioPagoTarjetas::Pendiente() const {
    return ctx_.Configuracion->LeerConf(kPendiente, QVLocal);
}

void TServicioPagoTarjetas::OlvidarPendiente() {
    for (const QString& nombre : {kPendiente, kPendienteReferencia, kPendienteImporte})
        ctx_.Configuracion->GuardarConf(nombre, QString(), QVLocal);
}
