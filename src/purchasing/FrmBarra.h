#pragma once

#include <QFrame>

class QLabel;

// "Calculando...": shown over the purchase window while its totals are computed, keeping the user
// from starting another action there meanwhile.
class TFrmBarra : public QFrame {
    Q_OBJECT
public:
    explicit TFrmBarra(QWidget* padre);

    // Shows itself centred on `Padre` and keeps the user's keys and clicks from it.
    void Mostrar();
    // Hides itself and lets `Padre` take keys and clicks again.
    void Ocultar();

    QWidget* Padre;
    QLabel* Label1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Shows the wait window for a scope: hidden again however the scope ends.
class TEsperaCalculo {
public:
    explicit TEsperaCalculo(TFrmBarra& barra) : barra_(barra) { barra_.Mostrar(); }
    ~TEsperaCalculo() { barra_.Ocultar(); }
    TEsperaCalculo(const TEsperaCalculo&) = delete;
    TEsperaCalculo& operator=(const TEsperaCalculo&) = delete;

private:
    TFrmBarra& barra_;
};
