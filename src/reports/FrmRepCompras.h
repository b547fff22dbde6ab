#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepCompras.h"

class QCheckBox;
class QListWidget;
class QRadioButton;

// "Reporte de Compras": the period's purchases per day, one by one and per supplier (General), or
// per product (Detallado), for the families ticked.
class TFrmRepCompras : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepCompras(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbGeneral, *RbDetallado;
    QCheckBox* CheckBox1; // "Seleccionar Todas"
    QListWidget* LstFamilias;

    // Ticks or unticks every family as "Seleccionar Todas" says.
    void CheckBox1Click();
    TFiltroCompras Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
