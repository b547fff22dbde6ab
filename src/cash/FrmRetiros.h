#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TContexto;

// "Retiro de Efectivo": made once with the main window and shown modally; closing hides it.
class TFrmRetiros : public QDialog {
    Q_OBJECT
public:
    TFrmRetiros(TContexto& principal, QWidget* parent);

    // Refills the reasons and chooses pesos (each time it is shown).
    void FormActivate();
    // Records the withdrawal and prints its voucher; the new Id, 0 when nothing was written.
    int BtnAceptarClick();
    void BitBtn2Click();

    QLineEdit* txtcantidad;
    QLineEdit* txtresponsable;
    QListWidget* LstMotivos;
    // Shown while there are no reasons: where they are made.
    QLabel* LblSinMotivos;
    QRadioButton* RbPesos;
    QRadioButton* RbDolares;
    QPushButton* BtnAceptar;
    QPushButton* BitBtn2;
    // Runs after a withdrawal so the sales screen re-checks its cash limit.
    std::function<void()> AlRetirar;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmRetiros> FrmRetiros;
