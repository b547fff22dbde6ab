/*
 * Turns a spreadsheet cell into text or into an optional number; both functions give nothing for
 * an empty cell and treat a cell holding a double apart from the rest.
 */
#include "admin/LectorXls.h"
#include "platform/core/NumberText.h"

#include <cmath>

QString TextoCeldaXls(const QVariant& celda) {
    if (!celda.isValid() || celda.isNull())
        return {};
    if (celda.typeId() == QMetaType::Double) {
        const double v = celda.toDouble();
        // A whole number is written without decimals or exponent, so 7501.0 reads "7501"; from
        // 1e15 on the 15-digit format takes over.
        if (std::floor(v) == v && std::fabs(v) < 1e15)
            return QString::number(static_cast<qint64>(v));
        return QString::number(v, 'g', 15);
    }
    return celda.toString();
}

std::optional<double> NumeroCeldaXls(const QVariant& celda, bool& ok) {
    ok = true;
    if (!celda.isValid() || celda.isNull())
        return std::nullopt;
    if (celda.typeId() == QMetaType::Double) {
        // A sheet can hold NaN and infinities in numeric cells; no column takes them.
        const double v = celda.toDouble();
        ok = std::isfinite(v);
        return ok ? std::optional(v) : std::nullopt;
    }
    return platform::numberFromText(celda.toString(), ok);
}
