#pragma once

#include "reports/FrmReporteSinPeriodo.h"
#include "reports/RepClientesCotizaciones.h"

class QCheckBox;
class QListWidget;
class QRadioButton;

// "Reporte de Catálogo de Clientes": the customers of the categories ticked, by category.
class TFrmRepCatClientes : public TFrmReporteSinPeriodo {
    Q_OBJECT
public:
    explicit TFrmRepCatClientes(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    TListaMarcada* Categorias;
    QListWidget* LstCategorias;
    QCheckBox* CheckBox1;                  // "Seleccionar todas"
    QRadioButton *RBNOmbre, *RadioButton2; // order: "Nombre", "Id"

    TFiltroCatClientes Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
