#include "shell/FrmCambiaUsuario.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Enfoque.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmShortCuts.h"
#include "shell/ListasVentana.h"
#include "shell/Login.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform::db;

TFrmCambiaUsuario::TFrmCambiaUsuario(TFrmPrincipal& principal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), principal_(principal) {
    setObjectName(QStringLiteral("FrmCambiaUsuario"));
    setWindowTitle(QStringLiteral("Cambiar Usuario"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LstUsuario = new QComboBox(this);
    LstUsuario->setObjectName(QStringLiteral("LstUsuario"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuario "), LstUsuario);
    form->addRow(QStringLiteral("Password "), Edit1);
    lay->addLayout(form);
    auto* botones = new QHBoxLayout;
    BtnCambiarUsuario = new QPushButton(QStringLiteral("Cambiar Usuario"), this);
    BtnCambiarUsuario->setObjectName(QStringLiteral("BtnCambiarUsuario"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->hide();
    BtnCambiarUsuario->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(BtnCambiarUsuario);
    botones->addWidget(BtnCancelar);
    lay->addLayout(botones);

    connect(BtnCambiarUsuario, &QPushButton::clicked, this, [this] { CambiarUsuario(); });
    connect(LstUsuario, &QComboBox::activated, this, [this] { Edit1->setFocus(); });
    Edit1->installEventFilter(this);
    ColorearEnfoques(this);
}

void TFrmCambiaUsuario::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmCambiaUsuario::FormActivate() {
    LogCor = false;
    LstUsuario->clear();
    try {
        LlenaCombo(LstUsuario, TLogin::Usuarios(principal_));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmCambiaUsuario"), e.message());
    }
    Edit1->clear();
    LstUsuario->setFocus();
    // Dropped down once the window is on screen, so the list opens over it.
    QTimer::singleShot(0, LstUsuario, [l = LstUsuario] {
        if (l->isVisible())
            l->showPopup();
    });
}

bool TFrmCambiaUsuario::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Edit1 && ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            CambiarUsuario();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

bool TFrmCambiaUsuario::CambiarUsuario() {
    if (Edit1->text().isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Por favor captura el password"));
        return false;
    }
    try {
        const int id = static_cast<int>(IdCombo(LstUsuario));
        const auto fila = TLogin::UsuarioPorId(principal_, id);
        if (!fila || !TUsuario::ComprobarPassword(principal_, id, fila->Password, Edit1->text())) {
            platform::ui::dialogs().message(
                QStringLiteral("El password es incorrecto, por favor intenta de nuevo"));
            Edit1->setFocus();
            return false;
        }
        LogCor = true;
        principal_.EstablecerUsuario(id, fila->Nombre);
        principal_.FrmShortCuts()->LimpiarShortcuts();
        principal_.FrmShortCuts()->CargarShortcuts();
        principal_.AplicarPermisos();
        principal_.AplicarPermisosVentanas();
        principal_.FrmMenu()->RecargarAvisos();
    } catch (const DbError& e) {
        // Asks to close, which is refused unless the change already went through.
        platform::logWarning(QStringLiteral("FrmCambiaUsuario"), e.message());
        close();
        return LogCor;
    }
    accept();
    return true;
}

void TFrmCambiaUsuario::closeEvent(QCloseEvent* ev) {
    if (!LogCor) {
        ev->ignore();
        return;
    }
    QDialog::closeEvent(ev);
}

void TFrmCambiaUsuario::reject() {
    // Esc and the window manager's close lead here: only a successful change may leave.
    if (LogCor)
        QDialog::reject();
}
