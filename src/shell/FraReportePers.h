#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

#include <QDateTime>
#include <QFrame>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TContexto;
class TFrmEnviarCorreo;
namespace platform::report {
class ReportView;
}

// The preview frame: a toolbar over the preview of a prepared report, shared by the preview
// window and by every report window.
class TFraReportePers : public QFrame {
    Q_OBJECT
public:
    explicit TFraReportePers(TContexto& ctx, QWidget* parent = nullptr);

    // Shows a report. One prepared from its template file can be laid out again by the page
    // setup.
    void MostrarReporte(const platform::report::Report& reporte);
    void MostrarPreparado(platform::report::PreparedReport preparado);
    const platform::report::PreparedReport& Preparado() const;

    // The report's name, set by each report window; used for the mail's file and subject.
    QString NombreReporte;
    // The mail window the mail export fills (the shared one unless a caller sets another).
    TFrmEnviarCorreo* VentanaCorreo = nullptr;

    platform::report::ReportView* Reporte;
    QWidget* Panel2;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9,
        *Button10, *Button11, *Button12;
    QLineEdit* TxtPagina;
    QComboBox* CmbZoom;
    QComboBox* CmbExportar;

    void Imprimir();
    // Export list item → format (items the layer cannot write map to a format canExport denies).
    static platform::report::ExportFormat FormatoDeExportacion(int item);
    void Exportar(int item);
    // Mail export steps 1-2: writes the PDF to Tmp and fills the mail window. False when the
    // PDF could not be written (the message has been shown).
    bool PrepararCorreo();
    // File name and message of the mail export at `momento`.
    static QString NombreArchivoCorreo(const QString& nombreReporte, const QDateTime& momento);
    static QString MensajeCorreo(const QString& nombreReporte, const QDateTime& momento);
    void AplicarZoom(int item);
    void CambiarZoom(double delta);
    void IrAPagina();
    void Buscar();
    void ConfigurarPagina();

Q_SIGNALS:
    void cerrarSolicitado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void mostrarZoom();
    void devolverFoco();
    TContexto& ctx_;
    std::optional<QString> papel_;
};
