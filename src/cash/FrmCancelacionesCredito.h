#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Cancelaciones": every credit payment receipt, newest first, to undo or reprint one.
class TFrmCancelacionesCredito : public QDialog {
    Q_OBJECT
public:
    TFrmCancelacionesCredito(TContexto& principal, QWidget* parent);

    // Reads the receipt list again.
    void Abrir();
    // Undoes the chosen receipt after asking; closes the window when it was undone.
    bool BtnCancelarClick();
    void BtnReimprimirClick();

    TModeloFilas* QSaldos;
    QTableView* DBGrid1;
    QPushButton *BtnCancelar, *BtnReimprimir;

private:
    int reciboElegido() const;
    TContexto& principal_;
};
