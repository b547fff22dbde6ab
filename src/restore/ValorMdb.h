#pragma once

// How a value the Access library hands back becomes the value the restore copies. Built into the
// reader program and into the restore library (for its tests); it knows nothing of mdbtools.

#include <QByteArray>
#include <QVariant>

// What a column holds, as far as the conversion cares.
enum class TClaseMdb { Logico, Entero, Decimal, Fecha, Texto, Otra };

struct TValorMdb {
    QVariant valor;        // null when the file holds none, or when it could not be read
    bool ilegible = false; // the file holds a value (raw length above 0) that could not be read
};

// `texto`: the value as the library formatted it (a date as TextoFechaMdb gives it); `largoCrudo`:
// the bytes the file holds for it, 0 for a null. A typed value held but with an empty or
// unparsable text is unreadable, never passed off as a null. A text column's empty text stays
// empty text (the library tells an empty text from a null one by neither); a column of another
// kind without text (a picture) reads as null, as it always did.
TValorMdb ValorMdb(TClaseMdb clase, const QByteArray& texto, int largoCrudo);

// An Access date (days from 30 December 1899, the fraction the time of day, before it too) as
// "yyyy-MM-dd HH:mm:ss", to the second; empty when it is no date Access holds (years 100 to 9999).
QByteArray TextoFechaMdb(double dias);
