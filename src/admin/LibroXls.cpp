#include "admin/LibroXls.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

// A BIFF8 workbook as this file reads it without freexl: its worksheets, shared texts, the cell
// formats that show dates or times, and the stream where each sheet's records are.
struct TLibroPropioXls {
    QByteArray flujo;
    QStringList hojas;
    QList<quint32> inicios; // of each worksheet's records
    // The shared texts as UTF-8 one after another, and where each starts (one more, for the
    // last's end): a catalogue's million texts cost their letters, not a string each.
    QByteArray sst;
    std::vector<quint32> inicioSst;
    QHash<quint32, QString> conNul; // the shared texts that hold a NUL, by number: few or none
    QList<unsigned char> formatos;  // per cell format (XF): a FREEXL_CELL_ date kind, or 0
    bool de1904 = false;
    // Hears each cell of worksheet `indice` that holds something, in the order the workbook keeps
    // them: its row, its column and its value, a date already as its text.
    void leer(int indice, const std::function<void(quint32, quint16, QVariant)>& cada) const;
    // A worksheet's rows and columns, the cells a read of it brings (each row up to its last
    // that holds something), the cells it holds, and whether they come in the rows' order.
    struct Medida {
        unsigned int filas = 0;
        unsigned short columnas = 0;
        qint64 celdas = 0;
        qint64 cuantas = 0;
        bool enOrden = true;
    };
    // Measured once, holding no cell.
    const Medida& medir(int indice) const;
    mutable QHash<int, Medida> medidas;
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

// A cell's place as one sortable number: its row, then its column.
quint64 xlsClave(quint32 fila, quint16 columna) {
    return (static_cast<quint64>(fila) << 16) | columna;
}

// What freexl leaves out of a sheet, read from the workbook stream itself: the value a formula
// had when the workbook was saved (freexl gives such a cell as empty) and a text holding a NUL
// (freexl's C strings end there).
struct TCeldasCrudas {
    QHash<QPair<quint32, quint16>, QVariant> valores;
    QSet<QPair<quint32, quint16>> sinValor; // formulas saved without a usable result
    // The numbers of the cells asked for (freexl's dates) by xlsClave, sorted: 16 bytes a date,
    // for a sheet may be all dates.
    std::vector<std::pair<quint64, double>> numeros;

    std::optional<double> numero(quint32 fila, quint16 columna) const {
        const quint64 k = xlsClave(fila, columna);
        // A cell written twice is what it was written last.
        auto it = std::upper_bound(numeros.cbegin(), numeros.cend(), k,
                                   [](quint64 clave, const auto& n) { return clave < n.first; });
        if (it == numeros.cbegin() || (--it)->first != k)
            return std::nullopt;
        return it->second;
    }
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
// The workbook stream of an OLE2 compound file, read sector by sector (the file is never held
// whole beside it); empty when the file is not one this reader follows (the cells freexl read
// then stand as they are).
QByteArray xlsFlujoLibro(QFile& archivo) {
    static const QByteArray firma("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const qint64 total = archivo.size();
    if (!archivo.seek(0))
        return {};
    const QByteArray cabecera = archivo.read(512);
    if (cabecera.size() < 512 || !cabecera.startsWith(firma))
        return {};
    const int desplazamiento = xlsU16(cabecera, 0x1E);
    if (desplazamiento < 7 || desplazamiento > 16)
        return {};
    const qsizetype sector = qsizetype(1) << desplazamiento;
    const auto inicio = [&](quint32 s) { return (static_cast<qsizetype>(s) + 1) * sector; };
    // Sector `s`; empty when the file ends before it.
    const auto leer = [&](quint32 s) {
        if (inicio(s) + sector > total || !archivo.seek(inicio(s)))
            return QByteArray();
        QByteArray d = archivo.read(sector);
        return d.size() == sector ? d : QByteArray();
    };
    // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
    QList<quint32> tabla;
    for (int i = 0; i < 109; ++i)
        tabla << xlsU32(cabecera, 0x4C + i * 4);
    quint32 dif = xlsU32(cabecera, 0x44);
    for (qint64 n = std::min<qint64>(xlsU32(cabecera, 0x48), total / sector); n > 0 && dif < 0xFFFFFFFA;
         --n) {
        const QByteArray d = leer(dif);
        if (d.isEmpty())
            break;
        for (qsizetype i = 0; i + 1 < sector / 4; ++i)
            tabla << xlsU32(d, i * 4);
        dif = xlsU32(d, sector - 4);
    }
    QList<quint32> siguiente;
    for (quint32 s : tabla) {
        if (s >= 0xFFFFFFFA)
            continue;
        const QByteArray d = leer(s);
        if (d.isEmpty())
            return {};
        for (qsizetype i = 0; i < sector / 4; ++i)
            siguiente << xlsU32(d, i * 4);
    }
    const auto cadena = [&](quint32 s, qsizetype limite) {
        QByteArray r;
        if (limite <= total)
            r.reserve(limite);
        // A chain that loops or leaves the file is not followed; a run of sectors that follow
        // each other in the file is read at once.
        for (qsizetype vueltas = 0; s < 0xFFFFFFFA && s < quint32(siguiente.size()) &&
                                    vueltas <= siguiente.size() && r.size() < limite;) {
            quint32 fin = s;
            while (fin + 1 < quint32(siguiente.size()) && siguiente.at(fin) == fin + 1 &&
                   inicio(fin + 2) <= total && r.size() + inicio(fin + 1) - inicio(s) < limite)
                ++fin;
            // Read into its place: a run can be the whole stream.
            const qsizetype antes = r.size(), largo = (fin - s + 1) * sector;
            r.resize(antes + largo);
            if (!archivo.seek(inicio(s)) || archivo.read(r.data() + antes, largo) != largo) {
                r.truncate(antes);
                break;
            }
            vueltas += fin - s + 1;
            s = siguiente.at(fin);
        }
        r.truncate(limite);
        return r;
    };
    const QByteArray directorio = cadena(xlsU32(cabecera, 0x30), std::numeric_limits<qsizetype>::max());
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
        if (tamano < xlsU32(cabecera, 0x38))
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
// The shared texts of an SST record with its CONTINUE records, as many as can be read: `cada`
// hears each with its number.
template <typename F> void xlsTextosCompartidos(TRegistroXls& x, F&& cada) {
    const quint32 unicas = xlsU32(x.datos, 4);
    x.pos = 8;
    for (quint32 i = 0; i < unicas; ++i) {
        auto t = x.texto();
        if (!t)
            break;
        cada(i, std::move(*t));
    }
}

// The records of `flujo` from `desde` to the first EOF: type, data and CONTINUE records joined;
// a record whose type `quiere` refuses comes without its data.
template <typename F>
void xlsRegistros(const QByteArray& flujo, qsizetype desde, F&& cada,
                  const std::function<bool(quint16)>& quiere = {}) {
    for (qsizetype i = desde; i + 4 <= flujo.size();) {
        const quint16 tipo = xlsU16(flujo, i), largo = xlsU16(flujo, i + 2);
        TRegistroXls x;
        if (quiere && !quiere(tipo)) {
            for (i += 4 + largo; i + 4 <= flujo.size() && xlsU16(flujo, i) == 0x003C;)
                i += 4 + xlsU16(flujo, i + 2);
            if (tipo == 0x000A)
                return;
            cada(tipo, x);
            continue;
        }
        // Joined in a buffer of their whole size: a catalogue's shared texts run to megabytes.
        qsizetype todo = largo;
        for (qsizetype j = i + 4 + largo; j + 4 <= flujo.size() && xlsU16(flujo, j) == 0x003C;
             j += 4 + xlsU16(flujo, j + 2))
            todo += xlsU16(flujo, j + 2);
        x.datos.reserve(todo);
        x.datos += flujo.mid(i + 4, largo);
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

// Of the sheet whose records start at `inicio` of `libro`; `conNul` are the shared texts that
// hold a NUL, by number, and `esFecha` tells the cells whose number is wanted (freexl's dates). The
// stream is walked record by record, nothing of it copied but the record at hand.
TCeldasCrudas xlsCeldasHoja(const QByteArray& libro, qsizetype inicio, const QHash<quint32, QString>& conNul,
                            const std::function<bool(quint32, quint16)>& esFecha) {
    TCeldasCrudas r;
    if (inicio < 0 || inicio + 4 > libro.size() || xlsU16(libro, inicio) != 0x0809)
        return r;
    // A formula whose text is in the STRING record that follows it.
    std::optional<QPair<quint32, quint16>> formulaTexto;
    xlsRegistros(libro, inicio + 4 + xlsU16(libro, inicio + 2), [&](quint16 tipo, TRegistroXls& x) {
        if (formulaTexto) {
            const QPair<quint32, quint16> celda = *formulaTexto;
            formulaTexto.reset();
            if (tipo == 0x0207) {
                if (const auto t = x.texto(); t && !t->isEmpty())
                    r.valores.insert(celda, *t);
                else
                    r.sinValor.insert(celda);
                return;
            }
            r.sinValor.insert(celda);
        }
        const QByteArray& datos = x.datos;
        const QPair<quint32, quint16> celda{xlsU16(datos, 0), xlsU16(datos, 2)};
        if (tipo == 0x0203 && datos.size() >= 14) {
            if (esFecha(celda.first, celda.second))
                r.numeros.emplace_back(xlsClave(celda.first, celda.second),
                                       qFromLittleEndian<double>(datos.constData() + 6));
        } else if (tipo == 0x027E && datos.size() >= 10) {
            if (esFecha(celda.first, celda.second))
                r.numeros.emplace_back(xlsClave(celda.first, celda.second), xlsRk(xlsU32(datos, 6)));
        } else if (tipo == 0x00BD && datos.size() >= 12) {
            // A run of RK cells: the first column, then (format, value) per cell, then the last.
            for (qsizetype i = 4, c = celda.second; i + 6 <= datos.size() - 2; i += 6, ++c)
                if (esFecha(celda.first, static_cast<quint16>(c)))
                    r.numeros.emplace_back(xlsClave(celda.first, static_cast<quint16>(c)),
                                           xlsRk(xlsU32(datos, i + 2)));
        } else if (tipo == 0x00FD && datos.size() >= 10) {
            if (const auto t = conNul.constFind(xlsU32(datos, 6)); t != conNul.cend())
                r.valores.insert(celda, *t);
        } else if (tipo == 0x0204 && datos.size() >= 9) {
            x.pos = 6;
            if (const auto t = x.texto(); t && t->contains(QChar(0)))
                r.valores.insert(celda, *t);
        } else if (tipo == 0x0006 && datos.size() >= 14) {
            if (xlsU16(datos, 12) != 0xFFFF) {
                const double v = qFromLittleEndian<double>(datos.constData() + 6);
                if (std::isfinite(v))
                    r.valores.insert(celda, v);
                else
                    r.sinValor.insert(celda);
                return;
            }
            switch (static_cast<quint8>(datos.at(6))) {
            case 0: // a text, in the STRING record that follows
                formulaTexto = celda;
                break;
            case 1: // a yes/no
                r.valores.insert(celda, static_cast<double>(datos.at(8) != 0));
                break;
            default: // an error, an empty text
                r.sinValor.insert(celda);
            }
        }
    });
    if (formulaTexto)
        r.sinValor.insert(*formulaTexto);
    std::stable_sort(r.numeros.begin(), r.numeros.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return r;
}

// Of the sheet named `hoja` in the workbook stream `libro`.
TCeldasCrudas xlsCeldasCrudas(const QByteArray& libro, const QString& hoja,
                              const std::function<bool(quint32, quint16)>& esFecha) {
    // Only BIFF8 keeps its texts this way.
    if (libro.size() < 8 || xlsU16(libro, 0) != 0x0809 || xlsU16(libro, 4) != 0x0600)
        return {};
    QHash<quint32, QString> conNul; // few or none
    qsizetype inicioHoja = -1;
    xlsRegistros(
        libro, 4 + xlsU16(libro, 2),
        [&](quint16 tipo, TRegistroXls& x) {
            if (tipo == 0x0085 && x.datos.size() >= 8) {
                if (xlsNombreHoja(x.datos) == hoja)
                    inicioHoja = xlsU32(x.datos, 0);
            } else if (tipo == 0x00FC) {
                conNul.clear();
                xlsTextosCompartidos(x, [&conNul](quint32 i, QString&& t) {
                    if (t.contains(QChar(0)))
                        conNul.insert(i, std::move(t));
                });
            }
        },
        [](quint16 tipo) { return tipo == 0x0085 || tipo == 0x00FC; });
    return xlsCeldasHoja(libro, inicioHoja, conNul, esFecha);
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

// Whether freexl's cell holds something: a number, or a text that is not empty.
bool libroXlsLlena(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value && *v.value.text_value;
    default:
        return false;
    }
}

bool libroXlsEsFecha(unsigned char tipo) {
    return tipo == FREEXL_CELL_DATE || tipo == FREEXL_CELL_DATETIME || tipo == FREEXL_CELL_TIME;
}

} // namespace

std::pair<unsigned int, unsigned short> TLibroXls::Tamano(int indice) const {
    if (indice < 0 || indice >= hojas_.size())
        throw TErrorXls("no such sheet");
    if (propio_) {
        const TLibroPropioXls::Medida& m = propio_->medir(indice);
        return {m.filas, m.columnas};
    }
    if (activa_ != indice) {
        activa_ = -1;
        if (freexl_select_active_worksheet(xls_, static_cast<unsigned short>(indice)) != FREEXL_OK)
            throw TErrorXls("no such sheet");
        activa_ = indice;
    }
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_worksheet_dimensions(xls_, &filas, &columnas) != FREEXL_OK)
        throw TErrorXls("the sheet's size cannot be read");
    return {filas, columnas};
}

qint64 TLibroXls::Celdas(int indice) const {
    const auto [filas, columnas] = Tamano(indice);
    if (propio_)
        return propio_->medir(indice).celdas;
    qint64 n = 0;
    for (unsigned int f = 0; f < filas; ++f)
        for (int c = columnas - 1; c >= 0; --c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls_, f, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                throw TErrorXls("a cell cannot be read");
            if (libroXlsLlena(v)) {
                n += c + 1;
                break;
            }
        }
    return n;
}

QSet<QPair<int, int>> TLibroXls::Leer(int indice,
                                      const std::function<void(const QVariantList&)>& fila) const {
    const auto [filas, columnas] = Tamano(indice);
    QSet<QPair<int, int>> sinValor;
    if (filas == 0)
        return sinValor;
    TCeldasCrudas crudas;
    const auto esFecha = [this](quint32 f, quint16 c) {
        FreeXL_CellValue v;
        return !propio_ && freexl_get_cell_value(xls_, f, c, &v) == FREEXL_OK && libroXlsEsFecha(v.type);
    };
    if (propio_) {
        crudas = xlsCeldasHoja(propio_->flujo, propio_->inicios.at(indice), propio_->conNul, esFecha);
    } else {
        // The stream is let go before the rows are read.
        QFile archivo(archivo_);
        crudas = xlsCeldasCrudas(archivo.open(QIODevice::ReadOnly) ? xlsFlujoLibro(archivo) : QByteArray(),
                                 hojas_.at(indice), esFecha);
    }
    unsigned int modo = 0;
    const bool de1904 = propio_ ? propio_->de1904
                                : freexl_get_info(xls_, FREEXL_BIFF_DATEMODE, &modo) == FREEXL_OK &&
                                      modo == FREEXL_BIFF_DATEMODE_1904;
    // Row `f` as the caller hears it, from the own reader's cells of it (by column) or freexl's.
    const auto emitir = [&](quint32 f, const QVariantList* propia) {
        QVariantList valores;
        for (unsigned short c = 0; c < columnas; ++c) {
            QVariant v;
            if (propia) {
                v = propia->value(c);
            } else {
                unsigned char tipo = 0;
                v = lectorXlsCelda(xls_, f, c, tipo);
                if (libroXlsEsFecha(tipo))
                    if (const auto n = crudas.numero(f, c))
                        v = libroXlsFecha(*n, de1904, tipo);
            }
            if (!crudas.valores.isEmpty())
                if (const auto k = crudas.valores.constFind({f, c}); k != crudas.valores.cend())
                    v = *k;
            if (!v.isValid())
                continue;
            valores.resize(c);
            valores << std::move(v);
        }
        fila(valores);
    };
    if (!propio_) {
        for (unsigned int f = 0; f < filas; ++f)
            emitir(f, nullptr);
    } else if (propio_->medir(indice).enOrden) {
        // Rows as their cells come, each let go once the next begins.
        quint32 actual = 0;
        QVariantList deLaFila;
        propio_->leer(indice, [&](quint32 f, quint16 c, QVariant v) {
            for (; actual < f; ++actual, deLaFila.clear())
                emitir(actual, &deLaFila);
            if (c >= deLaFila.size())
                deLaFila.resize(c + 1);
            deLaFila[c] = std::move(v);
        });
        for (; actual < filas; ++actual, deLaFila.clear())
            emitir(actual, &deLaFila);
    } else {
        // Cells out of the rows' order, which no spreadsheet program writes: sorted first.
        std::vector<std::pair<quint64, QVariant>> propias;
        propias.reserve(static_cast<size_t>(propio_->medir(indice).cuantas));
        propio_->leer(indice, [&propias](quint32 f, quint16 c, QVariant v) {
            propias.emplace_back(xlsClave(f, c), std::move(v));
        });
        std::stable_sort(propias.begin(), propias.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto propia = propias.cbegin();
        for (quint32 f = 0; f < filas; ++f) {
            QVariantList deLaFila;
            for (; propia != propias.cend() && (propia->first >> 16) == f; ++propia) {
                const auto c = static_cast<quint16>(propia->first & 0xFFFF);
                if (c >= deLaFila.size())
                    deLaFila.resize(c + 1);
                deLaFila[c] = propia->second;
            }
            emitir(f, &deLaFila);
        }
    }
    for (const QPair<quint32, quint16>& k : crudas.sinValor)
        if (k.first > 0 && k.first < filas && k.second < columnas)
            sinValor.insert({static_cast<int>(k.first) - 1, k.second});
    return sinValor;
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

std::unique_ptr<TLibroPropioXls> xlsLibroPropio(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto l = std::make_unique<TLibroPropioXls>();
    l->flujo = xlsFlujoLibro(f);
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
            l->sst.clear();
            l->sst.reserve(x.datos.size()); // about their UTF-8, most texts being ASCII
            l->inicioSst = {0};
            l->inicioSst.reserve(std::min<qsizetype>(xlsU32(x.datos, 4), x.datos.size() / 3) + 1);
            l->conNul.clear();
            xlsTextosCompartidos(x, [&l](quint32 i, QString&& t) {
                l->sst += t.toUtf8();
                l->inicioSst.push_back(static_cast<quint32>(l->sst.size()));
                if (t.contains(QChar(0)))
                    l->conNul.insert(i, std::move(t));
            });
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

const TLibroPropioXls::Medida& TLibroPropioXls::medir(int indice) const {
    if (const auto m = medidas.constFind(indice); m != medidas.cend())
        return *m;
    Medida m;
    std::vector<unsigned short> hasta; // each row's last column that holds something, + 1
    quint32 ultima = 0;
    leer(indice, [&](quint32 f, quint16 c, const QVariant&) {
        if (f >= hasta.size())
            hasta.resize(f + 1);
        const auto fin = static_cast<unsigned short>(std::min<int>(c + 1, 0xFFFF));
        hasta[f] = std::max(hasta[f], fin);
        m.columnas = std::max(m.columnas, fin);
        m.enOrden = m.enOrden && f >= ultima;
        ultima = f;
        ++m.cuantas;
    });
    m.filas = static_cast<unsigned int>(hasta.size());
    for (unsigned short h : hasta)
        m.celdas += h;
    return *medidas.insert(indice, m);
}

void TLibroPropioXls::leer(int indice, const std::function<void(quint32, quint16, QVariant)>& cada) const {
    const qsizetype inicio = inicios.value(indice);
    if (inicio + 4 > flujo.size() || xlsU16(flujo, inicio) != 0x0809)
        throw TErrorXls("a sheet cannot be read");
    const auto poner = [&](quint32 f, quint16 c, QVariant v) {
        if (v.isValid())
            cada(f, c, std::move(v));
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
                if (i + 1 < inicioSst.size() && inicioSst[i + 1] > inicioSst[i])
                    poner(f, c,
                          QString::fromUtf8(sst.constData() + inicioSst[i], inicioSst[i + 1] - inicioSst[i]));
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
}
