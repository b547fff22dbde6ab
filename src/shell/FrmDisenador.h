#pragma once

#include "platform/report/ReportData.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
namespace platform::report {
class TemplateDesigner;
}
class TContexto;
class TFraReportePers;

// The template designer: the page drawn with its bands and objects to edit with the mouse, a
// preview filled with the caller's data, and the template's text for advanced edits. Saving
// always writes the file the template was loaded from.
class TFrmDisenador : public QDialog {
    Q_OBJECT
public:
    TFrmDisenador(TContexto& ctx, const QString& rutaPlantilla, platform::report::ReportData datos,
                  QWidget* parent = nullptr);

    QTabWidget* Pestanas; // "Diseño", "Vista previa", "Avanzado (XML)"
    platform::report::TemplateDesigner* Disenador;
    QPlainTextEdit* TxtPlantilla;
    TFraReportePers* FraVista;
    QLabel* LblError;
    QPushButton *BtnVistaPrevia, *BtnGuardar, *BtnGuardarComo, *BtnCerrar;

    const QString& Ruta() const { return ruta_; }
    const platform::report::ReportData& Datos() const { return datos_; }
    // Lays the edited text out into the preview; false (and the error shown beside it) when
    // the text is not a valid template or its data does not fit it. A text edited by hand is
    // taken into the visual designer.
    bool ActualizarVista();
    // Save and save-as alike: writes the text back to the file it was loaded from.
    bool frxDesigner1SaveReport();
    // Whether the template differs from the file: a text that reads as the same template is no
    // change.
    bool HayCambios() const;
    // Closing with changes asks whether to save them first; "Cancelar" keeps the designer open.
    void done(int r) override;

private:
    void disenoCambiado();

    QString ruta_;
    QString textoDelDiseno_; // the text the visual designer holds, to tell it from a hand edit
    QString textoGuardado_;  // as read from the file or last written to it
    platform::report::ReportData datos_;
    QTimer* espera_;
};
