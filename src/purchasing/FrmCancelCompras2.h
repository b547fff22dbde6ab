#pragma once

#include "purchasing/CancelaCompra.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Cancelar Compras": the stored purchases, newest first, and the cancellation of the chosen one.
// Made once and reused; shown modally.
class TFrmCancelCompras2 : public QDialog {
    Q_OBJECT
public:
    TFrmCancelCompras2(TContexto& principal, QWidget* parent);

    // Reopens the purchase list.
    void Listar();
    void BitBtn1Click(); // "Cancelar Compra"

    TModeloFilas* Compras;
    QTableView* DBGrid1;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmCancelCompras2> FrmCancelCompras2;
// Made on first use and then reused: at start-up the connections are not open yet.
TFrmCancelCompras2* CancelCompras2(TContexto& principal, QWidget* parent);
