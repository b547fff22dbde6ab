/*
 * Collects the choices for the supplier report and turns them into its data. The constructor adds
 * a sales/quotations pair and a list of suppliers to the base form; Filtro reads those controls
 * together with the two period dates, and Preparar stops on an empty supplier selection before it
 * fills the dataset and sets the template.
 */
#include "reports/RepVentasProveedor.h"

#include "platform/ui/Dialogs.h"
#include "products/CatalogoProductos.h"
#include "reports/ListaMarcada.h"
#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TRepVentasProveedor::Descripcion() {
    return {QStringLiteral("Reporte de Ventas/Cotizaciones por Proveedor"),
            QStringLiteral("Reporte de Ventas por Proveedor"),
            QStringLiteral("Configuración Reporte Ventas por Proveedor"),
            &TUsuario::ConfRepVentasProveedor,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("VentasXProveedor")}},
            true};
}

TRepVentasProveedor::TRepVentasProveedor(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    RBVentas = Nombrado<QRadioButton>("RBVentas", SVParametros, QStringLiteral("Ventas"));
    RbCotizaciones = Nombrado<QRadioButton>("RbCotizaciones", SVParametros, QStringLiteral("Cotizaciones"));
    // The two buttons share a parent, so Qt keeps them exclusive; with this one checked, Filtro
    // starts with Cotizaciones false.
    RBVentas->setChecked(true);
    Parametros->addWidget(RBVentas);
    Parametros->addWidget(RbCotizaciones);
    Proveedores = new TListaMarcada(QStringLiteral("Proveedores"), "LstProveedores", "ChkTodos",
                                    TCatalogoProductos(principal).Proveedores(), SVParametros);
    // Aliases of widgets inside the list, not further controls.
    LstProveedores = Proveedores->Lista;
    ChkTodos = Proveedores->Todos;
    Parametros->addWidget(Proveedores);
    // Called last, once the controls of this report exist.
    Iniciar();
}

TFiltroVentasProveedor TRepVentasProveedor::Filtro() const {
    TFiltroVentasProveedor f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    f.Proveedores = Proveedores->Marcados();
    f.Cotizaciones = RbCotizaciones->isChecked();
    return f;
}

bool TRepVentasProveedor::Preparar(platform::report::Report& reporte) {
    const TFiltroVentasProveedor f = Filtro();
    // Nothing ticked returns false here, with the report's data and template path still untouched.
    if (f.Proveedores.isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona los parámetros requeridos, gracias!"));
        return false;
    }
    DatosVentasProveedor(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("VentasXProveedor")));
    return true;
}
