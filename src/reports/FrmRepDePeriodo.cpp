/*
 * Runs the stored fill function over the calendar dates.
 */
#include "reports/FrmRepDePeriodo.h"

#include <QCalendarWidget>

TFrmRepDePeriodo::TFrmRepDePeriodo(TContexto& ctx, TDescripcionReporte descripcion, TDatos datos)
    : TFrmReporte(ctx, std::move(descripcion)), datos_(datos) {}

bool TFrmRepDePeriodo::Preparar(platform::report::Report& reporte) {
    datos_(principal, Fecha1->selectedDate(), Fecha2->selectedDate(), reporte.data());
    // Uses the first template only, so a description must list at least one.
    reporte.setTemplatePath(RutaPlantilla(Descripcion().Plantillas.first().Nombre));
    return true;
}
