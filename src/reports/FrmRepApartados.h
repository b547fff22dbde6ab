#pragma once

#include "reports/FrmReporte.h"

class QRadioButton;

// "Reporte de Apartados": the lines of the layaways made (or falling due) in the period, with
// their customers' data.
class TFrmRepApartados : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepApartados(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *Rbxcreacion, *Rbxvencimiento;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
