/*
 * Offers a period and a user, and fills the daily report from them. The constructor adds the user
 * list before Iniciar, and Preparar passes what Filtro reads to DatosDiario and sets the template.
 */
#include "reports/FrmRepDiario.h"

#include "shell/ListasVentana.h"

#include <QCalendarWidget>
#include <QComboBox>

TDescripcionReporte TFrmRepDiario::Descripcion() {
    return {QStringLiteral("Reporte Diario"),
            QStringLiteral("Reporte Diario"),
            QStringLiteral("Configuración Reporte de Diario"),
            &TUsuario::ConfRepDiario,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("Diario")}}};
}

TFrmRepDiario::TFrmRepDiario(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    CmbUsuarios = CrearUsuarios();
    Iniciar();
}

TFiltroDiario TFrmRepDiario::Filtro() const {
    TFiltroDiario f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    // Only entries after the first name a user; at index 0, or at -1 with nothing chosen, Usuario
    // keeps its default.
    if (CmbUsuarios->currentIndex() > 0)
        f.Usuario = static_cast<int>(IdCombo(CmbUsuarios));
    return f;
}

bool TFrmRepDiario::Preparar(platform::report::Report& reporte) {
    DatosDiario(principal, Filtro(), reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("Diario")));
    return true;
}
