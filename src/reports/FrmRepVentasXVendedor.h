#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepVentasXVendedor.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class TListaMarcada;

// "Reporte de Ventas por Vendedor": the period's sales of the ticked salespeople, one row per
// sale, in one of two orderings.
class TFrmRepVentasXVendedor : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepVentasXVendedor(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    TListaMarcada* Vendedores;
    QListWidget* LstVendedores;
    QCheckBox* CheckBox1; // "Seleccionar Todos"
    QRadioButton *RbOp1, *RbOp2;
    QCheckBox* ChkNuevos;

    TFiltroVentasXVendedor Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
