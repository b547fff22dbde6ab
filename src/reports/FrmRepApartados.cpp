/*
 * Builds the layaway report for the period between the two calendars, where a pair of radio
 * buttons decides which of a layaway's dates the period applies to.
 */
#include "reports/FrmRepApartados.h"

#include "reports/RepApartados.h"

#include <QCalendarWidget>
#include <QRadioButton>
#include <tuple>

TDescripcionReporte TFrmRepApartados::Descripcion() {
    return {QStringLiteral("Reporte de Apartados"),
            QStringLiteral("Reporte de Apartados"),
            QStringLiteral("Configuración Reporte de Apartados"),
            &TUsuario::ConfRepApartados,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("Apartados")}}};
}

TFrmRepApartados::TFrmRepApartados(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // The pair is unpacked by position, creation first; Preparar reads only the second button, so
    // a swap here would invert the choice.
    std::tie(Rbxcreacion, Rbxvencimiento) = CrearMostrarPor(QStringLiteral("Vencimiento"));
    Iniciar();
}

bool TFrmRepApartados::Preparar(platform::report::Report& reporte) {
    DatosApartados(principal, {Fecha1->selectedDate(), Fecha2->selectedDate(), Rbxvencimiento->isChecked()},
                   reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("Apartados")));
    return true;
}
