/*
 * Ranks product sales over a date range, with the slow profit query left to the user's choice. The
 * constructor adds one box to the base form, Filtro() combines it with the two calendar dates, and
 * Preparar() feeds that to DatosTopVentas and sets the template.
 */
#include "reports/FrmRepTopVentas.h"

#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepTopVentas::Descripcion() {
    return {QStringLiteral("Reporte de Top Ventas"),
            QStringLiteral("Reporte de Top Ventas"),
            QStringLiteral("Configuración Reporte Top Ventas"),
            &TUsuario::ConfRepTopVentas,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("TopVentas")}},
            false};
}

TFrmRepTopVentas::TFrmRepTopVentas(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // A QCheckBox starts unticked, so the profit query is off until the user asks for it.
    ChkGan = Nombrado<QCheckBox>(
        "ChkGan", SVParametros,
        QStringLiteral("Ejecutar consulta de ganancia en base a ventas (Puede tardar varios minutos)"));
    Parametros->addWidget(ChkGan);
    Iniciar();
}

TFiltroTopVentas TFrmRepTopVentas::Filtro() const {
    TFiltroTopVentas f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    f.ConGanancia = ChkGan->isChecked();
    return f;
}

bool TFrmRepTopVentas::Preparar(platform::report::Report& reporte) {
    DatosTopVentas(principal, Filtro(), reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("TopVentas")));
    return true;
}
