#pragma once

class QWidget;

// Edit boxes turn yellow while they hold the focus and return to the window colour after.
void ColorEnfoque(QWidget* control);
void ColorSinEnfoque(QWidget* control);
// Wires both routines to the focus of every edit box below `ventana` (line edits, spin boxes,
// combo boxes, text edits), so a window needs one call instead of two handlers per box.
void ColorearEnfoques(QWidget* ventana);
