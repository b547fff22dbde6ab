#include "invoicing/FrmTimbrado.h"

#include "shell/Controles.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QPointer<TFrmTimbrado> FrmTimbrado;

TFrmTimbrado::TFrmTimbrado(TContexto&, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmTimbrado"));
    setMinimumSize(806, 237);
    auto* raiz = new QVBoxLayout(this);
    Label1 = Etiqueta("Label1", QStringLiteral("Timbrando CFDi"), this);
    QFont grande = Label1->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    Label1->setFont(grande);
    c = Etiqueta("c", QStringLiteral("Un momento por favor..."), this);
    LblInfo = Etiqueta("LblInfo", QString(), this);
    Memo4 = Nombrado<QPlainTextEdit>("Memo4", this);
    Memo4->setVisible(false);
    for (QLabel* l : {Label1, c, LblInfo}) {
        l->setAlignment(Qt::AlignCenter);
        raiz->addWidget(l);
    }
    raiz->addWidget(Memo4);
}

void TFrmTimbrado::Estado(const QString& texto) {
    LblInfo->setText(texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmTimbrado::Mostrar(const QString& titulo, const QString& texto) {
    Label1->setText(titulo);
    show();
    raise();
    Estado(texto);
}

void TFrmTimbrado::EnviarCorreo() {
    Label1->setText(QStringLiteral("Correo Electrónico"));
    Estado(QStringLiteral("Enviando Correo..."));
}

void TFrmTimbrado::Inicio(const QString& titulo, bool mostrar) {
    // A cancellation runs without heading: the panel shows only its steps.
    Label1->setVisible(!titulo.isEmpty());
    if (!titulo.isEmpty())
        Label1->setText(titulo);
    if (mostrar) {
        show();
        raise();
    }
}

void TFrmTimbrado::Bitacora(const QString& texto) {
    Memo4->setPlainText(texto);
}

void TFrmTimbrado::Fin() {
    Label1->setVisible(true);
    hide();
}

void TFrmTimbrado::Mensaje(const QString& texto, platform::ui::Icon icono) {
    platform::ui::dialogs().message(texto, icono);
}
