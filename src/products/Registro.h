#pragma once

#include "platform/db/Sql.h"

#include <functional>

// Steps the catalogues share when they store and delete their rows.
namespace registro {

// Runs the UPDATE of one stored row; throws DbError when no row matched (another workstation
// deleted it), so the change is never reported as saved.
void Actualizar(platform::db::Connection& cnn, const QString& sql, const platform::db::Params& params);

// In one transaction: unless `enUso` holds, deletes the row `Id` of `tabla` (a name fixed in
// code) and, when a row went, queues the deletion for the cloud copy under `tablaWeb`. False,
// with nothing written, when the row is in use.
bool BorrarSiLibre(platform::db::Connection& cnn, const QString& tabla, const QString& tablaWeb, qint64 Id,
                   const std::function<bool()>& enUso);

} // namespace registro
