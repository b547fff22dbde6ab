#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Ajustes por Fecha": the period's stock adjustments totalled per product, by family.
class TFrmRepAjustesPorFecha : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepAjustesPorFecha(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
