#pragma once

#include "invoicing/AvanceTimbrado.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class TContexto;

// The stamping window: the program's shared wait panel. Created once, borderless and on top; it
// shows what the stamping, credit and cancellation services tell it and what other modules'
// long operations put on it.
class TFrmTimbrado : public QDialog, public TAvanceTimbrado {
    Q_OBJECT
public:
    TFrmTimbrado(TContexto& principal, QWidget* parent);

    void EnviarCorreo();
    // Other modules' long operations: shows the panel with their texts.
    void Mostrar(const QString& titulo, const QString& estado);

    void Inicio(const QString& titulo, bool mostrar) override;
    void Estado(const QString& texto) override;
    void Bitacora(const QString& texto) override;
    void Fin() override;
    void Mensaje(const QString& texto, platform::ui::Icon icono) override;

    // Certificates the services are checked against, when not the system's (tests, a provider
    // with its own authority); the operations this panel watches use them.
    QString ArchivoCA;

    QLabel* Label1 = nullptr;
    QLabel* c = nullptr;
    QLabel* LblInfo = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
};

extern QPointer<TFrmTimbrado> FrmTimbrado;
