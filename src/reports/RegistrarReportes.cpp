#include "reports/RegistrarReportes.h"

#include "reports/FrmGrafica.h"
#include "reports/FrmRepCompras.h"
#include "reports/FrmRepCorteCajaSimplificado.h"
#include "reports/FrmRepDetalleNotas.h"
#include "reports/FrmRepVentas.h"
#include "reports/FrmRepVentasPorCliente.h"
#include "reports/FrmRepVentasXFamilia.h"
#include "reports/FrmRepVentasXProducto.h"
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
    p.RegistrarVentana(QStringLiteral("AcRepCompras"),
                       [&p]() -> TFrmModulo* { return new TFrmRepCompras(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasProducto"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasXProducto(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasFamilia"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasXFamilia(p); });
    p.RegistrarVentana(QStringLiteral("AcVentasCliente"),
                       [&p]() -> TFrmModulo* { return new TFrmRepVentasPorCliente(p); });
}
