#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class TContexto;

// "Descuentos": the discount picker, made once and reused. The caller sets `Ventana` (1 the
// sales screen, 2 the credit window) and `Aplicar`, which receives the chosen catalogue Id
// (99999 for "Ninguno") and whether only the selected product is meant.
class TFrmDescuentos : public QDialog {
    Q_OBJECT
public:
    TFrmDescuentos(TContexto& principal, QWidget* parent);

    // Rebuilds the list ("Ninguno" first, then the catalogue by name); on every showing.
    void FormActivate();
    // Hands the chosen entry to the caller and closes; nothing while no entry is chosen.
    void BtnAplicarClick();

    int Ventana = 0;
    std::function<void(int id, bool soloProducto)> Aplicar;
    QListWidget* LstDescuentos;
    QCheckBox* ChkProducto;
    QPushButton* BtnAplicar;
    // List position -> discount Id.
    std::vector<int> IndiceDescuentos;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmDescuentos> FrmDescuentos;
