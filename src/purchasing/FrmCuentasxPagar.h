#pragma once

#include "purchasing/CuentasxPagar.h"
#include "shell/FrmModulo.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Cuentas por Pagar": the open debts with suppliers, their payments and the statement.
class TFrmCuentasxPagar : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCuentasxPagar(TContexto& principal);

    void FormActivate() override;
    void CmbProveedoresChange();
    void chktodosClick();
    void AcAbonarExecute();
    void AcPagoTotalExecute();
    void AcEstadoDeCuentaExecute();
    void AcModificarEstadoDeCuentaExecute();
    void AcModificarComprobanteExecute();
    void AcHistorialExecute();
    // The list and the total read again with the current choice.
    void Refrescar();
    // After a payment was cancelled: the supplier's total counts its paid debts too.
    void TrasCancelar();
    // The debt of the selected row, if any.
    const TCuentaxPagar* Seleccionada() const;

    QComboBox* CmbProveedores;
    QCheckBox* chktodos;
    QTableWidget* grid;
    QLabel* lbltotal;
    QLineEdit* TxtCantidad;
    QLabel* LblCantidad;
    QDateTimeEdit* Fecha;
    QAction *AcAbonar, *AcPagoTotal, *AcEstadoDeCuenta, *AcModificarEstadoDeCuenta, *AcModificarComprobante,
        *AcHistorial;

private:
    bool pagar(std::optional<double> cantidad);
    std::optional<int> proveedor() const;

    TCuentasxPagar cuentas_;
    QList<TCuentaxPagar> lista_;
    bool elegido_ = false;
    bool soloAbiertas_ = true;
};

// "Cancelación Pagos": every payment to suppliers, newest first; one can be undone.
class TFrmCancelaCuentasxpagar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCancelaCuentasxpagar(TContexto& principal, QWidget* parent = nullptr);

    void Leer();
    void BitBtn1Click();

    QTableWidget* grid;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
    QList<TPagoCuentaxPagar> pagos_;
};

extern QPointer<TFrmCuentasxPagar> FrmCuentasxPagar;
extern QPointer<TFrmCancelaCuentasxpagar> FrmCancelaCuentasxpagar;
