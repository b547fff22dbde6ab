#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

QRect availableArea(const QWidget* window) {
    const QScreen* s = window ? window->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void fitToScreen(QWidget* window, int titleBar, bool move) {
    if (!window || !window->isWindow())
        return;
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // The frame the window manager adds; before it is known, room for a title bar.
    QMargins marco;
    if (const QWindow* w = window->windowHandle())
        marco = w->frameMargins();
    const bool enmarcada = !marco.isNull();
    if (!enmarcada && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
        marco = QMargins(0, titleBar, 0, 0);
    const int ancho = area.width() - marco.left() - marco.right();
    const int alto = area.height() - marco.top() - marco.bottom();
    if (ancho <= 0 || alto <= 0)
        return;
    if (window->isMaximized() || window->isFullScreen()) {
        // The window manager sizes it; only a minimum larger than the area could push it out.
        if (window->minimumWidth() > ancho || window->minimumHeight() > alto)
            window->setMinimumSize(std::min(window->minimumWidth(), ancho),
                                   std::min(window->minimumHeight(), alto));
        return;
    }
    if (window->minimumWidth() > ancho || window->minimumHeight() > alto)
        window->setMinimumSize(std::min(window->minimumWidth(), ancho),
                               std::min(window->minimumHeight(), alto));
    if (window->width() > ancho || window->height() > alto)
        window->resize(std::min(window->width(), ancho), std::min(window->height(), alto));
    if (!move)
        return;
    // Moved so that the frame, not only the client area, lies inside.
    QRect g = window->geometry().marginsAdded(marco);
    if (g.right() > area.right())
        g.moveRight(area.right());
    if (g.bottom() > area.bottom())
        g.moveBottom(area.bottom());
    if (g.left() < area.left())
        g.moveLeft(area.left());
    if (g.top() < area.top())
        g.moveTop(area.top());
    // A framed window moves by its frame's corner; one not framed yet by its client area's.
    const QPoint destino = enmarcada ? g.topLeft() : g.marginsRemoved(marco).topLeft();
    if (destino != window->pos())
        window->move(destino);
}

ScreenFitter::ScreenFitter(QObject* parent) : QObject(parent) {}

namespace {

// Windows the fitter keeps inside the area: not menus, popups, tooltips or splash screens.
QWidget* ventanaAjustable(QObject* watched) {
    if (!watched->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType tipo = w->windowType();
    if (!w->isWindow() || tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen ||
        tipo == Qt::Desktop || w->inherits("QMenu") || w->inherits("QComboBoxPrivateContainer"))
        return nullptr;
    return w;
}

} // namespace

bool ScreenFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (QWidget* w = ventanaAjustable(watched)) {
            // A window nobody placed is placed after this event (a dialog centres itself over
            // its parent): moving it now would pin it to the corner, so only its size is fitted.
            fitToScreen(w, 32, w->testAttribute(Qt::WA_Moved));
            // Again once the window manager has framed it: the real frame replaces the guess.
            QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
                if (p && p->isVisible())
                    fitToScreen(p);
            });
        }
    } else if (event->type() == QEvent::Resize) {
        // A window that grows while shown (a dialog that opens a panel) keeps its foot on screen.
        if (QWidget* w = ventanaAjustable(watched); w && w->isVisible())
            fitToScreen(w);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
