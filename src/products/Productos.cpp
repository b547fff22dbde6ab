/*
 * Registers the factory of the product editor under its action name, makes the shared product
 * search and opens the editor by that same name, so both strings must stay equal.
 */
#include "products/Productos.h"

#include "products/FrmBuscaProductos.h"
#include "products/FrmProductos.h"
#include "shell/FrmPrincipal.h"

void RegistrarProductos(TFrmPrincipal& p) {
    // Every run opens one more editor; FrmProductos is the newest.
    p.RegistrarVentana(QStringLiteral("AcProductos"), [&p]() -> TFrmModulo* {
        auto* editor = new TFrmProductos(p);
        FrmProductos = editor;
        return editor;
    });
    FrmBuscaProductos = new TFrmBuscaProductos(p, &p);
}

void AcProductosExecute(TFrmPrincipal& p) {
    p.AbrirRegistrada(QStringLiteral("AcProductos"));
}
