#include "sales/RegistrarVentas.h"

#include "sales/FrmConfDatosExtras.h"
#include "sales/FrmVentas.h"
#include "shell/FrmPrincipal.h"

void RegistrarVentas(TFrmPrincipal& p) {
    // Every run opens one more sales window; the newest is FrmVentas.
    p.RegistrarVentana(QStringLiteral("AcVentas"), [&p]() -> TFrmModulo* {
        auto* ventas = new TFrmVentas(p);
        ventas->Mostrar();
        FrmVentas = ventas;
        return ventas;
    });
    FrmConfDatosExtras = new TFrmConfDatosExtras(p, &p);
    p.Conectar(QStringLiteral("AcConfDatosExtras"), [] {
        if (FrmConfDatosExtras)
            FrmConfDatosExtras->exec();
    });
}

void AcVentasExecute(TFrmPrincipal& p) {
    p.AbrirRegistrada(QStringLiteral("AcVentas"));
}
