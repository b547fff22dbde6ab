#include "shell/FrmEnviarCorreo.h"

#include "platform/core/Log.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/CuentaCorreo.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFrmEnviarCorreo* FrmEnviarCorreo = nullptr;

TFrmEnviarCorreo::~TFrmEnviarCorreo() {
    if (FrmEnviarCorreo == this)
        FrmEnviarCorreo = nullptr;
}

namespace {

constexpr const char* kEnviado = "El correo se ha enviado correctamente!";
// There is no built-in account to fall back on: without one the user is told to set it up.
constexpr const char* kSinCuenta =
    "La cuenta de correo no está configurada. Configúrela en la configuración del sistema para poder enviar.";
constexpr const char* kPie = "Reporte generado en QUVO Punto de Venta 6";
// Placeholder until the maker's address is decided.
constexpr const char* kSitioWeb = "https://www.quvo.example";

} // namespace

TFrmEnviarCorreo::TFrmEnviarCorreo(TContexto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    crearControles();
    AgregarBotonCerrar(this);
}

void TFrmEnviarCorreo::crearControles() {
    setObjectName(QStringLiteral("FrmEnviarCorreo"));
    setWindowTitle(QStringLiteral("Enviar por Correo Electrónico"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(700, 500);
    auto* grid = new QGridLayout(this);
    auto caja = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->installEventFilter(this);
        return e;
    };
    TxtPara = caja("TxtPara");
    TxtCopia = caja("TxtCopia");
    TxtTitulo = caja("TxtTitulo");
    TxtMensaje = new QPlainTextEdit(this);
    TxtMensaje->setObjectName(QStringLiteral("TxtMensaje"));
    LblAdjuntos = new QLabel(this);
    LblAdjuntos->setTextFormat(Qt::PlainText);
    LblAdjuntos->setObjectName(QStringLiteral("LblAdjuntos"));
    Button1 = new QPushButton(QStringLiteral("Clientes"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Enviar"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    grid->addWidget(new QLabel(QStringLiteral("Para:"), this), 0, 0);
    grid->addWidget(TxtPara, 0, 1);
    grid->addWidget(Button1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Copia:"), this), 1, 0);
    grid->addWidget(TxtCopia, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Título:"), this), 2, 0);
    grid->addWidget(TxtTitulo, 2, 1, 1, 2);
    grid->addWidget(TxtMensaje, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Adjuntos:"), this), 4, 0);
    grid->addWidget(LblAdjuntos, 4, 1);
    grid->addWidget(Button3, 4, 2);
    grid->setRowStretch(3, 1);
    // Enter in an address box must not open the picker or send the mail.
    Button1->setAutoDefault(false);
    Button3->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (AbrirClientes)
            AbrirClientes(*this);
    });
    connect(Button3, &QPushButton::clicked, this, [this] { Enviar(); });
}

void TFrmEnviarCorreo::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmEnviarCorreo::keyPressEvent(QKeyEvent* ev) {
    // Enter still presses the button that has the focus.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
        if (auto* boton = qobject_cast<QPushButton*>(focusWidget())) {
            boton->click();
            return;
        }
    QDialog::keyPressEvent(ev);
}

bool TFrmEnviarCorreo::eventFilter(QObject* objeto, QEvent* evento) {
    // Only the user moving to another control counts as leaving a box: the window losing the
    // focus to another one (the customer picker, say) or a context menu does not.
    const auto razon = evento->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(evento)->reason()
                                                          : Qt::OtherFocusReason;
    if (evento->type() == QEvent::FocusOut && razon != Qt::ActiveWindowFocusReason &&
        razon != Qt::PopupFocusReason) {
        if (objeto == TxtPara)
            CajaDeTexto = QStringLiteral("Para");
        else if (objeto == TxtCopia)
            CajaDeTexto = QStringLiteral("Copia");
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmEnviarCorreo::FormActivate() {
    ConfCuenta = ctx_.ConfCuenta;
    ConfCuentacopia = ctx_.ConfCuentacopia;
    ConfSMTPServer = ctx_.ConfSMTPServer;
    ConfSMPTUser = ctx_.ConfSMPTUser;
    ConfSMTPPass = ctx_.ConfSMTPPass;
    ConfSMTPPuerto = ctx_.ConfSMTPPuerto;
    TxtPara->setFocus();
}

void TFrmEnviarCorreo::PrepararEnvio(const QString& titulo, const QString& adjuntoNombre,
                                     const QString& adjuntoRuta, const QString& mensaje) {
    TxtPara->clear();
    TxtCopia->clear();
    TxtTitulo->setText(titulo);
    AdjuntoNombre = adjuntoNombre;
    LblAdjuntos->setText(adjuntoNombre);
    AdjuntoRuta = adjuntoRuta;
    TxtMensaje->setPlainText(mensaje);
}

void TFrmEnviarCorreo::AgregarCorreosCliente(const QString& correo, const QString& correo2) {
    auto agregar = [](QLineEdit* caja, const QString& direccion) {
        if (direccion.trimmed().isEmpty())
            return;
        caja->setText(caja->text().isEmpty() ? direccion : caja->text() + QLatin1Char(';') + direccion);
    };
    if (CajaDeTexto == QLatin1String("Copia")) {
        agregar(TxtCopia, correo);
        agregar(TxtCopia, correo2);
    } else {
        agregar(TxtPara, correo);
        agregar(TxtCopia, correo2);
    }
}

QString TFrmEnviarCorreo::CuerpoDelCorreo() const {
    QString cuerpo;
    for (const QString& linea : TxtMensaje->toPlainText().split(QLatin1Char('\n')))
        cuerpo += linea + QStringLiteral("\r\n");
    cuerpo += QStringLiteral(" \r\n \r\n");
    cuerpo += QString::fromUtf8(kPie) + QStringLiteral("\r\n");
    cuerpo += QString::fromUtf8(kSitioWeb) + QStringLiteral("\r\n");
    return cuerpo;
}

bool TFrmEnviarCorreo::Enviar() {
    auto& d = platform::ui::dialogs();
    if (ConfCuenta.trimmed().isEmpty()) {
        d.message(QString::fromUtf8(kSinCuenta), platform::ui::Icon::Warning);
        return false;
    }
    Button3->setEnabled(false);
    bool enviado = false;
    try {
        const platform::net::SmtpSettings s = AjustesSmtp(
            ctx_, {ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto},
            ArchivoCA, PermitirSinCifrar);
        platform::net::MailMessage m;
        m.from = ConfCuenta.trimmed();
        m.to = platform::net::MailMessage::splitAddresses(TxtPara->text());
        m.cc = platform::net::MailMessage::splitAddresses(TxtCopia->text());
        m.subject = TxtTitulo->text();
        m.body = CuerpoDelCorreo();
        m.attachments.append({AdjuntoRuta, AdjuntoNombre});
        platform::net::SmtpClient(s).send(m);
        enviado = true;
    } catch (const platform::net::NetError& e) {
        platform::logWarning(QStringLiteral("FrmEnviarCorreo"), e.message());
        d.message(e.message(), platform::ui::Icon::Error);
    }
    Button3->setEnabled(true);
    if (enviado) {
        d.message(QString::fromUtf8(kEnviado));
        accept();
    }
    return enviado;
}
