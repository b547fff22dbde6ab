/*
 * Describes eight actions of purchasing and accounts payable as a table of data and hands them, in
 * order, to the main window through RegistrarCompras. An entry carries one of two functions:
 * `ventana` builds and returns a module window, while `ejecutar` runs a dialog and returns
 * nothing. The entries with `ventana` also give a panel, a place and a `funcion` number; those
 * with `ejecutar` leave these out. The window functions store what they build in a global pointer,
 * so other code can reach the window through it.
 */
#include "purchasing/RegistrarCompras.h"

#include "purchasing/FrmCancelCompras2.h"
#include "purchasing/FrmCompras.h"
#include "purchasing/FrmCuentasxPagar.h"
#include "purchasing/FrmDevolucionesCompra.h"
#include "purchasing/FrmOrdenDeCompra.h"
#include "purchasing/FrmProveedores.h"
#include "purchasing/FrmReimpresionCompras.h"
#include "shell/FrmPrincipal.h"

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesCompras() {
    // The designated initializers must follow the order in which TDeclaracionAccion declares its
    // fields; a field left out keeps its default. `nombre` is what tells the entries apart,
    // because captions repeat: "Cancelaciones" appears under both Compras and Finanzas.
    return {
        {.nombre = QStringLiteral("AcCompras"),
         .caption = QStringLiteral("Compras"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 16,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 2,
         .funcion = 14,
         .modulos = {ModCompras},
         // Every run opens one more purchase window; FrmCompras is the newest.
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return FrmCompras = new TFrmCompras(p); }},
        {.nombre = QStringLiteral("ActOrdenCompra"),
         .caption = QStringLiteral("Órdenes de Compra"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 17,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 3,
         .funcion = 15,
         .modulos = {ModOrdenesDeCompra},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
             return FrmOrdenDeCompra = new TFrmOrdenDeCompra(p);
         }},
        {.nombre = QStringLiteral("AcDevoluciones"),
         .caption = QStringLiteral("Devoluciones a Compras"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 18,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 6,
         .funcion = 18,
         .modulos = {ModDevolucionesACompras},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
             return FrmDevolucionesCompra = new TFrmDevolucionesCompra(p);
         }},
        {.nombre = QStringLiteral("AcProveedores"),
         .caption = QStringLiteral("Catálogo de Proveedores"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 19,
         .panel = QStringLiteral("CPInventarios"),
         .lugar = 8,
         .funcion = 19,
         .modulos = {ModCatalogoDeProveedores},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return FrmProveedores = new TFrmProveedores(p); }},
        {.nombre = QStringLiteral("AcReimpresionCompras"),
         .caption = QStringLiteral("Reimpresiones"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 20,
         .modulos = {ModReimpresiones},
         .ejecutar =
             [](TFrmPrincipal& p) {
                 // The list is filled before exec, because exec returns only once the dialog has
                 // been closed.
                 TFrmReimpresionCompras* h = ReimpresionCompras(p, &p);
                 h->Listar();
                 h->exec();
             }},
        {.nombre = QStringLiteral("AcCancelacionesCompras"),
         .caption = QStringLiteral("Cancelaciones"),
         .categoria = QStringLiteral("Compras"),
         .imagen = 21,
         .modulos = {ModCancelacionesDeCompras},
         .ejecutar = [](TFrmPrincipal& p) { CancelCompras2(p, &p)->exec(); }},
        {.nombre = QStringLiteral("AcCuentasXPagar"),
         .caption = QStringLiteral("Cuentas por Pagar"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 38,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 7,
         .funcion = 25,
         .modulos = {ModFinanzas, ModCuentasPorPagar},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
             return FrmCuentasxPagar = new TFrmCuentasxPagar(p);
         }},
        {.nombre = QStringLiteral("AcCancelacionesCuentasXPagar"),
         .caption = QStringLiteral("Cancelaciones"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 40,
         .ejecutar = [](TFrmPrincipal& p) {
             // This dialog is built on the first run and kept, so later runs open the same object
             // with whatever state it still holds. Without the test each run would build one more.
             if (!FrmCancelaCuentasxpagar)
                 FrmCancelaCuentasxpagar = new TFrmCancelaCuentasxpagar(p, &p);
             FrmCancelaCuentasxpagar->exec();
         }}};
}

} // namespace

// The list lives only as long as the loop, so a reference or pointer to `d` must not be used after
// it. A second call would declare all eight actions again.
void RegistrarCompras(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesCompras())
        p.Declarar(d);
}
