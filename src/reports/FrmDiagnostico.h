#pragma once

#include "shell/FrmModulo.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

class QChart;
class QChartView;
class QPushButton;
struct TCifrasMes;

// "Gráfica de Diagnóstico": the sales, cost and profit of each of the six months before the
// current one, side by side, so a shop sees at a glance whether its margin holds.
// `meses` are the first days of the months whose figures `cifras` holds, in the same order.
void DibujarDiagnostico(QChart* grafica, const QList<QDate>& meses, const QList<TCifrasMes>& cifras);

// The chart as a module window.
class TFrmDiagnostico : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmDiagnostico(TContexto& ctx);

    QChartView* Chart1;
    QPushButton* BtnActualizar;

    // Reads the six months again and draws them; an error is shown and the chart stays.
    void Actualizar();
};

// The same chart as the dialog the older report screen shows; made once at start-up and drawn
// again every time it is shown.
class TFrmGraficaDiagnostico : public QDialog {
    Q_OBJECT
public:
    TFrmGraficaDiagnostico(TContexto& ctx, QWidget* parent);

    QChartView* Chart1;
    QPushButton* BtnCerrar;

    // Draws the current six months and shows the dialog modally.
    int Mostrar();

private:
    TContexto& principal_;
};

extern QPointer<TFrmGraficaDiagnostico> FrmGraficaDiagnostico;
