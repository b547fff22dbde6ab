#pragma once

#include "finance/Bancos.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TContexto;

// "Movimientos Bancos": records a new deposit or withdrawal or changes one.
class TFrmAddBancos : public QDialog {
    Q_OBJECT
public:
    TFrmAddBancos(TContexto& principal, QWidget* parent);

    // "Nuevo": no account chosen, date now, amount and concept empty.
    void Nuevo();
    // "Modificar" on a stored movement; false when it cannot be read.
    bool Modificar(qint64 id);
    // "Aceptar": validated before anything is written; true when saved (and closed).
    bool BitBtn1Click();

    QString Tipo; // "Nuevo" or "Modificar"
    // Called after a save, so the list that opened the dialog reads again.
    std::function<void()> padre;

    QComboBox* LstCuentas;
    QRadioButton *RBRetiro, *RBDeposito;
    QDateTimeEdit* CmbFecha;
    QLineEdit* txtcantidad;
    QPlainTextEdit* desc;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void leerCuentas();
    TContexto& principal_;
    qint64 id_ = 0;
};

extern QPointer<TFrmAddBancos> FrmAddBancos;
