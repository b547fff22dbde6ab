#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class TContexto;

// "Descuentos": the discount picker, made once and reused. The caller sets `Aplicar`, which
// receives the chosen catalogue Id (99999 for "Ninguno") and whether only the selected product is
// meant, and whether that choice is offered at all (`OfrecerSoloProducto`, the sales screen).
class TFrmDescuentos : public QDialog {
    Q_OBJECT
public:
    TFrmDescuentos(TContexto& principal, QWidget* parent);

    // Rebuilds the list ("Ninguno" first, then the catalogue by name); on every showing.
    void FormActivate();
    // Hands the chosen entry to the caller and closes; nothing while no entry is chosen.
    void BtnAplicarClick();

    // The Id handed over for "Ninguno".
    static constexpr int kSinDescuento = 99999;

    bool OfrecerSoloProducto = false;
    std::function<void(int id, bool soloProducto)> Aplicar;
    QListWidget* LstDescuentos;
    QCheckBox* ChkProducto;
    QPushButton* BtnAplicar;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmDescuentos> FrmDescuentos;
