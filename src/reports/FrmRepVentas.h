#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepVentas.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// "Reporte de Ventas": the general sales report, or its IVA breakdown per day or per product.
class TFrmRepVentas : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepVentas(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *rbgeneral, *rbiva, *RbPorP;
    QComboBox *CmbUsuarios, *CmbAlmacenes;
    QWidget* Panel3;
    QCheckBox *ChkFamilia, *ChkTop, *ChkMerca, *ChkPromedioProds;

    void rbgeneralClick();
    void rbivaClick();
    // The filters the controls say.
    TFiltroVentas Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
