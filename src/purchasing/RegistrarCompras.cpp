#include "purchasing/RegistrarCompras.h"

#include "purchasing/FrmCancelCompras2.h"
#include "purchasing/FrmCompras.h"
#include "purchasing/FrmCuentasxPagar.h"
#include "purchasing/FrmDevolucionesCompra.h"
#include "purchasing/FrmOrdenDeCompra.h"
#include "purchasing/FrmProveedores.h"
#include "purchasing/FrmReimpresionCompras.h"
#include "shell/FrmPrincipal.h"

void RegistrarCompras(TFrmPrincipal& p) {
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
