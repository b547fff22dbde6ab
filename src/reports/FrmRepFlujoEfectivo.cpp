/*
 * Prints one of two reports for the chosen period: cash flow, or income and expenses with IVA. The
 * constructor adds the radio buttons that select between them before it calls Iniciar, and
 * Preparar reads the button and the dates at the moment of the run.
 */
#include "reports/FrmRepFlujoEfectivo.h"

#include "reports/RepFlujoEfectivo.h"
#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepFlujoEfectivo::Descripcion() {
    return {QStringLiteral("Reporte de Flujo de Efectivo"),
            QStringLiteral("Reporte de Fujo de Efectivo"),
            QStringLiteral("Configuración Reporte Flujo de Efectivo"),
            &TUsuario::ConfRepFlujoEfectivo,
            TTipoReporte::Periodo,
            {{QStringLiteral("Flujo de Efectivo"), QStringLiteral("FlujoDeEfectivo")},
             {QStringLiteral("Egresos/Ingresos con IVA"), QStringLiteral("EgrIngIVA")}}};
}

TFrmRepFlujoEfectivo::TFrmRepFlujoEfectivo(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    RbFlujo = Nombrado<QRadioButton>("RbFlujo", SVParametros, QStringLiteral("Flujo de Efectivo"));
    RbAntesIva =
        Nombrado<QRadioButton>("RbAntesIva", SVParametros, QStringLiteral("Egresos/Ingresos con IVA"));
    RbFlujo->setChecked(true);
    Parametros->addWidget(RbFlujo);
    Parametros->addWidget(RbAntesIva);
    Iniciar();
}

// The data function and the template are chosen in the same branch, so that a template is paired
// with the data loaded for it; the names must match those listed in Descripcion.
bool TFrmRepFlujoEfectivo::Preparar(platform::report::Report& reporte) {
    const QDate desde = Fecha1->selectedDate();
    const QDate hasta = Fecha2->selectedDate();
    if (RbFlujo->isChecked()) {
        DatosFlujoEfectivo(principal, desde, hasta, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("FlujoDeEfectivo")));
    } else {
        DatosEgresosIVA(principal, desde, hasta, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("EgrIngIVA")));
    }
    return true;
}
