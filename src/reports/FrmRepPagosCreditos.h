#pragma once

#include "reports/FrmRepDePeriodo.h"

// "Reporte de Pagos a Créditos": the payment receipts of the period with the payments they applied.
class TFrmRepPagosCreditos : public TFrmRepDePeriodo {
    Q_OBJECT
public:
    explicit TFrmRepPagosCreditos(TContexto& ctx);
    static TDescripcionReporte Descripcion();
};
