#include "shell/FrmLogin.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Enfoque.h"
#include "shell/FrmPrincipal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLogin::TFrmLogin(TFrmPrincipal& principal, QWidget* parent) : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Acceso Morbix"));
    setMinimumSize(613, 327);
    auto* lay = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("QUVO Punto de Venta 8"), this);
    titulo->setStyleSheet(QStringLiteral("font-size:24px;font-weight:bold;"));
    lay->addWidget(titulo);
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuario "), Edit1);
    form->addRow(QStringLiteral("Password "), Edit2);
    lay->addLayout(form);
    auto* botones = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Entrar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    lay->addLayout(botones);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    lay->addWidget(Label3);

    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Entrar(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    ColorearEnfoques(this);
}

void TFrmLogin::showEvent(QShowEvent* ev) {
    Label3->setText(QStringLiteral("Versión: ") + principal_.VersionSoft);
    QDialog::showEvent(ev);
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

bool TFrmLogin::Entrar() {
    using namespace platform::db;
    std::optional<QSqlRecord> usuario;
    try {
        usuario = first(principal_.cnn, QStringLiteral("SELECT Id, Nombre, Password FROM Tbl_App_Usuarios WHERE Usuario = :usuario"),
                        {{QStringLiteral("usuario"), Edit1->text()}});
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmLogin"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    if (!usuario) {
        platform::ui::dialogs().message(QStringLiteral("El usuario es incorrecto, por favor intenta de nuevo"));
        Edit1->setFocus();
        return false;
    }
    if (text(usuario->value(QStringLiteral("Password"))) != Edit2->text()) {
        platform::ui::dialogs().message(QStringLiteral("El password es incorrecto, por favor intentalo de nuevo"));
        Edit2->setFocus();
        return false;
    }
    principal_.ConfUsuario = usuario->value(QStringLiteral("Id")).toInt();
    principal_.NombreUsuario = text(usuario->value(QStringLiteral("Nombre")));
    accept();
    return true;
}
