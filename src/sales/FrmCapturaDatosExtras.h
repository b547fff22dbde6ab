#pragma once

#include "sales/DatosExtras.h"
#include "sales/GuardaVenta.h"

#include <QDialog>
#include <QVector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TContexto;

// "Captura de datos extras": after a sale is stored the cashier fills the note's extra fields.
// Modal, without a close button: it is left only through "Guardar" with every shown field filled.
class TFrmCapturaDatosExtras : public QDialog {
    Q_OBJECT
public:
    TFrmCapturaDatosExtras(TContexto& principal, QWidget* parent);

    // Shows the window for the saved sale and writes its rows on "Guardar". Raises when they
    // could not be written (the sale stays stored; the caller tells the cashier).
    void Capturar(const TVentaGuardada& venta);

    // Reloads the definitions and empties the boxes: what the window does when it is shown.
    void FormActivate();
    void BtnGuardarClick();

    QVector<QLabel*> Etiquetas;
    QVector<QLineEdit*> Cajas;
    QLabel* PnBusca = nullptr;
    QPushButton* BtnGuardar = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void reject() override {}

private:
    void buscar(int campo);
    void enter(int campo);

    TContexto& principal_;
    QGridLayout* rejilla_ = nullptr;
    TDefinicionDatosExtras definicion_;
    TVentaGuardada venta_;
    QString error_;
};
