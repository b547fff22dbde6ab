#pragma once

#include "products/TraspasosAlmacenes.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Historial de Traspasos": the stored warehouse transfers, newest first, their vouchers again and
// their cancellation. Made once and reused; shown modally.
class TFrmCancelacionTraspasos : public QDialog {
    Q_OBJECT
public:
    TFrmCancelacionTraspasos(TContexto& principal, QWidget* parent);

    // Reopens the transfers (rights applied again) and lists the current one's lines.
    void Listar();
    void ListarRenglones();
    void BtnReimprimirClick(); // "Reimprimir Traspaso"
    void BtnCancelarClick();   // "Cancelar Traspaso"

    TModeloFilas* Traspasos;
    TModeloFilas* Renglones;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QPushButton* BtnReimprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int actual() const;
    TContexto& principal_;
    TTraspasosAlmacenes traspasos_;
};

extern QPointer<TFrmCancelacionTraspasos> FrmCancelacionTraspasos;
// Made on first use and then reused: at start-up the connections are not open yet.
TFrmCancelacionTraspasos* CancelacionTraspasos(TContexto& principal, QWidget* parent);
