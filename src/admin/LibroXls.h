#pragma once

#include "admin/LectorXls.h"

#include <functional>
#include <memory>

struct TLibroPropioXls;

// Reads an Excel 97-2003 workbook (BIFF5/BIFF8) in this process through freexl; a BIFF8 workbook
// freexl refuses though it is whole (a cell's text over about 16,000 characters) is read by this
// class's own reader of the workbook stream. Only the reader program quvo_lector_xls uses it: a
// damaged workbook can crash the library or make it grow without bound, which must cost that
// program, never the point of sale.
class TLibroXls {
public:
    // Opens the workbook; throws TErrorXls when it is not one, std::bad_alloc when the library
    // runs out of memory on it.
    explicit TLibroXls(const QString& archivo);
    ~TLibroXls();
    TLibroXls(const TLibroXls&) = delete;
    TLibroXls& operator=(const TLibroXls&) = delete;

    // The worksheets' names in workbook order.
    const QStringList& Hojas() const { return hojas_; }
    // The rows of sheet `indice`, the header's included, and its columns; throws TErrorXls.
    std::pair<unsigned int, unsigned short> Tamano(int indice) const;
    // The cells a read of sheet `indice` brings, each row counted up to its last cell that holds
    // something: counted without keeping any, so that a sheet too big is refused before it is read.
    qint64 Celdas(int indice) const;
    // Reads sheet `indice` row by row, its header first: `fila` hears each row, up to its last
    // cell that holds something, and the sheet is never held whole. Returns the cells (row below
    // the header, column) of a formula saved without a value to read. Throws TErrorXls.
    QSet<QPair<int, int>> Leer(int indice, const std::function<void(const QVariantList&)>& fila) const;

private:
    QString archivo_;
    const void* xls_ = nullptr;
    std::unique_ptr<TLibroPropioXls> propio_;
    QStringList hojas_;
    mutable int activa_ = -1; // the sheet freexl holds: selecting one reads it again
};
