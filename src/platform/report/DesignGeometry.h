#pragma once

#include "platform/report/ReportTemplate.h"

#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <cmath>

// Measures and names the template designer's scene, items and panel share.
namespace platform::report::design {

inline constexpr double kStep = 0.5;    // the grid the mouse and the arrow keys move on, in mm
inline constexpr double kHandle = 2.0;  // the resize corner, in mm
inline constexpr double kGutter = 32.0; // room left of the page for the bands' names
inline constexpr double kScreenPxPerMm = 96 / 25.4;

enum Group { kPage = 1, kBand = 2, kObject = 4, kText = 8, kDataBand = 16, kGroupBand = 32 };

inline double snap(double v) {
    return std::round(v / kStep) * kStep;
}

inline double tidy(double v) {
    return std::round(v * 1000) / 1000;
}

inline QString bandName(const Band& b) {
    switch (b.kind) {
    case BandKind::PageHeader:
        return QStringLiteral("Encabezado de página");
    case BandKind::Title:
        return QStringLiteral("Título");
    case BandKind::Static:
        return QStringLiteral("Banda");
    case BandKind::GroupHeader:
        return QStringLiteral("Grupo: ") + b.field;
    case BandKind::Data:
        return QStringLiteral("Datos: ") + b.dataset;
    case BandKind::GroupFooter:
        return QStringLiteral("Pie de grupo: ") + b.field;
    case BandKind::Summary:
        return QStringLiteral("Resumen");
    case BandKind::PageFooter:
        return QStringLiteral("Pie de página");
    }
    return {};
}

// A text holding one expression, "[expr|format]": its format can be chosen from a list.
inline const QRegularExpression& singleExpression() {
    static const QRegularExpression re(QStringLiteral(R"(^\[([^\[\]|]+)(?:\|([^\[\]]*))?\]$)"));
    return re;
}

inline QRectF objectArea(const ReportObject& o) {
    // A line is picked within a millimetre of it.
    if (o.kind == ObjectKind::Line)
        return o.rect.normalized().adjusted(-1, -1, 1, 1);
    return o.rect.normalized();
}

} // namespace platform::report::design
