#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

class TContexto;

// The rows of a catalogue window's statement (a core's `Consulta...` text, no values in it), read
// from the main database. Throws DbError.
QList<QSqlRecord> FilasCatalogo(TContexto& ctx, const QString& consulta);
