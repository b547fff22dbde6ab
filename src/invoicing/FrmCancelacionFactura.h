#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TContexto;
class TFrmTimbrado;

// Asks SAT's cancellation motive (and, for "01", the UUID that replaces the document) and has
// the stamping window cancel the invoice or payment receipt named in the fields.
class TFrmCancelacionFactura : public QDialog {
    Q_OBJECT
public:
    TFrmCancelacionFactura(TContexto& principal, QWidget* parent);

    // The document to cancel, set by the caller before showing the dialog.
    QString FacturaaCancelar, SerieaCancelar;
    bool Pago = false; // a payment receipt
    // The stamping window that sends it; the program's when null.
    QPointer<TFrmTimbrado> Timbrado;
    // What the last "Aceptar" gave: the cancellation's result text, empty when nothing was sent.
    QString Resultado;

    QLabel *Label1, *Label2;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton *Button1, *Button2;

    void Aceptar();

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void motivo(int indice);
    TContexto& principal_;
};

extern QPointer<TFrmCancelacionFactura> FrmCancelacionFactura;
