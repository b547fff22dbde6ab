/*
 * Builds the balance at a single date: each run first stores new snapshots and then fills the
 * report, so preparing it writes as well as reads.
 */
#include "reports/FrmRepBalanceGeneral.h"

#include "platform/ui/Dialogs.h"
#include "reports/RepBalanceGeneral.h"

#include <QCalendarWidget>
#include <QLabel>

TDescripcionReporte TFrmRepBalanceGeneral::Descripcion() {
    TDescripcionReporte d{QStringLiteral("Reporte de Balance General"),
                          QStringLiteral("Reporte de Balance General"),
                          QStringLiteral("Configuración Balance General"),
                          &TUsuario::ConfRepBalanceGeneral,
                          TTipoReporte::UnaFecha,
                          {{{}, QStringLiteral("BalanceGeneral")}}};
    d.VacioEsEnBlanco = true;
    return d;
}

TFrmRepBalanceGeneral::TFrmRepBalanceGeneral(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // Only Fecha1 is read, so the label introduces one date instead of the start of a period.
    LblDe->setText(QStringLiteral("Fecha:"));
    Iniciar();
}

bool TFrmRepBalanceGeneral::Preparar(platform::report::Report& reporte) {
    // Must come before DatosBalanceGeneral. A false result only shows the notice; the report is
    // still filled and shown.
    if (!GuardarInstantaneasBalance(principal))
        platform::ui::dialogs().message(QStringLiteral("Atención! No hay cuentas por pagar ni por cobrar"));
    DatosBalanceGeneral(principal, Fecha1->selectedDate(), reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("BalanceGeneral")));
    return true;
}
