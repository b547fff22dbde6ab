#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantMap>

// The suppliers' catalogue (Tbl_App_Proveedores).
class TProveedores {
public:
    // Stores a row of the grid (lower-case field names); a new one (Id 0) takes its Id from
    // counter 2 in the same transaction. Every save marks the row for the cloud copy again.
    // Gives the Id stored; throws DbError.
    static qint64 Guardar(platform::db::Connection& cnn, const QVariantMap& fila);
    static bool ConProductos(platform::db::Connection& cnn, qint64 Id);
    // Whether the supplier still has a payable not yet paid.
    static bool ConCuentasAbiertas(platform::db::Connection& cnn, qint64 Id);
    // Deletes the supplier and queues the deletion for the cloud copy, in one transaction. False,
    // with nothing written, when it has products or open payables.
    static bool Borrar(platform::db::Connection& cnn, qint64 Id);
    // The statement and parameters of the list: every supplier, or those whose name holds `nombre`.
    static QString Consulta(const platform::db::Connection& cnn, const QString& nombre);
    static QVariantMap Parametros(const QString& nombre);
};
