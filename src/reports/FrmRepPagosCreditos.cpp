/*
 * Builds the credit-payments report entirely from the shared period-report form: the constructor
 * gives the base this report's descriptor and DatosPagosCreditos as its data function, then calls
 * Iniciar().
 */
#include "reports/FrmRepPagosCreditos.h"

#include "reports/RepCreditos.h"

TDescripcionReporte TFrmRepPagosCreditos::Descripcion() {
    return {QStringLiteral("Reporte de Pagos a Créditos"),
            QStringLiteral("Reporte de Pagos a Créditos"),
            QStringLiteral("Configuración Reporte de Pagos a Créditos"),
            &TUsuario::ConfRepPagosCreditos,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("PagosCreditos")}}};
}

TFrmRepPagosCreditos::TFrmRepPagosCreditos(TContexto& ctx)
    : TFrmRepDePeriodo(ctx, Descripcion(), DatosPagosCreditos) {
    Iniciar();
}
