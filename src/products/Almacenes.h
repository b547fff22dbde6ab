#pragma once

#include "platform/db/Connection.h"
#include "shell/ListaIds.h"

#include <QSqlRecord>
#include <QString>

class TContexto;

// The warehouses among which each product's stock is divided (Tbl_App_Existencias).
class TAlmacenes {
public:
    // Stores a warehouse; a new one (Id 0) takes its Id from counter 8 in the same transaction.
    // Gives the Id stored; throws DbError, also when the warehouse to change no longer exists.
    static qint64 Guardar(TContexto& ctx, qint64 Id, const QString& Almacen);
    // Whether the warehouse holds a positive quantity of any product.
    static bool ConExistencias(TContexto& ctx, qint64 Id);
    // Deletes the warehouse and queues the deletion for the cloud copy, in one transaction.
    // False, with nothing written, when it holds stock. Its rows of zero or negative stock stay.
    static bool Borrar(TContexto& ctx, qint64 Id);
    // Every warehouse by name, as the lists to choose one show them.
    static TListaIds Lista(platform::db::Connection& cnn);
    static TListaIds Lista(TContexto& ctx);
    // The catalogue grid's statement: every column, in the order the database gives.
    static QString Consulta();
    static QList<QSqlRecord> Filas(TContexto& ctx);
};
