#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class TContexto;

// "Modificar Pasivos": adds a liability (its balance starts at its amount) or changes one.
class TFrmModPasivos : public QDialog {
    Q_OBJECT
public:
    TFrmModPasivos(TContexto& principal, QWidget* parent);

    void Nuevo();
    bool Modificar(qint64 id);
    bool BitBtn1Click();

    int tipomov = 1; // 1 add, 2 modify
    std::function<void()> Padre;
    QLineEdit *txtnombre, *txtcantidad;
    QDateTimeEdit* CmbFecha;
    QPushButton *BitBtn1, *BitBtn2;

private:
    TContexto& principal_;
    qint64 id_ = 0;
};

extern QPointer<TFrmModPasivos> FrmModPasivos;
