#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepVentasXFamilia.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// "Reporte de Ganancias": quantity, amount and profit per product sold, by family (with or before
// IVA), by supplier or by salesperson.
class TFrmRepVentasXFamilia : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepVentasXFamilia(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QComboBox* CmbUsuarios;
    QRadioButton *Rbxfamilia, *RbAntesIva, *RbProveedor, *RbVendedor;
    QCheckBox* CBVentasCredito;

    TFiltroGanancias Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
