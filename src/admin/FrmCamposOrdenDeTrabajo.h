#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TContexto;

// "Configuración Campos Órdenes de Trabajo": the captions of the work orders' extra fields and
// how many of them the work order shows. Created once and reused.
class TFrmCamposOrdenDeTrabajo : public QDialog {
    Q_OBJECT
public:
    TFrmCamposOrdenDeTrabajo(TContexto& principal, QWidget* parent = nullptr);

    void FormActivate();
    void BitBtn1Click();

    QList<QLineEdit*> EditCampo; // EditCampo1 … EditCampo13
    QSpinBox* NoCampos;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern TFrmCamposOrdenDeTrabajo* FrmCamposOrdenDeTrabajo;
