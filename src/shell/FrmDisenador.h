#pragma once

#include "platform/report/ReportData.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TContexto;
class TFraReportePers;

// The template designer: the template's text beside a live preview filled with the caller's
// data. Saving always writes the file the template was loaded from.
class TFrmDisenador : public QDialog {
    Q_OBJECT
public:
    TFrmDisenador(TContexto& ctx, const QString& rutaPlantilla, platform::report::ReportData datos,
                  QWidget* parent = nullptr);

    QPlainTextEdit* TxtPlantilla;
    TFraReportePers* FraVista;
    QLabel* LblError;
    QPushButton *BtnGuardar, *BtnGuardarComo, *BtnCerrar;

    const QString& Ruta() const { return ruta_; }
    const platform::report::ReportData& Datos() const { return datos_; }
    // Lays the edited text out into the preview; false (and the error shown beside it) when
    // the text is not a valid template or its data does not fit it.
    bool ActualizarVista();
    // Save and save-as alike: writes the text back to the file it was loaded from.
    bool frxDesigner1SaveReport();

private:
    QString ruta_;
    platform::report::ReportData datos_;
    QTimer* espera_;
};
