/*
 * Reports credit sales with their payments for a date range, which applies to either creation or
 * settlement according to a pair of radio buttons. The base form creates the pair and the
 * calendars; Preparar() reads them directly and passes them on to DatosSeguimientoCreditos.
 */
#include "reports/FrmRepSeguimientoCreditos.h"

#include "reports/RepCreditos.h"

#include <QCalendarWidget>
#include <QRadioButton>
#include <tuple>

TDescripcionReporte TFrmRepSeguimientoCreditos::Descripcion() {
    return {QStringLiteral("Reporte de Seguimiento a Créditos"),
            QStringLiteral("Reporte de Seguimiento a Créditos"),
            QStringLiteral("Configuración Reporte de Seguimiento a Créditos"),
            &TUsuario::ConfRepSeguimientoCreditos,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("SeguimientoCredito")}}};
}

TFrmRepSeguimientoCreditos::TFrmRepSeguimientoCreditos(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // The order matters: the first button returned becomes Rbxcreacion and the second
    // Rbxvencimiento, which Preparar() tests.
    std::tie(Rbxcreacion, Rbxvencimiento) = CrearMostrarPor(QStringLiteral("Liquidación"));
    Iniciar();
}

bool TFrmRepSeguimientoCreditos::Preparar(platform::report::Report& reporte) {
    // The filter is filled by position: start date, end date, then true when Rbxvencimiento is
    // chosen.
    DatosSeguimientoCreditos(principal,
                             {Fecha1->selectedDate(), Fecha2->selectedDate(), Rbxvencimiento->isChecked()},
                             reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("SeguimientoCredito")));
    return true;
}
