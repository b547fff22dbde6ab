#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QWidget>

namespace prueba {

// Closes what an action opened, beside the main window: its MDI children and every other window still
// shown (a modeless dialog, a report preview), so the next action of a walk starts alone.
inline void cerrarVentanasAbiertas(QWidget* principal, QMdiArea* mdi) {
    mdi->closeAllSubWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != principal && w->isVisible() && w->windowType() != Qt::Popup)
            w->close();
}

} // namespace prueba
