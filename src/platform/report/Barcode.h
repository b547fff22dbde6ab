#pragma once

#include <QString>
#include <vector>

class QPainter;
class QRectF;

namespace platform::report {

// A barcode encoded by libzint: its modules (dark = true), row by row, and the human-readable
// text under linear symbols.
struct BarcodeSymbol {
    QString type;
    int rows = 0;
    int width = 0;
    bool matrix = false; // 2-D symbols (QR) keep square modules
    std::vector<std::vector<bool>> modules;
    QString text;

    bool isDark(int row, int column) const { return modules[row][column]; }
};

// How a 2-D symbol's bytes are to be read. `Default` leaves the symbology's own rule (QR: Latin-1
// where it fits, with no designator); `Utf8` writes UTF-8 preceded by its ECI designator (26), so
// a reader never has to guess.
enum class BarcodeCharset { Default, Utf8 };

// Types: code128, code128b, ean13, ean8, upca, code39, qr. Throws ReportError with libzint's
// text when the data cannot be encoded. `charset` applies to 2-D symbols only.
BarcodeSymbol encodeBarcode(const QString& type, const QString& data,
                            BarcodeCharset charset = BarcodeCharset::Default);
bool isKnownBarcodeType(const QString& type);

// Draws the symbol inside `area` (device units); `textHeight` is kept free below linear
// symbols for their text (0: no text).
void paintBarcode(QPainter& painter, const BarcodeSymbol& symbol, const QRectF& area, double textHeight);

} // namespace platform::report
