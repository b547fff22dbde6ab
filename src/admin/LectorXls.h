#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

// A worksheet of an Excel 97-2003 workbook as the imports read it: the first row's texts name
// the columns, every further row is one record. A cell is an invalid QVariant when empty, a
// double when numeric, and a QString otherwise (dates come as "yyyy-MM-dd" text, a date and time
// as "yyyy-MM-dd HH:mm:ss", a time as "HH:mm:ss"; a date no calendar holds, such as NaN, is empty).
struct THojaXls {
    QStringList Columnas;
    QList<QVariantList> Filas; // each up to its last cell that holds something: read with value()
    // The cells (row of Filas, column) holding a formula saved without a value to read; they
    // are empty in Filas. A formula saved with its value is that value.
    QSet<QPair<int, int>> SinValor;
};

// The reader program's exit when the sheets asked for hold more cells than one read may bring; it
// writes their cells and the cap on its error output.
inline constexpr int kSalidaDemasiadasCeldas = 5;

// A workbook that cannot be opened or read.
class TErrorXls : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A workbook that was opened but not read, with a text for the user.
class TLibroXlsNoLeido : public TErrorXls {
public:
    explicit TLibroXlsNoLeido(const QString& mensaje) : TErrorXls(mensaje.toStdString()) {}
    QString Mensaje() const { return QString::fromStdString(what()); }
};

// A workbook the reader crashed on, or could not read within its time, its memory or its output:
// damaged.
class TLibroXlsIlegible : public TLibroXlsNoLeido {
public:
    explicit TLibroXlsIlegible(const QString& archivo)
        : TLibroXlsNoLeido(QStringLiteral("%1 no es un libro de Excel legible").arg(archivo)) {}
};

// Sheets with more cells than one read may bring: the workbook is sound, only too large.
class TLibroXlsDemasiadoGrande : public TLibroXlsNoLeido {
public:
    TLibroXlsDemasiadoGrande(const QString& archivo, qint64 celdas, qint64 tope);
    qint64 Celdas() const { return celdas_; }
    qint64 Tope() const { return tope_; }

private:
    qint64 celdas_;
    qint64 tope_;
};

// The read stopped by its caller.
class TLecturaXlsDetenida : public TErrorXls {
public:
    TLecturaXlsDetenida() : TErrorXls("stopped") {}
};

// How workbooks are read: by the program quvo_lector_xls, in a process of its own with a time, a
// memory and an output limit.
struct TProgramaXls {
    QString programa;            // the reader's path
    int esperaMs = 300000;       // the longest one read may take
    qint64 memoria = 1LL << 30;  // bytes of address space the reader may take
    qint64 salida = 512LL << 20; // bytes of one read's output the program takes from it
    int latidoMs = 250;          // how often the caller's progress is heard while the reader is silent
};
// The reader installed beside the running program (QUVO_LECTOR_XLS names another).
TProgramaXls LectorXlsInstalado();

// Hears the sheet rows read so far, also while the reader says nothing (a file slow to open) every
// TProgramaXls::latidoMs; false stops the read (TLecturaXlsDetenida).
using TAvanceXls = std::function<bool(qint64 filas)>;

// Reads .xls workbooks (BIFF5/BIFF8); no widgets, no database.
class TLectorXls {
public:
    // Opens the workbook; throws TErrorXls when it is not one (what is not a regular file never is),
    // TLibroXlsIlegible when it is damaged.
    explicit TLectorXls(const QString& archivo, TProgramaXls programa = LectorXlsInstalado(),
                        const TAvanceXls& avance = {});

    // The worksheets' names in workbook order.
    const QStringList& Hojas() const { return hojas_; }
    // The rows of sheet `indice`, its header's included.
    qint64 Filas(int indice) const { return filas_.value(indice); }
    // The whole sheet `indice`; throws TErrorXls when it cannot be read.
    THojaXls Hoja(int indice) const;
    // The sheets `indices` in one read.
    QList<THojaXls> Leer(const QList<int>& indices, const TAvanceXls& avance = {}) const;

private:
    QByteArray correr(const QStringList& argumentos, const TAvanceXls& avance) const;
    QString archivo_;
    TProgramaXls programa_;
    QStringList hojas_;
    QList<quint32> filas_;
};

// A cell as text: numbers without exponent or trailing zeros (7501031311309, 12.5), empty for
// an empty cell.
QString TextoCeldaXls(const QVariant& celda);
// A cell as a number: a numeric cell, or a text that reads as one (blanks around it allowed).
// Nothing for an empty cell or a blank text; `ok` false when the cell holds something else or
// a number that is not finite.
std::optional<double> NumeroCeldaXls(const QVariant& celda, bool& ok);
