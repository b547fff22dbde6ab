#pragma once

#include "reports/FrmReporte.h"

class QRadioButton;

// "Reporte de Flujo de Efectivo": the period's cash flow, or its sales taxes beside the income
// and expense movements.
class TFrmRepFlujoEfectivo : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepFlujoEfectivo(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbFlujo, *RbAntesIva;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
