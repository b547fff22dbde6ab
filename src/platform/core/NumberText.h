#pragma once

#include <QLocale>
#include <QString>
#include <cmath>
#include <optional>

namespace platform {

// A number written as text in a file (a workbook cell, a field of an older database): blanks
// around it, "." for decimals and "," between thousands ("1,500" is 1500, "2.5" is 2.5). Nothing
// for a blank text; `ok` false when the text is something else or a number that is not finite.
// Inline, so the workbook reader's process takes it without the rest of the platform.
inline std::optional<double> numberFromText(const QString& text, bool& ok) {
    ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        ok = false;
        return std::nullopt;
    }
    return v;
}

} // namespace platform
