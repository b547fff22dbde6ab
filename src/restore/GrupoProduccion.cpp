/*
 * Describes the production tables a restore copies: material categories, materials, the materials
 * of each product, production orders and their lines. One helper fills a specification from names
 * and columns, and the public function returns the five in run order, or an empty list for any
 * source other than version 6. The copying itself happens elsewhere, from these descriptions.
 */
#include "restore/GruposRestauracion.h"

namespace {

// `contador` defaults to empty for tables whose rows have no Id of their own, here the materials
// of products and the order lines. Fields not set here, such as `fuente`, keep the defaults of
// TTablaCopia.
TTablaCopia produccionTabla(const QString& tabla, const QString& marcador, const QString& proceso,
                            const QStringList& columnas, TContadorCopia contador = {}) {
    TTablaCopia t;
    t.tabla = tabla;
    t.marcador = marcador;
    t.proceso = proceso;
    t.columnas = Columnas(columnas);
    // The counter arrives by value and is not used again, so it is moved into the table.
    t.contador = std::move(contador);
    return t;
}

} // namespace

std::vector<TTablaCopia> TablasProduccion(TTipoFuente tipo) {
    // The sibling edition has no production, and a version-7 source brings none over.
    if (tipo != TTipoFuente::Version6)
        return {};
    // Categories precede the materials that name them in Categoria, and orders precede the lines
    // that name them in Saldo; keep that order when adding a table. Orders take their number from
    // a counter column, while categories and materials use counter rows 10 and 13.
    return {
        produccionTabla(
            QStringLiteral("Tbl_App_CategoriasMateriales"), QStringLiteral("--------categorias materiales"),
            QStringLiteral("Importación de categorias materiales"), {"Id", "Categoria"}, ContadorFila(10)),
        produccionTabla(QStringLiteral("Tbl_App_Materiales"), QStringLiteral("--------Materiales"),
                        QStringLiteral("Importación de materiales"),
                        {"Id", "Nombre", "Categoria", "Costo", "CodigoDeBarras", "CodigoInterno",
                         "CampoExtra1", "CampoExtra2", "CampoExtra3"},
                        ContadorFila(13)),
        produccionTabla(QStringLiteral("Tbl_App_MaterialesProductos"),
                        QStringLiteral("--------MaterialesProductos"),
                        QStringLiteral("Importación de materiales productos"),
                        {"Producto", "Material", "Cantidad", "NomMaterial"}),
        produccionTabla(QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"),
                        QStringLiteral("--------saldos ordenes produccion"),
                        QStringLiteral("Importación de órdenes de producción"),
                        {"Id", "FechaInicio", "FechaFinal", "Lote", "QuienFabrico", "NoCajaFabrico",
                         "QuienLibero", "NoCajaLibero", "QuienRecibio", "FechaRecibido",
                         "EspecificacionesResguardo", "DatosExtras", "Liberado"},
                        ContadorColumna(QStringLiteral("OrdenesProduccion"))),
        produccionTabla(
            QStringLiteral("Tbl_App_KardexOrdenesDeProduccion"),
            QStringLiteral("--------KardexORdenesDeProduccion"),
            QStringLiteral("Importación de detalle de ordenes de producción"),
            {"Saldo", "Producto", "Cantidad", "Conforme", "Inconforme", "Entregados", "NomProducto"}),
    };
}
