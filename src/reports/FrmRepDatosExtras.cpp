/*
 * Ties the extra-data report's description to DatosDatosExtras; the base class supplies the period
 * from its calendars and takes the template name from the description.
 */
#include "reports/FrmRepDatosExtras.h"

#include "reports/RepDatosExtras.h"

TDescripcionReporte TFrmRepDatosExtras::Descripcion() {
    return {QStringLiteral("Reporte de Datos Extras"),
            QStringLiteral("Reporte de Datos Extras"),
            QStringLiteral("Configuración Reporte de Datos Extras"),
            &TUsuario::ConfRepDatosExtras,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("DatosExtras")}}};
}

TFrmRepDatosExtras::TFrmRepDatosExtras(TContexto& ctx)
    : TFrmRepDePeriodo(ctx, Descripcion(), DatosDatosExtras) {
    Iniciar();
}
