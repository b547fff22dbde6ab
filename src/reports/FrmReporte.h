#pragma once

#include "platform/report/Report.h"
#include "reports/DescripcionReporte.h"
#include "reports/PanelParametros.h"
#include "shell/FrmModulo.h"

#include <utility>

class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class TFraReportePers;
class TFrmReporteConf;

// Base of the report windows: the collapsible parameters panel on the left with the period and
// the report's own controls, the preview on the right, and the run with its running flag
// (AcAceptar disabled), during which the window refuses to close. A report adds its controls
// to `Parametros` and fills the report in Preparar.
class TFrmReporte : public TFrmModulo {
    Q_OBJECT
public:
    TFrmReporte(TContexto& ctx, TDescripcionReporte descripcion);

    const TDescripcionReporte& Descripcion() const { return desc_; }

    TPanelParametros* SVParametros;
    QLabel* RzLabel2;
    QToolButton *BtnActualizar, *BtnConfiguracion;
    QLabel *LblDe, *LblA;
    QCalendarWidget *Fecha1, *Fecha2;
    QPushButton* BtnAceptar;
    TFraReportePers* FraReportePers1;
    QAction *AcAceptar, *AcActualizar, *AcConfiguracion;

    bool PanelAbierto() const;
    void AbrirPanel(bool abrir);

    // The run. An error that escapes the report is shown and the window returns to idle.
    void AcAceptarExecute();
    // Opens the parameters dialog modally (AcConfiguracion).
    void AcConfiguracionExecute();
    // The dialog, made but not shown: tests drive it.
    TFrmReporteConf* CrearDialogo();

    // The template file of `nombre`, working copy.
    QString RutaPlantilla(const QString& nombre) const;
    // The data of the last run, for the designer's live preview.
    const platform::report::ReportData& UltimosDatos() const { return ultimos_; }

    // The user's settings record of this report.
    TUsuarioSettings* Preferencias() const;

protected:
    // Sets the period from the user's preset, shows the window and runs it unless the preset is
    // "En Blanco". Reports call it last in their constructors. One-date reports open on today.
    void Iniciar();
    // Fills `reporte` (template name and data) for the controls as they are; false when a
    // parameter check failed (the report has told the user).
    // It runs in one read snapshot of the main connection, ended as soon as it returns, unless
    // the report writes while it prepares.
    virtual bool Preparar(platform::report::Report& reporte) = 0;
    // A report that stores rows as it prepares (balance snapshots, a label run) reads without the
    // snapshot: SQLite cannot turn a read that another till's commit overtook into a write.
    virtual bool EscribeAlPreparar() const { return false; }
    QVBoxLayout* Parametros; // where a report puts its own controls
    // "Todos" (0) and every user by name, with their Ids in `indice`.
    void LlenarUsuarios(QComboBox* lista);
    // The list "Usuario:" (CmbUsuarios) filled as above, on the logged-in user's entry (none when
    // that user is not in the list).
    QComboBox* CrearUsuarios();
    // "Mostrar datos Por:" with Rbxcreacion "Creación" (checked) and Rbxvencimiento captioned
    // `otra`: which date of the document the period holds.
    std::pair<QRadioButton*, QRadioButton*> CrearMostrarPor(const QString& otra);

    void closeEvent(QCloseEvent* ev) override;
    void wheelEvent(QWheelEvent* ev) override;
    // Report windows do not close on Esc.
    void TeclaEsc() override {}

private:
    void crearControles();
    void iniciarUnaFecha();
    void mostrar(platform::report::Report& reporte);
    TDescripcionReporte desc_;
    platform::report::ReportData ultimos_;
};
