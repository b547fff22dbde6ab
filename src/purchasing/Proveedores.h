#pragma once

#include "platform/db/Connection.h"
#include "shell/Contexto.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

// The suppliers' catalogue (Tbl_App_Proveedores).
class TProveedores {
public:
    // Stores a row of the grid (lower-case field names); a new one (Id 0) takes its Id from
    // counter 2 in the same transaction. Every save marks the row for the cloud copy again.
    // Gives the Id stored; throws DbError.
    static qint64 Guardar(TContexto& ctx, const QVariantMap& fila);
    static bool ConProductos(TContexto& ctx, qint64 Id);
    // Whether the supplier still has a payable not yet paid.
    static bool ConCuentasAbiertas(TContexto& ctx, qint64 Id);
    // Deletes the supplier and queues the deletion for the cloud copy, in one transaction. False,
    // with nothing written, when it has products or open payables.
    static bool Borrar(TContexto& ctx, qint64 Id);
    // The list: every supplier, or those whose name holds `nombre`.
    static QList<QSqlRecord> Filas(TContexto& ctx, const QString& nombre);

private:
    static QString Consulta(const platform::db::Connection& cnn, const QString& nombre);
    static QVariantMap Parametros(const QString& nombre);
};
