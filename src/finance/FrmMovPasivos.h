#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TContexto;

// "Movimientos Pasivos": a payment or an increase of a liability, added or changed.
class TFrmMovPasivos : public QDialog {
    Q_OBJECT
public:
    TFrmMovPasivos(TContexto& principal, QWidget* parent);

    void Nuevo();
    bool Modificar(qint64 id);
    // Nothing happens without a liability or an amount; the editor stays open.
    bool BitBtn1Click();

    int tipo = 1; // 1 add, 2 modify
    std::function<void()> Padre;
    QComboBox* CmbPasivos;
    QList<qint64> indicepasivos;
    QDateTimeEdit* CmbFecha;
    QLineEdit* txtcantidad;
    QRadioButton *rbaumento, *rbpago;
    QPushButton *BitBtn1, *BitBtn2;

private:
    void leerPasivos();
    TContexto& principal_;
    qint64 id_ = 0;
};

extern QPointer<TFrmMovPasivos> FrmMovPasivos;
