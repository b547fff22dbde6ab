#pragma once

#include "shell/Contexto.h"

#include <QMainWindow>

class QMdiArea;
class TFrmSplashScreen;

// The main window: an MDI frame that is also the application context.
class TFrmPrincipal : public QMainWindow, public TContexto {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The creation steps: connections, configuration object, settings. False when start-up
    // failed; the message has been shown and the program must end.
    bool FormCreate(TFrmSplashScreen* splash);
    // The settings of the company in use, again (after a company switch).
    void CargarConf();

    QMdiArea* mdiArea() const { return MdiArea; }

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    // The closing snapshot of payables and receivables; errors only logged.
    void GuardarSaldosAlCerrar();
    QMdiArea* MdiArea;
};

extern TFrmPrincipal* FrmPrincipal;
