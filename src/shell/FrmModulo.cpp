/*
 * Puts a module widget into the frame's MDI area and keeps its tab in step with it. The
 * constructor takes the frame from the context; Mostrar then wraps the widget in a sub window,
 * registers the tab, fits the size and activates the child. From there, gaining activation selects
 * the tab and runs FormActivate, and a resize of the area may lower the minimum size again.
 * Closing deletes the sub window and the widget with it, and the destructor withdraws the tab.
 */
#include "shell/FrmModulo.h"

#include "shell/MarcoMdi.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

TMarcoMdi& marcoDe(TContexto& contexto) {
    TMarcoMdi* marco = contexto.MarcoMdi();
    if (!marco)
        throw std::logic_error("a module window needs a context with an MDI frame");
    return *marco;
}

} // namespace

namespace {

// Runs `hacer` whenever the watched widget is resized; lives as long as its parent.
class TAlRedimensionar : public QObject {
public:
    TAlRedimensionar(QObject* padre, std::function<void()> hacer)
        : QObject(padre), hacer_(std::move(hacer)) {}
    bool eventFilter(QObject* visto, QEvent* ev) override {
        if (ev->type() == QEvent::Resize)
            hacer_();
        return QObject::eventFilter(visto, ev);
    }

private:
    std::function<void()> hacer_;
};

} // namespace

TFrmModulo::TFrmModulo(TContexto& p) : QWidget(nullptr), principal(p), marco_(marcoDe(p)) {}

TFrmModulo::~TFrmModulo() {
    // The tab holds a plain pointer to this widget, so it must not outlast it. A window that was
    // never shown has no tab, and TFrmPrincipal then does nothing.
    marco_.MdiChildDestruido(this);
}

QMdiSubWindow* TFrmModulo::Mostrar(bool maximizada) {
    // A repeated call leaves the window as it is and ignores maximizada.
    if (subVentana_)
        return subVentana_;
    subVentana_ = marco_.mdiArea()->addSubWindow(this);
    subVentana_->setAttribute(Qt::WA_DeleteOnClose);
    subVentana_->setWindowTitle(windowTitle());
    subVentana_->setWindowIcon(windowIcon());
    connect(subVentana_, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                // Only gaining the flag counts: maximising an already active window has it in both
                // states and is skipped.
                if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive)) {
                    marco_.SeleccionarPestana(this);
                    FormActivate();
                }
            });
    // After addSubWindow, since the frame looks up the sub window to give it the icon, and before
    // showing, since activation needs a tab to select.
    marco_.MdiChildCreado(this);
    darLugarAlArea();
    // The area narrows when the touch pad shows beside it: the window gives way again.
    marco_.mdiArea()->viewport()->installEventFilter(
        new TAlRedimensionar(this, [this] { darLugarAlArea(); }));
    const QSize area = marco_.mdiArea()->viewport()->size();
    if (maximizada) {
        subVentana_->showMaximized();
    } else {
        subVentana_->show();
        // Its natural size may be taller than the area: it is made to fit.
        if (area.isValid() &&
            (subVentana_->width() > area.width() || subVentana_->height() > area.height())) {
            // In a 1000x600 area, an 800x700 window at (250, 40) becomes 800x600 and moves to
            // (200, 0).
            subVentana_->resize(std::min(subVentana_->width(), area.width()),
                                std::min(subVentana_->height(), area.height()));
            subVentana_->move(
                std::clamp(subVentana_->x(), 0, std::max(0, area.width() - subVentana_->width())),
                std::clamp(subVentana_->y(), 0, std::max(0, area.height() - subVentana_->height())));
        }
    }
    marco_.mdiArea()->setActiveSubWindow(subVentana_);
    return subVentana_;
}

void TFrmModulo::darLugarAlArea() {
    // A minimum taller or wider than the area would push the window's foot (its "Aceptar") off a
    // 768-line screen: it gives way to the area, the window's own frame counted.
    if (!subVentana_)
        return;
    const QSize area = marco_.mdiArea()->viewport()->size();
    const int barra = subVentana_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subVentana_);
    const int borde =
        2 * subVentana_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, subVentana_);
    // With a 1000x700 area, a 30-pixel title bar and borde 8, a minimum height of 720 drops to
    // 662. The minimum is only ever lowered here: it does not grow back with the area.
    if (area.isValid() && area.width() > borde && area.height() > barra + borde &&
        (minimumWidth() > area.width() - borde || minimumHeight() > area.height() - barra - borde))
        setMinimumSize(std::min(minimumWidth(), area.width() - borde),
                       std::min(minimumHeight(), area.height() - barra - borde));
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
