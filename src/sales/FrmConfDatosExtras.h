#pragma once

#include "sales/DatosExtras.h"

#include <QDialog>
#include <QPointer>
#include <QVector>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TContexto;

// "Configuración Datos Extras": the names of the note's extra fields, how many are asked and
// whether every sale asks for them. Modal; Esc closes it without saving.
class TFrmConfDatosExtras : public QDialog {
    Q_OBJECT
public:
    TFrmConfDatosExtras(TContexto& principal, QWidget* parent);

    // Reads the stored row into the controls: what the window does when it is shown.
    void FormActivate();
    // Shows the name boxes of fields 1 to the spin box's value.
    void SpCantidadChange(int cantidad);
    void BtnAceptarClick();

    QSpinBox* SpCantidad = nullptr;
    QCheckBox* ChkMostrarSiempre = nullptr;
    QVector<QLineEdit*> Campos;
    QPushButton* BtnAceptar = nullptr;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
    // The name boxes' two columns, the first half of them in the first.
    QFormLayout* nombres_[2] = {};
    QFormLayout* columnaDe(int indice) const;
    TDefinicionDatosExtras definicion_;
};

extern QPointer<TFrmConfDatosExtras> FrmConfDatosExtras;
