/*
 * Builds the commissions report for a period, over all sales or only the paid ones. Filtro gathers
 * the dates and that choice, and Preparar fills the report from them; there is no input it
 * refuses, so it always returns true.
 */
#include "reports/FrmRepComVendedores.h"

#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepComVendedores::Descripcion() {
    return {QStringLiteral("Reporte de Comisiones por Vendedor"),
            QStringLiteral("Reporte de Comisiones por Vendedor"),
            QStringLiteral("Configuración Reporte de Comisiones Vendedores"),
            &TUsuario::ConfRepComVendedores,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("ComVendedores")}},
            false};
}

TFrmRepComVendedores::TFrmRepComVendedores(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    RbTodas = Nombrado<QRadioButton>("RbTodas", SVParametros, QStringLiteral("Todas las ventas"));
    RadioButton2 = Nombrado<QRadioButton>("RadioButton2", SVParametros,
                                          QStringLiteral("Sólo ventas a contado y a crédito pagadas"));
    RbTodas->setChecked(true);
    // The two buttons go into the same layout and so share a parent, which is what makes Qt keep
    // them mutually exclusive without a button group.
    Parametros->addWidget(RbTodas);
    Parametros->addWidget(RadioButton2);
    Iniciar();
}

TFiltroComVendedores TFrmRepComVendedores::Filtro() const {
    TFiltroComVendedores f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    // RbTodas is not read: it is simply the case where this is false.
    f.SoloPagadas = RadioButton2->isChecked();
    return f;
}

bool TFrmRepComVendedores::Preparar(platform::report::Report& reporte) {
    DatosComVendedores(principal, Filtro(), reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("ComVendedores")));
    return true;
}
