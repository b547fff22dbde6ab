#pragma once

#include "reports/FrmReporte.h"

// "Reporte de Balance General": what the business holds and owes at one date. Every run first
// takes fresh snapshots of the merchandise value and of the totals payable and receivable.
class TFrmRepBalanceGeneral : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepBalanceGeneral(TContexto& ctx);
    static TDescripcionReporte Descripcion();

protected:
    bool Preparar(platform::report::Report& reporte) override;
    bool EscribeAlPreparar() const override { return true; }
};
