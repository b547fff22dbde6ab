/*
 * Describes the copies of the finance tables: liabilities, assets, categories, banks, cheques,
 * movements and accounts payable. One list serves version 6 and the sibling edition, which differ
 * only in the columns of the finance movements and in the cash cut mark added at the end. Version
 * 7 gets an empty list.
 */
#include "restore/GrupoComun.h"
#include "restore/GruposRestauracion.h"

std::vector<TTablaCopia> TablasFinanzas(TTipoFuente tipo) {
    if (tipo == TTipoFuente::Version7)
        return {};
    // The sibling edition keeps these tables under the same names; its finance movements carry
    // no tax breakdown.
    const bool hermana = tipo == TTipoFuente::Pelmora;
    TTablaCopia pasivos = TablaIgual("Tbl_App_Pasivos", "--------pasivos", "Importación de pasivos",
                                     "Id, Nombre, Cantidad, Fecha, Saldo");
    // No archive table is involved, so only the live one is checked. If the source's last Id is 20
    // and the target's highest is 14, the counter becomes at least 21.
    pasivos.contador = ContadorLibreFila(15, {QStringLiteral("Tbl_App_Pasivos")});
    TTablaCopia categorias = TablaIgual("Tbl_App_CategoriasFinanzas", "--------categorias finanzas",
                                        "Importación de categorias finanzas", "Id, Categoria");
    categorias.contador = ContadorLibreFila(9, {QStringLiteral("Tbl_App_CategoriasFinanzas")});
    TTablaCopia cuentas = TablaIgual("Tbl_App_CuentasBancos", "--------cuentas bancos",
                                     "Importación de cuentas de banco", "Id, Cuenta, Banco, Saldo");
    cuentas.contador = ContadorLibreFila(12, {QStringLiteral("Tbl_App_CuentasBancos")});
    TTablaCopia porPagar = TablaIgual(
        "TblCtrl_CuentasxPagar", "--------cuentas por pagar", "Importación de cuentas por pagar",
        "Id, Proveedor, Cantidad, Documento, Fecha, Pagado, FechaVencimiento, Saldo, Status, Compra");
    porPagar.contador = ContadorLibreFila(28, {QStringLiteral("TblCtrl_CuentasxPagar")});

    // The four tables with a counter copy their Id and so keep the source's numbers; rows
    // elsewhere that refer to them by Id need no translation. The other lists leave Id out.
    std::vector<TTablaCopia> t{
        TablaIgual("Tbl_App_MovimientosFinanzas", "--------movimientosfinanzas",
                   "Importación de movimientos finanzas",
                   hermana ? "Titulo, Categoria, Cantidad, Tipo, Descripcion, Fecha"
                           : "Titulo, Categoria, Cantidad, Tipo, Descripcion, Fecha, IVA, SubTotal"),
        pasivos,
        TablaIgual("Tbl_App_MovimientosPasivos", "--------movimientospasivos",
                   "Importación de movimientos pasivos", "Pasivo, Cantidad, Fecha, Tipo, Saldo"),
        categorias,
        TablaIgual("Tbl_App_Activos", "--------activos", "Importación de activos",
                   "Nombre, Precio, PrecioReVenta, TiempoVida, Fecha"),
        TablaIgual("Tbl_App_Bancos", "--------bancos", "Importación de bancos",
                   "Cuenta, Cantidad, Concepto, Fecha, Saldo, Tipo"),
        TablaIgual("Tbl_App_Cheques", "--------cheques", "Importación de cheques",
                   "NoCheque, Cuenta, Cantidad, Proveedor, FechaEmision, FechaVencimiento, Status"),
        cuentas,
        porPagar,
        TablaIgual("TblCtrl_KardexCuentasxPagar", "--------kardex cuentas por pagar",
                   "Importación de detalle cuentas por pagar",
                   "Cuenta, Cantidad, Fecha, Proveedor, ProveedorNom"),
    };
    // Needs the complete list, and applies to the sibling edition only; version-6 entries get no
    // Corte here.
    if (hermana)
        MarcarCortadas(t);
    return t;
}
