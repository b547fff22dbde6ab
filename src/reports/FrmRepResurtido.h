#pragma once

#include "reports/FrmReporteSinPeriodo.h"
#include "reports/RepExistencias.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;

// "Reporte de Resurtido de Mercancía": the active products at or below their minimum, of the
// suppliers or families ticked (the page shown chooses), with the quantity to buy and, on request,
// the units sold lately.
class TFrmRepResurtido : public TFrmReporteSinPeriodo {
    Q_OBJECT
public:
    explicit TFrmRepResurtido(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QTabWidget* opciones; // "Por Proveedor", "Por Familia"
    TListaMarcada *Proveedores, *Familias;
    QListWidget *LstProveedores, *LstFamilias;
    QCheckBox *CheckBox2, *CheckBox1; // "Seleccionar Todos" (suppliers), "Seleccionar Todas" (families)
    QRadioButton *RbMAximo, *RbMinimo;
    QCheckBox* ChkEstadisticas;

    TFiltroResurtido Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
