#pragma once

#include "platform/db/Connection.h"
#include "schema/Schema.h"

#include <QStringList>
#include <functional>

namespace actualizador {

// Brings a database of an earlier build of this program up to today's schema: missing tables,
// columns (with their defaults), indexes, unique keys (after merging the rows that break them),
// text-search tables with their contents, views whose text changed, and integer columns that
// became text or decimals. Takes nothing away. One transaction: a failure leaves the database
// as it was and throws platform::db::DbError. Returns what it changed, one line per change
// (empty when the database was already up to date); `estado` hears each change before it runs,
// and how far a long one has got (the rows read of a large table's first holders) while it runs.
QStringList ActualizarEsquema(platform::db::Connection& cnn, schema::Database base,
                              const std::function<void(const QString&)>& estado = {});

// What ActualizarEsquema would bring to a database, read without changing it.
struct TFaltaEsquema {
    QStringList tablasYColumnas; // "Tbl_X", "Tbl_Y.Columna", "tipo de Tbl_Y.Columna"
    QStringList rangos;          // tables with an amount column whose range is not held
    QStringList objetos;         // indexes, triggers, text searches and views, by name
    QStringList datos;           // copies and pieces the triggers keep, not yet made for the rows there
    bool vacia() const {
        return tablasYColumnas.isEmpty() && rangos.isEmpty() && objetos.isEmpty() && datos.isEmpty();
    }
};
// Compares the database with what today's schema declares for it. A statement it cannot run
// throws platform::db::DbError.
TFaltaEsquema FaltaDelEsquema(platform::db::Connection& cnn, schema::Database base);

} // namespace actualizador
