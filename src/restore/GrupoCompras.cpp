/*
 * Describes the copies that bring purchases, transfers, saved purchases, physical inventories,
 * purchase orders and stock adjustments into the target. TablasCompras chooses one of two lists by
 * the kind of source. Nothing is read or written while a list is built: each entry carries
 * columns, sometimes a counter, and hooks that run later with the restore run. Position in a list
 * matters where one copy feeds another, as the saved purchases feed their detail. The lists for
 * both sources share the purchase order columns and use the same counter rows, so a change to
 * either affects both.
 */
#include "restore/GrupoComun.h"
#include "restore/GruposRestauracion.h"

namespace {

// Base columns of three purchase line tables from version 6. Two of them append CostoFactura; the
// one for the stock of cancelled purchases takes the list as it is.
const char* const kComprasKardex =
    "Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Usuario, Corte, ExAct";
// Adjacent literals join into one string, so each piece except the last has to end with a comma.
// Without it the last name of one piece and the first of the next would reach ColumnasLista as a
// single column.
const char* const kComprasKardexTraspasos =
    "Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial, Vendedor, "
    "Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, ExAct";
const char* const kComprasSaldosTraspasos =
    "Id, Total, Fecha, Tipo, Descuento, Efectivo, Cambio, Factura, Iva, Credito, TipoIva, Cliente, Vendedor, "
    "Tarjeta, Cheque, EfectivoPagado, InfoDescuento";
// Used for version 6 and for the sibling edition alike; a column added here is asked of both
// sources.
const char* const kComprasOrdenes =
    "Id, Total, Fecha, Tipo, Descuento, Efectivo, Cambio, Factura, Iva, Credito, TipoIva, Cliente, Vendedor, "
    "Tarjeta, Cheque, EfectivoPagado, FechaPedido, FechaEntrega, TerminosEntrega, TerminosPago, "
    "LugarEntrega, "
    "CostosExtras";
const char* const kComprasKardexOrdenes =
    "Cantidad, CodigoInterno, CodigoDeBarras, CodigoDeProveedor, Nombre, Costo, Saldo";

// Entries that need a counter or a hook are built as locals first, because the braces of the
// return copy them. Anything set on a local has to be set before that point.
std::vector<TTablaCopia> comprasVersion6() {
    TTablaCopia compras =
        TablaIgual("Tbl_App_SaldosCompras", "--------compras", "Importación de compras",
                   "Id, Total, Fecha, Tipo, Proveedor, Documento, TipoPago, Almacen, Usuario, Flete, "
                   "OtrosGastos, Descuento, IVA, IVATot, Subtotal, IEPS");
    // Cancelled purchases count as well. If the live table ends at Id 40 and the cancelled one at
    // 55, the counter becomes at least 56, so a new purchase cannot reuse a cancelled one's
    // number.
    compras.contador = ContadorLibreFila(
        19, {QStringLiteral("Tbl_App_SaldosCompras"), QStringLiteral("Tbl_App_SaldosComprasCanceladas")});
    TTablaCopia traspasos = TablaIgual("Tbl_App_SaldosTraspasos", "--------saldos traspasos",
                                       "Importación de traspasos", kComprasSaldosTraspasos);
    // Transfers count in row 26 and transfers between warehouses in row 27: two separate series,
    // each checked against its own table only.
    traspasos.contador = ContadorLibreFila(26, {QStringLiteral("Tbl_App_SaldosTraspasos")});
    TTablaCopia traspasosAlmacenes =
        TablaIgual("Tbl_App_SaldosTraspasosAlmacenes", "--------saldos traspasos almacenes",
                   "Importación de traspasos almacenes",
                   "Id, AlmacenOrigen, AlmacenDestino, AlmacenOrigenNom, AlmacenDestinoNom, Fecha, Usuario");
    traspasosAlmacenes.contador = ContadorLibreFila(27, {QStringLiteral("Tbl_App_SaldosTraspasosAlmacenes")});

    // Saved purchases are renumbered; their lines follow them through the old → new map.
    TTablaCopia guardadas = TablaIgual(
        "Tbl_App_ComprasGuardadas", "--------compras guardadas", "Importación de compras guardadas",
        "Nombre, Fecha, Flete, OtrosGastos, Descuento, IVA, Proveedor, Documento, Credito, "
        "FechaCompra, Almacen, CategoriaEgresos, PreciosConImpuestos, Utilizar4decimales");
    // The list above leaves out Id, so a restored row gets a new one. This hook notes the pair
    // under the table's name for the detail to use.
    guardadas.copiada = IdsNuevos(guardadas.tabla);
    TTablaCopia guardadasDetalle = TablaIgual(
        "Tbl_App_ComprasGuardadasDetalle", "--------compras guardadas detalle",
        "Importación de detalle de compras guardadas",
        "Codigo, Producto, Cantidad, CostoFactura, TotalFactura, CostoReal, Precio1, Precio1Sugerido, "
        "Precio2, Precio3, Precio4, Precio5");
    // Saldo is kept out of the text list because it holds the old Id of the saved purchase. If
    // purchase 7 was restored as 12, its lines get Saldo 12; lines of a purchase that was not
    // restored get null.
    guardadasDetalle.columnas.insert(guardadasDetalle.columnas.begin(),
                                     ColumnaTraducida(QStringLiteral("Saldo"), guardadas.tabla));

    TTablaCopia inventarios =
        TablaIgual("Tbl_App_SaldosInventarioFisico", "--------inventario fisico",
                   "Importación de inventarios físicos", "Id, Fecha, Usuario, Total, Almacen");
    inventarios.contador = ContadorLibreFila(23, {QStringLiteral("Tbl_App_SaldosInventarioFisico")});
    TTablaCopia ordenes = TablaIgual("Tbl_App_Saldos_OrdenesDeCompra", "--------Ordenes de Compra",
                                     "Importación de ordenes de compra", kComprasOrdenes);
    ordenes.contador = ContadorLibreFila(16, {QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")});

    const QString kardex = QString::fromLatin1(kComprasKardex);
    // Saved purchases must stay ahead of their detail: with the map still empty, every nonzero
    // Saldo would come out null. Tables whose list names Id keep their source numbers, so nothing
    // that refers to them needs translating.
    return {
        compras,
        TablaIgual("Tbl_App_KardexCompras", "--------kardex compras", "Importación de detalle de compras",
                   kardex + QStringLiteral(", CostoFactura")),
        TablaIgual("Tbl_App_KardexComprasCanceladas", "--------kardex compras canceladas",
                   "Importación de detalle de compras canceladas", kardex + QStringLiteral(", CostoFactura")),
        TablaIgual("Tbl_App_KardexComprasCanceladasInv", "--------kardex compras canceladas inv",
                   "Importación de detalle de inventarios de compras canceladas", kardex),
        TablaIgual("Tbl_App_Caducidades", "--------caducidades", "Importación de caducidades",
                   "Producto, Lote, Caducidad"),
        traspasos,
        TablaIgual("Tbl_App_KardexTraspasos", "--------kardextraspasos",
                   "Importación de detalle de traspasos", kComprasKardexTraspasos),
        traspasosAlmacenes,
        TablaIgual("Tbl_App_KardexTraspasosAlmacenes", "--------kardextraspasosalmacenes",
                   "Importación de detalle de traspasos almacenes",
                   "AlmacenOrigen, AlmacenDestino, Codigo, Cantidad, Producto, Fecha, Saldo, ExAct, Usuario"),
        guardadas,
        guardadasDetalle,
        inventarios,
        TablaIgual("Tbl_App_InvFisGuardado", "--------inventario fisico guardado",
                   "Importación de inventarios físicos guardados",
                   "Nombre, Almacen, Codigo, Cantidad, Motivo"),
        ordenes,
        TablaIgual("Tbl_App_Kardex_OrdenesDeCompra", "--------Detalle Ordenes de compra",
                   "Importación de detalle de ordenes de compra", kComprasKardexOrdenes),
        TablaIgual(
            "Tbl_App_KardexAjustes", "--------Detalle kardex ajustes", "Importación de detalle de ajustes",
            "Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial, "
            "Vendedor, Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, Unidad, ExAct"),
        TablaIgual("Tbl_App_KardexInventarioFisico", "--------kardexInventarioFisico",
                   "Importación de detalle de inventario fisico",
                   "Saldo, Codigo, CBarras, CProveedor, Nombre, Cantidad, Existencia, Diferencia, Costo, "
                   "Total, Motivo, "
                   "Fecha"),
        TablaIgual("Tbl_Hist_PreciosyCostos", "--------HIstorial precios y costos",
                   "Importación de historial de precios y costos",
                   "Producto, Fecha, Tipo, Valor, Usuario, Modulo"),
    };
}

// The sibling edition has fewer columns, mostly other table names, and products keyed by text. Its
// line tables therefore compute the product's number and name instead of copying them.
std::vector<TTablaCopia> comprasPelmora() {
    TTablaCopia compras =
        TablaHermana("Tbl_App_SaldosCompras", "TblCtrl_SaldosCompras", "Importación de compras",
                     "Id, Total, Fecha, Tipo, Usuario, Descuento, IVA, Subtotal");
    // The source's own counter adds nothing for this kind of source, so the number comes from the
    // last source Id and the two target tables.
    compras.contador = ContadorLibreFila(
        19, {QStringLiteral("Tbl_App_SaldosCompras"), QStringLiteral("Tbl_App_SaldosComprasCanceladas")});
    // The empty list gives no columns; they are filled in just below.
    TTablaCopia kardex = TablaHermana("Tbl_App_KardexCompras", "TblCtrl_KardexCompras",
                                      "Importación de detalle de compras", "");
    // Here Codigo in the source is a text key. The two computed columns turn it into the target's
    // numeric Codigo and its Nombre.
    kardex.columnas = ColumnasProductoHermana(QStringLiteral("Codigo"));
    // The vector returned by ColumnasLista lives until the loop ends, so its elements can be moved
    // out.
    for (TColumnaCopia& c : ColumnasLista("Precio, Cantidad, Fecha, Saldo"))
        kardex.columnas.push_back(std::move(c));
    TTablaCopia traspasos =
        TablaHermana("Tbl_App_SaldosTraspasos", "TblCtrl_SaldosTraspasos", "Importación de traspasos",
                     "Id, Total, Fecha, Tipo, Factura, Cliente");
    traspasos.contador = ContadorLibreFila(26, {QStringLiteral("Tbl_App_SaldosTraspasos")});
    TTablaCopia kardexTraspasos = TablaHermana("Tbl_App_KardexTraspasos", "TblCtrl_KardexTraspasos",
                                               "Importación de detalle de traspasos", "");
    kardexTraspasos.columnas = ColumnasProductoHermana(QStringLiteral("Codigo"));
    for (TColumnaCopia& c :
         ColumnasLista("Precio, Cantidad, Fecha, Saldo, Costo, Vendedor, Iva, PrecioSIVA, TotalIVA"))
        kardexTraspasos.columnas.push_back(std::move(c));
    // The name is the same on both sides, yet TablaHermana is used so that this entry has no
    // marker line, like the rest of this list.
    TTablaCopia ordenes = TablaHermana("Tbl_App_Saldos_OrdenesDeCompra", "Tbl_App_Saldos_OrdenesDeCompra",
                                       "Importación de ordenes de compra", kComprasOrdenes);
    ordenes.contador = ContadorLibreFila(16, {QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")});

    std::vector<TTablaCopia> t{
        compras,
        kardex,
        traspasos,
        kardexTraspasos,
        ordenes,
        TablaHermana("Tbl_App_Kardex_OrdenesDeCompra", "Tbl_App_Kardex_OrdenesDeCompra",
                     "Importación de detalle de ordenes de compra", kComprasKardexOrdenes)};
    // The two line tables look up the products table while their columns are computed, so they
    // declare it as consulted. They are picked by position: an entry inserted before either of
    // them means changing these indices.
    for (TTablaCopia* x : {&t[1], &t[3]})
        x->tablasConsultadas << QString::fromLatin1(kProductosHermana);
    // Runs on the finished list, since it looks at the columns each entry already has before
    // adding Corte.
    MarcarCortadas(t);
    return t;
}

} // namespace

std::vector<TTablaCopia> TablasCompras(TTipoFuente tipo) {
    switch (tipo) {
    case TTipoFuente::Version6:
        return comprasVersion6();
    case TTipoFuente::Pelmora:
        return comprasPelmora();
    // Version 7 gets no copies from this group. Without a default label, the compiler can warn
    // when a new kind of source is added and not handled here.
    case TTipoFuente::Version7:
        break;
    }
    return {};
}
