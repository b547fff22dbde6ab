/*
 * Arranges items in rows, wrapping at the available width. Measuring and placing share place(), so
 * the height promised by heightForWidth() matches what setGeometry() lays out. Items that report
 * themselves empty, such as hidden widgets, take no room.
 */
#include "platform/ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace platform::ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt(0) returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const {
    // As narrow as its widest item: every other one can move to a row of its own.
    QSize s;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // All on one row when there is room for it.
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // Spacing goes only between items: widths 40 and 60 with spacing 2 give 102.
        ancho += (ancho ? spacing() : 0) + item->sizeHint().width();
        alto = std::max(alto, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {ancho + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::place(const QRect& rect, bool apply) const {
    const QRect zona = rect.marginsRemoved(contentsMargins());
    int x = zona.x();
    int y = zona.y();
    int altoFila = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1. In a width of 100 with spacing 2, a 38
        // after a 60 ends at exactly 100 and stays; a 39 wraps. A row's first item never wraps,
        // however wide.
        if (x > zona.x() && x + s.width() > zona.right() + 1) {
            x = zona.x();
            y += altoFila + spacing();
            altoFila = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(std::min(s.width(), zona.width()), s.height())));
        x += s.width() + spacing();
        altoFila = std::max(altoFila, s.height());
    }
    const QMargins m = contentsMargins();
    // y already includes the top margin, so only the bottom one is added.
    return y + altoFila - rect.y() + m.bottom();
}

} // namespace platform::ui
