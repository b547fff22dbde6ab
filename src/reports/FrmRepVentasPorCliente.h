#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepVentasPorCliente.h"

class QRadioButton;

// "Reporte de Ventas por Cliente": what each customer bought, in total, per month, per family or
// per product.
class TFrmRepVentasPorCliente : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepVentasPorCliente(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *ChkGeneral, *ChkMensual, *ChkFamilia, *ChkDetallado;

    TFiltroVentasPorCliente Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
