#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TContexto;

// "Configuración Tipo de Cambio": the US dollar's exchange rate. Created once and reused.
class TFrmTipoDeCambio : public QDialog {
    Q_OBJECT
public:
    TFrmTipoDeCambio(TContexto& principal, QWidget* parent = nullptr);

    void FormActivate();
    void AcGuardarExecute();

    QLineEdit* TxtTipoCambio;
    QPushButton* AcGuardar;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern TFrmTipoDeCambio* FrmTipoDeCambio;
