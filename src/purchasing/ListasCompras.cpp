#include "purchasing/ListasCompras.h"

#include "platform/db/Sql.h"

using namespace platform::db;

TListaIds ListaProveedores(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Proveedores ORDER BY Nombre"));
}

QList<TImpuestoCompra> ImpuestosCompra(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    QList<TImpuestoCompra> r;
    for (const QVariantList& f :
         rowValues(cnn, QStringLiteral("SELECT Nombre, Porcentaje FROM Tbl_App_Impuestos ORDER BY Id")))
        r.append({text(f.value(0)), f.value(1).toDouble()});
    return r;
}
