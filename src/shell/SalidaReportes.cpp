#include "shell/SalidaReportes.h"

#include "platform/report/SystemPrinter.h"
#include "shell/FraReportePers.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/FrmPrevisualizacion.h"

void TSalidaReportes::print(const platform::report::PreparedReport& report, const QString& printerName) {
    platform::report::SystemPrinter::print(report, printerName);
}

void TSalidaReportes::preview(const platform::report::PreparedReport& report) {
    if (!FrmPrevisualizacion)
        throw platform::report::ReportError(QStringLiteral("La ventana de previsualización no existe."));
    FrmPrevisualizacion->FraReportePers1->MostrarPreparado(report);
    FrmPrevisualizacion->exec();
}

QStringList TSalidaReportes::printerNames() const {
    return platform::report::SystemPrinter::printerNames();
}

void CrearVentanasDeReporte(TContexto& ctx, QWidget* principal) {
    static TSalidaReportes salida;
    if (!FrmEnviarCorreo)
        FrmEnviarCorreo = new TFrmEnviarCorreo(ctx, principal);
    if (!FrmPrevisualizacion)
        FrmPrevisualizacion = new TFrmPrevisualizacion(ctx, principal);
    FrmPrevisualizacion->FraReportePers1->VentanaCorreo = FrmEnviarCorreo;
    platform::report::setReportOutput(&salida);
}
