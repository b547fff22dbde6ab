#pragma once

#include "reports/EleccionEtiqueta.h"
#include "reports/FrmReporteSinPeriodo.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// "Reportes": the older report screen, one instance at a time. It shows one group at a time: the
// price cards for shelf headers or the price labels with barcodes of one product, each with its
// code box (filled by typing or by the product picker) and the number of labels; the diagnosis
// chart goes through it too.
class TFrmReportes : public TFrmReporteSinPeriodo, public TEleccionEtiqueta {
    Q_OBJECT
public:
    // The groups, by the number Reporte takes.
    static constexpr int kEtiquetasCabeceras = 2;
    static constexpr int kEtiquetasPreciosCodigos = 4;
    static constexpr int kGraficaDiagnostico = 13;

    explicit TFrmReportes(TContexto& ctx);
    ~TFrmReportes() override;
    static TDescripcionReporte Descripcion();

    // Shows the group of report `reporteid`; 13 shows the diagnosis chart and then closes this screen.
    void Reporte(int reporteid);
    int ReporteActual() const { return reporte_; }

    QStackedWidget* PaginasReportes;
    QGroupBox *GbEtiquetasCabeceras, *GbEtiquetasPreciosCodigos;
    // Code and number boxes, name found and picker button of each group.
    QLineEdit *Edit3, *Edit4, *Edit5, *Edit6;
    QLabel *LblProdCabeceras, *LblProdPreciosCodigos;
    QPushButton *BtnBuscarCabeceras, *BtnBuscarPreciosCodigos;

    // The product picker for the group shown; the product chosen goes into its code box.
    void BuscarProducto();
    // Looks up the code of the group shown and shows the product's name; false when none matches.
    bool BuscaProducto();

protected:
    bool Preparar(platform::report::Report& reporte) override;
    bool EscribeAlPreparar() const override { return true; }
    void keyPressEvent(QKeyEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    QGroupBox* crearGrupo(const QString& titulo, const char* nombre, QLineEdit*& codigo, const char* nCodigo,
                          QLineEdit*& cantidad, const char* nCantidad, QLabel*& producto,
                          const char* nProducto, QPushButton*& buscar, const char* nBuscar);
    QLineEdit* codigoActual() const;
    QLineEdit* cantidadActual() const;
    QLabel* productoActual() const;
    int reporte_ = kEtiquetasCabeceras;
    QString corrida_;
};

extern QPointer<TFrmReportes> FrmReportes;
