#include "admin/RegistrarAdmin.h"

#include "admin/FrmConfiguracion.h"
#include "shell/FrmPrincipal.h"

void RegistrarConfPequenas(TFrmPrincipal& p); // RegistrarConfPequenas.cpp

void RegistrarAdmin(TFrmPrincipal& p) {
    p.RegistrarVentana(
        QStringLiteral("AcConfigGeneral"),
        [&p]() -> TFrmModulo* { return new TFrmConfiguracion(p, [&p] { p.AplicarPermisos(); }); },
        &TContexto::ConfOpen);
    RegistrarConfPequenas(p);
}
