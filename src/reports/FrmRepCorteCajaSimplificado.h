#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepCorteCajaSimplificado.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// "Reporte de Corte de Caja Simplificado": products sold, totals per user and what came in.
class TFrmRepCorteCajaSimplificado : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepCorteCajaSimplificado(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QComboBox* CmbUsuarios;
    QRadioButton *RBCant, *RBNombre;
    QCheckBox* ChkUsuarios;

    TFiltroCorteSimplificado Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;

private:
    QTime hora_; // the calendars' time of day, from the window's creation
};
