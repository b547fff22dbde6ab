/*
 * Sets up the delivery-note report on the shared period-report form, passing the base a descriptor
 * and DatosRemisiones as the data function before calling Iniciar().
 */
#include "reports/FrmRepRemisiones.h"

#include "reports/RepRemisiones.h"

TDescripcionReporte TFrmRepRemisiones::Descripcion() {
    return {QStringLiteral("Reporte de Remisiones"),
            QStringLiteral("Reporte de Remisiones"),
            QStringLiteral("Configuración Reporte de Remisiones"),
            &TUsuario::ConfRepRemisiones,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("Remisiones")}}};
}

TFrmRepRemisiones::TFrmRepRemisiones(TContexto& ctx) : TFrmRepDePeriodo(ctx, Descripcion(), DatosRemisiones) {
    Iniciar();
}
