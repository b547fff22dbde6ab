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
    return {{.nombre = QStringLiteral("AcCompras"),
             .caption = QStringLiteral("Compras"),
             .categoria = QStringLiteral("Compras"),
             .imagen = 16,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 2,
             .funcion = 14,
             .modulos = {ModCompras}},
            {.nombre = QStringLiteral("ActOrdenCompra"),
             .caption = QStringLiteral("Órdenes de Compra"),
             .categoria = QStringLiteral("Compras"),
             .imagen = 17,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 3,
             .funcion = 15,
             .modulos = {ModOrdenesDeCompra}},
            {.nombre = QStringLiteral("AcDevoluciones"),
             .caption = QStringLiteral("Devoluciones a Compras"),
             .categoria = QStringLiteral("Compras"),
             .imagen = 18,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 6,
             .funcion = 18,
             .modulos = {ModDevolucionesACompras}},
            {.nombre = QStringLiteral("AcProveedores"),
             .caption = QStringLiteral("Catálogo de Proveedores"),
             .categoria = QStringLiteral("Compras"),
             .imagen = 19,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 8,
             .funcion = 19,
             .modulos = {ModCatalogoDeProveedores}},
            {.nombre = QStringLiteral("AcReimpresionCompras"),
             .caption = QStringLiteral("Reimpresiones"),
             .categoria = QStringLiteral("Compras"),
             .imagen = 20,
             .modulos = {ModReimpresiones}},
            {.nombre = QStringLiteral("AcCancelacionesCompras"),
             .caption = QStringLiteral("Cancelaciones"),
             .categoria = QStringLiteral("Compras"),
             .imagen = 21,
             .modulos = {ModCancelacionesDeCompras}},
            {.nombre = QStringLiteral("AcCuentasXPagar"),
             .caption = QStringLiteral("Cuentas por Pagar"),
             .categoria = QStringLiteral("Finanzas"),
             .imagen = 38,
             .panel = QStringLiteral("CPFinanzas"),
             .lugar = 7,
             .funcion = 25,
             .modulos = {ModFinanzas, ModCuentasPorPagar}},
            {.nombre = QStringLiteral("AcCancelacionesCuentasXPagar"),
             .caption = QStringLiteral("Cancelaciones"),
             .categoria = QStringLiteral("Finanzas"),
             .imagen = 40}};
}

} // namespace

void RegistrarCompras(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesCompras())
        p.Declarar(d);
    // Every run opens one more purchase window; FrmCompras is the newest.
    p.RegistrarVentana(QStringLiteral("AcCompras"),
                       [&p]() -> TFrmModulo* { return FrmCompras = new TFrmCompras(p); });
    p.RegistrarVentana(QStringLiteral("AcProveedores"),
                       [&p]() -> TFrmModulo* { return FrmProveedores = new TFrmProveedores(p); });
    p.RegistrarVentana(QStringLiteral("AcDevoluciones"), [&p]() -> TFrmModulo* {
        return FrmDevolucionesCompra = new TFrmDevolucionesCompra(p);
    });
    p.RegistrarVentana(QStringLiteral("AcCuentasXPagar"),
                       [&p]() -> TFrmModulo* { return FrmCuentasxPagar = new TFrmCuentasxPagar(p); });
    p.Conectar(QStringLiteral("AcCancelacionesCuentasXPagar"), [&p] {
        if (!FrmCancelaCuentasxpagar)
            FrmCancelaCuentasxpagar = new TFrmCancelaCuentasxpagar(p, &p);
        FrmCancelaCuentasxpagar->exec();
    });
    p.RegistrarVentana(QStringLiteral("ActOrdenCompra"),
                       [&p]() -> TFrmModulo* { return FrmOrdenDeCompra = new TFrmOrdenDeCompra(p); });
    p.Conectar(QStringLiteral("AcCancelacionesCompras"), [&p] { CancelCompras2(p, &p)->exec(); });
    p.Conectar(QStringLiteral("AcReimpresionCompras"), [&p] {
        TFrmReimpresionCompras* h = ReimpresionCompras(p, &p);
        h->Listar();
        h->exec();
    });
}
