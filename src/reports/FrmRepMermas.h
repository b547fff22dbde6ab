#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Mermas": the period's physical-count lines with their differences, by family.
class TFrmRepMermas : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepMermas(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
