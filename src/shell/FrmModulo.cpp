#include "shell/FrmModulo.h"

#include "shell/FrmPrincipal.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

TFrmModulo::TFrmModulo(TFrmPrincipal& p) : QWidget(nullptr), principal(p) {}

TFrmModulo::~TFrmModulo() {
    principal.MdiChildDestruido(this);
}

QMdiSubWindow* TFrmModulo::Mostrar(bool maximizada) {
    if (subVentana_)
        return subVentana_;
    subVentana_ = principal.mdiArea()->addSubWindow(this);
    subVentana_->setAttribute(Qt::WA_DeleteOnClose);
    subVentana_->setWindowTitle(windowTitle());
    subVentana_->setWindowIcon(windowIcon());
    connect(subVentana_, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive)) {
                    principal.SeleccionarPestana(this);
                    FormActivate();
                }
            });
    principal.MdiChildCreado(this);
    if (maximizada)
        subVentana_->showMaximized();
    else
        subVentana_->show();
    principal.mdiArea()->setActiveSubWindow(subVentana_);
    return subVentana_;
}

bool TFrmModulo::Cerrar() {
    return subVentana_ ? subVentana_->close() : close();
}

void TFrmModulo::AlFrente() {
    if (!subVentana_)
        return;
    if (subVentana_->isMinimized())
        subVentana_->showNormal();
    principal.mdiArea()->setActiveSubWindow(subVentana_);
    subVentana_->raise();
    setFocus();
}

void TFrmModulo::TeclaEsc() {
    Cerrar();
}

void TFrmModulo::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        TeclaEsc();
        return;
    }
    QWidget::keyPressEvent(ev);
}
