#pragma once

#include "reports/FrmGraficaBase.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

// "Gráfica de Ventas": sales per month or per day, and beside it the sales per hour of the day.
class TFrmGrafica : public TFrmGraficaBase {
    Q_OBJECT
public:
    explicit TFrmGrafica(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbPorMes, *RbPorDia;
    QCheckBox* ChkMostrarCant;
    QChartView *Chart1, *Chart2;
    QPushButton *Button1, *Button8, *Button4, *Button5;

protected:
    void Dibujar() override;
};
