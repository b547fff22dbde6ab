#pragma once

#include "reports/FrmReporte.h"

class QRadioButton;

// "Reporte de Seguimiento a Créditos": the credit sales created (or settled) in the period, each
// with the payments made on it.
class TFrmRepSeguimientoCreditos : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepSeguimientoCreditos(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *Rbxcreacion, *Rbxvencimiento;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
