// quvo_lector_xls: reads an Excel 97-2003 workbook for the imports and the authority's catalogue
// load, in a process of its own, so that a damaged workbook the library crashes on, loops on or
// grows without bound costs this process only (the program gives it a time and a memory limit).
// It writes to its standard output, as a QDataStream:
//   quvo_lector_xls hojas FILE          the sheets' names (QStringList) and their rows, the
//                                       header's included (QList<quint32>)
//   quvo_lector_xls leer FILE N...      for each sheet N: its columns (QStringList), its rows
//                                       (QList<QVariantList>, each up to its last cell that holds
//                                       something) and the cells of a formula saved without its
//                                       value (QSet<QPair<int, int>>)
// While it reads, it writes on standard error the sheet rows read so far, one number a line.
// Exit status 0 when read; 2 when the file is no workbook; 3 when it is one (a compound file) that
// cannot be read, whole or a sheet of it, or its sheets hold more cells than one read may bring:
// damaged; 4 when the library runs out of memory; 1 for wrong arguments. Nothing is ever written to the file.

#include "admin/LibroXls.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>

namespace {

// Often enough for the bar to move, seldom enough to cost nothing.
constexpr unsigned int kAvisoCada = 1024;
// The cells one read may bring, up to each row's last. The reader holds one row at a time beside
// the workbook stream, its shared texts and freexl's 16 bytes a cell (a 65,535 x 60 sheet of
// short texts and numbers peaks at 30 bytes a cell), so 1 GiB takes them with room to spare; the
// program that takes them keeps about 85 bytes a cell, and the authority's catalogue is under
// 2 million.
constexpr qint64 kCeldasPorLectura = 6'000'000;

// The cells one read may bring: QUVO_LECTOR_XLS_CELDAS may only lower it (a sheet past a lower
// cap is quick to write).
qint64 celdasPorLectura() {
    bool ok = false;
    const qint64 menos = qgetenv("QUVO_LECTOR_XLS_CELDAS").toLongLong(&ok);
    return ok && menos >= 0 ? std::min(menos, kCeldasPorLectura) : kCeldasPorLectura;
}

// Whether the file starts as every Excel 97-2003 workbook does.
bool compuesto(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

int leer(const TLibroXls& libro, char** indices, int cuantos, QDataStream& salida) {
    quint64 leidas = 0;
    qint64 celdas = celdasPorLectura();
    for (int i = 0; i < cuantos; ++i) {
        bool ok = false;
        const int indice = QByteArray(indices[i]).toInt(&ok);
        if (!ok)
            return 1;
        // Counted before a cell of it is read: a sheet past what the read has left is refused at
        // once, not once its cells filled the reader.
        if ((celdas -= libro.Celdas(indice)) < 0) {
            // The cells counted so far and the cap, for the message.
            const qint64 tope = celdasPorLectura();
            std::fprintf(stderr, "%lld %lld\n", static_cast<long long>(tope - celdas),
                         static_cast<long long>(tope));
            return kSalidaDemasiadasCeldas;
        }
        const auto [filas, columnas] = libro.Tamano(indice);
        // Each row goes out as it is read, written as a QList<QVariantList> is (its size, then
        // each row) after the header's texts.
        bool encabezado = true;
        const QSet<QPair<int, int>> sinValor = libro.Leer(indice, [&](const QVariantList& fila) {
            if (encabezado) {
                encabezado = false;
                QStringList nombres;
                for (unsigned short c = 0; c < columnas; ++c)
                    nombres << TextoCeldaXls(fila.value(c)).trimmed();
                salida << nombres << static_cast<quint32>(filas - 1);
                return;
            }
            salida << fila;
            if (++leidas % kAvisoCada == 0)
                std::fprintf(stderr, "%llu\n", static_cast<unsigned long long>(leidas));
        });
        if (encabezado)
            salida << QStringList() << quint32(0);
        salida << sinValor;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 1;
    const QByteArray modo(argv[1]);
    if (modo != "hojas" && modo != "leer")
        return 1;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    QDataStream salida(&out);
    salida.setVersion(QDataStream::Qt_6_0);
    const QString archivo = QString::fromLocal8Bit(argv[2]);
    // A pipe or a device is no workbook, and opening it could wait forever.
    std::error_code error;
    if (std::filesystem::status(argv[2], error).type() != std::filesystem::file_type::regular)
        return 2;
    try {
        std::optional<TLibroXls> libro;
        try {
            libro.emplace(archivo);
        } catch (const TErrorXls& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return compuesto(archivo) ? 3 : 2;
        }
        // Every spreadsheet program saves a workbook with a sheet at least: one without is damaged.
        if (libro->Hojas().isEmpty())
            return 3;
        if (modo == "leer")
            return leer(*libro, argv + 3, argc - 3, salida);
        QList<quint32> filas;
        for (int i = 0; i < libro->Hojas().size(); ++i)
            filas << libro->Tamano(i).first;
        salida << libro->Hojas() << filas;
        return 0;
    } catch (const std::bad_alloc&) {
        return 4;
    } catch (const TErrorXls& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}
