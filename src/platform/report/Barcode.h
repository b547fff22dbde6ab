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

// Types: code128, code128b, ean13, ean8, upca, code39, qr. Throws ReportError with libzint's
// text when the data cannot be encoded.
BarcodeSymbol encodeBarcode(const QString& type, const QString& data);
bool isKnownBarcodeType(const QString& type);

// Draws the symbol inside `area` (device units); `textHeight` is kept free below linear
// symbols for their text (0: no text).
void paintBarcode(QPainter& painter, const BarcodeSymbol& symbol, const QRectF& area, double textHeight);

} // namespace platform::report
