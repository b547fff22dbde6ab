#pragma once

#include "platform/db/Connection.h"
#include "shell/ListaIds.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

class TContexto;

// Product families: each product belongs to at most one (Tbl_App_Productos.Familia).
class TFamilias {
public:
    // Stores a family and marks it unsynchronised. A new one (Id 0) takes its Id from counter 1
    // in the same transaction. Gives the Id stored; throws DbError, also when the family to
    // change no longer exists.
    static qint64 Guardar(TContexto& ctx, qint64 Id, const QString& Nombre, const QVariant& Porcentaje);
    // Whether any product belongs to the family.
    static bool ConProductos(TContexto& ctx, qint64 Id);
    // Deletes the family and queues the deletion for the cloud copy, in one transaction. False,
    // with nothing written, when a product belongs to it.
    static bool Borrar(TContexto& ctx, qint64 Id);
    // Every family by name, as the lists to choose one show them.
    static TListaIds Lista(platform::db::Connection& cnn);
    static TListaIds Lista(TContexto& ctx);
    // The catalogue grid's statement: Id, Nombre, Porcentaje, by name.
    static QString Consulta();
    static QList<QSqlRecord> Filas(TContexto& ctx);
};
