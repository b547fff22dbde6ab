#pragma once

#include "platform/db/Connection.h"

#include <QSqlRecord>
#include <QString>

class TContexto;

// The reasons a stock adjustment can carry (shrinkage, loss and the like).
class TMotivosAjustes {
public:
    // Stores a reason; a new one (Id 0) gets the table's next number. Gives the Id stored;
    // throws DbError, also when the reason to change no longer exists.
    static qint64 Guardar(TContexto& ctx, qint64 Id, const QString& Motivo);
    // Deletes the reason; adjustments that carry it keep its number.
    static void Borrar(TContexto& ctx, qint64 Id);
    // The catalogue grid's rows: every column, in the order the database gives.
    static QList<QSqlRecord> Filas(TContexto& ctx);

private:
    static QString Consulta();
};
