/*
 * Supplies the exchanges report's description and its fill function, DatosCambios; reading the
 * dates and choosing the template are left to the inherited Preparar.
 */
#include "reports/FrmRepCambios.h"

#include "reports/RepCambios.h"

TDescripcionReporte TFrmRepCambios::Descripcion() {
    return {QStringLiteral("Reporte de Cambios de Mercancía"),
            QStringLiteral("Reporte de Cambios de Mercancía"),
            QStringLiteral("Configuración Reporte de Cambios de Mercancía"),
            &TUsuario::ConfRepCambios,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("CambiosMercancia")}}};
}

TFrmRepCambios::TFrmRepCambios(TContexto& ctx) : TFrmRepDePeriodo(ctx, Descripcion(), DatosCambios) {
    Iniciar();
}
