/*
 * Drives the wait panel shown during stamping: Inicio sets the heading and can show the panel,
 * Estado and Bitacora change its texts, and Fin hides it. The widgets are built once and reused,
 * so each operation finds the heading as the last one left it.
 */
#include "invoicing/FrmTimbrado.h"

#include "shell/Controles.h"

#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>

QPointer<TFrmTimbrado> FrmTimbrado;

TFrmTimbrado::TFrmTimbrado(TContexto&, QWidget* parent) : TFrmEspera(parent) {
    setObjectName(QStringLiteral("FrmTimbrado"));
    setMinimumSize(806, 237);
    Label1->setText(QStringLiteral("Timbrando CFDi"));
    Memo4 = Nombrado<QPlainTextEdit>("Memo4", this);
    Memo4->setVisible(false);
    layout()->addWidget(Memo4);
}

void TFrmTimbrado::Estado(const QString& texto) {
    TFrmEspera::Estado(texto);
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
    // Inicio hides the heading when its title is empty; without this line EnviarCorreo would later
    // set a text nobody sees.
    Label1->setVisible(true);
    hide();
}

void TFrmTimbrado::Mensaje(const QString& texto, platform::ui::Icon icono) {
    platform::ui::dialogs().message(texto, icono);
}
