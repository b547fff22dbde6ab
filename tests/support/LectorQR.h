#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QImage;

namespace prueba {

// One segment of a QR symbol's data as a scanner finds it before it interprets any byte: an ECI
// designator, or the bytes, digits or letters of a numeric, alphanumeric or byte segment.
struct SegmentoQR {
    enum Modo { Eci, Numerico, Alfanumerico, Bytes } modo = Bytes;
    int eci = 0;      // the designator of an ECI segment
    QByteArray datos; // the segment's characters or bytes
};

// The segments of a clean symbol given as its modules (true = dark), row by row: the format is
// read, the mask undone, the blocks put back in order and the bit stream split. `error` says why
// a symbol could not be read (its segments are then empty).
std::vector<SegmentoQR> LeeSegmentosQR(const std::vector<std::vector<bool>>& modulos,
                                       QString* error = nullptr);

// The modules of a symbol drawn in `imagen` with `margen` light modules around it and `pixeles`
// pixels a module.
std::vector<std::vector<bool>> ModulosDeImagen(const QImage& imagen, int margen, int pixeles);

// The bytes of every data segment, in order.
QByteArray DatosQR(const std::vector<SegmentoQR>& segmentos);

} // namespace prueba
