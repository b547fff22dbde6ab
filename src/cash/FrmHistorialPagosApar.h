#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QTableView;
class TContexto;
class TFrmApartados;
class TModeloFilas;

// "Historial de Pagos a Apartados": every layaway payment, its cancellation and its receipt again.
class TFrmHistorialPagosApar : public QDialog {
    Q_OBJECT
public:
    TFrmHistorialPagosApar(TContexto& principal, QWidget* parent);

    // Rights, list and focus, as every opening does.
    void FormActivate();
    void Cargar();
    void BtnCancelarPagoClick();
    void BtnReimprimirClick();

    // The layaway window that opened this one: it prints and its list is refreshed.
    QPointer<TFrmApartados> Padre;
    TModeloFilas* QPagos;
    QLineEdit *TxtApartado, *TxtCliente;
    QTableView* DBGrid1;
    QPushButton *BtnCancelarPago, *BtnReimprimir;

private:
    void filtrar(QLineEdit* caja);
    void seleccionar();
    TContexto& principal_;
    bool puedeCancelar_ = false;
};
