#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Datos Extras": the period's sale notes that carry extra data.
class TFrmRepDatosExtras : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepDatosExtras(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
