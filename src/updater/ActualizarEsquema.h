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

} // namespace actualizador
