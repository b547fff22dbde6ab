/*
 * Builds the SQL of two product reports and stores the rows in the ReportData it is given: stock
 * on hand with its cost before tax, and products to restock with a suggested quantity.
 * DatosExistencias first assembles one WHERE and one ORDER BY, which its four possible queries
 * share; the grouping then decides which table is joined as B, and the warehouse decides where the
 * stock figure comes from. SQL text and bound values grow side by side, so a placeholder added to
 * the text needs its entry in params before the query runs. DatosResurtido does its work in a
 * single query on the product's own Existencia.
 */
#include "reports/RepExistencias.h"

#include "reports/ColumnasUnidas.h"
#include "reports/ConsultaReporte.h"

using platform::db::Params;
using platform::report::ReportData;
using namespace reportes;

namespace {

// The product columns the other warehouses' views list one by one (their stock comes from the
// warehouse's row instead of the product's Existencia).
const QStringList kExistenciasColumnas{"Id",
                                       "Nombre",
                                       "Descripcion",
                                       "Costo",
                                       "Precio1",
                                       "Precio2",
                                       "Precio3",
                                       "Precio4",
                                       "Precio5",
                                       "Proveedor",
                                       "CodigoDeBarras",
                                       "Familia",
                                       "Minimo",
                                       "Maximo",
                                       "Fraccional",
                                       "Categoria",
                                       "TipoProducto",
                                       "Unidad",
                                       "TiempoResurtido",
                                       "Grabable",
                                       "CodigoProveedor",
                                       "ComisionTipo",
                                       "ComisionCant",
                                       "Sellado",
                                       "Pesado",
                                       "Monedero",
                                       "MonederoTipo",
                                       "UnidadesPaquete",
                                       "Caducidad",
                                       "DatosExtras",
                                       "PorcentajeGananciaP1",
                                       "IEPS",
                                       "PrecioManual",
                                       "Inactivo",
                                       "ISH",
                                       "Marca",
                                       "CodigoParte",
                                       "CodigoOriginal"};

// The restocking report's fields, the only ones its template gets.
const QStringList kResurtidoCampos{
    "Id",      "Nombre",     "Descripcion", "Costo",        "Precio1",        "Precio2",        "Precio3",
    "Precio4", "Precio5",    "Proveedor",   "Existencia",   "CodigoDeBarras", "Familia",        "Minimo",
    "Maximo",  "Fraccional", "Categoria",   "TipoProducto", "Unidad",         "TiempoResurtido"};
// A list apart because DatosResurtido puts CompraSug and nombreprov between the two; merging them
// would change the column order of FDResurtido.
const QStringList kResurtidoCampos2{"Grabable", "CodigoProveedor", "ComisionTipo", "ComisionCant",
                                    "Sellado",  "Pesado",          "Monedero"};

// Gives the order inside one supplier or family, as it is appended after the group's own keys.
// Each result ends in A.Id, so products with equal names or part codes keep a fixed order.
QString existenciasOrden(TFiltroExistencias::TOrden orden) {
    switch (orden) {
    case TFiltroExistencias::TOrden::Nombre:
        return QStringLiteral("A.Nombre, A.Id");
    case TFiltroExistencias::TOrden::CodigoParte:
        return NulosPrimero(QStringLiteral("A.CodigoParte")) + QStringLiteral(", A.Id");
    case TFiltroExistencias::TOrden::Id:
        break;
    }
    return QStringLiteral("A.Id");
}

// The stock conditions the user ticked, on the stock expression of the view.
QString existenciasFiltros(const TFiltroExistencias& f, const QString& existencia) {
    // Each piece starts with AND, so the result can only follow a WHERE that already has a
    // condition; with nothing ticked it adds nothing. The conditions are cumulative: Sin0 with
    // SinNegativo leaves only stock above 0. A NULL stock passes none of these comparisons, so one
    // tick is enough to drop it.
    QString r;
    if (f.Sin0)
        r += QStringLiteral(" AND ") + existencia + QStringLiteral(" <> 0");
    if (f.SinNegativo)
        r += QStringLiteral(" AND ") + existencia + QStringLiteral(" >= 0");
    if (f.Solo0)
        r += QStringLiteral(" AND ") + existencia + QStringLiteral(" = 0");
    if (f.SoloNegativo)
        r += QStringLiteral(" AND ") + existencia + QStringLiteral(" < 0");
    return r;
}

} // namespace

TListaIds FamiliasExistencias(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias ORDER BY Id"));
}

void DatosExistencias(TContexto& ctx, const TFiltroExistencias& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    // With an IVA of 16 the factor is 1.16, so a taxable cost of 116 comes out as 100; with 0 it
    // is 1 and the cost stays as stored. The CAST in the expression below states the parameter's
    // type instead of leaving the database to infer it.
    Params params{{QStringLiteral("factor"), 1 + f.IVA / 100.0}};
    // The stored cost of a taxable product includes IVA.
    const QString sinIva = QStringLiteral("CASE WHEN A.Grabable = TRUE THEN A.Costo / CAST(:factor AS DOUBLE "
                                          "PRECISION) ELSE A.Costo END");
    // The same text serves the filters and, in another warehouse, the selected column, so the
    // conditions test the very figure the report lists.
    QString existencia = QStringLiteral("A.Existencia");
    // COALESCE makes a NULL Inactivo count as active; a bare comparison would give NULL and drop
    // the product.
    QString condiciones =
        QStringLiteral(" WHERE COALESCE(A.Inactivo, FALSE) = FALSE AND A.TipoProducto <> 3");
    // This must come before the filters are built, since it changes the stock expression they use.
    // MAX keeps the subquery to a single value even if a product had several rows in the
    // warehouse, and gives NULL when it has none, which the IS NOT NULL test relies on.
    if (f.Almacen) {
        params.insert(QStringLiteral("almacen"), *f.Almacen);
        existencia = QStringLiteral("(SELECT MAX(Z.Existencia) FROM Tbl_App_Existencias Z WHERE Z.Almacen = "
                                    ":almacen AND Z.Producto = A.Id)");
        // Only the products that have a stock row in that warehouse.
        condiciones += QStringLiteral(" AND ") + existencia + QStringLiteral(" IS NOT NULL");
    }
    condiciones += existenciasFiltros(f, existencia) + QStringLiteral(" AND ") +
                   EnLista(QStringLiteral("A.Familia"), QStringLiteral("familia"), f.Familias, params);

    // Products without a supplier or family have a NULL B.Nombre and come first. B.Id follows the
    // name so that two groups with the same name don't mix their products.
    const QString orden = QStringLiteral(" ORDER BY ") + NulosPrimero(QStringLiteral("B.Nombre")) +
                          QStringLiteral(", B.Id, ") + existenciasOrden(f.Orden);
    // Suppliers take the alias B here and families take it in the next text, which is what lets
    // both use the same ORDER BY. The left joins keep products whose supplier or family is not
    // found.
    const QString proveedores =
        QStringLiteral("FROM Tbl_App_Productos A LEFT JOIN Tbl_App_Proveedores B ON A.Proveedor = B.Id") +
        condiciones + orden;
    const QString familias =
        QStringLiteral("FROM Tbl_App_Productos A LEFT JOIN Tbl_App_Familias B ON A.Familia = B.Id") +
        condiciones + orden;
    // explicitas and nombres run in parallel, the nth expression taking the nth name. B.Nombre is
    // added here without its name, so each warehouse branch has to begin its additions to nombres
    // with that one.
    QStringList explicitas;
    for (const QString& c : kExistenciasColumnas)
        explicitas << QStringLiteral("A.") + c;
    explicitas << QStringLiteral("B.Nombre");
    QStringList nombres = kExistenciasColumnas;

    if (f.PorProveedor) {
        if (f.Almacen) {
            explicitas << existencia << sinIva;
            nombres << QStringLiteral("provnom") << QStringLiteral("Existencia") << QStringLiteral("SinIVA");
            datos.setDataset(QStringLiteral("DSXProveedor"),
                             ConsultarComo(cnn,
                                           QStringLiteral("SELECT ") + explicitas.join(QStringLiteral(", ")) +
                                               u' ' + proveedores,
                                           params, nombres));
        } else {
            // Only the product table is listed in full, with its own Existencia among its columns;
            // the supplier contributes just its name, as provnom.
            TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Productos")}});
            c.Agregar(QStringLiteral("B.Nombre"), QStringLiteral("provnom"))
                .Agregar(sinIva, QStringLiteral("SinIVA"));
            datos.setDataset(QStringLiteral("DSXProveedor"), c.Consultar(cnn, proveedores, params));
        }
    } else if (f.Almacen) {
        // Listed one by one, the product's name and the family's both come qualified.
        explicitas << QStringLiteral("B.Porcentaje") << QStringLiteral("B.PorcentajeMonedero")
                   << QStringLiteral("B.MostrarVenGra") << QStringLiteral("B.Id") << existencia << sinIva;
        // Replaced in place so the position still matches explicitas. "Nombre" has to stay in
        // kExistenciasColumnas, as indexOf would otherwise return -1, which is no valid index.
        nombres[nombres.indexOf(QStringLiteral("Nombre"))] = QStringLiteral("A.Nombre");
        // The first name belongs to the B.Nombre added before the branches; the others follow the
        // order of the expressions just appended. famnom therefore holds the family's Id, not its
        // name, as it does in the main warehouse's query.
        nombres << QStringLiteral("B.Nombre") << QStringLiteral("Porcentaje")
                << QStringLiteral("PorcentajeMonedero") << QStringLiteral("MostrarVenGra")
                << QStringLiteral("famnom") << QStringLiteral("Existencia") << QStringLiteral("SinIVA");
        datos.setDataset(
            QStringLiteral("FDInventarios"),
            ConsultarComo(cnn,
                          QStringLiteral("SELECT ") + explicitas.join(QStringLiteral(", ")) + u' ' + familias,
                          params, nombres));
    } else {
        TColumnasUnidas c({{QStringLiteral("A"), QStringLiteral("Tbl_App_Productos")},
                           {QStringLiteral("B"), QStringLiteral("Tbl_App_Familias")}});
        c.Agregar(QStringLiteral("B.Id"), QStringLiteral("famnom")).Agregar(sinIva, QStringLiteral("SinIVA"));
        datos.setDataset(QStringLiteral("FDInventarios"), c.Consultar(cnn, familias, params));
    }
    // NombreAlmacen is read only when a warehouse is chosen; the main one gets the fixed text.
    datos.setVariable(QStringLiteral("almacen"), f.Almacen ? f.NombreAlmacen : QStringLiteral("Principal"));
}

void DatosResurtido(TContexto& ctx, const TFiltroResurtido& f, ReportData& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    Params params;
    QStringList columnas;
    for (const QString& c : kResurtidoCampos)
        columnas << QStringLiteral("A.") + c;
    // With Minimo 5, Maximo 20 and Existencia 3, the suggestion is 2 on the minimum and 17 on the
    // maximum. The query only takes products at or below their minimum, so on that basis it is
    // never negative, and it is 0 for a product exactly at it.
    columnas << (f.BaseMinimo ? QStringLiteral("A.Minimo - A.Existencia AS CompraSug")
                              : QStringLiteral("A.Maximo - A.Existencia AS CompraSug"))
             << QStringLiteral("B.Nombre AS nombreprov");
    for (const QString& c : kResurtidoCampos2)
        columnas << QStringLiteral("A.") + c;
    // For 7 the column is Ventas7d and the parameter desde7, bound to the same time of day seven
    // days before Ahora. SUM over no rows gives NULL, so with statistics on, a product without
    // movements in the span shows NULL rather than 0.
    for (const int dias : {7, 30, 90}) {
        const QString campo = QStringLiteral("Ventas%1d").arg(dias);
        if (f.Estadisticas) {
            const QString desde = QStringLiteral("desde%1").arg(dias);
            params.insert(desde, f.Ahora.addDays(-dias));
            columnas << QStringLiteral(
                            "(SELECT SUM(Z.Cantidad) FROM Tbl_App_Kardex Z WHERE Z.Codigo = A.Id AND "
                            "Z.Fecha > :") +
                            desde + QStringLiteral(") AS ") + campo;
        } else {
            // Without statistics the three columns are still there, as a typed 0, so the dataset
            // keeps the same fields either way.
            columnas << QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS ") + campo;
        }
    }
    // Table and key must change together: the key joins B, filters by the ids received and comes
    // first in the order. The groups thus follow the supplier's or family's Id, not its name as in
    // DatosExistencias.
    const QString tabla =
        f.PorProveedor ? QStringLiteral("Tbl_App_Proveedores") : QStringLiteral("Tbl_App_Familias");
    const QString clave = f.PorProveedor ? QStringLiteral("A.Proveedor") : QStringLiteral("A.Familia");
    datos.setDataset(
        QStringLiteral("FDResurtido"),
        Consultar(
            cnn,
            QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Tbl_App_Productos A LEFT JOIN ") + tabla + QStringLiteral(" B ON ") +
                clave +
                QStringLiteral(" = B.Id WHERE A.Existencia <= A.Minimo AND A.TipoProducto <> 3 AND "
                               "A.TipoProducto <> 5 AND A.Maximo > 0 AND COALESCE(A.Inactivo, FALSE) = FALSE "
                               "AND ") +
                EnLista(clave, QStringLiteral("clave"), f.Ids, params) + QStringLiteral(" ORDER BY ") +
                clave + QStringLiteral(", A.Nombre, A.Id"),
            params));
}
