#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QLineEdit;
class QPushButton;

// A small adding machine for the payment box: the cashier adds up the notes and coins handed
// over and accepts the sum as the amount paid. Not modal, on top of the sales screen.
class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget* parent = nullptr);

    // "Limpiar": the sum, the history and the number box emptied.
    void BtnLimpiarClick();
    // "Aceptar": closes and hands the sum to whoever started it.
    void BtnAceptarClick();
    // Starts a sum with what the cashier had typed (may be empty); `aceptar` receives the sum.
    void Iniciar(const QString& texto, std::function<void(double total)> aceptar);

    double Total = 0;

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

    std::function<void(double)> aceptar_;
};

// Amount boxes hold what the keys let through (digits and one "."), pasted text included: any
// other text would be read as 0 by the sums.
void SoloCantidad(QLineEdit* caja);
