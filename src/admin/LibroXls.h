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
    // The rows of sheet `indice`, the header's included; throws TErrorXls.
    unsigned int Filas(int indice) const;
    // The whole sheet `indice`, each row up to its last cell that holds something; `fila` hears
    // each sheet row read. Throws TErrorXls when it cannot be read, or when its cells would take
    // more than `celdas` (taken from it as they are read).
    THojaXls Hoja(int indice, const std::function<void(unsigned int)>& fila = {},
                  qint64* celdas = nullptr) const;

private:
    std::pair<unsigned int, unsigned short> tamano(int indice) const;
    QString archivo_;
    const void* xls_ = nullptr;
    std::unique_ptr<TLibroPropioXls> propio_;
    QStringList hojas_;
};
