/*
 * Turns mouse events into a window move: a left press hands the drag to the window system, and
 * only where that is not possible do later moves reposition the window from here.
 */
#include "platform/ui/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

bool WindowDrag::handle(QEvent* ev) {
    switch (ev->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(ev);
        if (m->button() != Qt::LeftButton)
            return false;
        if (window_->windowHandle() && window_->windowHandle()->startSystemMove())
            return true;
        dragging_ = true;
        // A press at (130, 60) on a window at (100, 50) gives (30, 10); moving to (200, 90) then
        // puts the window at (170, 80).
        offset_ = m->globalPosition().toPoint() - window_->pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(ev);
        if (!dragging_ || !(m->buttons() & Qt::LeftButton))
            return false;
        window_->move(m->globalPosition().toPoint() - offset_);
        return true;
    }
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace platform
