#pragma once

#include "invoicing/AvanceTimbrado.h"
#include "shell/FrmEspera.h"

#include <QPointer>

class QPlainTextEdit;
class TContexto;

// The stamping window, which is also the program's shared wait window: created once as a child of
// the main window, it shows what the stamping, credit and cancellation services tell it, and
// other modules' long operations find it through TFrmEspera::De.
class TFrmTimbrado : public TFrmEspera, public TAvanceTimbrado {
    Q_OBJECT
public:
    TFrmTimbrado(TContexto& principal, QWidget* parent);

    void EnviarCorreo();

    void Inicio(const QString& titulo, bool mostrar) override;
    void Estado(const QString& texto) override;
    void Bitacora(const QString& texto) override;
    void Fin() override;
    void Mensaje(const QString& texto, platform::ui::Icon icono) override;

    // Certificates the services are checked against, when not the system's (tests, a provider
    // with its own authority); the operations this panel watches use them.
    QString ArchivoCA;

    QPlainTextEdit* Memo4 = nullptr;
};

extern QPointer<TFrmTimbrado> FrmTimbrado;
