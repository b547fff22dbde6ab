/*
 * Binds the adjustments report's titles, its TUsuario settings member and its template to
 * DatosAjustesPorFecha, which the base class calls with the two calendar dates.
 */
#include "reports/FrmRepAjustesPorFecha.h"

#include "reports/RepMovimientosAlmacen.h"

// Static, because the constructor needs the result before its base exists.
TDescripcionReporte TFrmRepAjustesPorFecha::Descripcion() {
    return {QStringLiteral("Reporte de Ajustes por Fecha"),
            QStringLiteral("Reporte de Ajustes por Fecha"),
            QStringLiteral("Configuración Reporte de Ajustes por Fecha"),
            &TUsuario::ConfRepAjustesPorFecha,
            TTipoReporte::Periodo,
            {{QString(), QStringLiteral("AjustesPorFecha")}}};
}

TFrmRepAjustesPorFecha::TFrmRepAjustesPorFecha(TContexto& ctx)
    : TFrmRepDePeriodo(ctx, Descripcion(), DatosAjustesPorFecha) {
    Iniciar();
}
