#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepDetalleNotas.h"

class QCheckBox;
class QRadioButton;

// "Reporte de Detalle de Notas y Facturas": one row per note or invoice (General) or one per
// sale line (Detallado).
class TFrmRepDetalleNotas : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepDetalleNotas(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbGeneral, *RbDetallado;
    QCheckBox *ChkNotas, *ChkCanceladas, *ChkSinFactura, *ChkConFactura, *ChkNotasCanceladas,
        *ChkDevoluciones, *ChkDescuentos;

    TFiltroDetalleNotas Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;

private:
    QList<QCheckBox*> casillas_;
};
