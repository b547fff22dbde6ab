#pragma once

#include "shell/Contexto.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class TMarcoMdi;

// Base of the module windows opened on demand: each lives as an MDI child of the main window,
// has a tab there from creation to destruction, selects its tab when activated, closes on Esc
// and frees itself when closed.
class TFrmModulo : public QWidget {
    Q_OBJECT
public:
    // The context must have a frame (the main window): throws std::logic_error otherwise.
    explicit TFrmModulo(TContexto& principal);
    ~TFrmModulo() override;

    // Puts the window in the main window's MDI area, shows it and registers its tab. Call it
    // once the window has its caption and controls.
    QMdiSubWindow* Mostrar(bool maximizada = true);
    QMdiSubWindow* subVentana() const { return subVentana_; }
    // Closes the MDI child (its own close handling runs).
    bool Cerrar();
    // Brings the window to the front of the MDI area (restoring it when minimised) and gives it
    // the focus.
    void AlFrente();

    // The activation handler: runs whenever the window becomes the active child and after a
    // change of cashier, so windows re-apply their own rights here.
    virtual void FormActivate() {}

protected:
    // Esc: closes the window unless a window overrides it with its own cancel action.
    virtual void TeclaEsc();
    void keyPressEvent(QKeyEvent* ev) override;

    // The application context: connections, settings, the user and their rights.
    TContexto& principal;

private:
    void darLugarAlArea();
    TMarcoMdi& marco_;
    QPointer<QMdiSubWindow> subVentana_;
};
