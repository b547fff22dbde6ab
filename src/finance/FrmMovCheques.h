#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class TContexto;

// "Movimientos Cheques": adds or changes a post-dated cheque. A new one starts from the boxes of
// the editor's previous use.
class TFrmMovCheques : public QDialog {
    Q_OBJECT
public:
    TFrmMovCheques(TContexto& principal, QWidget* parent);

    void Nuevo();
    bool Modificar(qint64 id);
    bool BitBtn1Click();

    QString Movimiento; // "Nuevo" or "Modificar"
    std::function<void()> Padre;
    QLineEdit *TxtNoCheque, *TxtCantidad, *TxtProveedor;
    QComboBox* CmbCategorias;
    QDateTimeEdit *CmbFecha, *CmbFecha2;
    QPushButton *BitBtn1, *BitBtn2;

private:
    void leerCuentas();
    TContexto& principal_;
    qint64 id_ = 0;
};

extern QPointer<TFrmMovCheques> FrmMovCheques;
