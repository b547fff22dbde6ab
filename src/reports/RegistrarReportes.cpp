#include "reports/RegistrarReportes.h"

#include "reports/FrmGrafica.h"
#include "reports/FrmRepCorteCajaSimplificado.h"
#include "reports/FrmRepDetalleNotas.h"
#include "reports/FrmRepVentas.h"
#include "reports/FrmVentasVsCobranza.h"
#include "shell/FrmPrincipal.h"

void RegistrarReportes(TFrmPrincipal& p) {
    p.RegistrarVentana(QStringLiteral("AcVentasDia"), [&p]() -> TFrmModulo* { return new TFrmRepVentas(p); });
    p.RegistrarVentana(QStringLiteral("ActDetalleNotas"),
                       [&p]() -> TFrmModulo* { return new TFrmRepDetalleNotas(p); });
    p.RegistrarVentana(QStringLiteral("AcCorteSimplificado"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCorteCajaSimplificado(p); });
    p.RegistrarVentana(QStringLiteral("AcGraficaVentas"),
                       [&p]() -> TFrmModulo* { return new TFrmGrafica(p); });
    p.RegistrarVentana(QStringLiteral("AcReporteVentasCobranza"),
                       [&p]() -> TFrmModulo* { return new TFrmVentasVsCobranza(p); });
}
