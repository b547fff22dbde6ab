#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepDiario.h"

class QComboBox;

// "Reporte Diario": what the period brought in, sale by sale, optionally for one user.
class TFrmRepDiario : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepDiario(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QComboBox* CmbUsuarios;

    TFiltroDiario Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};
