#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepComVendedores.h"

class QRadioButton;

// "Reporte de Comisiones por Vendedor": the period's commissions per sale and salesperson, with
// a summary per salesperson and family; all sales or only those paid in full.
class TFrmRepComVendedores : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepComVendedores(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbTodas, *RadioButton2;

    TFiltroComVendedores Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
