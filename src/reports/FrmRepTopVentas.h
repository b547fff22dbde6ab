#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepTopVentas.h"

class QCheckBox;

// "Reporte de Top Ventas": every product ranked by quantity, profit and amount sold in the period,
// and by its margin; the profit ranking only when asked for.
class TFrmRepTopVentas : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepTopVentas(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QCheckBox* ChkGan;

    TFiltroTopVentas Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
