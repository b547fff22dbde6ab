#include "invoicing/FrmTimbrado.h"

#include "invoicing/CancelacionFactura.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/net/NetError.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QPointer<TFrmTimbrado> FrmTimbrado;

using platform::ui::dialogs;

TFrmTimbrado::TFrmTimbrado(TContexto& principal, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), principal_(principal) {
    setObjectName(QStringLiteral("FrmTimbrado"));
    setMinimumSize(806, 237);
    auto* raiz = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Timbrando CFDi"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grande = Label1->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    Label1->setFont(grande);
    c = new QLabel(QStringLiteral("Un momento por favor..."), this);
    c->setObjectName(QStringLiteral("c"));
    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    Memo4 = new QPlainTextEdit(this);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setVisible(false);
    for (QLabel* l : {Label1, c, LblInfo}) {
        l->setAlignment(Qt::AlignCenter);
        raiz->addWidget(l);
    }
    raiz->addWidget(Memo4);
}

void TFrmTimbrado::estado(const QString& texto) {
    LblInfo->setText(texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmTimbrado::Mostrar(const QString& titulo, const QString& texto) {
    Label1->setText(titulo);
    show();
    raise();
    estado(texto);
}

void TFrmTimbrado::EnviarCorreo() {
    Label1->setText(QStringLiteral("Correo Electrónico"));
    estado(QStringLiteral("Enviando Correo..."));
}

TAjustesTimbrado TFrmTimbrado::ajustes() {
    estado(QStringLiteral("Cargando Configuración..."));
    TAjustesTimbrado a = LeeAjustesTimbrado(principal_);
    if (!ArchivoCA.isEmpty())
        a.Red.caFile = ArchivoCA;
    return a;
}

QString TFrmTimbrado::timbrar(TServicioFEL servicio, const QString& serie, const QString& folio,
                              const QByteArray& xml) {
    Label1->setText(QStringLiteral("Timbrando CFDi"));
    estado(QStringLiteral("Creando Xml..."));
    TAjustesTimbrado a = ajustes();
    if (servicio == TServicioFEL::WSTFD)
        a.Nube = false;
    TResultadoTimbrado r;
    try {
        TTimbrador t(principal_, a);
        t.Estado = [this](const QString& texto) { estado(texto); };
        r = t.Timbrar(servicio, serie, folio, xml);
    } catch (const platform::db::DbError& e) {
        // The state could not be stored: nothing is sent without it.
        r.Mensajes << QStringLiteral("No se pudo guardar el estado del timbrado: ") + e.message();
    }
    hide();
    for (const QString& m : r.Mensajes)
        dialogs().message(m, platform::ui::Icon::Error);
    return r.Estado == TEstadoTimbrado::Timbrado ? r.Xml : QString();
}

QString TFrmTimbrado::Timbrar(const QString& Serie, const QString& Folio, const QByteArray& XmlSellado) {
    return timbrar(TServicioFEL::WSTFD, Serie, Folio, XmlSellado);
}

QString TFrmTimbrado::Timbrar3_3(const QString& Serie, const QString& Folio, const QByteArray& XmlSellado) {
    return timbrar(TServicioFEL::WSCFDI33, Serie, Folio, XmlSellado);
}

QString TFrmTimbrado::consultar(TServicioFEL servicio) {
    Label1->setText(QStringLiteral("Consultando Timbres"));
    estado(QStringLiteral("Solicitando Información..."));
    TAjustesTimbrado a = ajustes();
    QString resumen;
    if (servicio == TServicioFEL::WSCFDI33 && a.Nube) {
        try {
            const TCreditosNube n =
                TNubeTimbrado(a.DireccionesNube, a.Red).ConsultarCreditos(principal_.ConfRFC);
            dialogs().message(n.Mensaje, n.Ok ? platform::ui::Icon::Information : platform::ui::Icon::Error);
        } catch (const platform::net::NetError& e) {
            dialogs().message(QStringLiteral("Error en la solicitud: ") + e.message(),
                              platform::ui::Icon::Error);
        }
        hide();
        return {};
    }
    TServicioTimbrado s(servicio, DireccionServicio(a, servicio), a.Red);
    try {
        const TRespuestaCreditos r = s.ConsultarCreditos(a.Usuario, a.Password);
        if (!r.OperacionExitosa) {
            dialogs().message(QStringLiteral("Error en solicitud de timbres: ") + r.MensajeError,
                              platform::ui::Icon::Error);
        } else {
            resumen = ResumenCreditos(r);
            dialogs().message(resumen);
        }
    } catch (const platform::net::NetError& e) {
        platform::logWarning(QStringLiteral("Consulta de timbres"), e.message());
        dialogs().message(QStringLiteral("Error de conexión con FEL, favor de checar conexión a la red"),
                          platform::ui::Icon::Error);
    }
    hide();
    return resumen;
}

QString TFrmTimbrado::Consultar() {
    return consultar(TServicioFEL::WSTFD);
}

QString TFrmTimbrado::Consultar33() {
    return consultar(TServicioFEL::WSCFDI33);
}

namespace {

TDatosCancelacion datosCancelacion(const QString& UUID, const QString& RFCReceptor, double Total,
                                   const QString& RfcEmisor, const QString& Motivo, const QString& UUIDREL) {
    TDatosCancelacion d;
    d.RfcEmisor = RfcEmisor;
    d.UUID = UUID;
    d.Motivo = Motivo;
    d.UUIDREL = UUIDREL;
    d.RFCReceptor = RFCReceptor;
    d.Total = Total;
    return d;
}

} // namespace

QString TFrmTimbrado::Cancelar(const QString& FacturaId, const QString& Serie, const QString& UUID,
                               const QString& RFCReceptor, double Total, const QString& RfcEmisor,
                               const QString& Motivo, const QString& UUIDREL) {
    return cancelar(
        datosCancelacion(UUID, RFCReceptor, Total, RfcEmisor, Motivo, UUIDREL),
        QStringLiteral("La factura ") + Serie + FacturaId,
        [&] { ArchivaFacturaCancelada(principal_, Serie, FacturaId); },
        QStringLiteral("Factura ") + FacturaId + QStringLiteral(" cancelada !"));
}

QString TFrmTimbrado::CancelarPago(const QString& Folio, const QString& UUID, const QString& RFCReceptor,
                                   const QString& RfcEmisor, const QString& Motivo, const QString& UUIDREL) {
    TDatosCancelacion d = datosCancelacion(UUID, RFCReceptor, 0, RfcEmisor, Motivo, UUIDREL);
    d.TipoComprobante = QStringLiteral("P");
    return cancelar(
        d, QStringLiteral("La factura de pago ") + Folio, [&] { ArchivaPagoCancelado(principal_, Folio); },
        QStringLiteral("Factura de pago cancelada!"));
}

QString TFrmTimbrado::cancelar(TDatosCancelacion d, const QString& documento,
                               const std::function<void()>& archivar, const QString& aviso) {
    const auto textoDe = [](const std::exception& e) {
        const auto* net = dynamic_cast<const platform::net::NetError*>(&e);
        const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
        return net ? net->message() : db ? db->message() : QString::fromUtf8(e.what());
    };
    const TAjustesTimbrado a = ajustes();
    show();
    Label1->setVisible(false);
    estado(QStringLiteral("Enviando Cancelación..."));
    TResultadoCancelacion r;
    try {
        d.Licencia = principal_.ConfLlave;
        d.PWDK = a.ClaveLlave;
        d.KEYF = LoadFileAsBase64(a.Llave);
        d.CERT = LoadFileAsBase64(a.Certificado);
        estado(QStringLiteral("Enviando datos..."));
        const platform::net::HttpResponse respuesta =
            TNubeTimbrado(a.DireccionesNube, a.Red).Cancelar(CuerpoCancelacion(d));
        // The log keeps the exchange without the key, its password or the certificate.
        Memo4->clear();
        Memo4->appendPlainText(
            QStringLiteral("=== Status Code ===\n%1\n=== Status Text ===\n%2\n=== JSON ENVIADO ===")
                .arg(respuesta.status)
                .arg(respuesta.statusText));
        Memo4->appendPlainText(QString::fromUtf8(CuerpoCancelacionOculto(d)));
        Memo4->appendPlainText(QStringLiteral("\n=== RESPUESTA ==="));
        Memo4->appendPlainText(QString::fromUtf8(respuesta.body));
        r = InterpretaCancelacion(respuesta);
    } catch (const std::exception& e) {
        Label1->setVisible(true);
        hide();
        dialogs().message(
            QStringLiteral("Ocurrió un error en el proceso, probablemente por algún dato faltante...: ") +
                textoDe(e),
            platform::ui::Icon::Error);
        return {};
    }
    Label1->setVisible(true);
    hide();
    if (r.Resultado != TResultadoCancelacion::Tipo::Cancelada) {
        dialogs().message(r.Mensaje(), platform::ui::Icon::Error);
        return r.Texto();
    }
    // The authority holds it cancelled: its records follow, in one transaction, until they are
    // stored or the user gives up.
    while (true) {
        try {
            archivar();
            break;
        } catch (const std::exception& e) {
            if (!dialogs().ask(
                    documento +
                    QStringLiteral(" ya se canceló ante el SAT, pero no se pudieron actualizar sus "
                                   "registros: ") +
                    textoDe(e) + QStringLiteral("\n¿Deseas reintentar?")))
                break;
        }
    }
    dialogs().message(aviso);
    if (!r.Acuse.isEmpty()) {
        const QString ruta =
            dialogs().saveFile(QStringLiteral("Guardar acuse de cancelación"),
                               d.UUID + QStringLiteral("_ACUSE.xml"), QStringLiteral("Archivo XML (*.xml)"));
        QFile f(ruta);
        if (!ruta.isEmpty() && f.open(QIODevice::WriteOnly)) {
            f.write("\xEF\xBB\xBF" + r.Acuse.toUtf8());
            f.close();
            dialogs().message(QStringLiteral("Acuse guardado en:\r\n") + ruta);
        } else {
            dialogs().message(QStringLiteral("No se guardó el acuse."));
        }
    }
    return r.Texto();
}
