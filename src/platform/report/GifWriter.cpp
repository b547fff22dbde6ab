/*
 * Encodes a picture as GIF bytes in memory. The pixels are split into three colour planes, giflib
 * reduces them to a palette and one index per pixel, and the indexes are then written row by row.
 * giflib passes its output to a callback that appends to the returned array, and failures of
 * giflib leave as a ReportError.
 */
#include "platform/report/GifWriter.h"

#include "platform/report/ReportData.h"

#include <gif_lib.h>
#include <memory>
#include <vector>

namespace platform::report {

namespace {

constexpr int kColours = 256;

// The user data is the pointer given to EGifOpen. Returning the full size tells giflib that
// everything was written; a smaller number would count as a write error.
int appendTo(GifFileType* gif, const GifByteType* bytes, int size) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size);
    return size;
}

[[noreturn]] void fail(int code) {
    throw ReportError(
        QStringLiteral("No se pudo escribir la imagen GIF: %1").arg(QString::fromUtf8(GifErrorString(code))));
}

} // namespace

QByteArray gifImage(const QImage& image) {
    const int w = image.width(), h = image.height();
    if (w > kGifMaxSide || h > kGifMaxSide)
        throw ReportError(QStringLiteral("La imagen mide %1 × %2 pixeles: es demasiado grande para un GIF; "
                                         "guárdala como PDF.")
                              .arg(w)
                              .arg(h));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Widened before multiplying, because the largest sides allowed would overflow an int.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<GifByteType> red(n), green(n), blue(n), indexes(n);
    for (int y = 0; y < h; ++y) {
        // Read by scan line, since QImage pads its rows to four bytes.
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            red[i] = line[3 * x];
            green[i] = line[3 * x + 1];
            blue[i] = line[3 * x + 2];
        }
    }
    GifColorType palette[kColours] = {};
    int colours = kColours;
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &colours, red.data(),
                          green.data(), blue.data(), indexes.data(), palette) != GIF_OK)
        fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    // The median cut keeps five bits a primary and gives 248 for full intensity: stretched back,
    // the page's white stays white.
    for (GifColorType& c : palette) {
        // Full intensity 248 becomes 255, 0 stays 0 and 120 becomes 123.
        c.Red = static_cast<GifByteType>(c.Red * 255 / 248);
        c.Green = static_cast<GifByteType>(c.Green * 255 / 248);
        c.Blue = static_cast<GifByteType>(c.Blue * 255 / 248);
    }

    // The full 256 entries are passed even if fewer colours were used: giflib accepts only powers
    // of two here.
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(kColours, palette),
                                                                         GifFreeMapObject);
    if (!map)
        fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendTo, &error);
    if (!gif)
        fail(error);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w) == GIF_OK;
    // Read before closing, which frees the structure.
    if (!ok)
        error = gif->Error;
    int closing = 0;
    // The file is closed even after a failure, and the first error is the one reported.
    if (EGifCloseFile(gif, &closing) != GIF_OK && ok) {
        ok = false;
        error = closing;
    }
    if (!ok)
        fail(error);
    return out;
}

} // namespace platform::report
