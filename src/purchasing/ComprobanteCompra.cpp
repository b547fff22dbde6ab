/*
 * Gathers the data of a purchase receipt in one query and hands it to the print preview. The
 * preview and the designer's sample share DatosComprobanteCompra, so both see the same columns.
 * The aliases in the query are the names under which the dataset offers its fields, so renaming
 * one affects the templates that use it.
 */
#include "purchasing/ComprobanteCompra.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

// The inner join starts from the lines, so a purchase without lines gives no rows, not even its
// header. Supplier, warehouse, product and user are left joins: a line still prints when one of
// them no longer exists. Warehouse 0 prints as "Principal".
ReportData DatosComprobanteCompra(TContexto& ctx, int compra) {
    platform::db::Connection& cnn = ctx.cnn;
    QSqlQuery q = exec(
        cnn,
        QStringLiteral(
            "SELECT K.*, S.Fecha AS FechaCompra, S.Id AS numcompra, S.Flete, S.OtrosGastos, S.Descuento, "
            "S.IVA, S.IEPS, S.IVATot AS IvaTot, S.Subtotal AS SubSIVA, S.Total AS TotalCompra, "
            // A purchase whose costs carry taxes keeps its IVA rate; one typed without them, none.
            "CASE WHEN S.IVA <> 0 OR S.IVATot <> 0 OR S.IEPS <> 0 THEN 'Costos reales con impuestos' "
            "ELSE 'Costos reales sin impuestos' END AS LeyendaCostos, V.Nombre AS NomProveedor, "
            "S.Documento AS numfactura, S.Serie, S.UUID, S.TipoPago AS condicionfac, "
            "COALESCE(A.Almacen, '') AS NomAlmacen, "
            "CASE WHEN S.Almacen = 0 THEN 'Principal' ELSE COALESCE(A.Almacen, '') END AS Destino, "
            "P.Precio1, P.Precio2, P.Precio3, P.Precio4, P.Precio5, U.Nombre AS NomUsuario, "
            "P.CodigoDeBarras AS CodBarras, P.CodigoProveedor AS CodProveedor "
            "FROM Tbl_App_KardexCompras K JOIN Tbl_App_SaldosCompras S ON S.Id = K.Saldo "
            "LEFT JOIN Tbl_App_Proveedores V ON V.Id = S.Proveedor "
            "LEFT JOIN Tbl_App_Almacenes A ON A.Id = S.Almacen "
            "LEFT JOIN Tbl_App_Productos P ON P.Id = K.Codigo "
            "LEFT JOIN Tbl_App_Usuarios U ON U.Id = S.Usuario "
            "WHERE K.Saldo = :compra ORDER BY K.Id"),
        {{QStringLiteral("compra"), compra}});
    ReportData d;
    d.setDataset(QStringLiteral("FDCompra"), Dataset::fromQuery(q));
    return d;
}

// MAX gives a row even on an empty table, with a null that toInt turns into 0; the receipt is then
// asked for purchase 0.
ReportData DatosUltimoComprobanteCompra(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto ultima = first(cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosCompras"));
    return DatosComprobanteCompra(ctx, ultima ? ultima->value(0).toInt() : 0);
}

void ImprimirComprobanteCompra(TContexto& ctx, int compra) {
    TImpresion(ctx).Previsualizar(kPlantillaComprobanteCompra, DatosComprobanteCompra(ctx, compra));
}
