#pragma once

#include "reports/FrmReporteSinPeriodo.h"
#include "reports/RepExistencias.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;

// "Reporte de Existencias": the stock of the active products of the families ticked, in the main
// warehouse or another one, by family or by supplier, with filters on zero and negative stock.
class TFrmRepInventarios : public TFrmReporteSinPeriodo {
    Q_OBJECT
public:
    explicit TFrmRepInventarios(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbPrincipal, *RbAlmacen;
    QComboBox* CmbAlmacenes;
    QRadioButton *RbPorFamilia, *RbPorProveedor;
    QRadioButton *RbId, *RadioButton2, *RbCodParte; // order: "Id", "Nombre", "Código Parte"
    TListaMarcada* Familias;
    QListWidget* LstFamilias;
    QCheckBox* CheckBox1; // "Seleccionar Todas"
    QCheckBox *Chk0, *ChkNegativo, *ChkSolo0, *ChkSoloNeg;

    TFiltroExistencias Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;

private:
    // The "hide" boxes and the "only" boxes exclude each other.
    void filtrosCambiados();
};
