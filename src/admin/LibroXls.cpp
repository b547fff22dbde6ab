#include "admin/LibroXls.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <limits>
#include <memory>
#include <new>
#include <optional>

// A BIFF8 workbook as this file reads it without freexl: its worksheets, shared texts, the cell
// formats that show dates or times, and the stream where each sheet's records are.
struct TLibroPropioXls {
    QByteArray flujo;
    QStringList hojas;
    QList<quint32> inicios; // of each worksheet's records
    QStringList sst;
    QList<unsigned char> formatos; // per cell format (XF): a FREEXL_CELL_ date kind, or 0
    bool de1904 = false;
    // Each worksheet's cells read, a date already as its text, and its rows and columns.
    struct Hoja {
        QHash<QPair<quint32, quint16>, QVariant> celdas;
        unsigned int filas = 0;
        unsigned short columnas = 0;
    };
    Hoja leer(int indice) const;
};

namespace {
std::unique_ptr<TLibroPropioXls> xlsLibroPropio(const QString& archivo);
} // namespace

TLibroXls::TLibroXls(const QString& archivo) : archivo_(archivo) {
    const int abierto = freexl_open(QFile::encodeName(archivo).constData(), &xls_);
    unsigned int cuantas = 0;
    if (abierto != FREEXL_OK || freexl_get_info(xls_, FREEXL_BIFF_SHEET_COUNT, &cuantas) != FREEXL_OK) {
        if (xls_)
            freexl_close(xls_);
        xls_ = nullptr;
        if (abierto == FREEXL_INSUFFICIENT_MEMORY)
            throw std::bad_alloc();
        propio_ = xlsLibroPropio(archivo);
        if (!propio_)
            throw TErrorXls(abierto != FREEXL_OK ? "not an Excel 97-2003 workbook"
                                                 : "the workbook lists no sheets");
        hojas_ = propio_->hojas;
        return;
    }
    for (unsigned int i = 0; i < cuantas; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(xls_, static_cast<unsigned short>(i), &nombre) != FREEXL_OK) {
            freexl_close(xls_);
            throw TErrorXls("a sheet name cannot be read");
        }
        hojas_ << QString::fromUtf8(nombre ? nombre : "");
    }
}

TLibroXls::~TLibroXls() {
    if (xls_)
        freexl_close(xls_);
}

namespace {

// What freexl leaves out of a sheet, read from the workbook stream itself: the value a formula
// had when the workbook was saved (freexl gives such a cell as empty) and a text holding a NUL
// (freexl's C strings end there).
struct TCeldasCrudas {
    QHash<QPair<quint32, quint16>, QVariant> valores;
    QSet<QPair<quint32, quint16>> sinValor;         // formulas saved without a usable result
    QHash<QPair<quint32, quint16>, double> numeros; // of the cells asked for (freexl's dates)
};

// The number an RK value holds: a 30-bit integer or the top of a double, either maybe over 100.
double xlsRk(quint32 rk) {
    double v = 0;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 0x01 ? v / 100 : v;
}

quint16 xlsU16(const QByteArray& b, qsizetype i) {
    return i + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + i) : 0;
}

quint32 xlsU32(const QByteArray& b, qsizetype i) {
    return i + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + i) : 0;
}

// The workbook stream of an OLE2 compound file; empty when the file is not one this reader
// follows (the cells freexl read then stand as they are).
QByteArray xlsFlujoLibro(const QByteArray& f) {
    static const QByteArray firma("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (f.size() < 512 || !f.startsWith(firma))
        return {};
    const int desplazamiento = xlsU16(f, 0x1E);
    if (desplazamiento < 7 || desplazamiento > 16)
        return {};
    const qsizetype sector = qsizetype(1) << desplazamiento;
    const auto inicio = [&](quint32 s) { return (static_cast<qsizetype>(s) + 1) * sector; };
    // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
    QList<quint32> tabla;
    for (int i = 0; i < 109; ++i)
        tabla << xlsU32(f, 0x4C + i * 4);
    quint32 dif = xlsU32(f, 0x44);
    for (quint32 n = xlsU32(f, 0x48); n > 0 && dif < 0xFFFFFFFA && inicio(dif) + sector <= f.size(); --n) {
        for (qsizetype i = 0; i + 1 < sector / 4; ++i)
            tabla << xlsU32(f, inicio(dif) + i * 4);
        dif = xlsU32(f, inicio(dif) + sector - 4);
    }
    QList<quint32> siguiente;
    for (quint32 s : tabla) {
        if (s >= 0xFFFFFFFA)
            continue;
        if (inicio(s) + sector > f.size())
            return {};
        for (qsizetype i = 0; i < sector / 4; ++i)
            siguiente << xlsU32(f, inicio(s) + i * 4);
    }
    const auto cadena = [&](quint32 s, qsizetype limite) {
        QByteArray r;
        // A chain that loops or leaves the file is not followed.
        for (qsizetype vueltas = 0;
             s < 0xFFFFFFFA && s < quint32(siguiente.size()) && inicio(s) + sector <= f.size() &&
             vueltas <= siguiente.size() && r.size() < limite;
             ++vueltas, s = siguiente.at(s))
            r += f.mid(inicio(s), sector);
        return r.left(limite);
    };
    const QByteArray directorio = cadena(xlsU32(f, 0x30), std::numeric_limits<qsizetype>::max());
    for (qsizetype e = 0; e + 128 <= directorio.size(); e += 128) {
        const int largo = xlsU16(directorio, e + 0x40);
        if (directorio.at(e + 0x42) != 2 || largo < 2 || largo > 64)
            continue;
        const QString nombre =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(directorio.constData() + e), largo / 2 - 1);
        if (nombre != QLatin1String("Workbook"))
            continue;
        const quint32 tamano = xlsU32(directorio, e + 0x78);
        // Small streams live in the mini stream, which no spreadsheet program uses for a workbook.
        if (tamano < xlsU32(f, 0x38))
            return {};
        return cadena(xlsU32(directorio, e + 0x74), tamano);
    }
    return {};
}

// Reads a record and the CONTINUE records after it as one run of bytes, keeping where each
// continuation starts: a text cut there takes a new flags byte.
struct TRegistroXls {
    QByteArray datos;
    QSet<qsizetype> cortes; // a set: a catalogue's shared strings run over thousands of records
    qsizetype pos = 0;

    bool queda(qsizetype n) const { return pos + n <= datos.size(); }
    quint16 u16() {
        const quint16 v = xlsU16(datos, pos);
        pos += 2;
        return v;
    }
    // An XLUnicodeRichExtendedString; nullopt when the record ends inside it.
    std::optional<QString> texto() {
        if (!queda(3))
            return std::nullopt;
        const quint16 cuantos = u16();
        quint8 banderas = static_cast<quint8>(datos.at(pos++));
        quint16 corridas = 0;
        quint32 extra = 0;
        if (banderas & 0x08) {
            corridas = u16();
        }
        if (banderas & 0x04) {
            extra = xlsU32(datos, pos);
            pos += 4;
        }
        QString t;
        t.reserve(cuantos);
        while (t.size() < cuantos) {
            // Characters continued in the next record start with their own flags byte.
            if (cortes.contains(pos) && queda(1))
                banderas = static_cast<quint8>(datos.at(pos++));
            const bool ancho = banderas & 0x01;
            if (!queda(ancho ? 2 : 1))
                return std::nullopt;
            t += ancho ? QChar(xlsU16(datos, pos)) : QChar(static_cast<uchar>(datos.at(pos)));
            pos += ancho ? 2 : 1;
        }
        pos += qsizetype(corridas) * 4 + extra;
        return t;
    }
};

// A BOUNDSHEET record's sheet name, a short text: its length in one byte, then the flags byte.
QString xlsNombreHoja(const QByteArray& datos) {
    const int largo = static_cast<quint8>(datos.at(6));
    const bool ancho = datos.at(7) & 0x01;
    QString nombre;
    for (int i = 0; i < largo && 8 + (i + 1) * (ancho ? 2 : 1) <= datos.size(); ++i)
        nombre += ancho ? QChar(xlsU16(datos, 8 + i * 2)) : QChar(static_cast<uchar>(datos.at(8 + i)));
    return nombre;
}

// The shared texts of an SST record with its CONTINUE records; as many as can be read.
QStringList xlsTextosCompartidos(TRegistroXls& x) {
    QStringList sst;
    const quint32 unicas = xlsU32(x.datos, 4);
    x.pos = 8;
    for (quint32 i = 0; i < unicas; ++i) {
        const auto t = x.texto();
        if (!t)
            break;
        sst << *t;
    }
    return sst;
}

TCeldasCrudas xlsCeldasCrudas(const QByteArray& libro, const QString& hoja,
                              const QSet<QPair<quint32, quint16>>& numeros) {
    TCeldasCrudas r;
    // The records: type, length, data.
    QList<std::pair<quint16, QByteArray>> registros;
    QList<qsizetype> donde;
    for (qsizetype i = 0; i + 4 <= libro.size();) {
        const quint16 tipo = xlsU16(libro, i), largo = xlsU16(libro, i + 2);
        donde << i;
        registros.append({tipo, libro.mid(i + 4, largo)});
        i += 4 + largo;
    }
    const auto juntar = [&](qsizetype k) {
        TRegistroXls x{registros.at(k).second, {}, 0};
        for (qsizetype j = k + 1; j < registros.size() && registros.at(j).first == 0x003C; ++j) {
            x.cortes << x.datos.size();
            x.datos += registros.at(j).second;
        }
        return x;
    };
    // Only BIFF8 keeps its texts this way.
    if (registros.isEmpty() || registros.first().first != 0x0809 ||
        xlsU16(registros.first().second, 0) != 0x0600)
        return r;
    QStringList sst;
    std::optional<quint32> inicioHoja; // where the sheet named `hoja` starts in the stream
    qsizetype k = 1;
    for (; k < registros.size() && registros.at(k).first != 0x000A; ++k) {
        const auto& [tipo, datos] = registros.at(k);
        if (tipo == 0x0085 && datos.size() >= 8) {
            if (xlsNombreHoja(datos) == hoja)
                inicioHoja = xlsU32(datos, 0);
        } else if (tipo == 0x00FC) {
            TRegistroXls x = juntar(k);
            sst = xlsTextosCompartidos(x);
        }
    }
    if (!inicioHoja)
        return r;
    k = donde.indexOf(static_cast<qsizetype>(*inicioHoja));
    if (k < 0)
        return r;
    const auto conNul = [](const QString& t) { return t.contains(QChar(0)); };
    for (++k; k < registros.size() && registros.at(k).first != 0x000A; ++k) {
        const auto& [tipo, datos] = registros.at(k);
        const QPair<quint32, quint16> celda{xlsU16(datos, 0), xlsU16(datos, 2)};
        if (tipo == 0x0203 && datos.size() >= 14) {
            if (numeros.contains(celda))
                r.numeros.insert(celda, qFromLittleEndian<double>(datos.constData() + 6));
        } else if (tipo == 0x027E && datos.size() >= 10) {
            if (numeros.contains(celda))
                r.numeros.insert(celda, xlsRk(xlsU32(datos, 6)));
        } else if (tipo == 0x00BD && datos.size() >= 12) {
            // A run of RK cells: the first column, then (format, value) per cell, then the last.
            for (qsizetype i = 4, c = celda.second; i + 6 <= datos.size() - 2; i += 6, ++c)
                if (const QPair<quint32, quint16> k{celda.first, static_cast<quint16>(c)};
                    numeros.contains(k))
                    r.numeros.insert(k, xlsRk(xlsU32(datos, i + 2)));
        } else if (tipo == 0x00FD && datos.size() >= 10) {
            const quint32 i = xlsU32(datos, 6);
            if (i < quint32(sst.size()) && conNul(sst.at(i)))
                r.valores.insert(celda, sst.at(i));
        } else if (tipo == 0x0204 && datos.size() >= 9) {
            TRegistroXls x = juntar(k);
            x.pos = 6;
            if (const auto t = x.texto(); t && conNul(*t))
                r.valores.insert(celda, *t);
        } else if (tipo == 0x0006 && datos.size() >= 14) {
            if (xlsU16(datos, 12) != 0xFFFF) {
                const double v = qFromLittleEndian<double>(datos.constData() + 6);
                if (std::isfinite(v))
                    r.valores.insert(celda, v);
                else
                    r.sinValor.insert(celda);
                continue;
            }
            switch (static_cast<quint8>(datos.at(6))) {
            case 0: // a text, in the STRING record that follows
                if (k + 1 < registros.size() && registros.at(k + 1).first == 0x0207) {
                    TRegistroXls x = juntar(k + 1);
                    if (const auto t = x.texto(); t && !t->isEmpty()) {
                        r.valores.insert(celda, *t);
                        break;
                    }
                }
                r.sinValor.insert(celda);
                break;
            case 1: // a yes/no
                r.valores.insert(celda, static_cast<double>(datos.at(8) != 0));
                break;
            default: // an error, an empty text
                r.sinValor.insert(celda);
            }
        }
    }
    return r;
}

} // namespace

namespace {

// A date, a time or both from a cell's serial number as `formato` (freexl's kind) shows it; an
// empty cell for a number no calendar day holds (NaN, infinite, negative, past 9999-12-31).
QVariant libroXlsFecha(double serie, bool de1904, unsigned char formato) {
    // 2958465 is 9999-12-31 counted from 1900; 1904 counts 1462 days less.
    if (!std::isfinite(serie) || serie < 0 || serie >= 2958466.0 - (de1904 ? 1462 : 0))
        return {};
    qint64 dias = static_cast<qint64>(std::floor(serie));
    qint64 segundos = std::llround((serie - static_cast<double>(dias)) * 86400);
    if (segundos >= 86400) {
        ++dias;
        segundos -= 86400;
    }
    QString fecha;
    if (de1904) {
        fecha = QDate(1904, 1, 1).addDays(dias).toString(Qt::ISODate);
    } else if (dias == 60) {
        // The day spreadsheet programs count in 1900 though it never was.
        fecha = QStringLiteral("1900-02-29");
    } else {
        fecha = QDate(1899, 12, dias < 60 ? 31 : 30).addDays(dias).toString(Qt::ISODate);
    }
    if (fecha.isEmpty() || fecha.size() != 10)
        return {};
    const QString hora = QTime(0, 0).addSecs(static_cast<int>(segundos)).toString(QStringLiteral("HH:mm:ss"));
    switch (formato) {
    case FREEXL_CELL_DATE:
        return fecha;
    case FREEXL_CELL_TIME:
        return hora;
    default:
        return QString(fecha + u' ' + hora);
    }
}

// A cell as freexl reads it; `tipo` tells a date, a time or both, which are read again from the
// number the workbook holds (freexl's own count of days is wrong near the end of a year).
QVariant lectorXlsCelda(const void* xls, unsigned int fila, unsigned short columna, unsigned char& tipo) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(xls, fila, columna, &v) != FREEXL_OK)
        throw TErrorXls("a cell cannot be read");
    tipo = v.type;
    switch (v.type) {
    case FREEXL_CELL_INT:
        return static_cast<double>(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString t = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    default:
        return {};
    }
}

} // namespace

namespace {

std::pair<unsigned int, unsigned short> libroXlsTamano(const void* xls, int indice, qsizetype hojas) {
    if (indice < 0 || indice >= hojas ||
        freexl_select_active_worksheet(xls, static_cast<unsigned short>(indice)) != FREEXL_OK)
        throw TErrorXls("no such sheet");
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_worksheet_dimensions(xls, &filas, &columnas) != FREEXL_OK)
        throw TErrorXls("the sheet's size cannot be read");
    return {filas, columnas};
}

} // namespace

std::pair<unsigned int, unsigned short> TLibroXls::tamano(int indice) const {
    if (!propio_)
        return libroXlsTamano(xls_, indice, hojas_.size());
    if (indice < 0 || indice >= hojas_.size())
        throw TErrorXls("no such sheet");
    const TLibroPropioXls::Hoja h = propio_->leer(indice);
    return {h.filas, h.columnas};
}

unsigned int TLibroXls::Filas(int indice) const {
    return tamano(indice).first;
}

THojaXls TLibroXls::Hoja(int indice, const std::function<void(unsigned int)>& fila, qint64* celdas) const {
    const auto [filas, columnas] = tamano(indice);
    THojaXls h;
    if (filas == 0)
        return h;
    std::optional<TLibroPropioXls::Hoja> propia;
    if (propio_)
        propia = propio_->leer(indice);
    const auto leerCelda = [&](unsigned int f, unsigned short c, unsigned char& tipo) {
        if (!propia)
            return lectorXlsCelda(xls_, f, c, tipo);
        tipo = 0;
        return propia->celdas.value({f, c});
    };
    // Each row ends at its last cell that holds something: a sheet that claims more cells than it
    // has costs nothing for the empty ones.
    QList<QVariantList> todas;
    todas.reserve(static_cast<qsizetype>(filas));
    QHash<QPair<quint32, quint16>, unsigned char> fechas; // cells freexl read as dates or times
    QSet<QPair<quint32, quint16>> pedidas;
    for (unsigned int f = 0; f < filas; ++f) {
        QVariantList valores;
        for (unsigned short c = 0; c < columnas; ++c) {
            unsigned char tipo = 0;
            QVariant v = leerCelda(f, c, tipo);
            if (tipo == FREEXL_CELL_DATE || tipo == FREEXL_CELL_DATETIME || tipo == FREEXL_CELL_TIME) {
                fechas.insert({f, c}, tipo);
                pedidas.insert({f, c});
            }
            if (!v.isValid())
                continue;
            valores.resize(c);
            valores << std::move(v);
        }
        if (celdas && (*celdas -= valores.size()) < 0)
            throw TErrorXls("too many cells");
        todas << std::move(valores);
        if (fila && f > 0)
            fila(f);
    }
    QFile archivo(archivo_);
    const TCeldasCrudas crudas =
        xlsCeldasCrudas(xlsFlujoLibro(archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray()),
                        hojas_.at(indice), pedidas);
    unsigned int modo = 0;
    const bool de1904 = propio_ ? propio_->de1904
                                : freexl_get_info(xls_, FREEXL_BIFF_DATEMODE, &modo) == FREEXL_OK &&
                                      modo == FREEXL_BIFF_DATEMODE_1904;
    const auto poner = [&todas](QPair<quint32, quint16> k, QVariant v) {
        if (k.first >= static_cast<quint32>(todas.size()))
            return;
        QVariantList& f = todas[k.first];
        if (k.second >= f.size()) {
            if (!v.isValid())
                return;
            f.resize(k.second + 1);
        }
        f[k.second] = std::move(v);
    };
    for (auto it = fechas.cbegin(); it != fechas.cend(); ++it)
        if (const auto n = crudas.numeros.constFind(it.key()); n != crudas.numeros.cend())
            poner(it.key(), libroXlsFecha(*n, de1904, *it));
    for (auto it = crudas.valores.cbegin(); it != crudas.valores.cend(); ++it)
        poner(it.key(), *it);
    for (const QPair<quint32, quint16>& k : crudas.sinValor)
        if (k.first > 0 && k.first < filas && k.second < columnas)
            h.SinValor.insert({static_cast<int>(k.first) - 1, k.second});
    const QVariantList& encabezado = todas.first();
    for (unsigned short c = 0; c < columnas; ++c)
        h.Columnas << TextoCeldaXls(encabezado.value(c)).trimmed();
    h.Filas = todas.mid(1);
    return h;
}

namespace {

// The kind of date a number format shows: by its number when built in, else by its letters
// outside quotes and brackets (y, d: a day; h, s: a time of day).
unsigned char xlsTipoFormato(int numero, const QString& codigo) {
    if ((numero >= 14 && numero <= 17))
        return FREEXL_CELL_DATE;
    if (numero == 22)
        return FREEXL_CELL_DATETIME;
    if ((numero >= 18 && numero <= 21) || (numero >= 45 && numero <= 47))
        return FREEXL_CELL_TIME;
    if (numero < 164)
        return 0;
    bool dia = false, hora = false, comillas = false, corchete = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar ch = codigo.at(i).toLower();
        if (ch == u'\\') {
            ++i;
        } else if (ch == u'"') {
            comillas = !comillas;
        } else if (comillas) {
        } else if (ch == u'[') {
            corchete = true;
        } else if (ch == u']') {
            corchete = false;
        } else if (!corchete) {
            dia = dia || ch == u'y' || ch == u'd';
            hora = hora || ch == u'h' || ch == u's';
        }
    }
    return dia && hora ? FREEXL_CELL_DATETIME : dia ? FREEXL_CELL_DATE : hora ? FREEXL_CELL_TIME : 0;
}

// The records of `flujo` from `desde` to the first EOF: type, data and CONTINUE records joined.
template <typename F> void xlsRegistros(const QByteArray& flujo, qsizetype desde, F&& cada) {
    for (qsizetype i = desde; i + 4 <= flujo.size();) {
        const quint16 tipo = xlsU16(flujo, i), largo = xlsU16(flujo, i + 2);
        TRegistroXls x{flujo.mid(i + 4, largo), {}, 0};
        i += 4 + largo;
        while (i + 4 <= flujo.size() && xlsU16(flujo, i) == 0x003C) {
            const quint16 mas = xlsU16(flujo, i + 2);
            x.cortes << x.datos.size();
            x.datos += flujo.mid(i + 4, mas);
            i += 4 + mas;
        }
        if (tipo == 0x000A)
            return;
        cada(tipo, x);
    }
}

std::unique_ptr<TLibroPropioXls> xlsLibroPropio(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto l = std::make_unique<TLibroPropioXls>();
    l->flujo = xlsFlujoLibro(f.readAll());
    const QByteArray& b = l->flujo;
    // Only BIFF8 (a workbook since Excel 97) is read here.
    if (b.size() < 8 || xlsU16(b, 0) != 0x0809 || xlsU16(b, 4) != 0x0600)
        return nullptr;
    QHash<int, QString> codigos;
    QList<int> formatosXf;
    QStringList hojas;
    xlsRegistros(b, 4 + xlsU16(b, 2), [&](quint16 tipo, TRegistroXls& x) {
        if (tipo == 0x0085 && x.datos.size() >= 8) {
            // Worksheets only (type 0), as freexl lists them.
            if (x.datos.at(5) != 0)
                return;
            hojas << xlsNombreHoja(x.datos);
            l->inicios << xlsU32(x.datos, 0);
        } else if (tipo == 0x00FC) {
            l->sst = xlsTextosCompartidos(x);
        } else if (tipo == 0x041E && x.datos.size() >= 5) {
            const int numero = xlsU16(x.datos, 0);
            x.pos = 2;
            codigos.insert(numero, x.texto().value_or(QString()));
        } else if (tipo == 0x00E0 && x.datos.size() >= 4) {
            formatosXf << xlsU16(x.datos, 2);
        } else if (tipo == 0x0022 && x.datos.size() >= 2) {
            l->de1904 = xlsU16(x.datos, 0) == 1;
        }
    });
    if (hojas.isEmpty())
        return nullptr;
    for (int numero : formatosXf)
        l->formatos << xlsTipoFormato(numero, codigos.value(numero));
    l->hojas = hojas;
    return l;
}

} // namespace

TLibroPropioXls::Hoja TLibroPropioXls::leer(int indice) const {
    Hoja h;
    const qsizetype inicio = inicios.value(indice);
    if (inicio + 4 > flujo.size() || xlsU16(flujo, inicio) != 0x0809)
        throw TErrorXls("a sheet cannot be read");
    const auto poner = [&](quint32 f, quint16 c, QVariant v) {
        if (!v.isValid())
            return;
        h.filas = std::max(h.filas, f + 1);
        h.columnas = std::max<unsigned short>(h.columnas, static_cast<unsigned short>(c + 1));
        h.celdas.insert({f, c}, std::move(v));
    };
    const auto numero = [&](quint32 f, quint16 c, quint16 xf, double v) {
        const unsigned char tipo = formatos.value(xf);
        poner(f, c, tipo ? libroXlsFecha(v, de1904, tipo) : QVariant(v));
    };
    xlsRegistros(flujo, inicio + 4 + xlsU16(flujo, inicio + 2), [&](quint16 tipo, TRegistroXls& x) {
        const QByteArray& d = x.datos;
        if (d.size() < 6)
            return;
        const quint32 f = xlsU16(d, 0);
        const quint16 c = xlsU16(d, 2), xf = xlsU16(d, 4);
        switch (tipo) {
        case 0x00FD: // a shared text
            if (d.size() >= 10) {
                const quint32 i = xlsU32(d, 6);
                if (i < quint32(sst.size()) && !sst.at(i).isEmpty())
                    poner(f, c, sst.at(i));
            }
            break;
        case 0x0204: // a text of its own
            x.pos = 6;
            if (const auto t = x.texto(); t && !t->isEmpty())
                poner(f, c, *t);
            break;
        case 0x0203:
            if (d.size() >= 14)
                numero(f, c, xf, qFromLittleEndian<double>(d.constData() + 6));
            break;
        case 0x027E:
            if (d.size() >= 10)
                numero(f, c, xf, xlsRk(xlsU32(d, 6)));
            break;
        case 0x00BD:
            for (qsizetype i = 4, k = c; i + 6 <= d.size() - 2; i += 6, ++k)
                numero(f, static_cast<quint16>(k), xlsU16(d, i), xlsRk(xlsU32(d, i + 2)));
            break;
        case 0x0205: // a yes/no, or an error (empty)
            if (d.size() >= 8 && d.at(7) == 0)
                poner(f, c, static_cast<double>(d.at(6) != 0));
            break;
        default:
            break;
        }
    });
    return h;
}
