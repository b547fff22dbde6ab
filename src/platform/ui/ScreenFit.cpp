#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {
// The border a window manager draws around a window, guessed until it is known.
constexpr int kBordeSupuesto = 4;
// The frame a window had when last known (left, top, right, bottom in a rectangle's four numbers).
constexpr char kMarco[] = "quvoMarco";

// The frame the window manager has put around `window`, remembered for when it is shown again;
// null while it is not framed.
QMargins marcoActual(QWidget* window) {
    const QWindow* w = window->windowHandle();
    const QMargins marco = w ? w->frameMargins() : QMargins();
    if (!marco.isNull())
        window->setProperty(kMarco, QRect(marco.left(), marco.top(), marco.right(), marco.bottom()));
    return marco;
}

} // namespace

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
    // The frame the window manager adds. Before it is known (a window not framed yet, or hidden
    // and shown again) the one it had last time, else room for a title bar and a thin border.
    QMargins marco = marcoActual(window);
    if (marco.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip) {
        const QVariant antes = window->property(kMarco);
        if (antes.isValid()) {
            const QRect m = antes.toRect();
            marco = QMargins(m.x(), m.y(), m.width(), m.height());
        } else {
            marco = QMargins(kBordeSupuesto, titleBar, kBordeSupuesto, kBordeSupuesto);
        }
    }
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
    // Asked for by its client area: move() takes a frame corner, which Qt turns into a client
    // corner with the frame it last knew, stale or missing while the window is not framed, so
    // the window manager placed it a title bar lower each time it opened.
    const QRect cliente = g.marginsRemoved(marco);
    if (cliente.topLeft() != window->geometry().topLeft())
        window->setGeometry(cliente);
}

QRect centredOver(const QRect& parentClient, const QSize& size) {
    // Halves rounded down as Qt rounds them for its later openings.
    return QRect(parentClient.topLeft() + QPoint(parentClient.width() / 2, parentClient.height() / 2) -
                     QPoint(size.width() / 2, size.height() / 2),
                 size);
}

ScreenFitter::ScreenFitter(QObject* parent) : QObject(parent) {}

namespace {

// Marks a window being shown that Qt has not placed yet.
constexpr char kSinColocar[] = "quvoSinColocar";

// A dialog Qt centres over its parent as it opens. Qt reckons that place as the corner of a frame
// it guesses (10 by 40 pixels when no window's frame is known yet) and asks for it as a frame
// corner only once the dialog has been framed, so a dialog's first opening sat higher and to the
// left of its later ones. It is asked for here by its client area, as the later openings are
// (only while it opens unplaced: Qt's move marks it placed for a moment).
QWidget* padreCentrado(QWidget* w) {
    if (!qobject_cast<QDialog*>(w) || !w->parentWidget())
        return nullptr;
    QWidget* padre = w->parentWidget()->window();
    return padre->isVisible() ? padre : nullptr;
}

void centrar(QWidget* w, QWidget* padre) {
    const QRect cliente = centredOver(QRect(padre->mapToGlobal(QPoint(0, 0)), padre->size()), w->size());
    if (cliente != w->geometry())
        w->setGeometry(cliente);
    // Not a place of its own: the next opening is centred again.
    w->setAttribute(Qt::WA_Moved, false);
}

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
            // its parent, after a message box has sized itself): moving it now would pin it to
            // the corner, so until it is placed only its size is fitted.
            const bool colocada = w->testAttribute(Qt::WA_Moved);
            if (!colocada)
                w->setProperty(kSinColocar, true);
            fitToScreen(w, 32, colocada);
            // Again once Qt and the window manager have placed it.
            QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
                if (!p)
                    return;
                p->setProperty(kSinColocar, QVariant());
                if (p->isVisible())
                    fitToScreen(p);
            });
        }
    } else if (event->type() == QEvent::Move) {
        if (QWidget* w = ventanaAjustable(watched); w && w->isVisible()) {
            // Qt's own centring as the dialog opens (its show event), before it is mapped.
            if (QWidget* padre = padreCentrado(w);
                padre && !event->spontaneous() && w->property(kSinColocar).toBool())
                centrar(w, padre);
            // Framed by the window manager: the frame is kept for the next time it opens.
            marcoActual(w);
        }
    } else if (event->type() == QEvent::Resize) {
        // A window that grows while shown (a dialog that opens a panel) keeps its foot on screen.
        if (QWidget* w = ventanaAjustable(watched); w && w->isVisible()) {
            // A message box sizes itself as it opens: centred again at its new size.
            if (QWidget* padre = padreCentrado(w); padre && w->property(kSinColocar).toBool())
                centrar(w, padre);
            fitToScreen(w, 32, !w->property(kSinColocar).toBool());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
