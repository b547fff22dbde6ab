#pragma once

#include "reports/DescripcionReporte.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TContexto;
class TFrmReporte;

// The parameters dialog of every report: the period preset the report opens with, kept in the
// user's record of the report and written the moment a control changes, and the templates to
// modify in the designer or restore from the factory copy.
class TFrmReporteConf : public QDialog {
    Q_OBJECT
public:
    // `Padre` is the report window whose templates the dialog designs (none for the charts).
    TFrmReporteConf(TContexto& ctx, const TDescripcionReporte& descripcion, TFrmReporte* Padre,
                    QWidget* parent = nullptr);

    TFrmReporte* Padre;
    QTabWidget* PageControl1;
    // Period reports: RadioButton6 "En Blanco", 1 "Hoy", 2 "Semana Actual", 3 "Mes Actual",
    // 4 "Año Actual", 5 "Personalizado". Charts: 2 "3 Meses", 1 "6 meses", 3 "Año Actual",
    // 4 "5 Años", 5 "Personalizado". One-date reports: 1 "Hoy", 6 "En Blanco".
    QList<QRadioButton*> Presets;
    QSpinBox* SECantidadInicial = nullptr;
    QComboBox* CmbTipoCantidadInicial = nullptr;
    QList<QRadioButton*> Plantillas; // the template chooser, when the report has several
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    // The controls from the stored values (each activation).
    void FormActivate();
    // The template the chooser names.
    QString PlantillaElegida() const;
    void Button1Click();
    void Button2Click();
    // The spin edit's maximum for a unit: a hundred years in that unit.
    static int MaximoDe(const QString& unidad);

protected:
    void showEvent(QShowEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void crearPreferencias();
    void crearModificacion();
    void guardarPreset(QRadioButton* rb);
    void cambioUnidad();
    void cambioCantidad();
    TContexto& ctx_;
    TDescripcionReporte desc_;
    bool cargando_ = false;
};
