#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Remisiones": the delivery notes issued and cancelled in the period.
class TFrmRepRemisiones : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepRemisiones(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
