#pragma once

#include "reports/DescripcionReporte.h"
#include "reports/PanelParametros.h"
#include "reports/Periodo.h"
#include "shell/FrmModulo.h"

class QAction;
class QCalendarWidget;
class QChartView;
class QHBoxLayout;
class QPushButton;
class TFrmReporteConf;

// Base of the sales chart windows: the parameters panel beside the charts, the period from the
// user's chart preset, and printing and saving a chart as a picture. Unlike the report windows
// a chart window closes at any time.
class TFrmGraficaBase : public TFrmModulo {
    Q_OBJECT
public:
    TFrmGraficaBase(TContexto& ctx, TDescripcionReporte descripcion, TGraficaPorOmision omision,
                    QString nombreImagen);

    TPanelParametros* SVParametros;
    QCalendarWidget *Fecha1, *Fecha2;
    QAction *AcAceptar, *AcActualizar, *AcConfiguracion;

    // Draws the charts again; an error is shown and the charts stay as they were.
    void AcAceptarExecute();
    TFrmReporteConf* CrearDialogo();
    // "Guardar como imagen...": asks for a file (the default name suggested) and writes the
    // chart there; false when nothing was written.
    bool GuardarImagen(QChartView* grafica);
    void Imprimir(QChartView* grafica);

protected:
    void Iniciar();
    virtual void Dibujar() = 0;
    void TeclaEsc() override {}
    QHBoxLayout* Contenido; // where the charts go, right of the panel
    // A chart under its print and "Guardar como imagen..." buttons, wired to print and save it.
    QWidget* ConBotones(QChartView* grafica, QPushButton*& imprimir, QPushButton*& guardar,
                        const char* nImprimir, const char* nGuardar, QWidget* padre);

private:
    TDescripcionReporte desc_;
    TGraficaPorOmision omision_;
    QString nombreImagen_;
};
