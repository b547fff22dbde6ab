#include "purchasing/RegistrarCompras.h"

#include "purchasing/FrmCompras.h"
#include "purchasing/FrmProveedores.h"
#include "shell/FrmPrincipal.h"

void RegistrarCompras(TFrmPrincipal& p) {
    // Every run opens one more purchase window; FrmCompras is the newest.
    p.RegistrarVentana(QStringLiteral("AcCompras"),
                       [&p]() -> TFrmModulo* { return FrmCompras = new TFrmCompras(p); });
    p.RegistrarVentana(QStringLiteral("AcProveedores"),
                       [&p]() -> TFrmModulo* { return FrmProveedores = new TFrmProveedores(p); });
}
