#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QLineEdit;
class QPushButton;
class TPanelCobro;

// A small adding machine for the payment box: the cashier adds up the notes and coins handed
// over and accepts the sum as the amount paid. Not modal, on top of the sales screen.
class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget* parent = nullptr);

    // "Limpiar": the sum, the history and the number box emptied.
    void BtnLimpiarClick();
    // "Aceptar": the sum becomes the amount paid in the payment box that opened the calculator.
    void BtnAceptarClick();
    // Starts a sum with what the cashier had typed in the amount box (may be empty).
    void Iniciar(TPanelCobro* padre, const QString& texto);

    double Total = 0;
    QPointer<TPanelCobro> Padre;
    // Caller code: 1 = the payment box of the sales screen.
    int Ventana = 0;

    QListWidget* LstHistorial;
    QLineEdit* TxtNumeros;
    QPushButton* BtnLimpiar;
    QPushButton* BtnAceptar;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void changeEvent(QEvent* ev) override;

private:
    // Adds (signo +1) or takes away (-1) the number box's amount and writes both history lines;
    // false when the box is empty.
    bool Operar(int signo);
    void historial(const QString& linea);
};

// Amount boxes hold what the keys let through (digits and one "."), pasted text included: any
// other text would be read as 0 by the sums.
void SoloCantidad(QLineEdit* caja);
