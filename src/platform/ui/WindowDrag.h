#pragma once

#include <QPoint>

class QEvent;
class QWidget;

namespace platform {

// Moves a borderless window while the left button is held on one of its parts (a title band):
// through the window system where it can, by following the mouse elsewhere.
class WindowDrag {
public:
    explicit WindowDrag(QWidget* window) : window_(window) {}
    // Feeds one event of the part; true when the drag took it.
    bool handle(QEvent* ev);

private:
    QWidget* window_;
    bool dragging_ = false;
    QPoint offset_;
};

} // namespace platform
