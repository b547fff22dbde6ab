/*
 * Fills a row model with one product's cost history from a single bound query; the supplier's name
 * comes from a subquery, so a row whose supplier no longer exists is still listed, with a null
 * name.
 */
#include "products/HistorialCostos.h"

#include "shell/Contexto.h"
#include "shell/ModeloFilas.h"

void THistorialCostos::Cargar(TContexto& ctx, qint64 prod, TModeloFilas& modelo) {
    Connection& cnn = ctx.cnn;
    modelo.Cargar([&] {
        return platform::db::rows(
            cnn,
            QStringLiteral("SELECT A.Id, A.Producto, A.Fecha, A.Costo, A.Compra, A.Proveedor, (SELECT "
                           "Z.Nombre FROM Tbl_App_Proveedores AS Z WHERE Z.Id = A.Proveedor) AS "
                           "NomProveedor FROM Tbl_App_HistorialCostos AS A WHERE A.Producto = :prod "
                           "ORDER BY A.Fecha DESC, A.Id DESC"),
            {{QStringLiteral("prod"), prod}});
    });
}
