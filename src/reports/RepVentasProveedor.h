#pragma once

#include "reports/DatosVentasProveedor.h"
#include "reports/FrmReporte.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class TListaMarcada;

// "Reporte de Ventas/Cotizaciones por Proveedor": what was sold or quoted of each product in the
// period, under the supplier stored on each line, for the ticked suppliers.
class TRepVentasProveedor : public TFrmReporte {
    Q_OBJECT
public:
    explicit TRepVentasProveedor(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RBVentas, *RbCotizaciones;
    TListaMarcada* Proveedores;
    QListWidget* LstProveedores;
    QCheckBox* ChkTodos; // "Seleccionar Todos"

    TFiltroVentasProveedor Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
