/*
 * Produces one of two transfer reports, between branches or between warehouses, chosen by radio
 * buttons. The list of destination warehouses matters only to the second, so its page is enabled
 * and disabled along with that button. Preparar() branches on the choice, and each branch pairs
 * its own data function with its own template.
 */
#include "reports/FrmRepTraspasos.h"

#include "platform/ui/Dialogs.h"
#include "products/Almacenes.h"
#include "reports/FrmReporteSinPeriodo.h"
#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

TDescripcionReporte TFrmRepTraspasos::Descripcion() {
    // The two template names are repeated as literals in Preparar(), so a rename has to be made in
    // both places.
    return {QStringLiteral("Reporte de Traspasos"),
            QStringLiteral("Reporte de Traspasos"),
            QStringLiteral("Configuración Reporte de Traspasos"),
            &TUsuario::ConfRepTraspasos,
            TTipoReporte::Periodo,
            {{QStringLiteral("Entre Sucursales"), QStringLiteral("Traspasos")},
             {QStringLiteral("Entre Almacenes"), QStringLiteral("TraspasosAlmacenes")}}};
}

TFrmRepTraspasos::TFrmRepTraspasos(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    RbSucursales = Nombrado<QRadioButton>("RbSucursales", SVParametros, QStringLiteral("Entre Sucursales"));
    RbAlmacenes = Nombrado<QRadioButton>("RbAlmacenes", SVParametros, QStringLiteral("Entre Almacenes"));
    RbSucursales->setChecked(true);
    Parametros->addWidget(
        GrupoParametros(QStringLiteral("Traspasos"), {RbSucursales, RbAlmacenes}, SVParametros));

    // The main warehouse has no row: it goes first under the name its transfers keep.
    TListaIds almacenes{{0, QStringLiteral("Principal")}};
    almacenes << TAlmacenes::Lista(principal);
    Paginas = Nombrado<QTabWidget>("PageControl1", SVParametros);
    Almacenes =
        new TListaMarcada(QStringLiteral("Almacenes"), "LstAlmacenes", "CheckBox2", almacenes, Paginas);
    Almacenes->setObjectName(QStringLiteral("xdestino"));
    // Almacenes and xdestino point to the same widget, which is also the tab page, so enabling or
    // disabling xdestino acts on the whole list.
    xdestino = Almacenes;
    LstAlmacenes = Almacenes->Lista;
    CheckBox2 = Almacenes->Todos;
    Paginas->addTab(xdestino, QStringLiteral("Por Almacén Destino"));
    // Matches the initial choice of RbSucursales. The connection below reacts only to later
    // changes, so without this line the list would start enabled.
    xdestino->setEnabled(false);
    // toggled carries the new state of RbAlmacenes, so this single connection both enables the
    // page and disables it again.
    connect(RbAlmacenes, &QRadioButton::toggled, xdestino, &QWidget::setEnabled);
    Parametros->addWidget(Paginas, 1);
    Iniciar();
}

QStringList TFrmRepTraspasos::Destinos() const {
    QStringList r;
    // Collects item texts, not ids, because the warehouse query filters by name. With "Principal"
    // and one other item ticked the result is those two names in list order; with none ticked it
    // is empty.
    for (int i = 0; i < LstAlmacenes->count(); ++i)
        if (LstAlmacenes->item(i)->checkState() == Qt::Checked)
            r << LstAlmacenes->item(i)->text();
    return r;
}

bool TFrmRepTraspasos::Preparar(platform::report::Report& reporte) {
    const QDate desde = Fecha1->selectedDate();
    const QDate hasta = Fecha2->selectedDate();
    // The branch report returns before the destinations are looked at, so an empty list cannot
    // block it and leftover ticks on the disabled page have no effect.
    if (RbSucursales->isChecked()) {
        DatosTraspasosSucursales(principal, desde, hasta, reporte.data());
        reporte.setTemplatePath(RutaPlantilla(QStringLiteral("Traspasos")));
        return true;
    }
    const QStringList destinos = Destinos();
    // An empty selection is refused here, before any data is loaded, and is not taken to mean all
    // warehouses.
    if (destinos.isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona el almacen o almacenes que deseas mostrar. Gracias!"));
        return false;
    }
    DatosTraspasosAlmacenes(principal, desde, hasta, destinos, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("TraspasosAlmacenes")));
    return true;
}
