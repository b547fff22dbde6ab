#pragma once

#include "shell/FrmModulo.h"

class QCalendarWidget;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;

// "Exportar Ventas": the sales of a date range as the accounting journal text, shown and saved
// as a file; a second page lets the owner set the accounts of the summary lines.
class TFrmExportaVentas : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmExportaVentas(TContexto& principal);

private:
    void Generar();
    void GuardarComo();
    void CargarCuentas();
    void GuardarCuentas();

    QCalendarWidget* fecha1_;
    QCalendarWidget* fecha2_;
    QPlainTextEdit* memo_;
    QProgressBar* avance_;
    QTableWidget* cuentas_;
    QStringList lineas_;
};
