#pragma once

#include "platform/db/Connection.h"
#include "shell/ListaIds.h"

#include <QStringList>
#include <QVariantMap>

class TContexto;
class TModeloFilas;

// Salespeople and delivery staff (Tbl_App_Vendedores); a sale may name one and pays them the
// extra commission `Sobrecomision`.
class TVendedores {
public:
    // The columns the catalogue edits, every one but Id.
    static const QStringList& Columnas();
    // Stores a salesperson; a new one (Id 0) takes its Id from counter 5 in the same transaction,
    // so a failed store gives no number away. Gives the Id stored; throws DbError, also when the
    // salesperson to change no longer exists.
    static qint64 Guardar(platform::db::Connection& cnn, qint64 Id, const QVariantMap& datos);
    // Deletes the salesperson; the sales that name them keep the Id.
    static void Borrar(platform::db::Connection& cnn, qint64 Id);
    // Every salesperson by name, as the lists that choose one show them.
    static TListaIds Lista(platform::db::Connection& cnn);
    static TListaIds Lista(TContexto& ctx);
    // Every salesperson's row with every column, by Id, as the catalogue pages through them.
    static void CargarCatalogo(platform::db::Connection& cnn, TModeloFilas& modelo);
    // The salespeople whose name holds `texto` (any case), by name, as the search lists them.
    static void Buscar(platform::db::Connection& cnn, const QString& texto, TModeloFilas& modelo);
};
