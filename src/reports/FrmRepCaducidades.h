#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Caducidades": the purchased lots whose expiry date falls in the period, by family.
class TFrmRepCaducidades : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepCaducidades(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
