#pragma once

#include "reports/FrmGraficaBase.h"

class QPushButton;

// "Gráfica de Ventas Vs Cobranza": each month's sales beside the credit payments collected.
class TFrmVentasVsCobranza : public TFrmGraficaBase {
    Q_OBJECT
public:
    explicit TFrmVentasVsCobranza(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QChartView* Chart1;
    QPushButton *Button1, *Button8;

protected:
    void Dibujar() override;
};
