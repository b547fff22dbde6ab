#pragma once

#include "reports/FrmReporteSinPeriodo.h"
#include "reports/RepCatalogoProductos.h"

class QProgressBar;
class QRadioButton;

// "Reporte de Productos para Exportación": the whole product list as a report, or as the text file
// the weighing scales load.
class TFrmRepCatCompletoProds : public TFrmReporteSinPeriodo {
    Q_OBJECT
public:
    explicit TFrmRepCatCompletoProds(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbId, *RbNombre, *RadioButton1; // order: "Id", "Nombre", "Familia"
    QRadioButton *RbVisual, *RadioButton3;        // "Reporte Visual", "Texto para básculas"
    QProgressBar* ProgressBar1;                   // the scale file's progress, shown while it is made

    TOrdenExportacion Orden() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
    // The scale file asks where to save it: never inside the read's snapshot.
    bool EscribeAlPreparar() const override;

private:
    void exportarBasculas();
};
