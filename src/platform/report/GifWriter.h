#pragma once

#include <QByteArray>
#include <QImage>

namespace platform::report {

// The widest and tallest picture a GIF can hold, in pixels.
constexpr int kGifMaxSide = 65535;

// A picture as a GIF 89a, its colours cut to a palette of 256 by giflib's median cut (the
// page's white and black survive it, so text stays sharp). Throws ReportError when the picture
// is larger than a GIF allows or giflib fails.
QByteArray gifImage(const QImage& image);

} // namespace platform::report
