#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TContexto;

// "Movimientos": adds or changes an expense or other income; a new one may be booked on a bank
// account ("Afectar Bancos").
class TFrmModMovimientos : public QDialog {
    Q_OBJECT
public:
    TFrmModMovimientos(TContexto& principal, QWidget* parent);

    void Nuevo();
    bool Modificar(qint64 id);
    // "Aceptar": everything is checked before anything is written; true when saved. After the
    // commit the voucher of the movement is previewed.
    bool BitBtn1Click();
    void LeerCategorias();

    QString Tipo;                 // "Nuevo" or "Modificar"
    std::function<void()> Padre2; // re-reads the list that opened it

    QComboBox* CmbCategorias;
    QLineEdit* txttitulo;
    QRadioButton *RBRetiro, *RBDeposito;
    QDateTimeEdit* CmbFecha;
    QLineEdit *TxtSubtotal, *TxtIVA, *txtcantidad;
    QPlainTextEdit* desc;
    QCheckBox* ChkBancos;
    QComboBox* CmbCuentas;
    QLabel* LblCuenta;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void recalcular();
    void cancelar();
    TContexto& principal_;
    qint64 id_ = 0;
};

extern QPointer<TFrmModMovimientos> FrmModMovimientos;
