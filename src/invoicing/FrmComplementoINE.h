#pragma once

#include "invoicing/Comprobante40.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The INE complement's data, read by the invoice at the moment it is made; it stores nothing.
class TFrmComplementoINE : public QDialog {
    Q_OBJECT
public:
    explicit TFrmComplementoINE(QWidget* parent = nullptr);

    QComboBox *CmbPRoceso, *CmbComite, *CmbEntidad, *CmbAmbito;
    QLineEdit *TxtContaNacional, *TxtContaEstatal;
    QLabel *LblContaNAcional, *LblEntidad, *LblAmbito, *LblContaEstatal;
    QPushButton* Button1;

    void CmbPRocesoChange();
    void CmbComiteChange();
    // "Limpiar": every choice and Id emptied; what is shown stays shown.
    void Limpiar();
    TDatosINE Datos() const;

private:
    void nacional();
};

extern QPointer<TFrmComplementoINE> FrmComplementoINE;
