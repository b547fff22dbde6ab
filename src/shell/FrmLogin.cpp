#include "shell/FrmLogin.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "shell/Arranque.h"
#include "shell/Enfoque.h"
#include "shell/Escritorio.h"
#include "shell/FrmPrincipal.h"
#include "shell/IntentosLogin.h"
#include "shell/Login.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace platform::db;

namespace {

const QString kPrincipal = QStringLiteral("Principal");

} // namespace

TFrmLogin::TFrmLogin(TFrmPrincipal& principal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), principal_(principal) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Acceso Morbix"));
    setFixedSize(613, 327);
    // Captions in white: the default dark grey text hardly shows on the grey background. Only the
    // window's own labels: a message box opened over it keeps its dark text on its light face.
    setStyleSheet(QStringLiteral("#FrmLogin { background-color: rgb(128,128,128); } "
                                 "#FrmLogin > QLabel { color: white; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 12, 24, 16);

    auto* cabecera = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("QUVO Punto de Venta 8"), this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    titulo->setStyleSheet(QStringLiteral("color:white;font-size:24px;font-weight:bold;"));
    Image3 = new QToolButton(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    // Pictures from the style, not glyphs a font may not have.
    Image3->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Image3->setAutoRaise(true);
    Image3->setToolTip(QStringLiteral("Cerrar"));
    cabecera->addWidget(titulo);
    cabecera->addStretch();
    cabecera->addWidget(Image3);
    lay->addLayout(cabecera);

    auto* form = new QFormLayout;
    CmbEmpresas = new QComboBox(this);
    CmbEmpresas->setObjectName(QStringLiteral("CmbEmpresas"));
    Label5 = new QLabel(QStringLiteral("Empresa "), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    form->addRow(Label5, CmbEmpresas);
    form->addRow(QStringLiteral("Usuario "), Edit1);
    form->addRow(QStringLiteral("Password "), Edit2);
    CmbEmpresas->hide();
    Label5->hide();
    lay->addLayout(form);

    Lbl1 = new QLabel(QStringLiteral("Sincronizando..."), this);
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Lbl1->hide();
    Pb->hide();
    lay->addWidget(Lbl1);
    lay->addWidget(Pb);
    lay->addStretch();

    auto* botones = new QHBoxLayout;
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Image2 = new QToolButton(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Image2->setAutoRaise(true);
    Image2->setToolTip(QStringLiteral("Entrar"));
    BitBtn1 = new QPushButton(QStringLiteral("Entrar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    botones->addWidget(Label3);
    botones->addStretch();
    botones->addWidget(Image2);
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    lay->addLayout(botones);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { Entrar(); });
    connect(Image2, &QToolButton::clicked, this, [this] { Entrar(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Image3, &QToolButton::clicked, this, &QDialog::reject);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    ColorearEnfoques(this);

    principal_.RutaSistema = principal_.RutaInstalacion;
    principal_.BaseSistema = QStringLiteral("QUVO_Tendalo.db");
}

void TFrmLogin::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
    // The name is typed first: the cursor waits in its box, whatever held it before.
    if (!ev->spontaneous()) {
        Edit1->setFocus(Qt::ActiveWindowFocusReason);
        Edit1->selectAll();
    }
}

void TFrmLogin::FormActivate() {
    Label3->setText(QStringLiteral("Versión: ") + principal_.VersionSoft);
    move(x(), y() - 80);
    // The list is the principal company's: read it only while its database is the one open.
    if (principal_.Multiempresa)
        return;
    try {
        empresas_ = TLogin::Empresas(principal_);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        return;
    }
    CmbEmpresas->clear();
    for (const TEmpresa& e : empresas_)
        CmbEmpresas->addItem(e.Empresa, e.BaseDeDatos);
    const bool varias = empresas_.size() > 1;
    CmbEmpresas->setVisible(varias);
    Label5->setVisible(varias);
}

void TFrmLogin::mousePressEvent(QMouseEvent* ev) {
    // The window has no title bar: dragging its background moves it.
    if (ev->button() == Qt::LeftButton)
        arrastre_ = ev->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(ev);
}

void TFrmLogin::mouseMoveEvent(QMouseEvent* ev) {
    if (ev->buttons() & Qt::LeftButton)
        move(ev->globalPosition().toPoint() - arrastre_);
    QDialog::mouseMoveEvent(ev);
}

bool TFrmLogin::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == Edit1)
                Edit2->setFocus();
            else if (obj == Edit2)
                Entrar();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void TFrmLogin::Terminar() {
    platform::ui::dialogs().message(QString::fromUtf8(kMsjSinBaseDeDatos), platform::ui::Icon::Error);
    Terminado = true;
    done(QDialog::Rejected);
}

bool TFrmLogin::VolverAPrincipal() {
    try {
        TLogin::AbrirBasesEmpresa(principal_, nullptr);
        if (confDeEmpresa_)
            principal_.CargarConf();
        confDeEmpresa_ = false;
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        Terminar();
        return false;
    }
    return true;
}

bool TFrmLogin::CambiarAEmpresa(const TEmpresa& empresa) {
    try {
        TLogin::AbrirBasesEmpresa(principal_, &empresa);
        ComprobarVersionBase(principal_);
        ComprobarEsquemaCompleto(principal_);
        if (QAction* a = principal_.Accion(QStringLiteral("AcMultiempresa")))
            a->setEnabled(false);
        if (empresa.ConfiguracionSeparada) {
            principal_.CargarConf();
            confDeEmpresa_ = true;
        }
    } catch (const TErrorArranque& e) {
        // The company's database is of another version: said as it is, and the program ends.
        platform::ui::dialogs().message(e.mensaje, platform::ui::Icon::Error);
        Terminado = true;
        done(QDialog::Rejected);
        return false;
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), QString::fromUtf8(e.what()));
        Terminar();
        return false;
    }
    return true;
}

bool TFrmLogin::CopiarProductosYClientes(const TEmpresa& empresa) {
    const bool botones = BitBtn1->isEnabled();
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    Image2->setEnabled(false);
    Lbl1->show();
    Pb->show();
    auto avance = [this](int hechos, int total) {
        Pb->setMaximum(total);
        Pb->setValue(hechos);
        platform::ui::processPendingEvents();
    };
    // Each table's failures are told as soon as it is done, before the next one starts.
    auto mostrarFallidos = [this](const QString& que, const TResultadoCopia& r) {
        for (const auto& [id, nombre] : r.fallidos)
            platform::ui::dialogs().message(QStringLiteral("Existe un error de datos en el ") + que +
                                            QStringLiteral(": ") + id + QStringLiteral(" - ") + nombre +
                                            QStringLiteral(" , el registro se ha ignorado, gracias."));
        Pb->setValue(0);
    };
    bool ok = true;
    try {
        Pb->setValue(0);
        TLogin::CopiarProductosYClientes(principal_, empresa, avance, mostrarFallidos);
        platform::ui::dialogs().message(
            QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!"));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        ok = false;
    }
    Lbl1->hide();
    Pb->hide();
    BitBtn1->setEnabled(botones);
    BitBtn2->setEnabled(true);
    Image2->setEnabled(true);
    if (!ok)
        Terminar();
    return ok;
}

namespace {

// Whether a count of failures still holds the next attempt back, said to the user when it does.
bool esperaDicha(const TIntentosLogin& intentos) {
    const qint64 espera = intentos.Espera(platform::Clock::now());
    if (espera <= 0)
        return false;
    platform::ui::dialogs().message(
        QStringLiteral("Demasiados intentos fallidos, por favor espera %1 antes de "
                       "intentar de nuevo, gracias")
            .arg(TIntentosLogin::TextoEspera(espera)),
        platform::ui::Icon::Warning);
    return true;
}

} // namespace

bool TFrmLogin::Entrar() {
    // The copy lets events through: an Enter or a click meanwhile must not start a second attempt
    // inside the first.
    if (entrando_)
        return false;
    entrando_ = true;
    const auto fin = qScopeGuard([this] { entrando_ = false; });
    // The count of the name typed, as the configuration database keeps it: another window or a
    // restart of the program may have added to it.
    const QString nombre = Edit1->text();
    TIntentosLogin intentos = TIntentosLogin::Leer(principal_, nombre);
    const auto fallo = [&] {
        intentos.Fallo(platform::Clock::now());
        intentos.Guardar(principal_, nombre);
    };
    if (esperaDicha(intentos))
        return false;
    const bool conLista = !CmbEmpresas->isHidden();
    const QString E = conLista ? CmbEmpresas->currentText() : QString();
    if (conLista)
        principal_.setWindowTitle(TFrmPrincipal::kTitulo + QStringLiteral(" - ") +
                                  (E.isEmpty() ? kPrincipal : E));

    // An earlier attempt may have switched to another company: every attempt starts from the
    // principal one, so its company list, its users and the copy source are the right ones.
    if (principal_.Multiempresa && !VolverAPrincipal())
        return false;

    const bool otraEmpresa = !E.isEmpty() && E != kPrincipal;
    if (otraEmpresa) {
        const QString base = CmbEmpresas->currentData().toString();
        const auto it = std::find_if(empresas_.cbegin(), empresas_.cend(),
                                     [&base](const TEmpresa& e) { return e.BaseDeDatos == base; });
        if (it == empresas_.cend())
            return false;
        const TEmpresa empresa = *it;
        if (!TLogin::NombreDeArchivoSeguro(empresa.Empresa) ||
            !TLogin::NombreDeArchivoSeguro(empresa.BaseDeDatos)) {
            platform::ui::dialogs().message(
                QStringLiteral("El nombre de la empresa \"") + empresa.Empresa +
                    QStringLiteral("\" no es válido para sus archivos: no puede estar vacío "
                                   "ni contener diagonales ni \"..\", por favor corrígelo "
                                   "en la configuración multiempresa, gracias"),
                platform::ui::Icon::Warning);
            return false;
        }
        if (empresa.Sincronizar &&
            platform::ui::dialogs().ask(QStringLiteral("Se sincronizarán los datos de productos y clientes, "
                                                       "lo que significa que se reemplazará toda la "
                                                       "información de dichas tablas en esta empresa con la "
                                                       "información de la empresa principal, esta de "
                                                       "acuerdo?")) &&
            !CopiarProductosYClientes(empresa))
            return false;
        if (!CambiarAEmpresa(empresa))
            return false;
    }

    std::optional<TUsuarioLogin> usuario;
    try {
        usuario = TLogin::BuscarUsuario(principal_, nombre);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        Terminar();
        return false;
    }
    if (!usuario) {
        // Names that are no user share one count: a flood of them holds back no cashier.
        TIntentosLogin desconocidos = TIntentosLogin::LeerDesconocidos(principal_);
        if (esperaDicha(desconocidos))
            return false;
        desconocidos.Fallo(platform::Clock::now());
        desconocidos.GuardarDesconocidos(principal_);
        platform::ui::dialogs().message(
            QStringLiteral("El usuario es incorrecto, por favor intenta de nuevo"));
        Edit1->setFocus();
        Edit1->selectAll();
        return false;
    }
    const int id = usuario->Id;
    if (!TUsuario::ComprobarPassword(principal_, id, usuario->Password, Edit2->text())) {
        fallo();
        platform::ui::dialogs().message(
            QStringLiteral("El password es incorrecto, por favor intentalo de nuevo"));
        Edit2->setFocus();
        Edit2->selectAll();
        return false;
    }
    if (intentos.Fallos() > 0) {
        intentos.Exito();
        intentos.Guardar(principal_, nombre);
    }

    try {
        principal_.EstablecerUsuario(id, usuario->Nombre);

        const QString tema = TEscritorio::Tema(principal_, id);
        if (tema.isEmpty() || !principal_.AplicarEstilo(tema))
            principal_.AplicarEstilo(QStringLiteral("Light"));

        // Another company's settings are always in force after logging into it.
        if (otraEmpresa)
            principal_.CargarConf();
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        Terminar();
        return false;
    }
    accept();
    return true;
}
