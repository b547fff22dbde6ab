/*
 * Plugs DatosMermas into the shared period-report form: the constructor hands the base the
 * descriptor and that data function, then calls Iniciar() once the base is built.
 */
#include "reports/FrmRepMermas.h"

#include "reports/RepMovimientosAlmacen.h"

TDescripcionReporte TFrmRepMermas::Descripcion() {
    return {QStringLiteral("Reporte de Mermas"),
            QStringLiteral("Reporte de Mermas"),
            QStringLiteral("Configuración Reporte de Mermas"),
            &TUsuario::ConfRepMermas,
            TTipoReporte::Periodo,
            {{QString(), QStringLiteral("Mermas")}}};
}

TFrmRepMermas::TFrmRepMermas(TContexto& ctx) : TFrmRepDePeriodo(ctx, Descripcion(), DatosMermas) {
    Iniciar();
}
