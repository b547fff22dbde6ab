#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TContexto;
class TFrmTimbrado;
struct TCancelacion;
struct TFacturaACancelar;

// Asks SAT's cancellation motive (and, for "01", the UUID that replaces the document), has the
// invoice or payment receipt named in the fields cancelled with the stamping window showing its
// progress, and tells the user what came of it.
class TFrmCancelacionFactura : public QDialog {
    Q_OBJECT
public:
    TFrmCancelacionFactura(TContexto& principal, QWidget* parent);

    // The document to cancel, set by the caller before showing the dialog.
    QString FacturaaCancelar, SerieaCancelar;
    bool Pago = false; // a payment receipt
    // The stamping window that shows its progress; the program's when null.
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
    // Tells the outcome, offers to retry the archive while it fails and to save the acknowledgement.
    void informar(TCancelacion& c, const TFacturaACancelar& f, const QString& documento);
    TContexto& principal_;
};

extern QPointer<TFrmCancelacionFactura> FrmCancelacionFactura;
