#pragma once

#include <QFont>
#include <QStringList>

namespace platform::ui {

// Every window is laid out in these fonts, whatever the machine's "sans-serif" is: in another
// family, wider or narrower, captions are cut and windows grow past a 1024 x 768 screen. Debian's
// package kUiFontPackage brings both; the set-up installs it.
inline constexpr char kUiFontFamily[] = "DejaVu Sans";
inline constexpr char kUiFixedFontFamily[] = "DejaVu Sans Mono";
inline constexpr char kUiFontPackage[] = "fonts-dejavu-core";
// The size the windows were laid out in.
inline constexpr int kUiFontPointSize = 9;

// The windows' font, and its fixed-width sibling (for texts laid out in columns), at `pointSize`.
QFont uiFont(int pointSize = kUiFontPointSize);
QFont uiFixedFont(int pointSize = kUiFontPointSize);

// Makes uiFont() the application's font. Returns one line for each of the two families the
// machine shows as another font ("DejaVu Sans: se muestra como Liberation Mono"): empty when
// both are installed.
QStringList useApplicationFont();
// The same for the programs: each family shown as another is logged, with the package to install.
// The font is set at once; the look at each family waits for the event loop's first turn, after the
// first window is up: it loads the fixed-width font no first window shows and costs the font
// database tens of milliseconds on a desktop, where it would hold up the start.
void useApplicationFontOrWarn();

} // namespace platform::ui
