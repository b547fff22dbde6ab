/*
 * Reports client balances with two options: ordering by salesperson and limiting by due date
 * against a single calendar date. The constructor adds both boxes to the base form and ties the
 * calendar to the due-date box; Filtro() reads them and Preparar() passes the result to
 * DatosSaldosClientes.
 */
#include "reports/FrmRepSaldosClientes.h"

#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepSaldosClientes::Descripcion() {
    return {QStringLiteral("Reporte de Saldos de Clientes"),
            QStringLiteral("Reporte de Saldos de Clientes"),
            QStringLiteral("Configuración Reporte de Saldos de Clientes"),
            &TUsuario::ConfRepSaldosClientes,
            TTipoReporte::UnaFecha,
            {{{}, QStringLiteral("SaldosClientes")}}};
}

TFrmRepSaldosClientes::TFrmRepSaldosClientes(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    LblDe->setText(QStringLiteral("Vencidas a la fecha:"));
    ChkVendedor = Nombrado<QCheckBox>("ChkVendedor", SVParametros, QStringLiteral("Ordenar por Vendedor"));
    ChkPorVencimiento =
        Nombrado<QCheckBox>("ChkPorVencimiento", SVParametros, QStringLiteral("Por Fecha de Vencimiento"));
    // Ticked before the connect below, so this call does not reach Fecha1, which keeps the enabled
    // state the base gave it.
    ChkPorVencimiento->setChecked(true);
    Parametros->addWidget(ChkVendedor);
    Parametros->addWidget(ChkPorVencimiento);
    // Without the due-date filter the date means nothing.
    connect(ChkPorVencimiento, &QCheckBox::toggled, Fecha1, &QWidget::setEnabled);
    Iniciar();
}

TFiltroSaldosClientes TFrmRepSaldosClientes::Filtro() const {
    TFiltroSaldosClientes f;
    // The date is copied even when the calendar is disabled; PorVencimiento is what tells the two
    // cases apart.
    f.Fecha = Fecha1->selectedDate();
    f.PorVencimiento = ChkPorVencimiento->isChecked();
    f.PorVendedor = ChkVendedor->isChecked();
    return f;
}

bool TFrmRepSaldosClientes::Preparar(platform::report::Report& reporte) {
    DatosSaldosClientes(principal, Filtro(), reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("SaldosClientes")));
    return true;
}
