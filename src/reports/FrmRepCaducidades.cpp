/*
 * Pairs the expiry report's description with DatosCaducidades; the base class keeps that function
 * and runs it with both calendar dates each time the report is prepared.
 */
#include "reports/FrmRepCaducidades.h"

#include "reports/RepMovimientosAlmacen.h"

TDescripcionReporte TFrmRepCaducidades::Descripcion() {
    return {QStringLiteral("Reporte de Caducidades"),
            QStringLiteral("Reporte de Caducidades"),
            QStringLiteral("Configuración Reporte de Caducidades"),
            &TUsuario::ConfRepCaducidades,
            TTipoReporte::Periodo,
            {{QString(), QStringLiteral("Caducidades")}}};
}

TFrmRepCaducidades::TFrmRepCaducidades(TContexto& ctx)
    : TFrmRepDePeriodo(ctx, Descripcion(), DatosCaducidades) {
    Iniciar();
}
