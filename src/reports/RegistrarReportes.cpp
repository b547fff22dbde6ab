#include "reports/RegistrarReportes.h"

#include "reports/FrmRepCorteCajaSimplificado.h"
#include "reports/FrmRepDetalleNotas.h"
#include "reports/FrmRepVentas.h"
#include "shell/FrmPrincipal.h"

void RegistrarReportes(TFrmPrincipal& p) {
    p.RegistrarVentana(QStringLiteral("AcVentasDia"), [&p]() -> TFrmModulo* { return new TFrmRepVentas(p); });
    p.RegistrarVentana(QStringLiteral("ActDetalleNotas"),
                       [&p]() -> TFrmModulo* { return new TFrmRepDetalleNotas(p); });
    p.RegistrarVentana(QStringLiteral("AcCorteSimplificado"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCorteCajaSimplificado(p); });
}
