#pragma once

#include "platform/report/ReportOutput.h"

class QWidget;
class TContexto;

// The program's report output: the system's printers and the shared preview window.
class TSalidaReportes final : public platform::report::ReportOutput {
public:
    void print(const platform::report::PreparedReport& report, const QString& printerName) override;
    void preview(const platform::report::PreparedReport& report) override;
    QStringList printerNames() const override;
};

// Creates the shared preview and mail windows (once, at start-up) and installs the report
// output that uses them.
void CrearVentanasDeReporte(TContexto& ctx, QWidget* principal);
