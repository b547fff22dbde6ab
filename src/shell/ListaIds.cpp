/*
 * Runs a lookup statement and gives back its rows as key and text pairs, in the statement's order.
 */
#include "shell/ListaIds.h"

TListaIds LeeListaIds(platform::db::Connection& cnn, const QString& sql, const platform::db::Params& params) {
    TListaIds lista;
    for (const QVariantList& fila : platform::db::rowValues(cnn, sql, params))
        lista.push_back({fila.value(0).toLongLong(), platform::db::text(fila.value(1))});
    return lista;
}
