#pragma once

#include "reports/FrmReporteSinPeriodo.h"
#include "reports/RepCatalogoProductos.h"

#include <array>

class QCheckBox;
class QListWidget;
class QRadioButton;

// "Reporte de Catálogo de Productos": the products of the families ticked, by family, with the
// price levels and the cost asked for, with or without IVA.
class TFrmRepCatalogoProductos : public TFrmReporteSinPeriodo {
    Q_OBJECT
public:
    explicit TFrmRepCatalogoProductos(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    std::array<QCheckBox*, 5> RbPrecio; // "Precio 1" … "Precio 5"
    QCheckBox *RbCosto, *ChkIVA;
    QRadioButton *RBOrdenNombre, *RbOrdenId, *RbOrdenCodBar, *RbOrdenCodProv;
    TListaMarcada* Familias;
    QListWidget* LstFamilias;
    QCheckBox* CheckBox1; // "Seleccionar Todas"

    TFiltroCatalogoProductos Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
