#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepCreditos.h"

class QCheckBox;

// "Reporte de Saldos de Clientes": the unpaid credit documents, optionally only those overdue at
// a date and optionally by salesperson.
class TFrmRepSaldosClientes : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepSaldosClientes(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QCheckBox *ChkVendedor, *ChkPorVencimiento;

    TFiltroSaldosClientes Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
