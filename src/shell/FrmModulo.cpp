#include "shell/FrmModulo.h"

#include "shell/MarcoMdi.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

namespace {

TMarcoMdi& marcoDe(TContexto& contexto) {
    TMarcoMdi* marco = contexto.MarcoMdi();
    if (!marco)
        throw std::logic_error("a module window needs a context with an MDI frame");
    return *marco;
}

} // namespace

TFrmModulo::TFrmModulo(TContexto& p) : QWidget(nullptr), principal(p), marco_(marcoDe(p)) {}

TFrmModulo::~TFrmModulo() {
    marco_.MdiChildDestruido(this);
}

QMdiSubWindow* TFrmModulo::Mostrar(bool maximizada) {
    if (subVentana_)
        return subVentana_;
    subVentana_ = marco_.mdiArea()->addSubWindow(this);
    subVentana_->setAttribute(Qt::WA_DeleteOnClose);
    subVentana_->setWindowTitle(windowTitle());
    subVentana_->setWindowIcon(windowIcon());
    connect(subVentana_, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive)) {
                    marco_.SeleccionarPestana(this);
                    FormActivate();
                }
            });
    marco_.MdiChildCreado(this);
    if (maximizada)
        subVentana_->showMaximized();
    else
        subVentana_->show();
    marco_.mdiArea()->setActiveSubWindow(subVentana_);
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
    marco_.mdiArea()->setActiveSubWindow(subVentana_);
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
