#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The part of the screen a window may use: the screen's available geometry, which leaves out
// the panels a window manager keeps.
QRect availableArea(const QWidget* window);

// Keeps `window` (a top-level one) inside the available area, its frame included: a window
// larger than the area is shrunk to it (its minimum lowered when it asks for more) and one that
// sticks out is moved in, asked for by its client area. Where the frame is not known yet,
// `titleBar` pixels are kept free above the window for it and a few around. With `move` false it
// is only shrunk, left where it is.
void fitToScreen(QWidget* window, int titleBar = 32, bool move = true);

// Where a dialog of client `size` opens over its parent's client area: its client area centred
// on it, at its first opening as at its later ones, whatever frame the window manager adds.
QRect centredOver(const QRect& parentClient, const QSize& size);

// Fits every top-level window when it is shown, and once more after the window manager has
// framed it. One per application.
class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
