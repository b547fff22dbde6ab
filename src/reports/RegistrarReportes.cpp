#include "reports/RegistrarReportes.h"

#include "reports/FrmRepVentas.h"
#include "shell/FrmPrincipal.h"

void RegistrarReportes(TFrmPrincipal& p) {
    p.RegistrarVentana(QStringLiteral("AcVentasDia"), [&p]() -> TFrmModulo* { return new TFrmRepVentas(p); });
}
