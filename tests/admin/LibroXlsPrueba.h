#pragma once

#include "admin/LectorXls.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace prueba {

// A sheet of a test workbook: the first row is the header; an invalid QVariant leaves the cell
// empty, numbers (NaN and infinities too) are written as numbers, a map {"formula": "1+2"} as a
// formula saved without its value, or with the value a spreadsheet program saved when the map
// has "valor", a map {"numero": "45000", "formato": "YYYY-MM-DD"} as that number shown in that
// format (a date), and everything else as text.
struct HojaXlsPrueba {
    QString nombre;
    QList<QVariantList> filas;
};

// Writes an Excel 97-2003 workbook at `ruta` with python3-xlwt, as a spreadsheet program
// would save it; fails the test when it cannot.
void escribirLibroXls(const QString& ruta, const QList<HojaXlsPrueba>& hojas);

// Writes at `ruta` a workbook of one sheet of `filas` rows (the header's included) by `columnas`,
// with python3-xlwt: the header "Col0", "Col1"...; below it, in row r, a text "T<r>-<c>" in every
// third column from the first, the number r * 1.5 + c in the next and the text "Texto <c>" in the
// third. Written row by row, for sheets of millions of cells.
void escribirHojaXlsGrande(const QString& ruta, int filas, int columnas);

// Writes a workbook of one sheet at `ruta` and reads that sheet back as the imports see it.
THojaXls hojaXlsPrueba(const QString& ruta, const HojaXlsPrueba& hoja);

} // namespace prueba
