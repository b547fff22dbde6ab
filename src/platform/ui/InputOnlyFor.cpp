#include "platform/ui/InputOnlyFor.h"

#include "platform/ui/PendingEvents.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform::ui {

InputOnlyFor::InputOnlyFor(QWidget* allowed) : allowed_(allowed) {
    qApp->installEventFilter(this);
    inputGateOpened();
}

InputOnlyFor::~InputOnlyFor() {
    inputGateClosed();
    qApp->removeEventFilter(this);
}

bool InputOnlyFor::eventFilter(QObject* target, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        break;
    default:
        return false;
    }
    // The window system hands its input to a window first, which passes it on to the widget under
    // the pointer or with the focus: the widget decides.
    auto* w = qobject_cast<QWidget*>(target);
    if (!w)
        return false;
    return !allowed_ || (w != allowed_ && !allowed_->isAncestorOf(w));
}

} // namespace platform::ui
