#pragma once

#include "shell/FrmModulo.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

// "Corte de Caja": the opening balance, the declared amounts and the processing of a cashier's
// cut by day or by shift.
class TFrmCorteDeCaja : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCorteDeCaja(TContexto& principal);

    void FormActivate() override;
    // Shows the chosen cashier's row of the chosen day.
    void ActivarTxt();
    void BitBtn1Click();     // records the opening balance
    bool BtnProcesarClick(); // stores, computes, outputs and offers the shift close
    void BitBtn3Click();     // "Desbloquear Corte"
    int UsuarioElegido() const;

    QDateTimeEdit* FechaCorte;
    QComboBox* CmbUsuarios; // "Todos" (0), then every user by name
    QCheckBox* ChkCorte;
    QLineEdit* Edit3; // opening balance
    QLineEdit* Edit1; // cash
    QLineEdit* Edit9; // dollars
    QLineEdit* Edit5; // cards
    QLineEdit* Edit6; // cheques, transfers and others
    QPushButton* BitBtn1;
    QPushButton* BtnProcesar;
    QPushButton* BitBtn3;
    QCheckBox* ChkNotas;
    QCheckBox* ChkIva;
    QCheckBox* ChkIeps;
};
