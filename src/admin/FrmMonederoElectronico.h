#pragma once

#include "shell/FrmModulo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRejillaCatalogo;

// "Configuración Monedero Electrónico": the wallet switch, the layout of the wallet cards, the
// families' points percentages, and the reset of every wallet.
class TFrmMonederoElectronico : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmMonederoElectronico(TContexto& principal);

    void FormActivate() override;
    void TSActivadoClick(bool activo);
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcResetearExecute();

    QCheckBox* TSActivado;
    QGroupBox* PanelConfiguracion;
    QLineEdit *TxtLonCod, *TxtLonIde, *TxtPosIde, *TxtIde;
    QPushButton *AcAceptar, *AcCancelar, *AcResetear;
    QLabel *Label7, *Label9;
    TRejillaCatalogo* DBGrid1;
};
