#pragma once

#include "platform/db/Sql.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class TContexto;

// The boxes of the customer search; the first one not empty, in this order, is searched.
struct TFiltroClientes {
    QString Nombre; // name or business name
    QString RFC;
    QString Calle;
    QString Numero; // outside number, with or without the street
    QString Correo;
    QString Id;
    QString Extras; // the customers' extra data
};

// The statement of a search, every typed text bound and matched literally anywhere in the
// column, without regard to case. A typed Id that is no whole number finds nobody.
struct TSentenciaClientes {
    QString sql;
    platform::db::Params params;
};
TSentenciaClientes SentenciaBusquedaClientes(const TFiltroClientes& f, const platform::db::Dialect& d);
// The customers the search finds, on the main connection.
QList<QSqlRecord> BuscarClientes(TContexto& ctx, const TFiltroClientes& f);
