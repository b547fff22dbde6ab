/*
 * Turns a period and one of four radio choices into a sales report by customer. The constructor
 * adds the choices to the base class's parameter panel and then calls Iniciar, which may start a
 * run at once. A run reaches Preparar, which reads the controls through Filtro, has
 * DatosVentasPorCliente fill the report's data and picks the template by the chosen form's number.
 */
#include "reports/FrmRepVentasPorCliente.h"

#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepVentasPorCliente::Descripcion() {
    // The order of the last list is part of the logic, since Preparar indexes it: position 2, for
    // example, loads VentasxClientexFamilia.
    return {QStringLiteral("Reporte de Ventas por Cliente"),
            QStringLiteral("Reporte de Ventas por Cliente"),
            QStringLiteral("Configuración Reporte de Ventas por Cliente"),
            &TUsuario::ConfRepVentasPorCliente,
            TTipoReporte::Periodo,
            {{QStringLiteral("General"), QStringLiteral("VentasXCliente")},
             {QStringLiteral("Mensual"), QStringLiteral("VentasxClientexMes")},
             {QStringLiteral("Por Familia"), QStringLiteral("VentasxClientexFamilia")},
             {QStringLiteral("Detallado"), QStringLiteral("VentasxClienteDetallado")}}};
}

TFrmRepVentasPorCliente::TFrmRepVentasPorCliente(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // Qt makes radio buttons exclusive among siblings, so a parent of their own keeps these four
    // apart from any others in the panel.
    auto* formas = new QWidget(SVParametros);
    auto* f = new QVBoxLayout(formas);
    f->setContentsMargins(0, 0, 0, 0);
    ChkGeneral = Nombrado<QRadioButton>("ChkGeneral", formas, QStringLiteral("General"));
    ChkMensual = Nombrado<QRadioButton>("ChkMensual", formas, QStringLiteral("Mensual"));
    ChkFamilia = Nombrado<QRadioButton>("ChkFamilia", formas, QStringLiteral("Por Familia"));
    ChkDetallado = Nombrado<QRadioButton>("ChkDetallado", formas, QStringLiteral("Detallado"));
    for (QRadioButton* rb : {ChkGeneral, ChkMensual, ChkFamilia, ChkDetallado})
        f->addWidget(rb);
    ChkGeneral->setChecked(true);
    Parametros->insertWidget(0, formas);
    // This stays last because Iniciar may run Preparar immediately, and that reads the buttons
    // created above.
    Iniciar();
}

TFiltroVentasPorCliente TFrmRepVentasPorCliente::Filtro() const {
    TFiltroVentasPorCliente f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    // General has no branch: it leaves Forma at the value a new filter starts with.
    if (ChkMensual->isChecked())
        f.Forma = TVentasPorClienteForma::Mensual;
    else if (ChkFamilia->isChecked())
        f.Forma = TVentasPorClienteForma::PorFamilia;
    else if (ChkDetallado->isChecked())
        f.Forma = TVentasPorClienteForma::Detallado;
    return f;
}

bool TFrmRepVentasPorCliente::Preparar(platform::report::Report& reporte) {
    const TFiltroVentasPorCliente f = Filtro();
    DatosVentasPorCliente(principal, f, reporte.data());
    // The templates are listed in the order of the forms.
    reporte.setTemplatePath(RutaPlantilla(Descripcion().Plantillas[static_cast<int>(f.Forma)].Nombre));
    return true;
}
