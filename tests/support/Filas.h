#pragma once

#include "platform/db/Sql.h"

#include <QString>
#include <QVariantMap>

// Rows the tests put in a database. Column and table names are the tests' own literals; every
// value is bound.
namespace prueba {

void insertar(platform::db::Connection& cnn, const QString& tabla, const QVariantMap& campos);

// `base` with the columns of `cambios` added or put over its own.
QVariantMap con(QVariantMap base, const QVariantMap& cambios);

// A unit product "Producto <id>", taxable, active and savable; `campos` adds or overrides columns.
void insertarProducto(platform::db::Connection& cnn, int id, const QVariantMap& campos = {});

// A customer "Cliente <id>"; `campos` adds or overrides columns.
void insertarCliente(platform::db::Connection& cnn, int id, const QVariantMap& campos = {});

} // namespace prueba
