#include "support/LectorQR.h"

#include <QImage>

namespace prueba {

namespace {

// Error correction codewords per block and number of blocks, by level (L, M, Q, H) and version.
constexpr int kEccPorBloque[4][41] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr int kBloques[4][41] = {
    {-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

std::vector<int> centrosAlineacion(int version, int lado) {
    if (version == 1)
        return {};
    const int cuantos = version / 7 + 2;
    const int paso = (version * 8 + cuantos * 3 + 5) / (cuantos * 4 - 4) * 2;
    std::vector<int> r{6};
    for (int p = lado - 7; static_cast<int>(r.size()) < cuantos; p -= paso)
        r.insert(r.begin() + 1, p);
    return r;
}

int modulosDeDatos(int version) {
    int r = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int cuantos = version / 7 + 2;
        r -= (25 * cuantos - 10) * cuantos - 55;
        if (version >= 7)
            r -= 36;
    }
    return r;
}

bool enmascarado(int mascara, int x, int y) {
    switch (mascara) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (x / 3 + y / 2) % 2 == 0;
    case 5:
        return x * y % 2 + x * y % 3 == 0;
    case 6:
        return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
        return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

struct Bits {
    std::vector<bool> b;
    size_t pos = 0;
    bool quedan(size_t n) const { return pos + n <= b.size(); }
    int lee(int n) {
        int v = 0;
        // A garbled stream reads as zeros past its end rather than out of bounds.
        for (int i = 0; i < n; ++i, ++pos)
            v = (v << 1) | (pos < b.size() && b[pos] ? 1 : 0);
        return v;
    }
};

} // namespace

std::vector<SegmentoQR> LeeSegmentosQR(const std::vector<std::vector<bool>>& m, QString* error) {
    auto falla = [&](const QString& e) {
        if (error)
            *error = e;
        return std::vector<SegmentoQR>{};
    };
    const int n = static_cast<int>(m.size());
    const int version = (n - 17) / 4;
    if (n < 21 || (n - 17) % 4 != 0 || version > 40)
        return falla(QStringLiteral("lado de %1 módulos").arg(n));

    // Function modules: finders with their separators, timing, alignment, format and version.
    std::vector<std::vector<bool>> funcion(n, std::vector<bool>(n, false));
    auto marca = [&](int fila, int col) {
        if (fila >= 0 && fila < n && col >= 0 && col < n)
            funcion[fila][col] = true;
    };
    for (const auto& [f0, c0] : {std::pair{0, 0}, {0, n - 7}, {n - 7, 0}})
        for (int df = -1; df <= 7; ++df)
            for (int dc = -1; dc <= 7; ++dc)
                marca(f0 + df, c0 + dc);
    for (int i = 0; i < n; ++i) {
        marca(6, i);
        marca(i, 6);
    }
    const std::vector<int> centros = centrosAlineacion(version, n);
    const size_t ultimo = centros.empty() ? 0 : centros.size() - 1;
    for (size_t i = 0; i < centros.size(); ++i)
        for (size_t j = 0; j < centros.size(); ++j) {
            if ((i == 0 && j == 0) || (i == 0 && j == ultimo) || (i == ultimo && j == 0))
                continue;
            for (int df = -2; df <= 2; ++df)
                for (int dc = -2; dc <= 2; ++dc)
                    marca(centros[i] + df, centros[j] + dc);
        }
    for (int i = 0; i <= 8; ++i) {
        marca(8, i);
        marca(i, 8);
    }
    for (int i = 0; i < 8; ++i) {
        marca(8, n - 1 - i);
        marca(n - 1 - i, 8);
    }
    if (version >= 7)
        for (int i = 0; i < 18; ++i) {
            marca(i / 3, n - 11 + i % 3);
            marca(n - 11 + i % 3, i / 3);
        }

    // The first copy of the format: level and mask.
    int formato = 0;
    auto bit = [&](int i, int fila, int col) { formato |= (m[fila][col] ? 1 : 0) << i; };
    for (int i = 0; i <= 5; ++i)
        bit(i, i, 8);
    bit(6, 7, 8);
    bit(7, 8, 8);
    bit(8, 8, 7);
    for (int i = 9; i < 15; ++i)
        bit(i, 8, 14 - i);
    formato ^= 0x5412;
    const int mascara = (formato >> 10) & 7;
    // The format writes L, M, Q, H as 1, 0, 3, 2.
    const int nivel = std::vector<int>{1, 0, 3, 2}[(formato >> 13) & 3];

    // Codewords in the zigzag order, the mask undone.
    const int crudos = modulosDeDatos(version) / 8;
    std::vector<int> palabras(crudos, 0);
    int i = 0;
    for (int derecha = n - 1; derecha >= 1; derecha -= 2) {
        if (derecha == 6)
            derecha = 5;
        for (int vert = 0; vert < n; ++vert)
            for (int j = 0; j < 2; ++j) {
                const int x = derecha - j;
                const bool sube = ((derecha + 1) & 2) == 0;
                const int y = sube ? n - 1 - vert : vert;
                if (funcion[y][x] || i >= crudos * 8)
                    continue;
                if (m[y][x] != enmascarado(mascara, x, y))
                    palabras[i >> 3] |= 1 << (7 - (i & 7));
                ++i;
            }
    }

    // Blocks back in order; the short ones come first and lack the last data codeword.
    const int bloques = kBloques[nivel][version], ecc = kEccPorBloque[nivel][version];
    const int cortos = bloques - crudos % bloques, largoCorto = crudos / bloques;
    std::vector<std::vector<int>> b(bloques, std::vector<int>(largoCorto + 1, 0));
    int k = 0;
    for (int p = 0; p <= largoCorto; ++p)
        for (int j = 0; j < bloques; ++j)
            if (p != largoCorto - ecc || j >= cortos)
                b[j][p] = palabras[k++];
    Bits flujo;
    for (int j = 0; j < bloques; ++j)
        for (int p = 0; p < largoCorto - ecc + (j < cortos ? 0 : 1); ++p)
            for (int s = 7; s >= 0; --s)
                flujo.b.push_back((b[j][p] >> s) & 1);

    // The segments, up to the terminator or the end of the data.
    const int grupo = version < 10 ? 0 : version < 27 ? 1 : 2;
    static const char kAlfa[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::vector<SegmentoQR> r;
    while (flujo.quedan(4)) {
        const int modo = flujo.lee(4);
        if (modo == 0)
            break;
        SegmentoQR s;
        if (modo == 7) {
            s.modo = SegmentoQR::Eci;
            const int primero = flujo.lee(8);
            if ((primero & 0x80) == 0)
                s.eci = primero;
            else if ((primero & 0xC0) == 0x80)
                s.eci = ((primero & 0x3F) << 8) | flujo.lee(8);
            else
                s.eci = ((primero & 0x1F) << 16) | flujo.lee(16);
        } else if (modo == 4) {
            s.modo = SegmentoQR::Bytes;
            const int cuenta = flujo.lee(grupo == 0 ? 8 : 16);
            for (int c = 0; c < cuenta; ++c)
                s.datos.append(static_cast<char>(flujo.lee(8)));
        } else if (modo == 1) {
            s.modo = SegmentoQR::Numerico;
            int cuenta = flujo.lee(10 + 2 * grupo);
            for (; cuenta >= 3; cuenta -= 3)
                s.datos.append(QByteArray::number(flujo.lee(10)).rightJustified(3, '0'));
            if (cuenta == 2)
                s.datos.append(QByteArray::number(flujo.lee(7)).rightJustified(2, '0'));
            else if (cuenta == 1)
                s.datos.append(QByteArray::number(flujo.lee(4)));
        } else if (modo == 2) {
            s.modo = SegmentoQR::Alfanumerico;
            int cuenta = flujo.lee(9 + 2 * grupo);
            for (; cuenta >= 2; cuenta -= 2) {
                const int par = flujo.lee(11);
                s.datos.append(kAlfa[par / 45]).append(kAlfa[par % 45]);
            }
            if (cuenta == 1)
                s.datos.append(kAlfa[flujo.lee(6)]);
        } else {
            return falla(QStringLiteral("modo %1 sin lector").arg(modo));
        }
        r.push_back(s);
    }
    if (error)
        error->clear();
    return r;
}

std::vector<std::vector<bool>> ModulosDeImagen(const QImage& imagen, int margen, int pixeles) {
    const int lado = imagen.width() / pixeles - 2 * margen;
    std::vector<std::vector<bool>> m(lado, std::vector<bool>(lado, false));
    for (int f = 0; f < lado; ++f)
        for (int c = 0; c < lado; ++c)
            m[f][c] = qGray(imagen.pixel((c + margen) * pixeles + pixeles / 2,
                                         (f + margen) * pixeles + pixeles / 2)) < 128;
    return m;
}

QByteArray DatosQR(const std::vector<SegmentoQR>& segmentos) {
    QByteArray r;
    for (const SegmentoQR& s : segmentos)
        if (s.modo != SegmentoQR::Eci)
            r += s.datos;
    return r;
}

} // namespace prueba
