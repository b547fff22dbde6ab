#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Cambios de Mercancía": the lines of the period's merchandise exchanges.
class TFrmRepCambios : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepCambios(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
